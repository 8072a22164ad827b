#include "dashboards/WheelLockTimer.h"

#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"

#include <cstdio>

namespace velkor::dashboards {

WheelLockTimer::WheelLockTimer(platform::TimeSource& time, platform::Transitions& transitions, std::int64_t staleMs)
    : time_(time), transitions_(transitions), staleMs_(staleMs)
{}

WheelLockTimer::~WheelLockTimer()
{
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
    if (lockStart_ && now - *lockStart_ > staleMs_)
        endStaleLockUp(now);
    if (isLocked == 1) {
        if (overlay_)
            overlay_->setVisible(true);
        if (!lockStart_) {
            // A new lock-up: the figure of a lock-up that ended less than 3000 ms ago carries on.
            lockStart_ = now;
            time_.cancel(staleCheck_);
            staleCheck_ = time_.start(staleMs_, [this] {
                staleCheck_ = 0;
                checkStale();
            });
            if (releasing()) {
                stopRelease();
                if (text_)
                    text_->setAlpha(1);
            }
            return;
        }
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
    if (!lockStart_)
        return;
    if (overlay_)
        overlay_->setVisible(false);
    endLockUp();
}

void WheelLockTimer::cancel()
{
    stopRelease();
    time_.cancel(staleCheck_);
    staleCheck_ = 0;
}

void WheelLockTimer::checkStale()
{
    if (!lockStart_)
        return;
    const std::int64_t age = time_.nowMs() - *lockStart_;
    if (age < staleMs_) {
        staleCheck_ = time_.start(staleMs_ - age, [this] {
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
    time_.cancel(staleCheck_);
    staleCheck_ = 0;
    stopRelease();
    delay_ = time_.start(kHoldMs, [this] {
        delay_ = 0;
        lockTime_ = 0;
        fadeTo(kFirstFadeAlpha, &WheelLockTimer::firstFadeDone);
    });
}

void WheelLockTimer::firstFadeDone()
{
    lockTime_ = 0;
    delay_ = time_.start(kSecondHoldMs, [this] {
        delay_ = 0;
        lockTime_ = 0;
        fadeTo(0, &WheelLockTimer::lastFadeDone);
    });
}

void WheelLockTimer::lastFadeDone()
{
    if (!text_)
        return;
    text_->setText(QString());
    text_->setAlpha(1);
}

void WheelLockTimer::fadeTo(double alpha, void (WheelLockTimer::*then)())
{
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
    fade_ = transitions_.to(text_, std::move(spec));
}

void WheelLockTimer::stopRelease()
{
    if (delay_ != 0)
        time_.cancel(delay_);
    delay_ = 0;
    if (fade_ != 0)
        transitions_.cancel(fade_);
    fade_ = 0;
}

} // namespace velkor::dashboards
