#pragma once

#include "app/FrameContext.h"

namespace velkor {
class ConfigManager;
class Frame;
class TelemetryHub;
struct AppServices;
} // namespace velkor

namespace velkor::platform {
class DisplayContext;
class Input;
class SceneManager;
class SoundService;
class TimeSource;
class Transitions;
} // namespace velkor::platform

namespace velkor::screens {

/// What a screen works with: the settings store, the hub's registries, the frame (selected interface and touch
/// hook), the scene manager (options overlay), input (the desktop mouse), time, transitions, sounds and the
/// display. Every reference must outlive the screen. The frame globals are copied when the screen is made: the
/// stage and the fonts only change through a rebuild of every screen, and `pageDisabled` points at the frame's one
/// table, whose values change in place.
struct ScreenServices
{
    ConfigManager& config;
    TelemetryHub& hub;
    Frame& frame;
    platform::SceneManager& scenes;
    platform::Input& input;
    platform::TimeSource& time;
    platform::Transitions& transitions;
    platform::SoundService& sounds;
    const platform::DisplayContext& display;
    FrameContext globals;
};

/// What a screen takes of the app's services.
ScreenServices screenServices(AppServices& services);

} // namespace velkor::screens
