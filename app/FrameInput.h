#pragma once

#include <cstdint>
#include <string>

namespace velkor {

/// Phases of one touch, as the platform's input reports them.
enum class TouchPhase
{
    Began,
    Moved,
    Ended,
    Cancelled,
};

/// One application-level touch event, in content units of the stage.
struct TouchInput
{
    TouchPhase phase = TouchPhase::Began;
    std::int64_t id = 0; ///< one id per finger for the whole touch
    double x = 0;
    double y = 0;
    double xStart = 0; ///< where this touch began
    double yStart = 0;
    std::int64_t timeMs = 0;
};

enum class KeyPhase
{
    Down,
    Up,
};

/// One key press or release; `name` is the platform's stable key name ("a", "space", "back", "f9" ...).
struct KeyInput
{
    KeyPhase phase = KeyPhase::Down;
    std::string name;
};

// Types of the application's system events.
inline constexpr const char* SYSTEM_APPLICATION_START = "applicationStart";
inline constexpr const char* SYSTEM_APPLICATION_OPEN = "applicationOpen";
inline constexpr const char* SYSTEM_APPLICATION_EXIT = "applicationExit";
inline constexpr const char* SYSTEM_APPLICATION_SUSPEND = "applicationSuspend";
inline constexpr const char* SYSTEM_APPLICATION_RESUME = "applicationResume";

} // namespace velkor
