/*
 * Sends touches straight into the core's input and checks who hears them, in what order, and where
 * they stop. A touch goes to the topmost object under the point, then out through its groups, then
 * to what lies below, and last to the application listeners; a listener that returns true ends
 * that path. Capture replaces the search and ties a touch id to one object until the touch ends.
 * Recorder listeners write who:phase strings into one list, so order is compared as text.
 */
#include "PlatformFixture.h"

#include "platform/PaintedObject.h"

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

using test::PlatformCore;

// Records who saw which phases; consumes as told.
struct Recorder
{
    std::vector<std::string> seen;

    DisplayObject::TouchListener listener(const std::string& who, bool consume)
    {
        return [this, who, consume](TouchEvent& e) {
            seen.push_back(who + ":" + std::string(touchPhaseName(e.phase)));
            return consume;
        };
    }
};

class TouchTest : public ::testing::Test
{
protected:
    // The rectangle is centred on the object's origin, so a box at 100,100 with the default size
    // covers 50 to 150 on both axes. The parent owns the box.
    PaintedObject* box(DisplayGroup* parent, double x, double y, double size = 100)
    {
        auto* b = new PaintedObject(parent, QRectF(-size / 2, -size / 2, size, size));
        b->setPosition(x, y);
        return b;
    }
    // The result tells whether a listener or a modal overlay took the touch. With the default id,
    // successive calls are the same finger.
    bool touch(TouchPhase phase, double x, double y, TouchId id = 1) { return core.input.touch(phase, id, {x, y}); }

    PlatformCore core;
    Recorder rec;
};

TEST_F(TouchTest, TopmostObjectFirstThenItsGroupsThenWhatLiesBelow)
{
    auto* bottom = box(&core.stage.sceneLayer(), 100, 100);
    auto* group = new DisplayGroup(&core.stage.sceneLayer());
    auto* top = box(group, 120, 120);
    bottom->addTouchListener(rec.listener("bottom", false));
    group->addTouchListener(rec.listener("group", false));
    top->addTouchListener(rec.listener("top", false));
    core.input.addTouchListener(rec.listener("app", false));

    // 110,110 lies in both boxes, 50 to 150 and 70 to 170. The group has no box of its own and
    // hears the touch through its child.
    EXPECT_FALSE(touch(TouchPhase::Began, 110, 110));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"top:began", "group:began", "bottom:began", "app:began"}));

    // Outside every object only the application hears it.
    rec.seen.clear();
    touch(TouchPhase::Ended, 500, 500);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"app:ended"}));
}

TEST_F(TouchTest, ConsumedTouchStopsThereAndSkipsTheApplication)
{
    auto* bottom = box(&core.stage.sceneLayer(), 100, 100);
    auto* top = box(&core.stage.sceneLayer(), 100, 100);
    bottom->addTouchListener(rec.listener("bottom", true));
    top->addTouchListener(rec.listener("top", true));
    core.input.addTouchListener(rec.listener("app", true));
    EXPECT_TRUE(touch(TouchPhase::Began, 100, 100));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"top:began"}));

    // Hidden and fully transparent objects take no touches, unless made hit-testable.
    rec.seen.clear();
    // With top hidden, bottom takes the first move; with bottom at alpha 0, the second reaches the
    // application; hit-testable then brings bottom back although it is still transparent.
    top->setVisible(false);
    touch(TouchPhase::Moved, 100, 100);
    bottom->setAlpha(0);
    touch(TouchPhase::Moved, 100, 100);
    bottom->setHitTestable(true);
    touch(TouchPhase::Ended, 100, 100);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"bottom:moved", "app:moved", "bottom:ended"}));
}

TEST_F(TouchTest, ApplicationListenersRunUntilOneConsumes)
{
    std::vector<std::string> order;
    core.input.addTouchListener([&](TouchEvent& e) {
        order.push_back("first");
        EXPECT_EQ(e.target, nullptr);
        return true;
    });
    core.input.addTouchListener([&](TouchEvent&) {
        order.push_back("second");
        return true;
    });
    EXPECT_TRUE(touch(TouchPhase::Began, 1, 1));
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST_F(TouchTest, CaptureKeepsTheTouchOnItsObjectUntilItEnds)
{
    auto* button = box(&core.stage.sceneLayer(), 100, 100);
    auto* other = box(&core.stage.sceneLayer(), 400, 100);
    std::vector<std::string> seen;
    button->addTouchListener([&](TouchEvent& e) {
        seen.push_back("button:" + std::string(touchPhaseName(e.phase)) + "@" + std::to_string(int(e.x)) + "," +
                       std::to_string(int(e.xStart)));
        // Capturing at began is enough for the move and the end that follow. xStart stays at 100
        // while x goes to 400.
        if (e.phase == TouchPhase::Began)
            e.capture();
        return true;
    });
    other->addTouchListener(rec.listener("other", true));

    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(core.input.captured(1), button);
    touch(TouchPhase::Moved, 400, 100); // over the other object, still the button's
    // A second finger is not captured.
    touch(TouchPhase::Began, 400, 100, 2);
    // The button must get this end before its capture is released; released first, the touch would
    // go to the other box.
    touch(TouchPhase::Ended, 400, 100);
    EXPECT_EQ(core.input.captured(1), nullptr);
    touch(TouchPhase::Began, 400, 100); // a new touch with the same id goes where it lands
    EXPECT_EQ(seen, (std::vector<std::string>{"button:began@100,100", "button:moved@400,100", "button:ended@400,100"}));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"other:began", "other:began"}));
}

TEST_F(TouchTest, CapturedObjectThatDoesNotConsumeFallsToTheApplication)
{
    auto* slider = box(&core.stage.sceneLayer(), 100, 100);
    auto* under = box(&core.stage.sceneLayer(), 400, 100);
    slider->addTouchListener([](TouchEvent& e) {
        e.capture();
        return e.phase == TouchPhase::Began;
    });
    under->addTouchListener(rec.listener("under", true));
    core.input.addTouchListener(rec.listener("app", false));
    touch(TouchPhase::Began, 100, 100);
    // The slider holds the touch over the other box but returns false for the end, which then
    // passes straight to the application: the object under the finger is not asked.
    touch(TouchPhase::Ended, 400, 100);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"app:ended"}));
}

TEST_F(TouchTest, RemovedCaptureHolderLetsTheTouchGoWhereItIs)
{
    auto* button = box(&core.stage.sceneLayer(), 100, 100);
    button->addTouchListener([](TouchEvent& e) {
        e.capture();
        return true;
    });
    core.input.addTouchListener(rec.listener("app", false));
    touch(TouchPhase::Began, 100, 100);
    // A capture must not keep a removed object reachable: the next move is looked up afresh, finds
    // no box and ends at the application.
    button->removeSelf();
    touch(TouchPhase::Moved, 100, 100);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"app:moved"}));
}

TEST_F(TouchTest, ObjectDeletedByAnEarlierListenerIsSkipped)
{
    auto* below = box(&core.stage.sceneLayer(), 100, 100);
    auto* top = box(&core.stage.sceneLayer(), 100, 100);
    below->addTouchListener(rec.listener("below", true));
    top->addTouchListener([&](TouchEvent&) {
        // Returning false sends the dispatch on to the box just deleted, which must be dropped
        // without being called; the touch then reaches the application.
        delete below; // not the deferred removeSelf: gone at once
        return false;
    });
    core.input.addTouchListener(rec.listener("app", false));
    touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"app:began"}));
}

// What a clipping container looks like to input: a group whose shape bounds its children.
class ClipGroup : public DisplayGroup
{
public:
    using DisplayGroup::DisplayGroup;
    QRectF boundingRect() const override { return {0, 0, 50, 50}; }
};

TEST_F(TouchTest, ClippingGroupHidesChildrenOutsideItsShape)
{
    auto* clip = new ClipGroup(&core.stage.sceneLayer());
    clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    auto* inner = new PaintedObject(clip, QRectF(0, 0, 200, 200));
    inner->addTouchListener(rec.listener("inner", true));
    // 100,100 is inside the 200 by 200 child but outside the 50 by 50 clip; 25,25 is inside both.
    touch(TouchPhase::Began, 100, 100);
    EXPECT_TRUE(rec.seen.empty());
    touch(TouchPhase::Ended, 25, 25);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"inner:ended"}));
}

class ModalTest : public TouchTest
{
protected:
    // A scene with one touchable box at `x`.
    class BoxScene : public Scene
    {
    public:
        BoxScene(Recorder& rec, double x) : rec_(rec), x_(x) {}
        void create(const nlohmann::json&) override
        {
            auto* b = new PaintedObject(&view(), QRectF(-50, -50, 100, 100));
            b->setPosition(x_, 100);
            // The scene's name labels its entries, which is how page:began and popup:began are
            // told apart.
            b->addTouchListener(rec_.listener(name(), true));
        }

    private:
        Recorder& rec_;
        double x_;
    };

    // The page's box is at 100,100 and the popup's at 400,100, so they do not overlap and a touch
    // shows which scene it reached. The app listener returns false, so a true result comes from a
    // box or from the modal overlay.
    ModalTest()
    {
        core.scenes.registerScene("page", [this] { return std::make_unique<BoxScene>(rec, 100); });
        core.scenes.registerScene("popup", [this] { return std::make_unique<BoxScene>(rec, 400); });
        core.input.addTouchListener(rec.listener("app", false));
        core.scenes.gotoScene("page");
    }
};

TEST_F(ModalTest, ModalOverlaySwallowsWhatItsObjectsDoNotTake)
{
    // The first option makes the overlay modal. The first two touches return true yet leave no
    // record, because neither the page nor the application is called.
    core.scenes.showOverlay("popup", {true, {}});
    EXPECT_TRUE(touch(TouchPhase::Began, 100, 100)); // on the page's box, under the overlay
    EXPECT_TRUE(touch(TouchPhase::Ended, 800, 600)); // on nothing at all
    EXPECT_TRUE(touch(TouchPhase::Began, 400, 100)); // on the overlay's own box
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"popup:began"}));

    rec.seen.clear();
    core.scenes.hideOverlay();
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 800, 600);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"page:began", "app:ended"}));
}

TEST_F(ModalTest, OverlayThatIsNotModalLetsTouchesThrough)
{
    // Without options the overlay is not modal. Its box misses both points, so the page and the
    // application hear them as if it were not there.
    core.scenes.showOverlay("popup");
    touch(TouchPhase::Began, 100, 100);
    touch(TouchPhase::Ended, 800, 600);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"page:began", "app:ended"}));
}

} // namespace
} // namespace velkor::platform
