// The timing page at the end of the whole road: the assembled app started headless on the desktop, F1 2018 picked
// on the menu, a synthetic 20-car F1 2018 race sent to the game's port on loopback, signal 4 to the page, and the
// page written to PNG in the lap chart and in each race mode of live timing after a swipe, on the reference
// screen and on a full-HD one, into <build>/review/timing/<mode>_<w>x<h>.png. The csv export lands in the caches.

#include "AppHarness.h"

#include "analysis/TimingPage.h"
#include "app/Frame.h"
#include "charts/UIControl_TimingChart.h"
#include "model/Constants.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayText.h"
#include "platform/Snapshot.h"
#include "support/F12018Datagram.h"
#include "support/Loopback.h"

#include <QDir>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace velkor {
namespace {

using test::TestApp;

std::string reviewDir()
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/timing";
#else
    const std::string dir = "review/timing";
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

/// Sends tick `i` of the race, 10 ticks a lap of 5793 m: every car on the same lap, 20 m apart, slot 3 the player.
class TimingRace
{
public:
    TimingRace(TestApp& t, std::uint16_t port) : t_(t), port_(port) {}

    void send(const std::vector<std::byte>& d)
    {
        ASSERT_TRUE(game_.send(port_, std::string(reinterpret_cast<const char*>(d.data()), d.size())));
        ASSERT_TRUE(game_.settle().empty());
    }

    void tick(int i, std::int64_t stepMs = 50)
    {
        const int lap = 1 + i / 10;
        const double progress = (i % 10) / 10.0;
        const test::F12018HeaderFields h{.sessionTime = 100.0f + float(i), .playerIndex = 2};
        test::F12018CarTelemetry car;
        car.speed = std::uint16_t(240 + i);
        car.gear = 6;
        car.rpm = 10000;
        send(test::buildF12018CarTelemetry(3, car, 0, h));
        test::F12018CarStatus status;
        status.fuel = 30;
        status.maxRpm = 12000;
        std::array<std::uint8_t, 20> compounds{};
        compounds.fill(1);
        send(test::buildF12018CarStatus(3, status, compounds, h));
        send(test::buildF12018Session({}, h));
        send(test::buildF12018Participants(test::defaultF12018Participants(), 20, h));
        std::array<test::F12018Lap, 20> laps = test::defaultF12018Laps();
        for (std::size_t k = 0; k < laps.size(); ++k) {
            test::F12018Lap& l = laps[k];
            l.lap = std::uint8_t(lap);
            l.lapDistance = float(progress * 5793.0) - float(k) * 20.0f;
            l.currentLap = float(progress * 90.0);
            l.lastLap = lap > 1 ? 90.0f + float(k) * 0.3f : 0.0f;
            l.bestLap = lap > 1 ? 90.0f + float(k) * 0.3f : 0.0f;
            l.sector = std::uint8_t(progress < 0.33 ? 0 : progress < 0.66 ? 1 : 2);
            l.sector1 = progress >= 0.33 ? 30.0f + float(k) * 0.1f : 0.0f;
            l.sector2 = progress >= 0.66 ? 30.0f + float(k) * 0.1f : 0.0f;
        }
        send(test::buildF12018LapData(laps, h));
        t_.time.advance(stepMs);
    }

private:
    TestApp& t_;
    std::uint16_t port_;
    test::LoopbackPeer game_;
};

TEST(TimingPageEndToEnd, AnF12018RaceOnLoopbackDrivesTheTimingPageInEveryMode)
{
    setenv("TZ", "UTC", 1);
    tzset();
    const std::string dir = reviewDir();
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

        TimingRace race(t, port);
        race.tick(0);
        t.time.advance(200); // the hand-over's page turn
        for (int i = 1; i < 36; ++i)
            race.tick(i, i % 10 == 9 ? 1001 : 50);

        t.app->frame().processSignalFunc(SIGNAL_TIMING_PAGE);
        t.time.advance(300);
        ASSERT_EQ(t.current(), "timingPage");
        auto* page = t.sceneAs<analysis::TimingPage>("timingPage");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->leaderboardActive());
        EXPECT_EQ(page->lastSessionType(), SESSION_RACE);

        const QRectF screen = t.stage.screenRect();
        const auto snap = [&](const std::string& name) {
            race.tick(35, 400); // the banner's slide and the chart's delayed redraw
            const QImage image = platform::renderToImage(page->view(), size, screen, Qt::black);
            const std::string path =
                dir + "/" + name + "_" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png";
            EXPECT_TRUE(platform::savePng(image, path)) << path;
        };
        const auto swipeLeft = [&] {
            const QPointF c = screen.center();
            t.input.touch(platform::TouchPhase::Began, 1, c + QPointF(150, 0));
            t.input.touch(platform::TouchPhase::Moved, 1, c + QPointF(60, 0));
            t.input.touch(platform::TouchPhase::Moved, 1, c - QPointF(150, 0));
            t.input.touch(platform::TouchPhase::Ended, 1, c - QPointF(150, 0));
        };

        // The lap chart through its toggle, then a swipe into live timing and on through the race modes.
        page->showLapChart();
        snap("lapchart");
        EXPECT_EQ(page->displayMode(), analysis::DISPLAY_LAP_CHART);
        for (int mode : {1, 2, 3}) {
            swipeLeft();
            EXPECT_EQ(page->displayMode(), mode);
            EXPECT_EQ(page->liveTimingChart()->displayMode(), mode);
            snap("live_mode" + std::to_string(mode));
        }
        swipeLeft();
        EXPECT_EQ(page->displayMode(), analysis::DISPLAY_LAP_CHART);
        snap("lapchart_banner"); // raised above the pinned best rows
        t.time.advance(100);
        EXPECT_EQ(t.current(), "timingPage") << "swipes never turn the page";
        swipeLeft();
        EXPECT_EQ(page->displayMode(), analysis::DISPLAY_RACE_GAPAHEAD);

        page->onPopupSelection("SaveClipboardCSV");
        bool csv = false;
        for (const auto& e : std::filesystem::directory_iterator(t.fakes.directories.caches())) {
            const std::string name = e.path().filename().string();
            csv = csv || (name.rfind("timing_", 0) == 0 && e.path().extension() == ".csv");
        }
        EXPECT_TRUE(csv);
        ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
        EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Export Complete");
    }
}

} // namespace
} // namespace velkor
