/*
 * Keeps a running lap line above a list of completed laps and drives both from telemetry. update()
 * first writes the official time of the lap just finished, then either calls newLap() for a lap
 * without a row or refreshes the current one. Each lap's row is made hidden when the lap starts,
 * follows the running time, and is revealed when the next lap begins. rows_ finds a row by lap
 * number and order_ keeps the order of creation, which decides the positions; both grow and are
 * cleared together.
 */
#include "widgets/UIControl_LapTimeScroller.h"

#include "base/Units.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayText.h"
#include "widgets/LapTimeText.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

// Right edges of the two columns from baseX, and their box widths.
constexpr double kLapRight = -46;
constexpr double kLapBox = 64;
constexpr double kTimeRight = 74;
// The time box starts at 74 - 170 = -96, to the left of the lap column's right edge at -46. Right
// alignment keeps the columns apart for times up to 120 units wide.
constexpr double kTimeBox = 170;

QString timeText(double seconds)
{
    return QString::fromStdString(lapTimeText(seconds));
}

} // namespace

int UIControl_LapTimeScroller::capacityFor(double height)
{
    // One row height is set aside for the top line: 140 gives (140 - 28) / 28 = 4 rows. A height
    // too small for a row still gives 1.
    return std::max(1, floorToInt((height - kRowHeight) / kRowHeight, 1));
}

UIControl_LapTimeScroller* UIControl_LapTimeScroller::create(DisplayGroup* parent, const WidgetContext& ctx,
                                                             double baseX, double baseY, double, double baseHeight)
{
    if (!hasParentGroup(parent, "UIControl_LapTimeScroller"))
        return nullptr;
    return new UIControl_LapTimeScroller(parent, ctx, baseX, baseY, baseHeight);
}

UIControl_LapTimeScroller::UIControl_LapTimeScroller(DisplayGroup* parent, const WidgetContext& ctx, double baseX,
                                                     double baseY, double baseHeight)
    : DisplayGroup(parent), ctx_(ctx), baseX_(baseX), baseY_(baseY), capacity_(capacityFor(baseHeight))
{
    topLap_ = addLapText(24, baseY - 4);
    topTime_ = addTimeText(24, baseY - 4);
}

DisplayText* UIControl_LapTimeScroller::addLapText(double size, double y)
{
    return addColumnText(ctx_.fonts.numeric, size, kLapRight, kLapBox, y);
}

DisplayText* UIControl_LapTimeScroller::addTimeText(double size, double y)
{
    return addColumnText(ctx_.fonts.lapTimes, size, kTimeRight, kTimeBox, y);
}

DisplayText* UIControl_LapTimeScroller::addColumnText(const Font& font, double size, double right, double box, double y)
{
    DisplayText* t = addText(this, ctx_, QString(), font, size, baseX_ + right, y, kYellow);
    t->setBoxWidth(box);
    t->setAlign(DisplayText::Align::Right);
    // Anchor 1 makes x the right edge of the box, so numbers of different lengths line up on the
    // right.
    t->setAnchor(1, 0.5);
    return t;
}

void UIControl_LapTimeScroller::setBaseHeight(double height)
{
    capacity_ = capacityFor(height);
}

const UIControl_LapTimeScroller::Row* UIControl_LapTimeScroller::row(int lap) const
{
    const auto it = rows_.find(lap);
    return it != rows_.end() ? &it->second : nullptr;
}

void UIControl_LapTimeScroller::update(const Telemetry& telemetry)
{
    const int lap = telemetry.lap;
    if (lap <= 0 || topLap_ == nullptr)
        return;

    // The official time of the lap just completed arrives whatever the session state, so it runs first.
    if (lap > 1 && lap != lastFilled_ && telemetry.lastLap > 0) {
        // Stores the current lap, not the completed one: during lap 5, row 4 is filled and this
        // becomes 5. Until a positive lastLap arrives it stays unset, so a late time is still
        // picked up. It is set even when lap 4 has no row.
        lastFilled_ = lap;
        if (auto it = rows_.find(lap - 1); it != rows_.end()) {
            const QString official = timeText(telemetry.lastLap);
            it->second.time->setText(official);
            // While racing, the running time replaces this further down in the same update. It
            // stays on the top line when the update stops early, as on lap 11 of a 10-lap race.
            topTime_->setText(official);
        }
    }
    if (telemetry.raceState != RACESTATE_STARTING && telemetry.raceState != RACESTATE_RACING)
        return;
    // A numLaps of zero or less means no limit.
    if (telemetry.numLaps > 0 && lap > telemetry.numLaps)
        return;

    highestLap_ = std::max(highestLap_, lap);
    const QString running = timeText(telemetry.curTime);
    const auto it = rows_.find(lap);
    if (it == rows_.end()) {
        // The new row starts as valid; the invalid flag is applied from the next update on.
        newLap(lap, running);
        return;
    }
    Row& current = it->second;
    topTime_->setText(running);
    current.time->setText(running);
    // Colours change only when the flag differs from the row's own, not on every update.
    if (telemetry.invalid && !current.invalid) {
        current.invalid = true;
        current.number->setColor(kInvalidRed);
        current.time->setColor(kInvalidRed);
        topLap_->setColor(kTopInvalid);
        topTime_->setColor(kTopInvalid);
    } else if (!telemetry.invalid && current.invalid) {
        current.invalid = false;
        current.number->setColor(kWhite);
        current.time->setColor(kWhite);
        topLap_->setColor(kYellow);
        topTime_->setColor(kYellow);
    }
}

void UIControl_LapTimeScroller::newLap(int lap, const QString& running)
{
    const int n = int(order_.size());
    // Positions count from 1, oldest first, before the new lap is added. With 6 rows and a
    // capacity of 4 this is 2: row 2 fades, and rows 3 to 6 stand 4, 3, 2 and 1 rows below the
    // base. With 3 rows it is -1, so nothing fades.
    const int oldestShown = n - capacity_;
    for (int i = 1; i <= n; ++i) {
        Row& r = rows_.at(order_[std::size_t(i - 1)]);
        if (i == oldestShown) {
            fade(r.number, r.numberFade);
            fade(r.time, r.timeFade);
        } else if (i > oldestShown) {
            // Newest first: the lap just completed stands directly under the top line.
            const double y = baseY_ + (n - i + 1) * kRowHeight;
            for (DisplayText* t : {r.number, r.time}) {
                // An invalid lap keeps the red it was given while it was running.
                if (!r.invalid)
                    t->setColor(kWhite);
                t->setVisible(true);
                t->setY(y);
            }
        }
    }

    Row created;
    created.number = addLapText(22, baseY_);
    created.time = addTimeText(22, baseY_);
    created.number->setText(QString::number(lap));
    created.time->setText(running);
    // Hidden because the top line already shows this lap; the next newLap() moves the row into the
    // list and reveals it.
    created.number->setVisible(false);
    created.time->setVisible(false);
    rows_.emplace(lap, created);
    order_.push_back(lap);

    // The previous lap may have left the top line in the invalid colour.
    topLap_->setColor(kYellow);
    topTime_->setColor(kYellow);
    topLap_->setText(QString::number(lap));
    topTime_->setText(running);
}

void UIControl_LapTimeScroller::fade(DisplayText* text, TransitionId& id)
{
    if (ctx_.transitions == nullptr) {
        text->setAlpha(0);
        return;
    }
    // Ends an earlier fade of this text before starting another. The new id goes into the row
    // through the reference, where cancelFades() can find it.
    ctx_.transitions->cancel(id);
    TransitionSpec spec;
    spec.alpha = 0;
    spec.timeMs = kFadeMs;
    id = ctx_.transitions->to(text, spec);
}

void UIControl_LapTimeScroller::cancelFades(Row& r)
{
    if (ctx_.transitions == nullptr)
        return;
    ctx_.transitions->cancel(r.numberFade);
    ctx_.transitions->cancel(r.timeFade);
    r.numberFade = r.timeFade = 0;
}

void UIControl_LapTimeScroller::reset()
{
    if (topLap_ != nullptr) {
        topLap_->setText(QString());
        topTime_->setText(QString());
    }
    for (auto& [lap, r] : rows_) {
        // A running fade still targets these texts, so it is cancelled before they are removed.
        cancelFades(r);
        removeObjects(r.number, r.time);
    }
    rows_.clear();
    order_.clear();
    highestLap_ = 0;
    // Must go back to 0, or a new session reaching the same lap number would not get its official
    // time filled in.
    lastFilled_ = 0;
}

void UIControl_LapTimeScroller::destroy()
{
    reset();
    removeObjects(topLap_, topTime_);
}

} // namespace velkor::widgets
