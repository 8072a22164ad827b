#include "cloud/LoginFixture.h"

#include "app/ConfigManager.h"
#include "cloud/ConfirmDevicePopup.h"
#include "menu/MainMenuPage.h"
#include "platform/DisplayText.h"

namespace velkor::cloud::testing {
namespace {

// The account's road through the assembled app: a typed sign-in on the desktop's login page, the reload to the
// main menu, the account settings overlay coming up by itself, the device registered, then a logout back to the
// login page and a second sign-in that brings no overlay.
TEST_F(LoginFixture, TypedSignInMenuOverlayRegistrationLogoutAndBack)
{
    web.script("POST", "/token", signedInReply());
    web.script("POST", "/api/v1/User/ValidateDevice", test::WebReply::json(200, R"({"numPrimaryDevices":1})"));
    start();
    ASSERT_NE(page(), nullptr);
    type(LOGIN_EMAIL, LOGIN_PASSWORD);
    t.tapButton(page()->loginButton());
    advance(LoginPage::START_AUTH_MS);
    ASSERT_TRUE(waitFor([&] { return cloud().loggedIn().has_value(); }));
    advance(1000); // the forced reload: interstitial, then the app screens
    ASSERT_EQ(t.current(), "mainmenuPage");
    EXPECT_EQ(t.app->config().getValue(keys::LoginEmail), LOGIN_EMAIL);

    // The overlay 500 ms after the menu has shown.
    EXPECT_EQ(t.scenes.overlay(), nullptr);
    advance(menu::MainMenuPage::DEVICE_OVERLAY_AFTER_MS);
    auto* popup = dynamic_cast<ConfirmDevicePopup*>(t.scenes.overlay());
    ASSERT_NE(popup, nullptr);
    popup->playerField().setText("Max");
    popup->deviceField().setText("Rig");
    t.tapButton(popup->okButton());
    advance(ConfirmDevicePopup::VALIDATE_AFTER_MS);
    const auto validation = [&]() -> const test::RecordedRequest* {
        for (const test::RecordedRequest& r : web.requests()) {
            if (r.path() == "/api/v1/User/ValidateDevice")
                return &r;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitFor([&] { return validation() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return t.log.contains("[confirmDevicePopup] the device is registered"); }));
    const nlohmann::json body = nlohmann::json::parse(validation()->body);
    EXPECT_EQ(body["deviceOS"], "linux");
    EXPECT_EQ(body["deviceName"], "Rig");
    EXPECT_EQ(body["isPrimaryDevice"], true);
    EXPECT_EQ(validation()->header("Authorization"), std::optional<std::string>("Bearer tok-Secret-9"));
    advance(ConfirmDevicePopup::HIDE_AFTER_MS);
    EXPECT_EQ(t.scenes.overlay(), nullptr);
    EXPECT_EQ(t.app->config().getValue(keys::DeviceConfirmed.name), true);
    EXPECT_EQ(t.app->config().getValue(keys::DefaultPlayerName), "Max");
    EXPECT_EQ(t.app->globals().DEFAULT_PLAYER_NAME, "Max");
    auto* menu = t.sceneAs<menu::MainMenuPage>("mainmenuPage");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->screen().uploadValue->text(), "ENABLED");
    EXPECT_TRUE(cloud().monitoring());

    // "Logout": the login page with the e-mail, an empty password and, a second later, the focus there.
    menu->actions().onPopupSelection({{"popupButton", "Logout"}});
    ASSERT_EQ(t.current(), "loginPage");
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->emailField().text().toStdString(), LOGIN_EMAIL);
    EXPECT_EQ(page()->passwordField().text(), "");
    advance(LoginPage::AUTO_LOGIN_MS);
    EXPECT_TRUE(page()->passwordField().hasFocus());
    EXPECT_EQ(t.app->config().getValue(keys::DeviceConfirmed.name), true);

    // Signing in again: the menu without the overlay.
    page()->passwordField().setText(QString::fromStdString(LOGIN_PASSWORD));
    t.tapButton(page()->loginButton());
    advance(LoginPage::START_AUTH_MS);
    ASSERT_TRUE(waitFor([&] { return cloud().loggedIn().has_value(); }));
    advance(1000);
    ASSERT_EQ(t.current(), "mainmenuPage");
    advance(2000);
    EXPECT_EQ(t.scenes.overlay(), nullptr);
}

} // namespace
} // namespace velkor::cloud::testing
