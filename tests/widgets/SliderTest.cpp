/*
 * Drives sliders with simulated touches and direct calls, then checks the value held, the thumb's
 * place, the text and the callbacks. Helpers put a slider at a fixed page position and turn a
 * distance along its track into page coordinates, so touches can be written in track units.
 * Callback values gather in one list shared by the whole test, which has to be cleared before
 * later touches can be judged alone. Touches that no object consumed are read from a second list
 * kept by the fixture.
 */
#include "TouchFixture.h"

#include "platform/DisplayRect.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Slider.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using platform::TouchPhase;

// Gives the tests one way to build a slider and one way to touch it; both rely on the slider's
// group position, so a slider may be moved between touches.
class SliderTest : public testing::TouchTest
{
protected:
    /// A slider whose group the owner puts at (-200, 100) on the page, recording its callbacks.
    UIControl_Slider* make(double w, double h, double minValue, double maxValue, double step,
                           const QString& suffix = "%", const QString& color = {})
    {
        UIControl_Slider* slider =
            UIControl_Slider::create(page, context(), geometry, w, h, minValue, maxValue, step, suffix, color);
        slider->setPosition(-200, 100);
        // The lambda captures the fixture, so sliders made in the same test all append to the same
        // list.
        slider->setOnChangeCallback([this](double v) { changes.push_back(v); });
        return slider;
    }
    /// A touch `along` units from the start of the track (its left end, or the top of a vertical one).
    bool touchAlong(const UIControl_Slider* slider, TouchPhase phase, double along, double across = 0)
    {
        // The slider's origin is the middle of its track, so the start lies half a length back.
        // With length 200, a touch 45 along stands at -100 + 45 = -55, which is page x -255 when
        // the group is at -200.
        const double start = -slider->scale().length / 2;
        const QPointF at = slider->isVertical() ? QPointF(across, start + along) : QPointF(start + along, across);
        return touch(phase, slider->x() + at.x(), slider->y() + at.y());
    }
    // Presses and lifts at one place with no move between, so a tap on the track yields a single
    // callback, from the press.
    void tapAlong(const UIControl_Slider* slider, double along)
    {
        touchAlong(slider, TouchPhase::Began, along);
        touchAlong(slider, TouchPhase::Ended, along);
    }

    std::vector<double> changes;
};

TEST_F(SliderTest, MissingParentFails)
{
    // The capture must exist before create() runs, because the message is logged during that call.
    test::LogCapture log;
    EXPECT_EQ(UIControl_Slider::create(nullptr, context(), geometry, 200, 12, 0, 100, 5), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

// The expected values follow min + along / segment * step, cut down to a multiple of the step and
// then held within the range. With minimum 15, step 10 and segment 20, a touch at 9.9 gives 19.95,
// cut to 10 and raised to 15; 10.1 gives 20.05, cut to 20; 179.99 gives 104.995, cut to 100 and
// lowered to 95.
TEST_F(SliderTest, SegmentTablesOfTheAppsSliders)
{
    struct Touch
    {
        double along;
        double value;
    };
    struct Case
    {
        const char* name;
        double w, h, minValue, maxValue, step;
        // Positions on the track with both ends counted: (max - min) / step + 1, so 1 to 10 by 1
        // gives 10.
        double numSteps;
        // Track units per position: the longer side divided by numSteps, as in 156 / 78 = 2.
        double segment;
        std::vector<Touch> touches;
    };
    // The width is not a whole number, so the touches stand 0.01 to either side of a boundary,
    // where rounding cannot decide the result.
    const double b = 200.0 / 21; // a brightness segment
    const Case cases[] = {
        {"brightness",
         200,
         12,
         0,
         100,
         5,
         21,
         b,
         {{0, 0}, {b - 0.01, 0}, {b + 0.01, 5}, {20 * b - 0.01, 95}, {20 * b + 0.01, 100}, {199.99, 100}}},
        {"fuel", 200, 12, 1, 10, 1, 10, 20, {{0, 1}, {19.9, 1}, {20.1, 2}, {110, 6}, {199, 10}, {199.99, 10}}},
        {"map zoom, vertical",
         16,
         156,
         15,
         400,
         5,
         78,
         2,
         {{0, 15}, {1.9, 15}, {2.1, 20}, {153.9, 395}, {154.1, 400}, {155.99, 400}}},
        {"minimum off the step",
         180,
         12,
         15,
         95,
         10,
         9,
         20,
         {{0, 15}, {9.9, 15}, {10.1, 20}, {29.9, 20}, {30.1, 30}, {179.99, 95}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIControl_Slider* slider = make(c.w, c.h, c.minValue, c.maxValue, c.step);
        EXPECT_EQ(slider->isVertical(), c.w < c.h);
        EXPECT_DOUBLE_EQ(slider->scale().numSteps(), c.numSteps);
        EXPECT_DOUBLE_EQ(slider->scale().segment(), c.segment);
        EXPECT_EQ(slider->getValue(), c.minValue) << "made at its minimum";
        for (const Touch& t : c.touches) {
            SCOPED_TRACE(t.along);
            // Emptied before each tap, so that comparing the whole list also proves there was no
            // second callback.
            changes.clear();
            tapAlong(slider, t.along);
            EXPECT_EQ(slider->getValue(), t.value);
            EXPECT_EQ(changes, (std::vector<double>{t.value})) << "called back with the value it now holds";
        }
        // The cases share one page position, so each slider is removed before the next one is made
        // and cannot answer its taps.
        slider->destroy();
    }
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(SliderTest, ThumbTrackAndTextLook)
{
    // The thumb measures 1.5 by 2.5 times the track's thickness: 12 gives 18 by 30 here, and 16
    // gives 40 by 24 on the vertical slider below, with the sides swapped.
    UIControl_Slider* flat = make(200, 12, 0, 100, 5, "%", "aqua");
    EXPECT_EQ(flat->track()->box(), QRectF(-100, -6, 200, 12));
    EXPECT_EQ(flat->track()->fillColor(), (Color{0, 0, 0, 1}));
    EXPECT_EQ(flat->track()->strokeColor(), Color::grey(0.8));
    EXPECT_EQ(flat->thumb()->box().size(), QSizeF(18, 30));
    EXPECT_EQ(flat->thumb()->fillTint(), (Color{0, 1, 1, 1}));
    // Stops the test when there is no gradient, since the next lines dereference it.
    ASSERT_TRUE(flat->thumb()->fillGradient());
    EXPECT_EQ(flat->thumb()->fillGradient()->from, (Color{0.88, 0.92, 0.97, 1}));
    EXPECT_EQ(flat->thumb()->fillGradient()->to, (Color{0.39, 0.42, 0.45, 1}));
    EXPECT_EQ(flat->thumb()->strokeColor(), Color::grey(0.6));
    EXPECT_EQ(flat->thumb()->pos(), QPointF(-100, 0));
    EXPECT_EQ(testing::textIn(flat->valueText()), "0%");
    // Half the track's height plus 0.7 of the thumb's height, 27 units below the centre.
    EXPECT_EQ(flat->valueText()->pos(), QPointF(0, 6 + 30 * 0.7));
    EXPECT_EQ(flat->valueText()->size(), 20);
    EXPECT_EQ(flat->valueText()->font(), fonts.numeric);

    UIControl_Slider* zoom = make(16, 156, 15, 400, 5, "%", "purple");
    EXPECT_EQ(zoom->thumb()->box().size(), QSizeF(40, 24));
    EXPECT_EQ(zoom->thumb()->fillTint(), (Color{1, 0, 1, 1}));
    EXPECT_EQ(zoom->thumb()->pos(), QPointF(0, -78)) << "the minimum stands at the top";
    EXPECT_EQ(zoom->valueText()->pos(), QPointF(0, 78 + 20));
    zoom->setValue(400);
    // 400 is 77 steps above 15, so the thumb stands at -78 + 77 * 2 = 76.
    EXPECT_DOUBLE_EQ(zoom->thumb()->y(), 78 - 2) << "the maximum one segment short of the bottom";

    // A square slider is horizontal; an unknown colour is green.
    UIControl_Slider* square = make(40, 40, 0, 10, 1, {}, "teal");
    EXPECT_FALSE(square->isVertical());
    EXPECT_EQ(square->thumb()->fillTint(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(testing::textIn(square->valueText()), "0");
}

TEST_F(SliderTest, SetValueLimitsWithoutSnappingOrCallingBack)
{
    UIControl_Slider* slider = make(200, 12, 0, 100, 5);
    const double b = 200.0 / 21;
    const struct
    {
        double set;
        double value;
        const char* text;
    } cases[] = {{42, 42, "42%"}, {150, 100, "100%"}, {-5, 0, "0%"}, {7.25, 7.25, "7.25%"}};
    for (const auto& c : cases) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->getValue(), c.value) << c.set;
        EXPECT_EQ(testing::textIn(slider->valueText()), c.text);
        // One unit of value is worth a fifth of a segment. For 42 that is 80 track units, so x is
        // -20, between two steps and not moved to either.
        EXPECT_DOUBLE_EQ(slider->thumb()->x(), -100 + c.value * b / 5) << c.set;
    }
    EXPECT_TRUE(changes.empty());
}

TEST_F(SliderTest, DisplayMultiplierAndSuffixShapeOnlyTheText)
{
    UIControl_Slider* speed = make(200, 12, 0, 100, 5);
    speed->setValue(35);
    // Only the text is multiplied: 35 * 3.2 shows as 112 while the value stays 35.
    speed->setDisplayParams(QStringLiteral(" km/h"), 3.2);
    EXPECT_EQ(testing::textIn(speed->valueText()), "112 km/h");
    speed->setDisplayParams(QStringLiteral(" mph"), 2);
    EXPECT_EQ(testing::textIn(speed->valueText()), "70 mph");
    EXPECT_EQ(speed->getValue(), 35);
    speed->setDisplayParams(std::nullopt, 1);
    EXPECT_EQ(testing::textIn(speed->valueText()), "35 mph") << "a suffix not given stays";
    speed->setDisplayParams(QStringLiteral("%"));
    EXPECT_EQ(testing::textIn(speed->valueText()), "35%") << "a multiplier not given stays";
}

TEST_F(SliderTest, CallsBackOnBeganAndEveryMoveButNotOnEnded)
{
    UIControl_Slider* slider = make(200, 12, 1, 10, 1);
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Began, 45));
    EXPECT_TRUE(slider->isDragging());
    EXPECT_EQ(input.captured(1), slider->thumb()) << "the thumb keeps the touch";
    // A move that leaves the value at 3 still calls back, hence the three equal entries in the
    // list below.
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Moved, 45));
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Moved, 45));
    // Far off the track, across and beyond its end: still this slider's touch, held at the maximum.
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Moved, 500, 200));
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Moved, -500, -200));
    // A lift at 150 would mean 8 if it were read as a position.
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Ended, 150, 200));
    EXPECT_EQ(changes, (std::vector<double>{3, 3, 3, 10, 1}));
    EXPECT_EQ(slider->getValue(), 1) << "the value stays where the last move left it";
    EXPECT_FALSE(slider->isDragging());
    EXPECT_FALSE(input.captured(1));

    // Moves and ends that did not begin on the slider change nothing, and are consumed all the same.
    changes.clear();
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Moved, 150));
    EXPECT_TRUE(touchAlong(slider, TouchPhase::Ended, 150));
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(slider->getValue(), 1);

    // A cancelled drag keeps its value and does not call back.
    touchAlong(slider, TouchPhase::Began, 150);
    // The press at 150 set 8, from 1 + 7.5 cut down; the cancel at 10 would map to 1 but is not
    // applied.
    touchAlong(slider, TouchPhase::Cancelled, 10);
    EXPECT_EQ(changes, (std::vector<double>{8}));
    EXPECT_EQ(slider->getValue(), 8);
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(SliderTest, FollowsTheGroupWhereverTheOwnerPutsIt)
{
    UIControl_Slider* slider = make(200, 12, 1, 10, 1);
    slider->setPosition(150, -60);
    tapAlong(slider, 70);
    EXPECT_EQ(slider->getValue(), 4);

    // Destroyed: the touch handlers go with the parts.
    slider->destroy();
    // The pointer is still read after destroy(): the parts are gone, but tapAlong() needs the
    // slider's scale and position.
    EXPECT_EQ(slider->numChildren(), 0);
    fellThrough.clear();
    tapAlong(slider, 70);
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace velkor::widgets
