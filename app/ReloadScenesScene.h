#pragma once

#include "app/DeferredSceneRemoval.h"
#include "platform/Scene.h"
#include "platform/TimeSource.h"

namespace velkor {

class Frame;
class ScreenLoader;
struct FrameContext;

namespace platform {
class DisplayContext;
class DisplayText;
} // namespace platform

/// The interstitial of a reload: shows "Loading App Pages..", removes the main menu and the six pages 100 ms
/// after it has appeared, loads the screens again 500 ms after that, and removes itself once it is left. While it
/// shows it consumes every touch; left before it loaded the screens, it has the screen loader bring it back.
class ReloadScenesScene : public platform::Scene
{
public:
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;
    static constexpr std::int64_t LOAD_AFTER_MS = 500;
    static constexpr std::int64_t SELF_REMOVE_AFTER_MS = 10;

    ReloadScenesScene(ScreenLoader& screens, Frame& frame, const FrameContext& globals,
                      const platform::DisplayContext& display, platform::TimeSource& time);
    ~ReloadScenesScene() override;

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;

private:
    void removePages();
    void cancelTimers();

    ScreenLoader& screens_;
    Frame& frame_;
    const FrameContext& globals_;
    const platform::DisplayContext& display_;
    platform::TimeSource& time_;
    platform::DisplayText* text_ = nullptr;
    platform::TimerId removeTimer_ = 0;
    platform::TimerId loadTimer_ = 0;
    bool loadStarted_ = false; // LoadAppScreens has been called from this showing
    DeferredSceneRemoval selfRemoval_{time_, SELF_REMOVE_AFTER_MS};
};

} // namespace velkor
