#pragma once

#include "app/AppServices.h"
#include "app/DeferredSceneRemoval.h"
#include "app/model/HubEvent.h"
#include "platform/Scene.h"
#include "platform/TimeSource.h"

#include <map>

namespace velkor {
class TapLabel;
namespace platform {
class DisplayText;
}
} // namespace velkor

namespace velkor::menu {

/// Stands in for "mainmenuPage" until the real main menu lands, doing what the frame relies on: the listener is
/// stopped while it is shown, a tile selects a game (waiting text after 500 ms, SetInterface 2000 ms later), the
/// first "DataInit" or "DataUpdate" of the selected game hands over to the first page, taps never turn pages, and
/// it removes itself 100 ms after it is hidden, so every visit builds it anew.
class MainMenuStandIn : public platform::Scene
{
public:
    static constexpr std::int64_t WAITING_TEXT_AFTER_MS = 500;
    static constexpr std::int64_t SELECT_AFTER_MS = 2000;
    static constexpr std::int64_t SELECT_AFTER_MS_SIMULATOR = 500;
    static constexpr std::int64_t REGISTER_AFTER_MS = 500;
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;

    explicit MainMenuStandIn(AppServices& services) : s_(services), time_(services.app.time) {}
    ~MainMenuStandIn() override;

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;

    /// A tile's tap: selects the game with the menu's delays.
    void selectGame(int interfaceCode);
    /// The tile of an interface code (tests touch it); null for a code without a tile.
    TapLabel* tile(int interfaceCode) const;
    /// The status line's text.
    QString statusText() const;
    bool handedOver() const { return handedOver_; }

private:
    void onHubEvent(const HubEvent& event);
    void setStatus(const QString& text);
    void cancelTimers();

    AppServices& s_;
    platform::TimeSource& time_; // outlives the app: the scene manager frees its scenes last
    std::map<int, TapLabel*> tiles_;
    platform::DisplayText* account_ = nullptr;
    platform::DisplayText* status_ = nullptr;
    DataCallbackHandle callback_;
    int selected_ = 0;
    bool handedOver_ = false;
    platform::TimerId waitingTimer_ = 0;
    platform::TimerId selectTimer_ = 0;
    platform::TimerId registerTimer_ = 0;
    DeferredSceneRemoval removal_{time_, REMOVE_AFTER_MS};
};

} // namespace velkor::menu
