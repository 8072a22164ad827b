#pragma once

#include "app/AppServices.h"
#include "app/DeferredSceneRemoval.h"
#include "platform/Scene.h"

namespace velkor {
class TapLabel;
}

namespace velkor::cloud {

/// Stands in for "loginPage" until the account screens land: it offers "Skip" (load the app's screens) and the
/// "Launch App Fullscreen" check box, goes on at once when an account is already signed in, consumes every touch
/// while shown and removes itself 100 ms after it is hidden.
class LoginPageStandIn : public platform::Scene
{
public:
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;

    explicit LoginPageStandIn(AppServices& services) : s_(services), removal_(services.app.time, REMOVE_AFTER_MS) {}

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;

    /// The "Skip" button (tests touch it).
    TapLabel* skipButton() const { return skip_; }

private:
    void goOn();
    void refreshFullscreenBox();
    bool desktop() const;

    AppServices& s_;
    TapLabel* skip_ = nullptr;
    TapLabel* fullscreen_ = nullptr;
    DeferredSceneRemoval removal_;
};

} // namespace velkor::cloud
