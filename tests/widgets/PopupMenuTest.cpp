/*
 * Exercises the popup menu: a column of items that opens beside a point, reports the chosen item's
 * tag through a callback and closes. While open, it lies on a catcher that covers the whole stage,
 * so a touch ends either on an item, which chooses it, or on the catcher, which only closes the
 * menu. The tests use coordinates centred on the stage and convert them where the menu wants
 * content coordinates. Items count from 1, and the selection, the width and the item list each
 * have a lifetime of their own, which the tests tell apart.
 */
#include "TouchFixture.h"

#include "support/LogCapture.h"
#include "widgets/ControlColors.h"
#include "widgets/UIControl_PopupMenu.h"

#include <cmath>

namespace velkor::widgets {
namespace {

using nlohmann::json;
using platform::TouchPhase;

// One call of the menu's callback. The JSON values are copies, so they can still be compared after
// the menu has dropped its items.
struct Choice
{
    ListControl* control;
    json tag;
    json param1;
    json param2;
};

class PopupMenuTest : public testing::TouchTest
{
protected:
    UIControl_PopupMenu* make()
    {
        // Items are 64 high and at least 250 wide. "Options" and 7 are the owner's own parameters,
        // which the menu hands back unchanged with each choice.
        return UIControl_PopupMenu::create(
            page, context(), geometry, 64, 250,
            [this](ListControl& c, const json& tag, const json& p1, const json& p2) {
                choices.push_back({&c, tag, p1, p2});
            },
            "Options", 7);
    }
    UIControl_PopupMenu* makeWithThree()
    {
        // Three items of 64 make the menu 192 high, the size the placement cases count on.
        UIControl_PopupMenu* menu = make();
        for (const char* action : {"Screenshot", "Export", "Config"})
            menu->add(action, {{"popupButton", action}});
        return menu;
    }
    /// The centre of item `index` in stage-centred coordinates.
    QPointF itemCentre(const UIControl_PopupMenu* menu, int index) const
    {
        // An item's background is positioned by its centre and relative to the menu, so the sum is
        // the point to touch.
        return menu->pos() + menu->item(index)->background->pos();
    }
    void openAt(UIControl_PopupMenu* menu, double x, double y)
    {
        // showPopup counts from a corner of the stage, while the tests and touch() count from its
        // centre.
        const QPointF content = QPointF(x, y) + kStageCentre;
        menu->showPopup(content.x(), content.y());
    }

    std::vector<Choice> choices;
};

TEST_F(PopupMenuTest, MissingParentFails)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_PopupMenu::create(nullptr, context(), geometry, 64, 250), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(PopupMenuTest, WidthStartsAtTheMinimumAndOnlyEverGrows)
{
    // A label that fits, even exactly, leaves the width alone. A wider one sets it to 1.15 times
    // its own width, floored: 251 * 1.15 = 288.65 gives 288.
    const struct
    {
        double width;
        double label;
        double expected;
    } rules[] = {{250, 100, 250}, {250, 250, 250}, {250, 251, std::floor(251 * 1.15)}, {300, 280, 300}};
    for (const auto& r : rules)
        EXPECT_EQ(UIControl_PopupMenu::widthAfterAdding(r.width, r.label), r.expected) << r.label;

    UIControl_PopupMenu* menu = makeWithThree();
    EXPECT_EQ(menu->itemWidth(), 250) << "every label is narrower than the minimum";
    EXPECT_EQ(menu->item(1)->label->size(), 32);
    EXPECT_EQ(menu->item(1)->label->color(), kControlLabel);

    menu->add("Export all personal best laps of this interface", {{"popupButton", "ExportPBs"}});
    // The width of the text depends on the font in use, so it is measured and not written down.
    // The assertion below makes sure that the label really exceeds the minimum.
    const double label = menu->item(4)->label->contentWidth();
    ASSERT_GT(label, 250);
    const double wide = std::floor(label * 1.15);
    EXPECT_EQ(menu->itemWidth(), wide);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu->item(i)->background->width(), wide) << "earlier items are widened too";
        EXPECT_EQ(menu->item(i)->background->height(), 64);
        // Widening moves the centres too: each item stays flush with the left edge, and the fourth
        // lies at y = 64 * 3 + 32 = 224.
        EXPECT_EQ(menu->item(i)->background->pos(), QPointF(wide / 2, 64 * (i - 1) + 32));
        EXPECT_EQ(menu->item(i)->label->pos(), menu->item(i)->background->pos());
    }

    menu->clear();
    EXPECT_EQ(menu->count(), 0);
    menu->add("Short", {});
    EXPECT_EQ(menu->itemWidth(), wide) << "clear() does not narrow the menu again";
    EXPECT_EQ(menu->item(1)->background->width(), wide);
}

TEST_F(PopupMenuTest, PlacedBesideThePointAndPulledInsideOnlyAtTheRightAndBottom)
{
    // The stage is 1100 x 680, so its edges lie at x +-550 and y +-340; the menu is 250 x 192.
    struct Case
    {
        const char* name;
        QPointF at;
        QPointF origin;
    };
    // The menu's top left corner goes 8 right of and below the point. If it would come closer than
    // 8 to the right or bottom edge, it is pulled back: 550 - 250 - 8 = 292. The last case lands
    // exactly on that limit, since 284 + 8 = 292. The left and top edges pull nothing: -545 simply
    // becomes -537.
    const Case cases[] = {
        {"middle", {0, 0}, {8, 8}},
        {"right edge", {500, 0}, {550 - 250 - 8, 8}},
        {"bottom edge", {0, 300}, {8, 340 - 192 - 8}},
        {"bottom-right corner", {549, 339}, {292, 140}},
        {"left edge: not moved", {-545, 0}, {-537, 8}},
        {"top edge: not moved", {0, -338}, {8, -330}},
        {"just fits at the right", {292 - 8, 0}, {292, 8}},
    };
    UIControl_PopupMenu* menu = makeWithThree();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPointF content = c.at + kStageCentre;
        // The rule is checked on its own first, then through a menu that is really opened.
        EXPECT_EQ(UIControl_PopupMenu::placement(geometry, content.x(), content.y(), 250, 192), c.origin);
        openAt(menu, c.at.x(), c.at.y());
        EXPECT_EQ(menu->pos(), c.origin);
        EXPECT_TRUE(menu->isOpen());
        menu->hidePopup();
    }
}

TEST_F(PopupMenuTest, ATouchThatEndsOnAnItemChoosesItAndClosesTheMenu)
{
    UIControl_PopupMenu* menu = makeWithThree();
    auto* other = make(); // a sibling made later lies above the menu until the menu is opened
    (void)other;
    test::LogCapture log;
    openAt(menu, -200, -200);
    // The last child is drawn on top of its siblings, so opening reorders the page.
    EXPECT_EQ(page->children().back(), menu) << "brought to the front of its parent";
    EXPECT_TRUE(log.contains("Show popup menu"));

    // Began on the first item, ended on the second: the second is chosen.
    const QPointF first = itemCentre(menu, 1);
    const QPointF second = itemCentre(menu, 2);
    EXPECT_TRUE(touch(TouchPhase::Began, first.x(), first.y()));
    // The item under the finger is tinted from the first phase on, but nothing is chosen until the
    // touch ends.
    EXPECT_EQ(menu->item(1)->background->fillColor(), kControlPressed);
    EXPECT_TRUE(touch(TouchPhase::Moved, second.x(), second.y()));
    EXPECT_TRUE(touch(TouchPhase::Ended, second.x(), second.y()));
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].control, menu);
    EXPECT_EQ(choices[0].tag, (json{{"popupButton", "Export"}}));
    EXPECT_EQ(choices[0].param1, "Options");
    EXPECT_EQ(choices[0].param2, 7);
    // The choice remains readable after the menu has closed.
    EXPECT_EQ(menu->getSelectedItem(), menu->item(2));
    EXPECT_FALSE(menu->isOpen());
    EXPECT_TRUE(log.contains("Hide popup menu"));
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(menu->item(i)->background->fillColor(), kControlFace) << i;

    // The same item again calls back again: the menus are action menus.
    openAt(menu, -200, -200);
    // The menu was opened at the same point as before, so the old centre of the item is still
    // right.
    tap(second.x(), second.y());
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].tag, choices[0].tag);
    EXPECT_TRUE(fellThrough.empty()) << "every phase on the items is consumed";
}

TEST_F(PopupMenuTest, ATouchEndingOnTheCatcherClosesWithoutAChoice)
{
    UIControl_PopupMenu* menu = makeWithThree();
    openAt(menu, 0, 0);
    const QPointF first = itemCentre(menu, 1);
    // Leaves the first item tinted as pressed, so that closing has something to restore.
    touch(TouchPhase::Began, first.x(), first.y());
    // Far away, at the stage's corners: the catcher covers the whole stage wherever the menu lies.
    EXPECT_TRUE(touch(TouchPhase::Ended, -549, -339));
    EXPECT_TRUE(choices.empty());
    EXPECT_FALSE(menu->isOpen());
    EXPECT_EQ(menu->item(1)->background->fillColor(), kControlFace) << "hiding greys every item again";

    // Near the corner the menu is pulled back to 292, 140 and ends at 542, 332. The corner point
    // 549, 339 therefore still hits the catcher and not an item.
    openAt(menu, 540, 330);
    for (const QPointF& corner : {QPointF(-549, -339), QPointF(549, 339)}) {
        EXPECT_TRUE(touch(TouchPhase::Began, corner.x(), corner.y()));
        EXPECT_TRUE(menu->isOpen()) << "only an ended touch closes";
        EXPECT_TRUE(touch(TouchPhase::Ended, corner.x(), corner.y()));
        EXPECT_FALSE(menu->isOpen());
        // Opened again for the next corner, which is why the menu has to be hidden once more after
        // the loop.
        openAt(menu, 540, 330);
    }
    EXPECT_TRUE(fellThrough.empty());

    // Closed, the menu takes no touches at all.
    menu->hidePopup();
    tap(0, 0);
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(PopupMenuTest, SelectFromIndexCallsBackOnlyWhenAsked)
{
    UIControl_PopupMenu* menu = makeWithThree();
    // Selecting from code only notes the item; the callback stays silent unless the second
    // argument asks for it, as the next call shows with its default.
    menu->selectFromIndex(2, false);
    EXPECT_EQ(menu->getSelectedItem(), menu->item(2));
    menu->selectFromIndex(3);
    EXPECT_EQ(menu->getSelectedItem(), menu->item(3));
    EXPECT_TRUE(choices.empty());
    menu->selectFromIndex(1, true);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].tag["popupButton"], "Screenshot");
    EXPECT_FALSE(menu->isOpen()) << "neither shown nor hidden";

    // Just outside both ends of 1 to 3, and negative. Such an index has no tag, calls nobody and
    // leaves the previous selection standing.
    for (int index : {0, 4, -1}) {
        menu->selectFromIndex(index, true);
        EXPECT_EQ(menu->getTagAtIndex(index), nullptr) << index;
    }
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(menu->getSelectedItem(), menu->item(1));
    EXPECT_EQ(*menu->getTagAtIndex(3), (json{{"popupButton", "Config"}}));
    EXPECT_EQ(menu->count(), 3);

    // The selection outlives clear(); destroy() forgets it, and nothing may be added after it.
    menu->clear();
    ASSERT_NE(menu->getSelectedItem(), nullptr);
    EXPECT_EQ(menu->getSelectedItem()->tag["popupButton"], "Screenshot");
    // What is left of the selection is its data; the display object went with the item, so callers
    // must expect a null background here.
    EXPECT_EQ(menu->getSelectedItem()->background, nullptr);
    menu->destroy();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    menu->add("Late", {});
    EXPECT_EQ(menu->count(), 0);
}

// The callback runs in the middle of the menu's own touch handling. The menu therefore has to
// finish that touch even if its items, or its whole content, vanished during the call.
TEST_F(PopupMenuTest, TheOwnerMayClearOrDestroyTheMenuFromItsCallback)
{
    // Declared before it is created because the callback captures the variable by reference and
    // reads it only when an item is chosen.
    UIControl_PopupMenu* menu = nullptr;
    menu = UIControl_PopupMenu::create(page, context(), geometry, 64, 250,
                                       [&](ListControl&, const json& tag, const json&, const json&) {
                                           if (tag == "rebuild") {
                                               menu->clear();
                                               menu->add("Fresh", "fresh");
                                           } else {
                                               menu->destroy();
                                           }
                                       });
    menu->add("Rebuild", "rebuild");
    menu->add("Destroy", "destroy");
    openAt(menu, 0, 0);
    QPointF at = itemCentre(menu, 1);
    tap(at.x(), at.y());
    // Only "Fresh" is left: the two old items were cleared inside the callback, and the item added
    // there survived the closing.
    EXPECT_EQ(menu->count(), 1);
    EXPECT_FALSE(menu->isOpen());
    flushDeletes();

    menu->add("Destroy", "destroy");
    openAt(menu, 0, 0);
    // "Fresh" is the first item now, so "Destroy" has become the second.
    at = itemCentre(menu, 2);
    tap(at.x(), at.y());
    // The menu is still asked for its state here, so destroy() empties and closes it but must not
    // delete it at once.
    EXPECT_EQ(menu->count(), 0);
    EXPECT_FALSE(menu->isOpen());
}

} // namespace
} // namespace velkor::widgets
