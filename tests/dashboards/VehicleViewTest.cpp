// The vehicle page's per-game views and its two orientations.

#include "DashboardRig.h"

#include "dashboards/VehicleView.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Gauge.h"
#include "widgets/UIControl_TBC.h"

namespace velkor::dashboards {
namespace {

/// The element's own visibility (a hidden page hides everything on it).
bool shown(const platform::DisplayObject* o)
{
    // A null element counts as hidden, so a missing one fails where it should be seen but passes
    // where it should not.
    return o != nullptr && o->isVisibleTo(o->parentItem());
}

// Places are in the parent's coordinates. A null element gives a place far off the stage, so it
// fails the comparison instead of crashing the test.
QPointF at(const platform::DisplayObject* o)
{
    return o != nullptr ? o->pos() : QPointF(-9999, -9999);
}

/// What the page shows of each view group, read from its elements.
struct Seen
{
    // The order of these flags is a contract: seen(), the case table and operator<< fill or print
    // them by position, so a new flag must go to the same place in each.
    bool steering, temperatures, brakes, absLamp, names, compound, bias, pressures, grip, tyreTemps;
    bool operator==(const Seen&) const = default;
};

// GoogleTest prints a mismatch through this, as ten digits in the order of the fields; the
// baseline view reads 1111100101.
std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << s.steering << s.temperatures << s.brakes << s.absLamp << s.names << s.compound << s.bias << s.pressures
              << s.grip << s.tyreTemps;
}

// Each flag is read from a few sample elements joined with &&, so false says that at least one
// sample is hidden, not that the whole group is. For the wheel texts, elements 0 and 3 represent
// the set.
Seen seen(const VehicleCar& c)
{
    return {shown(c.steeringBar) && shown(c.steeringPtr),
            shown(c.tempAmb) && shown(c.tempTrack) && shown(c.ambientCaption) && shown(c.trackCaption),
            shown(c.brakeDisc[3]) && shown(c.brakeText[0]),
            shown(c.absGauge),
            shown(c.carName) && shown(c.trackName),
            shown(c.tyreType),
            shown(c.brakeBias),
            shown(c.kpaText[0]) && shown(c.kpaText[3]),
            shown(c.gripText[0]) && shown(c.gripText[3]),
            shown(c.tempText[0]) && shown(c.tempText[3])};
}

class VehicleViewTest : public test::DashboardRig
{
};

TEST_F(VehicleViewTest, EachGameShowsItsElementsAtOnceOnInterfaceChange)
{
    struct Case
    {
        int code;
        Seen expected;
        int offset;
        const char* logLine; // nullptr: the baseline alone
        bool raised = false;
    };
    // The view of a game without one of its own: everything but compound, brake bias and grip. A
    // game can match it here and still differ in the rpm offset, as F1 2018 does.
    const Seen base{true, true, true, true, true, false, false, true, false, true};
    // Ordered so that a game follows the ones whose view it must undo (F1 2016 hides the tyre temperatures, AC
    // raises the temperature figures).
    const Case cases[] = {
        {INTERFACE_NONE, base, 0, nullptr},
        {INTERFACE_F12016,
         {true, false, true, true, true, false, false, true, false, false},
         -1500,
         "setViewForF12016"},
        {INTERFACE_AMS, base, 0, nullptr},
        {INTERFACE_AC, {true, true, true, true, true, true, false, true, false, true}, 0, "setViewForAC", true},
        {INTERFACE_F12018, base, -1300, "setViewForF12018"},
        {INTERFACE_F12017, {true, false, true, true, true, false, false, true, false, true}, -1300, "setViewForF12017"},
        {INTERFACE_R3E, {false, false, true, false, false, true, true, true, false, true}, 0, "setViewForR3E"},
        {INTERFACE_RF2, {true, false, true, true, true, true, true, true, false, true}, 0, "setViewForRF2"},
        {INTERFACE_IR, {true, true, false, true, true, false, false, true, false, true}, 0, "setViewForIR", true},
        {INTERFACE_FM7, {true, false, true, true, true, false, false, true, false, true}, 0, "setViewForFM7"},
        {INTERFACE_PCARS, {true, true, true, true, true, false, false, false, true, true}, 0, "setViewForPCARS"},
        {INTERFACE_PCARS2, base, 0, nullptr},
        {INTERFACE_PCARS2_SHAREDMEM, base, 0, nullptr},
        {INTERFACE_ACC, {true, true, true, true, true, true, false, true, false, true}, 0, "setViewForAC", true},
    };
    VehiclePage& page = vehicle(); // hidden: its view follows every interface change at once
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(page.car().brakeDisc[0]->tint(), (platform::Color{0.65, 0.65, 1, 1})) << "before the first update";
    const double HW = globals.HALF_WIDTH;
    const double HH = globals.HALF_HEIGHT;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A new capture for each game, so a line logged for an earlier one cannot satisfy the
        // checks below.
        velkor::test::LogCapture log;
        selectGame(c.code);
        EXPECT_EQ(seen(page.car()), c.expected);
        EXPECT_EQ(page.maxRPMOffset(), c.offset);
        EXPECT_TRUE(log.contains("$$$$$$$ changing view.. interface = " + std::to_string(c.code)));
        // Expected for every game, also for those with a view of their own, since going back to
        // the baseline is what clears the previous game's changes.
        EXPECT_TRUE(log.contains("[VehiclePage] - setViewDefault"));
        if (c.logLine) {
            EXPECT_TRUE(log.contains(std::string("[VehiclePage] - ") + c.logLine));
        }
        // With HH at 320 the ambient figure moves from y 266 to 255 and the track caption from 296
        // to 280. The places are checked even for games that hide these elements.
        EXPECT_EQ(at(page.car().tempAmb), QPointF(HW - 133, c.raised ? HH - 65 : HH - 54));
        EXPECT_EQ(at(page.car().trackCaption), QPointF(HW - 46, c.raised ? HH - 40 : HH - 24));
        EXPECT_TRUE(shown(page.car().tcsGauge) && shown(page.car().escGauge)) << "in every view";
    }
}

// The toggle is set before the page is built, yet the page stays in landscape until it is shown.
// The layer is then turned by 90 degrees, so on a 960 by 640 stage its x runs from -320 to 320 and
// its y from -480 to 480; the expected places are in those turned coordinates.
TEST_F(VehicleViewTest, PortraitLayout)
{
    selectGame(INTERFACE_F12018);
    config.setToggle(keys::UsePortraitForCar, true);
    VehiclePage& page = vehicle();
    const VehicleCar& c = page.car();
    EXPECT_FALSE(page.portrait()) << "create lays the page out in landscape";
    showVehicle();
    ASSERT_TRUE(page.portrait());
    EXPECT_EQ(c.carLayer->rotation(), 90);
    // Gives -120, from which the car, the wheels and their texts are measured: the front wheel is
    // at -120 - 237 = -357.
    const double cy = -480 + 360; // the drawing's centre on a 960-wide stage
    EXPECT_EQ(at(c.drivetrain), QPointF(0, cy));
    EXPECT_EQ(at(c.gear), QPointF(0, cy));
    EXPECT_EQ(at(c.speed), QPointF(-92, cy));
    EXPECT_EQ(at(c.speedUnit), QPointF(-104, cy + 50));
    EXPECT_EQ(at(c.tbc), QPointF(170, cy - 50));
    EXPECT_EQ(at(c.rpm), QPointF(170, cy + 64));
    EXPECT_EQ(at(c.frontWheel[0]), QPointF(-148, cy - 237));
    EXPECT_EQ(at(c.lock[3]), QPointF(146, cy + 257));
    EXPECT_EQ(at(c.lockText[0]), QPointF(-148, cy - 237 + 102));
    EXPECT_EQ(at(c.kpaText[2]), QPointF(-146, cy + 257 - 80));
    EXPECT_EQ(at(c.tempText[1]), QPointF(148 + 36, cy - 237));
    EXPECT_EQ(at(c.steeringBar), QPointF(0, -480 + 16));
    EXPECT_EQ(at(c.steeringPtr), QPointF(0, -480 + 12));
    EXPECT_EQ(c.dashTempCarbon->rotation(), -90);
    EXPECT_EQ(at(c.dashTempCarbon), QPointF(0, 480 - 70));
    EXPECT_EQ(at(c.oilGauge), QPointF(-200, 380));
    EXPECT_EQ(at(c.waterGauge), QPointF(0, 380));
    EXPECT_EQ(at(c.fuelGauge), QPointF(200, 380));
    EXPECT_EQ(at(c.config), QPointF(-320 + 32, 230));
    EXPECT_EQ(at(c.orientation), QPointF(-320 + 112, 230));
    EXPECT_EQ(at(c.absGauge), QPointF(0, 230));
    EXPECT_EQ(at(c.tcsGauge), QPointF(-64, 230));
    EXPECT_EQ(at(c.escGauge), QPointF(64, 230));
    // The type is spelled out because the elements can be of different classes; each pointer
    // converts to the common base, which auto could not deduce.
    const std::initializer_list<const platform::DisplayObject*> sidePanels = {
        c.dashOWCarbon, c.carName,      c.lapBoard,     c.laps,     c.position,
        c.tempAmb,      c.brakeDisc[0], c.brakeText[0], c.tyreType, c.brakeBias};
    for (const platform::DisplayObject* side : sidePanels)
        EXPECT_FALSE(shown(side));
    EXPECT_TRUE(shown(c.steeringBar) && shown(c.absGauge) && shown(c.dashTempCarbon) && shown(c.kpaText[0]));
}

// R3E is used because its view differs from the baseline in both directions: it shows compound and
// brake bias, and hides the steering ruler and the ABS lamp. Each switch must therefore combine
// what the game hides with what the orientation hides.
TEST_F(VehicleViewTest, RotateIconSwitchesAndLandscapeRestoresEveryPlace)
{
    selectGame(INTERFACE_R3E);
    VehiclePage& page = vehicle();
    showVehicle();
    const VehicleCar& c = page.car();
    // Taken before the first switch and compared after the second, so a place that drifts on the
    // round trip is caught.
    const QPointF lamps[] = {at(c.tcsGauge), at(c.absGauge), at(c.escGauge)};
    const QPointF dials[] = {at(c.oilGauge), at(c.waterGauge), at(c.fuelGauge)};
    EXPECT_EQ(lamps[1], QPointF(-480 + 100, 210));
    EXPECT_TRUE(shown(c.tyreType) && shown(c.brakeBias)) << "R3E shows them in landscape";

    // Taps are in stage coordinates with the origin at the top left: (120, 600) is (-360, 280)
    // from the centre.
    tap(120, 600); // the rotate icon, landscape
    settle();
    EXPECT_EQ(scenes.currentSceneName(), "vehiclePage") << "a tap on the icon never turns the page";
    ASSERT_TRUE(page.portrait());
    EXPECT_TRUE(config.getValue(keys::UsePortraitForCar.name).get<bool>()) << "stored at once";
    EXPECT_FALSE(shown(c.steeringBar)) << "R3E hides the ruler in portrait too";
    EXPECT_FALSE(shown(c.absGauge));
    EXPECT_FALSE(shown(c.brakeBias) || shown(c.tyreType)) << "no side panel in portrait";

    // The icon at layer (-208, 230), turned a quarter clockwise: stage (480 - 230, 320 - 208).
    tap(250, 112);
    settle();
    ASSERT_FALSE(page.portrait());
    EXPECT_EQ(c.carLayer->rotation(), 0);
    EXPECT_EQ(at(c.tcsGauge), lamps[0]);
    EXPECT_EQ(at(c.absGauge), lamps[1]);
    EXPECT_EQ(at(c.escGauge), lamps[2]);
    EXPECT_EQ(at(c.oilGauge), dials[0]);
    EXPECT_EQ(at(c.waterGauge), dials[1]);
    EXPECT_EQ(at(c.fuelGauge), dials[2]);
    EXPECT_EQ(c.dashTempCarbon->rotation(), 180);
    EXPECT_EQ(at(c.dashTempCarbon), QPointF(480 - 54, 0));
    EXPECT_EQ(at(c.dashOWCarbon), QPointF(-480 + 110, 0));
    EXPECT_EQ(at(c.lapBoard), QPointF(480 - 100, -320 + 104));
    EXPECT_EQ(at(c.brakeDisc[3]), QPointF(480 - 46, 320 - 142));
    EXPECT_EQ(at(c.brakeText[0]), QPointF(480 - 134 + 26, 320 - 230 + 42));
    EXPECT_EQ(at(c.carName), QPointF(-480 + 4, -320 + 16));
    EXPECT_EQ(at(c.config), QPointF(-480 + 40, 320 - 40));
    EXPECT_EQ(at(c.drivetrain), QPointF(0, 0));
    EXPECT_EQ(at(c.steeringBar), QPointF(0, -320 + 16));
    EXPECT_TRUE(shown(c.dashOWCarbon) && shown(c.lapBoard) && shown(c.laps) && shown(c.brakeDisc[0]));
    // The baseline hides both, so seeing them again shows that R3E's own view is in force after
    // the return to landscape.
    EXPECT_TRUE(shown(c.tyreType) && shown(c.brakeBias));
    EXPECT_FALSE(config.getValue(keys::UsePortraitForCar.name).get<bool>());
}

// A wider stage moves the edges but not the car. Half of it is 568.5, so measuring from the edge
// would put the drivetrain at -568.5 + 360 = -208.5; the expected -120 is still -480 + 360. The
// dials do follow the edge, at 568.5 - 100 = 468.5.
TEST_F(VehicleViewTest, WideStagePortraitKeepsTheCarAndTheDialRow)
{
    globals.setStage(-88.5, 0, 1137, 640);
    selectGame(INTERFACE_PCARS2);
    config.setToggle(keys::UsePortraitForCar, true);
    VehiclePage& page = vehicle();
    showVehicle();
    const VehicleCar& c = page.car();
    const double HW = 1137 / 2.0;
    EXPECT_NEAR(at(c.drivetrain).y(), -120, 1) << "the same distance from the view's centre";
    EXPECT_NEAR(at(c.steeringBar).y(), -464, 1);
    EXPECT_EQ(at(c.oilGauge).y(), HW - 100) << "100 above the view's bottom edge";
    EXPECT_EQ(page.view().pos(), QPointF(HW - 88.5, 320)) << "the view centred on the stage";
}

TEST_F(VehicleViewTest, AbsentPortraitSettingIsStoredFalse)
{
    selectGame(INTERFACE_AMS);
    vehicle();
    showVehicle();
    // Compared as JSON and not read with get<bool>(), so a setting that was never written shows up
    // as a mismatch instead of an exception.
    EXPECT_EQ(config.getValue(keys::UsePortraitForCar.name), nlohmann::json(false));
    EXPECT_FALSE(vehicle().portrait());
}

TEST_F(VehicleViewTest, OptionsSetUnitsAndBandsWhenTheOverlayCloses)
{
    selectGame(INTERFACE_F12016);
    VehiclePage& page = vehicle();
    showVehicle();
    const VehicleCar& c = page.car();
    EXPECT_EQ(c.speedUnit->text(), "km/h");
    EXPECT_EQ(c.ambientCaption->text(), "Ambient \u00B0C");
    velkor::test::LogCapture log;
    tap(40, 600); // the options icon
    ASSERT_EQ(optionsOpened.size(), 1u);
    EXPECT_EQ(optionsOpened[0], (nlohmann::json{{"page", PAGE_CAR}}));
    EXPECT_TRUE(log.contains("config pressed"));
    // Changed while the overlay is open; the labels are read only after hideOverlay(), which makes
    // the page take over the new options.
    config.setToggle(keys::UseMph, true);
    config.setToggle(keys::UseDegF, true);
    scenes.hideOverlay();
    EXPECT_EQ(c.speedUnit->text(), "mph");
    // The F1 2016 view hides these captions, but their text must still follow the unit.
    EXPECT_EQ(c.ambientCaption->text(), "Ambient \u00B0F");
    EXPECT_EQ(c.trackCaption->text(), "Track \u00B0F");
    EXPECT_EQ(c.oilGauge->unitCaption()->text(), "\u00B0F");
    // The band is converted with the unit, not just the labels: 500 × 1.8 + 32 = 932.
    EXPECT_EQ(page.options().brakeBand.low, 932);
    EXPECT_TRUE(log.contains("[VehiclePage] updateOptions - useKph = false, useDegF = true, useBar = false"));
}

TEST_F(VehicleViewTest, SceneHandlersLog)
{
    selectGame(INTERFACE_FM7);
    // Capture starts before vehicle(), because building the page logs the create line. The calls
    // below take the page through its whole life: built, shown, left for another page, removed.
    // Only the presence of the lines is checked, not their order.
    velkor::test::LogCapture log;
    vehicle();
    showVehicle();
    showRacePage();
    scenes.removeScene("vehiclePage");
    for (const char* line : {"[VEHICLE]:create", "[VEHICLE]:willShow", "[VEHICLE]:didShow", "[VEHICLE]:willHide",
                             "[VEHICLE]:didHide", "[VEHICLE]:destroy"})
        EXPECT_TRUE(log.contains(line)) << line;
}

} // namespace
} // namespace velkor::dashboards
