/*
 * Turns telemetry into changes on the elements of a VehicleCar that it refers to but does not own.
 * The constructor makes the four lock timers, attach() ties them to the built car, and after that
 * processInit writes the names while processUpdate runs the draw methods. Corner values are
 * gathered into small arrays in FL, FR, RL, RR order, so one index serves values, texts, images
 * and timers. Between updates it keeps the last lamp states, the tyre throttle and the timers.
 */
#include "dashboards/VehicleLive.h"

#include "base/TimeTexts.h"
#include "base/Units.h"
#include "dashboards/DashboardPage.h"
#include "dashboards/VehicleCar.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "widgets/NumberText.h"
#include "widgets/UIControl_BrakeBiasBar.h"
#include "widgets/UIControl_Gauge.h"
#include "widgets/UIControl_TBC.h"
#include "widgets/WidgetColors.h"
#include "widgets/WidgetSupport.h"

#include <cmath>

namespace velkor::dashboards {

using platform::DisplayText;
using widgets::toQString;

namespace {

constexpr platform::Color kSpinBlue{0, 0, 1, 1};

// Passes over a missing text, so callers can hand in an element of the car without checking it.
void setText(DisplayText* text, const std::string& value)
{
    if (text != nullptr)
        text->setText(toQString(value));
}

/// Squeezes a name wider than `limit` to exactly that width; its height stays.
void setName(DisplayText* text, const std::string& value, double limit)
{
    if (text == nullptr)
        return;
    // The squeeze left by the previous name is undone first, so a short name after a long one gets
    // its full width back.
    text->setXScale(1);
    text->setText(toQString(value));
    const double width = text->naturalWidth();
    // With a limit of 300, a name 400 wide gets the scale 300 / 400 = 0.75 and one 250 wide stays
    // at 1. The second test keeps an empty name from dividing by zero if the limit is negative.
    if (width > limit && width > 0)
        text->setXScale(limit / width);
}

/// The lap board's lower text by session type; nothing where the text stays as it is (a formation lap).
std::optional<std::string> positionText(const Telemetry& t)
{
    switch (t.sessionState) {
    case SESSION_INVALID:
        return "--";
    case SESSION_PRACTICE:
        return "PRAC";
    case SESSION_TEST:
        return "TEST";
    case SESSION_QUALIFY:
        return "QUAL";
    case SESSION_TIME_ATTACK:
        return "TIME";
    case SESSION_RACE:
        // Place 3 among 12 players gives "3 / 12"; without other players the place stands alone,
        // and 0 or less becomes "--".
        if (t.numPlayers > 1)
            return std::to_string(t.pos) + " / " + std::to_string(t.numPlayers);
        if (t.pos > 0)
            return std::to_string(t.pos);
        return "--";
    default:
        return std::nullopt;
    }
}

} // namespace

VehicleLive::VehicleLive(VehicleCar& car, const FrameContext& globals, screens::Subscriptions& subscriptions,
                         platform::TimeSource& time, platform::Transitions& transitions)
    : car_(car), g_(globals), time_(time)
{
    for (auto& lock : locks_)
        lock = std::make_unique<WheelLockTimer>(subscriptions, time, transitions, STALE_DATA_MS);
}

// The timers take the pointers as they are now, so this has to run again if the car is rebuilt.
void VehicleLive::attach()
{
    for (std::size_t i = 0; i < 4; ++i)
        locks_[i]->attach(car_.lock[i], car_.lockText[i]);
}

const WheelLockTimer& VehicleLive::lockTimer(widgets::Corner corner) const
{
    return *locks_[cornerIndex(corner)];
}

void VehicleLive::processInit(const Telemetry& t)
{
    // The margin is subtracted, so a STAGE_LEFT of -20 widens the limit from 280 to 300.
    const double limit = kNameWidth - g_.STAGE_LEFT;
    setName(car_.carName, t.carName, limit);
    setName(car_.trackName, t.trackName, limit);
}

void VehicleLive::processUpdate(const Telemetry& t, bool visible, const PageOptions& options)
{
    // The lock timers are fed inside this block too, so they get no lock values while the page is
    // hidden.
    if (visible) {
        drawLapBoard(t);
        setText(car_.tempAmb, wholeDegreesText(t.tempAmb, g_.degreeSymbol));
        setText(car_.tempTrack, wholeDegreesText(t.tempTrk, g_.degreeSymbol));
        setText(car_.speed, std::to_string(t.speed));
        // Fitted after the text is set, because the width depends on the new digits.
        widgets::shrinkToFit(car_.speed, car_.speedRoom);
        setText(car_.rpm, widgets::numberText(t.rpm));
        setText(car_.gear, gearText(t.gear));
        if (car_.tbc != nullptr)
            car_.tbc->update(t);
        drawSteering(t);
        drawSpin(t);
        for (widgets::UIControl_Gauge* dial : {car_.oilGauge, car_.waterGauge, car_.fuelGauge})
            if (dial != nullptr)
                dial->update(t);
        setText(car_.tyreType, t.tyreName);
        drawLamps(t);
        // Same corner order as locks_, since the index alone pairs a value with its timer.
        const int locked[] = {t.FLLock, t.FRLock, t.RLLock, t.RRLock};
        for (std::size_t i = 0; i < 4; ++i)
            locks_[i]->update(locked[i]);
    }
    // The tyre and brake parts stay current while the page is hidden.
    drawTyres(t, options);
    drawBrakes(t, options);
    if (car_.brakeBias != nullptr)
        car_.brakeBias->update(t.brakeBias);
}

void VehicleLive::drawLapBoard(const Telemetry& t)
{
    std::string laps;
    // Remaining time wins over laps, zero included. Otherwise lap 5 of 20 reads "5 / 20", while a
    // time attack or a session without a lap total shows just "5".
    if (t.timeLeft > -1)
        laps = GLOBALFUNC_msToEventTimeStr(t.timeLeft);
    else if (t.sessionState == SESSION_TIME_ATTACK || t.numLaps <= 0)
        laps = std::to_string(t.lap);
    else
        laps = std::to_string(t.lap) + " / " + std::to_string(t.numLaps);
    setText(car_.laps, laps);
    if (car_.laps != nullptr) {
        // Longer strings get smaller scales: "100 / 120" is drawn at 0.75 width, "10 / 120" at
        // 0.85 and "5 / 120" at full size. The last branch also restores the size once the text is
        // short again.
        if (t.timeLeft >= 3600 || (t.numLaps > 99 && t.lap >= 100))
            car_.laps->setScales(0.75, 0.9);
        else if (t.numLaps > 99 && t.lap >= 10)
            car_.laps->setScales(0.85, 0.95);
        else
            car_.laps->setScales(1, 1);
    }
    if (const std::optional<std::string> position = positionText(t))
        setText(car_.position, *position);
}

void VehicleLive::drawSteering(const Telemetry& t)
{
    // A NaN or infinite value would end up in the wheel rotations, so the last pose is kept
    // instead.
    if (!std::isfinite(t.steering))
        return;
    if (car_.steeringPtr != nullptr) {
        const double rulerX = car_.steeringBar != nullptr ? car_.steeringBar->x() : 0;
        // Steering of -33 gives -57.75, floored to -58 and added to the ruler's x. When there is
        // no usable whole number the pointer stays where it was.
        const std::optional<int> travel = checkedFloor(t.steering * kSteeringGaugeRatio);
        if (travel)
            car_.steeringPtr->setPosition(rulerX + *travel, car_.steeringPtr->y());
    }
    const double angle = t.steering * kWheelTurnRatio;
    // The left images are turned 180 degrees.
    for (std::size_t i = 0; i < 2; ++i) {
        // Steering of 50 is 20 degrees: 200 for the left image, 20 for the right. The lock overlay
        // takes the same angle to stay aligned with its wheel.
        const double turn = i == 0 ? 180 + angle : angle;
        for (platform::DisplayImage* wheel : {car_.frontWheel[i], car_.lock[i]})
            if (wheel != nullptr)
                wheel->setRotation(turn);
    }
}

void VehicleLive::drawSpin(const Telemetry& t)
{
    // Both overlays are hidden first, so a wheel that stopped slipping, or a throttle back at 40
    // or less, clears them without a branch of its own.
    setShown({car_.spin[0], car_.spin[1]}, false);
    if (!(t.speed > 0 && t.throttle > 40))
        return;
    const double slip[] = {t.rlSlip, t.rrSlip};
    for (std::size_t i = 0; i < 2; ++i) {
        if (slip[i] > 0 && car_.spin[i] != nullptr) {
            car_.spin[i]->setTint(kSpinBlue);
            car_.spin[i]->setVisible(true);
        }
    }
}

// Lamps are touched only when their state changes. The stored states start as off, so lamps that
// are off at the first update keep the look they were built with.
void VehicleLive::drawLamps(const Telemetry& t)
{
    const bool abs = t.abs > 0;
    if (abs != lastAbs_) {
        setLamp(car_.absGauge, kAbsLamp, abs);
        lastAbs_ = abs;
    }
    if (t.tractionControl != lastTcs_) {
        setLamp(car_.tcsGauge, kTcsLamp, t.tractionControl);
        lastTcs_ = t.tractionControl;
    }
    if (t.stabilityControl != lastEsc_) {
        setLamp(car_.escGauge, kEscLamp, t.stabilityControl);
        lastEsc_ = t.stabilityControl;
    }
}

void VehicleLive::drawTyres(const Telemetry& t, const PageOptions& options)
{
    // Asked once per update and kept, so pressures and temperatures are refreshed on the same
    // updates.
    const bool due = tyres_.due(time_.nowMs());
    const double kpa[] = {t.flKPA, t.frKPA, t.rlKPA, t.rrKPA};
    // The front left pressure alone decides for all four wheels: above zero the pressures replace
    // the grip figures, otherwise grip is written on every update, outside the throttle.
    if (t.flKPA > 0) {
        for (DisplayText* grip : car_.gripText)
            if (grip != nullptr && grip->isVisible())
                grip->setVisible(false);
        if (due)
            for (std::size_t i = 0; i < 4; ++i)
                setText(car_.kpaText[i], widgets::pressureText(kpa[i], options.useBar));
    } else {
        const double grip[] = {t.flGrip, t.frGrip, t.rlGrip, t.rrGrip};
        for (std::size_t i = 0; i < 4; ++i)
            setText(car_.gripText[i], widgets::numberText(grip[i]) + "%");
    }
    if (!due)
        return;
    const double temp[] = {t.flTemp, t.frTemp, t.rlTemp, t.rrTemp};
    for (std::size_t i = 0; i < 4; ++i) {
        if (car_.tempText[i] == nullptr)
            continue;
        setText(car_.tempText[i], widgets::temperatureText(temp[i]));
        widgets::shrinkToFit(car_.tempText[i], car_.tyreTempRoom[i]);
        // The band is chosen from the raw telemetry value, not from the formatted text.
        car_.tempText[i]->setColor(widgets::kTyreBandColours.of(options.tyreBand.of(temp[i])));
    }
}

// Runs without a throttle, unlike the tyres. Text and disc are handled separately, so a missing
// text does not stop the disc from being tinted.
void VehicleLive::drawBrakes(const Telemetry& t, const PageOptions& options)
{
    const double temp[] = {t.flBrakeTemp, t.frBrakeTemp, t.rlBrakeTemp, t.rrBrakeTemp};
    for (std::size_t i = 0; i < 4; ++i) {
        setText(car_.brakeText[i], widgets::temperatureText(temp[i]));
        widgets::shrinkToFit(car_.brakeText[i], car_.brakeTempRoom[i]);
        if (car_.brakeDisc[i] != nullptr)
            car_.brakeDisc[i]->setTint(widgets::kCornerBrakeColours.of(options.brakeBand.of(temp[i])));
    }
}

void VehicleLive::endLockUps()
{
    for (auto& lock : locks_)
        lock->interrupt();
}

void VehicleLive::cancel()
{
    for (auto& lock : locks_)
        lock->cancel();
}

} // namespace velkor::dashboards
