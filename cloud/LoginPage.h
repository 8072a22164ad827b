#pragma once

#include "app/AppServices.h"
#include "cloud/BusyIndicator.h"
#include "cloud/SceneTextField.h"
#include "screens/ScreenPage.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace velkor::platform {
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Button;
}

namespace velkor::cloud {

/// "loginPage": signs in to the cloud account, opens the account portal's registration and password pages, or goes
/// on without an account ("Skip"). It stands before the app screens and leaves for them after a sign-in, on "Skip"
/// and at once while an account is signed in: on the desktop through a forced reload of the app screens, on phones
/// straight to them. With stored credentials it signs in by itself 1000 ms after it has shown. No touch on it ever
/// turns a page; it removes itself 100 ms after it has hidden, so every visit builds it anew.
class LoginPage : public screens::ScreenPage
{
public:
    static constexpr std::int64_t AUTO_LOGIN_MS = 1000;
    static constexpr std::int64_t START_AUTH_MS = 500;
    static constexpr std::int64_t REMOVE_AFTER_MS = 100;
    static constexpr std::string_view REGISTER_PAGE = "/Account/Register";
    static constexpr std::string_view FORGOT_PASSWORD_PAGE = "/Account/ForgotPassword";

    LoginPage(AppServices& services, const screens::PageTraits& traits);
    ~LoginPage() override;

    void overlayBegan() override;
    void overlayEnded(const nlohmann::json& result) override;

    /// The three buttons by their tags: "Skip", "Register", "Login".
    void onButtonClick(const std::string& tag);
    /// Starts a sign-in with the two texts as they stand (ignored while one waits to go out).
    void onLoginAccepted();
    void onAuthenticateResult(bool bValid, const std::string& emailAddress, const std::string& errMessage);
    /// Leaves for the app screens while an account is signed in.
    void proceedIfLoggedIn();

    widgets::UIControl_Button* skipButton() const { return skip_; }
    widgets::UIControl_Button* registerButton() const { return register_; }
    widgets::UIControl_Button* loginButton() const { return login_; }
    SceneTextField& emailField() { return *email_; }
    SceneTextField& passwordField() { return *password_; }
    const BusyIndicator& busy() const { return *busy_; }
    platform::DisplayText* forgotLink() const { return forgot_; }
    platform::DisplaySprite* checkBox() const { return checkBox_; }
    platform::DisplayText* checkLabel() const { return checkLabel_; }
    /// 2 (ticked) or 1; 0 without the box.
    int checkBoxFrame() const { return checkFrame_; }
    bool autoLoginPending() const { return autoLoginTimer_ != 0 && subscriptionsHeld().holds(autoLoginTimer_); }
    bool showingForm() const { return formShown_; }

protected:
    void buildPage() override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;
    void destroyPage() override;
    bool onPageTouch(const TouchInput& event) override;

private:
    bool windows() const;
    void loginPressed();
    void showBusy();
    void hideBusy();
    void setFormVisible(bool visible);
    void cancelAutoLogin();
    void autoLogin();
    void openPortal(std::string_view path);
    void forgotPressed();
    void refreshCheckBox();
    void flipWindowedMode();
    void alert(const std::string& title, const std::string& message);
    void consumeEnded(platform::DisplayObject* target, void (LoginPage::*act)());

    AppServices& s_;
    std::unique_ptr<SceneTextField> email_;
    std::unique_ptr<SceneTextField> password_;
    std::unique_ptr<BusyIndicator> busy_;
    widgets::UIControl_Button* skip_ = nullptr;
    widgets::UIControl_Button* register_ = nullptr;
    widgets::UIControl_Button* login_ = nullptr;
    platform::DisplayText* emailLabel_ = nullptr;
    platform::DisplayText* passwordLabel_ = nullptr;
    platform::DisplayText* forgot_ = nullptr;
    platform::DisplayRect* underline_ = nullptr;
    platform::DisplaySprite* checkBox_ = nullptr;
    platform::DisplayText* checkLabel_ = nullptr;
    int checkFrame_ = 0;
    bool formShown_ = true;
    screens::Subscriptions::Id autoLoginTimer_ = 0;
    screens::Subscriptions::Id startAuthTimer_ = 0;
    screens::Subscriptions::Id removal_ = 0;
};

} // namespace velkor::cloud
