#include "TestScenes.h"
#include "platform/FakeTimeSource.h"
#include "platform/SceneManager.h"
#include "platform/Snapshot.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <string>

// Renders one of the test scenes to a PNG without a window:
//   velkor_snapshot <scene> <out.png> [width height]
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the graphics scene needs the widgets application

    using namespace velkor::platform;
    FakeTimeSource time; // nothing here waits: the scene is drawn as it stands after show "did"
    Stage stage;
    Transitions transitions(time);
    SceneManager scenes(stage, time, transitions);
    const auto names = velkor::tools::registerTestScenes(scenes, stage.canvasSize());

    const auto usage = [&] {
        std::string list;
        for (const auto& n : names)
            list += " " + n;
        std::fprintf(stderr, "usage: velkor_snapshot <scene> <out.png> [width height]\nscenes:%s\n", list.c_str());
        return 1;
    };
    if (argc != 3 && argc != 5)
        return usage();
    const std::string name = argv[1];
    if (std::find(names.begin(), names.end(), name) == names.end())
        return usage();
    QSize size = stage.canvasSize().toSize();
    if (argc == 5) {
        const int w = std::atoi(argv[3]);
        const int h = std::atoi(argv[4]);
        if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
            return usage();
        size = QSize(w, h);
    }

    scenes.gotoScene(name);
    Scene* scene = scenes.currentScene();
    if (!scene)
        return 1;
    const QImage image = renderScene(*scene, stage.canvasSize(), size);
    if (!savePng(image, argv[2]))
        return 2;
    std::printf("wrote %s (%dx%d)\n", argv[2], size.width(), size.height());
    return 0;
}
