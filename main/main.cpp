/*
 * Wires the platform objects to the app and hands control to the event loop, whose result becomes
 * the exit code. Each object is built after those it refers to, and because locals are destroyed
 * in reverse, the app goes before the shell, display and device it uses. Scenes are registered
 * before the app starts.
 */
#include "app/StageWindowDevice.h"
#include "app/VelkorApp.h"
#include "main/AppAssembly.h"
#include "platform/AppShell.h"
#include "platform/Application.h"
#include "platform/DisplayContext.h"

#include <QSysInfo>

// Builds the platform layer and the app, runs the start-up sequence and the event loop; closing the window ends
// the app.
int main(int argc, char** argv)
{
    velkor::platform::Application application(argc, argv);
    velkor::platform::AppShell shell;
    velkor::platform::DisplayContext display(velkor::platform::AssetDirectory::standard(),
                                             shell.stage().devicePixelsPerContentUnit());
    velkor::StageWindowDevice device(shell.window());

    // The one device object fills two slots of the platform record. The exit callback refers to
    // the shell, so it must not be called after the shell is gone.
    velkor::AppPlatform platform{shell.time(),
                                 shell.stage(),
                                 shell.input(),
                                 shell.transitions(),
                                 shell.scenes(),
                                 display,
                                 shell.services(),
                                 device,
                                 device,
                                 velkor::currentPlatform(),
                                 QSysInfo::productVersion().toStdString(),
                                 {},
                                 velkor::systemWallClockSeconds,
                                 [&shell] { shell.requestExit(); },
                                 &application};
    // The platform record is moved from here and must not be read afterwards.
    velkor::VelkorApp app(std::move(platform), velkor::appParts());
    velkor::registerScenes(app);
    shell.window().show();
    app.start();
    return velkor::platform::Application::exec();
}
