/*
 * Carries out what the main menu's icons and labels do: the two popup menus, the port and address
 * prompts, the tips, the getting-started box and the links to web pages. Touches are turned into
 * popup openings, a popup choice comes back as a JSON tag, and onPopupSelection() maps that tag to
 * a scene, overlay, prompt or web page. Settings are the shared state: prompts write them, and the
 * labels and menu entries are worked out from them again. Listeners are attached and detached
 * separately from construction, and destroy() takes the widgets down.
 */
#include "menu/MainMenuActions.h"

#include "app/AppServices.h"
#include "app/CloudManager.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameServices.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "menu/OptionsRelayScene.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"
#include "widgets/UIControl_GetString.h"
#include "widgets/UIControl_Notification.h"
#include "widgets/UIControl_PopupMenu.h"

namespace velkor::menu {

using platform::TouchEvent;
using platform::TouchPhase;
using widgets::ListControl;

namespace {

constexpr double kMenuItemHeight = 64;
constexpr double kMenuMinWidth = 250;

const QString kTipHeader = QStringLiteral("Did you know?");

// Wraps the name in an object, such as {"popupButton": "Config"}. The name must match a branch in
// onPopupSelection(), or choosing the entry does nothing.
nlohmann::json popupTag(const char* name)
{
    return {{"popupButton", name}};
}

// A missing setting and one of another type both give an empty string, so callers need only one
// test.
std::string storedText(const ConfigManager& config, const keys::Value& key)
{
    const nlohmann::json value = config.getValue(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

/// The rate prompt's "Yes": the app's page in the platform's store, or, where there is no store (desktop), the
/// product's web page. Nothing is opened while the setting it needs is empty.
void rateApp(AppServices& s)
{
    const PlatformInfo& platform = s.app.platform;
    std::string address;
    if (platform.isIos()) {
        // With an empty identifier the address stays empty and falls through to the log line
        // below, rather than opening a store page for no app.
        const std::string id = storedText(s.app.config, keys::AppStoreIdIos);
        if (!id.empty())
            address = "https://apps.apple.com/app/id" + id + "?action=write-review";
    } else if (platform.isAndroid()) {
        const std::string id = storedText(s.app.config, keys::AppStoreIdAndroid);
        if (!id.empty())
            address = "https://play.google.com/store/apps/details?id=" + id;
    } else {
        address = storedText(s.app.config, keys::ProductWebPage);
    }
    if (address.empty()) {
        logLine("[MAINMENU]: no store identifier or product page is set, nothing to open for the rating");
        return;
    }
    s.services.opener.openUrl(address);
}

} // namespace

MainMenuActions::MainMenuActions(AppServices& services, screens::Subscriptions& subscriptions, const MainMenuView& view,
                                 const widgets::WidgetContext& ctx, const widgets::StageGeometry& stage,
                                 MainMenuHooks hooks)
    : s_(services), view_(view), hooks_(std::move(hooks)), subs_(subscriptions)
{
    // Both menus share this handler, which works because their tag names do not overlap. It uses
    // this object, so the menus must not report a choice after it is gone.
    const auto onSelection = [this](ListControl&, const nlohmann::json& tag, const nlohmann::json&,
                                    const nlohmann::json&) { onPopupSelection(tag); };
    cogMenu_ = widgets::UIControl_PopupMenu::create(view.layers.popups, ctx, stage, kMenuItemHeight, kMenuMinWidth,
                                                    onSelection);
    userMenu_ = widgets::UIControl_PopupMenu::create(view.layers.popups, ctx, stage, kMenuItemHeight, kMenuMinWidth,
                                                     onSelection);
    prompt_ = widgets::UIControl_GetString::create(view.layers.base, ctx, stage);
    ConfigManager& config = s_.app.config;
    // Tips are remembered as toggles in the settings under the tip's id: the first function reads
    // the mark, the second sets it.
    tipBox_ = widgets::UIControl_Notification::create(
        view.layers.tips, ctx, stage,
        widgets::TipRecord{[&config](const std::string& id) { return isOn(config.getToggle(id)); },
                           [&config](const std::string& id) { config.setToggle(id, true); }});
    tipBox_->setPosition(0, 16);
    const nlohmann::json email = s_.app.config.getValue(keys::SupportEmail);
    // A support address that is not stored as text is passed as empty, which makes the box leave
    // out its e-mail sentence.
    infoBox_ = std::make_unique<GettingStartedBox>(
        view.layers.infoBackground, view.layers.infoBox, ctx, stage, s_.transitions, subs_,
        email.is_string() ? QString::fromStdString(email.get<std::string>()) : QString(),
        [this](std::string_view path) { openMakerPage(path); });

    // Needs cogMenu_ to exist already. The entries made here are rebuilt each time the cog opens
    // the menu.
    fillPopupMenu();
    // The user menu keeps the sign-in state of this moment for the whole visit.
    if (s_.functions.GLOBALFUNC_getLoggedInUserName()) {
        userMenu_->add(QStringLiteral("Racing History"), popupTag("RaceHistory"));
        userMenu_->add(QStringLiteral("Account Settings"), popupTag("AccountSettings"));
        userMenu_->add(QStringLiteral("Logout"), popupTag("Logout"));
    } else {
        userMenu_->add(QStringLiteral("Login"), popupTag("Login"));
    }
}

MainMenuActions::~MainMenuActions() = default;

// Listeners go first, because their callbacks reach the menus and the box that are taken down
// next. The destructor does not call this, so a caller has to.
void MainMenuActions::destroy()
{
    detachTouches();
    infoBox_->close();
    cogMenu_->destroy();
    userMenu_->destroy();
    prompt_->destroy();
    tipBox_->destroy();
}

void MainMenuActions::fillPopupMenu()
{
    // Clearing first lets this run repeatedly without doubling entries.
    cogMenu_->clear();
    cogMenu_->add(QStringLiteral("Options"), popupTag("Config"));
    cogMenu_->add(QStringLiteral("Compare Features"), popupTag("CompareFeatures"));
    // The last two entries depend on the interface selected now, so the menu can hold two to four
    // entries.
    const int current = s_.frame.GetInterface();
    if (offersPortPrompt(current))
        cogMenu_->add(QStringLiteral("Change Port (Advanced)"), popupTag("ChangePort"));
    if (offersIPFilter(current))
        cogMenu_->add(QStringLiteral("Set IP Address Filter"), popupTag("IPFilter"));
}

// The tag is checked for shape before it is read; a malformed one leaves the action empty, which
// matches no branch.
void MainMenuActions::onPopupSelection(const nlohmann::json& tag)
{
    std::string action;
    if (tag.is_object() && tag.contains("popupButton") && tag["popupButton"].is_string())
        action = tag["popupButton"].get<std::string>();
    if (action == "Config") {
        platform::OverlayOptions options;
        options.modal = true; // no page hint: the options start at their first tab
        s_.scenes.showOverlay(std::string(OptionsRelayScene::NAME), std::move(options));
    } else if (action == "CompareFeatures") {
        openMakerPage(FEATURES_PAGE);
    } else if (action == "ChangePort") {
        promptChangePort();
    } else if (action == "IPFilter") {
        promptSetIPFilter();
    } else if (action == "Login") {
        s_.scenes.gotoScene(std::string(scenes::LoginPage));
    } else if (action == "RaceHistory") {
        openCloudPage(RACING_HISTORY_PAGE);
    } else if (action == "AccountSettings") {
        showDeviceOverlay();
    } else if (action == "Logout") {
        // Both results of the logout are ignored, so the login page is shown whether or not it
        // succeeded.
        s_.cloud.logout([this](bool, const std::string&) { s_.scenes.gotoScene(std::string(scenes::LoginPage)); });
    }
}

// The answer arrives later through the callback; this method returns as soon as the prompt has
// been requested.
void MainMenuActions::promptChangePort()
{
    prompt_->getString(
        [this](bool ok, const QString& text) {
            if (!ok)
                return;
            // Read when the answer arrives, not when the question was asked, so the port is stored
            // for the game selected at that moment.
            const int current = s_.frame.GetInterface();
            if (current == INTERFACE_NONE) {
                logLine("[MAINMENU]: no game selected, the port is not stored");
                return;
            }
            s_.app.config.setValue(keys::portOverride(current), portFromAnswer(text));
            // Selects the same interface again after storing, so that the selection runs with the
            // new port already in the settings.
            hooks_.selectInterface(current);
        },
        QStringLiteral("Enter a new port number between 2000 and 65000"),
        QStringLiteral("Leave blank to use the default port."), 0);
}

void MainMenuActions::promptSetIPFilter()
{
    // The stored filter is offered for editing; a value that is not text is replaced by an empty
    // string.
    const nlohmann::json stored = s_.app.config.getValue(keys::IPFilter);
    prompt_->getString(
        [this](bool ok, const QString& text) {
            if (!ok)
                return;
            // A blank answer is not a cancel: it is stored and passed to the hub as an empty
            // filter, and it also clears the notice.
            const std::string filter = text.toStdString();
            s_.app.config.setValue(keys::IPFilter, filter);
            logLine("IP Address Filter is " + filter);
            s_.hub.setIPAddressFilter(filter);
            hooks_.setNotice(text.isEmpty() ? QString() : QStringLiteral("Using IP Filter: ") + text);
        },
        QStringLiteral("Enter the IP address to accept telemetry from"),
        QStringLiteral("Leave blank to accept all telemetry."), stored.is_string() ? stored : nlohmann::json(""));
}

// Shows ENABLED only when a user is signed in and the disable setting is off. A signed-in user
// with that setting on sees DISABLED, as does a signed-out one.
void MainMenuActions::updateSyncStatus()
{
    const bool enabled = s_.cloud.loggedIn().has_value() && !s_.app.config.isOn(keys::DisableVLCloudSync);
    view_.uploadValue->setText(enabled ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED"));
    view_.uploadValue->setColor(enabled ? colours::SYNC_ENABLED : colours::SYNC_DISABLED);
    // Must follow the new text, because the two words differ in width.
    centreUploadStatus(view_);
}

// An overlay may have changed the sync setting, so the monitor and the label are brought into line
// with it. The setting alone decides between start and stop; being signed in affects only the
// label.
void MainMenuActions::overlayEnded()
{
    if (s_.app.config.isOn(keys::DisableVLCloudSync))
        s_.cloud.stopTelemetryMonitor();
    else
        s_.cloud.startTelemetryMonitor();
    updateSyncStatus();
}

void MainMenuActions::willShow()
{
    ConfigManager& config = s_.app.config;
    const PlatformInfo& platform = s_.app.platform;
    if (!config.isOn(keys::AppRated)) {
        const long long starts = storedCount(config.getValue(keys::AppStartCount));
        // The prompt first appears at a stored count of 6, since 5 is not above the limit. It is
        // left out on "win32", while desktop Linux does get it.
        if (starts > 5 && platform.name != "win32") {
            // The answer may come after the menu has gone: it only needs the long-lived services.
            AppServices& s = s_;
            s_.app.alerts.showAlert(
                "Rate this App",
                "Please support the ongoing development of this app by leaving an app rating.\r\n\r\nWould you like "
                "to rate this app?",
                {"Yes", "No", "Ask Me Later"}, [&s](int button) {
                    // Buttons count from 1 in the order listed. "Ask Me Later" is 3 and changes
                    // nothing, so the question returns the next time the menu is shown.
                    if (button == 1) {
                        rateApp(s);
                        s.app.config.setToggle(keys::AppRated, true);
                    } else if (button == 2) {
                        s.app.config.setToggle(keys::AppRated, true);
                    }
                });
        }
        // Applies while the start count is still 0, which also keeps the lag tip in queueTips()
        // from advising a mode that is already on.
        if (starts == 0 && platform.isIos())
            config.setToggle(keys::LegacyNetworkMode, true);
    }

    // Read on each show, unlike the entries of the user menu, which are fixed at construction.
    const std::optional<std::string> user = s_.functions.GLOBALFUNC_getLoggedInUserName();
    view_.userText->setText(user ? QString::fromStdString(*user) : QStringLiteral("Not Logged In"));
    view_.userText->setVisible(true);
    if (view_.userIcon != nullptr)
        view_.userIcon->setVisible(true);
}

// Offers the tips in a fixed order, each under its own settings name. The first three go to every
// platform, the rest depend on platform and settings.
void MainMenuActions::queueTips()
{
    tipBox_->show(keys::TipSwipeLiteHud.name, kTipHeader,
                  QStringLiteral("You can swipe left and right on the Lite HUD to change layouts."),
                  QStringLiteral("duk_litehud.png"), 400, 86);
    tipBox_->show(keys::TipSwipeRacePage.name, kTipHeader,
                  QStringLiteral("You can swipe left and right on the Race Page to change layouts."),
                  QStringLiteral("duk_racepage.png"), 400, 100);
    tipBox_->show(keys::TipShiftBeep.name, kTipHeader,
                  QStringLiteral("There is now an option to enable a beep sound when your shift lights reach red."),
                  QStringLiteral("sound.png"), 64, 64);
    // Leaving here skips both remaining tips on "win32", not just the one about the Windows
    // edition.
    if (s_.app.platform.name == "win32")
        return;
    tipBox_->show(keys::TipWinAvailable.name, kTipHeader,
                  QStringLiteral("Velkor is now also available for Windows tablets, PC's and laptops. It is compatible "
                                 "with Windows 7 or newer.\r\nVisit the Ambergale website for download links."));
    // Read with its default, which stores it on the first read.
    const bool legacy = isOn(s_.app.config.getToggle(keys::LegacyNetworkMode.name, false));
    // The tip recommends the legacy mode, so it is left out when that is on, and also while the
    // start count is 0.
    if (!legacy && storedCount(s_.app.config.getValue(keys::AppStartCount)) > 0) {
        tipBox_->show(keys::TipGettingLagPCARS2.name, kTipHeader,
                      QStringLiteral("If you are experiencing lag with your telemetry from Project CARS 2, try "
                                     "enabling the 'Legacy NetCode' option in Velkor and set the UDP Frequency to 4 "
                                     "in the game."));
    }
}

// Registers one target and remembers its id for detachTouches(). A null target is skipped, since
// an icon of the view may be missing.
void MainMenuActions::listen(platform::DisplayObject* target, std::function<void(const TouchEvent&)> act)
{
    if (target == nullptr)
        return;
    listeners_.push_back(subs_.touch(screens::Until::Hide, target, [act = std::move(act)](TouchEvent& e) {
        // The action's result is not asked for: the touch counts as handled in every phase, even
        // in those the action ignores.
        act(e);
        return true;
    }));
}

void MainMenuActions::attachTouches()
{
    // Without this, a second call would add another set of listeners and one tap would act twice,
    // for instance opening a popup and hiding it again.
    detachTouches();
    listen(view_.help, [this](const TouchEvent& e) {
        // Help reacts when the touch begins, whereas the cog, user and upload handlers wait for it
        // to end.
        if (e.phase == TouchPhase::Began)
            infoBox_->open();
    });
    listen(view_.cog, [this](const TouchEvent& e) { onCogTouch(e); });
    listen(view_.userIcon, [this](const TouchEvent& e) { onUserTouch(e); });
    listen(view_.userText, [this](const TouchEvent& e) { onUserTouch(e); });
    listen(view_.uploadValue, [this](const TouchEvent& e) { onUploadTouch(e); });
    infoBox_->attachTouches();
}

void MainMenuActions::detachTouches()
{
    for (const screens::Subscriptions::Id id : listeners_)
        subs_.release(id);
    // Emptied after the release, so that a second call does not release the same ids again.
    listeners_.clear();
    if (infoBox_)
        infoBox_->detachTouches();
}

void MainMenuActions::onCogTouch(const TouchEvent& event)
{
    if (event.phase != TouchPhase::Ended)
        return;
    // The cog works as a switch: a tap while the menu is open only hides it.
    if (cogMenu_->isOpen()) {
        cogMenu_->hidePopup();
        return;
    }
    // Refilled before each opening, because the selected game may have changed and with it the
    // port and filter entries.
    fillPopupMenu();
    cogMenu_->showPopup(event.x, event.y);
}

// Serves both the user's icon and name. The menu is not refilled here, so its entries stay as the
// constructor made them.
void MainMenuActions::onUserTouch(const TouchEvent& event)
{
    if (event.phase != TouchPhase::Ended)
        return;
    if (userMenu_->isOpen())
        userMenu_->hidePopup();
    else
        userMenu_->showPopup(event.x, event.y);
}

void MainMenuActions::onUploadTouch(const TouchEvent& event)
{
    if (event.phase != TouchPhase::Ended)
        return;
    // Only sign-in is tested, not the sync setting, so a signed-in user whose label reads DISABLED
    // still reaches the device overlay.
    if (!s_.cloud.loggedIn()) {
        s_.app.alerts.showAlert("Login Required", "You must be logged into VO Duvav to enable uploading race results.",
                                {"OK"});
        return;
    }
    showDeviceOverlay();
}

void MainMenuActions::showDeviceOverlay()
{
    const std::string name(scenes::ConfirmDevicePopup);
    // The name is checked before use, so a build without this scene logs a line instead of asking
    // the scene manager for an unknown overlay.
    if (!s_.scenes.isRegistered(name)) {
        logLine("[MAINMENU]: the device overlay \"" + name + "\" is not part of this build");
        return;
    }
    s_.scenes.showOverlay(name);
}

void MainMenuActions::closeInfoBox()
{
    infoBox_->close();
}

// Joins the path to the configured site. The setting's name goes along so that the alert can tell
// the user which one is not set.
void MainMenuActions::openMakerPage(std::string_view path)
{
    openWebPage(webAddress(s_.app.config.getValue(keys::MakerWebSite), path), path, keys::MakerWebSite.name);
}

void MainMenuActions::openCloudPage(std::string_view path)
{
    // The account portal takes passwords: its pages open only under an "https" base.
    openWebPage(keys::accountPortalAddress(s_.app.config.getValue(keys::CloudWebSite), path), path,
                keys::CloudWebSite.name);
}

// The common end of both page openers. It expects a finished address, with empty meaning that none
// could be made; the other two arguments serve only the log line and the alert.
void MainMenuActions::openWebPage(const std::string& address, std::string_view what, const std::string& setting)
{
    if (address.empty()) {
        logLine("[MAINMENU]: no web site address is set, not opening " + std::string(what));
        // A tap that does nothing reads as broken: say why.
        s_.app.alerts.showAlert(std::string(LINK_NOT_SET_TITLE), linkNotSetMessage(setting), {"OK"}, {});
        return;
    }
    s_.services.opener.openUrl(address);
}

} // namespace velkor::menu
