// The whole app as it runs for the user, for the CPU measurement of bench/app_cpu.sh: the assembled app in its
// window (real clock, real UDP receiver), the login skipped and F1 2016 picked on the menu with its port moved to
// the one given, then left running until it is stopped. With --write-stream it instead writes a capture file of a
// car on the move (every datagram changes the driving values) for velkor_udp_send --stream.

#include "app/ConfigManager.h"
#include "app/StageWindowDevice.h"
#include "app/TapLabel.h"
#include "app/VelkorApp.h"
#include "cloud/LoginPage.h"
#include "main/AppAssembly.h"
#include "menu/MainMenuPage.h"
#include "model/Constants.h"
#include "platform/AppShell.h"
#include "platform/Application.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "support/F12016Datagram.h"
#include "widgets/UIControl_Button.h"

#include <nlohmann/json.hpp>

#include <QCommandLineParser>
#include <QFile>
#include <QSysInfo>
#include <QThreadPool>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

/// Datagram `i` of a car lapping Monza: speed, revs, gear, pedals, steering and brake temperatures move every time.
velkor::test::F12016Fields movingAt(int i)
{
    velkor::test::F12016Fields f;
    // Sixty datagrams make one second of driving, so i = 90 gives t = 1.5. Everything below
    // depends only on i, so the same count gives the same driving values again.
    const double t = i / 60.0;
    f.raceTime = 200.0f + float(t);
    // Lap time starts over every 80 s and distance every 5700 / 70, about 81.4 s. The two wrap
    // independently, and the lap number stays at 2 however long the capture runs.
    f.lapTime = float(std::fmod(t, 80.0));
    f.lapDistance = float(std::fmod(t * 70.0, 5700.0));
    f.lap = 2;
    f.position = 2;
    f.totalLaps = 5;
    f.trackNumber = 11;
    f.maxRpm = 13000;
    f.numGears = 8;
    // The sine swings between 5 and 75. The small i % 7 term adds 0 to 0.6, so neighbouring
    // datagrams still differ where the sine is almost flat.
    f.speed = float(40.0 + 35.0 * std::sin(t * 0.7) + 0.1 * (i % 7));
    // Peaks at 12000 + 120 = 12120, which stays below the maxRpm of 13000 set above.
    f.rpm = float(9000.0 + 3000.0 * std::sin(t * 2.1) + (i % 13) * 10.0);
    // Integer division holds each gear for 90 datagrams, or 1.5 s, and steps through 3 to 7: i =
    // 89 gives 3, i = 90 gives 4, i = 450 is back at 3.
    f.gear = float(3 + (i / 90) % 5);
    // Throttle and brake mirror each other and add up to 1, both staying within 0 to 1.
    f.throttle = float(0.5 + 0.5 * std::sin(t * 1.3));
    f.brake = float(0.5 - 0.5 * std::sin(t * 1.3));
    f.steering = float(0.3 * std::sin(t * 0.9));
    f.gForceLat = float(2.0 * std::sin(t * 0.9));
    f.gForceLong = float(std::cos(t * 1.3));
    f.brakeTempFL = f.brakeTempFR = float(750.0 + 100.0 * std::sin(t * 0.4));
    f.brakeTempRL = f.brakeTempRR = float(700.0 + 80.0 * std::sin(t * 0.4));
    f.wheelSpeedFL = f.wheelSpeedFR = f.wheelSpeedRL = f.wheelSpeedRR = f.speed;
    return f;
}

// Writes `count` records, each a 4-byte length followed by that many bytes of datagram, with no
// file header. Returns the process exit code. A count of zero or less leaves an empty file and
// still succeeds.
int writeStream(const QString& path, int count)
{
    std::ofstream out(path.toStdString(), std::ios::binary);
    for (int i = 0; i < count; ++i) {
        const std::vector<std::byte> d = velkor::test::buildF12016(movingAt(i));
        const auto n = static_cast<std::uint32_t>(d.size());
        // The length goes out lowest byte first whatever the host's byte order; 300 bytes, for
        // example, become 2c 01 00 00. A reader of the stream has to use the same order.
        const char length[4] = {char(n & 0xff), char((n >> 8) & 0xff), char((n >> 16) & 0xff), char((n >> 24) & 0xff)};
        out.write(length, 4);
        out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
    }
    // Closing flushes the buffer, so the check after it also catches a late write error such as a
    // full disk. A failed open leaves the stream in a failed state too, so this one check covers
    // every step.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    velkor::platform::Application application(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption portOption("port", "Port the app listens on for F1 2016.", "port", "20777");
    const QCommandLineOption writeOption("write-stream", "Write a capture of a moving car and exit.", "file");
    const QCommandLineOption countOption("count", "Datagrams in the capture.", "n", "3600");
    const QCommandLineOption noLayerOption("no-layer", "Draw every object every frame (no frame layer).");
    const QCommandLineOption poolOption("pool", "Threads of Qt's global pool (the raster engine's helpers).", "n");
    parser.addOptions({portOption, writeOption, countOption, noLayerOption, poolOption});
    parser.process(application);
    // Leaves before the shell is built, so writing a capture opens no window.
    if (parser.isSet(writeOption))
        return writeStream(parser.value(writeOption), parser.value(countOption).toInt());
    const int port = parser.value(portOption).toInt();

    if (parser.isSet(poolOption))
        QThreadPool::globalInstance()->setMaxThreadCount(parser.value(poolOption).toInt());
    // Declared ahead of the display, device, platform and app, which take references or values
    // from it; being destroyed in reverse order, they go before it does.
    velkor::platform::AppShell shell;
    if (parser.isSet(noLayerOption))
        shell.stage().frameLayer().setEnabled(false);
    velkor::platform::DisplayContext display(velkor::platform::AssetDirectory::standard(),
                                             shell.stage().devicePixelsPerContentUnit());
    velkor::StageWindowDevice device(shell.window());
    const velkor::platform::NativeServices services = shell.services();
    {
        // The first start's tips would cover the menu.
        const nlohmann::json settings = {{"notify_SwipeLiteHud", true},
                                         {"notify_SwipeRacePage", true},
                                         {"notify_ShiftBeep", true},
                                         {"notify_WinAvailable", true},
                                         {"WindowedMode", true}};
        QFile file(QString::fromStdString((services.directories.documents() / "velkor.json").string()));
        // Only a missing file is written, so settings from an earlier run stay as they are. This
        // has to come before the app is built and started below.
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.write(QByteArray::fromStdString(settings.dump()));
    }
    velkor::AppPlatform platform{shell.time(),
                                 shell.stage(),
                                 shell.input(),
                                 shell.transitions(),
                                 shell.scenes(),
                                 display,
                                 services,
                                 device,
                                 device,
                                 velkor::currentPlatform(),
                                 QSysInfo::productVersion().toStdString(),
                                 {},
                                 velkor::systemWallClockSeconds,
                                 [&shell] { shell.requestExit(); },
                                 &application};
    // `platform` is moved from here and must not be used afterwards.
    velkor::VelkorApp app(std::move(platform), velkor::appParts());
    velkor::registerScenes(app);
    shell.window().resize(1920, 1080);
    shell.window().show();
    app.start();

    // A press and release at one point with the same touch id, given in the stage's content
    // coordinates.
    const auto tap = [&shell](const QPointF& at) {
        shell.input().touch(velkor::platform::TouchPhase::Began, 1, at);
        shell.input().touch(velkor::platform::TouchPhase::Ended, 1, at);
    };
    // Runs once the event loop below is turning. The captures by reference hold because main's
    // locals live until exec() returns. If the login page is not there, no tap is sent and the
    // menu step still follows.
    QTimer::singleShot(500, [&] {
        auto* login = dynamic_cast<velkor::cloud::LoginPage*>(shell.scenes().scene("loginPage"));
        if (login != nullptr && login->skipButton() != nullptr) {
            const velkor::platform::DisplayRect* face = login->skipButton()->background();
            // The button's centre is in its own coordinates and must be mapped to content
            // coordinates before the tap.
            tap(face->localToContent(face->boundingRect().center()));
        }
        // Nested so that the menu is looked up 500 ms after the login tap, about a second after
        // the start, and not at a fixed time of its own.
        QTimer::singleShot(500, [&] {
            // The port must be in the config before the tile is tapped, since the tap is what
            // picks the game.
            app.config().setValue("PortOverride_Interface" + std::to_string(velkor::INTERFACE_F12016), port);
            auto* menu = dynamic_cast<velkor::menu::MainMenuPage*>(shell.scenes().scene("mainmenuPage"));
            if (menu == nullptr || menu->screen().tile(velkor::INTERFACE_F12016) == nullptr) {
                std::fprintf(stderr, "no main menu to pick F1 2016 on\n");
                // Ends the event loop, so exec() returns 1 and the calling script sees the
                // failure.
                application.exit(1);
                return;
            }
            const velkor::platform::DisplayRect* face = menu->screen().tile(velkor::INTERFACE_F12016)->face;
            tap(face->localToContent(face->boundingRect().center()));
            std::printf("listening on %d\n", port);
            // Output to a pipe or file is block buffered; without the flush a script would not see
            // the line while the app keeps running.
            std::fflush(stdout);
        });
    });
    QTimer status;
    QObject::connect(&status, &QTimer::timeout, [&shell] {
        const velkor::platform::FrameLayer::Stats& layer = shell.stage().frameLayer().stats();
        std::printf("scene %s frames %d full %d partial %d held %d live %d\n",
                    shell.scenes().currentSceneName().c_str(), layer.frames, layer.fullRebuilds, layer.partialRebuilds,
                    layer.members, layer.live);
        std::fflush(stdout);
    });
    // The first status line comes after 2 s, later than the two 500 ms steps above.
    status.start(2000);
    return velkor::platform::Application::exec();
}
