#pragma once

#include "app/AppContext.h"
#include "app/AppServices.h"
#include "app/CloudManager.h"
#include "app/CompanionDecoders.h"
#include "app/FrameContext.h"
#include "app/NetworkManager.h"
#include "app/PlatformTimers.h"
#include "app/SceneManagerNavigator.h"
#include "platform/ListenerList.h"
#include "platform/NativeServices.h"

#include <functional>
#include <memory>
#include <string>

namespace velkor {

class ConfigManager;
class CursorAutoHide;
class DataProcessor;
class DeviceWindow;
class Frame;
class FrameServices;
class NetworkReceiver;
class RawStructPacketDecoder;
class ScreenLoader;
class TelemetryHub;

namespace platform {
class Application;
class DisplayContext;
class Input;
class SceneManager;
class Stage;
class TimeSource;
class Transitions;
} // namespace platform

/// The platform the app runs on: main hands in the real one, tests a fake clock, fake services and a phone.
struct AppPlatform
{
    platform::TimeSource& time;
    platform::Stage& stage;
    platform::Input& input;
    platform::Transitions& transitions;
    platform::SceneManager& scenes;
    platform::DisplayContext& display;
    platform::NativeServices services;
    DeviceWindow& window;
    ScreenSleepControl& screen;
    PlatformInfo info;
    std::string version;    ///< the platform's version text
    NetworkOptions network; ///< where the receiver binds and what it talks to
    WallClock wallClockSeconds = systemWallClockSeconds;
    std::function<void()> exitApp; ///< ends the application (Android's exit event)
    /// The event loop whose unhandled errors bring up the "Unhandled Error" alert; none in tests without one.
    platform::Application* application = nullptr;
};

/// What the cloud manager is made with.
struct CloudDeps
{
    AppContext& app;
    DataProcessor& hub;
    FrameContext& globals;
    platform::NativeServices services;
};

/// The parts made by the subsystems above the app; main fills them.
struct AppParts
{
    /// Makes the cloud manager (USERMGR); required.
    std::function<std::unique_ptr<CloudManager>(const CloudDeps&)> cloud;
    /// Makes the companion's message decoders; none: a stand-in that only fires the data events.
    std::function<std::unique_ptr<CompanionDecoders>(TelemetryHub&)> companion;
};

/// The running app: it owns the long-lived objects (hub, settings store, cloud manager, frame) and runs the
/// start-up sequence. Scenes are registered by name before or after start(); each factory gets the AppServices.
class VelkorApp
{
public:
    VelkorApp(AppPlatform platform, AppParts parts);
    ~VelkorApp();
    VelkorApp(const VelkorApp&) = delete;
    VelkorApp& operator=(const VelkorApp&) = delete;

    /// Registers (or replaces) the scene `name`; its factory runs when the scene is first needed.
    void registerScene(const std::string& name, SceneFactory factory);

    /// The start-up sequence, once: shared objects, globals, listeners, the first scene and the update check.
    void start();
    bool started() const { return services_ != nullptr; }

    /// Milliseconds since start() began.
    std::int64_t msSinceStart() const;

    // The long-lived objects, valid after start().
    AppServices& services() { return *services_; }
    FrameContext& globals() { return globals_; }
    ConfigManager& config() { return *config_; }
    DataProcessor& hub() { return *hub_; }
    TelemetryHub& core() { return *core_; }
    NetworkManager& net() { return *net_; }
    Frame& frame() { return *frame_; }
    CloudManager& cloud() { return *cloud_; }
    ScreenLoader& screens() { return *screens_; }
    CursorAutoHide& cursor() { return *cursor_; }
    FrameServices& functions() { return *functions_; }

private:
    void createHub();
    void computeStage();
    bool stageMatchesScreen() const;
    void loadSounds();
    void listen();
    void chooseFirstScene();
    void placeIosBorders();
    bool desktop() const { return p_.info.isDesktop() && !p_.info.simulator; }

    AppPlatform p_;
    AppParts parts_;
    std::int64_t startMs_ = 0;
    FrameContext globals_;
    PlatformTimers timers_;
    SceneManagerNavigator navigator_;

    std::unique_ptr<TelemetryHub> core_;
    std::unique_ptr<NetworkManager> net_;
    std::unique_ptr<NetworkReceiver> receiver_;
    std::unique_ptr<RawStructPacketDecoder> packets_;
    std::unique_ptr<CompanionDecoders> companion_;
    std::unique_ptr<ConfigManager> config_;
    std::unique_ptr<AppContext> app_;
    std::unique_ptr<DataProcessor> hub_;
    std::unique_ptr<CursorAutoHide> cursor_;
    std::unique_ptr<CloudManager> cloud_;
    std::unique_ptr<Frame> frame_;
    std::unique_ptr<FrameServices> functions_;
    std::unique_ptr<ScreenLoader> screens_;
    std::unique_ptr<AppServices> services_;

    platform::ListenerId touchListener_ = 0;
    platform::ListenerId keyListener_ = 0;
    platform::ListenerId systemListener_ = 0;
    platform::ListenerId mouseListener_ = 0;
};

} // namespace velkor
