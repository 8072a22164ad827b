/*
 * Covers the controls of the options tabs against the settings store: what they show on opening,
 * what a tap writes and what waits for OK. Boxes and choices store their key at once and redraw by
 * switching frame, whereas the nine sliders keep their value until OK stores them. OK also
 * refreshes the disabled pages. Most cases share one rig and reopen the page to see stored values
 * read in again; the table of beep cases and the touch cases build a fresh rig per round, so no
 * setting leaks between them. Alerts go to a fake service whose buttons are pressed by number,
 * counted from 1.
 */
#include "OptionsFixture.h"

#include "app/FrameContext.h"
#include "model/Constants.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_DropdownList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace velkor::menu {
namespace {

using testing::OptionsTest;

std::string sliderText(OptionsPage* o, const std::string& key)
{
    return o->tabs().slider(key)->valueText()->text().toStdString();
}

// Walks through one visit to the page: the look on an empty store, a tap that stores at once, then
// OK, which writes the sliders. The checks for null values have to come before ok(), since the
// sliders' defaults are in the store afterwards.
TEST_F(OptionsTest, AnEmptyStoreShowsTheDefaultsAndOkStoresTheNineSliders)
{
    start();
    OptionsPage* o = open();
    OptionsTabs& tabs = o->tabs();
    EXPECT_EQ(tabs.speed.first->frame(), 2) << "km/h";
    EXPECT_EQ(tabs.speed.second->frame(), 3);
    EXPECT_EQ(tabs.pressure.first->frame(), 12) << "psi";
    EXPECT_EQ(tabs.temperature.first->frame(), 14) << "degrees C";
    // Frame 2 is the box of a page that is shown. The name pictures go in pairs with the even
    // frame for a shown page, so a remainder of 0 covers every row.
    for (const auto& row : tabs.pages) {
        EXPECT_EQ(row.box->frame(), 2) << row.key;
        EXPECT_EQ(row.name->frame() % 2, 0) << row.key;
    }
    EXPECT_EQ(tabs.clockBox->frame(), 1);
    EXPECT_EQ(tabs.clockFormat.first->frame(), 28) << "12 hours";
    EXPECT_EQ(tabs.keepAliveBox->frame(), 1);
    EXPECT_EQ(tabs.legacyBox->frame(), 1);
    EXPECT_EQ(tabs.beepBox->frame(), 1);
    // A sound box has three looks: 1 is not chosen, 2 is chosen with the beep on and 3 is chosen
    // with the beep off.
    EXPECT_EQ(tabs.soundABox->frame(), 3) << "sound A chosen, dimmed while the beep is off";
    EXPECT_EQ(tabs.soundBBox->frame(), 1);
    EXPECT_EQ(tabs.trackingBox->frame(), 2) << "automatic tracking";
    EXPECT_EQ(tabs.trackingCaption->frame(), 18);
    EXPECT_EQ(tabs.gapChoices[0]->frame(), 2);
    EXPECT_EQ(tabs.tyreWear.first->frame(), 26) << "100 %";
    EXPECT_EQ(sliderText(o, "ShiftIndicatorBGBrightness"), "40%");
    EXPECT_EQ(sliderText(o, "FuelWarningLapsLeft"), "5 Laps Left");
    EXPECT_EQ(sliderText(o, "FuelCriticalLapsLeft"), "2 Laps Left");
    // The slider holds 30 and the label multiplies it: 30 * 3.2 = 96 km/h, and 80 * 3.2 = 256 km/h
    // on the next line.
    EXPECT_EQ(sliderText(o, "MapMinAutoSpeed"), "96 km/h");
    EXPECT_EQ(sliderText(o, "MapMaxAutoSpeed"), "256 km/h");
    // Zooms and markers are stored as factors and shown in percent, so 4 reads as 400% and 1.5 as
    // 150%.
    EXPECT_EQ(sliderText(o, "MapMaxAutoZoom"), "400%");
    EXPECT_EQ(sliderText(o, "MapMinAutoZoom"), "200%");
    EXPECT_EQ(sliderText(o, "MapMaxAutoMarker"), "150%");
    EXPECT_EQ(sliderText(o, "MapMinAutoMarker"), "100%");
    for (const std::string& key : OptionsTabs::sliderKeys())
        EXPECT_TRUE(config().getValue(key).is_null()) << key << " is stored by OK only";
    // Nothing read without a default was stored.
    EXPECT_TRUE(config().getValue("useMph").is_null());
    EXPECT_TRUE(config().getValue("EnableShiftBeep").is_null());

    tap(tabs.pages[1].name); // race page hidden
    EXPECT_TRUE(config().isOn(keys::HidePageRace));
    EXPECT_EQ(tabs.pages[1].box->frame(), 1);
    // The tap has stored the flag, but the list of disabled pages is not rebuilt until OK.
    EXPECT_FALSE(t.app->globals().isPageDisabled("racePage"));
    ok();
    const std::vector<nlohmann::json> expected = {40, 5, 2, 2, 4, 30, 80, 1, 1.5};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const nlohmann::json stored = config().getValue(OptionsTabs::sliderKeys()[i]);
        // Comparing the dumped text also checks the number's type. As JSON values 1 and 1.0 are
        // equal, but they dump as "1" and "1.0", so a whole number must be stored without a
        // fraction.
        EXPECT_EQ(stored.dump(), expected[i].dump()) << OptionsTabs::sliderKeys()[i];
    }
    EXPECT_TRUE(t.app->globals().isPageDisabled("racePage")) << "OK refreshed the disabled pages";
}

// Recovers the order of the writes by comparing the settings file with its previous content each
// time the hook runs. This works because every slider is written on its own: had two keys arrived
// in one write, they would show up in the alphabetical order of the JSON object.
TEST(OptionsSliders, OkStoresTheNineKeysInItsOrder)
{
    QTemporaryDir dir;
    std::vector<std::string> order;
    nlohmann::json last = nlohmann::json::object();
    // The hook sees each file before it is replaced: the last write shows in the file itself.
    const auto changed = [&](const QString& path) {
        QFile f(path);
        // There may be no file yet when the hook first runs, and then there is nothing to compare.
        if (!f.open(QIODevice::ReadOnly))
            return true;
        // The last argument turns off exceptions: broken text gives a discarded value, which the
        // is_object test below leaves out.
        const nlohmann::json now = nlohmann::json::parse(f.readAll().toStdString(), nullptr, false);
        if (now.is_object()) {
            for (const auto& [k, v] : now.items()) {
                // A key counts when it is new or its value differs, so writing the same value
                // again would not be seen.
                if (!last.contains(k) || last[k] != v)
                    order.push_back(k);
            }
            last = now;
        }
        return true;
    };
    // The directory, the order list and the last content are declared earlier, so they outlive the
    // config that works with them through the hook.
    ConfigManager config(
        dir.path(), [] { return 0; }, changed);
    platform::DisplayContext display;
    platform::FakeAlertService alerts;
    widgets::WidgetContext ctx{display};
    platform::DisplayGroup root;
    std::array<platform::DisplayGroup*, 6> layers{};
    for (auto*& l : layers)
        l = new platform::DisplayGroup(&root);
    OptionsTabs tabs(config, alerts, ctx, {}, layers);
    // Reading in comes first, so that the sliders hold the defaults of the empty store when they
    // are written.
    tabs.readIn();
    tabs.storeSliders();
    // The hook is called by hand once more because the ninth key was written after its last run.
    changed(QDir(dir.path()).filePath(ConfigManager::SettingsFileName));
    EXPECT_EQ(order, std::vector<std::string>(OptionsTabs::sliderKeys().begin(), OptionsTabs::sliderKeys().end()));
}

// Switching the unit changes the factor of the label and nothing else. The slider stays at 30 and
// reads 30 * 2 = 60 mph in place of 30 * 3.2 = 96 km/h, so the stored value does not depend on the
// unit.
TEST_F(OptionsTest, MphRelabelsTheSpeedSlidersAtOnceAndLeavesTheirValues)
{
    start();
    OptionsPage* o = open();
    tap(o->tabs().speed.second);
    EXPECT_TRUE(config().isOn(keys::UseMph));
    EXPECT_FALSE(o->tabs().useKph());
    EXPECT_EQ(sliderText(o, "MapMinAutoSpeed"), "60 mph");
    EXPECT_EQ(sliderText(o, "MapMaxAutoSpeed"), "160 mph");
    EXPECT_EQ(o->tabs().slider("MapMinAutoSpeed")->getValue(), 30);
    ok();
    EXPECT_EQ(config().getValue("MapMinAutoSpeed"), 30);
    // Read in with mph stored.
    o = open();
    EXPECT_EQ(sliderText(o, "MapMaxAutoSpeed"), "160 mph");
    // Frame 4 is the chosen look of the mph choice; on an empty store it showed 3.
    EXPECT_EQ(o->tabs().speed.second->frame(), 4);
}

// Both sound boxes flip the same flag, ShiftBeepSoundB, so a tap on either one moves the choice to
// the other. The beep box flips its own flag but changes the look of the chosen sound, between 2
// and 3, which is why all three frames are compared after each tap.
TEST_F(OptionsTest, BeepAndSoundBoxesStoreAndRedrawAllThree)
{
    struct Case
    {
        // Null stands for a key that is not stored, which reads as off.
        nlohmann::json beep;
        nlohmann::json soundB;
        const char* box;
        bool beepAfter;
        bool soundBAfter;
        std::array<int, 3> frames; // beep, A, B
    };
    // In the third case the beep is on and A is chosen. Tapping A sets the B flag, the beep box
    // stays at 2, A drops to 1 and B takes 2, the undimmed look.
    const Case cases[] = {
        {nullptr, nullptr, "A", false, true, {1, 1, 3}}, // the chosen sound's box chooses the other
        {nullptr, nullptr, "B", false, true, {1, 1, 3}}, {true, false, "A", true, true, {2, 1, 2}},
        {true, true, "B", true, false, {2, 2, 1}},       {false, false, "beep", true, false, {2, 2, 1}},
        {true, true, "beep", false, true, {1, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.beep.dump() + " " + c.soundB.dump());
        testing::OptionsRig r;
        nlohmann::json settings = nlohmann::json::object();
        if (!c.beep.is_null())
            settings["EnableShiftBeep"] = c.beep;
        if (!c.soundB.is_null())
            settings["ShiftBeepSoundB"] = c.soundB;
        r.start(settings);
        OptionsPage* o = r.open({{"page", PAGE_LITEHUD}});
        OptionsTabs& tabs = o->tabs();
        const std::string box = c.box;
        r.tap(box == "A" ? tabs.soundABox : box == "B" ? tabs.soundBBox : tabs.beepBox);
        EXPECT_EQ(r.config().isOn(keys::EnableShiftBeep), c.beepAfter);
        EXPECT_EQ(r.config().isOn(keys::ShiftBeepSoundB), c.soundBAfter);
        // The outer parentheses keep the commas of the array from being taken as separate macro
        // arguments.
        EXPECT_EQ((std::array<int, 3>{tabs.beepBox->frame(), tabs.soundABox->frame(), tabs.soundBBox->frame()}),
                  c.frames);
    }
}

// Values outside a slider's range are pulled to the nearest end when read in: 0.1 becomes 0.2, 5
// becomes 4 and the marker's 2.3 becomes 1.5. The store keeps the old numbers until OK writes the
// clamped ones. Manual tracking, by contrast, changes only the look of the map controls.
TEST_F(OptionsTest, StoredZoomsShowClampedAndManualTrackingDimsTheMapControls)
{
    start({{"MapMaxAutoZoom", 0.1}, {"MapMinAutoZoom", 5}, {"MapMinAutoMarker", 2.3}});
    OptionsPage* o = open({{"page", PAGE_MAP}});
    OptionsTabs& tabs = o->tabs();
    EXPECT_EQ(sliderText(o, "MapMaxAutoZoom"), "20%");
    EXPECT_EQ(sliderText(o, "MapMinAutoZoom"), "400%");
    EXPECT_EQ(sliderText(o, "MapMinAutoMarker"), "150%");
    EXPECT_DOUBLE_EQ(tabs.slider("MapMinAutoSpeed")->alpha(), 1);

    // The caption works like its box; the second tap, after the page is reopened, goes to the box
    // instead.
    tap(tabs.trackingCaption);
    EXPECT_TRUE(config().isOn(keys::ManualMapTracking));
    EXPECT_EQ(tabs.trackingCaption->frame(), 17);
    EXPECT_EQ(tabs.trackingBox->frame(), 1);
    for (const char* key : {"MapMinAutoSpeed", "MapMaxAutoSpeed", "MapMinAutoZoom", "MapMaxAutoZoom",
                            "MapMinAutoMarker", "MapMaxAutoMarker"})
        EXPECT_DOUBLE_EQ(tabs.slider(key)->alpha(), 0.2) << key;
    EXPECT_EQ(tabs.mapCaptions.size(), 5u);
    for (const platform::DisplayObject* c : tabs.mapCaptions)
        EXPECT_DOUBLE_EQ(c->alpha(), 0.2);
    // The boxes are dimmed less than the sliders and captions, to 0.5 and not 0.2.
    for (const platform::DisplayRect* b : tabs.mapBoxes)
        EXPECT_DOUBLE_EQ(b->alpha(), 0.5);
    // Unrelated sliders keep their look.
    EXPECT_DOUBLE_EQ(tabs.slider("FuelWarningLapsLeft")->alpha(), 1);
    // The value is set by code and not by touch, so this says nothing about whether a dimmed
    // slider can be dragged.
    tabs.slider("MapMaxAutoSpeed")->setValue(95);
    ok();
    EXPECT_EQ(config().getValue("MapMaxAutoSpeed"), 95) << "a dimmed slider is still stored";
    EXPECT_EQ(config().getValue("MapMaxAutoZoom"), 0.2);
    EXPECT_EQ(config().getValue("MapMinAutoZoom"), 4);
    EXPECT_EQ(config().getValue("MapMinAutoMarker"), 1.5);

    // The manual flag is now in the store, so the new page must dim its controls while reading in,
    // with no tap.
    o = open({{"page", PAGE_MAP}});
    EXPECT_DOUBLE_EQ(o->tabs().slider("MapMinAutoSpeed")->alpha(), 0.2) << "read in dimmed";
    tap(o->tabs().trackingBox);
    EXPECT_DOUBLE_EQ(o->tabs().slider("MapMinAutoSpeed")->alpha(), 1);
}

// Goes through the tabs in order, with the next arrow bringing up each tab before its controls are
// tapped. No ok() is called, so each key found in the store was written by the tap itself.
TEST_F(OptionsTest, TogglesAndChoicesAreStoredAtOnce)
{
    start();
    OptionsPage* o = open();
    OptionsTabs& tabs = o->tabs();
    tap(tabs.pressure.second);
    tap(tabs.temperature.second);
    tap(tabs.clockFormat.second);
    tap(tabs.keepAliveBox);
    tap(tabs.legacyBox);
    // The box hides the page here, and the tap on the name further down shows it again: both flip
    // one flag.
    tap(tabs.pages[5].box);
    EXPECT_TRUE(config().isOn(keys::UseBar));
    EXPECT_EQ(tabs.pressure.second->frame(), 10);
    EXPECT_TRUE(config().isOn(keys::UseDegF));
    EXPECT_TRUE(config().isOn(keys::Clock24Hour));
    EXPECT_FALSE(config().isOn(keys::ShowClock)) << "the clock format works while the clock is off";
    EXPECT_TRUE(config().isOn(keys::UDPCompatibilityMode));
    EXPECT_TRUE(config().isOn(keys::LegacyNetworkMode));
    EXPECT_TRUE(config().isOn(keys::HidePageMap));
    // Row 5 is hidden now, so its name has the odd frame of its pair.
    EXPECT_EQ(tabs.pages[5].name->frame(), 11);
    tap(tabs.pages[5].name);
    EXPECT_FALSE(config().isOn(keys::HidePageMap));

    tap(o->nextArrow);
    tap(o->nextArrow); // tab 3
    tap(tabs.hideShiftBox);
    tap(tabs.hideTyreBox);
    EXPECT_TRUE(config().isOn(keys::HideShiftIndicator));
    EXPECT_TRUE(config().isOn(keys::HideTyreIndicator));
    tap(o->nextArrow); // tab 5
    tap(tabs.gapChoices[2]);
    // The index of the choice is stored as a number, not as an on or off flag.
    EXPECT_EQ(config().getValue(keys::ShowGapRelativeTo), 2);
    EXPECT_EQ(tabs.gapChoices[0]->frame(), 1);
    // Each choice owns two frames, the even one for chosen. Choice 0 goes from 2 back to 1, and
    // choice 2 shows 2 * 2 + 2 = 6.
    EXPECT_EQ(tabs.gapChoices[2]->frame(), 6);
    tap(tabs.asciiBox);
    EXPECT_TRUE(config().isOn(keys::UseAsciiStrings));
    tap(o->nextArrow); // tab 6
    tap(tabs.tyreWear.second);
    EXPECT_TRUE(config().isOn(keys::HalfTyreWear));
    EXPECT_EQ(tabs.tyreWear.second->frame(), 24);
}

TEST_F(OptionsTest, ReadingPBsFromTheGameWarnsWhenSwitchedOnOnly)
{
    start();
    OptionsPage* o = open({{"page", PAGE_TIMING}});
    tap(o->tabs().readPBsBox);
    EXPECT_TRUE(config().isOn(keys::ReadPBsFromGame));
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Warning");
    EXPECT_EQ(t.fakes.alerts.alerts[0].buttons, (std::vector<std::string>{"OK"}));
    tap(o->tabs().readPBsBox);
    EXPECT_FALSE(config().isOn(keys::ReadPBsFromGame));
    // The count stays at 1, so switching off raised no second alert.
    EXPECT_EQ(t.fakes.alerts.alerts.size(), 1u);
}

// Personal bests are kept per game, and the interface set on the frame picks whose records are
// read, written or cleared. Two games get a record for the same track and car, so clearing too
// much would show. The interface is switched back before each look at the other game's record.
TEST_F(OptionsTest, ResetPBsAsksAndClearsTheSelectedGameOnly)
{
    start();
    t.app->frame().SetInterface(INTERFACE_F12018);
    // The lap time is the sum of the three sectors: 20 + 30 + 30 = 80, and 81 for the other game.
    ASSERT_TRUE(config().setPB("monza", "car", 80, 20, 30, 30));
    t.app->frame().SetInterface(INTERFACE_PCARS2);
    ASSERT_TRUE(config().setPB("monza", "car", 81, 20, 30, 31));
    const QString path =
        QDir(QString::fromStdString(t.fakes.directories.documents().string())).filePath("laptimes.json");
    // A file that can't be opened gives an empty array.
    const auto bytes = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    // Without this check two failed reads would compare equal, and the Cancel case would pass with
    // no file at all.
    ASSERT_FALSE(before.isEmpty());

    OptionsPage* o = open({{"page", PAGE_TIMING}});
    tap(o->tabs().resetPBs->background());
    ASSERT_EQ(t.fakes.alerts.alerts.size(), 1u);
    EXPECT_EQ(t.fakes.alerts.alerts[0].title, "Timing");
    EXPECT_EQ(t.fakes.alerts.alerts[0].message,
              "Are you sure you want to reset all Personal Best lap times stored in the app?");
    EXPECT_EQ(t.fakes.alerts.alerts[0].buttons, (std::vector<std::string>{"Cancel", "OK"}));
    // Buttons count from 1 in the order of the alert's list, so 1 is Cancel and 2 is OK.
    t.fakes.alerts.press(1);
    EXPECT_EQ(bytes(), before) << "Cancel leaves the file byte for byte";
    tap(o->tabs().resetPBs->background());
    t.fakes.alerts.press(2);
    // A lap time of 0 means that no record is stored.
    EXPECT_EQ(config().getPB("monza", "car").laptime, 0);
    t.app->frame().SetInterface(INTERFACE_F12018);
    EXPECT_EQ(config().getPB("monza", "car").laptime, 80) << "another game's records stay";

    // With no interface selected, confirming must leave the records alone as well.
    t.app->frame().SetInterface(INTERFACE_NONE);
    tap(o->tabs().resetPBs->background());
    t.fakes.alerts.press(2);
    t.app->frame().SetInterface(INTERFACE_F12018);
    EXPECT_EQ(config().getPB("monza", "car").laptime, 80) << "no game selected: no game's records go";
}

} // namespace
} // namespace velkor::menu

namespace velkor::menu {
namespace {

// The sliders map touches from the stage centre: dragging a thumb to the track's right end gives the highest value
// on the reference screen and on a wider one, and OK stores it.
TEST(OptionsSliderTouch, ADragToTheTracksEndGivesTheHighestValueOnEveryScreen)
{
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        testing::OptionsRig r;
        // The screen size comes first because the pixels per unit are worked out from the stage,
        // and both are in place before the app starts.
        r.t.stage.setScreenSize(size);
        r.t.display.setPixelsPerUnit(r.t.stage.devicePixelsPerContentUnit());
        r.start();
        OptionsPage* o = r.open({{"page", PAGE_LITEHUD}});
        widgets::UIControl_Slider* s = o->tabs().slider(keys::FuelWarningLapsLeft.name);
        const QPointF from = testing::centreOf(s->thumb());
        // The right edge is taken in the track's own coordinates and turned into content
        // coordinates, which is what the touch input receives.
        const QPointF end = s->track()->localToContent(QPointF(s->track()->boundingRect().right(), 0));
        r.t.input.touch(platform::TouchPhase::Began, 1, from);
        // Going 20 units past the end shows that the value stops at the highest one, 10.
        r.t.input.touch(platform::TouchPhase::Moved, 1, end + QPointF(20, 0));
        r.t.input.touch(platform::TouchPhase::Ended, 1, end + QPointF(20, 0));
        EXPECT_EQ(s->getValue(), 10);
        // The thumb has moved, so its centre is worked out anew for the second drag.
        r.t.input.touch(platform::TouchPhase::Began, 1, testing::centreOf(s->thumb()));
        // The track's own origin lies at its middle, so (0, 0) is the halfway point and not the
        // left end.
        r.t.input.touch(platform::TouchPhase::Moved, 1, s->track()->localToContent(QPointF(0, 0)));
        r.t.input.touch(platform::TouchPhase::Ended, 1, s->track()->localToContent(QPointF(0, 0)));
        const double middle = s->getValue();
        // With 10 at the right end and whole laps, the halfway value is 5 or 6. Both lie 0.5 from
        // 5.5, and the tolerance of 0.51 lets either through.
        EXPECT_NEAR(middle, 5.5, 0.51) << "the middle of the track";
        r.ok();
        EXPECT_EQ(r.config().getValue(keys::FuelWarningLapsLeft), middle);
    }
}

} // namespace
} // namespace velkor::menu
