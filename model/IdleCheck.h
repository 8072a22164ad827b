#pragma once

#include "model/ScreenSleepControl.h"
#include "model/TimerService.h"

#include <cstdint>
#include <functional>

namespace velkor {

inline constexpr std::int64_t IDLE_CHECK_PERIOD_MS = 60000;
inline constexpr int IDLE_CHECKS_AT_START = 5;
inline constexpr int IDLE_CHECKS_BINARY = 15;   ///< after a binary datagram, an rFactor 2 or Automobilista update
inline constexpr int IDLE_CHECKS_COMPANION = 1; ///< after any other companion message

/// Lets the device sleep again when no telemetry arrives. Every 60 s a check lowers the countdown;
/// once it is used up, each check gives screen sleep back to the system and reports idle, until
/// the router re-arms the countdown. A countdown of c gives up at the (c + 1)-th check.
class IdleCheck
{
public:
    /// `onIdle` runs at every check that finds the countdown used up (the hub fires "WaitingTelemetry").
    IdleCheck(TimerService& timers, ScreenSleepControl& screen, std::function<void()> onIdle);
    ~IdleCheck();
    IdleCheck(const IdleCheck&) = delete;
    IdleCheck& operator=(const IdleCheck&) = delete;

    /// Sets the countdown and (re)starts the repeating check timer.
    void start(int checks = IDLE_CHECKS_AT_START);
    void stop();

    /// Re-arms the countdown after received telemetry.
    void rearm(int checks) { countdown_ = checks; }

    /// Keeps the screen awake again when an idle period had given sleep back; call before routing data.
    void wake();

    /// One check; the timer calls it, tests may too.
    void check();

    int countdown() const { return countdown_; }
    /// True while the idle check has given screen sleep back to the system.
    bool idleEnabled() const { return idleEnabled_; }
    bool running() const { return timer_ != 0; }

private:
    TimerService& timers_;
    ScreenSleepControl& screen_;
    std::function<void()> onIdle_;
    TimerService::Id timer_ = 0;
    int countdown_ = 0;
    bool idleEnabled_ = false;
};

} // namespace velkor
