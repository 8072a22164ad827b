// The layout gestures of the pages with layouts: swipes, taps, fingers and the secondary mouse button.

#include "screens/LayoutGestures.h"

#include <gtest/gtest.h>

#include <vector>

namespace velkor::screens {
namespace {

// Feeds scripted touches and mouse states to LayoutGestures and checks whether each touch is
// consumed and which layout step comes out. The touches come from a table of named cases, each an
// ordered list, because the result of an end depends on what was tracked before it. The helper
// builds one touch whose start point defaults to 100,100, so positions in the table read as
// offsets from there. The secondary button and the cycle of layouts are checked separately.
TouchInput touchAt(TouchPhase phase, double x, double y, std::int64_t id = 1, double x0 = 100, double y0 = 100)
{
    return {phase, id, x, y, x0, y0, 0};
}

TEST(LayoutGesturesTest, SwipesTapsAndFingers)
{
    struct Step
    {
        TouchInput event;
        GestureResult expected;
    };
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
    };
    const GestureResult consumed{true, LayoutStep::None};
    const GestureResult passed{false, LayoutStep::None};
    // A swipe needs 20 units sideways from the start: 81 is 19 away and stays a tap, 80 is 20 away
    // and swipes. The sideways distance must also exceed the vertical one, so 30 by 30 does not
    // count. The first move to qualify fixes the direction: the left swipe ends at 140, right of
    // its start, and still gives Next.
    const Case cases[] = {
        {"tap", {{touchAt(TouchPhase::Began, 100, 100), consumed}, {touchAt(TouchPhase::Ended, 100, 100), passed}}},
        {"short drag is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 81, 100), consumed},
          {touchAt(TouchPhase::Ended, 81, 100), passed}}},
        {"left swipe: next",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 80, 100), consumed},
          {touchAt(TouchPhase::Ended, 140, 100), {true, LayoutStep::Next}}}},
        {"right swipe: previous, direction fixed once chosen",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 130, 110), consumed},
          {touchAt(TouchPhase::Moved, 10, 110), consumed},
          {touchAt(TouchPhase::Ended, 10, 110), {true, LayoutStep::Previous}}}},
        {"vertical drag is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 100, 200), consumed},
          {touchAt(TouchPhase::Ended, 100, 200), passed}}},
        {"diagonal with |dx| = |dy| is a tap",
         {{touchAt(TouchPhase::Began, 100, 100), consumed},
          {touchAt(TouchPhase::Moved, 70, 70), consumed},
          {touchAt(TouchPhase::Ended, 70, 70), passed}}},
        {"second finger drops tracking; both endings pass",
         {{touchAt(TouchPhase::Began, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Began, 300, 100, 2), consumed},
          {touchAt(TouchPhase::Moved, 50, 100, 1), passed},
          {touchAt(TouchPhase::Ended, 50, 100, 1), passed},
          {touchAt(TouchPhase::Ended, 300, 100, 2), passed}}},
        {"a moved or ended touch without a began is not ours",
         {{touchAt(TouchPhase::Moved, 10, 100), passed}, {touchAt(TouchPhase::Ended, 10, 100), passed}}},
        {"cancelled: consumed, still tracked until another finger",
         {{touchAt(TouchPhase::Began, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Cancelled, 100, 100, 1), consumed},
          {touchAt(TouchPhase::Began, 100, 100, 2), consumed},
          {touchAt(TouchPhase::Ended, 100, 100, 2), passed}}},
    };
    for (const Case& c : cases) {
        // Each case gets a new object, since a finger still tracked after one case, as after a
        // cancel, would change the next.
        LayoutGestures gestures;
        int i = 0;
        for (const Step& s : c.steps) {
            EXPECT_EQ(gestures.onTouch(s.event), s.expected) << c.name << ", step " << i;
            ++i;
        }
    }
}

TEST(LayoutGesturesTest, SecondaryButtonStepsOnRelease)
{
    LayoutGestures g;
    // The argument tells whether the button is down. The step comes on the change from down to up,
    // so a release with no press before it gives None.
    EXPECT_EQ(g.onMouse(false), LayoutStep::None);
    EXPECT_EQ(g.onMouse(true), LayoutStep::None);
    EXPECT_EQ(g.onMouse(true), LayoutStep::None) << "held: nothing until release";
    EXPECT_EQ(g.onMouse(false), LayoutStep::Next);
    EXPECT_EQ(g.onMouse(false), LayoutStep::None);
}

TEST(LayoutGesturesTest, LayoutCycle)
{
    // Next runs 2, 1, 0 and back to 2; previous runs the other way, so each undoes the other.
    EXPECT_EQ(LayoutGestures::nextLayout(2), 1);
    EXPECT_EQ(LayoutGestures::nextLayout(1), 0);
    EXPECT_EQ(LayoutGestures::nextLayout(0), 2);
    EXPECT_EQ(LayoutGestures::prevLayout(0), 1);
    EXPECT_EQ(LayoutGestures::prevLayout(1), 2);
    EXPECT_EQ(LayoutGestures::prevLayout(2), 0);
}

} // namespace
} // namespace velkor::screens
