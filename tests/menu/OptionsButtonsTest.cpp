// Tab 2 of the options overlay inside the assembled app: the real hub delivers synthetic button words, the
// platform input delivers key events, and every assignment lands in the real settings store.

#include "OptionsFixture.h"

#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayText.h"
#include "platform/TouchEvent.h"

#include <array>

namespace velkor::menu {
namespace {

using testing::centreOf;
using testing::OptionsTest;

// The fields in command order.
constexpr std::size_t kNextPage = 0;
constexpr std::size_t kPrevPage = 1;
constexpr std::size_t kVehiclePage = 2;
constexpr std::size_t kRacePage = 3;
constexpr std::size_t kLiteHud = 4;
constexpr std::size_t kTiming = 5;
constexpr std::size_t kGraph = 6;

// One update's three button words in initialiser order, so {2, 1, 0} is joyPad 2, dPad 1 and
// joyPad2 0. Words left out are 0, which makes update({}) mean that no button is down.
struct Words
{
    std::uint32_t joyPad = 0;
    std::uint32_t dPad = 0;
    std::uint32_t joyPad2 = 0;
};

// Adds helpers for the assignment fields and their capture popup. The helpers that reach a field
// or the popup go through options(), so they need the overlay open; stored() and key() also work
// after it has closed.
class OptionsButtonsTest : public OptionsTest
{
protected:
    /// Opens the overlay on tab 2.
    OptionsButtons& openTab2()
    {
        // With no page hint the overlay starts on tab 1, so one tap on the next arrow is enough.
        // The checks here are EXPECT, because ASSERT needs a function that returns void.
        OptionsPage* o = open();
        EXPECT_NE(o, nullptr);
        tap(o->nextArrow);
        EXPECT_EQ(o->currentTab(), 2);
        return o->buttons();
    }
    widgets::UIControl_Button* field(std::size_t i) { return options()->buttons().fields[i]; }
    std::string caption(std::size_t i) { return field(i)->text().toStdString(); }
    void click(std::size_t i) { t.tapButton(field(i)); }
    /// One "DataUpdate" from the hub with the three words.
    void update(Words w)
    {
        // The words state which buttons are down now, not which were just pressed. They stay in
        // the model until the next update, so a release has to be sent as an update of its own.
        Telemetry& model = t.app->hub().telemetry();
        model.JoyPad = w.joyPad;
        model.DPad = w.dPad;
        model.JoyPad2 = w.joyPad2;
        t.app->hub().core().triggerModelEvent(EVENT_DATA_UPDATE);
    }
    // A key that was not stored comes back as JSON null, which differs from the "" and 0 that a
    // cleared assignment leaves behind.
    nlohmann::json stored(const std::string& name) { return config().getValue(name); }
    // The result tells whether something consumed the event: true while a capture holds the key
    // hook, false once the hook is empty.
    bool key(platform::KeyPhase phase, const std::string& name) { return t.input.key({phase, name}); }
    /// A tap on the popup's backdrop beside its box.
    void tapBackdrop()
    {
        const platform::DisplayObject* b = options()->buttons().popupBackdrop;
        t.tap(b->localToContent(b->boundingRect().topLeft() + QPointF(20, 20)));
    }
};

// The caption depends on type and value together. Joypad 4 is the third bit and shows "Button 3",
// while Joypad 6 has two bits set (4 and 2), matches no row and shows "<Unassigned>". A pair that
// is not stored and a pair with an empty type both show "[None]".
TEST_F(OptionsButtonsTest, EachFieldShowsTheCaptionOfItsStoredPair)
{
    start({{"PrevPagePadType", "Joypad"},
           {"PrevPagePadValue", 4},
           {"VehiclePagePadType", "DPad"},
           {"VehiclePagePadValue", 16},
           {"RacePagePadType", "Joypad2"},
           {"RacePagePadValue", 8},
           {"LiteHudPagePadType", "Keyboard"},
           {"LiteHudPagePadValue", "F5"},
           {"TimingPagePadType", "Joypad"},
           {"TimingPagePadValue", 6},
           {"GraphPagePadType", ""},
           {"GraphPagePadValue", 0}});
    const OptionsButtons& b = openTab2();
    const std::array<std::pair<std::size_t, const char*>, 7> expected = {{{kNextPage, "[None]"},
                                                                          {kPrevPage, "Button 3"},
                                                                          {kVehiclePage, "Button 17"},
                                                                          {kRacePage, "Button 24"},
                                                                          {kLiteHud, "F5"},
                                                                          {kTiming, "<Unassigned>"},
                                                                          {kGraph, "[None]"}}};
    for (const auto& [i, text] : expected)
        EXPECT_EQ(caption(i), text) << "field " << i;
    // Row 28 is the last of the 29 rows. Its pad value 8 is the one stored above for the race
    // page, which is why that field reads "Button 24".
    ASSERT_EQ(b.buttonTypes.size(), 29u);
    EXPECT_EQ(b.buttonTypes[17].name, "D-Pad Up");
    EXPECT_EQ(b.buttonTypes[28].name, "Button 24");
    EXPECT_EQ(b.buttonTypes[28].padValue, 8u);
    EXPECT_FALSE(options()->captureLayer->isVisible());
}

struct CaptureCase
{
    const char* what;
    std::vector<Words> updates;
    const char* type; ///< nullptr: nothing captured, the capture goes on
    std::uint32_t value;
};

// The first update after the click only records which buttons are already held. Those stay
// excluded for the rest of the capture, even after a release, and the first other button to go
// down is stored.
TEST_F(OptionsButtonsTest, CaptureSequencesStoreOnlyANewlyPressedButton)
{
    // In the third case 4 is held at the start, so of the final 12 (8 + 4) only 8 is new and gets
    // stored. In the fifth, 20 is 16 + 4 with nothing held before, and the lower bit 4 wins.
    const std::vector<CaptureCase> cases = {
        {"the first update captures nothing", {{4, 0, 0}}, nullptr, 0},
        {"held at the start, released and pressed again", {{4, 0, 0}, {0, 0, 0}, {4, 0, 0}}, nullptr, 0},
        {"held at the start, then another button", {{4, 0, 0}, {0, 0, 0}, {4, 0, 0}, {12, 0, 0}}, "Joypad", 8},
        {"JoyPad before DPad", {{0, 0, 0}, {2, 1, 0}}, "Joypad", 2},
        {"two new buttons give the lower", {{0, 0, 0}, {20, 0, 0}}, "Joypad", 4},
        {"a held JoyPad button lets JoyPad2 through", {{1, 0, 0}, {1, 0, 2}}, "Joypad2", 2},
        {"DPad", {{0, 0, 0}, {0, 16, 0}}, "DPad", 16},
    };
    start();
    openTab2();
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one overlay and one store. Without this reset a case that expects no
        // capture could read the pair an earlier case had stored.
        config().setValue("NextPagePadType", "");
        config().setValue("NextPagePadValue", 0);
        click(kNextPage);
        ASSERT_TRUE(options()->buttons().capturing());
        for (const Words& w : c.updates)
            update(w);
        if (c.type == nullptr) {
            EXPECT_TRUE(options()->buttons().capturing());
            EXPECT_EQ(stored("NextPagePadType"), "");
            // Ends the capture that is still running. Otherwise the next case's click would only
            // move the target and keep the old held buttons.
            tapBackdrop();
        } else {
            EXPECT_FALSE(options()->buttons().capturing());
            EXPECT_EQ(stored("NextPagePadType"), c.type);
            EXPECT_EQ(stored("NextPagePadValue"), c.value);
        }
        update({}); // the buttons go up before the next case
    }
}

// A capture takes four things: the visible layer, the hub's button handler, one data callback and
// the key hook. The test checks each one while it is taken and again after the capture, when all
// must be given back.
TEST_F(OptionsButtonsTest, ACaptureStoresShowsLogsAndHandsTheButtonsAndKeysBack)
{
    start();
    OptionsButtons& b = openTab2();
    // Counted before the click, so the checks compare against whatever callbacks the app already
    // has instead of a fixed number.
    const std::size_t callbacks = t.app->hub().core().dataCallbacks().size();
    click(kNextPage);
    EXPECT_TRUE(options()->captureLayer->isVisible());
    EXPECT_TRUE(t.app->hub().buttonsHandlerDisabled());
    EXPECT_EQ(t.app->hub().core().dataCallbacks().size(), callbacks + 1);
    EXPECT_TRUE(key(platform::KeyPhase::Up, "x")) << "the key hook consumes every key";
    // This empty update is the starting state with nothing held, so the 4 in the next one counts
    // as newly pressed.
    update({});
    update({4, 0, 0});
    EXPECT_EQ(stored("NextPagePadType"), "Joypad");
    EXPECT_EQ(stored("NextPagePadValue"), 4);
    EXPECT_EQ(caption(kNextPage), "Button 3");
    EXPECT_TRUE(t.log.contains("NextPagePadValue mapping set to Joypad value 4"));
    EXPECT_FALSE(b.capturing());
    EXPECT_EQ(b.captureTarget(), nullptr);
    EXPECT_FALSE(options()->captureLayer->isVisible());
    EXPECT_EQ(t.app->hub().core().dataCallbacks().size(), callbacks) << "removed itself during the dispatch";
    EXPECT_FALSE(t.app->hub().buttonsHandlerDisabled());
    EXPECT_TRUE(t.log.contains("[DATA] re-enabling UDP button handler"));
    EXPECT_FALSE(key(platform::KeyPhase::Down, "x")) << "the key hook is empty again";

    // A second click while capturing only moves the target: the masks stay.
    click(kPrevPage);
    update({4, 0, 0}); // held from the start
    b.onButtonClick(field(kRacePage));
    update({0, 0, 0});
    update({4, 0, 0});
    EXPECT_TRUE(b.capturing()) << "held at the start of the capture";
    // 6 is 4 + 2. The 4 was held when the capture began on the previous-page field, and moving the
    // target did not forget that, so only 2 is stored, and for the race page.
    update({6, 0, 0});
    EXPECT_EQ(stored("RacePagePadValue"), 2);
    // Null rather than "": the field the capture moved away from was not written at all.
    EXPECT_TRUE(stored("PrevPagePadType").is_null());
}

TEST_F(OptionsButtonsTest, AKeyDownWithANameIsCapturedAndNoKeyReachesTheKeyMap)
{
    start({{"NextPagePadType", "Keyboard"}, {"NextPagePadValue", "r"}});
    // With this game set, a key mapped to the race page does open that page, so staying on the
    // parent scene below shows that the capture kept the key to itself.
    t.app->frame().SetInterface(INTERFACE_F12016);
    // The key map is emptied when the overlay shows, so the "r" entry has to be added after this
    // call to be there during the capture.
    OptionsButtons& b = openTab2();
    t.app->frame().addKeyToKeyMap("r", SIGNAL_RACE_PAGE); // as if the map were full
    click(kPrevPage);
    EXPECT_TRUE(key(platform::KeyPhase::Down, ""));
    EXPECT_TRUE(b.capturing()) << "a key without a name is ignored";
    EXPECT_TRUE(key(platform::KeyPhase::Up, "r"));
    EXPECT_TRUE(b.capturing());
    EXPECT_TRUE(key(platform::KeyPhase::Down, "r"));
    EXPECT_FALSE(b.capturing());
    EXPECT_EQ(t.current(), PARENT) << "no key reached the key map";
    EXPECT_EQ(stored("PrevPagePadType"), "Keyboard");
    EXPECT_EQ(stored("PrevPagePadValue"), "r");
    EXPECT_EQ(caption(kPrevPage), "r");
    EXPECT_TRUE(t.log.contains("PrevPagePadValue mapping set to Keyboard value r"));
    // One key may serve one command only. The new pair equals the next page's stored Keyboard "r",
    // so that older pair falls back to an empty type and the number 0.
    EXPECT_EQ(stored("NextPagePadType"), "") << "the older command lost the key";
    EXPECT_EQ(stored("NextPagePadValue"), 0);
    EXPECT_EQ(caption(kNextPage), "[None]");
}

// An equal type and value make a duplicate; an equal caption does not. Timing (6) and graph (12)
// each have two bits set, so both show "<Unassigned>" although their pairs differ.
TEST_F(OptionsButtonsTest, TheDuplicateRuleComparesTheStoredPairs)
{
    start({{"NextPagePadType", "Joypad"},
           {"NextPagePadValue", 4},
           {"TimingPagePadType", "Joypad"},
           {"TimingPagePadValue", 6},
           {"GraphPagePadType", "Joypad"},
           {"GraphPagePadValue", 12}});
    openTab2();
    click(kVehiclePage);
    update({});
    update({4, 0, 0});
    EXPECT_EQ(caption(kVehiclePage), "Button 3");
    EXPECT_EQ(caption(kNextPage), "[None]");
    EXPECT_EQ(stored("NextPagePadType"), "");
    EXPECT_EQ(stored("NextPagePadValue"), 0);
    EXPECT_TRUE(t.log.contains("duplicate controller mapping found, resetting control2"));
    update({});

    // Two fields show "<Unassigned>" for different pairs; a capture on one leaves the other alone.
    ASSERT_EQ(caption(kTiming), "<Unassigned>");
    ASSERT_EQ(caption(kGraph), "<Unassigned>");
    click(kTiming);
    update({});
    // 65536 is 1 shifted left by 16, a single new bit. The capture stores it even though the
    // caption table has no row for it.
    update({65536, 0, 0});
    EXPECT_EQ(stored("TimingPagePadValue"), 65536);
    EXPECT_EQ(caption(kTiming), "<Unassigned>") << "bit 17 matches no row";
    EXPECT_EQ(stored("GraphPagePadType"), "Joypad");
    EXPECT_EQ(stored("GraphPagePadValue"), 12);
    EXPECT_EQ(caption(kGraph), "<Unassigned>");
    EXPECT_EQ(caption(kVehiclePage), "Button 3");
}

// The popup has three outcomes: a tap on the box keeps the capture going, a tap on the backdrop
// ends it with the old pair kept, and the close icon ends it and resets the pair to "" and 0.
TEST_F(OptionsButtonsTest, TheCloseIconClearsTheBackdropCancelsAndTheBoxDoesNothing)
{
    start({{"NextPagePadType", "Joypad"}, {"NextPagePadValue", 4}});
    OptionsButtons& b = openTab2();
    click(kNextPage);
    tap(b.popupBox);
    EXPECT_TRUE(b.capturing());
    tap(b.popupTitle); // inside the box: the box takes it
    EXPECT_TRUE(b.capturing());
    tapBackdrop();
    EXPECT_FALSE(b.capturing());
    EXPECT_FALSE(options()->captureLayer->isVisible());
    EXPECT_EQ(stored("NextPagePadValue"), 4);
    EXPECT_FALSE(t.app->hub().buttonsHandlerDisabled());

    click(kNextPage);
    tap(b.closeIcon);
    EXPECT_FALSE(b.capturing());
    EXPECT_EQ(stored("NextPagePadType"), "");
    EXPECT_EQ(stored("NextPagePadValue"), 0);
    EXPECT_EQ(caption(kNextPage), "[None]");
    EXPECT_TRUE(t.log.contains("NextPagePadValue mapping cleared."));
    EXPECT_FALSE(t.app->hub().buttonsHandlerDisabled());
    EXPECT_FALSE(key(platform::KeyPhase::Down, "x"));
}

TEST_F(OptionsButtonsTest, AHideLeavesTheCaptureRunningAndTheDestroyEndsIt)
{
    start();
    // Taken before the overlay opens, so the final comparison covers the whole visit and not just
    // the capture.
    const std::size_t callbacks = t.app->hub().core().dataCallbacks().size();
    openTab2();
    click(kNextPage);
    // Stays empty if the refresh hook does not run, so the check on it fails then too instead of
    // passing on a default.
    std::optional<bool> disabledAtHide;
    onRefresh = [&] { disabledAtHide = t.app->hub().buttonsHandlerDisabled(); };
    // The back key goes to the menu before the key hook sees it: the overlay hides and goes.
    t.input.key({platform::KeyPhase::Down, "back"});
    EXPECT_EQ(disabledAtHide, true) << "still capturing when the overlay hid";
    EXPECT_EQ(options(), nullptr);
    EXPECT_FALSE(t.app->hub().buttonsHandlerDisabled());
    EXPECT_EQ(t.app->hub().core().dataCallbacks().size(), callbacks);
    EXPECT_FALSE(key(platform::KeyPhase::Down, "x")) << "the key hook is empty";
    // A press after an empty update is what a live capture would store. The null below shows that
    // nothing is listening any more.
    update({});
    update({4, 0, 0});
    EXPECT_EQ(stored("NextPagePadType"), nullptr);
}

TEST_F(OptionsButtonsTest, TheMenuBoxFlipsAndTheStripPicksTheGroupByPlace)
{
    // 7 lies outside the valid groups and so shows the correction. Strip frames are 5 plus the
    // group, hence 5 for group 0; the box uses frame 1 for off and 2 for on.
    start({{"deviceGroup", 7}});
    OptionsButtons& b = openTab2();
    EXPECT_EQ(stored("deviceGroup"), 0) << "a group outside 0 to 3 is stored as 0 at show";
    EXPECT_EQ(b.deviceStrip->frame(), 5);
    EXPECT_EQ(b.disableInMenuBox->frame(), 1);
    tap(b.disableInMenuBox);
    EXPECT_TRUE(config().isOn(keys::DisableButtonsInMenu));
    EXPECT_EQ(b.disableInMenuBox->frame(), 2);

    const double left = centreOf(b.deviceStrip).x() - b.deviceStrip->width() / 2;
    // Each group covers a quarter of the strip and a boundary belongs to the group on its right:
    // 24.9 % is still 0, 25 % is 1. The right edge at 100 % stays in group 3.
    const std::array<std::pair<double, int>, 7> table = {
        {{0, 0}, {24.9, 0}, {25, 1}, {49.9, 1}, {50, 2}, {75, 3}, {100, 3}}};
    for (const auto& [percent, group] : table) {
        // The event goes straight to touchEnded with its target set, so the table tests only the
        // mapping from x to group, both edges included.
        platform::TouchEvent e;
        e.phase = platform::TouchPhase::Ended;
        e.target = b.deviceStrip;
        e.x = left + b.deviceStrip->width() * percent / 100;
        e.y = centreOf(b.deviceStrip).y();
        EXPECT_TRUE(b.touchEnded(e));
        EXPECT_EQ(stored("deviceGroup"), group) << percent << " %";
        EXPECT_EQ(b.deviceStrip->frame(), 5 + group) << percent << " %";
    }
    // And through the overlay's touch handler.
    t.tap(QPointF(left + b.deviceStrip->width() * 0.3, centreOf(b.deviceStrip).y()));
    EXPECT_EQ(stored("deviceGroup"), 1);
    ok();
    EXPECT_EQ(t.app->hub().core().state().deviceGroup, 1) << "the hub re-read it at the hide";
    // The first overlay is gone after OK and the reference b with it, so the checks go through
    // options() again. The new overlay shows the stored choices: frame 2 for on and 5 + 1 for
    // group 1.
    openTab2();
    EXPECT_EQ(options()->buttons().disableInMenuBox->frame(), 2);
    EXPECT_EQ(options()->buttons().deviceStrip->frame(), 6);
}

} // namespace
} // namespace velkor::menu
