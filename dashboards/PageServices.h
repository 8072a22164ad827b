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

namespace velkor::dashboards {

/// What a dashboard page works with: the settings store, the hub's registries, the frame (selected interface and
/// touch hook), the scene manager (options overlay), input (the desktop mouse), time, transitions, sounds and the
/// display. Every reference must outlive the page. The frame globals are copied when the page is made: the stage
/// and the fonts only change through a rebuild of every screen, and `pageDisabled` points at the frame's one table,
/// whose values change in place.
struct DashboardServices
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

/// What a page takes of the app's services.
DashboardServices dashboardServices(AppServices& services);

} // namespace velkor::dashboards
