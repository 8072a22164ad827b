/*
 * Times one wheel's lock-ups from the stream of updates and shows them as an overlay and a text
 * that fades out afterwards. update opens, extends or closes a lock-up; closing goes through
 * endLockUp, which starts a chain of hold, fade, second hold and last fade, each stage begun by
 * the callback of the one before. A set lockStart_ means a lock-up in progress, a nonzero delay_
 * or fade_ a running chain. A separate check closes the lock-up when updates stop coming.
 */
#include "dashboards/WheelLockTimer.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"

#include <cstdio>

namespace velkor::dashboards {

WheelLockTimer::WheelLockTimer(screens::Subscriptions& subscriptions, platform::TimeSource& time,
                               platform::Transitions& transitions, std::int64_t staleMs)
    : subs_(subscriptions), time_(time), transitions_(transitions), staleMs_(staleMs)
{}

WheelLockTimer::~WheelLockTimer()
{
    // The callbacks capture this object, so none may stay registered after it; the subscriptions
    // owner must therefore outlive it.
    cancel();
}

void WheelLockTimer::attach(platform::DisplayImage* overlay, platform::DisplayText* text)
{
    overlay_ = overlay;
    text_ = text;
}

void WheelLockTimer::update(int isLocked)
{
    const std::int64_t now = time_.nowMs();
    // Comes before the lock field is looked at, so that a long silence is never added to the
    // figure.
    if (lockStart_ && now - *lockStart_ > staleMs_)
        endStaleLockUp(now);
    if (isLocked == 1) {
        if (overlay_)
            overlay_->setVisible(true);
        if (!lockStart_) {
            // A new lock-up: the figure of a lock-up that ended less than 3000 ms ago carries on.
            lockStart_ = now;
            subs_.release(staleCheck_);
            staleCheck_ = subs_.timer(screens::Until::Destroy, time_, staleMs_, [this] {
                staleCheck_ = 0;
                checkStale();
            });
            // Stopping the chain keeps lockTime_ as it is, and the alpha is restored because a
            // fade may have lowered it.
            if (releasing()) {
                stopRelease();
                if (text_)
                    text_->setAlpha(1);
            }
            return;
        }
        // lockStart_ moves with each locked update: updates at 1000, 1100 and 1250 ms give 0.100
        // and then 0.250 s.
        lockTime_ += double(now - *lockStart_) / 1000.0;
        lockStart_ = now;
        if (text_) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "Locked %.3fs", lockTime_);
            text_->setText(QString::fromLatin1(buf));
        }
        return;
    }
    if (overlay_)
        overlay_->setVisible(false);
    if (lockStart_)
        endLockUp();
}

void WheelLockTimer::interrupt()
{
    // Without a lock-up in progress nothing happens, so a running release is not started over.
    if (!lockStart_)
        return;
    if (overlay_)
        overlay_->setVisible(false);
    endLockUp();
}

void WheelLockTimer::cancel()
{
    stopRelease();
    subs_.release(staleCheck_);
    staleCheck_ = 0;
}

void WheelLockTimer::checkStale()
{
    if (!lockStart_)
        return;
    // Updates do not move the timer; an early check waits for the rest. With staleMs_ 500 and an
    // age of 200 it runs again in 300 ms.
    const std::int64_t age = time_.nowMs() - *lockStart_;
    if (age < staleMs_) {
        staleCheck_ = subs_.timer(screens::Until::Destroy, time_, staleMs_ - age, [this] {
            staleCheck_ = 0;
            checkStale();
        });
        return;
    }
    interrupt();
}

void WheelLockTimer::endStaleLockUp(std::int64_t now)
{
    const std::int64_t endedAt = *lockStart_ + staleMs_;
    endLockUp();
    if (now - endedAt >= kHoldMs)
        lockTime_ = 0; // the hold after that end is over: the figure starts again
}

void WheelLockTimer::endLockUp()
{
    lockStart_.reset();
    subs_.release(staleCheck_);
    staleCheck_ = 0;
    stopRelease();
    delay_ = subs_.timer(screens::Until::Destroy, time_, kHoldMs, [this] {
        delay_ = 0;
        lockTime_ = 0;
        fadeTo(kFirstFadeAlpha, &WheelLockTimer::firstFadeDone);
    });
}

void WheelLockTimer::firstFadeDone()
{
    lockTime_ = 0;
    delay_ = subs_.timer(screens::Until::Destroy, time_, kSecondHoldMs, [this] {
        delay_ = 0;
        lockTime_ = 0;
        fadeTo(0, &WheelLockTimer::lastFadeDone);
    });
}

void WheelLockTimer::lastFadeDone()
{
    if (!text_)
        return;
    // A lock-up that starts after the chain is over does not touch the alpha, so it must be back
    // at 1 here.
    text_->setText(QString());
    text_->setAlpha(1);
}

void WheelLockTimer::fadeTo(double alpha, void (WheelLockTimer::*then)())
{
    // Without a text the stage counts as done at once and the chain goes on.
    if (!text_) {
        (this->*then)();
        return;
    }
    platform::TransitionSpec spec;
    spec.alpha = alpha;
    spec.timeMs = kFadeMs;
    spec.easing = platform::Easing::InBack;
    spec.onComplete = [this, then] {
        fade_ = 0;
        (this->*then)();
    };
    fade_ = subs_.transition(screens::Until::Destroy, transitions_, text_, std::move(spec));
}

void WheelLockTimer::stopRelease()
{
    subs_.release(delay_);
    delay_ = 0;
    subs_.release(fade_);
    fade_ = 0;
}

} // namespace velkor::dashboards
