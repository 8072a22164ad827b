#pragma once

#include "app/SceneNames.h"

#include "platform/ListenerList.h"
#include "platform/TimeSource.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

namespace velkor {

class ConfigManager;
class CursorAutoHide;
class DeviceWindow;
struct FrameContext;

namespace platform {
class Input;
class SceneManager;
} // namespace platform

/// The dashboard pages in cycling order, as the screen load pre-loads them.
inline constexpr std::array<std::string_view, 6> DASHBOARD_SCENES = {
    scenes::VehiclePage, scenes::RacePage, scenes::LiteHudPage, scenes::TimingPage, scenes::GraphPage, scenes::MapPage,
};
/// The interstitial scene of a reload.
inline constexpr std::string_view RELOAD_SCENE = "reloadScenes";

/// What the screen loader works with.
struct ScreenLoaderParts
{
    platform::TimeSource& time;
    ConfigManager& config;
    FrameContext& frame;
    platform::SceneManager& scenes;
    platform::Input& input;
    DeviceWindow& window;
    CursorAutoHide& cursor;
    /// Recomputes the stage rectangle from the screen as it is now.
    std::function<void()> computeStage;
    /// Milliseconds since the app started.
    std::function<std::int64_t()> msSinceStart;
    /// Whether the stage rectangle still matches the screen as it is now (what computeStage would give).
    std::function<bool()> stageMatchesScreen;
};

/// Loads the app's screens: the window mode (desktop), the fonts, the six dashboard pages pre-loaded in cycling
/// order and the main menu. Because screens take the fonts and the stage when they are made, a font change or a
/// window resize reloads them all through the "reloadScenes" interstitial. A reload, once requested, always ends
/// in LoadAppScreens: on the main menu, every page made anew, the flag cleared and the resize listener back.
class ScreenLoader
{
public:
    static constexpr std::int64_t RELOAD_DELAY_MS = 250;
    static constexpr std::int64_t RESIZE_QUIET_MS = 2000;
    static constexpr std::int64_t RESIZE_RECHECK_EXTRA_MS = 250;

    explicit ScreenLoader(ScreenLoaderParts parts);
    ~ScreenLoader();
    ScreenLoader(const ScreenLoader&) = delete;
    ScreenLoader& operator=(const ScreenLoader&) = delete;

    void LoadAppScreens();
    /// Reloads every screen 250 ms later through "reloadScenes"; dropped while a reload runs and (desktop, not
    /// forced) while the login page is shown.
    void ReLoadAppScreens(bool bForceReload = false);
    /// The four font globals from their settings.
    void getFonts();
    /// The window resize handler (desktop): re-lays out at most once every 2 seconds. Windowed, every size change
    /// re-lays out; in full screen only a size that differs from the stage's (a window manager that applies full
    /// screen late).
    void onResize();
    /// The interstitial was left before it loaded the screens: it is shown again, so the reload still ends on the
    /// main menu with every page made anew. Ignored when no reload runs.
    void reloadInterrupted();

    bool reloading() const { return reloading_; }
    bool listeningForResize() const { return resizeListener_ != 0; }
    bool recheckPending() const { return recheck_ != 0; }

private:
    bool desktop() const;
    bool fullScreenFits() const;
    void stopResizeListener();
    void log(std::string_view what) const;

    ScreenLoaderParts p_;
    bool reloading_ = false;
    std::int64_t lastResizeTime_ = 0;
    platform::TimerId recheck_ = 0;
    platform::TimerId reloadTimer_ = 0;
    platform::ListenerId resizeListener_ = 0;
    bool fullScreen_ = false; // the last screen load switched the window to full screen
};

} // namespace velkor
