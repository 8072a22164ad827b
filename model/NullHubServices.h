#pragma once

#include "model/ScreenSleepControl.h"
#include "model/TimerService.h"

namespace velkor {

/// Time and screen for a hub that runs without either (benchmarks, fuzz targets, command-line tools):
/// timers never fire and screen sleep goes nowhere. Tests that step time use a stepped fake instead.
class NullHubServices : public TimerService, public ScreenSleepControl
{
public:
    Id start(std::int64_t, std::function<void()>, int) override { return 1; }
    void cancel(Id) override {}
    void setSleepAllowed(bool) override {}
};

} // namespace velkor
