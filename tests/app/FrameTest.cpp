/*
 * Tests the frame, which owns the page cycle and turns signals, keys, touches and system events
 * into scene changes. Selecting an interface comes first: it sets the cycle and puts the page
 * index back to 0, and until then page turns do nothing. Signals and mapped keys share one path to
 * the pages, while touches turn the page through a short timer. The rig's fakes record scene
 * changes and receiver calls and supply both clocks, so most tests clear a record, act and
 * compare. Tables that depend on settings restart the rig for each case.
 */
#include "AppRig.h"

#include "model/Constants.h"
#include "support/LogCapture.h"

#include <functional>
#include <map>

namespace velkor {
namespace {

using test::AppRig;
using Goto = test::FakeScenes::Goto;

// The order is the cycle order, and the map has to stay last: a game without a map is expected to
// have just the first five entries as its cycle.
const std::vector<std::string> kSixPages = {"vehiclePage", "racePage",  "liteHudPage",
                                            "timingPage",  "graphPage", "mapPage"};

class FrameTest : public AppRig
{
protected:
    void hide(std::initializer_list<const char*> toggles)
    {
        for (const char* t : toggles)
            config->setToggle(t, true);
    }

    void hideFirstFive()
    {
        hide({"HidePageVehicle", "HidePageRace", "HidePageLiteHud", "HidePageTiming", "HidePageGraph"});
    }

    /// The pages marked disabled, in cycle order.
    std::vector<std::string> disabled() const
    {
        std::vector<std::string> out;
        // at() throws on an unknown name, so the frame must keep a mark for all six pages even
        // when the current cycle has five.
        for (const std::string& page : kSixPages)
            if (frame->pageDisabled().at(page))
                out.push_back(page);
        return out;
    }

    KeyInput key(const char* name, KeyPhase phase = KeyPhase::Down) const { return {phase, name}; }
    // Only the phase and the id differ between touches, and the id tells two fingers apart.
    TouchInput touch(TouchPhase phase, std::int64_t id = 1) const { return {phase, id, 10, 10, 10, 10, 0}; }
};

TEST_F(FrameTest, SetInterfaceBuildsThePageCycle)
{
    const std::map<int, std::size_t> cases = {
        {INTERFACE_F12016, 6}, {INTERFACE_F12017, 6}, {INTERFACE_F12018, 6},
        {INTERFACE_PCARS, 6},  {INTERFACE_PCARS2, 6}, {INTERFACE_PCARS2_SHAREDMEM, 6},
        {INTERFACE_R3E, 5},    {INTERFACE_AC, 5},     {INTERFACE_RF2, 5},
        {INTERFACE_IR, 5},     {INTERFACE_AMS, 5},    {INTERFACE_FM7, 5},
        {INTERFACE_ACC, 5},
    };
    buildAndSetUp();
    EXPECT_EQ(disabled(), std::vector<std::string>{"mapPage"}); // nothing selected at start
    for (const auto& [code, count] : cases) {
        test::LogCapture log;
        // Emptied for each code, so that the first call checked below belongs to this selection
        // and not to an earlier one.
        receiver.calls.clear();
        frame->SetInterface(code);
        EXPECT_EQ(frame->pages(), std::vector<std::string>(kSixPages.begin(), kSixPages.begin() + count)) << code;
        // A page that the game does not have is marked disabled, just like a hidden one, so a
        // five-page cycle always reports the map here.
        EXPECT_EQ(frame->pageDisabled().at("mapPage"), count == 5) << code;
        EXPECT_EQ(frame->GetInterface(), code);
        EXPECT_EQ(hub->currentInterface(), code);
        EXPECT_TRUE(log.contains("   - Interface Changed, " + std::to_string(count) + " pages available"));
        EXPECT_EQ(receiver.calls.at(0), "stop"); // the hub refreshed the interface
    }

    frame->SetInterface(INTERFACE_R3E);
    // Moves off the start, so that the return to index 0 below can be told from an index that
    // never changed.
    frame->processSignalFunc(2);
    ASSERT_EQ(frame->pageIndex(), 2);
    frame->SetInterface(INTERFACE_R3E); // the same code again still starts over
    EXPECT_EQ(frame->pageIndex(), 0);
}

TEST_F(FrameTest, InterfaceCodeTexts)
{
    // Two codes share the text "PCARS2", so the text cannot be turned back into a code. A code
    // that is not known, such as 42, gives an empty text.
    const std::map<int, std::string> cases = {
        {INTERFACE_F12016, "F12016"},
        {INTERFACE_F12017, "F12017"},
        {INTERFACE_F12018, "F12018"},
        {INTERFACE_R3E, "R3E"},
        {INTERFACE_AC, "AC"},
        {INTERFACE_RF2, "RF2"},
        {INTERFACE_PCARS, "PCARS"},
        {INTERFACE_PCARS2, "PCARS2"},
        {INTERFACE_PCARS2_SHAREDMEM, "PCARS2"},
        {INTERFACE_IR, "IR"},
        {INTERFACE_AMS, "AMS"},
        {INTERFACE_FM7, "FM7"},
        {INTERFACE_ACC, "ACC"},
        {42, ""},
    };
    buildAndSetUp();
    {
        // Asking before an interface is selected also logs a six-line banner, whose fourth line
        // carries the current code, here still 0.
        test::LogCapture log;
        EXPECT_EQ(frame->GetInterfaceCode(), "");
        EXPECT_EQ(log.lines.size(), 6u);
        EXPECT_EQ(log.lines[0], std::string(52, '*'));
        EXPECT_EQ(log.lines[3], "--> 0 <--");
    }
    for (const auto& [code, text] : cases) {
        frame->SetInterface(code);
        EXPECT_EQ(frame->GetInterfaceCode(), text) << code;
    }
}

TEST_F(FrameTest, DisabledPagesFollowHideSettingsAssignmentsAndTheMap)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> hidden;
        std::vector<const char*> assigned; // pages with a button type setting
        int interfaceCode;
        std::vector<std::string> disabled;
    };
    const std::vector<const char*> five = {"HidePageVehicle", "HidePageRace", "HidePageLiteHud", "HidePageTiming",
                                           "HidePageGraph"};
    std::vector<const char*> six = five;
    six.push_back("HidePageMap");
    // Together the rows give the rule. A hide setting counts only while the page has no button
    // assigned, because an assigned page must stay reachable. If the settings hide every page of
    // the cycle, they are all ignored, so that a page is left to show. The map of a mapless game
    // stays disabled whatever its hide setting or assignment says.
    const Case cases[] = {
        {"none hidden", {}, {}, INTERFACE_F12017, {}},
        {"five hidden, map shown",
         five,
         {},
         INTERFACE_F12017,
         {"vehiclePage", "racePage", "liteHudPage", "timingPage", "graphPage"}},
        {"every page of a mapless cycle hidden", five, {}, INTERFACE_RF2, {"mapPage"}},
        {"every page hidden", six, {}, INTERFACE_F12017, {}},
        {"hidden page with a key", {"HidePageRace"}, {"RacePagePadType"}, INTERFACE_F12017, {}},
        {"hidden pages, one assigned",
         {"HidePageRace", "HidePageMap"},
         {"MapPagePadType"},
         INTERFACE_PCARS,
         {"racePage"}},
        {"map hidden on a mapless game", {"HidePageMap"}, {"MapPagePadType"}, INTERFACE_AC, {"mapPage"}},
    };
    for (const Case& c : cases) {
        restart(); // a fresh settings store per case
        // Settings are stored before the frame is built and the interface selected, so the marks
        // are worked out from them without a separate update call.
        for (const char* h : c.hidden)
            config->setToggle(h, true);
        for (const char* a : c.assigned)
            config->setValue(a, "Keyboard");
        buildAndSetUp();
        frame->SetInterface(c.interfaceCode);
        EXPECT_EQ(disabled(), c.disabled) << c.what;
    }

    // Carries on from the last table row, so the interface is still the mapless INTERFACE_AC. That
    // is why mapPage appears in the result beside the newly hidden vehicle page.
    test::LogCapture log;
    config->setToggle("HidePageVehicle", true);
    config->setToggle("HidePageRace", false);
    frame->updateDisabledPages(); // the options overlay after it stored its settings
    EXPECT_EQ(disabled(), (std::vector<std::string>{"vehiclePage", "mapPage"}));
    EXPECT_TRUE(log.contains("### VEHICLE PAGE DISABLED ###"));
}

TEST_F(FrameTest, NextAndPreviousPageSkipHiddenPages)
{
    struct Case
    {
        const char* what;
        std::vector<const char*> hidden;
        int interfaceCode;
        std::vector<int> steps; // +1 next, -1 previous
        std::vector<std::string> shown;
    };
    // Steps start from index 0, where no page is shown yet, and wrap at both ends. In "previous
    // from the start", one step back wraps to the map, which is hidden, and goes on to graphPage.
    // The fourth step goes forward past the hidden map and wraps to vehiclePage. With only the map
    // shown, each step lands on it again and still issues a scene change.
    const Case cases[] = {
        {"all shown",
         {},
         INTERFACE_F12017,
         {1, 1, 1, 1, 1, 1, 1},
         {"vehiclePage", "racePage", "liteHudPage", "timingPage", "graphPage", "mapPage", "vehiclePage"}},
        {"only the map shown",
         {"HidePageVehicle", "HidePageRace", "HidePageLiteHud", "HidePageTiming", "HidePageGraph"},
         INTERFACE_F12017,
         {1, 1, -1},
         {"mapPage", "mapPage", "mapPage"}},
        {"every page hidden",
         {"HidePageVehicle", "HidePageRace", "HidePageLiteHud", "HidePageTiming", "HidePageGraph"},
         INTERFACE_RF2,
         {1, 1, 1, -1},
         {"vehiclePage", "racePage", "liteHudPage", "racePage"}},
        {"previous from the start",
         {"HidePageMap"},
         INTERFACE_F12017,
         {-1, -1, 1, 1},
         {"graphPage", "timingPage", "graphPage", "vehiclePage"}},
        {"previous, no map", {}, INTERFACE_R3E, {-1, 1}, {"graphPage", "vehiclePage"}},
        {"hidden in the middle",
         {"HidePageRace", "HidePageLiteHud"},
         INTERFACE_FM7,
         {1, 1, -1, -1},
         {"vehiclePage", "timingPage", "vehiclePage", "graphPage"}},
    };
    for (const Case& c : cases) {
        restart();
        for (const char* h : c.hidden)
            config->setToggle(h, true);
        buildAndSetUp();
        frame->SetInterface(c.interfaceCode);
        scenes.gotos.clear();
        // The scene list was emptied after the setup, so it holds one entry for each step.
        for (int s : c.steps)
            s > 0 ? frame->gotoNextPage() : frame->gotoPrevPage();
        EXPECT_EQ(scenes.names(), c.shown) << c.what;
        // A step always fades for 100 ms, in contrast to a direct jump, which has a fade of 0.
        for (const Goto& g : scenes.gotos)
            EXPECT_EQ(g.fadeMs, 100) << c.what;
    }
}

TEST_F(FrameTest, PageStepsDoNothingBeforeAnInterfaceIsSelected)
{
    buildAndSetUp();
    frame->GOTONEXTPAGE();
    frame->gotoPrevPage();
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Ended)));
    // An ended touch normally turns the page after a delay, so time has to move on before the
    // empty list proves anything.
    time.advance(5);
    EXPECT_TRUE(scenes.gotos.empty());
}

TEST_F(FrameTest, SignalFunctionsJumpStepOrLeaveToThePage)
{
    struct Case
    {
        int func;
        std::optional<Goto> shown;
        int index;
    };
    // Signals 1 to 6 jump to the page at that place in the cycle without a fade; 200 steps forward
    // and 201 back, with one. Each row starts at index 0, so 201 wraps to the fifth page. Signal 6
    // does nothing here because this cycle has no map, and the others without a scene leave the
    // index alone.
    const Case cases[] = {
        {1, Goto{"vehiclePage", 0}, 1},
        {2, Goto{"racePage", 0}, 2},
        {3, Goto{"liteHudPage", 0}, 3},
        {4, Goto{"timingPage", 0}, 4},
        {5, Goto{"graphPage", 0}, 5},
        {6, std::nullopt, 0},
        {200, Goto{"vehiclePage", 100}, 1},
        {201, Goto{"graphPage", 100}, 5},
        {202, std::nullopt, 0},
        {203, std::nullopt, 0},
        {0, std::nullopt, 0},
        {7, std::nullopt, 0},
    };
    config->setToggle("HidePageTiming", true); // a jump ignores the hide setting
    buildAndSetUp();
    recordSignals();

    for (const Case& c : cases)
        core->triggerSignalCallbacks(c.func);
    EXPECT_TRUE(scenes.gotos.empty());               // no interface yet
    EXPECT_EQ(sentSignals.size(), std::size(cases)); // the pages still hear them

    for (const Case& c : cases) {
        // Selecting the interface again resets the index to 0, which keeps one row's jump from
        // shifting the result of the next.
        frame->SetInterface(INTERFACE_R3E);
        scenes.gotos.clear();
        core->triggerSignalCallbacks(c.func);
        if (c.shown) {
            EXPECT_EQ(scenes.gotos, std::vector<Goto>{*c.shown}) << c.func;
        } else {
            EXPECT_TRUE(scenes.gotos.empty()) << c.func;
        }
        EXPECT_EQ(frame->pageIndex(), c.index) << c.func;
    }

    // The same signal 6 that was ignored above opens the map once the cycle has six pages.
    frame->SetInterface(INTERFACE_F12016);
    scenes.gotos.clear();
    core->triggerSignalCallbacks(6);
    EXPECT_EQ(scenes.gotos, (std::vector<Goto>{Goto{"mapPage", 0}}));
}

TEST_F(FrameTest, FrameHearsSignalsBeforeThePages)
{
    buildAndSetUp();
    frame->SetInterface(INTERFACE_F12016);
    std::vector<std::string> order;
    // The callback is added after the frame has been set up and notes the scene at the moment it
    // runs. A page that reacts to a jump signal must already find the new scene as the current
    // one.
    auto page = makeSignalCallback([&](int) { order.push_back("page sees " + scenes.current); });
    core->addSignalCallback(page);
    core->triggerSignalCallbacks(2);
    EXPECT_EQ(order, std::vector<std::string>{"page sees racePage"});
}

TEST_F(FrameTest, KeyMapSendsOnKeyDownAndConsumesBothPhases)
{
    buildAndSetUp();
    recordSignals();
    frame->addKeyToKeyMap("n", 201);
    frame->addKeyToKeyMap("n", 200); // replaces
    frame->addKeyToKeyMap("", 1);    // ignored
    EXPECT_EQ(frame->keyMap(), (KeyMap{{"n", 200}}));

    EXPECT_FALSE(frame->onKeyEvent(key("n"))); // no interface yet
    EXPECT_TRUE(sentSignals.empty());

    // The mapping was made before this selection and has to survive it, since selecting an
    // interface resets the page index but not the keys.
    frame->SetInterface(INTERFACE_AC);
    EXPECT_TRUE(frame->onKeyEvent(key("n")));
    EXPECT_TRUE(frame->onKeyEvent(key("n", KeyPhase::Up)));
    EXPECT_FALSE(frame->onKeyEvent(key("x")));
    // Key up is consumed as well, so nobody else acts on half a key press, but only key down sends
    // the signal: two events, one entry.
    EXPECT_EQ(sentSignals, std::vector<int>{200});
    EXPECT_EQ(scenes.names(), std::vector<std::string>{"vehiclePage"});

    // The interface is still selected, so a refusal after this can only come from the emptied map.
    frame->resetKeyMap();
    EXPECT_FALSE(frame->onKeyEvent(key("n")));
}

TEST_F(FrameTest, HiddenPageWithAKeyStaysEnabledAndTheKeyJumpsToIt)
{
    config->setToggle("HidePageRace", true);
    config->setValue("RacePagePadType", "Keyboard");
    // No key is added by hand in this test: the type and value settings alone bind "r" to the
    // page. The fade of 0 below shows that the key jumps to the page and does not step to it.
    config->setValue("RacePagePadValue", "r");
    buildAndSetUp();
    frame->SetInterface(INTERFACE_F12018);
    EXPECT_FALSE(frame->pageDisabled().at("racePage"));
    EXPECT_TRUE(frame->onKeyEvent(key("r")));
    EXPECT_EQ(scenes.gotos, (std::vector<Goto>{Goto{"racePage", 0}}));
}

TEST_F(FrameTest, KeyHookTakesKeysFirstAndMayClearItself)
{
    buildAndSetUp();
    frame->SetInterface(INTERFACE_AC);
    frame->addKeyToKeyMap("n", 200);
    std::vector<std::string> captured;
    // The hook replaces itself with an empty one while it is still running, so the frame has to
    // cope with its callback changing in the middle of a call.
    frame->SetRuntimeKeyboardCallback([&](const KeyInput& k) {
        captured.push_back(k.name);
        if (k.phase == KeyPhase::Down)
            frame->SetRuntimeKeyboardCallback({}); // the capture ends inside its own call
        return true;
    });
    EXPECT_TRUE(frame->onKeyEvent(key("n")));
    EXPECT_TRUE(scenes.gotos.empty()); // the hook took the mapped key
    // The hook is gone by now, so it is the key map that consumes this key up. The captured list
    // therefore stays at one entry.
    EXPECT_TRUE(frame->onKeyEvent(key("n", KeyPhase::Up)));
    EXPECT_TRUE(frame->onKeyEvent(key("n")));
    EXPECT_EQ(captured, std::vector<std::string>{"n"});
    EXPECT_EQ(scenes.names(), std::vector<std::string>{"vehiclePage"});

    // A hook that returns false passes the key on, and as "x" is not mapped, the key ends up
    // unconsumed.
    frame->SetRuntimeKeyboardCallback([](const KeyInput&) { return false; });
    EXPECT_FALSE(frame->onKeyEvent(key("x")));
}

TEST_F(FrameTest, UnconsumedEndedTouchTurnsThePageOneMillisecondLater)
{
    buildAndSetUp();
    frame->SetInterface(INTERFACE_F12016);
    // Began, moved and cancelled touches never turn a page. The ended one does, yet it also
    // returns false, because the turn is only scheduled and the touch is not consumed.
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Began)));
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Moved)));
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Cancelled)));
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Ended)));
    EXPECT_TRUE(scenes.gotos.empty()); // not during the touch's own dispatch
    time.advance(1);
    EXPECT_EQ(scenes.gotos, (std::vector<Goto>{Goto{"vehiclePage", 100}}));

    frame->runtimeTouchHandler(touch(TouchPhase::Ended, 1)); // two fingers: two steps
    frame->runtimeTouchHandler(touch(TouchPhase::Ended, 2));
    time.advance(1);
    EXPECT_EQ(scenes.names(), (std::vector<std::string>{"vehiclePage", "racePage", "liteHudPage"}));

    // The hook reads this flag by reference, so the test can change its answer without installing
    // another hook.
    bool consume = true;
    int seen = 0;
    frame->SetRuntimeTouchCallback([&](const TouchInput&) {
        ++seen;
        return consume;
    });
    EXPECT_TRUE(frame->runtimeTouchHandler(touch(TouchPhase::Ended)));
    consume = false;
    EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Ended)));
    time.advance(1);
    EXPECT_EQ(seen, 2);
    // The list is not cleared in this test: one turn, then two for the two fingers, then one for
    // the touch that the hook declined make 4.
    EXPECT_EQ(scenes.gotos.size(), 4u); // only the touch the hook left turned the page

    frame->SetRuntimeTouchCallback({});
    frame->runtimeTouchHandler(touch(TouchPhase::Ended));
    frame.reset();                 // a pending turn dies with the frame
    EXPECT_EQ(time.pending(), 1u); // the hub's idle check only
    time.advance(1);
    EXPECT_EQ(scenes.gotos.size(), 4u);
}

TEST_F(FrameTest, AndroidBackKeyReturnsToTheMenuFromThePages)
{
    struct Case
    {
        const char* platform;
        std::string scene;
        bool consumed;
        std::vector<Goto> down; // scene changes for the key's "down" phase
    };
    const Case cases[] = {
        {"android", "racePage", true, {{"mainmenuPage", 0}}},
        {"android", "timingPage", true, {{"mainmenuPage", 0}}},
        {"android", "mainmenuPage", false, {}}, // left to the platform
        {"android", "loginPage", false, {}},
        {"ios", "racePage", true, {{"liteHudPage", 100}}}, // an ordinary key: its mapping applies
        {"linux", "racePage", true, {{"liteHudPage", 100}}},
    };
    for (const Case& c : cases) {
        for (const KeyPhase phase : {KeyPhase::Down, KeyPhase::Up}) {
            // Each phase gets a fresh rig, so key up is judged without a key down before it.
            restart();
            buildAndSetUp({c.platform, false});
            frame->SetInterface(INTERFACE_F12016);
            frame->processSignalFunc(2);
            frame->addKeyToKeyMap("back", 200); // Android's back key never reaches the key map
            // Only the reported scene changes here, while the page index stays at 2. The frame
            // picks the menu by the current scene, but an ordinary step goes by the index, from 2
            // to liteHudPage.
            scenes.current = c.scene;
            scenes.gotos.clear();
            EXPECT_EQ(frame->onKeyEvent(key("back", phase)), c.consumed) << c.platform << " " << c.scene;
            const bool isAndroid = std::string(c.platform) == "android";
            // On Android either phase by itself leads to the menu. Elsewhere "back" is a mapped
            // key, so its key up is consumed without a scene change.
            if (phase == KeyPhase::Down || isAndroid) {
                EXPECT_EQ(scenes.gotos, c.down) << c.platform << " " << c.scene;
            } else {
                EXPECT_TRUE(scenes.gotos.empty());
            }
            if (c.consumed && isAndroid) {
                EXPECT_EQ(frame->pageIndex(), PAGE_FIRST);
            }
        }
    }
}

TEST_F(FrameTest, ResumeAfterALongAbsenceReturnsToTheMenu)
{
    struct Case
    {
        const char* platform;
        bool simulator;
        std::int64_t awaySeconds;
        std::string scene;
        bool toMenu;
    };
    // The absence has to be longer than 900 seconds: 901 returns to the menu, exactly 900 does
    // not. On Android even 901 seconds leave the page alone, and in the simulator a single second
    // is enough. The menu itself stays put, as it is already the target.
    const Case cases[] = {
        {"ios", false, 901, "timingPage", true},
        {"ios", false, 899, "timingPage", false},
        {"ios", false, 900, "timingPage", false},
        {"android", false, 901, "timingPage", false},
        {"linux", false, 5000, "racePage", true},
        {"linux", true, 1, "racePage", true},
        {"ios", false, 901, "mainmenuPage", false},
        // The login page stays: the menu is reached through it, once the screens are loaded.
        {"ios", false, 901, "loginPage", false},
        {"linux", false, 5000, "loginPage", false},
        {"linux", true, 1, "loginPage", false},
    };
    for (const Case& c : cases) {
        restart();
        buildAndSetUp({c.platform, c.simulator});
        frame->SetInterface(INTERFACE_F12016);
        // Leaves the start of the cycle, so that the index being set back to PAGE_FIRST is visible
        // below.
        frame->processSignalFunc(4);
        scenes.current = c.scene;
        scenes.gotos.clear();
        frame->onSystemEvent("applicationSuspend");
        // The absence is measured on the wall clock between suspend and resume, not on the timer
        // clock that the touch tests advance.
        wallClock += c.awaySeconds;
        frame->onSystemEvent("applicationResume");
        if (c.toMenu) {
            EXPECT_EQ(scenes.gotos, (std::vector<Goto>{Goto{"mainmenuPage", 0}})) << c.platform << c.awaySeconds;
            EXPECT_EQ(frame->pageIndex(), PAGE_FIRST);
        } else {
            EXPECT_TRUE(scenes.gotos.empty()) << c.platform << " " << c.awaySeconds << " " << c.scene;
        }
    }
}

TEST_F(FrameTest, PageTurnsAreIgnoredWhileTheScreensReload)
{
    buildAndSetUp({"android", false});
    bool reloading = true;
    // The check captures the flag by reference, so the frame asks anew at each turn and the test
    // can end the reload later by changing the variable.
    frame->setReloadingCheck([&] { return reloading; });
    frame->SetInterface(INTERFACE_F12016);
    frame->addKeyToKeyMap("f9", SIGNAL_TIMING_PAGE);
    scenes.current = "reloadScenes";
    scenes.gotos.clear();

    struct Case
    {
        const char* name;
        std::function<void()> turn;
        bool consumed = true;
    };
    const Case cases[] = {
        {"jump", [&] { frame->processSignalFunc(SIGNAL_RACE_PAGE); }},
        {"next", [&] { frame->processSignalFunc(SIGNAL_NEXT_PAGE); }},
        {"previous", [&] { frame->processSignalFunc(SIGNAL_PREV_PAGE); }},
        {"hand-over", [&] { frame->GOTONEXTPAGE(); }},
        {"mapped key",
         [&] {
             // The key stays consumed although its turn is refused, so it is not passed on while
             // the screens reload.
             EXPECT_TRUE(frame->onKeyEvent(key("f9", KeyPhase::Down)));
             EXPECT_TRUE(frame->onKeyEvent(key("f9", KeyPhase::Up)));
         }},
        {"back key",
         [&] {
             EXPECT_TRUE(frame->onKeyEvent(key("back", KeyPhase::Down)));
             EXPECT_TRUE(frame->onKeyEvent(key("back", KeyPhase::Up)));
         }},
        {"tap",
         [&] {
             EXPECT_FALSE(frame->runtimeTouchHandler(touch(TouchPhase::Ended)));
             // A tap is refused only when its delayed turn comes due, so without this step there
             // would be no log line to count.
             time.advance(1);
         }},
    };
    for (const Case& c : cases) {
        test::LogCapture log;
        c.turn();
        EXPECT_TRUE(scenes.gotos.empty()) << c.name;
        // The count is exact: a key pressed and released is two events but may log only one
        // refusal.
        EXPECT_EQ(log.count("[MAIN] screens are reloading, ignoring"), 1) << c.name;
    }
    {
        // Not a turn: the layout steps are the page's, and a function without a page is ignored as ever.
        test::LogCapture log;
        frame->processSignalFunc(SIGNAL_NEXT_LAYOUT);
        EXPECT_EQ(log.count("[MAIN] screens are reloading"), 0);
    }

    // A long absence ends during the reload: the reload ends on the menu itself.
    restart();
    // The platform is no longer Android, because there a long absence would not lead to the menu
    // in the first place. The new frame also needs its own reloading check.
    buildAndSetUp({"ios", false});
    frame->setReloadingCheck([&] { return reloading; });
    frame->SetInterface(INTERFACE_F12016);
    scenes.current = "reloadScenes";
    scenes.gotos.clear();
    frame->onSystemEvent("applicationSuspend");
    wallClock += 901;
    frame->onSystemEvent("applicationResume");
    EXPECT_TRUE(scenes.gotos.empty());

    // Once the reload is over the same turns work again.
    reloading = false;
    scenes.current = "mainmenuPage";
    frame->processSignalFunc(SIGNAL_RACE_PAGE);
    EXPECT_EQ(scenes.gotos, (std::vector<Goto>{Goto{"racePage", 0}}));
}

TEST_F(FrameTest, ResumeReachesTheDataCallbacksBeforeTheReceiverIsDrainedAndRestarted)
{
    buildAndSetUp();
    frame->SetInterface(INTERFACE_PCARS2);
    receiver.calls.clear();
    events.clear();
    // The callback writes event types into the receiver's own call list, so one list shows how the
    // two interleave. The resume event has to come before "flush", and the interface change before
    // the receiver is stopped and started again.
    auto order = makeDataCallback([&](const HubEvent& e) { receiver.calls.push_back(e.type); });
    core->addCallback(order);

    frame->onSystemEvent("applicationSuspend");
    frame->onSystemEvent("applicationStart");
    frame->onSystemEvent("applicationOpen");
    frame->onSystemEvent("applicationResume");
    // Of the four system events, only suspend and resume are passed on to the packets; start and
    // open are not.
    EXPECT_EQ(packets.systemEvents, (std::vector<std::string>{"applicationSuspend", "applicationResume"}));
    EXPECT_EQ(receiver.calls, (std::vector<std::string>{"ResumeFromSuspend", "flush", "InterfaceChange", "stop",
                                                        "start 5606 20", "raw", "startUDPListener"}));
}

TEST_F(FrameTest, ExitEndsTheAppOnlyOnAndroid)
{
    buildAndSetUp({"linux", false});
    frame->onSystemEvent("applicationExit");
    EXPECT_EQ(exits, 0);
    restart();
    buildAndSetUp({"android", false});
    // The Linux run above left the counter at 0, so the 1 expected next comes from this event
    // alone.
    frame->onSystemEvent("applicationExit");
    EXPECT_EQ(exits, 1);
}

} // namespace
} // namespace velkor
