#pragma once

#include "app/model/TelemetryHub.h"

#include <functional>

namespace velkor::test {

/// The hub core without time or screen: timers never fire and screen sleep goes nowhere. For
/// benchmarks and fuzz targets, where nothing waits for the idle check.
class QuietHub
{
    struct NoTimers : TimerService
    {
        Id start(std::int64_t, std::function<void()>, int) override { return 1; }
        void cancel(Id) override {}
    };
    struct NoScreen : ScreenSleepControl
    {
        void setSleepAllowed(bool) override {}
    };

    NoTimers timers_;
    NoScreen screen_;

public:
    QuietHub() { hub.initTelemetry(); }

    TelemetryHub hub{timers_, screen_};
};

} // namespace velkor::test
