/*
 * Shows the sign-in form and carries a sign-in from the texts in its fields to the app screens.
 * The login button and the automatic sign-in pass the checks in loginPressed(), while Return in
 * the password field goes straight to onLoginAccepted(); a short timer then leads to the cloud
 * manager, whose reply lands in onAuthenticateResult(). proceedIfLoggedIn() is the shared exit,
 * tried on showing, after an overlay and after a reply. Objects are built once, but touch handlers
 * and the countdown end with the hide, so didShow() registers them again.
 */
#include "cloud/LoginPage.h"

#include "app/CloudManager.h"
#include "app/ConfigManager.h"
#include "app/DeviceWindow.h"
#include "app/FrameContext.h"
#include "app/ScreenLoader.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"
#include "widgets/UIControl_Button.h"
#include "widgets/WidgetContext.h"

namespace velkor::cloud {

using platform::DisplayText;
using platform::Font;
using platform::TouchEvent;
using platform::TouchPhase;
using screens::Until;

namespace {

const char* const kTag = "[LOGINPAGE]:";

// The layout on the stage-centred view (960 x 640 reference).
constexpr double kTitleY = -232;
constexpr double kTitleW = 300;
constexpr double kTitleH = 180;
constexpr double kLabelRight = -130;
constexpr double kFieldLeft = -110;
constexpr double kFieldW = 380;
constexpr double kFieldH = 44;
constexpr double kEmailY = -106;
constexpr double kPasswordY = -50;
constexpr double kButtonsY = 22;
constexpr double kButtonW = 200;
constexpr double kButtonH = 56;
// Distance from one button to the next, not the space between them: 220 less the width of 200
// leaves 20.
constexpr double kButtonGap = 220;
constexpr double kIcon = 40;
constexpr double kLinkY = 78;
constexpr double kDescriptionY = 128;
constexpr double kBusyY = -60;
constexpr double kCheckY = 214;
constexpr double kLogoY = 260;
constexpr double kPromoY = 294;

DisplayText* boldText(platform::DisplayGroup* parent, const platform::DisplayContext& display, const QString& text,
                      double size, double x, double y)
{
    auto* t = new DisplayText(parent, display, text, Font::systemBold(), size);
    t->setPosition(x, y);
    return t;
}

} // namespace

LoginPage::LoginPage(AppServices& services, const screens::PageTraits& traits)
    : ScreenPage(screens::screenServices(services), traits), s_(services)
{}

LoginPage::~LoginPage() = default;

// A desktop running as the simulator counts as a phone here: it keeps its window mode, shows no
// check box and leaves through LoadAppScreens().
bool LoginPage::windows() const
{
    // Desktop Linux takes the Windows branches.
    return s_.app.platform.isDesktop() && !s_.app.platform.simulator;
}

void LoginPage::buildPage()
{
    const platform::DisplayContext& display = s_.display;
    const FrameContext& g = globals();
    platform::DisplayGroup* v = &view();

    if (auto* bg = platform::DisplayImage::create(v, display, QStringLiteral("treadbg.png"), g.STAGE_WIDTH * 1.2,
                                                  g.STAGE_HEIGHT * 1.2))
        bg->setPosition(0, 0);
    if (auto* title = platform::DisplayImage::create(v, display, QStringLiteral("mainmenu.png"), kTitleW, kTitleH))
        title->setPosition(0, kTitleY);
    auto* version = boldText(v, display, QString::fromUtf8(VERSION_STRING.data(), VERSION_STRING.size()), 18,
                             kTitleW / 2 - 4, kTitleY + 58);
    version->setAlign(DisplayText::Align::Left);
    version->setAnchor(0, 0.5);
    version->setColor(platform::Color::grey(0.8));

    emailLabel_ = boldText(v, display, QStringLiteral("Email:"), 24, kLabelRight, kEmailY);
    emailLabel_->setAnchor(1, 0.5);
    passwordLabel_ = boldText(v, display, QStringLiteral("Password:"), 24, kLabelRight, kPasswordY);
    passwordLabel_->setAnchor(1, 0.5);
    email_ = std::make_unique<SceneTextField>(v, display, SceneTextField::Kind::Email, kFieldLeft, kEmailY, kFieldW,
                                              kFieldH);
    password_ = std::make_unique<SceneTextField>(v, display, SceneTextField::Kind::Password, kFieldLeft, kPasswordY,
                                                 kFieldW, kFieldH);

    const widgets::WidgetContext ctx{
        display, {Font::systemBold(), Font::systemBold(), Font::systemBold(), Font::systemBold()}, g.STAGE_WIDTH};
    const widgets::StageGeometry stage{g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
    // The tag, not the caption, is what onButtonClick() compares, so a caption can change alone
    // but a tag must change in both places.
    const auto button = [&](double x, const char* caption, const char* tag, const char* icon) {
        return widgets::UIControl_Button::create(
            v, ctx, stage, x, kButtonsY, kButtonW, kButtonH, QString::fromUtf8(caption),
            [this](widgets::UIControl_Button& b) { onButtonClick(b.tag().get<std::string>()); }, tag,
            widgets::ButtonIcon{QString::fromUtf8(icon), kIcon, kIcon, {}, 0, 0});
    };
    skip_ = button(-kButtonGap, "Skip", "Skip", "skip.png");
    register_ = button(0, "Register", "Register", "createuser.png");
    login_ = button(kButtonGap, "Login", "Login", "login.png");

    forgot_ = boldText(v, display, QStringLiteral("Forgot your password?"), 20, 0, kLinkY);
    forgot_->setColor({0.55, 0.75, 1, 1});
    underline_ = new platform::DisplayRect(v, 0, kLinkY + 13, forgot_->naturalWidth(), 2);
    underline_->setFillColor({0.55, 0.75, 1, 1});

    auto* description = boldText(
        v, display,
        QStringLiteral("Create a new account or login to an existing Velkor Online account to keep track of all your "
                       "racing history in our web portal. Choose [Skip] if you do not want to record any of your "
                       "racing history."),
        16, 0, kDescriptionY);
    description->setBoxWidth(840);
    description->setAlign(DisplayText::Align::Center);
    description->setAnchor(0.5, 0);
    description->setColor(platform::Color::grey(0.85));

    busy_ = std::make_unique<BusyIndicator>(v, display, subscriptions(), s_.transitions, s_.app.time, 0, kBusyY);

    if (const platform::ImageSheetPtr sheet = display.loadSheet(QStringLiteral("checkboxes.png")))
        checkBox_ = platform::DisplaySprite::create(v, sheet, 1, 32, 32);
    checkLabel_ = boldText(v, display, QStringLiteral("Launch App Fullscreen"), 20, 0, kCheckY);
    checkLabel_->setAnchor(0, 0.5);
    // Box, gap and label are centred as one row. For a label 200 wide the row is 242: the box
    // centre lies at -121 + 16 = -105, the label starts at -121 + 42 = -79 and ends at 121.
    const double checkWidth = 32 + 10 + checkLabel_->naturalWidth();
    checkLabel_->setPosition(-checkWidth / 2 + 42, kCheckY);
    if (checkBox_ != nullptr) {
        checkBox_->setPosition(-checkWidth / 2 + 16, kCheckY);
        checkBox_->setVisible(windows());
    }
    checkLabel_->setVisible(windows());

    if (auto* logo = platform::DisplayImage::create(v, display, QStringLiteral("ambergale.png"), 256, 32))
        logo->setPosition(0, kLogoY);
    auto* promo =
        boldText(v, display, QStringLiteral("Telemetry dashboards for your favourite racing games"), 15, 0, kPromoY);
    promo->setColor(platform::Color::grey(0.7));
}

void LoginPage::willShow()
{
    // The page itself runs in a window; the stored setting, which the check box shows, is left
    // alone.
    if (windows())
        s_.window.setFullScreen(false);
    refreshCheckBox();
    email_->setVisible(true);
    password_->setVisible(true);
    const StoredCredentials stored = s_.cloud.getUserPassword();
    email_->setText(QString::fromStdString(stored.email));
    password_->setText(QString::fromStdString(stored.password));
    // The form with the busy indicator off; this runs the exit rule, so a held sign-in leaves at once.
    hideBusy();
    // Runs on each showing, even if hideBusy() has just asked for the app screens.
    // onAuthenticateResult() is where this page starts the monitor again.
    s_.cloud.stopTelemetryMonitor();
}

// The handlers last until the page hides, so each showing registers them anew. Releasing the old
// countdown before starting another keeps at most one running.
void LoginPage::didShow()
{
    consumeEnded(forgot_, &LoginPage::forgotPressed);
    consumeEnded(underline_, &LoginPage::forgotPressed);
    consumeEnded(checkBox_, &LoginPage::flipWindowedMode);
    consumeEnded(checkLabel_, &LoginPage::flipWindowedMode);
    // Return in the e-mail field does nothing; in the password field it signs in without the field checks.
    email_->listen({});
    password_->listen([this] { onLoginAccepted(); });
    cancelAutoLogin();
    autoLoginTimer_ = subscriptions().timer(Until::Hide, s_.app.time, AUTO_LOGIN_MS, [this] {
        // Cleared first, because the sign-in path calls cancelAutoLogin(), which would otherwise
        // release a timer that has already fired.
        autoLoginTimer_ = 0;
        autoLogin();
    });
}

void LoginPage::willHide()
{
    email_->releaseFocus();
    password_->releaseFocus();
    email_->setVisible(false);
    password_->setVisible(false);
    email_->listen({});
    password_->listen({});
    // Hides the indicator directly: hideBusy() would also show the form again and could ask for
    // the app screens a second time.
    busy_->hide();
    cancelAutoLogin();
    // A sign-in waiting to go out goes with the page (its timer is released with the page's other timers).
    startAuthTimer_ = 0;
}

// Until::Destroy lets the timer outlive the hide that starts it. Hiding again releases the pending
// removal and starts the 100 ms afresh.
void LoginPage::didHide()
{
    subscriptions().release(removal_);
    removal_ = subscriptions().timer(Until::Destroy, s_.app.time, REMOVE_AFTER_MS, [this] {
        // A copy: the scene goes during the call.
        const std::string self = name();
        manager().removeScene(self);
    });
}

void LoginPage::destroyPage()
{
    email_->remove();
    password_->remove();
    for (widgets::UIControl_Button* b : {skip_, register_, login_}) {
        if (b != nullptr)
            b->destroy();
    }
}

bool LoginPage::onPageTouch(const TouchInput&)
{
    return true;
}

void LoginPage::overlayBegan()
{
    logLine("********** OVERLAY STARTED *************");
    // The native fields float above everything: they would show through the overlay.
    email_->setVisible(false);
    password_->setVisible(false);
}

// overlayBegan() leaves formShown_ untouched, so it still tells whether the form was up: during a
// sign-in the fields stay hidden. The account is checked again because its state may have changed
// meanwhile; the overlay's result is not read.
void LoginPage::overlayEnded(const nlohmann::json&)
{
    logLine("********** OVERLAY ENDED *************");
    if (formShown_) {
        email_->setVisible(true);
        password_->setVisible(true);
    }
    proceedIfLoggedIn();
}

// Consumes the touch in all its phases but acts on Ended alone. A null target is skipped, as when
// the check box sheet did not load.
void LoginPage::consumeEnded(platform::DisplayObject* target, void (LoginPage::*act)())
{
    if (target == nullptr)
        return;
    subscriptions().touch(Until::Hide, target, [this, act](TouchEvent& e) {
        if (e.phase == TouchPhase::Ended)
            (this->*act)();
        return true;
    });
}

// Any button stops the countdown first, so no automatic sign-in starts behind the portal or after
// a skip. An unknown tag does no more than that.
void LoginPage::onButtonClick(const std::string& tag)
{
    cancelAutoLogin();
    if (tag == "Login") {
        loginPressed();
    } else if (tag == "Register") {
        openPortal(REGISTER_PAGE);
    } else if (tag == "Skip") {
        logLine(std::string(kTag) + " skip, loading the app screens without an account");
        s_.screens.LoadAppScreens();
    }
}

// Checks the e-mail first and reports one problem at a time. "user@host" fails for want of a full
// stop, "a.b@" passes.
void LoginPage::loginPressed()
{
    // The texts as typed: nothing is trimmed, and an at sign and a full stop anywhere pass.
    const std::string email = email_->text().toStdString();
    if (email.empty() || email.find('@') == std::string::npos || email.find('.') == std::string::npos) {
        alert("Validation", "You must enter a valid email address");
        // The other field lets go first: focus() sets its own field's flag without clearing the
        // other's, and hasFocus() could then be true for both.
        password_->releaseFocus();
        email_->focus();
        return;
    }
    if (password_->text().isEmpty()) {
        alert("Validation", "You must enter a password");
        email_->releaseFocus();
        password_->focus();
        return;
    }
    onLoginAccepted();
}

// Must cope with empty texts, since Return in the password field comes here without the checks of
// loginPressed().
void LoginPage::onLoginAccepted()
{
    // holds() is asked as well, because an id can remain after its timer has gone. This covers the
    // 500 ms wait; during the request that follows, showBusy() has hidden the form.
    if (startAuthTimer_ != 0 && subscriptionsHeld().holds(startAuthTimer_))
        return;
    cancelAutoLogin();
    email_->releaseFocus();
    password_->releaseFocus();
    const std::string email = email_->text().toStdString();
    const std::string password = password_->text().toStdString();
    showBusy();
    logLine(std::string(kTag) + " signing in");
    startAuthTimer_ = subscriptions().timer(Until::Hide, s_.app.time, START_AUTH_MS, [this, email, password] {
        startAuthTimer_ = 0;
        // The reply may come after the page has gone: it is dropped then, and heard at most once.
        s_.cloud.authenticate(subscriptions().guard<void(bool, const std::string&, const std::string&)>(
                                  Until::Destroy,
                                  [this](bool ok, const std::string& e, const std::string& message) {
                                      onAuthenticateResult(ok, e, message);
                                  },
                                  true),
                              email, password);
    });
}

// On success the address stored is the one from the reply, not the field's text. On failure the
// form comes back for another try.
void LoginPage::onAuthenticateResult(bool bValid, const std::string& emailAddress, const std::string& errMessage)
{
    if (bValid) {
        logLine(std::string(kTag) + " signed in");
        s_.app.config.setValue(keys::LoginEmail, emailAddress);
        // The default is false, so with nothing stored the monitor starts.
        if (isOn(s_.app.config.getToggle(keys::DisableVLCloudSync.name, false)))
            s_.cloud.stopTelemetryMonitor();
        else
            s_.cloud.startTelemetryMonitor();
        // The busy indicator keeps turning until the page hides.
        proceedIfLoggedIn();
        return;
    }
    logLine(std::string(kTag) + " sign-in refused: " + errMessage);
    alert("Error", errMessage);
    hideBusy();
    email_->releaseFocus();
    password_->focus();
}

// Asks the cloud manager for the account state instead of taking it from the caller, which lets
// hideBusy() and overlayEnded() call it without a check of their own.
void LoginPage::proceedIfLoggedIn()
{
    if (!s_.cloud.loggedIn())
        return;
    if (windows())
        s_.screens.ReLoadAppScreens(true);
    else
        s_.screens.LoadAppScreens();
}

// Reads the fields, not the store, so anything typed during the countdown counts. Both filled
// signs in, with the usual checks; an e-mail alone moves the focus to the password; a password
// alone or nothing leaves the form waiting.
void LoginPage::autoLogin()
{
    const bool hasEmail = !email_->text().isEmpty();
    const bool hasPassword = !password_->text().isEmpty();
    if (hasEmail && hasPassword) {
        logLine(std::string(kTag) + " signing in with the stored account");
        loginPressed();
    } else if (hasEmail) {
        email_->releaseFocus();
        password_->focus();
    }
}

void LoginPage::cancelAutoLogin()
{
    subscriptions().release(autoLoginTimer_);
    autoLoginTimer_ = 0;
}

void LoginPage::showBusy()
{
    setFormVisible(false);
    busy_->show();
}

// More than the reverse of showBusy(): it ends with the exit rule and so may ask for the app
// screens.
void LoginPage::hideBusy()
{
    busy_->hide();
    setFormVisible(true);
    proceedIfLoggedIn();
}

// Records the wish in formShown_ for overlayEnded(), which must not bring the fields back during a
// sign-in. The title, the check box and the texts below stay as they are. The list names its
// element type because the pointers differ in type.
void LoginPage::setFormVisible(bool visible)
{
    formShown_ = visible;
    for (platform::DisplayObject* o : std::initializer_list<platform::DisplayObject*>{
             emailLabel_, passwordLabel_, forgot_, underline_, skip_, register_, login_}) {
        if (o != nullptr)
            o->setVisible(visible);
    }
    email_->setVisible(visible);
    password_->setVisible(visible);
}

// An empty address means the configured site was refused: nothing opens, and the log names the
// setting and the path but not the configured value.
void LoginPage::openPortal(std::string_view path)
{
    const std::string address = keys::accountPortalAddress(s_.app.config.getValue(keys::CloudWebSite), path);
    if (address.empty()) {
        logLine(std::string(kTag) + " the account portal needs an https address in \"" + keys::CloudWebSite.name +
                "\", not opening " + std::string(path));
        return;
    }
    s_.services.opener.openUrl(address);
}

void LoginPage::forgotPressed()
{
    openPortal(FORGOT_PASSWORD_PAGE);
}

void LoginPage::refreshCheckBox()
{
    // Ticked means full screen: the stored toggle is its opposite. Unset reads false and stores nothing.
    checkFrame_ = 0;
    if (checkBox_ == nullptr || !windows())
        return;
    // Windowed mode on gives frame 1, unticked; off gives frame 2, ticked.
    checkFrame_ = s_.app.config.isOn(keys::WindowedMode) ? 1 : 2;
    checkBox_->setFrame(checkFrame_);
}

// Changes the stored setting and the picture, not the window. From ticked, the toggle goes from
// off to on and the frame from 2 to 1.
void LoginPage::flipWindowedMode()
{
    s_.app.config.setToggle(keys::WindowedMode, !s_.app.config.isOn(keys::WindowedMode));
    refreshCheckBox();
}

// Offers a single button and passes no handler, so nothing on this page depends on the answer.
void LoginPage::alert(const std::string& title, const std::string& message)
{
    s_.app.alerts.showAlert(title, message, {"OK"});
}

} // namespace velkor::cloud
