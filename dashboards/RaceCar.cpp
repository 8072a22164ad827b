/*
 * Builds the race page's elements on a stage whose origin is its centre, then moves, shows and
 * hides them as the view and layout change. buildRaceCar creates everything once and fills a
 * RaceCar with raw pointers; the other functions work on that struct and create nothing. The right
 * column is stacked from the bottom edge up, and the scroller's room is measured from where the
 * names end up, so applyRaceViewOptions has to run before setScrollerRoom. Pointers can be null
 * where an image or sheet did not load, hence the checks throughout.
 */
#include "dashboards/RaceCar.h"

#include "app/FrameContext.h"
#include "dashboards/VehicleCar.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_LapTimeScroller.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>

namespace velkor::dashboards {

using namespace velkor::platform;
using widgets::Corner;

namespace {

constexpr Color kWhite{};
constexpr Color kDigitRed{0.96, 0.18, 0.16, 1};
constexpr Color kLapYellow{0.98, 0.94, 0.2, 1};
constexpr Color kAheadGreen{0.27, 0.71, 0.04, 1};

constexpr double kBiasWidth = 128;
constexpr double kBiasHeight = 8;
constexpr double kPedalPanelHalfHeight = 51; // "tbc.png" is 102 high, centred on the group's origin
constexpr double kPedalPanelHeight = 2 * kPedalPanelHalfHeight;
constexpr double kNameWidth = 300;
// The fuel captions' image (512 high) is centred on the column's middle; its first caption's letters start 12 below
// the image's top.
constexpr double kFuelCaptionTop = -256 + 12;
// The scroller's top line stands at the stage's top plus this; its rows follow one row height apart.
constexpr double kScrollerTop = 56;
// Room kept between the scroller's last row and the name ahead.
constexpr double kScrollerClearance = 4;
constexpr double kNameHeight = 32;

DisplayText* text(DisplayGroup* parent, const widgets::WidgetContext& ctx, const Font& font, double size,
                  const QString& initial = {}, const Color& colour = kWhite)
{
    return widgets::addText(parent, ctx, initial, font, size, 0, 0, colour);
}

DisplayImage* image(DisplayGroup* parent, const widgets::WidgetContext& ctx, const char* name, double w, double h,
                    double x = 0, double y = 0)
{
    return widgets::addImage(parent, ctx, name, w, h, x, y);
}

// Accepts null so that elements whose image or sheet failed to load can be positioned without a
// check at each call.
void place(DisplayObject* object, double x, double y)
{
    if (object != nullptr)
        object->setPosition(x, y);
}

/// A right-aligned text of the gap block.
DisplayText* gapBlockText(DisplayGroup* layer, const widgets::WidgetContext& ctx, const Font& font, double size,
                          const QString& initial, const Color& colour)
{
    DisplayText* t = text(layer, ctx, font, size, initial, colour);
    // Anchored at the right edge, so names and gaps of different lengths all end on the same x.
    t->setAnchor(1, 0.5);
    t->setVisible(false);
    return t;
}

} // namespace

bool isShown(const DisplayObject* object)
{
    // Asks for visibility relative to the direct parent, so a hidden page further up does not make
    // its elements count as hidden.
    return object != nullptr && object->isVisibleTo(object->parentItem());
}

bool isShortStage(const FrameContext& g)
{
    // A half height of exactly 350 is not short: 640 high is short, 700 high is not.
    return g.HALF_HEIGHT < 350;
}

double shiftLightPitch(const FrameContext& g)
{
    // At 1280 wide the extra 320 gives floor(45.7) = 45 and a pitch of 117. Below 960 the extra is
    // negative and the lights close up: 800 wide gives 72 - 23 = 49.
    return 72 + std::floor((2 * g.HALF_WIDTH - 960) / 7);
}

// Creation order is drawing order, so moving a block changes what covers what. Most of the right
// column is created without a useful y; it gets its place from the applyRaceViewOptions call at
// the end, which is followed by the scroller's room and layout 0.
RaceCar buildRaceCar(DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g)
{
    RaceCar car;
    const widgets::WidgetFonts& f = ctx.fonts;
    const double HW = g.HALF_WIDTH;
    const double HH = g.HALF_HEIGHT;
    auto* layer = new DisplayGroup(parent);
    car.carLayer = layer;

    // Side columns first, so everything else draws over them.
    car.leftCarbon = image(layer, ctx, "dash_carbon_long.png", 300, 800, -HW + 74, 0);
    car.rightCarbon = image(layer, ctx, "dash_carbon_long.png", 300, 800, HW - 54, 0);
    if (car.rightCarbon != nullptr)
        car.rightCarbon->setRotation(180);

    // Centre decoration: three strips across and layout 0's box.
    const double strips[] = {-220, 0, 220};
    // The art is 12 wide and 256 high, so a quarter turn makes each strip lie across. The outer
    // two sit at the top and bottom edges of the 440 high box. showRaceLayout leaves them alone,
    // so they stay in every layout.
    for (std::size_t i = 0; i < 3; ++i) {
        car.carbonStrips[i] = image(layer, ctx, "dash_carbonbar.png", 12, 256, 11, strips[i]);
        if (car.carbonStrips[i] != nullptr)
            car.carbonStrips[i]->setRotation(90);
    }
    car.centreBox = new DisplayRect(layer, 12, 0, 240, 440);
    car.centreBox->setFillColor({1, 1, 1, 0.12});
    car.centreBox->setStrokeWidth(1);
    car.centreBox->setStrokeColor({0.2, 0.2, 0.2, 1});
    const double lines[] = {-124, 96};
    for (std::size_t i = 0; i < 2; ++i) {
        car.boxLines[i] = new DisplayLine(layer, 12 - 120, lines[i], 12 + 120, lines[i]);
        car.boxLines[i]->setStrokeColor({0.2, 0.2, 0.2, 1});
        car.boxLines[i]->setStrokeWidth(1);
    }
    car.centreStrip = image(layer, ctx, "dash_carbonbar.png", 12, 256, 11, 0);
    // Stretches the 256 high art to the box's full height of 440.
    if (car.centreStrip != nullptr)
        car.centreStrip->setYScale(440.0 / 256.0);

    // Layout 0: the corner panels.
    const double cornerPlace[4][2] = {{-160, -87}, {182, -87}, {-160, 132}, {182, 132}};
    // The places run in the order of widgets::kCorners, so the two tables must stay in step. The
    // columns at -160 and 182 have their middle at 11, the x of the centre strip.
    for (std::size_t i = 0; i < 4; ++i) {
        car.corners[i] = widgets::UIControl_TireAndBrake::create(layer, ctx, widgets::kCorners[i]);
        place(car.corners[i], cornerPlace[i][0], cornerPlace[i][1]);
    }
    // Layouts 1 and 2.
    car.tires = widgets::UIControl_Tires::create(layer, ctx, false, 90, 110);
    // Layouts 1 and 2 share these three widgets; showRaceLayout moves them and changes their gaps
    // instead of building a second set.
    car.brakes = widgets::UIControl_Brakes::create(layer, ctx, 210, 110);
    car.suspension = widgets::UIControl_Suspension::create(layer, ctx, 210, 110);

    // Top row.
    const ImageSheetPtr lights = ctx.display.loadSheet(QStringLiteral("shiftlights.png"));
    const double w = shiftLightPitch(g);
    const std::array<int, 7> unlit = unlitShiftLightFrames();
    for (std::size_t i = 0; i < 7; ++i) {
        if (lights)
            car.shiftLights[i] = DisplaySprite::create(layer, lights, unlit[i], 64, 64);
        // The fourth light (i = 3) stands at x = 10 whatever the pitch; at a pitch of 72 the row
        // runs from -206 to 226.
        place(car.shiftLights[i], -3 * w + static_cast<double>(i) * w + 10, -HH + 40);
    }
    car.rpm = text(layer, ctx, f.numeric, 40, {}, kDigitRed);
    place(car.rpm, 11, -HH + 96);

    // Left column.
    if (const ImageSheetPtr badges = ctx.display.loadSheet(QStringLiteral("sessionText.png"))) {
        car.session = DisplaySprite::create(layer, badges, 2);
        car.session->setScales(0.75, 0.75);
        place(car.session, -HW + 106, -HH + 26);
    }
    if (const ImageSheetPtr flags = ctx.display.loadSheet(QStringLiteral("flags.png"))) {
        car.flag = DisplaySprite::create(layer, flags, 1);
        place(car.flag, -HW + 99, -HH + 55);
        car.flag->setVisible(false);
        // On a short stage the fuel column's first caption comes up close under the badge: the flag shrinks into
        // the room between the stage's top and that caption, so it never covers it.
        const double roomTop = -HH + 2;
        const double roomBottom = kFuelCaptionTop - 2;
        const double height = car.flag->boundingRect().height();
        // On a stage 640 high the room runs from -318 to -246, which is 72 units, and the flag's
        // centre starts at -265. A flag 128 high would reach -201, so it is scaled by 72 / 128 =
        // 0.5625 and centred at -282. One that already fits is left alone. With a half height
        // under 248 the room turns negative, and the clamp then keeps the scale at 0.1.
        if (isShortStage(g) && height > 0 && car.flag->y() + height / 2 > roomBottom) {
            const double scale = std::clamp((roomBottom - roomTop) / height, 0.1, 1.0);
            car.flag->setScales(scale, scale);
            place(car.flag, -HW + 99, (roomTop + roomBottom) / 2);
        }
    }
    car.fuelCaptionLaps = image(layer, ctx, "fuel_stats_text.png", 256, 512, -HW + 106, 0);
    // Lies exactly over the laps caption, so only one of the two may be visible at a time; the
    // laps version starts out shown.
    car.fuelCaptionTime = image(layer, ctx, "fuel_stats_time_text.png", 256, 512, -HW + 106, 0);
    setShown(car.fuelCaptionTime, false);
    // The figures sit in the slots of the caption image (256 by 512, centred at the column's middle).
    const double cx = -HW + 106;
    const double top = -256;
    struct Slot
    {
        double dx, y, size;
    };
    // The order must match the meanings listed at RaceCar::fuel. y counts down from the image's
    // top: the first figure lands at -256 + 60 = -196 and the last at 204. The paired figures
    // stand 58 to either side of the column's middle.
    const Slot slots[9] = {{0, 60, 40},    {-58, 130, 24}, {58, 130, 24}, {-58, 210, 24}, {58, 210, 24},
                           {-58, 290, 24}, {58, 290, 24},  {0, 370, 24},  {0, 460, 40}};
    for (std::size_t i = 0; i < 9; ++i) {
        car.fuel[i] = text(layer, ctx, f.numeric, slots[i].size, QStringLiteral("--"));
        place(car.fuel[i], cx + slots[i].dx, top + slots[i].y);
    }
    car.clock = text(layer, ctx, f.numeric, 32);
    car.clock->setXScale(0.9);
    place(car.clock, -HW + 138, HH - 42);
    car.config = image(layer, ctx, "cog.png", 64, 64, -HW + 40, HH - 40);

    // Bottom row.
    const double e = std::max(0.0, HH - 320);
    const double barH = 48 + e;
    const double barX[3] = {-200, -110, -20};
    const char* icons[3] = {"aero_icon.png", "transmission_icon.png", "engine_icon.png"};
    const double iconSize[3][2] = {{60, 64}, {72, 72}, {64, 64}};
    for (std::size_t i = 0; i < 3; ++i) {
        const double barTop = HH - 30 - barH;
        // The bar is placed by its centre. Its bottom edge stays 30 above the stage's bottom, so
        // extra height grows upwards only.
        car.damage[i] = widgets::UIControl_Bar::create(layer, ctx, barX[i], barTop + barH / 2, 64, barH);
        // Drawn over the top of the bar: line art through which the fill shows.
        car.damageIcon[i] = image(layer, ctx, icons[i], iconSize[i][0], iconSize[i][1], barX[i],
                                  barTop + std::min(iconSize[i][1], barH) / 2);
    }
    const double valueY = HH - 64;
    const double captionY = HH - 40;
    car.oil = text(layer, ctx, f.numeric, 20, QStringLiteral("--"));
    car.oilCaption = text(layer, ctx, f.text, 20, QStringLiteral("Oil"));
    car.water = text(layer, ctx, f.numeric, 20, QStringLiteral("--"));
    car.waterCaption = text(layer, ctx, f.text, 20, QStringLiteral("Water"));
    place(car.oil, 50, valueY);
    place(car.oilCaption, 50, captionY);
    place(car.water, 125, valueY);
    place(car.waterCaption, 125, captionY);
    // Shares its origin with the water reading, so showing both puts them in the same place.
    car.drs = widgets::UIControl_DRSKers::create(layer, ctx, 125, valueY, 76, 32);
    setShown(car.drs, false);
    if (car.drs != nullptr) {
        // Its boxes may reach left of its origin: the strip starts clear of the engine bar.
        const double left = car.drs->mapRectToParent(car.drs->childrenBoundingRect()).left();
        if (left < 24)
            car.drs->setPosition(car.drs->x() + 24 - left, car.drs->y());
    }
    car.fuelMix = text(layer, ctx, f.text, 20);
    // Centred below the strip as it draws (its boxes need not be centred on its origin).
    const double stripMiddle =
        car.drs != nullptr ? car.drs->mapRectToParent(car.drs->childrenBoundingRect()).center().x() : 125;
    // The middle has to be measured after the shift above, or the text would be off by that shift.
    // Without the strip it falls back to the strip's intended x.
    place(car.fuelMix, stripMiddle, HH - 20);
    car.fuelMix->setVisible(false);

    // Right column.
    car.lapBoard = image(layer, ctx, "raceboard.png", 208, 208, HW - 100, -HH + 104);
    car.lap = text(layer, ctx, f.numeric, 24, {}, kLapYellow);
    place(car.lap, HW - 151, -HH + 28);
    car.position = text(layer, ctx, f.numeric, 24, {}, kLapYellow);
    place(car.position, HW - 49, -HH + 28);
    car.nameAhead = gapBlockText(layer, ctx, f.text, 24, {}, kAheadGreen);
    car.nameAhead->setBoxWidth(kNameWidth);
    car.nameAhead->setAlign(DisplayText::Align::Right);
    car.gapAhead = gapBlockText(layer, ctx, f.lapTimes, 40, QStringLiteral("-00.000"), kAheadGreen);
    car.gapBehind = gapBlockText(layer, ctx, f.lapTimes, 40, QStringLiteral("+00.000"), kLapYellow);
    car.nameBehind = gapBlockText(layer, ctx, f.text, 24, {}, kLapYellow);
    car.nameBehind->setBoxWidth(kNameWidth);
    car.nameBehind->setAlign(DisplayText::Align::Right);
    (void)kNameHeight;
    car.gear = text(layer, ctx, f.gear, 146, QStringLiteral("N"), kAheadGreen);
    car.speed = text(layer, ctx, f.numeric, 40, QStringLiteral("0"));
    // The speed grows to the left and its unit to the right from a common split at HW - 92, so the
    // space of 8 between them holds for any number of digits.
    car.speed->setAnchor(1, 0.5);
    car.speedUnit = text(layer, ctx, f.text, 40, QStringLiteral("km/h"));
    car.speedUnit->setAnchor(0, 0.5);
    car.tempAmb = text(layer, ctx, f.numeric, 24, QStringLiteral("--"));
    car.tempTrack = text(layer, ctx, f.numeric, 24, QStringLiteral("--"));
    const QString unit = widgets::toQString(g.degreeSymbol) + QLatin1Char('C');
    car.ambientCaption = text(layer, ctx, f.text, 12, QStringLiteral("Ambient ") + unit);
    car.trackCaption = text(layer, ctx, f.text, 12, QStringLiteral("Track ") + unit);
    car.tbc = widgets::UIControl_TBC::create(layer, ctx, HW - 95, 0);
    car.bias = widgets::UIControl_BrakeBiasBar::create(layer, ctx, HW - 94, 0, kBiasWidth, kBiasHeight);
    car.compound = text(layer, ctx, f.text, 18);

    // Made last so its rows draw over the board.
    car.scroller =
        widgets::UIControl_LapTimeScroller::create(layer, ctx, HW - 92, -HH + kScrollerTop, 180, 220 - g.STAGE_TOP);

    // The column's places before any view: everything shown.
    applyRaceViewOptions(car, g, RaceView{true, true, true, true, true, true, true, true, true, false, false, 0});
    // Reads the y of the name behind, so it must come after the view options have stacked the
    // column; before that the name has no place yet.
    setScrollerRoom(car, g, false);
    showRaceLayout(car, 0, g);
    return car;
}

// Switches between two sets of centre widgets. The corner panels keep the places they got at build
// time, so layout 0 needs visibility only, while the shared diagram and panels are placed anew on
// every switch to 1 or 2.
void showRaceLayout(RaceCar& car, int layout, const FrameContext& g)
{
    const bool legacy = layout != 1 && layout != 2;
    for (widgets::UIControl_TireAndBrake* corner : car.corners)
        setShown(corner, legacy);
    setShown({car.centreBox, car.boxLines[0], car.boxLines[1], car.centreStrip}, legacy);
    setShown({car.tires, car.brakes, car.suspension}, !legacy);
    if (legacy)
        return;
    if (layout == 1) {
        place(car.tires, 10, 6);
        place(car.brakes, 10, 55);
        place(car.suspension, 10, -56);
        // Repeats the gap used at creation, because layout 2 narrows it and a switch back to 1 has
        // to undo that.
        if (car.brakes != nullptr)
            car.brakes->setGap(210, 110);
        if (car.suspension != nullptr)
            car.suspension->setGap(210, 110);
    } else {
        // Half the width beyond 960. The two panels move right by it while the tyre diagram stays
        // at -110: at a half width of 640, d is 160 and the panels stand at x = 320.
        const double d = g.HALF_WIDTH - 480;
        place(car.tires, -110, 6);
        place(car.suspension, 160 + d, -110);
        place(car.brakes, 160 + d, 110);
        if (car.brakes != nullptr)
            car.brakes->setGap(60, 55);
        if (car.suspension != nullptr)
            car.suspension->setGap(60, 55);
    }
}

// p is the running y, starting at the stage's bottom edge. Each optional element takes its room
// from p only when shown, so whatever stands above moves down when it is hidden. With everything
// shown at a half height of 384, p goes to 368, 332 and 262, the pedal panel takes it to 170.2,
// the temperatures to 110.2, the speed stands at 42.2, the gear at -47.8, the name behind at
// -128.8 and the name ahead at -236.8. The scroller's room is not updated here, so setScrollerRoom
// has to follow.
void applyRaceViewOptions(RaceCar& car, const FrameContext& g, const RaceView& v)
{
    const double HW = g.HALF_WIDTH;
    const bool shortStage = isShortStage(g);
    double p = g.HALF_HEIGHT;
    setShown(car.compound, v.compound);
    if (v.compound) {
        p -= 16;
        place(car.compound, HW - 94, p);
    }
    setShown(car.bias, v.bias);
    if (v.bias) {
        p -= 36;
        place(car.bias, HW - 94, p);
    }
    // The pedal bars stand with their panel's bottom edge on the place; what follows stacks above the panel.
    p -= shortStage ? 65 : 70;
    const double pedalScale = shortStage ? 0.75 : 0.9;
    if (car.tbc != nullptr) {
        car.tbc->setScales(pedalScale, pedalScale);
        // The group's origin is the panel's centre, so it goes up by half the scaled height: 51 x
        // 0.9 = 45.9 above the bottom edge.
        car.tbc->setPosition(HW - 95, p - kPedalPanelHalfHeight * pedalScale);
    }
    p -= kPedalPanelHeight * pedalScale;
    setShown({car.tempAmb, car.tempTrack, car.ambientCaption, car.trackCaption}, v.airTrack);
    if (v.airTrack) {
        p -= 60;
        place(car.ambientCaption, HW - 133, p);
        place(car.trackCaption, HW - 45, p);
        place(car.tempAmb, HW - 133, p - 22);
        place(car.tempTrack, HW - 45, p - 22);
    }
    p -= 68;
    place(car.speed, HW - 92 - 4, p);
    place(car.speedUnit, HW - 92 + 4, p);
    p -= 90;
    place(car.gear, HW - 92, p);
    const double right = HW - 22;
    // The gap block is placed even when the view hides it, because scrollerBaseHeight measures
    // from the names in both cases; skipping this would leave it with a stale y.
    p -= 81;
    place(car.nameBehind, right, p);
    p -= 34;
    place(car.gapBehind, right, p);
    p -= 40;
    place(car.gapAhead, right, p);
    p -= 34;
    place(car.nameAhead, right, p);
    setShown({car.nameAhead, car.gapAhead, car.gapBehind, car.nameBehind}, v.gaps);

    // Depends on the stage alone; no view option brings the rpm figure back on a short stage.
    setShown(car.rpm, !shortStage);
    setShown({car.oil, car.oilCaption}, v.oil);
    setShown({car.water, car.waterCaption}, v.water);
    const bool bars[3] = {v.aeroBar, v.transmissionBar, v.engineBar};
    for (std::size_t i = 0; i < 3; ++i)
        setShown({car.damage[i], car.damageIcon[i]}, bars[i]);
    setShown(car.drs, v.drs);
    setShown(car.fuelMix, v.fuelMix);
}

// Both results come from the current y of a name, so they hold only until the column is stacked
// again.
double scrollerBaseHeight(const RaceCar& car, const FrameContext& g, bool gapsInUse)
{
    if (gapsInUse && car.nameAhead != nullptr) {
        // Every row the capacity allows ends above the name ahead's top edge, so on a short stage, where the right
        // column stacks up into the scroller's room, the last row never touches the gap block.
        const double nameTop = car.nameAhead->y() - car.nameAhead->contentHeight() / 2;
        const double lastRowBottom = nameTop - kScrollerClearance;
        const double rowsTop = -g.HALF_HEIGHT + kScrollerTop;
        // The sum turns the capacity formula round. If a row were 20 high and the room 110, the
        // result would be 110 - 10 + 20 = 120; the scroller then fits floor(100 / 20) = 5 rows,
        // and the fifth ends at 100 + 10 = 110, just inside.
        const double rowHeight = widgets::UIControl_LapTimeScroller::kRowHeight;
        // Row k is centred at rowsTop + k * rowHeight and reaches half a row below that; the capacity is
        // floor((height - rowHeight) / rowHeight).
        return lastRowBottom - rowsTop - rowHeight / 2 + rowHeight;
    }
    // The distance from the stage's top to the name behind, less 30: with that name at -128.8 and
    // a half height of 384 it is 225.2. Without the name it counts down to the stage's middle.
    return g.HALF_HEIGHT + (car.nameBehind != nullptr ? car.nameBehind->y() : 0) - 30;
}

void setScrollerRoom(RaceCar& car, const FrameContext& g, bool gapsInUse)
{
    // Reset first, so that leaving the gap block lifts the old limit; 1e9 is beyond any stage and
    // therefore hides nothing.
    car.scrollerRowLimit = 1e9;
    if (gapsInUse && car.nameAhead != nullptr)
        car.scrollerRowLimit = car.nameAhead->y() - car.nameAhead->contentHeight() / 2 - kScrollerClearance;
    if (car.scroller == nullptr)
        return;
    // The limit above has to be in place before the rows are checked, since keepScrollerRowsInRoom
    // reads it from the car.
    car.scroller->setBaseHeight(scrollerBaseHeight(car, g, gapsInUse));
    keepScrollerRowsInRoom(car);
}

// Only hides and never shows again, so a row hidden under an old limit does not come back through
// this call.
void keepScrollerRowsInRoom(RaceCar& car)
{
    if (car.scroller == nullptr)
        return;
    for (int lap : car.scroller->rowLaps()) {
        const widgets::UIControl_LapTimeScroller::Row* row = car.scroller->row(lap);
        if (row == nullptr)
            continue;
        for (DisplayText* t : {row->number, row->time}) {
            // Compares the row's bottom edge in the layer's coordinates; a row ending exactly on
            // the limit stays. At a half height of 320 with everything shown, the name ahead is at
            // -280.5, above the scroller's own y of -264, so even the first row is hidden.
            if (t != nullptr &&
                car.scroller->y() + t->y() + widgets::UIControl_LapTimeScroller::kRowHeight / 2 > car.scrollerRowLimit)
                t->setVisible(false);
        }
    }
}

// The widget pointers must still be valid here, so call it before the page's view goes.
void destroyRaceWidgets(RaceCar& car)
{
    for (widgets::UIControl_TireAndBrake* corner : car.corners)
        if (corner != nullptr)
            corner->destroy();
    if (car.brakes != nullptr)
        car.brakes->destroy();
    if (car.suspension != nullptr)
        car.suspension->destroy();
    if (car.tires != nullptr)
        car.tires->destroy();
    if (car.tbc != nullptr)
        car.tbc->destroy();
    for (widgets::UIControl_Bar* bar : car.damage)
        if (bar != nullptr)
            bar->destroy();
    if (car.bias != nullptr)
        car.bias->destroy();
    if (car.scroller != nullptr)
        car.scroller->destroy();
    if (car.drs != nullptr)
        car.drs->destroy();
    // Clears every pointer, including those of elements that are not destroyed here. A second call
    // then does nothing, and later users meet null instead of a dangling pointer.
    car = RaceCar{};
}

} // namespace velkor::dashboards
