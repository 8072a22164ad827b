#pragma once

#include "app/AppServices.h"
#include "platform/Scene.h"
#include "platform/TimeSource.h"

namespace velkor {
class TapLabel;
}

namespace velkor::menu {

/// Stands in for "optionsPage" until the options overlay lands, with the frame's part of its contract: the key map
/// is emptied at show, OK refreshes the disabled pages and hides the overlay 100 ms later, and at hide the hub
/// re-reads its configuration before the parent hears overlayEnded.
class OptionsPageStandIn : public platform::Scene
{
public:
    static constexpr std::int64_t HIDE_AFTER_MS = 100;

    explicit OptionsPageStandIn(AppServices& services) : s_(services), time_(services.app.time) {}
    ~OptionsPageStandIn() override;

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;

    /// OK: stores nothing (there is nothing to set yet), refreshes the disabled pages and closes.
    void confirm();
    TapLabel* okButton() const { return ok_; }

private:
    AppServices& s_;
    platform::TimeSource& time_; // outlives the app: the scene manager frees its scenes last
    TapLabel* ok_ = nullptr;
    platform::TimerId hideTimer_ = 0;
};

} // namespace velkor::menu
