/*
 * Draws a strip of three boxes for boost energy, DRS and the pit limiter, with the set of boxes
 * chosen by game. setView picks the visible boxes, their places and the percentage mode. update
 * condenses the telemetry into one Inputs value, including the current on or off half of each
 * flash, and stops if it equals last_. Otherwise it stores the value and runs the three draw
 * methods, which read last_ rather than the telemetry. Flashing therefore advances only while
 * update keeps being called.
 */
#include "widgets/UIControl_DRSKers.h"

#include "base/Units.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/TimeSource.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr double kGap = 16;
// Room kept between a box text and each side of its box (the 2-unit outline included).
constexpr double kTextMargin = 5;
constexpr Color kOutline{1, 1, 1, 0.8};
constexpr Color kTextIdle = Color::grey(0.48);
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kYellowPaint{1, 0.94, 0.2, 1};
constexpr Color kRedPaint{1, 0, 0, 1};
constexpr Color kDarkFill{0, 0, 0, 0.1};
constexpr Color kClearGreen{0, 1, 0, 0};
// Limits for percentage mode: below 25 is red, from 25 to below 65 yellow, and 65 or more stays
// green.
constexpr double kPercentRed = 25;
constexpr double kPercentYellow = 65;

/// Which boxes a game shows.
struct StripLook
{
    bool kers;
    bool drs;
    bool pit;
};

// A missing code is treated as INTERFACE_NONE, and a code that no case lists gets the energy box
// alone.
StripLook lookOf(std::optional<int> code)
{
    switch (code.value_or(INTERFACE_NONE)) {
    case INTERFACE_F12016:
    case INTERFACE_F12017:
        return {false, true, true};
    case INTERFACE_F12018:
    case INTERFACE_R3E:
    case INTERFACE_AC:
    case INTERFACE_ACC:
        return {true, true, true};
    case INTERFACE_RF2:
    case INTERFACE_AMS:
    case INTERFACE_IR:
        return {false, false, true};
    case INTERFACE_PCARS:
    case INTERFACE_PCARS2:
    case INTERFACE_PCARS2_SHAREDMEM:
        return {true, false, true};
    case INTERFACE_FM7:
        return {false, false, false};
    default:
        return {true, false, false};
    }
}

/// The games whose DRS opens in zones: an allowed but closed DRS flashes there.
bool drsFlashes(std::optional<int> code)
{
    return code == INTERFACE_F12016 || code == INTERFACE_F12017 || code == INTERFACE_F12018 || code == INTERFACE_AC;
}

void showBox(const UIControl_DRSKers::Box& box, bool shown)
{
    box.frame->setVisible(shown);
    box.bar->setVisible(shown);
    box.text->setVisible(shown);
}

/// Received amounts go into texts and widths; a non-finite one counts as 0.
double finiteOrZero(double v)
{
    return std::isfinite(v) ? v : 0;
}

} // namespace

// Returns the flash state for this update: off when not running, on at a start, flipped once more
// than `period` has passed, otherwise as remembered. With a period of 500 and a start at 1000 it
// is still on at 1500 and goes off at 1501. A long pause causes one flip, not several, since the
// interval restarts at `now`. The caller must pass the last result back as `remembered`.
bool UIControl_DRSKers::Blinker::step(bool running, bool started, bool remembered, std::int64_t now,
                                      std::int64_t period)
{
    if (!running)
        return false;
    if (started) {
        toggledAt = now;
        return true;
    }
    if (now - toggledAt > period) {
        toggledAt = now;
        return !remembered;
    }
    return remembered;
}

UIControl_DRSKers* UIControl_DRSKers::create(DisplayGroup* parent, const WidgetContext& ctx, double x, double y,
                                             double w, double h)
{
    if (!hasParentGroup(parent, "UIControl_DRSKers"))
        return nullptr;
    auto* strip = new UIControl_DRSKers(parent, ctx, w, h);
    // The boxes are anchored at their left edge and mid-height, so x is the left edge of the
    // energy box and y the top edge of the strip.
    strip->setPosition(x, y + h / 2);
    return strip;
}

UIControl_DRSKers::UIControl_DRSKers(DisplayGroup* parent, const WidgetContext& ctx, double w, double h)
    : DisplayGroup(parent), ctx_(ctx), w_(w), wDrs_(std::floor(w)), wPit_(std::floor(w / 2))
{
    const double textSize = w < 80 ? 20 : 24;
    kers_ = makeBox(0, w, h, textSize, QStringLiteral("0%"));
    icon_ = addImage(this, ctx, "kers.png", 32, 32, w + 20, 0);
    // The boxes run leftwards from the energy box: with w = 100, DRS starts at -116 and the
    // half-width pit box at -116 - 50 - 16 = -182.
    const double xDrs = -wDrs_ - kGap;
    drs_ = makeBox(xDrs, wDrs_, h, textSize, QStringLiteral("DRS"));
    pit_ = makeBox(xDrs - wPit_ - kGap, wPit_, h, textSize, QStringLiteral("PIT"));
    pit_.frame->setFillColor({0, 1, 0, 0.2});
    pit_.bar->setFillColor(kGreen);
}

UIControl_DRSKers::Box UIControl_DRSKers::makeBox(double left, double width, double height, double textSize,
                                                  const QString& text)
{
    Box box;
    box.frame = new DisplayRect(this, left, 0, width, height);
    box.frame->setAnchor(0, 0.5);
    box.frame->setFillColor(kDarkFill);
    box.frame->setStrokeWidth(2);
    box.frame->setStrokeColor(kOutline);
    box.bar = new DisplayRect(this, left, 0, width - 2, height - 2);
    // The left anchor makes a change of width grow or shrink the bar from its left end, which
    // drawKers relies on.
    box.bar->setAnchor(0, 0.5);
    box.bar->setFillColor(kClearGreen);
    box.text = addText(this, ctx_, text, ctx_.fonts.text, textSize, left + width / 2, 0, kTextIdle);
    // Kept in the box because drawKers changes the energy text later and must fit it again; a
    // width of 100 leaves 90.
    box.textRoom = width - 2 * kTextMargin;
    shrinkToFit(box.text, box.textRoom);
    return box;
}

void UIControl_DRSKers::placeBox(Box& box, double left, double width)
{
    box.frame->setPosition(left, 0);
    box.bar->setPosition(left, 0);
    box.text->setPosition(left + width / 2, 0);
}

std::int64_t UIControl_DRSKers::now() const
{
    // Without a clock the time stays at 0, so a flash that has started never exceeds its period
    // and remains on.
    return ctx_.time != nullptr ? ctx_.time->nowMs() : 0;
}

void UIControl_DRSKers::setView(int interfaceCode)
{
    // A null energy frame marks a strip whose elements are gone; update makes the same test.
    if (kers_.frame == nullptr)
        return;
    interface_ = interfaceCode;
    percentageMode_ = interfaceCode == INTERFACE_F12018;
    const StripLook look = lookOf(interface_);
    showBox(kers_, look.kers);
    // Percentage mode hides the icon altogether. In the other modes drawKers controls it through
    // its alpha, which leaves this visibility alone.
    if (icon_ != nullptr)
        icon_->setVisible(look.kers && !percentageMode_);
    showBox(drs_, look.drs);
    showBox(pit_, look.pit);
    // F1 2016 and F1 2017 have no energy box: DRS takes its place.
    const bool noKers = interfaceCode == INTERFACE_F12016 || interfaceCode == INTERFACE_F12017;
    // With w = 100 and no energy box, DRS starts at 4 and the pit box at 4 - 50 - 16 = -62.
    const double xDrs = noKers ? 4 : -wDrs_ - kGap;
    const double xPit = noKers ? 4 - wPit_ - kGap : xDrs - wPit_ - kGap;
    placeBox(drs_, xDrs, wDrs_);
    placeBox(pit_, xPit, wPit_);

    // Clearing these makes the next update differ from last_ if any of the three is true in the
    // model, so the boxes are redrawn for the new game even when the telemetry has not changed.
    last_.kersEquipped = false;
    last_.drsVisible = false;
    last_.inPits = false;
}

void UIControl_DRSKers::update(const Telemetry& telemetry)
{
    if (kers_.frame == nullptr)
        return;
    Inputs in;
    if (telemetry.boostEquipped) {
        in.kersEquipped = true;
        in.kersActive = telemetry.boostActive;
        in.kersAmount = finiteOrZero(telemetry.boostAmount);
        in.kersWait = finiteOrZero(telemetry.boostWaitTime);
    } else {
        // Both branches must give kersActive a value, as the blinker call below dereferences the
        // optional.
        in.kersActive = false;
        in.kersAmount = 0;
    }
    // Keeps the bar within its box. Non-finite amounts were already turned into 0 above;
    // std::clamp would let NaN through.
    if (percentageMode_)
        in.kersAmount = std::clamp(in.kersAmount, 0.0, 100.0);
    if (telemetry.drsEquipped) {
        in.drsVisible = true;
        in.drsAllowed = telemetry.drsAllowed;
        in.drsActive = telemetry.drsEngaged;
    } else {
        in.drsVisible = false;
    }
    in.inPits = telemetry.pitMode > 0;
    in.limiter = telemetry.pitLimiter;

    // One time is read for all three blinkers. They must step before the comparison with last_,
    // because a flip is often the only difference and is what triggers the redraw.
    const std::int64_t t = now();
    // Runs while DRS is allowed but closed, and a change of the allowed flag starts it with the
    // lit half. Opening DRS stops it.
    in.drsFlash = drsBlinker_.step(drsFlashes(interface_) && in.drsAllowed && !in.drsActive,
                                   in.drsAllowed != last_.drsAllowed, last_.drsFlash, t, kDrsPeriodMs);
    in.kersFlash =
        kersBlinker_.step(*in.kersActive, in.kersActive != last_.kersActive, last_.kersFlash, t, kKersPeriodMs);
    // The limiter flashes only outside the pits; once pitMode is above 0 the steady pit look takes
    // over.
    in.pitFlash =
        pitBlinker_.step(in.limiter && !in.inPits, in.limiter != last_.limiter, last_.pitFlash, t, kPitPeriodMs);

    if (in == last_)
        return;
    // Must precede the draw calls, which take their values from last_.
    last_ = in;
    ++draws_;
    drawKers();
    drawDrs();
    drawPit();
}

void UIControl_DRSKers::drawKers()
{
    const Inputs& in = last_;
    const bool active = in.kersActive.value_or(false);
    // The defaults describe a full green bar; each branch below overrides only what differs. Games
    // without a branch of their own keep them and show the bare amount.
    Color fill{0, 1, 0, 0.2};
    Color paint = kGreen;
    Color outline = kOutline;
    QString text;
    double barWidth = w_;
    if (!in.kersEquipped) {
        text = QStringLiteral("N/A");
        barWidth = 0;
        paint = {1, 1, 1, 0.2};
        fill = {1, 1, 1, 0};
        outline = {1, 1, 1, 0.2};
    } else if (percentageMode_) {
        text = toQString(numberText(in.kersAmount)) + '%';
        // An amount of 40 in a box 120 wide gives a bar of 48, painted yellow.
        barWidth = in.kersAmount / 100 * w_;
        if (in.kersAmount < kPercentRed) {
            paint = kRedPaint;
            fill = {1, 0, 0, 0.3};
        } else if (in.kersAmount < kPercentYellow) {
            paint = kYellowPaint;
            fill = {1, 0.94, 0.2, 0.3};
        }
    } else if (interface_ == INTERFACE_R3E) {
        // An active boost outranks a cooldown, and a cooldown outranks the count of what is left.
        // Only the active state fills the bar.
        if (active) {
            text = QStringLiteral("PTP Active");
        } else if (in.kersWait > 0) {
            // Rounds down, so a wait of 3.7 reads "Cooldown 3s".
            text = QStringLiteral("Cooldown %1s").arg(floorToInt(in.kersWait));
            barWidth = 0;
            paint = kYellowPaint;
            fill = {1, 0.94, 0.2, 0.3};
        } else {
            text = QStringLiteral("PTP (") + toQString(numberText(in.kersAmount)) + QStringLiteral(" left)");
            barWidth = 0;
            paint = kYellowPaint;
            fill = {0, 0, 0, 0.3};
        }
    } else if (interface_ == INTERFACE_AC) {
        if (active) {
            text = QStringLiteral("KERS Active");
        } else {
            // Divided by 1000 and shown with one decimal: 1500 reads "KERS (1.5 kJ)".
            text = QStringLiteral("KERS (%1 kJ)").arg(in.kersAmount / 1000, 0, 'f', 1);
            barWidth = 0;
            paint = kYellowPaint;
            fill = {0, 0, 0, 0.3};
        }
    } else {
        text = toQString(numberText(in.kersAmount));
    }
    kers_.bar->setWidth(barWidth);
    kers_.bar->setFillColor(paint);
    // Dims the bar alone; the text takes the same paint and stays readable over it.
    kers_.bar->setAlpha(0.4);
    kers_.text->setText(text);
    // Has to follow setText, since the texts differ in length, from "0" to "Cooldown 12s".
    shrinkToFit(kers_.text, kers_.textRoom);
    kers_.text->setColor(paint);
    kers_.frame->setFillColor(fill);
    kers_.frame->setStrokeColor(outline);
    // While boost is active the icon alternates between alpha 0.2 and 1; otherwise it is fully
    // transparent.
    if (icon_ != nullptr)
        icon_->setAlpha(active ? (in.kersFlash ? 0.2 : 1) : 0);
}

// The first matching state wins: not fitted, open, lit half of the flash, idle. The dark half of a
// flash has no branch of its own and falls through to the idle look, which gives the blinking.
void UIControl_DRSKers::drawDrs()
{
    const Inputs& in = last_;
    if (!in.drsVisible) {
        drs_.frame->setStrokeColor({0.5, 0.5, 0.5, 0.5});
        drs_.text->setColor({0.5, 0.5, 0.5, 0.5});
    } else if (in.drsActive) {
        drs_.frame->setStrokeColor(kOutline);
        drs_.frame->setFillColor({0, 1, 0, 0.2});
        drs_.bar->setFillColor({0, 1, 0, 0.5});
        drs_.text->setColor(kGreen);
    } else if (in.drsAllowed && in.drsFlash) {
        drs_.frame->setStrokeColor({1, 1, 0, 0.8});
        drs_.frame->setFillColor(kDarkFill);
        drs_.bar->setFillColor({1, 0.5, 0, 0.8});
        drs_.text->setColor({1, 1, 0, 0.8});
    } else {
        drs_.frame->setStrokeColor(kOutline);
        drs_.frame->setFillColor(kDarkFill);
        drs_.bar->setFillColor(kClearGreen);
        drs_.text->setColor(kTextIdle);
    }
}

// Being in the pits outranks the limiter flash. As in drawDrs, the dark half of the flash uses the
// idle colours, so a limiter that is switched on alternates between the two looks.
void UIControl_DRSKers::drawPit()
{
    const Inputs& in = last_;
    if (in.inPits) {
        pit_.frame->setFillColor({1, 0.5, 0, 0.2});
        pit_.bar->setFillColor({1, 0.5, 0, 0.8});
        pit_.text->setColor({1, 1, 0, 1});
    } else if (in.pitFlash) {
        pit_.frame->setStrokeColor({1, 1, 0, 0.8});
        pit_.frame->setFillColor(kDarkFill);
        pit_.bar->setFillColor({1, 1, 0, 0.1});
        pit_.text->setColor({1, 0.5, 0, 0.8});
    } else {
        pit_.frame->setStrokeColor(kOutline);
        pit_.frame->setFillColor(kDarkFill);
        pit_.bar->setFillColor(kClearGreen);
        pit_.text->setColor(kTextIdle);
    }
}

void UIControl_DRSKers::destroy()
{
    // Removes the pieces of all three boxes and the icon, but not this group itself.
    removeObjects(kers_.frame, kers_.bar, icon_, kers_.text, drs_.frame, drs_.bar, drs_.text, pit_.frame, pit_.bar,
                  pit_.text);
}

} // namespace velkor::widgets
