/*
 * Plays a synthetic drive into a trace graph and a lap delta graph, fills two tables with fixed
 * values, and writes each control to a PNG for a person to look at. Per frame, elapsed time gives
 * the lap progress, from which lapTimeAt() derives the shown time while drive() sets the pedals
 * and steering. The checks cover only image size and successful writing, so a wrong drawing does
 * not fail the test.
 */
#include "GraphRig.h"

#include "platform/Snapshot.h"

#include <QDir>

#include <cmath>

namespace velkor::charts::testing {
namespace {

// Review images of the graph page's controls after a scripted two-lap run, at the sizes the page gives them on
// the reference 960 x 640 stage: <build>/review/charts/{tracegraph,lapdelta,tyretable,statstable}.png.

constexpr double kPi = 3.14159265358979323846;

/// The driver's inputs at lap time t of a lap of `pace` seconds: six corners, each braked for 1.5 s, steered
/// through for 3 s and driven out on a rising throttle.
void drive(Telemetry& m, double t, double pace)
{
    // Corners are fractions of the lap: at a pace of 95.2 the first lies at 12.376 s. The brake
    // falls from 90 to 45 up to that point, then the throttle climbs from 30 to 100. Steering
    // follows half a sine wave that peaks 1.5 s into the corner at 35, 55 or 75, with alternating
    // sign.
    const double corners[] = {0.13, 0.28, 0.43, 0.58, 0.74, 0.89};
    // The model keeps its values between frames, so the straight-line state is set first and a
    // corner overrides it. Corners are at least 14 s apart at these paces and last 4.5 s, so at
    // most one applies.
    m.throttle = 100;
    m.brake = 0;
    m.steering = 0;
    for (std::size_t i = 0; i < std::size(corners); ++i) {
        const double c = corners[i] * pace;
        const double side = i % 2 == 0 ? 1 : -1;
        if (t > c - 1.5 && t <= c) {
            m.throttle = 0;
            m.brake = 90 - 30 * (t - (c - 1.5));
        } else if (t > c && t <= c + 3) {
            m.throttle = 30 + 70 * (t - c) / 3;
            m.steering = side * (35 + 20 * (i % 3)) * std::sin(kPi * (t - c) / 3);
        }
    }
}

/// Lap time at progress p of a lap that is `pace` long, with a swing of `swing` seconds along the lap.
double lapTimeAt(double p, double pace, double swing)
{
    // The sine is zero at both ends, so every lap starts at 0 and ends at its pace. The factor p
    // makes the later swing larger: with a swing of 0.4 the offset is +0.1 at a quarter and -0.3
    // at three quarters.
    return p * pace + swing * std::sin(2 * kPi * p) * p;
}

// Renders two pixels per unit. A failed ASSERT leaves only this function, so the test goes on to
// the next image.
void save(platform::DisplayObject& object, const QRectF& source, const QString& name)
{
    const QDir out(QStringLiteral(VELKOR_CHARTS_REVIEW_DIR));
    ASSERT_TRUE(QDir().mkpath(out.path()));
    const QSize size(static_cast<int>(source.width() * 2), static_cast<int>(source.height() * 2));
    const QImage image = platform::renderToImage(object, size, source, Qt::black);
    EXPECT_EQ(image.size(), size);
    const QString path = out.filePath(name);
    EXPECT_TRUE(platform::savePng(image, path.toStdString())) << path.toStdString();
}

TEST(GraphSnapshot, WritesEachControlAfterTwoLaps)
{
    GraphRig rig;
    // 960 - 290 (the G meter) - 14 wide, (640 - 126 - 100) / 2 + 14 high.
    constexpr double kW = 656;
    constexpr double kH = 221;
    // The y values are centres: at 221 high the graphs span -230.5 to -9.5 and 9.5 to 230.5, so
    // they do not overlap.
    UIControl_Graph* trace = rig.makeTrace(kW, kH, 0, -120);
    UIControl_LapDeltaGraph* delta = rig.makeDelta(kW, kH, 0, 120);
    delta->setView();
    Telemetry& m = rig.t;
    m.trackLen = 4200;
    m.carName = "Sport GT";
    m.carClass = "GT3";
    m.raceState = RACESTATE_RACING;

    // Lap 3 stops before 62 s, so the graphs are drawn with two finished laps and one under way.
    const double paces[] = {95.2, 93.8, 94.5};
    const double swings[] = {0, 0.4, -1.2};
    for (int lap = 1; lap <= 3; ++lap) {
        const double pace = paces[lap - 1];
        const double end = lap < 3 ? pace : 62;
        for (double t = 0.05; t < end; t += 0.05) {
            const double p = t / pace;
            m.lap = lap;
            m.curTime = lapTimeAt(p, pace, swings[lap - 1]);
            m.lapProgress = p;
            drive(m, t, pace);
            trace->update(&m);
            delta->update(&m);
        }
        // Set after the lap's last frame, so the next lap's first frame is the one that brings it.
        m.lastLap = pace;
    }
    // Toggled after the last update, so the run is fed without it and only the image shows its
    // effect.
    delta->toggleReferenceLock();

    auto* tyres = UIControl_StatsTable::create(rig.page, rig.context(), "Tyre Temperatures", 0, 0);
    tyres->addColumn("Location", 92, UIControl_StatsTable::Align::Left, std::nullopt, platform::Color::grey(0.8));
    tyres->addColumn("Current", 64, UIControl_StatsTable::Align::Right, platform::Font(), graphColor(palette::Green));
    tyres->addColumn("Min", 64, UIControl_StatsTable::Align::Right, platform::Font(), {0.4, 0.7, 1, 1});
    tyres->addColumn("Max", 64, UIControl_StatsTable::Align::Right, platform::Font(), graphColor(palette::Red));
    const char* wheels[] = {"Front Left", "Front Right", "Rear Left", "Rear Right"};
    // Table rows count from 1 and the arrays from 0. Row 1 has a base of 86.5 and so shows 86.5,
    // 75 and 95.5.
    for (int r = 1; r <= 4; ++r) {
        const double base = 84 + 2.5 * r;
        tyres->updateRow(
            r, std::vector<std::optional<StatsValue>>{std::string(wheels[r - 1]), base, base - 11.5, base + 9});
    }

    auto* stats = UIControl_StatsTable::create(rig.page, rig.context(), "Statistics", 0, 0, 20);
    stats->setHeaderVisible(false);
    stats->addColumn("Statistic", 160, UIControl_StatsTable::Align::Left, std::nullopt, platform::Color::grey(0.8));
    stats->addColumn("Value", 100, UIControl_StatsTable::Align::Right, platform::Font(), graphColor(palette::Green));
    const char* names[] = {"Top Speed (kph)", "Session Top",     "Gear Changes",    "Full Throttle",
                           "Last Lap FT",     "Peak Power (hp)", "Session (kms)",   "Laps Done",
                           "Fuel / Lap",      "Fuel / Min",      "Peak Torque (Nm)"};
    const double values[] = {287, 291.5, 412, 63.2, 61.8, 512, 14.7, 2, 2.85, 1.82, 610};
    for (int r = 1; r <= 11; ++r)
        stats->updateRow(r, std::vector<std::optional<StatsValue>>{std::string(names[r - 1]), values[r - 1]});

    // Each control alone, with a margin of 4 units.
    const double m4 = 4;
    save(*trace, QRectF(-kW / 2 - m4, -120 - kH / 2 - m4, kW + 2 * m4, kH + 2 * m4), QStringLiteral("tracegraph.png"));
    save(*delta, QRectF(-kW / 2 - m4, 120 - kH / 2 - m4, kW + 2 * m4, kH + 2 * m4), QStringLiteral("lapdelta.png"));
    // Both tables are centred on the page's origin, so each rectangle starts at minus half its
    // size. The widths are the columns plus 32: 92 + 3 * 64 + 32 = 316 and 160 + 100 + 32 = 292. A
    // changed column width needs a new rectangle here, or the image cuts the table or gains a
    // wider border.
    save(*tyres, QRectF(-158 - m4, -63 - m4, 316 + 2 * m4, 126 + 2 * m4), QStringLiteral("tyretable.png"));
    save(*stats, QRectF(-146 - m4, -149 - m4, 292 + 2 * m4, 298 + 2 * m4), QStringLiteral("statstable.png"));
}

} // namespace
} // namespace velkor::charts::testing
