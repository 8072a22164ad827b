#pragma once

#include "app/AppServices.h"
#include "app/DeferredSceneRemoval.h"
#include "app/SceneNames.h"
#include "platform/Scene.h"
#include "platform/TimeSource.h"

#include <string_view>

namespace velkor::menu {

/// "loadingOptionsPage": the light scene a screen shows (as a modal overlay, with its page hint) to open the
/// options. It tells its parent overlayBegan, shows "Loading Options Page..", and 100 ms after it has appeared
/// opens "optionsPage" with the same options in its own place; once hidden it tells its parent overlayEnded.
class OptionsRelayScene : public platform::Scene
{
public:
    static constexpr std::string_view NAME = scenes::LoadingOptionsPage;
    static constexpr std::string_view OPTIONS = scenes::OptionsPage;
    static constexpr std::int64_t OPEN_AFTER_MS = 100;
    static constexpr std::int64_t REMOVE_AFTER_MS = 10;

    explicit OptionsRelayScene(AppServices& services) : s_(services), time_(services.app.time) {}
    ~OptionsRelayScene() override;

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;

private:
    AppServices& s_;
    platform::TimeSource& time_; // outlives the app: the scene manager frees its scenes last
    platform::TimerId openTimer_ = 0;
    DeferredSceneRemoval removal_{time_, REMOVE_AFTER_MS};
};

} // namespace velkor::menu
