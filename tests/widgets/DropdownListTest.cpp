/*
 * Drives a dropdown list with simulated touches on a page and checks what it draws, which entry it
 * selects and when it calls its owner back. The fixture's callback records the outcome in choices
 * and params, while touches that nothing takes end up in fellThrough. Tests open the list with a
 * tap on the header and then tap a row at a stage position worked out from the header's.
 */
#include "TouchFixture.h"

#include "platform/DisplayImage.h"
#include "platform/FontCatalog.h"
#include "support/LogCapture.h"
#include "widgets/ControlColors.h"
#include "widgets/UIControl_DropdownList.h"

namespace velkor::widgets {
namespace {

using nlohmann::json;
using platform::Color;
using platform::Font;
using platform::TouchPhase;

// Rows count from 1 and the font table from 0, so row 1 takes entry 0. An i of 0 would wrap to a
// huge index, so callers start at 1.
Font fontNumber(int i)
{
    const auto path = platform::kFontAssets[std::size_t(i - 1)].path;
    return Font::file(QString::fromUtf8(path.data(), qsizetype(path.size())));
}

class DropdownListTest : public testing::TouchTest
{
protected:
    // Row i carries the tag itemValue = i, which lets a test tell the chosen row from the callback
    // alone. With rows at 0 the list gets no header.
    UIControl_DropdownList* make(double x = 100, double y = -100, int rows = 3)
    {
        auto* list = UIControl_DropdownList::create(
            page, context(), geometry, x, y, 300, 40,
            [this](ListControl&, const json& tag, const json& p1, const json& p2) {
                // choices grows with each callback while params is overwritten, so the size of
                // choices counts the calls.
                choices.push_back(tag);
                params = {p1, p2};
            },
            "Font", "FontText");
        for (int i = 1; i <= rows; ++i)
            list->add(QString("Font %1").arg(i, 2, 10, QChar('0')), {{"itemValue", i}}, fontNumber(i), colours[i - 1]);
        return list;
    }
    const platform::DisplayRect* row(const UIControl_DropdownList* list, int i) const
    {
        return list->item(i)->background;
    }

    const Color colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5}};
    std::vector<json> choices;
    std::vector<json> params;
};

TEST_F(DropdownListTest, WithoutItemsNothingIsShownNotEvenAHeader)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_DropdownList::create(nullptr, context(), geometry, 0, 0, 100, 30), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));

    UIControl_DropdownList* list = make(100, -100, 0);
    EXPECT_EQ(list->headerBox(), nullptr);
    EXPECT_EQ(list->count(), 0);
    tap(100, -100);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
    list->selectFromIndex(1, true);
    EXPECT_TRUE(choices.empty());
}

TEST_F(DropdownListTest, HeaderAndRowsStandWhereTheOwnerSaid)
{
    UIControl_DropdownList* list = make();
    const platform::DisplayRect* box = list->headerBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->pos(), QPointF(100, -100));
    EXPECT_EQ(box->box().size(), QSizeF(300, 30)) << "30 high whatever height the owner passed";
    EXPECT_EQ(box->fillColor(), (Color{0, 0, 0, 0.8}));
    EXPECT_EQ(box->strokeColor(), (Color{1, 1, 1, 0.2}));
    EXPECT_EQ(testing::textIn(list->headerText()), "") << "empty until an item is selected";
    EXPECT_EQ(list->headerText()->pos(), QPointF(92, -100));
    EXPECT_EQ(list->headerText()->color(), colours[0]) << "the first item's colour";
    EXPECT_EQ(list->headerText()->size(), 16);
    ASSERT_NE(list->arrow(), nullptr);
    EXPECT_EQ(list->arrow()->pos(), QPointF(230, -100));
    EXPECT_EQ(list->arrow()->width(), 32);

    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        // Rows follow the header in steps of 30: below a header at -100 they lie at -70, -40 and
        // -10, the values the later taps use.
        EXPECT_EQ(row(list, i)->pos(), QPointF(100, -100 + 30 * i));
        EXPECT_EQ(row(list, i)->box().size(), QSizeF(300, 30));
        EXPECT_EQ(row(list, i)->fillColor(), kControlFace);
        EXPECT_EQ(list->item(i)->label->font(), fontNumber(i));
        EXPECT_EQ(list->item(i)->label->color(), colours[i - 1]);
        EXPECT_EQ(list->item(i)->label->size(), 16);
    }

    // Defaults: the text font and light grey.
    list->add("Plain", {});
    EXPECT_EQ(list->item(4)->font, fonts.text);
    EXPECT_EQ(list->item(4)->fontColor, (Color{0.85, 0.85, 0.85, 1}));
}

TEST_F(DropdownListTest, ChoosingARowShowsItInTheHeaderInItsOwnFontAndCallsBack)
{
    UIControl_DropdownList* list = make();
    test::LogCapture log;
    tap(100, -100);
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(log.contains("Show dropdown menu"));
    EXPECT_EQ(list->listLayer()->pos(), QPointF(8, 0)) << "8 units right of the header column";
    EXPECT_EQ(list->headerText()->alpha(), 0.5);
    // The last child of a group is drawn on top. An open list has to be last on the page, or later
    // siblings would cover its rows.
    EXPECT_EQ(page->children().back(), list);

    // Kept for comparison after the choice. It is read again once replaced, so the test relies on
    // a removed text staying readable.
    const platform::DisplayText* before = list->headerText();
    // Row 2 sits at y -100 + 2 * 30 = -40, and the open layer adds 8 to the header's x of 100.
    tap(108, -40);
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0], (json{{"itemValue", 2}}));
    EXPECT_EQ(params, (std::vector<json>{"Font", "FontText"}));
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(log.contains("Hide dropdown menu"));
    EXPECT_EQ(list->getSelectedItem(), list->item(2));

    const platform::DisplayText* header = list->headerText();
    EXPECT_NE(header, before) << "a new text, so the header shows the entry in its own face";
    EXPECT_TRUE(before->isRemoved());
    EXPECT_EQ(testing::textIn(header), "Font 02");
    EXPECT_EQ(header->font(), fontNumber(2));
    EXPECT_EQ(header->color(), colours[1]);
    EXPECT_EQ(header->size(), 16);
    EXPECT_EQ(header->pos(), QPointF(92, -100));
    EXPECT_EQ(header->alpha(), 1);
    EXPECT_EQ(list->listLayer()->pos(), QPointF(0, 0));

    // The selected row again calls back again.
    tap(100, -100);
    tap(108, -40);
    EXPECT_EQ(choices.size(), 2u);
    EXPECT_TRUE(fellThrough.empty());
}

TEST_F(DropdownListTest, OutsideTouchesAndTheHeaderCloseWithoutAChoice)
{
    UIControl_DropdownList* list = make();
    tap(100, -100);
    // A row touched but released elsewhere stays dark green until a touch ends on it; closing keeps the colour.
    touch(TouchPhase::Began, 108, -70);
    EXPECT_EQ(row(list, 1)->fillColor(), kControlPressed);
    // The touch began on row 1 but ends far outside, which closes the list without a choice. With
    // no end on the row, nothing resets its colour.
    touch(TouchPhase::Ended, -500, 300);
    EXPECT_FALSE(list->isOpen());
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(row(list, 1)->fillColor(), kControlPressed);

    tap(100, -100);
    EXPECT_EQ(row(list, 1)->fillColor(), kControlPressed);
    tap(100, -100);
    EXPECT_FALSE(list->isOpen()) << "a tap on the header of an open list closes it";
    EXPECT_TRUE(choices.empty());
    EXPECT_TRUE(fellThrough.empty());

    tap(100, -100);
    tap(108, -70);
    EXPECT_EQ(row(list, 1)->fillColor(), kControlFace);
    EXPECT_EQ(choices.size(), 1u);
}

TEST_F(DropdownListTest, OpensLiftedWhenTheRowsWouldPassTheBottomOfTheStage)
{
    struct Case
    {
        double y;
        int rows;
        double layerY;
    };
    // The stage's bottom lies at y 340.
    const Case cases[] = {{-100, 3, 0}, {250, 3, 0}, {251, 3, 340 - (251 + 90) - 16}, {280, 5, 340 - (280 + 150) - 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        UIControl_DropdownList* list = make(-300, c.y, c.rows);
        tap(-300, c.y);
        ASSERT_TRUE(list->isOpen());
        EXPECT_EQ(list->listLayer()->pos(), QPointF(8, c.layerY));
        // The last row is where it is drawn: a tap there chooses it.
        tap(-292, c.y + 30 * c.rows + c.layerY);
        EXPECT_EQ(choices.back(), (json{{"itemValue", c.rows}}));
        // The headers at 250 and 251 would overlap, so the old list has to go before the next
        // case. destroy() removes its contents and removeSelf() takes the group off the page.
        list->destroy();
        list->removeSelf();
    }
}

TEST_F(DropdownListTest, SelectFromIndexShowsTheChoiceAndCallsBackOnlyWhenAsked)
{
    UIControl_DropdownList* list = make();
    list->selectFromIndex(3, false);
    EXPECT_EQ(testing::textIn(list->headerText()), "Font 03");
    EXPECT_EQ(list->headerText()->color(), colours[2]);
    EXPECT_TRUE(choices.empty());
    EXPECT_FALSE(list->isOpen());
    list->selectFromIndex(1, true);
    EXPECT_EQ(choices, (std::vector<json>{{{"itemValue", 1}}}));
    // There is no ninth row: the call neither calls back nor disturbs the selection of row 1, and
    // looking up its tag yields a JSON null.
    list->selectFromIndex(9, true);
    EXPECT_EQ(choices.size(), 1u);
    EXPECT_EQ(list->getTagAtIndex(9), nullptr);

    // clear() keeps the header and the selection; destroy() removes the header and forgets the selection.
    list->clear();
    EXPECT_NE(list->headerBox(), nullptr);
    EXPECT_EQ(testing::textIn(list->headerText()), "Font 01");
    EXPECT_NE(list->getSelectedItem(), nullptr);
    list->destroy();
    EXPECT_EQ(list->headerBox(), nullptr);
    EXPECT_EQ(list->headerText(), nullptr);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    tap(100, -100);
    EXPECT_EQ(fellThrough, (std::vector<std::string>{"began", "ended"}));
}

} // namespace
} // namespace velkor::widgets
