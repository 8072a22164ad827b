/*
 * Feeds lateral and longitudinal g values into a round meter and checks its dot, its peak markers
 * and the trace of a lap. update() scales a sample to units, clamps it, moves the dot, raises a
 * peak that the sample passes and extends the lap's trace. A higher lap number starts new peaks
 * and a new trace, so the order of samples within a test matters.
 */
#include "InstrumentFixture.h"

#include "model/Constants.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_GMeter.h"

namespace velkor::widgets {
namespace {

using testing::textOf;

class GMeterTest : public testing::InstrumentTest
{
protected:
    UIControl_GMeter* make() { return UIControl_GMeter::create(root, instrumentContext(), 500, 300, 300, 262, 18); }

    // Leaving out lap sends the sample to lap 1. Lateral g becomes x and longitudinal g becomes y,
    // so a deceleration, being negative, points up.
    void point(double lat, double lon, int lap = 1)
    {
        telemetry.lap = lap;
        telemetry.gForceLat = lat;
        telemetry.gForceLong = lon;
        meter->update(telemetry);
    }

    UIControl_GMeter* meter = make();
};

TEST(GForceText, CutToHundredthsWithoutTrailingZeros)
{
    // Values are floored, not cut towards zero: -1.236 gives -1.24 and -0.001 gives -0.01. As
    // doubles, 0.29, 0.57 and 4.1 times 100 land just below 29, 57 and 410, where a plain floor
    // would show a hundredth too little.
    struct Case
    {
        double g;
        const char* text;
    } cases[] = {{0.29, "0.29g"}, {1.236, "1.23g"}, {-1.5, "-1.5g"}, {2, "2g"},          {-0.001, "-0.01g"},
                 {0, "0g"},       {-0.0, "0g"},     {0.57, "0.57g"}, {-1.236, "-1.24g"}, {4.1, "4.1g"}};
    for (const Case& c : cases)
        EXPECT_EQ(gForceText(c.g), c.text) << c.g;
}

TEST_F(GMeterTest, MissingParentFailsWithALogLine)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_GMeter::create(nullptr, instrumentContext(), 0, 0, 300, 262), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(GMeterTest, GeometryFollowsTheSizeAndTheGame)
{
    // Half the shorter side less 8: 262 / 2 - 8 = 123. Divided by the full scale of 5 this gives
    // 24.6 units per g.
    EXPECT_EQ(meter->radius(), 123);
    EXPECT_EQ(meter->fullScale(), 5);
    EXPECT_DOUBLE_EQ(meter->unitsPerG(), 24.6);
    EXPECT_DOUBLE_EQ(meter->markerHalfLength(), 16.4);
    EXPECT_DOUBLE_EQ(meter->decelerationMarker().text->size(), 16.4);
    EXPECT_EQ(meter->width(), 300);
    EXPECT_EQ(meter->height(), 262);

    // These codes select a full scale of 8, so 123 / 8 = 15.375. setView() is what picks up the
    // changed code.
    for (int code : {INTERFACE_F12016, INTERFACE_F12017, INTERFACE_F12018}) {
        interfaceCode = code;
        meter->setView();
        EXPECT_DOUBLE_EQ(meter->unitsPerG(), 15.375) << code;
    }
    interfaceCode = INTERFACE_AC;
    meter->setView();
    EXPECT_EQ(meter->fullScale(), 5);

    // Background, four rings and two axes; the markers and the dot are elsewhere.
    EXPECT_EQ(meter->numChildren(), 7);
    // Four markers with a line and a text make eight, and the dot is the ninth.
    EXPECT_EQ(meter->markerGroup()->numChildren(), 9);
}

TEST_F(GMeterTest, MarkerGroupIsASiblingAbove)
{
    ASSERT_EQ(root->numChildren(), 2);
    EXPECT_EQ(root->child(0), meter);
    EXPECT_EQ(root->child(1), meter->markerGroup());
    EXPECT_EQ(meter->markerGroup()->pos(), QPointF(500, 300));
    // The group stands at the meter's position from creation on but does not follow it, so code
    // that moves or hides the meter has to treat markerGroup() the same way.
    meter->setPosition(0, 0);
    meter->setVisible(false);
    EXPECT_EQ(meter->markerGroup()->pos(), QPointF(500, 300));
    EXPECT_TRUE(meter->markerGroup()->isVisible());
}

TEST_F(GMeterTest, PointsAreClampedPerAxis)
{
    // 6 g would be 147.6 units and is cut to 123. Since the axes are cut separately, the dot can
    // land in a corner outside the ring.
    point(6, -7);
    EXPECT_EQ(meter->dot()->pos(), QPointF(123, -123));
    point(-1, 0.5);
    EXPECT_EQ(meter->dot()->pos(), QPointF(-24.6, 12.3));
}

TEST_F(GMeterTest, PeakMarkersShowPastHalfAG)
{
    point(0, -1.236);
    const auto& decel = meter->decelerationMarker();
    EXPECT_TRUE(decel.line->isVisible());
    // Longitudinal texts flip the sign before flooring, so -1.236 becomes 1.236 and shows 1.23g;
    // flooring first would give 1.24g. The same flip turns an acceleration of 0.8 into -0.8g
    // further down.
    EXPECT_EQ(textOf(decel.text), "1.23g");
    EXPECT_DOUBLE_EQ(meter->decelerationAt(), -1.236 * 24.6);
    EXPECT_DOUBLE_EQ(decel.text->y(), -1.236 * 24.6 - 12);

    point(-1.5, 0.4);
    const auto& left = meter->leftMarker();
    EXPECT_TRUE(left.line->isVisible());
    EXPECT_EQ(textOf(left.text), "-1.5g");
    EXPECT_DOUBLE_EQ(meter->leftAt(), -36.9);
    EXPECT_EQ(left.text->anchor().x, 1);
    EXPECT_DOUBLE_EQ(left.text->x(), -38.9);
    // The acceleration line follows the extreme but stays hidden below half a g.
    EXPECT_FALSE(meter->accelerationMarker().line->isVisible());
    EXPECT_DOUBLE_EQ(meter->accelerationAt(), 0.4 * 24.6);
    EXPECT_EQ(textOf(meter->accelerationMarker().text), "");

    // A smaller deceleration does not move the peak; a stronger one does.
    point(0, -0.9);
    EXPECT_EQ(textOf(decel.text), "1.23g");
    point(0, -2.04);
    EXPECT_EQ(textOf(decel.text), "2.04g");

    point(0.29 / 1, 0.8);
    EXPECT_TRUE(meter->accelerationMarker().line->isVisible());
    EXPECT_EQ(textOf(meter->accelerationMarker().text), "-0.8g");
    EXPECT_FALSE(meter->rightMarker().line->isVisible());
}

TEST_F(GMeterTest, PeakTextsMoveInsideNearTheEdge)
{
    // Vertically a text's height counts even before it holds a value.
    point(0, -6);
    // Both peaks are cut to 123 units. Another 12 outwards would pass the half height of 131, so
    // the texts go 12 inwards.
    point(0, 6);
    EXPECT_DOUBLE_EQ(meter->decelerationAt(), -123);
    EXPECT_DOUBLE_EQ(meter->decelerationMarker().text->y(), -123 + 12);
    EXPECT_DOUBLE_EQ(meter->accelerationMarker().text->y(), 123 - 12);
    EXPECT_EQ(textOf(meter->decelerationMarker().text), "6g");
    // -2 is weaker than the peak of -6, so it takes a new lap for it to become the peak.
    point(0, -2, 2);
    EXPECT_DOUBLE_EQ(meter->decelerationMarker().text->y(), -2 * 24.6 - 12);

    // Sideways the width of the text before the new value decides: in a tall meter the ring nearly touches the
    // sides, so the text goes inside once it holds a value.
    meter = UIControl_GMeter::create(root, instrumentContext(), 0, 0, 262, 300);
    const auto& left = meter->leftMarker();
    const auto& right = meter->rightMarker();
    point(-3, 0);
    point(3, 0);
    EXPECT_EQ(left.text->anchor().x, 1);
    // A text left of its line ends 2 units from it, and one to the right starts 4 units from it.
    // Moving inside swaps the side, so anchor and gap change together.
    EXPECT_DOUBLE_EQ(left.text->x(), -73.8 - 2);
    EXPECT_EQ(right.text->anchor().x, 0);
    EXPECT_DOUBLE_EQ(right.text->x(), 73.8 + 4);
    point(-6, 0);
    point(6, 0);
    EXPECT_EQ(left.text->anchor().x, 0);
    EXPECT_DOUBLE_EQ(left.text->x(), -123 + 4);
    EXPECT_EQ(right.text->anchor().x, 1);
    EXPECT_DOUBLE_EQ(right.text->x(), 123 - 2);
    EXPECT_EQ(textOf(left.text), "-6g"); // the model's value, not the clamped one
}

TEST_F(GMeterTest, TraceStartsAtTheCentreAndSkipsRepeats)
{
    point(1, 1);
    const platform::DisplayLine* trace = meter->trace(1);
    ASSERT_NE(trace, nullptr);
    EXPECT_EQ(trace->pos(), QPointF(0, 0));
    // The centre counts as the first point, so a single sample already makes a line of two points.
    ASSERT_EQ(trace->points().size(), 2u);
    EXPECT_EQ(trace->points()[1], QPointF(24.6, 24.6));
    EXPECT_EQ(trace->strokeWidth(), 2);
    EXPECT_EQ(trace->strokeColor(), (platform::Color{1, 1, 0, 0.1}));
    EXPECT_EQ(trace->parentGroup(), meter);

    point(1, 1);
    EXPECT_EQ(trace->points().size(), 2u);
    point(2, 1);
    EXPECT_EQ(trace->points().size(), 3u);
}

TEST_F(GMeterTest, NewLapStartsAfreshAndHidesTheOldTrace)
{
    point(-2, -1.5, 1);
    point(0, 0); // lap 1 still
    point(3, 0.2, 2);
    const platform::DisplayLine* first = meter->trace(1);
    const platform::DisplayLine* second = meter->trace(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(second->pos(), QPointF(0, 0)); // joined to the centre, not to lap 1's last point
    EXPECT_FALSE(meter->decelerationMarker().line->isVisible());
    EXPECT_FALSE(meter->leftMarker().line->isVisible());
    EXPECT_EQ(textOf(meter->leftMarker().text), "");
    EXPECT_TRUE(meter->rightMarker().line->isVisible());
    EXPECT_EQ(meter->currentLap(), 2);
    EXPECT_EQ(meter->highestLap(), 2);
}

TEST_F(GMeterTest, LapZeroAndBrokenValuesChangeNothing)
{
    point(2, 2, 0);
    EXPECT_EQ(meter->dot()->pos(), QPointF(0, 0));
    EXPECT_EQ(meter->trace(0), nullptr);
    EXPECT_EQ(meter->currentLap(), 0);

    point(1, 1, 3);
    // One bad axis discards the whole sample, so neither the dot nor the trace takes the good
    // half.
    point(testing::kNaN, 1, 3);
    point(1, testing::kInf, 3);
    EXPECT_EQ(meter->dot()->pos(), QPointF(24.6, 24.6));
    EXPECT_EQ(meter->trace(3)->points().size(), 2u);
}

TEST_F(GMeterTest, ResetForgetsEveryLapButKeepsTheScale)
{
    interfaceCode = INTERFACE_F12018;
    meter->setView();
    point(1, -1, 4);
    point(2, -1, 5);
    meter->reset();
    EXPECT_EQ(meter->trace(4), nullptr);
    EXPECT_EQ(meter->trace(5), nullptr);
    EXPECT_EQ(meter->currentLap(), 0);
    EXPECT_EQ(meter->highestLap(), 0);
    EXPECT_EQ(meter->dot()->pos(), QPointF(0, 0));
    EXPECT_EQ(meter->fullScale(), 8);
    // Traces are children of the meter, so a count back at 7 shows that their lines were removed
    // too.
    EXPECT_EQ(meter->numChildren(), 7);

    meter->destroy();
    EXPECT_EQ(meter->numChildren(), 0);
    EXPECT_EQ(meter->markerGroup()->numChildren(), 0);
    // destroy() empties both groups but leaves the groups themselves in root.
    EXPECT_EQ(root->numChildren(), 2);
    point(1, 1, 6);
}

} // namespace
} // namespace velkor::widgets
