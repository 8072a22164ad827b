#include "platform/AppShell.h"
#include "platform/Application.h"
#include "platform/PlaceholderScene.h"

// Opens the window on a placeholder scene until the start-up sequence is wired in; closing the window
// ends the app.
int main(int argc, char** argv)
{
    velkor::platform::Application app(argc, argv);
    velkor::platform::AppShell shell;
    const QSizeF canvas = shell.stage().canvasSize();
    shell.scenes().registerScene("placeholder",
                                 [canvas] { return std::make_unique<velkor::platform::PlaceholderScene>(canvas); });
    shell.scenes().gotoScene("placeholder");
    shell.window().show();
    return velkor::platform::Application::exec();
}
