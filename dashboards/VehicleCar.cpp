/*
 * Builds the vehicle page's elements on one layer and arranges them for landscape or portrait.
 * buildVehicleCar creates everything, places the parts with fixed positions and finishes with a
 * landscape layout; layOutVehicleCar can then be called again on the same struct when the
 * orientation changes. Portrait turns the whole layer by 90 degrees, so positions inside it swap
 * their limits: x is bounded by half the stage's height and y by half its width. The layout also
 * records how wide the speed, tyre and brake texts may grow. Wheel arrays share one order, front
 * pair first and then rear pair, left before right.
 */
#include "dashboards/VehicleCar.h"

#include "app/FrameContext.h"
#include "base/Units.h"
#include "dashboards/VehicleView.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Gauge.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::dashboards {

using namespace velkor::platform;
using widgets::Corner;
using widgets::CornerPoint;

namespace {

constexpr Color kWhite{};
constexpr Color kLockRed{1, 0, 0, 1};
constexpr Color kLapYellow{0.98, 0.94, 0.2, 1};
constexpr double kDimLamp = 0.25;

// Wheel centres from the drawing's centre.
constexpr CornerPoint kWheel[] = {{-148, -237}, {148, -237}, {-146, 257}, {146, 257}};
// Distances of the wheel texts from their wheel's centre, towards the car's middle.
constexpr double kLockTextGap = 102;
constexpr double kGripGap = 80;
constexpr double kFrontKpaGap = 84;
constexpr double kRearKpaGap = 80;
constexpr double kTempEdgeGap = 36;

constexpr double kDrawingWidth = 360; // the drivetrain's width: its height on the screen once turned
// The visible inner edge of each carbon strip from its side of the stage, and the clearance a text keeps to it
// (or to the stage's edge).
constexpr double kLeftStripEdge = 225;
constexpr double kRightStripEdge = 204;
constexpr double kTextClearance = 6;
constexpr double kBiasWidth = 128;
constexpr double kBiasHeight = 8;

// Images start at the origin and are positioned afterwards. Callers check the result for null
// before using it directly.
DisplayImage* image(DisplayGroup* parent, const widgets::WidgetContext& ctx, const char* name, double w, double h)
{
    return widgets::addImage(parent, ctx, name, w, h, 0, 0);
}

DisplayText* text(DisplayGroup* parent, const widgets::WidgetContext& ctx, const Font& font, double size,
                  const QString& initial = {}, const Color& colour = kWhite)
{
    return widgets::addText(parent, ctx, initial, font, size, 0, 0, colour);
}

// Accepts null, which lets the layout run unchanged when an image or widget could not be made.
void place(DisplayObject* object, double x, double y)
{
    if (object != nullptr)
        object->setPosition(x, y);
}

void placeAll(std::initializer_list<DisplayObject*> objects, double x, double y)
{
    for (DisplayObject* object : objects)
        place(object, x, y);
}

void turn(DisplayObject* object, double degrees)
{
    if (object != nullptr)
        object->setRotation(degrees);
}

// The index has to mean the same wheel in kCorners and kWheel, since the side comes from the first
// and the position from the second.
bool isLeft(std::size_t i)
{
    return !widgets::isRightHand(widgets::kCorners[i]);
}

bool isFront(std::size_t i)
{
    return widgets::isFront(widgets::kCorners[i]);
}

/// A wheel text `gap` from its wheel's centre towards the middle of the car (below a front wheel, above a rear).
double towardsMiddle(std::size_t i, double frontGap, double rearGap)
{
    // For the lock texts the gap is 102, so a front text lands at -237 + 102 = -135 and a rear one
    // at 257 - 102 = 155.
    return isFront(i) ? kWheel[i].y + frontGap : kWheel[i].y - rearGap;
}

} // namespace

void setShown(DisplayObject* object, bool shown)
{
    if (object != nullptr)
        object->setVisible(shown);
}

void setShown(std::initializer_list<DisplayObject*> objects, bool shown)
{
    for (DisplayObject* object : objects)
        setShown(object, shown);
}

// An unlit lamp stays visible at a quarter of its opacity instead of being hidden. Frame and alpha
// are set together so that the two cannot disagree.
void setLamp(DisplaySprite* lamp, LampFrames frames, bool lit)
{
    if (lamp == nullptr)
        return;
    lamp->setFrame(lit ? frames.on : frames.off);
    lamp->setAlpha(lit ? 1 : kDimLamp);
}

// Elements that the layout moves are created without a position here. Those that show only in
// landscape, such as the discs and the lap board, are placed once.
VehicleCar buildVehicleCar(DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g)
{
    VehicleCar car;
    const widgets::WidgetFonts& f = ctx.fonts;
    const double HW = g.HALF_WIDTH;
    const double HH = g.HALF_HEIGHT;
    auto* layer = new DisplayGroup(parent);
    car.carLayer = layer;

    car.drivetrain = image(layer, ctx, "drivetrain.png", 360, 650);
    car.gearOrb = image(layer, ctx, "orb.png", 192, 192);
    car.gearOrb2 = image(layer, ctx, "orb.png", 192, 192);
    car.steeringBar = image(layer, ctx, "steering_ruler.png", 350, 8);
    car.steeringPtr = image(layer, ctx, "steering_arrow.png", 16, 16);
    for (DisplayImage* steering : {car.steeringBar, car.steeringPtr})
        if (steering != nullptr)
            steering->setAnchor(0.5, 1);
    car.tbc = widgets::UIControl_TBC::create(layer, ctx, 0, 0);

    car.dashTempCarbon = image(layer, ctx, "dash_carbon_long.png", 300, 800);
    car.tempAmb = text(layer, ctx, f.numeric, 28, "--");
    car.tempTrack = text(layer, ctx, f.numeric, 28, "--");
    const QString unit = widgets::toQString(g.degreeSymbol) + QLatin1Char('C');
    car.ambientCaption = text(layer, ctx, f.text, 14, QStringLiteral("Ambient ") + unit);
    car.trackCaption = text(layer, ctx, f.text, 14, QStringLiteral("Track ") + unit);

    car.gear = text(layer, ctx, f.gear, 146);
    car.speed = text(layer, ctx, f.numeric, 90);
    // The right edge is fixed, so longer figures grow to the left, away from the gear in the
    // middle. The unit text does the same.
    car.speed->setAnchor(1, 0.5);
    car.speedUnit = text(layer, ctx, f.text, 32);
    car.speedUnit->setAnchor(1, 0.5);
    car.rpm = text(layer, ctx, f.numeric, 64);
    car.tyreType = text(layer, ctx, f.text, 18);
    car.tyreType->setPosition(HW - 94, HH - 16);
    car.brakeBias = widgets::UIControl_BrakeBiasBar::create(layer, ctx, HW - 94, HH - 64, kBiasWidth, kBiasHeight);

    for (std::size_t i = 0; i < 2; ++i)
        car.frontWheel[i] = image(layer, ctx, "front_wheel.png", 60, 124);
    for (std::size_t i = 0; i < 4; ++i) {
        // The front image is red already, while the rear one is white and gets its red from a
        // tint. The same white image serves untinted for wheel spin below.
        car.lock[i] = isFront(i) ? image(layer, ctx, "wheel_red.png", 60, 124)
                                 : image(layer, ctx, "rear_wheel_white.png", 70, 130);
        if (car.lock[i] != nullptr) {
            // Lock and spin overlays lie over the wheels and start hidden.
            car.lock[i]->setVisible(false);
            if (!isFront(i))
                car.lock[i]->setTint(kLockRed);
        }
    }
    for (std::size_t i = 0; i < 4; ++i)
        car.lockText[i] = text(layer, ctx, f.numeric, 18, {}, kLockRed);
    for (std::size_t i = 0; i < 2; ++i) {
        // Index 0 is the rear left wheel and 1 the rear right, which is why the layout uses i - 2.
        car.spin[i] = image(layer, ctx, "rear_wheel_white.png", 70, 130);
        setShown(car.spin[i], false);
    }
    for (std::size_t i = 0; i < 4; ++i)
        car.gripText[i] = text(layer, ctx, f.numeric, 18);
    for (std::size_t i = 0; i < 4; ++i)
        car.kpaText[i] = text(layer, ctx, f.numeric, 28);
    for (std::size_t i = 0; i < 4; ++i) {
        car.tempText[i] = text(layer, ctx, f.numeric, 32);
        // Left texts end at their position and right texts start there, so both grow outwards from
        // the car.
        car.tempText[i]->setAnchor(isLeft(i) ? 1 : 0, 0.5);
    }

    for (std::size_t i = 0; i < 4; ++i) {
        // The four discs form a small block near the right edge of the stage, 88 apart in both
        // directions. The brake texts below repeat these coordinates, so both places have to
        // change together.
        const double x = isLeft(i) ? HW - 134 : HW - 46;
        const double y = isFront(i) ? HH - 230 : HH - 142;
        car.brakeDisc[i] = image(layer, ctx, "brakedisc.png", 64, 64);
        place(car.brakeDisc[i], x, y);
        if (car.brakeDisc[i] != nullptr) {
            // Discs start in the colour for a brake without a reading.
            car.brakeDisc[i]->setTint(widgets::kDiscUnread);
            if (!isLeft(i))
                car.brakeDisc[i]->setXScale(-1);
        }
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const double discX = isLeft(i) ? HW - 134 : HW - 46;
        const double discY = isFront(i) ? HH - 230 : HH - 142;
        car.brakeText[i] = text(layer, ctx, f.numeric, 24);
        // Brake texts are anchored the same way: from the left disc the text runs left from HW -
        // 108, and from the right disc it runs right from HW - 68.
        car.brakeText[i]->setAnchor(isLeft(i) ? 1 : 0, 0.5);
        car.brakeText[i]->setPosition(isLeft(i) ? discX + 26 : discX - 22, discY + 42);
    }

    car.dashOWCarbon = image(layer, ctx, "dash_carbon.png", 230, 500);
    place(car.dashOWCarbon, -HW + 110, 0);
    car.oilGauge = widgets::UIControl_Gauge::create("oil", layer, ctx, 0, 0);
    car.waterGauge = widgets::UIControl_Gauge::create("water", layer, ctx, 0, 0);
    car.fuelGauge = widgets::UIControl_Gauge::create("fuel", layer, ctx, 0, 0);
    const ImageSheetPtr lamps = ctx.display.loadSheet(QStringLiteral("abs.png"));
    // If the sheet does not load, no lamp sprites are made, and setLamp passes over a null
    // pointer.
    if (lamps) {
        car.tcsGauge = DisplaySprite::create(layer, lamps, kTcsLamp.off);
        car.absGauge = DisplaySprite::create(layer, lamps, kAbsLamp.off);
        car.escGauge = DisplaySprite::create(layer, lamps, kEscLamp.off);
    }
    // The sprites are created with the unlit frame; this adds the dimmed alpha.
    setLamp(car.tcsGauge, kTcsLamp, false);
    setLamp(car.absGauge, kAbsLamp, false);
    setLamp(car.escGauge, kEscLamp, false);
    car.carName = text(layer, ctx, f.text, 26);
    car.trackName = text(layer, ctx, f.text, 26);
    car.carName->setAnchor(0, 0.5);
    car.carName->setPosition(-HW + 4, -HH + 16);
    car.trackName->setAnchor(0, 0.5);
    car.trackName->setPosition(-HW + 4, -HH + 48);

    car.lapBoard = image(layer, ctx, "lapboard.png", 208, 208);
    place(car.lapBoard, HW - 100, -HH + 104);
    car.laps = text(layer, ctx, f.numeric, 58, {}, kLapYellow);
    car.laps->setPosition(HW - 90, -HH + 76);
    car.position = text(layer, ctx, f.numeric, 52, {}, kLapYellow);
    car.position->setPosition(HW - 90, -HH + 152);
    car.config = image(layer, ctx, "cog.png", 64, 64);
    car.orientation = image(layer, ctx, "rotate.png", 64, 64);

    // The layout comes last because it needs the finished elements and also sets the text rooms.
    placeTemperatureFigures(car, g, false);
    layOutVehicleCar(car, g, false);
    return car;
}

// Sets positions and rotations outright instead of adjusting the old ones, so repeated calls and
// switches in either direction give the same picture.
void layOutVehicleCar(VehicleCar& car, const FrameContext& g, bool portrait)
{
    const double HW = g.HALF_WIDTH;
    const double HH = g.HALF_HEIGHT;
    // On a stage wider than 960 the car keeps its distance from the view's centre.
    const double lengthOffset = floorToInt((g.STAGE_WIDTH - 960) / 2);
    // With a stage width of 960 the portrait centre is -480 + 360 + 0 = -120, and with 1100 it is
    // -550 + 360 + 70 = -120 again. In landscape the car stays at 0.
    const double cy = portrait ? -HW + kDrawingWidth + lengthOffset : 0;

    // Turning the layer turns everything on it, texts included, so the elements below need no
    // rotation of their own for portrait.
    turn(car.carLayer, portrait ? 90 : 0);
    placeAll({car.drivetrain, car.gearOrb, car.gearOrb2, car.gear}, 0, cy);
    place(car.speed, -92, cy);
    place(car.speedUnit, -104, cy + 50);
    place(car.tbc, 170, cy - 50);
    place(car.rpm, 170, cy + 64);
    for (std::size_t i = 0; i < 4; ++i) {
        const double x = kWheel[i].x;
        const double y = kWheel[i].y + cy;
        // The wheel images suit the right side; half a turn makes them fit the left.
        const double leftTurn = isLeft(i) ? 180 : 0;
        if (isFront(i)) {
            place(car.frontWheel[i], x, y);
            turn(car.frontWheel[i], leftTurn);
        } else {
            // This index is valid only while the corners order puts both rear wheels at 2 and 3.
            place(car.spin[i - 2], x, y);
            turn(car.spin[i - 2], leftTurn);
        }
        place(car.lock[i], x, y);
        turn(car.lock[i], leftTurn);
        // towardsMiddle works from the drawing's centre, so the car's own shift is added
        // afterwards.
        place(car.lockText[i], x, towardsMiddle(i, kLockTextGap, kLockTextGap) + cy);
        place(car.gripText[i], x, towardsMiddle(i, kGripGap, kGripGap) + cy);
        place(car.kpaText[i], x, towardsMiddle(i, kFrontKpaGap, kRearKpaGap) + cy);
        place(car.tempText[i], isLeft(i) ? x - kTempEdgeGap : x + kTempEdgeGap, y);
    }
    // The offset cancels the wider stage here too: widths of 960 and 1100 both give -464 in
    // portrait.
    const double rulerY = portrait ? -HW + 16 + lengthOffset : -HH + 16;
    place(car.steeringBar, 0, rulerY);
    // The ruler is 8 high, so the pointer's lower edge rests halfway up it.
    place(car.steeringPtr, 0, rulerY - 4);

    // In portrait the gauges and icons form rows measured from the far end of the layer's y axis.
    // In landscape the oil and water gauges move to the left column and the fuel gauge to the
    // right.
    if (portrait) {
        const double row = HW - 100;
        // The strip image is upright, so inside the turned layer it needs a quarter turn back to
        // run along the x axis.
        turn(car.dashTempCarbon, -90);
        place(car.dashTempCarbon, 0, HW - 70);
        place(car.oilGauge, -200, row);
        place(car.waterGauge, 0, row);
        place(car.fuelGauge, 200, row);
        const double iconY = HW - 250;
        place(car.config, -HH + 32, iconY);
        place(car.orientation, -HH + 112, iconY);
        place(car.absGauge, 0, iconY);
        place(car.tcsGauge, -64, iconY);
        place(car.escGauge, 64, iconY);
    } else {
        turn(car.dashTempCarbon, 180);
        place(car.dashTempCarbon, HW - 54, 0);
        place(car.oilGauge, -HW + 104, -100);
        place(car.waterGauge, -HW + 104, 100);
        place(car.fuelGauge, HW - 94, -22);
        place(car.config, -HW + 40, HH - 40);
        place(car.orientation, -HW + 120, HH - 40);
        place(car.tcsGauge, -HW + 36, 210);
        place(car.absGauge, -HW + 100, 210);
        place(car.escGauge, -HW + 168, 210);
    }

    // Room of the texts with a named edge: to the left column (landscape) or the view's edge (portrait) on the
    // left of the car, to the right column or the view's edge on its right.
    const double leftLimit = (portrait ? -HH : -HW + kLeftStripEdge) + kTextClearance;
    // With a half width of 480 the landscape limits are -480 + 225 + 6 = -249 on the left and 480
    // - 204 - 6 = 270 on the right.
    const double rightLimit = (portrait ? HH : HW - kRightStripEdge) - kTextClearance;
    // The speed's right edge is at -92, so with the left limit of -249 it has a room of 157.
    car.speedRoom = -92 - leftLimit;
    for (std::size_t i = 0; i < 4; ++i) {
        const double edge = isLeft(i) ? kWheel[i].x - kTempEdgeGap : kWheel[i].x + kTempEdgeGap;
        // The room runs from the text's fixed edge outwards. With limits of -249 and 270 the front
        // left text gets -184 + 249 = 65 and the front right 270 - 184 = 86.
        car.tyreTempRoom[i] = isLeft(i) ? edge - leftLimit : rightLimit - edge;
        // Brake texts: from the left discs' right edge to the column's inner edge, from the right discs' left edge
        // to the stage's edge.
        car.brakeTempRoom[i] = isLeft(i) ? HW - 108 - (HW - kRightStripEdge + kTextClearance) : 68 - kTextClearance;
    }
    // The room changes with the orientation, so texts already on the screen have to be fitted
    // again here.
    for (DisplayText* t : {car.speed, car.speedUnit})
        widgets::shrinkToFit(t, car.speedRoom);

    // The side panels show only in landscape.
    const bool side = !portrait;
    // In portrait these would lie outside the turned arrangement, as their positions are made for
    // landscape or belong to its columns.
    setShown({car.dashOWCarbon, car.carName, car.trackName, car.lapBoard, car.laps, car.position, car.tempAmb,
              car.tempTrack, car.ambientCaption, car.trackCaption},
             side);
    // The discs and their texts are part of the right-hand landscape column and follow the same
    // switch.
    for (std::size_t i = 0; i < 4; ++i) {
        setShown(car.brakeDisc[i], side);
        setShown(car.brakeText[i], side);
    }
}

// Widgets need their own destroy call, and each may be null. The plain images and texts get no
// such call here.
void destroyVehicleWidgets(VehicleCar& car)
{
    if (car.tbc != nullptr)
        car.tbc->destroy();
    if (car.brakeBias != nullptr)
        car.brakeBias->destroy();
    for (widgets::UIControl_Gauge* gauge : {car.oilGauge, car.waterGauge, car.fuelGauge})
        if (gauge != nullptr)
            gauge->destroy();
    // Clears the pointers after the widgets are destroyed, so the struct cannot lead to them any
    // more.
    car = VehicleCar{};
}

} // namespace velkor::dashboards
