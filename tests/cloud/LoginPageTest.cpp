/*
 * Drives the login page through a fully started app and checks what reaches the user, the
 * settings, the log and a fake web service. A case usually scripts the service's reply, starts the
 * app, fills or submits the form, and then moves two separate times forward: advance() steps the
 * app's clock for delays and animations, while waitFor() runs the real event loop for network
 * traffic. Scripts and stored credentials must be in place before start(). Table cases call
 * fresh() to get a new app, but the web service and the secret store live on across it, so request
 * counts carry over.
 */
#include "cloud/LoginFixture.h"

#include "app/ConfigManager.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "screens/Subscriptions.h"

#include <QLineEdit>

namespace velkor::cloud::testing {
namespace {

using screens::SubscriptionKind;

// Adds the gestures and the combined wait that the cases share. The page is looked up anew by
// page() at each use, because it is null once the scene is gone.
class LoginPageTest : public LoginFixture
{
protected:
    /// A tap on a drawn object's middle.
    void tapObject(const platform::DisplayObject* object)
    {
        // An ASSERT in a helper leaves only the helper, so a null object fails the test here
        // without being dereferenced, and the calling test carries on.
        ASSERT_NE(object, nullptr);
        // The bounding rectangle is in the object's own coordinates, while a tap takes content
        // coordinates, so the middle is mapped first.
        t.tap(object->localToContent(object->boundingRect().center()));
    }
    void pressLogin() { t.tapButton(page()->loginButton()); }
    /// Return in the password field.
    void submitPassword() { Q_EMIT page()->passwordField().edit()->returnPressed(); }
    /// Lets a sign-in go out (500 ms) and waits for its reply.
    bool signInReplied(std::size_t requests = 1)
    {
        // The request leaves only after this delay on the stepped clock. Waiting in real time
        // alone would never send it.
        advance(LoginPage::START_AUTH_MS);
        // The count shows that the service got the request, the log line that the page handled the
        // reply. The count covers the whole test, so after a fresh() it may already be met by
        // earlier cases, and then the new app's log decides.
        return waitFor([&] { return tokenRequests() >= requests && signInHeard(); });
    }
    bool signInHeard() const
    {
        return t.log.contains("[LOGINPAGE]: signed in") || t.log.contains("[LOGINPAGE]: sign-in refused");
    }
};

// Each row runs in its own app. "ab.com" lacks the at sign and "a@bcom" the dot, and both are
// stopped, while ".@" has both characters and passes.
TEST_F(LoginPageTest, FieldChecksStopBadAddressesAndMissingPasswordsButTakeTextsAsTyped)
{
    struct Case
    {
        std::string email;
        std::string password;
        const char* message; ///< none: the sign-in starts
        bool focusEmail;
    };
    const std::vector<Case> cases = {
        {"", "x", "You must enter a valid email address", true},
        {"ab.com", "x", "You must enter a valid email address", true},
        {"a@bcom", "x", "You must enter a valid email address", true},
        {"a@b.c", "", "You must enter a password", false},
        {".@", "x", nullptr, false},
        {" a@b.c ", "x", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email + " / " + c.password);
        // The old app has to go before the next start(), and fresh() also checks its log for the
        // password while that log still exists.
        fresh();
        web.script("POST", "/token", refusedReply());
        start();
        ASSERT_NE(page(), nullptr);
        type(c.email, c.password);
        pressLogin();
        if (c.message != nullptr) {
            ASSERT_NE(lastAlert(), nullptr);
            EXPECT_EQ(lastAlert()->title, "Validation");
            EXPECT_EQ(lastAlert()->message, c.message);
            EXPECT_EQ(lastAlert()->buttons, std::vector<std::string>{"OK"});
            EXPECT_EQ(page()->emailField().hasFocus(), c.focusEmail);
            EXPECT_EQ(page()->passwordField().hasFocus(), !c.focusEmail);
            EXPECT_TRUE(page()->showingForm());
            // Longer than the delay before a request, so a sign-in started in spite of the alert
            // would have shown itself by now.
            advance(2000);
            EXPECT_FALSE(page()->busy().running());
        } else {
            EXPECT_EQ(lastAlert(), nullptr);
            // The indicator runs from the press itself, before the clock has moved and before a
            // request is out.
            EXPECT_TRUE(page()->busy().running());
            ASSERT_TRUE(signInReplied());
            // Sent as typed, blanks included.
            ASSERT_NE(tokenRequest(), nullptr);
            EXPECT_EQ(tokenRequest()->form().at("username"), c.email);
        }
    }
}

// Traces the timeline to the millisecond: nothing at 999 ms, form hidden and indicator running at
// 1000 ms, still no request at 1499 ms, and the request at 1500 ms, which is the one second plus
// the 500 ms sign-in delay.
TEST_F(LoginPageTest, StoredCredentialsSignInByThemselvesAfterOneSecond)
{
    storeCredentials(LOGIN_EMAIL, LOGIN_PASSWORD);
    web.script("POST", "/token", signedInReply());
    start();
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(page()->emailField().text().toStdString(), LOGIN_EMAIL);
    EXPECT_EQ(page()->passwordField().edit()->echoMode(), QLineEdit::Password);
    advance(999);
    EXPECT_FALSE(page()->busy().running());
    advance(1);
    EXPECT_TRUE(page()->busy().running());
    EXPECT_FALSE(page()->showingForm());
    advance(499);
    // The condition is never true, so this just runs the event loop for 100 ms of real time. A
    // request sent too early would reach the service in that time; the stepped clock stands still
    // meanwhile.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(tokenRequests(), 0u);
    advance(1);
    ASSERT_TRUE(waitFor([&] { return tokenRequests() == 1; }));
    EXPECT_EQ(tokenRequest()->form().at("username"), LOGIN_EMAIL);
}

// With only half of the credentials the one-second timer still acts, but it moves the focus to the
// missing field instead of signing in.
TEST_F(LoginPageTest, AStoredEmailWithoutPasswordFocusesThePasswordAndNothingAtAllDoesNothing)
{
    storeCredentials(LOGIN_EMAIL, "");
    start();
    advance(1000);
    EXPECT_TRUE(page()->passwordField().hasFocus());
    EXPECT_FALSE(page()->busy().running());
    // A further second covers the 500 ms delay that a wrongly started sign-in would need before
    // its request went out.
    advance(1000);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(tokenRequests(), 0u);
}

// Unlike the case with a stored e-mail, neither field may get the focus here, and no alert may
// appear.
TEST_F(LoginPageTest, NothingStoredStartsNothing)
{
    start();
    advance(3000);
    waitFor([] { return false; }, 100);
    EXPECT_EQ(tokenRequests(), 0u);
    EXPECT_FALSE(page()->passwordField().hasFocus());
    EXPECT_FALSE(page()->emailField().hasFocus());
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
}

// Both halves act inside the first second, at 400 ms and at 300 ms, while the automatic sign-in is
// still pending.
TEST_F(LoginPageTest, ButtonsAndSubmitsCancelTheAutomaticSignIn)
{
    // "Register" within the first second: the page opens, no sign-in, the form stays.
    storeCredentials(LOGIN_EMAIL, LOGIN_PASSWORD);
    web.script("POST", "/token", signedInReply());
    start();
    advance(400);
    t.tapButton(page()->registerButton());
    EXPECT_EQ(t.fakes.opener.urls, std::vector<std::string>{"https://portal.example.com/Account/Register"});
    advance(3000);
    waitFor([] { return false; }, 150);
    EXPECT_EQ(tokenRequests(), 0u);
    EXPECT_TRUE(page()->showingForm());

    // A submit in the password field within the first second: exactly one request.
    fresh();
    // The credentials need no second storing: the secret store belongs to the fixture and keeps
    // its entries across fresh().
    start();
    // The service also outlives the app, so requests are counted from here and not from zero.
    const std::size_t before = tokenRequests();
    advance(300);
    submitPassword();
    // Passes both the submit's own delay and the moment at which the automatic sign-in was due.
    // Had the submit not cancelled it, a second request would follow.
    advance(3000);
    ASSERT_TRUE(waitFor([&] { return tokenRequests() >= before + 1; }));
    // The wait above ends at the first request, so a surplus one gets another 200 ms to arrive
    // before the exact count.
    waitFor([] { return false; }, 200);
    EXPECT_EQ(tokenRequests(), before + 1);
}

// Two empty fields would stop the login button with a validation alert. The submit sends them
// anyway, so the message shown is the service's own.
TEST_F(LoginPageTest, ThePasswordSubmitSkipsTheFieldChecks)
{
    web.script("POST", "/token", refusedReply("Bad request"));
    start();
    type("", "");
    submitPassword();
    EXPECT_TRUE(t.fakes.alerts.alerts.empty());
    ASSERT_TRUE(signInReplied());
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title, "Error");
    EXPECT_EQ(lastAlert()->message, "Bad request");
    // Return in the e-mail field does nothing.
    Q_EMIT page()->emailField().edit()->returnPressed();
    advance(2000);
    // Still the one request of the password submit, although the clock has moved well past the
    // sign-in delay.
    EXPECT_EQ(tokenRequests(), 1u);
}

// Runs with cloud sync enabled and disabled. The sign-in must leave that setting as it was, and
// monitoring must follow its opposite.
TEST_F(LoginPageTest, ASignInStoresTheEmailSwitchesTheMonitorAndReloadsOnTheDesktop)
{
    for (const bool disabled : {false, true}) {
        SCOPED_TRACE(disabled);
        fresh();
        web.script("POST", "/token", signedInReply());
        start(disabled ? nlohmann::json{{"DisableVLCloudSync", true}} : nlohmann::json::object());
        type(LOGIN_EMAIL, LOGIN_PASSWORD);
        pressLogin();
        ASSERT_TRUE(signInReplied());
        EXPECT_EQ(t.app->config().getValue(keys::LoginEmail), LOGIN_EMAIL);
        EXPECT_EQ(t.app->config().getValue(keys::DisableVLCloudSync.name), disabled);
        EXPECT_EQ(cloud().monitoring(), !disabled);
        // The busy indicator keeps turning; the forced reload shows the interstitial 250 ms later.
        EXPECT_TRUE(page()->busy().running());
        EXPECT_EQ(t.current(), "loginPage");
        // The reload has two steps on the stepped clock: first the interstitial scene after the
        // reload delay, then the main menu within another second.
        advance(ScreenLoader::RELOAD_DELAY_MS);
        EXPECT_EQ(t.current(), RELOAD_SCENE);
        advance(1000);
        EXPECT_EQ(t.current(), "mainmenuPage");
    }
}

// The phone path has no reload in between, so the main menu is current as soon as the reply is
// handled, without any further advance().
TEST_F(LoginPageTest, OnAPhoneASignInGoesStraightToTheAppScreensWithoutTheFullScreenBox)
{
    web.script("POST", "/token", signedInReply());
    start({{"LoginEmail", LOGIN_EMAIL}}, PlatformInfo{"android", false});
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->checkBox()->isVisible());
    // Either the window got no calls at all or none of them was "normal"; the desktop start, in
    // contrast, makes that call.
    EXPECT_FALSE(page()->checkLabel()->isVisible());
    EXPECT_TRUE(t.window.calls.empty() ||
                std::find(t.window.calls.begin(), t.window.calls.end(), "normal") == t.window.calls.end());
    type(LOGIN_EMAIL, LOGIN_PASSWORD);
    pressLogin();
    ASSERT_TRUE(signInReplied());
    EXPECT_EQ(t.current(), "mainmenuPage");
    EXPECT_FALSE(t.log.contains("[RELOADSCENES]:create"));
}

TEST_F(LoginPageTest, ShownWhileSignedInItLeavesAtOnce)
{
    web.script("POST", "/token", signedInReply());
    start();
    // The login page is left first, so that the sign-in below is the manager's alone and no page
    // reacts to it.
    ASSERT_TRUE(t.skipLogin());
    std::optional<bool> heard;
    // With no page to log the outcome, the callback's flag tells when the reply has been handled.
    cloud().authenticate([&](bool ok, const std::string&, const std::string&) { heard = ok; }, LOGIN_EMAIL,
                         LOGIN_PASSWORD);
    ASSERT_TRUE(waitFor([&] { return heard.has_value(); }));
    t.scenes.gotoScene("loginPage");
    // Set right after gotoScene(), before the clock moves: the page decides to leave while it is
    // being shown.
    EXPECT_TRUE(t.app->screens().reloading());
    advance(ScreenLoader::RELOAD_DELAY_MS);
    EXPECT_EQ(t.current(), RELOAD_SCENE);
}

// After a refusal the user can correct the entry at once: both texts are kept, the form is visible
// again and the password field has the focus.
TEST_F(LoginPageTest, ARefusalShowsTheServiceWordsAndGivesTheFormBack)
{
    web.script("POST", "/token", refusedReply("The user name or password is incorrect."));
    start();
    type(LOGIN_EMAIL, "wrong");
    pressLogin();
    ASSERT_TRUE(signInReplied());
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title, "Error");
    EXPECT_EQ(lastAlert()->message, "The user name or password is incorrect.");
    EXPECT_EQ(lastAlert()->buttons, std::vector<std::string>{"OK"});
    EXPECT_TRUE(page()->showingForm());
    EXPECT_FALSE(page()->busy().running());
    EXPECT_TRUE(page()->loginButton()->isVisible());
    EXPECT_TRUE(page()->emailField().isVisible());
    EXPECT_EQ(page()->emailField().text().toStdString(), LOGIN_EMAIL);
    EXPECT_EQ(page()->passwordField().text().toStdString(), "wrong");
    EXPECT_TRUE(page()->passwordField().hasFocus());
    EXPECT_EQ(t.current(), "loginPage");
}

TEST_F(LoginPageTest, AServiceThatNeverAnswersEndsInTheConnectionMessage)
{
    web.script("POST", "/token", test::WebReply::hang());
    start();
    type(LOGIN_EMAIL, LOGIN_PASSWORD);
    pressLogin();
    advance(LoginPage::START_AUTH_MS);
    // Makes sure that the request is out before waiting for its failure, so the alert below cannot
    // stem from a sign-in that was never sent.
    ASSERT_TRUE(waitFor([&] { return tokenRequests() >= 1; }));
    // The HTTP time-out runs in real time, not on the stepped clock. The limit is that time-out of
    // 600 ms plus three seconds of slack for a slow machine.
    ASSERT_TRUE(waitFor([&] { return lastAlert() != nullptr; }, HTTP_TIMEOUT_MS + 3000));
    EXPECT_EQ(lastAlert()->title, "Error");
    EXPECT_EQ(lastAlert()->message, "Unable to connect to the VO Duvav server, please check your internet connection!");
    EXPECT_TRUE(page()->showingForm());
    EXPECT_FALSE(page()->busy().running());
}

// Skipping leaves the page without an account: the e-mail in the settings stays, and monitoring
// does not start.
TEST_F(LoginPageTest, SkipSendsNothingAndKeepsTheStoredEmail)
{
    start({{"LoginEmail", "old@example.com"}});
    ASSERT_TRUE(t.skipLogin());
    EXPECT_EQ(t.current(), "mainmenuPage");
    waitFor([] { return false; }, 100);
    EXPECT_EQ(tokenRequests(), 0u);
    EXPECT_EQ(t.app->config().getValue(keys::LoginEmail), "old@example.com");
    EXPECT_FALSE(cloud().monitoring());
}

// The box shows the opposite of the setting: frame 2 goes with windowed mode off or unset, frame 1
// with windowed mode on. Box and label flip the same value, so the two taps end where they began.
TEST_F(LoginPageTest, TheFullScreenBoxStartsTickedAndFlipsWindowedMode)
{
    start();
    EXPECT_NE(std::find(t.window.calls.begin(), t.window.calls.end(), "normal"), t.window.calls.end());
    ASSERT_TRUE(page()->checkBox()->isVisible());
    EXPECT_EQ(page()->checkBoxFrame(), 2);
    EXPECT_TRUE(t.app->config().getValue(keys::WindowedMode.name).is_null()); // read without storing
    advance(20);
    tapObject(page()->checkBox());
    EXPECT_EQ(t.app->config().getValue(keys::WindowedMode.name), true);
    EXPECT_EQ(page()->checkBoxFrame(), 1);
    tapObject(page()->checkLabel());
    EXPECT_EQ(t.app->config().getValue(keys::WindowedMode.name), false);
    EXPECT_EQ(page()->checkBoxFrame(), 2);
}

// Each case taps three times, once on the register button and twice on the forgot link, hence
// three addresses for the accepted base. Its trailing slash must not be doubled in them.
TEST_F(LoginPageTest, PortalLinksOpenOnlyUnderAnHttpsBase)
{
    struct Case
    {
        std::string base;
        std::vector<std::string> urls;
    };
    const std::vector<Case> cases = {
        {"https://portal.example.com/",
         {"https://portal.example.com/Account/Register", "https://portal.example.com/Account/ForgotPassword",
          "https://portal.example.com/Account/ForgotPassword"}},
        {"", {}},
        {"http://portal.example.com", {}},
        {"ftp://portal.example.com", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        fresh();
        // The fixture fills in its own portal address only where the key is absent, so the empty
        // text of the second case really reaches the app.
        start({{"CloudWebSite", c.base}});
        advance(20);
        t.tapButton(page()->registerButton());
        tapObject(page()->forgotLink());
        // Just below the line box's middle, where the underline runs.
        t.tap(page()->forgotLink()->localToContent(page()->forgotLink()->shape().boundingRect().center()) +
              QPointF(0, 13));
        EXPECT_EQ(t.fakes.opener.urls, c.urls);
        EXPECT_EQ(t.current(), "loginPage");
        if (c.urls.empty()) {
            EXPECT_TRUE(t.log.contains("the account portal needs an https address"));
        }
    }
}

TEST_F(LoginPageTest, NoTouchTurnsAPage)
{
    start();
    // Probes a corner, the lower middle and the right side, and gives each tap 200 ms to start a
    // transition.
    for (const QPointF at : {QPointF(20, 20), QPointF(480, 600), QPointF(900, 320)}) {
        t.tap(at);
        advance(200);
        EXPECT_EQ(t.current(), "loginPage");
    }
}

TEST_F(LoginPageTest, TheBusyDiscTurnsFortyFiveDegreesEveryHalfSecondAndStopsAtTheHide)
{
    // A reply that never comes keeps the indicator turning for as long as the angles are measured.
    web.script("POST", "/token", test::WebReply::hang());
    start();
    type(LOGIN_EMAIL, LOGIN_PASSWORD);
    pressLogin();
    const double start = page()->busy().angle();
    advance(500);
    EXPECT_NEAR(page()->busy().angle() - start, 45, 1e-9);
    advance(500);
    EXPECT_NEAR(page()->busy().angle() - start, 90, 1e-9);
    advance(1000);
    // At 45 degrees in 500 ms the disc turns 0.09 degrees a millisecond, so one 16 ms frame is
    // 1.44 degrees. The tolerance therefore allows about one frame of slip over the two seconds.
    EXPECT_NEAR(page()->busy().angle() - start, 180, 1.5);
    // Hides the page without removing it yet. It must let go of its animation and transition
    // subscriptions now, and page() turns null only after the removal delay.
    t.app->screens().LoadAppScreens();
    ASSERT_NE(page(), nullptr);
    EXPECT_FALSE(page()->busy().holdsAnimation());
    EXPECT_EQ(page()->subscriptionsHeld().count(SubscriptionKind::Transition), 0u);
    // Only the removal timer is left.
    EXPECT_EQ(page()->subscriptionsHeld().count(SubscriptionKind::Timer), 1u);
    advance(LoginPage::REMOVE_AFTER_MS + 20);
    EXPECT_EQ(page(), nullptr);
}

// The page's sign-in and a sign-in of the app's own (an upload answered 401) overlap: the page hears its own reply
// once and leaves once, whichever answer comes first.
TEST_F(LoginPageTest, ABackgroundSignInNeverTakesOverThePageSignIn)
{
    for (const bool pageFirst : {true, false}) {
        SCOPED_TRACE(pageFirst);
        fresh();
        // The first reply is for the page's request and the second for the app's own. Swapping the
        // delays of 50 and 400 ms swaps the order in which the answers arrive.
        web.script("POST", "/token",
                   std::vector<test::WebReply>{signedInReply(pageFirst ? 50 : 400), signedInReply(pageFirst ? 400 : 50),
                                               signedInReply()});
        start();
        const std::size_t before = tokenRequests();
        type(LOGIN_EMAIL, LOGIN_PASSWORD);
        pressLogin();
        advance(LoginPage::START_AUTH_MS);
        // The page's request must reach the service before the second sign-in starts, or the two
        // would get each other's delays.
        ASSERT_TRUE(waitFor([&] { return tokenRequests() >= before + 1; }));
        ASSERT_TRUE(cloud().signInAgain());
        ASSERT_TRUE(waitFor([&] { return tokenRequests() >= before + 2; }));
        // Runs past the slower reply of 400 ms, so both answers are in before the log lines are
        // counted.
        waitFor([] { return false; }, 700);
        EXPECT_EQ(t.log.count("[LOGINPAGE]: signed in"), 1);
        // Covers the reload delay and the interstitial. A second reload caused by the other reply
        // would show up in the count below.
        advance(2000);
        EXPECT_EQ(t.log.count("[RELOADSCENES]:create"), 1);
        EXPECT_EQ(t.current(), "mainmenuPage");
        EXPECT_TRUE(cloud().loggedIn().has_value());
    }
}

} // namespace
} // namespace velkor::cloud::testing
