// The graph page and the legacy strip chart at the end of the whole road: the assembled app started headless, F1
// 2018 picked on the menu, a synthetic three-lap F1 2018 run sent to the game's port on loopback, signal 5 to the
// graph page, and the page written to PNG on the reference screen and on a full-HD one, then "graphPageORIG" loaded
// by its name, into <build>/review/graph/.

#include "AppHarness.h"
#include "F12018Race.h"

#include "analysis/GraphPage.h"
#include "analysis/LegacyGraphPage.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "charts/UIControl_Graph.h"
#include "charts/UIControl_StatsTable.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/Snapshot.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

namespace velkor {
namespace {

using test::F12018Race;
using test::RaceTick;
using test::TestApp;
using test::textOf;

constexpr int kTicksPerLap = 200;

/// Tick `i`: laps 1 to 3 of 5 on 5793 m, 200 ticks a lap, 35 L falling 0.015 L a tick, no flag.
RaceTick tickAt(int i)
{
    return {1 + i / kTicksPerLap, double(i % kTicksPerLap) / kTicksPerLap, 35.0f - 0.015f * float(i), 0};
}

/// Braking into a corner every 25 ticks, the wheel turned through it, the gears down and up again.
void shape(int i, test::F12018CarTelemetry& car)
{
    const int k = (i % 25) * 10 / 25;
    const bool braking = k >= 6;
    car.throttle = std::uint8_t(braking ? 0 : k < 2 ? 60 + 20 * k : 100);
    car.brake = std::uint8_t(braking ? 100 - 15 * (k - 6) : 0);
    car.steer = std::int8_t(braking ? 40 - 10 * (k - 6) : k < 2 ? 10 : 0);
    car.gear = std::int8_t(braking ? 7 - (k - 6) : 5 + std::min(k, 2));
    car.speed = std::uint16_t(braking ? 300 - 30 * (k - 6) : 220 + 15 * k);
    car.rpm = std::uint16_t(9000 + 300 * k);
    car.innerTemp = {std::uint16_t(90 + i % 7), std::uint16_t(91 + i % 5), std::uint16_t(95 + i % 6),
                     std::uint16_t(96 + i % 4)};
}

TEST(GraphPageEndToEnd, AnF12018RunOnLoopbackDrivesTheGraphPageAndTheLegacyStripChart)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = test::reviewDir("graph");
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        TestApp t;
        t.stage.setScreenSize(size);
        t.skipFirstStartTips();
        t.start();
        const std::uint16_t port = test::freeUdpPort();
        ASSERT_NE(t.skipLoginAndTapTile(INTERFACE_F12018, port), nullptr);
        t.time.advance(2500);
        ASSERT_EQ(t.app->frame().GetInterface(), INTERFACE_F12018);
        // Loaded by its name before the run: it draws while hidden.
        ASSERT_NE(t.scenes.loadScene(std::string(scenes::GraphPageOrig)), nullptr);

        F12018Race race(t, port, tickAt);
        race.shapeCar(shape);
        race.tick(0);
        t.time.advance(200); // the hand-over's page turn
        for (int i = 1; i < 3 * kTicksPerLap; ++i)
            race.tick(i);

        t.app->frame().processSignalFunc(SIGNAL_GRAPH_PAGE);
        t.time.advance(300);
        ASSERT_EQ(t.current(), "graphPage");
        auto* page = t.sceneAs<analysis::GraphPage>("graphPage");
        ASSERT_NE(page, nullptr);
        race.tick(3 * kTicksPerLap - 1, 300); // the flag's fade and a refresh on screen
        const Telemetry& m = t.app->core().telemetry();
        EXPECT_EQ(m.lap, 3);
        EXPECT_EQ(textOf(page->statsTable()->cell(1, 1)), "2") << "laps completed";
        EXPECT_EQ(textOf(page->statsTable()->cell(2, 1)), "300") << "session top speed";
        EXPECT_EQ(textOf(page->statsTable()->cell(8, 1)), "12000") << "the rev limit";
        EXPECT_NE(textOf(page->statsTable()->cell(9, 1)), "--") << "lap 2's full-throttle share";
        EXPECT_EQ(textOf(page->tyreTable()->cell(3, 2)), "90") << "rear left's lowest";
        EXPECT_NE(page->traceGraph()->traceLine(3, 0), nullptr) << "lap 3's throttle trace";
        const QImage image = platform::renderToImage(page->view(), size, t.stage.screenRect(), Qt::black);
        const std::string suffix = std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png";
        EXPECT_TRUE(platform::savePng(image, dir + "/graphPage_" + suffix));

        // A tap on the page body turns to the next page.
        t.tap(t.stage.screenRect().center());
        t.time.advance(300);
        EXPECT_EQ(t.current(), "mapPage");

        t.scenes.gotoScene(std::string(scenes::GraphPageOrig));
        t.time.advance(300);
        auto* legacy = t.sceneAs<analysis::LegacyGraphPage>(std::string(scenes::GraphPageOrig));
        ASSERT_NE(legacy, nullptr);
        race.tick(3 * kTicksPerLap - 1);
        EXPECT_EQ(textOf(legacy->labels()[2]), "Gear: 4");
        EXPECT_EQ(legacy->lapMarks().size(), 3u);
        EXPECT_GT(legacy->rules().series(0).size(), std::size_t(3 * kTicksPerLap));
        EXPECT_EQ(legacy->drawnPoints(0), legacy->rules().series(0).size() + legacy->pieces(0) - 1)
            << "each piece starts on the last point of the one before";
        const QImage strip = platform::renderToImage(legacy->view(), size, t.stage.screenRect(), Qt::black);
        EXPECT_TRUE(platform::savePng(strip, dir + "/graphPageORIG_" + suffix));
        EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    }
}

} // namespace
} // namespace velkor
