#pragma once

#include "app/AppContext.h"
#include "platform/NativeServices.h"

#include <functional>
#include <memory>

namespace velkor {

class CloudManager;
class CursorAutoHide;
class DataProcessor;
class DeviceWindow;
class Frame;
class FrameServices;
class ScreenLoader;
struct FrameContext;

namespace platform {
class DisplayContext;
class Input;
class Scene;
class SceneManager;
class Stage;
class TimeSource;
class Transitions;
} // namespace platform

/// Everything a screen may use, made once by the start-up and handed to every scene factory. Nothing here is ever
/// replaced during the run; screens keep references to what they need.
struct AppServices
{
    AppContext& app;          ///< settings, time, alerts, platform name and the frame's scene changes
    FrameContext& globals;    ///< the frame globals: stage rectangle, fonts, beeps, pageDisabled ...
    DataProcessor& hub;       ///< the telemetry hub (DATA): callbacks, listener control, refreshConfig
    Frame& frame;             ///< interface selection, page cycle, touch and key hooks
    CloudManager& cloud;      ///< the cloud account (USERMGR)
    ScreenLoader& screens;    ///< LoadAppScreens, ReLoadAppScreens
    CursorAutoHide& cursor;   ///< the cursor's show and hide callbacks
    FrameServices& functions; ///< clipboard copy, signed-in name, disabled pages refresh
    DeviceWindow& window;     ///< window mode and cursor
    platform::SceneManager& scenes;
    platform::Stage& stage;
    platform::Input& input;
    platform::Transitions& transitions;
    platform::DisplayContext& display;
    platform::NativeServices services;
};

/// Makes one scene; main registers one per scene name.
using SceneFactory = std::function<std::unique_ptr<platform::Scene>(AppServices& services)>;

} // namespace velkor
