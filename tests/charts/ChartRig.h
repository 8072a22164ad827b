/*
 * Drives a real lap chart through a race one telemetry frame at a time. The constructor prepares
 * stage and export delivery, make() builds the chart, and startRace() must follow it because it
 * already updates the chart. After that at() sends a single frame and lap() a whole lap, all
 * through the same model and fake clock, so values a step does not set stay from the step before.
 */
#pragma once

// A lap chart on the timing page's spot: a stage-centred page group on a real stage with touch routing, a fake
// clock, a settings store in a temporary folder and an export delivery to fake native services.

#include "analysis/ConfigPersonalBests.h"
#include "analysis/ExportDelivery.h"
#include "app/ConfigManager.h"
#include "charts/UIControl_LapTimeChart.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayText.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/Stage.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace velkor::charts::testing {

using analysis::ExportDelivery;
using analysis::ExportDeliveryParts;

/// Sun Dec 27 11:12:00 2026 in UTC, the zone the rig runs in.
inline constexpr std::int64_t kExportClock = 1798369920;

class ChartRig
{
public:
    explicit ChartRig(std::string platformName = "linux", QSizeF screen = QSizeF(960, 640))
    {
        // The environment belongs to the process, so the zone stays set for tests that run later;
        // tzset makes the C library read it again.
        setenv("TZ", "UTC", 1);
        tzset();
        stage.setScreenSize(screen);
        display.setPixelsPerUnit(stage.devicePixelsPerContentUnit());
        const QRectF r = stage.screenRect();
        page->setPosition(r.center().x(), r.center().y());
        // The name has to be in parts before the delivery is built from them, which is why
        // delivery is a pointer filled in here.
        parts.platform.name = std::move(platformName);
        delivery = std::make_unique<ExportDelivery>(parts);
    }
    // Objects released with deleteLater wait for an event loop that the rig does not run. Sending
    // the events here deletes them while the stage, config and clock still exist, since members
    // are destroyed after this body.
    ~ChartRig() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QRectF stageRect() const { return stage.screenRect(); }

    /// The chart as the timing page makes it.
    UIControl_LapTimeChart* make()
    {
        // The page's origin is the screen centre, so the chart starts at minus half the width. At
        // a height of 640 it runs from -258 to 318, leaving 62 units above and 2 below. The
        // context points into the rig, so the rig must outlive the chart.
        const QRectF r = stageRect();
        ChartContext ctx{display, config, bests, time};
        ctx.stageWidth = r.width();
        ctx.halfHeight = r.height() / 2;
        ctx.getInterface = [this] { return iface; };
        ctx.input = &input;
        ctx.delivery = delivery.get();
        chart =
            UIControl_LapTimeChart::create(page, ctx, -r.width() / 2, -r.height() / 2 + 62, r.width(), r.height() - 64);
        return chart;
    }

    // Needs make() first, as chart is null until then. The clock moves by 1001 between the two
    // updates, so the chart sees the same race state at two distinct times.
    void startRace(int laps = 10)
    {
        t.sessionState = SESSION_RACE;
        t.raceState = RACESTATE_RACING;
        t.trackName = "Silverstone";
        t.trackVar = "Grand Prix";
        t.carName = "Sport GT";
        t.carClass = "GT3";
        t.numLaps = laps;
        chart->update(&t);
        time.advance(1001);
        chart->update(&t);
    }

    // Sends one frame. Sector times and last lap default to 0, so a call must repeat the ones
    // already set in the lap; the clock moves first, so no two frames share a time.
    void at(int lap, int sector, double curTime, double s1 = 0, double s2 = 0, double s3 = 0, double lastLap = 0)
    {
        t.lap = lap;
        t.sector = sector;
        t.curTime = curTime;
        t.curS1 = s1;
        t.curS2 = s2;
        t.curS3 = s3;
        t.lastLap = lastLap;
        time.advance(16);
        chart->update(&t);
    }

    // Sends four frames: one in each sector, then the first of lap n + 1, which carries s3 and the
    // finished lap's time. lap(1, 29, 28, 28, 85) gives current times 1, 29.1 and 57.1, then 0.1
    // in lap 2 with lastLap 85. The invalid flag is already down in that last frame, so the chart
    // has to remember it from the earlier ones. lastLap is not checked against the sectors.
    void lap(int n, double s1, double s2, double s3, double lastLap, bool invalid = false)
    {
        t.invalid = invalid;
        at(n, 1, 1);
        at(n, 2, s1 + 0.1, s1);
        at(n, 3, s1 + s2 + 0.1, s1, s2);
        t.invalid = false;
        at(n + 1, 1, 0.1, 0, 0, s3, lastLap);
    }

    /// The fixture race: a stored best, two valid laps, an invalid one and lap 4 in sector 2.
    void driveFixture()
    {
        // Stored before the race starts, under the track and car that startRace() sets. Its
        // sectors add up to 83.1, and no driven lap beats it: the fastest, lap 2, takes 83.456.
        config.setPB("Silverstone_Grand Prix", "Sport GT", 83.1, 27.9, 27.6, 27.6);
        startRace(10);
        lap(1, 29, 28, 28, 85);
        lap(2, 28.123, 27.456, 27.877, 83.456);
        lap(3, 28.5, 28, 28, 84.5, true);
        at(4, 2, 40, 28.2);
    }

    // First member, so it is destroyed last and captures log lines from the construction and
    // destruction of the others. Below it, config and fakes need dir, and parts refers to fakes,
    // so the order matters.
    test::LogCapture quiet;
    QTemporaryDir dir;
    int iface = INTERFACE_F12018;
    ConfigManager config{dir.filePath(QStringLiteral("documents")), [this] { return iface; }};
    analysis::ConfigPersonalBests bests{config};
    platform::FakeNativeServices fakes{dir.filePath(QStringLiteral("native")).toStdString()};
    ExportDeliveryParts parts{PlatformInfo{},
                              fakes.directories,
                              fakes.alerts,
                              fakes.opener,
                              [this](const std::string& text) { fakes.clipboard.setText(text); },
                              [] { return kExportClock; }};
    std::unique_ptr<ExportDelivery> delivery;
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    Telemetry t;
    UIControl_LapTimeChart* chart = nullptr;
};

// A missing text yields a readable mismatch instead of a crash.
inline std::string textOf(const platform::DisplayText* text)
{
    return text != nullptr ? text->text().toStdString() : std::string("<null>");
}

} // namespace velkor::charts::testing
