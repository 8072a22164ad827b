/*
 * Exercises the tree of display groups: drawing order, transforms, opacity, removal and touch
 * dispatch. A child's index is its drawing order, and inserting it elsewhere takes it out of its
 * old group. Touches pass through a group's listeners in the order they were added until one
 * returns true.
 */
#include "platform/DisplayGroup.h"

#include <QCoreApplication>
#include <QGraphicsScene>
#include <QPointer>

#include <gtest/gtest.h>

#include <cmath>

namespace velkor::platform {
namespace {

TEST(DisplayGroup, InsertKeepsDrawingOrderAndMovesBetweenGroups)
{
    DisplayGroup a;
    DisplayGroup b;
    auto* one = new DisplayGroup(&a);
    auto* two = new DisplayGroup(&a);
    auto* three = new DisplayGroup;
    // Index 0 puts the new child behind those already there; the insert without an index, used
    // below, adds at the front.
    a.insert(0, three);
    EXPECT_EQ(a.children(), (QList<DisplayObject*>{three, one, two}));

    three->toFront();
    EXPECT_EQ(a.children(), (QList<DisplayObject*>{one, two, three}));
    three->toBack();
    EXPECT_EQ(a.children(), (QList<DisplayObject*>{three, one, two}));
    one->toFront();
    EXPECT_EQ(a.children(), (QList<DisplayObject*>{three, two, one}));

    b.insert(two);
    EXPECT_EQ(a.numChildren(), 2);
    EXPECT_EQ(two->parentGroup(), &b);
    EXPECT_EQ(a.child(5), nullptr);
    EXPECT_EQ(a.indexOf(one), 1);

    // A group cannot be put inside its own subtree.
    b.insert(&b);
    // Both calls are ignored: b would become its own parent, and then a child of two, which is
    // already inside b.
    two->insert(&b);
    EXPECT_EQ(b.parentGroup(), nullptr);
}

TEST(DisplayGroup, TransformsScaleBeforeRotatingAndMirrorWithNegativeScale)
{
    DisplayGroup root;
    auto* g = new DisplayGroup(&root);
    g->setPosition(100, 50);
    g->setScales(-2, 1);
    g->setRotation(90); // clockwise, y down
    // Local (10, 0): mirrored and doubled to (-20, 0), turned clockwise to (0, -20), moved by the position.
    const QPointF p = g->localToContent({10, 0});
    EXPECT_NEAR(p.x(), 100, 1e-9);
    EXPECT_NEAR(p.y(), 30, 1e-9);
    EXPECT_DOUBLE_EQ(g->xScale(), -2);
    const QPointF back = g->contentToLocal(p);
    EXPECT_NEAR(back.x(), 10, 1e-9);
    EXPECT_NEAR(back.y(), 0, 1e-9);
}

TEST(DisplayGroup, AlphaClampsAndMultipliesDown)
{
    QGraphicsScene scene;
    auto* root = new DisplayGroup;
    scene.addItem(root);
    auto* child = new DisplayGroup(root);
    root->setAlpha(0.5);
    child->setAlpha(3);
    EXPECT_DOUBLE_EQ(child->alpha(), 1);
    // The child's 3 was clamped to 1 before multiplying, so the result is 0.5 × 1 and not 1.5.
    EXPECT_DOUBLE_EQ(child->effectiveOpacity(), 0.5);
    child->setAlpha(-1);
    EXPECT_DOUBLE_EQ(child->alpha(), 0);
}

TEST(DisplayGroup, RemoveSelfDetachesAtOnceAndDeletesLater)
{
    DisplayGroup root;
    auto* g = new DisplayGroup(&root);
    auto* inner = new DisplayGroup(g);
    // Turns null when the object is destroyed, so the test can tell detached from deleted.
    QPointer<DisplayObject> watch(inner);
    int calls = 0;
    g->addTouchListener([&](TouchEvent& e) {
        ++calls;
        e.target->removeSelf(); // removing itself from inside its own listener is safe
        return true;
    });
    // Must not run: the first listener consumes the touch, so calls stays at 1.
    g->addTouchListener([&](TouchEvent&) { return ++calls > 100; });
    TouchEvent ev;
    EXPECT_TRUE(g->dispatchTouch(ev));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(root.numChildren(), 0);
    // Removal reaches the whole subtree, although only the outer group was asked to go.
    EXPECT_TRUE(inner->isRemoved());
    EXPECT_FALSE(g->isVisible());
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
}

TEST(DisplayGroup, TouchListenersRunInOrderUntilConsumed)
{
    DisplayGroup g;
    std::vector<int> order;
    const auto first = g.addTouchListener([&](TouchEvent& e) {
        order.push_back(1);
        EXPECT_EQ(e.target, &g);
        return false;
    });
    g.addTouchListener([&](TouchEvent&) {
        order.push_back(2);
        return true;
    });
    g.addTouchListener([&](TouchEvent&) {
        order.push_back(3);
        return true;
    });
    TouchEvent ev;
    EXPECT_TRUE(g.dispatchTouch(ev));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    // The target is set only while listeners run and is cleared afterwards, so the event can be
    // dispatched again.
    EXPECT_EQ(ev.target, nullptr);
    // The value returned when adding a listener is what removes it. The others keep their order,
    // so the next touch reaches 2 first and stops there.
    g.removeTouchListener(first);
    order.clear();
    g.dispatchTouch(ev);
    EXPECT_EQ(order, (std::vector<int>{2}));
}

} // namespace
} // namespace velkor::platform
