#pragma once

#include "app/PlatformInfo.h"
#include "app/SceneNavigator.h"
#include "model/ScreenSleepControl.h"
#include "model/TimerService.h"
#include "platform/AlertService.h"
#include "platform/TimeSource.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace velkor {

class ConfigManager;

/// Wall-clock seconds (suspend and resume are measured in them).
using WallClock = std::function<std::int64_t()>;

inline std::int64_t systemWallClockSeconds()
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

/// The long-lived services the frame and the hub share, made once by main and passed down by reference.
struct AppContext
{
    platform::TimeSource& time;
    TimerService& timers; ///< the model's view of `time`
    platform::AlertService& alerts;
    ScreenSleepControl& screen;
    ConfigManager& config;
    SceneNavigator& scenes;
    PlatformInfo platform;
    /// The app's documents directory (the model dump goes there).
    QString documentsDir;
    WallClock wallClockSeconds = systemWallClockSeconds;
    /// Ends the application (Android's exit event); empty: nothing to do.
    std::function<void()> exitApp;
};

} // namespace velkor
