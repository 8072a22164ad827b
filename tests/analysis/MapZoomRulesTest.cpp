// The map page's speed-driven zoom and marker scale, and its pinch gesture.

#include "analysis/MapAutoZoom.h"
#include "analysis/MapPinch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkor::analysis {
namespace {

TEST(MapAutoZoom, DefaultsInKmhAndMph)
{
    const AutoZoom kmh = AutoZoom::fromSettings(2, 4, 1, 2, 30, 80, false);
    EXPECT_DOUBLE_EQ(kmh.lowSpeed, 96);
    EXPECT_DOUBLE_EQ(kmh.highSpeed, 256);
    const struct
    {
        double speed;
        double zoom;
    } cases[] = {{0, 4}, {50, 4}, {96, 4}, {176, 3}, {256, 2}, {300, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        EXPECT_DOUBLE_EQ(kmh.zoom(c.speed), c.zoom);
        // The marker rule holds the factor at 1 throughout under the defaults.
        EXPECT_DOUBLE_EQ(kmh.markerScale(c.speed, kmh.zoom(c.speed)), 1);
    }
    const AutoZoom mph = AutoZoom::fromSettings(2, 4, 1, 2, 30, 80, true);
    EXPECT_DOUBLE_EQ(mph.lowSpeed, 60);
    EXPECT_DOUBLE_EQ(mph.highSpeed, 160);
    EXPECT_DOUBLE_EQ(mph.zoom(110), 3);
}

TEST(MapAutoZoom, LowAboveHighAndEqualSpeedsNeverDivide)
{
    const AutoZoom crossed = AutoZoom::fromSettings(2, 4, 1, 2, 80, 30, false);
    EXPECT_DOUBLE_EQ(crossed.zoom(200), 4); // below the low speed (256)
    EXPECT_DOUBLE_EQ(crossed.zoom(256), 2);
    EXPECT_DOUBLE_EQ(crossed.zoom(300), 2);

    const AutoZoom equal = AutoZoom::fromSettings(2, 4, 1, 2, 50, 50, false);
    EXPECT_DOUBLE_EQ(equal.lowSpeed, 160);
    EXPECT_DOUBLE_EQ(equal.zoom(159), 4);
    EXPECT_DOUBLE_EQ(equal.zoom(160), 4);
    EXPECT_DOUBLE_EQ(equal.zoom(161), 2);
    for (const double speed : {0.0, 160.0, 161.0, 400.0}) {
        SCOPED_TRACE(speed);
        EXPECT_FALSE(std::isnan(equal.zoom(speed)));
        const double marker = equal.markerScale(speed, equal.zoom(speed));
        EXPECT_FALSE(std::isnan(marker));
        EXPECT_GE(marker, 1);
        EXPECT_LE(marker, 2);
    }
}

TEST(MapAutoZoom, MarkerScaleStaysBetweenTheTwoMarkerSettings)
{
    // Larger markers at low speed: the rule gives 1 / zoom x the minimum marker, held at the bounds.
    const AutoZoom z = AutoZoom::fromSettings(0.5, 1, 1.5, 3, 30, 80, false);
    EXPECT_DOUBLE_EQ(z.markerScale(96, 0.5), 3); // 1.5 / 0.5, held at 3
    EXPECT_DOUBLE_EQ(z.markerScale(0, 1), 2.4);  // 1.5 + 96 x 1.5 / 160
    EXPECT_DOUBLE_EQ(z.markerScale(300, 1), 1.5);
    EXPECT_DOUBLE_EQ(z.markerScale(100, 0), 1.5) << "a zero zoom gives the bounded 1";
}

TouchInput touch(TouchPhase phase, std::int64_t id, double x, double y = 300)
{
    TouchInput t;
    t.phase = phase;
    t.id = id;
    t.x = x;
    t.y = y;
    return t;
}

TEST(MapPinch, SpreadZoomsWithinTheRangeAndTheFirstLiftEndsIt)
{
    MapPinch pinch;
    double zoom = 2;
    auto step = [&](TouchPhase phase, std::int64_t id, double x) {
        const MapPinch::Result r = pinch.onTouch(touch(phase, id, x), 2, zoom);
        if (r.zoom)
            zoom = *r.zoom;
        return r;
    };
    EXPECT_TRUE(step(TouchPhase::Began, 1, 400).consumed);
    EXPECT_TRUE(step(TouchPhase::Began, 2, 500).consumed); // start distance 100 at scale 2
    EXPECT_TRUE(pinch.pinching());
    step(TouchPhase::Moved, 2, 600);
    EXPECT_DOUBLE_EQ(zoom, 4);
    EXPECT_FALSE(step(TouchPhase::Moved, 2, 700).zoom) << "beyond 4 the step is dropped";
    EXPECT_DOUBLE_EQ(zoom, 4);
    step(TouchPhase::Moved, 2, 550);
    EXPECT_DOUBLE_EQ(zoom, 3);
    step(TouchPhase::Moved, 2, 407); // 2 x 0.07 = 0.14: below the range
    EXPECT_DOUBLE_EQ(zoom, 3);
    step(TouchPhase::Moved, 2, 410);
    EXPECT_DOUBLE_EQ(zoom, 2 * 0.1);

    // Lifting one finger ends the gesture; the other finger's moves and lift do nothing and are consumed.
    EXPECT_TRUE(step(TouchPhase::Ended, 1, 400).consumed);
    EXPECT_FALSE(pinch.active());
    EXPECT_FALSE(step(TouchPhase::Moved, 2, 800).zoom);
    EXPECT_TRUE(step(TouchPhase::Ended, 2, 800).consumed);
}

TEST(MapPinch, ATapOrOneFingerDragIsLeftToTheFrame)
{
    MapPinch pinch;
    EXPECT_TRUE(pinch.onTouch(touch(TouchPhase::Began, 1, 400), 1, 1).consumed);
    EXPECT_FALSE(pinch.onTouch(touch(TouchPhase::Moved, 1, 600), 1, 1).zoom);
    EXPECT_FALSE(pinch.onTouch(touch(TouchPhase::Ended, 1, 600), 1, 1).consumed);
    // Two fingers at one point never start a pinch (no start distance): the lift is left to the frame too.
    pinch.onTouch(touch(TouchPhase::Began, 1, 400), 1, 1);
    pinch.onTouch(touch(TouchPhase::Began, 2, 400), 1, 1);
    EXPECT_FALSE(pinch.pinching());
    EXPECT_FALSE(pinch.onTouch(touch(TouchPhase::Cancelled, 2, 400), 1, 1).consumed);
}

} // namespace
} // namespace velkor::analysis
