#pragma once

#include "platform/TimeSource.h"
#include "platform/Transitions.h"
#include "screens/Subscriptions.h"

#include <QPointer>

#include <cstdint>
#include <optional>

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::dashboards {

/// How long one wheel stayed locked: the red overlay while the wheel is locked, and a text "Locked 1.234s" that
/// grows with every update of a lock-up, stays readable 3000 ms after it ends, then fades out (gone after 6000
/// ms). Lock-ups less than 3000 ms apart add up in one figure. Only time between updates counts: a lock-up ends
/// when the updates stop for longer than the stale-data time, when the page is hidden and on a resume. Its delays,
/// checks and fades are made through the page's subscriptions owner and live until the page is destroyed (a release
/// goes on while the page is hidden).
class WheelLockTimer
{
public:
    static constexpr std::int64_t kHoldMs = 3000;
    static constexpr std::int64_t kSecondHoldMs = 2000;
    static constexpr std::int64_t kFadeMs = 500;
    static constexpr double kFirstFadeAlpha = 0.75;

    /// `staleMs`: milliseconds without an update after which a lock-up in progress ends.
    WheelLockTimer(screens::Subscriptions& subscriptions, platform::TimeSource& time,
                   platform::Transitions& transitions, std::int64_t staleMs);
    ~WheelLockTimer();
    WheelLockTimer(const WheelLockTimer&) = delete;
    WheelLockTimer& operator=(const WheelLockTimer&) = delete;

    /// The wheel's red overlay and its lock text; either may be missing.
    void attach(platform::DisplayImage* overlay, platform::DisplayText* text);

    /// One update with the wheel's lock field (1 while locked).
    void update(int isLocked);
    /// The page was hidden, or the app resumes from a suspend: a lock-up in progress ends here, so the time away
    /// never counts as locked.
    void interrupt();
    /// Stops every delay and fade (the page is being destroyed).
    void cancel();

    double lockTime() const { return lockTime_; }
    std::optional<std::int64_t> lockStart() const { return lockStart_; }
    /// A hold or fade of the release is running.
    bool releasing() const { return delay_ != 0 || fade_ != 0; }

private:
    void endLockUp();
    /// The updates stopped: the lock-up ends (the overlay goes) unless an update came meanwhile.
    void checkStale();
    /// The updates stopped before this update came and the stale check has not run yet: the lock-up ended
    /// `staleMs_` after its last update; a new one may begin now.
    void endStaleLockUp(std::int64_t now);
    void stopRelease();
    void fadeTo(double alpha, void (WheelLockTimer::*then)());
    void firstFadeDone();
    void lastFadeDone();

    screens::Subscriptions& subs_;
    platform::TimeSource& time_;
    platform::Transitions& transitions_;
    std::int64_t staleMs_;
    QPointer<platform::DisplayImage> overlay_;
    QPointer<platform::DisplayText> text_;
    double lockTime_ = 0;
    std::optional<std::int64_t> lockStart_;
    screens::Subscriptions::Id delay_ = 0;
    screens::Subscriptions::Id staleCheck_ = 0;
    screens::Subscriptions::Id fade_ = 0;
};

} // namespace velkor::dashboards
