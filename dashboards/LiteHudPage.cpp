/*
 * Drives a race display that has two faces, a text HUD and a dial view, of which `showLayout`
 * shows one. An update passes the visibility and state checks, draws the HUD if its layer is
 * shown, then the flag banner and the shift lights, and last the dials, which need the shift
 * result. Much of the drawing is done on change only, by comparing with remembered values such as
 * `lastFlag_`, `lastAbs_` and the flash flags, so these members must stay in step with what is on
 * screen. Banner fades outlive a single update and have to be cancelled before their targets are
 * hidden or destroyed.
 */
#include "dashboards/LiteHudPage.h"

#include "app/ConfigManager.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/TimeTexts.h"
#include "dashboards/RaceCar.h"
#include "dashboards/RaceRules.h"
#include "dashboards/VehicleCar.h"
#include "platform/BrightnessFilter.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_BacklitGauge.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_Speedo.h"
#include "widgets/UIControl_Tacho.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::dashboards {

using platform::Color;
using platform::DisplayText;

namespace {

constexpr std::int64_t kBannerFadeMs = 250;
constexpr double kSideBySideScale = 0.78;
constexpr Color kYellowText{kLiteYellow[0], kLiteYellow[1], kLiteYellow[2], 1};
constexpr Color kDarkText{0.5, 0.5, 0.1, 1};
constexpr Color kLampYellow{0.98, 0.94, 0.2, 1};
constexpr Color kLampGrey{0.5, 0.5, 0.5, 1};

/// How the banner looks for a flag it shows.
struct BannerStyle
{
    platform::Gradient gradient;
    const char* text;
    Color textColour;
};

// An empty result means that the flag has no banner, which `drawFlag` and `willHide` take as the
// signal to hide it. Single and double yellow look the same.
std::optional<BannerStyle> bannerStyle(int flag)
{
    using D = platform::Gradient::Direction;
    switch (flag) {
    case FLAG_COLOUR_BLUE:
        return BannerStyle{{{0.4, 0.47, 1, 1}, {0, 0.22, 1, 1}, D::Right},
                           "BLUE FLAGS         BLUE FLAGS         BLUE FLAGS",
                           {0.58, 0.54, 1, 1}};
    case FLAG_COLOUR_YELLOW:
    case FLAG_COLOUR_DOUBLE_YELLOW:
        return BannerStyle{{{0.97, 0.83, 0.34, 1}, {0.74, 0.6, 0.3, 1}, D::Right},
                           "YELLOW FLAG         YELLOW FLAG         YELLOW FLAG",
                           {1, 1, 0.5, 1}};
    case FLAG_COLOUR_RED:
        return BannerStyle{{{1, 0.47, 0.4, 1}, {1, 0.22, 0, 1}, D::Right},
                           "RED FLAG         RED FLAG         RED FLAG",
                           {1, 0.54, 0.58, 1}};
    default:
        return std::nullopt;
    }
}

void setText(DisplayText* t, const std::string& text)
{
    if (t != nullptr)
        t->setText(widgets::toQString(text));
}

/// Full width again, then the text.
void setWideText(DisplayText* t, const std::string& text)
{
    if (t == nullptr)
        return;
    // A scale left from an earlier, longer text must not narrow the new one. Callers that need a
    // narrower text apply their scale after this call.
    t->setXScale(1);
    t->setText(widgets::toQString(text));
}

void setLampOn(platform::DisplaySprite* lamp, LampFrames frames, bool on)
{
    if (lamp == nullptr)
        return;
    lamp->setFrame(on ? frames.on : frames.off);
    lamp->setAlpha(on ? 1 : 0.5);
}

void setCarLamp(platform::DisplaySprite* lamp, bool on)
{
    if (lamp == nullptr)
        return;
    lamp->setTint(on ? kLampYellow : kLampGrey);
    lamp->setAlpha(on ? 1 : 0.5);
}

} // namespace

LiteHudPage::LiteHudPage(DashboardServices services, PageTraits traits) : DashboardPage(services, std::move(traits))
{}

PageTraits LiteHudPage::pageTraits()
{
    PageTraits t;
    t.sceneName = std::string(scenes::LiteHudPage);
    t.logTag = "[LITEHUD]";
    t.optionsPageHint = PAGE_LITEHUD;
    t.logsConfigPressed = false;
    t.hub = HubRegistration::WhileShown;
    t.viewTiming = ViewTiming::ShowAfterRedraw;
    t.updateAtShow = true;
    // Lets the base class read the half tyre wear setting, which `applyOptions` hands to the tyre
    // widget.
    t.readsHalfTyreWear = true;
    t.layoutKey = keys::LiteHudLayout;
    return t;
}

void LiteHudPage::buildPage()
{
    const FrameContext& g = globals();
    nameWidth_ = lapPosWidth_ = liteTextRoom(g.STAGE_WIDTH);
    // These offsets go to the log and nowhere else; a stage 600 high gives 20 and 10.
    if (g.STAGE_HEIGHT < 640) {
        const double offset = std::floor((640 - g.STAGE_HEIGHT) * 0.5);
        logLine("gearHOffs = " + std::to_string(static_cast<int>(offset)) +
                ", speedHOffs = " + std::to_string(static_cast<int>(std::floor(offset * 0.5))));
    }
    hud_ = buildLiteHud(&view(), widgetContext(), g);
    setOptionsIcon(hud_.config);
}

void LiteHudPage::setView()
{
    const int code = interfaceCode();
    logLine("[LiteHUDPage] - setViewDefault");
    const LiteHudView v = liteHudView(code);
    if (!v.name.empty())
        logLine("[LiteHUDPage] - setViewFor" + v.name);
    // `drawShift` passes this offset to both the shift stage and the beep check, so the two work
    // from the same limit.
    setMaxRPMOffset(v.maxRpmOffset);
    setShown(hud_.headlights, v.headlights);
    setShown(hud_.handbrake, v.handbrake);
    // The gaps and the session label exclude each other here; `validState` refines this once the
    // session is known, hiding the label only in a race with gaps.
    bShowDeltas_ = v.gaps;
    setShown(hud_.session, !bShowDeltas_);
    if (hud_.kersBar != nullptr)
        hud_.kersBar->setView(code);
}

void LiteHudPage::showKERS(bool visible)
{
    kersVisible_ = visible;
    setShown(hud_.kersBar, visible);
    // The lamps are placed according to whether the bar is shown, so they must be moved each time
    // it comes or goes.
    placeLiteLamps(hud_, globals(), visible);
}

bool LiteHudPage::validState(const Telemetry& t)
{
    if (disabled())
        return false;
    // A new race or session state makes the gap texts stale, so they are emptied and the label is
    // rewritten. This happens even if the new state is the invalid one, for which the caller then
    // draws nothing.
    if (t.raceState != lastRaceState_ || t.sessionState != lastSessionState_) {
        lastRaceState_ = t.raceState;
        lastSessionState_ = t.sessionState;
        for (DisplayText* gap : {hud_.nameAhead, hud_.deltaAhead, hud_.deltaBehind, hud_.nameBehind})
            setText(gap, "");
        const std::string label = sessionLabel(t.sessionState, bShowDeltas_);
        setText(hud_.session, label);
        setShown(hud_.session, !(t.sessionState == SESSION_RACE && bShowDeltas_));
        // The bar stays hidden until `drawHud` next runs and shows it again, which can be within
        // this same update.
        showKERS(false);
    }
    return t.raceState != RACESTATE_INVALID;
}

void LiteHudPage::applyOptions()
{
    const PageOptions& o = options();
    ConfigManager& config = services().config;
    setText(hud_.speedUnit, o.speedUnit);
    const QString symbol = widgets::toQString(o.tempSymbol);
    if (hud_.tires != nullptr) {
        hud_.tires->setOptions(o.useDegF, o.useBar, o.halfTyreWear);
        hud_.tires->setTireTempRange(o.tyreBand.low, o.tyreBand.high, symbol);
    }
    for (platform::DisplaySprite* light : hud_.shiftLights)
        setShown(light, !o.hideShiftIndicator);
    tyresVisible_ = !config.isOn(keys::HideTyreIndicator);
    setShown(hud_.tires, tyresVisible_);
    // The fuel block's place depends on the tyre widget's visibility, so this follows the line
    // that sets it.
    placeLiteFuelBlock(hud_, globals(), tyresVisible_);
    // A stored value that is not a number is replaced by the key's own fallback.
    const auto number = [&config](const keys::Value& key) {
        const nlohmann::json v = config.getValue(key);
        return v.is_number() ? v.get<double>() : key.fallback.get<double>();
    };
    // A percentage becomes a fraction: 60 gives 0.6, the strength from which `setFlash` also
    // darkens the texts.
    siBGBrightness_ = number(keys::ShiftIndicatorBGBrightness) * 0.01;
    fuelWarnLaps_ = number(keys::FuelWarningLapsLeft);
    fuelCritLaps_ = number(keys::FuelCriticalLapsLeft);
    logLine(std::string("[LiteHudPage] updateOptions - useKph = ") + (o.useMph ? "false" : "true") +
            ", useDegF = " + (o.useDegF ? "true" : "false"));
    if (hud_.speedo != nullptr)
        hud_.speedo->updateOptions();
    if (hud_.tacho != nullptr)
        hud_.tacho->updateOptions();
    if (hud_.oil != nullptr)
        hud_.oil->updateOptions();
    if (hud_.water != nullptr)
        hud_.water->updateOptions();
    // The stored layout follows (the kit's updateOptions), which stores it again.
}

void LiteHudPage::showLayout(int layout)
{
    // Layout 1 is the tachometer with gear, speed and the boxes; layout 2 sets tachometer and
    // speedometer next to each other. Other values show the text HUD.
    const bool tacho = layout == 1 || layout == 2;
    setShown(hud_.hudLayer, !tacho);
    setShown(hud_.tachoLayer, tacho);
    if (!tacho)
        return;
    // Side by side the two dials are drawn a little smaller, so that neither covers the other's read-out.
    const double scale = layout == 2 ? kSideBySideScale : 1;
    if (hud_.tacho != nullptr) {
        hud_.tacho->setLayout(layout == 1 ? "GearAndSpeedo" : "GearOnly");
        hud_.tacho->setPosition(layout == 1 ? -10 : 182, 0);
        hud_.tacho->setScales(scale, scale);
    }
    setShown(hud_.speedo, layout == 2);
    if (hud_.speedo != nullptr) {
        hud_.speedo->setPosition(-202, 0);
        hud_.speedo->setScales(scale, scale);
    }
    showLiteBoxes(hud_, layout == 1);
}

void LiteHudPage::processSessionChange(Telemetry&)
{
    logLine("[LiteHUDPage] - session change detected..");
}

void LiteHudPage::processUpdate(Telemetry& t)
{
    // Visibility is tested first, so a state change that arrives while the page is hidden is not
    // marked as seen and is still handled at the first visible update.
    if (!sceneVisible() || !validState(t))
        return;
    const std::int64_t now = services().time.nowMs();
    if (isShown(hud_.hudLayer))
        drawHud(t, now);
    drawFlag(t.flag);
    // Runs for both faces, since the lights, the beep and the flash do not depend on the layout.
    const auto [yellow, red] = drawShift(t);
    if (isShown(hud_.tachoLayer))
        drawTacho(t, yellow, red);
}

void LiteHudPage::drawHud(const Telemetry& t, std::int64_t now)
{
    setText(hud_.speed, std::to_string(t.speed));
    setText(hud_.gear, gearText(t.gear));
    setWideText(hud_.position, positionText(t.pos, t.numPlayers));
    squeeze(hud_.position, lapPosWidth_);
    if (hud_.curLap != nullptr) {
        setText(hud_.curLap, t.curTime >= 0 ? GLOBALFUNC_msToTimeStr(t.curTime) : std::string(NO_LAP_TIME_TEXT));
        // From ten minutes (600 seconds) the time is narrowed to nine tenths; the scale is set
        // both ways, so the next lap returns to full width.
        hud_.curLap->setXScale(t.curTime >= 600 ? 0.9 : 1);
    }
    drawGaps(t, now);
    // Fuel and tyres share this one timer and are not redrawn on the updates between.
    if (tyres_.due(now)) {
        drawFuel(t);
        if (tyresVisible_ && hud_.tires != nullptr)
            hud_.tires->update(t);
    }
    // Anything above -1 counts as a timed session, so 0 still shows as time and does not switch to
    // laps.
    if (t.timeLeft > -1) {
        setText(hud_.lapText, "Time");
        setWideText(hud_.lapNum, GLOBALFUNC_msToEventTimeStr(t.timeLeft));
        if (t.timeLeft >= 3600 && hud_.lapNum != nullptr)
            hud_.lapNum->setXScale(0.8);
    } else {
        setText(hud_.lapText, "Lap");
        setWideText(hud_.lapNum, lapText(t.lap, t.numLaps));
    }
    // Tests the width as drawn, with any scale already set: a text 300 wide at 0.8 takes 240 and
    // is left alone in a room of 250.
    if (hud_.lapNum != nullptr && hud_.lapNum->naturalWidth() * hud_.lapNum->xScale() > lapPosWidth_)
        squeeze(hud_.lapNum, lapPosWidth_);
    drawLamps(t);
    // Undoes the hiding that `validState` does on a state change, now that there is valid data to
    // show.
    if (!kersVisible_)
        showKERS(true);
    if (hud_.kersBar != nullptr)
        hud_.kersBar->update(t);
}

void LiteHudPage::drawGaps(const Telemetry& t, std::int64_t now)
{
    if (t.sessionState == SESSION_RACE && bShowDeltas_) {
        // Between two due times the earlier gaps stay on screen.
        if (!deltas_.due(now))
            return;
        // The upper divider that lap 1 of another session hid frames the gap ahead again.
        setShown(hud_.curLapDivA, true);
        // The leader has nobody ahead and the last car nobody behind; an empty name stands for
        // both.
        const std::string ahead = t.pos > 1 ? nameAtPosition(t, t.pos - 1) : std::string();
        const std::string behind = t.pos < t.numPlayers ? nameAtPosition(t, t.pos + 1) : std::string();
        const auto side = [this](DisplayText* name, DisplayText* gap, const std::string& who, double delta, char sign) {
            // A negative gap clears both the name and its time.
            if (delta >= 0) {
                // An unchanged name is skipped, which keeps its squeezed width and spares
                // measuring it on each draw.
                if (name != nullptr && name->text() != widgets::toQString(who)) {
                    setWideText(name, who);
                    squeeze(name, nameWidth_);
                }
                setText(gap, std::string(1, sign) + GLOBALFUNC_msToTimeStr(delta));
            } else {
                setWideText(name, "");
                setText(gap, "");
            }
        };
        side(hud_.nameAhead, hud_.deltaAhead, ahead, t.deltaAhead, '-');
        side(hud_.nameBehind, hud_.deltaBehind, behind, t.deltaBehind, '+');
        return;
    }
    // Outside a race with gaps, the upper pair of texts shows the previous lap instead, which does
    // not exist on lap 1.
    const bool previous = t.lap > 1;
    setShown(hud_.curLapDivA, previous);
    setWideText(hud_.nameAhead, previous ? "Previous Lap" : "");
    setText(hud_.deltaAhead, previous ? GLOBALFUNC_msToTimeStr(t.lastLap) : std::string());
    setWideText(hud_.nameBehind, "");
    setText(hud_.deltaBehind, "");
}

void LiteHudPage::drawFuel(const Telemetry& t)
{
    // The bar below is given the used share of the tank, not the remaining one: 30 of 120 litres
    // gives floor((1 - 0.25) * 100) = 75.
    const FuelBlock block = liteFuelBlock(t.fuelLevel, t.fuelPerLap, fuelWarnLaps_, fuelCritLaps_);
    setText(hud_.fuelText, block.text);
    setText(hud_.fuelMixText, liteFuelMixText(t.fuelMix));
    const bool warning = block.state == FuelState::Warning;
    const bool critical = block.state == FuelState::Critical;
    // Without a tank size the bar keeps what it last showed.
    if (hud_.fuelBar != nullptr && t.fuelCap > 0 && std::isfinite(t.fuelLevel))
        hud_.fuelBar->update(std::floor((1 - t.fuelLevel / t.fuelCap) * 100), warning, critical);
    if (hud_.fuelIndicator != nullptr)
        hud_.fuelIndicator->setTint(critical  ? Color{1, 0.1, 0.1, 1}
                                    : warning ? Color{1, 1, 0, 1}
                                              : Color{0.5, 0.5, 0.5, 1});
}

void LiteHudPage::drawLamps(const Telemetry& t)
{
    const bool abs = t.abs > 0;
    // The three aid lamps are touched only when their state flips. The two car lamps at the end
    // are simply set on each draw.
    if (abs != lastAbs_) {
        lastAbs_ = abs;
        setLampOn(hud_.absGauge, kAbsLamp, abs);
    }
    if (t.tractionControl != lastTcs_) {
        lastTcs_ = t.tractionControl;
        setLampOn(hud_.tcsGauge, kTcsLamp, lastTcs_);
    }
    if (t.stabilityControl != lastEsc_) {
        lastEsc_ = t.stabilityControl;
        setLampOn(hud_.escGauge, kEscLamp, lastEsc_);
    }
    setCarLamp(hud_.handbrake, t.handbrake);
    setCarLamp(hud_.headlights, t.headlights);
}

void LiteHudPage::cancelBannerFades()
{
    subscriptions().release(bannerFade_);
    subscriptions().release(textFade_);
    // The completions, which otherwise clear these ids, are not relied on for a cancelled fade, so
    // the ids are zeroed here; 0 means that no fade is running.
    bannerFade_ = textFade_ = 0;
    bannerFadingOut_ = false;
}

void LiteHudPage::fadeBanner(double alpha, bool hideAtEnd)
{
    // `id` refers to one of the page's two fade members, not to a local, so the completion can
    // still write through it after this call has returned.
    const auto one = [this, alpha, hideAtEnd](platform::DisplayObject* target, screens::Subscriptions::Id& id) {
        platform::TransitionSpec spec;
        spec.alpha = alpha;
        spec.timeMs = kBannerFadeMs;
        if (hideAtEnd)
            spec.onComplete = [this, target, &id] {
                id = 0;
                // Banner and text fade separately; the fade-out is over only when the second of
                // them has finished.
                if (bannerFade_ == 0 && textFade_ == 0)
                    bannerFadingOut_ = false;
                // Hidden first, then made opaque, so that the target does not reappear for a
                // moment at full strength.
                target->setVisible(false);
                target->setAlpha(1);
            };
        else
            spec.onComplete = [&id] { id = 0; };
        id = subscriptions().transition(screens::Until::Destroy, services().transitions, target, std::move(spec));
    };
    one(hud_.bgFlag, bannerFade_);
    one(hud_.flagText, textFade_);
}

void LiteHudPage::drawFlag(int flag)
{
    if (flag == lastFlag_ || hud_.bgFlag == nullptr || hud_.flagText == nullptr)
        return;
    lastFlag_ = flag;
    const std::optional<BannerStyle> style = bannerStyle(flag);
    // The colours and text change at once. If a banner is already fully out, as when yellow turns
    // to blue, nothing fades.
    if (style) {
        hud_.bgFlag->setFillGradient(style->gradient);
        hud_.flagText->setText(QString::fromLatin1(style->text));
        hud_.flagText->setColor(style->textColour);
        // A banner on its way out counts as hidden: the flag comes back with its fade-in.
        if (!isShown(hud_.bgFlag) || bannerFadingOut_) {
            // Without this, the completion of a running fade-out would hide the banner that is now
            // coming back.
            cancelBannerFades();
            for (platform::DisplayObject* o : {static_cast<platform::DisplayObject*>(hud_.bgFlag),
                                               static_cast<platform::DisplayObject*>(hud_.flagText)}) {
                o->setAlpha(0);
                o->setVisible(true);
            }
            fadeBanner(1, false);
        }
        return;
    }
    // Already hidden or on its way out, so a second fade-out is not started.
    if (!isShown(hud_.bgFlag) || bannerFadingOut_)
        return;
    cancelBannerFades();
    // Set after the cancel, which clears it.
    bannerFadingOut_ = true;
    fadeBanner(0, true);
}

std::pair<bool, bool> LiteHudPage::drawShift(const Telemetry& t)
{
    const std::optional<LiteShift> shift = liteShift(t, maxRPMOffset());
    // With no shift result the flash ends and neither dial colour is reported, while the shift
    // lights keep their last frames.
    if (!shift) {
        setFlash(std::nullopt);
        return {false, false};
    }
    // A frame is set only where it differs from the one showing.
    for (std::size_t i = 0; i < hud_.shiftLights.size(); ++i)
        if (hud_.shiftLights[i] != nullptr && hud_.shiftLights[i]->frame() != shift->frames[i])
            hud_.shiftLights[i]->setFrame(shift->frames[i]);
    const bool red = shift->stage == ShiftStage::Red;
    // The red stage alone is not enough for a beep: `liteRedShift` must hold too, and then the
    // conditions inside `shiftBeep`.
    if (red)
        shiftBeep(t, liteRedShift(t, maxRPMOffset()));
    setFlash(shift->stage);
    return {shift->stage == ShiftStage::Yellow, red};
}

void LiteHudPage::setBehindTextsDark(bool dark)
{
    textsDark_ = dark;
    const Color colour = dark ? kDarkText : kYellowText;
    // These are the texts that `setFlash` darkens against a bright yellow background.
    for (DisplayText* text : {hud_.gear, hud_.deltaBehind, hud_.nameBehind})
        if (text != nullptr)
            text->setColor(colour);
}

void LiteHudPage::setFlash(std::optional<ShiftStage> stage)
{
    // The brightness is applied when a flash begins. The flags `bgIsRed_` and `bgIsYellow_` stop a
    // running flash from being applied again on each update, so a changed setting shows from the
    // next flash on.
    const double b = siBGBrightness_;
    const ShiftStage s = stage.value_or(ShiftStage::Normal);
    // The texts a yellow flash darkened turn yellow again as soon as that flash ends, whatever the brightness
    // is by then.
    if (textsDark_ && s != ShiftStage::Yellow)
        setBehindTextsDark(false);
    const auto flash = [this, b](std::size_t look, const Color& tint) {
        // Must come first, because it points `hud_.carbon` at the look that is tinted next.
        showCarbon(look);
        if (hud_.carbon == nullptr)
            return;
        hud_.carbon->setTint(tint);
        // From one flash to the other the filter stays and only takes the new strength.
        if (auto* filter = dynamic_cast<platform::BrightnessFilter*>(hud_.carbon->graphicsEffect()))
            filter->setIntensity(b);
        else
            platform::BrightnessFilter::apply(*hud_.carbon, b);
    };
    switch (s) {
    case ShiftStage::Red:
        // A brightness of 0 means that no new flash is started.
        if (!bgIsRed_ && b > 0) {
            flash(2, {1, 0, 0, 1});
            bgIsRed_ = true;
            bgIsYellow_ = false;
        }
        break;
    case ShiftStage::Yellow:
        if (!bgIsYellow_ && b > 0) {
            flash(1, {1, 1, 0, 1});
            bgIsYellow_ = true;
            bgIsRed_ = false;
            // A weaker yellow leaves the texts in their usual colour: 0.5 keeps them yellow, 0.6
            // turns them dark.
            if (b >= 0.6)
                setBehindTextsDark(true);
        }
        break;
    case ShiftStage::Normal:
        // Acts only when a flash was on, so ordinary updates leave the background alone.
        if (bgIsRed_ || bgIsYellow_) {
            showCarbon(0);
            bgIsRed_ = bgIsYellow_ = false;
        }
        break;
    }
}

void LiteHudPage::showCarbon(std::size_t look)
{
    // Shows the chosen look and hides the others: 0 is the plain background, 1 the yellow flash
    // and 2 the red. `look` indexes the array directly and must be within it.
    for (std::size_t i = 0; i < hud_.carbonLooks.size(); ++i)
        if (hud_.carbonLooks[i] != nullptr)
            hud_.carbonLooks[i]->setVisible(i == look);
    hud_.carbon = hud_.carbonLooks[look];
}

void LiteHudPage::drawTacho(const Telemetry& t, bool yellow, bool red)
{
    // The dials get the whole telemetry; the tachometer also takes the yellow and red results of
    // `drawShift` from the same update, so its colour agrees with the lights.
    if (hud_.speedo != nullptr)
        hud_.speedo->update(t);
    if (hud_.tacho != nullptr)
        hud_.tacho->update(t, yellow, red);
    if (hud_.oil != nullptr)
        hud_.oil->update(t);
    if (hud_.water != nullptr)
        hud_.water->update(t);
    setText(hud_.fuel.value, fuelBoxText(t.fuelLevel));
    setText(hud_.pos.value, std::to_string(t.pos));
    setText(hud_.laptime.value, GLOBALFUNC_msToTimeStr(t.curTime));
    if (t.timeLeft > -1) {
        setText(hud_.lap.caption, "TIME LEFT");
        setText(hud_.lap.value, GLOBALFUNC_msToEventTimeStr(t.timeLeft));
        // An hour or more is narrowed to 0.8, and a shorter time gets its full width back.
        // `setText` does not touch the scale, so both cases are set here.
        if (hud_.lap.value != nullptr)
            hud_.lap.value->setXScale(t.timeLeft >= 3600 ? 0.8 : 1);
    } else {
        setText(hud_.lap.caption, "LAP");
        setText(hud_.lap.value, lapText(t.lap, t.numLaps));
    }
}

void LiteHudPage::willHide()
{
    // The fades stop and the banner takes the state they were heading to.
    cancelBannerFades();
    // `lastFlag_` is kept, so `drawFlag` will return early if the same flag still holds when the
    // page comes back. The banner therefore has to be left in its final state now: opaque, and
    // visible only if that flag has a banner.
    const bool flagOut = bannerStyle(lastFlag_).has_value();
    for (platform::DisplayObject* o :
         {static_cast<platform::DisplayObject*>(hud_.bgFlag), static_cast<platform::DisplayObject*>(hud_.flagText)}) {
        if (o == nullptr)
            continue;
        o->setAlpha(1);
        o->setVisible(flagOut);
    }
}

void LiteHudPage::destroyPage()
{
    // The fade completions hold plain pointers to the banner and its text, so they must be stopped
    // before the widgets are destroyed.
    cancelBannerFades();
    destroyLiteWidgets(hud_);
}

} // namespace velkor::dashboards
