#pragma once

#include "menu/GettingStartedBox.h"
#include "menu/MainMenuView.h"
#include "platform/ListenerList.h"
#include "screens/Subscriptions.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velkor {
struct AppServices;
}

namespace velkor::widgets {
class ListControl;
class UIControl_GetString;
class UIControl_Notification;
class UIControl_PopupMenu;
} // namespace velkor::widgets

namespace velkor::menu {

/// What the menu's actions need of the page itself.
struct MainMenuHooks
{
    /// Selects a game again (the port prompt does after it stored a port).
    std::function<void(int interfaceCode)> selectInterface;
    /// Replaces the notice line's text.
    std::function<void(const QString& text)> setNotice;
};

/// Everything on the main menu besides the tiles and the hand-over: the cog and user popup menus, the port and
/// sender-filter prompts, the upload status, the getting-started box, the "Did you know?" tips, the rate prompt,
/// the web pages opened with the system and the overlay hooks. Made with the menu at each visit.
class MainMenuActions
{
public:
    /// Its touch listeners are made through `subscriptions`, the menu page's owner.
    MainMenuActions(AppServices& services, screens::Subscriptions& subscriptions, const MainMenuView& view,
                    const widgets::WidgetContext& ctx, const widgets::StageGeometry& stage, MainMenuHooks hooks);
    ~MainMenuActions();
    MainMenuActions(const MainMenuActions&) = delete;
    MainMenuActions& operator=(const MainMenuActions&) = delete;

    /// Empties the cog menu and fills it for the frame's current interface.
    void fillPopupMenu();
    /// Both popup menus' selection: acts on the tag's `popupButton`.
    void onPopupSelection(const nlohmann::json& tag);
    void promptChangePort();
    void promptSetIPFilter();
    /// Sets the upload-status value: "ENABLED" only while signed in with uploads on.
    void updateSyncStatus();
    /// After an overlay over the menu has hidden: uploads follow the setting, then the status is refreshed.
    void overlayEnded();

    /// At the menu's "will" show: the rate prompt and the iOS network rule, the user icon and text.
    void willShow();
    /// At the menu's "did" show: the tips are queued.
    void queueTips();
    /// The touch listeners of the cog, the help icon, the user icon and text, the upload-status value and the
    /// getting-started box; attached while the menu is shown.
    void attachTouches();
    void detachTouches();
    /// Shows the cloud account's device overlay over the menu (when the app has one).
    void showDeviceOverlay();
    /// Opens a page of the maker's web site; a log line and nothing else while its address is not set.
    void openMakerPage(std::string_view path);
    /// Stops the getting-started box's fade and closes it.
    void closeInfoBox();
    /// The menu's destroy: listeners off, the controls destroyed (their display objects go with the menu's view).
    void destroy();

    widgets::UIControl_PopupMenu* cogMenu() const { return cogMenu_; }
    widgets::UIControl_PopupMenu* userMenu() const { return userMenu_; }
    widgets::UIControl_GetString* prompt() const { return prompt_; }
    widgets::UIControl_Notification* tipBox() const { return tipBox_; }
    GettingStartedBox& infoBox() { return *infoBox_; }

private:
    void openCloudPage(std::string_view path);
    /// Opens `address`; without one (its base `setting` is empty) logs and tells the user the link is not set up.
    void openWebPage(const std::string& address, std::string_view what, const std::string& setting);
    void onCogTouch(const platform::TouchEvent& event);
    void onUserTouch(const platform::TouchEvent& event);
    void onUploadTouch(const platform::TouchEvent& event);
    void listen(platform::DisplayObject* target, std::function<void(const platform::TouchEvent&)> act);

    AppServices& s_;
    const MainMenuView& view_;
    MainMenuHooks hooks_;
    widgets::UIControl_PopupMenu* cogMenu_ = nullptr;
    widgets::UIControl_PopupMenu* userMenu_ = nullptr;
    widgets::UIControl_GetString* prompt_ = nullptr;
    widgets::UIControl_Notification* tipBox_ = nullptr;
    std::unique_ptr<GettingStartedBox> infoBox_;
    screens::Subscriptions& subs_;
    std::vector<screens::Subscriptions::Id> listeners_;
};

} // namespace velkor::menu
