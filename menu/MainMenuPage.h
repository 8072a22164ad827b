#pragma once

#include "app/SceneNames.h"

#include "app/FrameInput.h"
#include "menu/MainMenuActions.h"
#include "menu/MainMenuView.h"
#include "model/HubEvent.h"
#include "platform/Scene.h"
#include "platform/TimeSource.h"
#include "platform/Transitions.h"
#include "screens/Subscriptions.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace velkor {
struct AppServices;
}

namespace velkor::menu {

/// "mainmenuPage", the start screen: the user picks a game from ten tiles, sees the device's address and what the
/// app waits for, and is handed over to the first dashboard page when that game's telemetry arrives. The UDP
/// listener is stopped while the menu is shown until a choice is applied, no touch on it ever turns a page, and it
/// removes itself 100 ms after it is hidden, so every visit builds it anew. Its hub callback, touch hook and
/// listeners, timers and transitions are made through its subscriptions owner and released when it hides.
class MainMenuPage : public platform::Scene
{
public:
    static constexpr std::string_view NAME = scenes::MainMenuPage;
    static constexpr std::string_view CALLBACK_SOURCE = "MainMenuPage";
    static constexpr std::int64_t REGISTER_AFTER_MS = 500;
    static constexpr std::int64_t AUTO_SELECT_AFTER_MS = 500;
    static constexpr std::int64_t DEVICE_OVERLAY_AFTER_MS = 500;
    static constexpr std::int64_t TEXTS_AFTER_MS = 500;
    static constexpr std::int64_t APPLY_AFTER_MS = 2000;
    static constexpr std::int64_t APPLY_AFTER_MS_SIMULATOR = 500;
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;
    static constexpr std::int64_t FADE_MS = 500;
    static constexpr std::int64_t MOVE_MS = 500;
    static constexpr std::int64_t ARROW_STEP_MS = 500;

    explicit MainMenuPage(AppServices& services);
    ~MainMenuPage() override;

    void create(const nlohmann::json& params) override;
    void show(platform::ScenePhase phase) override;
    void hide(platform::ScenePhase phase) override;
    void destroy() override;
    void overlayBegan() override {}
    void overlayEnded(const nlohmann::json& result) override;

    /// Chooses a game: the tile is highlighted, the texts follow after 500 ms and the frame and hub take the game
    /// 2000 ms later. A new choice cancels the pending steps of the previous one.
    void selectInterface(int interfaceCode);
    /// The hub's events: waiting texts, the device's address and the hand-over.
    void onDataCallback(const HubEvent& event);
    /// The page touch hook while the menu is shown: every touch is consumed, so none turns a page.
    bool runtimeTouchHandler(const TouchInput& event);
    void showArrow(const TileView* tile);
    void hideArrow();
    /// The offline test on the receiver's local address.
    bool wifiOnline() const;
    void onButtonClick(const widgets::UIControl_Button& button);

    const MainMenuView& screen() const { return view_; }
    MainMenuActions& actions() { return *actions_; }
    const screens::Subscriptions& subscriptions() const { return subs_; }
    /// The setup page the "View Setup Instructions" button opens; none before a tile was chosen in this visit.
    std::optional<std::string_view> setupPage() const { return setupPage_; }
    bool handedOver() const { return handedOver_; }
    bool hintShown() const;

private:
    void textsStep(int interfaceCode);
    void applyStep(int interfaceCode);
    void handOver();
    void setNotice(const QString& text);
    void fadeTo(platform::DisplayObject* object, double alpha);
    void animateArrow();
    void moveArrow(double y, QPointF scale, platform::Easing easing, std::function<void()> done);
    void attachTileTouches();
    void detachTileTouches();
    void cancelTimers();
    void stopFadesAndMoves();

    AppServices& s_;
    platform::TimeSource& time_; // outlives every scene: the scene manager frees its scenes first
    platform::Transitions& transitions_;
    screens::Subscriptions subs_;
    widgets::StageGeometry stage_;
    widgets::WidgetContext ctx_;
    MainMenuView view_;
    std::unique_ptr<MainMenuActions> actions_;
    DataCallbackHandle callback_;
    std::optional<std::string_view> setupPage_;
    bool handedOver_ = false;
    std::vector<screens::Subscriptions::Id> tileListeners_;

    screens::Subscriptions::Id selectionTimer_ = 0;
    screens::Subscriptions::Id autoSelectTimer_ = 0;
    screens::Subscriptions::Id deviceOverlayTimer_ = 0;
    screens::Subscriptions::Id registrationTimer_ = 0;
    screens::Subscriptions::Id arrowRepeatTimer_ = 0;
    screens::Subscriptions::Id tileMove_ = 0;
    screens::Subscriptions::Id arrowMove_ = 0;
    screens::Subscriptions::Id removal_ = 0;
};

} // namespace velkor::menu
