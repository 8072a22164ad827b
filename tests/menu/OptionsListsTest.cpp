/*
 * Drives the colour and font dropdowns of the options page through a whole app rig and reads back
 * what they show and store. A case starts the rig with settings, opens the page and looks at the
 * header, which shows an entry only when the stored value equals that entry's itemValue tag.
 * Choosing an entry stores it at once. A colour ends there, while a font also sets fontChanged,
 * and leaving the page by OK or by the back button then reloads the screens. List items count from
 * 1.
 */
#include "OptionsFixture.h"

#include "app/ScreenLoader.h"
#include "model/Constants.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/UIControl_DropdownList.h"

#include <algorithm>

namespace velkor::menu {
namespace {

using testing::OptionsTest;

// With no selected item the result is the empty text, so a value that matches no entry compares
// like any other case.
std::string header(const widgets::UIControl_DropdownList* list)
{
    const widgets::ListItem* chosen = list->getSelectedItem();
    return chosen != nullptr ? chosen->text.toStdString() : "";
}

TEST_F(OptionsTest, ColourHeaderShowsOnlyAnExactMatch)
{
    struct Case
    {
        const char* name;
        nlohmann::json stored;
        std::string header;
    };
    // The stored value has to equal an entry in full. Three numbers lack the fourth that the
    // entries carry, and 0.5 grey is not on the list, so both leave the header empty.
    const Case cases[] = {
        {"nothing", nullptr, ""},
        {"empty text", "", ""},
        {"no entry", nlohmann::json::array({0.5, 0.5, 0.5, 1}), ""},
        {"three numbers", nlohmann::json::array({1, 1, 1}), ""},
        {"black", nlohmann::json::array({0.1, 0.1, 0.1, 1}), "Black"},
        {"yellow", nlohmann::json::array({1, 0.78, 0, 1}), "Yellow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::OptionsRig r;
        nlohmann::json settings = nlohmann::json::object();
        // A null case leaves the key out of the settings instead of storing a JSON null.
        if (!c.stored.is_null())
            settings["AnalogGaugeColor"] = c.stored;
        r.start(settings);
        OptionsPage* o = r.open();
        EXPECT_EQ(header(o->lists().colour), c.header);
        EXPECT_EQ(r.config().getValue("AnalogGaugeColor"), c.stored.is_null() ? nlohmann::json() : c.stored)
            << "preselection stores nothing";
    }
}

TEST_F(OptionsTest, ListsDrawTheirEntriesInTheirColourOrFace)
{
    start({{"FontNumeric", "fonts/dash2.ttf"}, {"FontGear", "systemFont"}, {"FontText", "fonts/none.ttf"}});
    OptionsPage* o = open();
    const widgets::UIControl_DropdownList* colour = o->lists().colour;
    // Fatal on purpose, because item(8) is read next.
    ASSERT_EQ(colour->count(), 8);
    EXPECT_EQ(colour->item(1)->text.toStdString(), "White");
    EXPECT_EQ(colour->item(8)->text.toStdString(), "Black");
    // Black is drawn in a lighter grey of 0.5, while its tag keeps the 0.1 that is stored.
    EXPECT_EQ(colour->item(8)->fontColor, platform::Color::grey(0.5));
    EXPECT_EQ(colour->item(2)->fontColor, (platform::Color{1, 0.78, 0, 1}));
    EXPECT_EQ(colour->item(8)->tag["itemValue"], nlohmann::json::array({0.1, 0.1, 0.1, 1}));
    for (const widgets::UIControl_DropdownList* font : o->lists().fonts)
        ASSERT_EQ(font->count(), 21);
    const widgets::UIControl_DropdownList* numeric = o->lists().fonts[1];
    EXPECT_EQ(numeric->item(1)->text.toStdString(), "System Bold - 0123456789");
    // The label number runs two behind the item number, since system faces come first: item 7 is
    // Font 05.
    EXPECT_EQ(numeric->item(7)->tag["itemValue"], "fonts/dash2.ttf");
    EXPECT_EQ(numeric->item(7)->font, platform::Font::file("fonts/dash2.ttf"));
    EXPECT_EQ(header(numeric), "Font 05 - 0123456789");
    EXPECT_EQ(header(o->lists().fonts[3]), "System Regular - 1234567NR");
    EXPECT_EQ(header(o->lists().fonts[0]), "") << "no entry holds the stored path";
    EXPECT_EQ(header(o->lists().fonts[2]), "") << "nothing stored";
    // The asset table counts from 0 and the list from 1 with two system entries ahead, so item 19
    // holds asset 19 - 3 = 16.
    EXPECT_EQ(o->lists().fonts[2]->item(19)->tag["itemValue"], std::string(platform::kFontAssets[16].path));
    EXPECT_EQ(o->lists().warning->text().toStdString(),
              "Warning: Changing fonts will result in the app being restarted.");
}

/// Picks item `index` of `list` by touch: the header opens it, the row chooses.
void pick(testing::OptionsRig& r, widgets::UIControl_DropdownList* list, int index)
{
    r.tap(list->headerBox());
    // A fatal failure here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(list->isOpen());
    r.tap(list->item(index)->background);
}

// The log is never cleared during the test, so the result is a running total: 0 after the colour,
// 1 after the first font, 2 after the second.
int reloads(const test::LogCapture& log)
{
    return static_cast<int>(
        std::count(log.lines.begin(), log.lines.end(), "Forcing all pages to be removed and reloaded with new font"));
}

TEST_F(OptionsTest, AFontChoiceReloadsTheScreensOnceWhicheverWayTheOverlayCloses)
{
    start({{"FontText", "systemFontBold"}});
    // A colour: stored, no reload.
    OptionsPage* o = open();
    // Four taps lead from tab 1 to tab 6 because the next arrow passes over tab 4.
    tap(o->nextArrow);
    tap(o->nextArrow);
    tap(o->nextArrow);
    tap(o->nextArrow);
    ASSERT_EQ(o->currentTab(), 6);
    pick(*this, o->lists().colour, 8);
    EXPECT_EQ(config().getValue("AnalogGaugeColor"), nlohmann::json::array({0.1, 0.1, 0.1, 1}));
    EXPECT_EQ(header(o->lists().colour), "Black");
    EXPECT_FALSE(o->fontChanged());
    ok();
    EXPECT_EQ(reloads(t.log), 0);
    EXPECT_EQ(t.current(), PARENT);

    // The font already shown, then OK.
    o = open({{"page", PAGE_TIMING}});
    tap(o->nextArrow);
    // Entry 1 is the bold system face that is already stored. Picking it still counts as a font
    // change, so the flag follows the choice and not a difference in value.
    pick(*this, o->lists().fonts[0], 1);
    EXPECT_TRUE(o->fontChanged());
    ok();
    EXPECT_EQ(reloads(t.log), 1);
    t.time.advance(3000);
    EXPECT_EQ(t.current(), "mainmenuPage") << "every screen rebuilt, back on the menu";

    // A font, then "Back To Menu" from a page.
    t.scenes.gotoScene(PARENT, {platform::SceneEffect::None, 0, {}});
    // The reload ended on the main menu, so the parent scene is put back before the overlay opens
    // again.
    o = open({{"page", PAGE_TIMING}});
    tap(o->nextArrow);
    pick(*this, o->lists().fonts[3], 7);
    EXPECT_EQ(config().getValue("FontGear"), "fonts/dash2.ttf");
    // Leaves without OK; the reload must happen on this way out too, and once only.
    tap(o->backButton->background());
    EXPECT_EQ(reloads(t.log), 2);
    t.time.advance(3000);
    EXPECT_EQ(t.current(), "mainmenuPage");
}

} // namespace
} // namespace velkor::menu
