#pragma once

// The main menu inside the assembled app (real frame, hub and receiver on loopback) over a fake clock and fake
// native services, with a cloud manager whose sign-in state the test sets.

#include "main/AppHarness.h"

#include "app/CloudManager.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "menu/MainMenuPage.h"
#include "model/Constants.h"
#include "platform/DisplayObject.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/UIControl_PopupMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace velkor::menu::testing {

/// A cloud manager that only records what the menu asks of it.
class FakeCloud : public CloudManager
{
public:
    std::optional<std::string> loggedIn() const override { return email; }
    void CheckForUpdates(UpdateReplyHandler) override {}
    void authenticate(SignInHandler handler, const std::string&, const std::string&) override
    {
        pendingSignIn = std::move(handler);
    }
    void logout(LogoutHandler handler) override
    {
        ++logouts;
        email.reset();
        stored.password.clear();
        if (handler)
            handler(true, "");
    }
    StoredCredentials getUserPassword() const override { return stored; }
    void startTelemetryMonitor() override { monitoring = true; }
    void stopTelemetryMonitor() override { monitoring = false; }

    std::optional<std::string> email;
    std::optional<bool> monitoring;
    int logouts = 0;
    StoredCredentials stored;
    SignInHandler pendingSignIn;
};

/// Every tip confirmed, so that no tip box covers the menu; tests of the tips start without these.
inline nlohmann::json tipsConfirmed()
{
    return {{"notify_SwipeLiteHud", true},
            {"notify_SwipeRacePage", true},
            {"notify_ShiftBeep", true},
            {"notify_WinAvailable", true},
            {"notify_GettingLagPCARS2", true}};
}

/// The content position of an object's centre (where a finger touches it).
inline QPointF centreOf(const platform::DisplayObject* object)
{
    return object->localToContent(object->boundingRect().center());
}

/// The app with the menu on screen; a table's cases make one each.
class MenuRig
{
public:
    /// Starts the app on `platform` with `settings` stored; the menu is on screen afterwards (a desktop's login
    /// page is skipped).
    void start(PlatformInfo platform = {"android", false}, nlohmann::json settings = tipsConfirmed())
    {
        t.storeSettings(settings);
        AppParts parts = appParts();
        parts.cloud = [this](const CloudDeps&) {
            auto made = std::make_unique<FakeCloud>();
            cloud = made.get();
            cloud->email = signedIn;
            return made;
        };
        t.start(std::move(platform), std::move(parts));
        if (t.current() != std::string(MainMenuPage::NAME))
            t.app->screens().LoadAppScreens();
        ASSERT_EQ(t.current(), std::string(MainMenuPage::NAME));
    }

    MainMenuPage* menu() const { return t.sceneAs<MainMenuPage>(std::string(MainMenuPage::NAME)); }
    ConfigManager& config() { return t.app->config(); }
    Frame& frame() { return t.app->frame(); }

    void touch(platform::TouchPhase phase, const QPointF& at) { t.input.touch(phase, 1, at); }
    void tap(const platform::DisplayObject* object) { t.tap(centreOf(object)); }
    /// A tap on the tile of `interfaceCode`.
    void tapTile(int interfaceCode)
    {
        const TileView* tile = menu()->screen().tile(interfaceCode);
        ASSERT_NE(tile, nullptr);
        tap(tile->face);
    }
    /// A tile tap, then the 2.5 s until the frame has the game.
    void selectGame(int interfaceCode)
    {
        tapTile(interfaceCode);
        t.time.advance(MainMenuPage::TEXTS_AFTER_MS + MainMenuPage::APPLY_AFTER_MS);
        ASSERT_EQ(frame().GetInterface(), interfaceCode);
    }
    /// Opens a popup menu by tapping `opener` and picks the item labelled `label`; false when it has none.
    bool pick(const platform::DisplayObject* opener, widgets::UIControl_PopupMenu* popup, const QString& label)
    {
        tap(opener);
        for (int i = 1; i <= popup->count(); ++i) {
            if (popup->item(i)->text == label) {
                tap(popup->item(i)->background);
                return true;
            }
        }
        return false;
    }
    static std::vector<QString> labels(const widgets::UIControl_PopupMenu* popup)
    {
        std::vector<QString> out;
        for (int i = 1; i <= popup->count(); ++i)
            out.push_back(popup->item(i)->text);
        return out;
    }
    std::string waiting() const { return menu()->screen().waitingLine->text().toStdString(); }
    std::string address() const { return menu()->screen().addressLine->text().toStdString(); }
    std::string notice() const { return menu()->screen().noticeLine->text().toStdString(); }

    test::TestApp t;
    FakeCloud* cloud = nullptr;
    /// The account the cloud manager holds when the app starts.
    std::optional<std::string> signedIn;
};

class MenuTest : public ::testing::Test, public MenuRig
{
};

} // namespace velkor::menu::testing
