/*
 * Builds the display objects of the light HUD page, places them, and tears its widgets down again.
 * Coordinates start at the stage centre with y growing downward, so the edges lie at plus and
 * minus HALF_WIDTH and HALF_HEIGHT, and within a layer later objects lie over earlier ones.
 * buildLiteHud fills a LiteHud of plain pointers, some of which stay null when an image or widget
 * can't be had. The placing and showing helpers then work on that struct, both during the build
 * and when the page changes what it shows. destroyLiteWidgets comes last and empties the struct.
 */
#include "dashboards/LiteHudParts.h"

#include "app/FrameContext.h"
#include "dashboards/VehicleCar.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "widgets/UIControl_BacklitGauge.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_Speedo.h"
#include "widgets/UIControl_Tacho.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::dashboards {

using namespace velkor::platform;

namespace {

constexpr Color kWhite{};
constexpr Color kGreen{0.27, 0.71, 0.04, 1};
// Taken from the shared constant so that the gear digit starts in the same yellow it returns to
// after a flash.
constexpr Color kYellow{kLiteYellow[0], kLiteYellow[1], kLiteYellow[2], 1};
constexpr Color kGrey{0.5, 0.5, 0.5, 1};
constexpr Color kBoxRed{0.96, 0.18, 0.16, 1};
constexpr Color kBoxCaption{0.98, 0.94, 0.2, 1};
constexpr double kHalfOpacity = 0.5;

DisplayText* text(DisplayGroup* layer, const widgets::WidgetContext& ctx, const Font& font, double size, double x,
                  double y, const QString& initial, const Color& colour = kWhite)
{
    return widgets::addText(layer, ctx, initial, font, size, x, y, colour);
}

// Anchors the text at its right edge, so x is where the last character ends and a longer value
// grows to the left. The vertical anchor stays in the middle, which keeps y comparable with the
// centred texts.
DisplayText* rightText(DisplayGroup* layer, const widgets::WidgetContext& ctx, const Font& font, double size, double x,
                       double y, const QString& initial, const Color& colour)
{
    DisplayText* t = text(layer, ctx, font, size, x, y, initial, colour);
    t->setAnchor(1, 0.5);
    return t;
}

// Accepts null so that the layout code can place optional images and widgets without a test at
// each call.
void place(DisplayObject* object, double x, double y)
{
    if (object != nullptr)
        object->setPosition(x, y);
}

// Returns null when the sheet didn't load, and the lamp's pointer in LiteHud then stays null. A
// new lamp starts at half opacity, the look of an unlit one.
DisplaySprite* lamp(DisplayGroup* layer, const ImageSheetPtr& sheet, int frame)
{
    if (!sheet)
        return nullptr;
    DisplaySprite* s = DisplaySprite::create(layer, sheet, frame);
    s->setAlpha(kHalfOpacity);
    return s;
}

// Composes a box around its centre (x, y), with the value 14 above and the caption 40 below. A
// wide box is 256 across, so a value ending at x + 110 stays 18 short of the right edge; it is
// also narrowed to 0.8 to fit long values such as a lap time. A narrow box centres its value
// instead.
LiteBox box(DisplayGroup* layer, const widgets::WidgetContext& ctx, bool wide, double x, double y, const QString& value,
            const QString& caption)
{
    LiteBox b;
    b.box = widgets::addImage(layer, ctx, wide ? "digitalboxwide.png" : "digitalbox.png", wide ? 256 : 128, 128, x, y);
    const Font digits = Font::file(QString::fromLatin1(kDigitFontPath.data(), kDigitFontPath.size()));
    const Font captions = Font::file(QString::fromLatin1(kHudCaptionFontPath.data(), kHudCaptionFontPath.size()));
    if (wide) {
        b.value = rightText(layer, ctx, digits, 80, x + 110, y - 14, value, kBoxRed);
        b.value->setXScale(0.8);
    } else {
        b.value = text(layer, ctx, digits, 80, x, y - 14, value, kBoxRed);
    }
    b.caption = text(layer, ctx, captions, 28, x, y + 40, caption, kBoxCaption);
    return b;
}

// The three parts have no group of their own, so they must be switched together or a value would
// be left without its box.
void setShownBox(LiteBox& b, bool shown)
{
    setShown({b.box, b.value, b.caption}, shown);
}

} // namespace

// The four groups are created in drawing order, with the banner last so that it lies over both
// layouts. The build ends in the state the page starts from: tyres visible, strip hidden, plain
// background, no flag.
LiteHud buildLiteHud(DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g)
{
    LiteHud h;
    const widgets::WidgetFonts& f = ctx.fonts;
    const double HW = g.HALF_WIDTH;
    const double HH = g.HALF_HEIGHT;
    h.baseLayer = new DisplayGroup(parent);
    h.hudLayer = new DisplayGroup(parent);
    h.tachoLayer = new DisplayGroup(parent);
    h.bannerLayer = new DisplayGroup(parent);

    // Base layer.
    DisplayGroup* base = h.baseLayer;
    // Three full-stage copies lie on top of each other and just the first is visible. The picture
    // is 960 by 640, so a stage of 1200 by 640 stretches it by 1.25 across and 1 down.
    for (std::size_t i = 0; i < h.carbonLooks.size(); ++i) {
        DisplayImage*& look = h.carbonLooks[i];
        look = widgets::addImage(base, ctx, "carbonfibre.png", 960, 640, 0, 0);
        if (look != nullptr) {
            look->setScales(g.STAGE_WIDTH / 960, g.STAGE_HEIGHT / 640);
            look->setVisible(i == 0);
        }
    }
    h.carbon = h.carbonLooks[0];
    // Centred 18 below the top edge and 36 high, the banner covers the stage from -HH to -HH + 36.
    // The lap box of the cluster, 128 high around -HH + 106, begins at -HH + 42 and so stays below
    // it.
    h.bgFlag = new DisplayRect(h.bannerLayer, 0, -HH + 18, g.STAGE_WIDTH, 36);
    h.bgFlag->setStrokeWidth(1);
    h.bgFlag->setStrokeColor({0.3, 0.3, 0.3, 1});
    h.bgFlag->setFillGradient({{0.4, 0.47, 1, 1}, {0, 0.22, 1, 1}, Gradient::Direction::Right});
    h.bgFlag->setVisible(false);
    h.flagText = text(h.bannerLayer, ctx, f.text, 32, 0, -HH + 16,
                      QStringLiteral("BLUE FLAGS         BLUE FLAGS         BLUE FLAGS"), {0.58, 0.54, 1, 1});
    h.flagText->setVisible(false);
    h.config = widgets::addImage(base, ctx, "cog.png", 64, 64, -HW + 40, HH - 40);

    // HUD layer, back to front.
    DisplayGroup* hud = h.hudLayer;
    // Created first because the huge digit must lie behind the rest of this layer.
    h.gear = text(hud, ctx, f.gear, 512, 0, liteGearY(g.STAGE_HEIGHT), QStringLiteral("N"), kYellow);
    h.speed = text(hud, ctx, f.numeric, 160, -320, 140, QStringLiteral("0"), kGreen);
    h.speedUnit = text(hud, ctx, f.text, 48, -320, 230, {});
    h.lapNum = text(hud, ctx, f.numeric, 96, kLitePositionX, -135, QStringLiteral("0"), kGreen);
    h.lapText = text(hud, ctx, f.text, 32, kLitePositionX, -65, QStringLiteral("Lap"));
    h.position = text(hud, ctx, f.numeric, 96, kLitePositionX, 50, QStringLiteral("0"), kGreen);
    h.posText = text(hud, ctx, f.text, 32, kLitePositionX, 120, QStringLiteral("Pos"));
    // The fuel parts are made at the origin and get their real positions from placeLiteFuelBlock.
    h.fuelIndicator = widgets::addImage(hud, ctx, "fuel.png", 64, 64, 0, 0);
    if (h.fuelIndicator != nullptr)
        h.fuelIndicator->setTint(kGrey);
    h.fuelBar = widgets::UIControl_Bar::create(hud, ctx, 0, 0, 32, 90);
    if (h.fuelBar != nullptr)
        h.fuelBar->hideText(true);
    h.fuelText = text(hud, ctx, f.numeric, 32, 0, 0, QStringLiteral("Fuel"));
    h.fuelMixText = text(hud, ctx, f.text, 16, 0, 0, {});
    h.tires = widgets::UIControl_Tires::create(hud, ctx, true);
    if (h.tires != nullptr) {
        h.tires->setScales(0.5, 0.5);
        place(h.tires, 240, HH - 96);
    }
    // Must follow the creation of the fuel parts: place skips null pointers, so an earlier call
    // would leave them at the stage centre.
    placeLiteFuelBlock(h, g, true);
    // Sits midway between the two divider lines at y -115 and -45. Its right edge at -190 is
    // shared by the gap and name texts, which keeps the column flush.
    h.curLap = rightText(hud, ctx, f.lapTimes, 64, -190, -80, QStringLiteral("0.000"), kWhite);
    h.curLapDivA = new DisplayLine(hud, -460, -115, -180, -115);
    h.curLapDivB = new DisplayLine(hud, -460, -45, -180, -45);
    for (DisplayLine* line : {h.curLapDivA, h.curLapDivB}) {
        line->setStrokeWidth(2);
        line->setStrokeColor({1, 1, 1, 0.8});
    }
    h.deltaAhead = rightText(hud, ctx, f.lapTimes, 60, -190, -150, QStringLiteral("+0.000"), kGreen);
    h.nameAhead = rightText(hud, ctx, f.text, 32, -190, -194, {}, kGreen);
    h.deltaBehind = rightText(hud, ctx, f.lapTimes, 60, -190, -10, QStringLiteral("+0.000"), kYellow);
    h.nameBehind = rightText(hud, ctx, f.text, 32, -190, 34, {}, kYellow);
    // Occupies the same spot as deltaBehind. sessionLabel gives an empty text in a race with gaps
    // shown, which leaves the place to the gap.
    h.session = rightText(hud, ctx, f.text, 60, -190, -10, {}, kYellow);
    h.kersBar = widgets::UIControl_DRSKers::create(hud, ctx, -91, HH - 40, 180, 40);
    if (h.kersBar != nullptr) {
        // Its boxes may reach below its origin: the strip ends clear of the stage's bottom edge.
        const double bottom = h.kersBar->mapRectToParent(h.kersBar->childrenBoundingRect()).bottom();
        // With a lower edge at HH + 10, for example, the strip moves up by 14 and ends at HH - 4.
        if (bottom > HH - 4)
            h.kersBar->setPosition(h.kersBar->x(), h.kersBar->y() - (bottom - HH + 4));
    }
    setShown(h.kersBar, false);
    // The three assist lamps share one sheet and differ by frame, each starting on its own off
    // frame.
    const ImageSheetPtr assists = ctx.display.loadSheet(QStringLiteral("abs.png"));
    h.absGauge = lamp(hud, assists, kAbsLamp.off);
    h.tcsGauge = lamp(hud, assists, kTcsLamp.off);
    h.escGauge = lamp(hud, assists, kEscLamp.off);
    const ImageSheetPtr symbols = ctx.display.loadSheet(QStringLiteral("dash_symbols.png"));
    h.headlights = lamp(hud, symbols, 1);
    h.handbrake = lamp(hud, symbols, 2);
    for (DisplaySprite* s : {h.headlights, h.handbrake})
        if (s != nullptr)
            s->setTint(kGrey);
    // As with the fuel block, the lamps must exist before this call. False matches the strip
    // hidden above.
    placeLiteLamps(h, g, false);
    const ImageSheetPtr lights = ctx.display.loadSheet(QStringLiteral("shiftlights.png"));
    const double pitch = liteShiftPitch(g.STAGE_WIDTH);
    // Lights count from 1, as unlitLiteFrame expects, while the array counts from 0. Light 7
    // stands at x 0; with a pitch of 72 the row runs from -432 to 432. Without the sheet the
    // entries stay null.
    for (int i = 1; i <= kLiteShiftLights; ++i) {
        DisplaySprite*& light = h.shiftLights[static_cast<std::size_t>(i - 1)];
        if (lights)
            light = DisplaySprite::create(hud, lights, unlitLiteFrame(i), 64, 64);
        place(light, (i - 7) * pitch, -HH + 64);
    }

    // Tacho layer.
    DisplayGroup* tacho = h.tachoLayer;
    h.speedo = widgets::UIControl_Speedo::create(tacho, ctx, -202, 0, 228);
    h.tacho = widgets::UIControl_Tacho::create(tacho, ctx, -10, 0);
    h.oil = widgets::UIControl_BacklitGauge::create("oil", tacho, ctx, -360, -150);
    h.water = widgets::UIControl_BacklitGauge::create("water", tacho, ctx, -360, 150);
    for (widgets::UIControl_BacklitGauge* dial : {h.oil, h.water}) {
        // On the narrowest stage the dials would pass the left edge.
        if (dial == nullptr)
            continue;
        // Measured in the layer's coordinates, so the dial's own position is included. With HW 480
        // and a left edge at -490, the dial moves right by 14 and ends at -476.
        const double left = dial->mapRectToParent(dial->childrenBoundingRect()).left();
        if (left < -HW + 4)
            dial->setPosition(dial->x() + (-HW + 4 - left), dial->y());
    }
    // The lap box stands clear of the flag banner along the top edge.
    h.lap = box(tacho, ctx, true, HW - 145, -HH + 106, QStringLiteral("200"), QStringLiteral("LAP"));
    h.pos = box(tacho, ctx, false, HW - 120, -80, QStringLiteral("20"), QStringLiteral("POS"));
    h.fuel = box(tacho, ctx, false, HW - 120, 80, QStringLiteral("20"), QStringLiteral("FUEL"));
    h.laptime = box(tacho, ctx, true, HW - 145, HH - 80, QStringLiteral("2:00.000"), QStringLiteral("LAP TIME"));
    return h;
}

// Has to run again whenever the strip appears or goes, since the row gives way to it. With a half
// height of 320 the row lies at y 292, or at 235 above the strip.
void placeLiteLamps(LiteHud& h, const FrameContext& g, bool stripShown)
{
    const double y = g.HALF_HEIGHT - (stripShown ? 85 : 28);
    place(h.absGauge, -70, y);
    place(h.tcsGauge, 0, y);
    place(h.escGauge, 70, y);
    // Both car lamps continue the row to the left of the ABS lamp, at x -124 and -168.
    place(h.headlights, -70 - 54, y);
    place(h.handbrake, -70 - 54 - 44, y);
}

// Moves the block as a whole by 80: the bar and texts stand at x 390 beside the tyres or at 310
// without them, and the indicator keeps 55 to their right in both cases. It doesn't show or hide
// the tyre diagram itself.
void placeLiteFuelBlock(LiteHud& h, const FrameContext& g, bool tyresVisible)
{
    const double HH = g.HALF_HEIGHT;
    const double x = kLitePositionX + (tyresVisible ? 80 : 0);
    place(h.fuelIndicator, kLitePositionX + (tyresVisible ? 135 : 55), HH - 110);
    place(h.fuelBar, x, HH - 110);
    place(h.fuelText, x, HH - 40);
    place(h.fuelMixText, x, HH - 16);
}

// Leaves the speedometer and tachometer alone, because layouts 1 and 2 share their layer.
void showLiteBoxes(LiteHud& h, bool shown)
{
    setShown({h.oil, h.water}, shown);
    for (LiteBox* b : {&h.lap, &h.pos, &h.fuel, &h.laptime})
        setShownBox(*b, shown);
}

// Sets the scale afresh on each call, so a text that has become shorter returns to 1 and is never
// stretched. A text 400 wide in a room of 274 gets 0.685. An empty text or a room of zero or less
// also gets 1, which avoids a division by zero and a mirrored or vanished text.
void squeeze(DisplayText* t, double room)
{
    if (t == nullptr)
        return;
    const double width = t->naturalWidth();
    t->setXScale(width > room && width > 0 && room > 0 ? room / width : 1.0);
}

// Has to run while the widgets still exist, so before the view that holds them is torn down.
void destroyLiteWidgets(LiteHud& h)
{
    if (h.speedo != nullptr)
        h.speedo->destroy();
    if (h.tacho != nullptr)
        h.tacho->destroy();
    if (h.oil != nullptr)
        h.oil->destroy();
    if (h.water != nullptr)
        h.water->destroy();
    if (h.fuelBar != nullptr)
        h.fuelBar->destroy();
    if (h.tires != nullptr)
        h.tires->destroy();
    if (h.kersBar != nullptr)
        h.kersBar->destroy();
    // Clears the pointers to the display objects too, so nothing dangling remains once the view
    // goes, and a second call finds null everywhere and does nothing.
    h = LiteHud{};
}

} // namespace velkor::dashboards
