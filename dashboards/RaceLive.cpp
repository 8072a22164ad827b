/*
 * Turns a telemetry update into changes on the race page's display elements and reports back
 * whether the red shift light's threshold is reached. processUpdate is the hub: it asks the tyre
 * throttle once, refreshes the clock, stops there when the session is not valid, and otherwise
 * runs the fuel, gap, shift light and flag steps before the car block. The flag steps share
 * lastFlag_, three fade ids and flagFadingOut_, which have to change together.
 * processSessionChange restarts the fuel figures and the scroller, and cancel has to run before
 * the elements that a fade may still touch go away.
 */
#include "dashboards/RaceLive.h"

#include "app/FrameContext.h"
#include "base/Log.h"
#include "dashboards/RaceCar.h"
#include "dashboards/VehicleCar.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "screens/ScreenPage.h"
#include "widgets/NumberText.h"
#include "widgets/UIControl_Bar.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Brakes.h"
#include "widgets/UIControl_DRSKers.h"
#include "widgets/UIControl_LapTimeScroller.h"
#include "widgets/UIControl_Suspension.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/UIControl_TireAndBrake.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetSupport.h"

namespace velkor::dashboards {

using platform::DisplayText;

namespace {

// Elements may be null, and a null one is passed over, so callers hand over members of the car
// unchecked. The current text is compared first, which lets the update push every value each time
// without setting an unchanged one again.
void setText(DisplayText* text, const std::string& value)
{
    if (text == nullptr)
        return;
    const QString q = widgets::toQString(value);
    if (text->text() != q)
        text->setText(q);
}

/// Sets the width scale only when it differs.
void setWidthScale(DisplayText* text, double scale)
{
    if (text != nullptr && text->xScale() != scale)
        text->setXScale(scale);
}

} // namespace

RaceLive::RaceLive(RaceCar& car, const FrameContext& globals, screens::Subscriptions& subscriptions,
                   platform::TimeSource& time, platform::Transitions& transitions,
                   std::function<std::int64_t()> wallClock)
    : car_(car), g_(globals), subs_(subscriptions), time_(time), transitions_(transitions),
      wallClock_(std::move(wallClock))
{}

// Steps that do not depend on car data come first, since the later return for missing car data
// skips everything after it. The result is the red light state in both cases, so the beep does not
// wait for oil or tyre data.
bool RaceLive::processUpdate(Telemetry& t, const RaceLiveOptions& o, int layout)
{
    // The clock runs before the session gate, so it keeps time while no session runs.
    tyreUpdate_ = tyres_.due(time_.nowMs());
    // The clock shares the tyre throttle's beat. Asking the throttle a second time here could give
    // a different answer within one update.
    if (tyreUpdate_ && o.clockVisible)
        refreshClock(o);
    if (!screens::ScreenPage::validSession(t))
        return false;

    drawFuel(t);
    // An unknown session state gives no frame, and the badge then keeps its last frame and
    // visibility.
    if (const std::optional<int> frame = sessionFrame(t.sessionState); frame && car_.session != nullptr) {
        car_.session->setVisible(true);
        car_.session->setFrame(*frame);
    }
    drawGaps(t, o);
    setText(car_.tempAmb, wholeDegreesText(t.tempAmb, "\u00B0"));
    setText(car_.tempTrack, wholeDegreesText(t.tempTrk, "\u00B0"));
    setText(car_.speed, std::to_string(t.speed));
    setText(car_.rpm, widgets::numberText(t.rpm));
    setText(car_.gear, gearText(t.gear));
    setText(car_.lap, t.lap > 0 ? std::to_string(t.lap) : std::string("--"));
    // Outside a race the position text is left alone, so the "--" set by processInit stays.
    if (t.sessionState == SESSION_RACE)
        setText(car_.position, t.pos > 0 ? std::to_string(t.pos) : std::string("--"));
    if (car_.tbc != nullptr)
        car_.tbc->update(t);
    if (car_.bias != nullptr)
        car_.bias->update(t.brakeBias);
    // A hidden DRS strip is not updated, so it catches up on the first update after it is shown.
    if (car_.drs != nullptr && isShown(car_.drs))
        car_.drs->update(t);
    const bool red = drawShiftLights(t, o.maxRpmOffset);
    drawFlag(t.flag);
    setText(car_.compound, t.tyreName);

    // No car data from the game yet: oil, water, the car block and the damage bars keep what they show.
    if (t.oilKPA == 0 && t.flTemp == 0 && t.flBrakeTemp == 0)
        return red;
    setText(car_.oil, widgets::numberText(t.oilTemp) + o.tempSymbol);
    setText(car_.water, widgets::numberText(t.waterTemp) + o.tempSymbol);
    // Layouts 1 and 2 use the tyre diagram with its panels; any other number falls back to the
    // four corner panels. The corners are updated each time and receive the throttle's answer as
    // an argument.
    if (layout != 1 && layout != 2) {
        for (widgets::UIControl_TireAndBrake* corner : car_.corners)
            if (corner != nullptr)
                corner->update(t, tyreUpdate_);
    } else {
        // The tyre and suspension panels follow the throttle, while the brake panel below is
        // updated on each pass.
        if (tyreUpdate_ && car_.tires != nullptr)
            car_.tires->update(t);
        if (tyreUpdate_ && car_.suspension != nullptr)
            car_.suspension->update(t);
        if (car_.brakes != nullptr)
            car_.brakes->update(t);
    }
    const double damage[3] = {t.dmgAero, t.dmgTransmission, t.dmgEngine};
    for (std::size_t i = 0; i < 3; ++i)
        if (car_.damage[i] != nullptr)
            car_.damage[i]->update(damage[i]);
    return red;
}

void RaceLive::refreshClock(const RaceLiveOptions& o)
{
    // Without a wall clock function the time is second 0 of the epoch, shown in local time.
    setText(car_.clock, clockText(wallClock_ ? wallClock_() : 0, o.clock24Hour));
}

void RaceLive::drawFuel(Telemetry& t)
{
    // The step has to run before the texts are read, so that the column shows this update's
    // figures.
    const FuelStep step = fuel_.step(t);
    const FuelTexts& f = fuel_.texts();
    // The order here is the order of car_.fuel, and processSessionChange uses the same list. A
    // change to one has to be made in both.
    const std::string* values[9] = {&f.fuelRemaining, &f.avgPerLap, &f.lastPerLap, &f.avgPerMin, &f.lastPerMin,
                                    &f.rangeAvg,      &f.rangeLast, &f.target,     &f.remaining};
    for (std::size_t i = 0; i < 9; ++i)
        setText(car_.fuel[i], *values[i]);
    if (step.formChanged) {
        const bool timed = fuel_.form() == FuelForm::Time;
        setShown(car_.fuelCaptionLaps, !timed);
        setShown(car_.fuelCaptionTime, timed);
    }
    // The mix text and the lap time scroller change only on steps that got past the pit lane
    // check. The row room is adjusted after the scroller's update because that update may change
    // its rows.
    if (step.passedPitLane) {
        setText(car_.fuelMix, fuel_.mixText());
        if (car_.scroller != nullptr) {
            car_.scroller->update(t);
            keepScrollerRowsInRoom(car_);
        }
    }
}

void RaceLive::drawGaps(const Telemetry& t, const RaceLiveOptions& o)
{
    if (t.sessionState != SESSION_RACE || !o.showDeltas) {
        // Clearing also restores the full name width, so a long name's narrow scale does not
        // outlast the race.
        for (DisplayText* text : {car_.nameAhead, car_.nameBehind}) {
            setText(text, {});
            setWidthScale(text, 1);
        }
        setText(car_.gapAhead, {});
        setText(car_.gapBehind, {});
        return;
    }
    // The clearing above is not throttled, so the texts empty at once when a race ends, while new
    // gaps wait for the throttle.
    if (!deltas_.due(time_.nowMs()))
        return;
    const std::string ahead = t.pos > 1 ? nameAtPosition(t, t.pos - 1) : std::string();
    const std::string behind = t.pos < t.numPlayers ? nameAtPosition(t, t.pos + 1) : std::string();
    // The scale follows the name found in the race order, even when a negative gap then leaves the
    // name text empty.
    setWidthScale(car_.nameAhead, nameWidthScale(ahead));
    setWidthScale(car_.nameBehind, nameWidthScale(behind));
    setText(car_.nameAhead, t.deltaAhead >= 0 ? ahead : std::string());
    setText(car_.gapAhead, gapText(t.deltaAhead, '-'));
    setText(car_.nameBehind, t.deltaBehind >= 0 ? behind : std::string());
    setText(car_.gapBehind, gapText(t.deltaBehind, '+'));
    // Both gaps take one common scale, so the two lines stay equally wide: gaps of 75 and 3 give
    // 0.85 for both.
    const double scale = gapWidthScale(t.deltaAhead, t.deltaBehind);
    setWidthScale(car_.gapAhead, scale);
    setWidthScale(car_.gapBehind, scale);
}

bool RaceLive::drawShiftLights(const Telemetry& t, int rpmOffset)
{
    const std::optional<ShiftThresholds> thresholds = raceShiftThresholds(t, rpmOffset);
    // With no usable maximum rpm the lights keep their frames and the red light counts as unlit.
    if (!thresholds)
        return false;
    const std::array<int, 7> frames = shiftLightFrames(*thresholds, t.rpm);
    for (std::size_t i = 0; i < 7; ++i)
        if (car_.shiftLights[i] != nullptr && car_.shiftLights[i]->frame() != frames[i])
            car_.shiftLights[i]->setFrame(frames[i]);
    // This is the same comparison that lights the centre lamp, so the answer and the picture
    // agree.
    return t.rpm >= (*thresholds)[3];
}

// The id is written to the caller's member, which lets cancelFades release the fade later. A
// running fade has to be released first, because its id is overwritten here.
void RaceLive::fade(platform::DisplayObject* target, double alpha, screens::Subscriptions::Id& id,
                    std::function<void()> done)
{
    platform::TransitionSpec spec;
    spec.alpha = alpha;
    spec.timeMs = kFadeMs;
    spec.onComplete = std::move(done);
    id = subs_.transition(screens::Until::Destroy, transitions_, target, std::move(spec));
}

void RaceLive::cancelFades()
{
    subs_.release(flagFade_);
    subs_.release(clockFade_);
    subs_.release(badgeFade_);
    flagFade_ = clockFade_ = badgeFade_ = 0;
    // A released fade-out may not reach its completion function, so the mark is cleared here as
    // well.
    flagFadingOut_ = false;
}

// Works on changes alone: a repeated flag value returns at once and leaves running fades
// undisturbed. Values 1 to 8 are sprite frames, and any other value means no flag.
void RaceLive::drawFlag(int flag)
{
    if (flag == lastFlag_)
        return;
    logLine("Flag changed to " + std::to_string(flag));
    // Stored before the null check, so lastFlag() is right even without a flag sprite.
    lastFlag_ = flag;
    platform::DisplaySprite* sprite = car_.flag;
    if (sprite == nullptr)
        return;
    if (flag >= 1 && flag <= 8) {
        // Going from one flag to another while the sprite is shown swaps the frame without a new
        // fade.
        sprite->setFrame(flag);
        // A sprite on its way out counts as hidden: the flag comes back with its fade-in.
        if (!isShown(sprite) || flagFadingOut_) {
            cancelFades();
            sprite->setVisible(true);
            sprite->setAlpha(0);
            fade(sprite, 1, flagFade_);
            fade(car_.clock, 0, clockFade_);
            fade(car_.session, 0, badgeFade_);
        }
        return;
    }
    // A fade-out under way is not restarted: flag 3, then 0, then 9 starts a single one.
    if (!isShown(sprite) || flagFadingOut_)
        return;
    cancelFades();
    flagFadingOut_ = true;
    // The sprite stays visible until the fade ends, and its alpha then returns to 1 for the hidden
    // state. The function captures this and the sprite, so both have to outlive the fade or the
    // fade has to be cancelled.
    fade(sprite, 0, flagFade_, [this, sprite] {
        flagFadingOut_ = false;
        flagFade_ = 0;
        sprite->setVisible(false);
        sprite->setAlpha(1);
    });
    fade(car_.clock, 1, clockFade_);
    fade(car_.session, 1, badgeFade_);
}

void RaceLive::resetFlag()
{
    cancelFades();
    if (car_.flag != nullptr) {
        car_.flag->setVisible(false);
        car_.flag->setAlpha(1);
    }
    // With 0 remembered, a flag still waving when the page returns counts as a change and fades in
    // again.
    lastFlag_ = 0;
    if (car_.clock != nullptr)
        car_.clock->setAlpha(1);
    if (car_.session != nullptr)
        car_.session->setAlpha(1);
}

void RaceLive::cancel()
{
    cancelFades();
}

void RaceLive::processInit(const Telemetry& t)
{
    switch (t.sessionState) {
    case SESSION_RACE:
    case SESSION_FORMATION_LAP:
        break;
    default:
        setText(car_.position, "--");
        break;
    }
}

void RaceLive::processSessionChange(const Telemetry& t, bool showDeltas)
{
    logLine("[RacePage] - session change detected..");
    const bool gaps = t.sessionState == SESSION_RACE && showDeltas;
    setShown({car_.nameAhead, car_.gapAhead, car_.gapBehind, car_.nameBehind}, gaps);
    setScrollerRoom(car_, g_, gaps);
    // The reset texts are written straight away, since an update without a valid session returns
    // before it reaches the fuel column.
    fuel_.reset();
    const FuelTexts& f = fuel_.texts();
    const std::string* values[9] = {&f.fuelRemaining, &f.avgPerLap, &f.lastPerLap, &f.avgPerMin, &f.lastPerMin,
                                    &f.rangeAvg,      &f.rangeLast, &f.target,     &f.remaining};
    for (std::size_t i = 0; i < 9; ++i)
        setText(car_.fuel[i], *values[i]);
    if (car_.scroller != nullptr)
        car_.scroller->reset();
    logLine("racePage:validState, resetting page data for new race");
}

} // namespace velkor::dashboards
