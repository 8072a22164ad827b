/*
 * Drives the device confirmation popup over the main menu and checks what it stores, sends and
 * shows. Each test signs in against the fake web service, waits for the popup to open by itself,
 * then types and taps as a user would. An accepted OK stores the names and sends the registration
 * after a short delay; the reply then leads to a warning, to a timed close or back to the form.
 * advance() takes the popup through its own delays, while waitFor() waits for replies from the
 * service. A test that needs a certain registration reply scripts it before OK is pressed.
 */
#include "cloud/LoginFixture.h"

#include "app/ConfigManager.h"
#include "cloud/ConfirmDevicePopup.h"
#include "menu/MainMenuPage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"

#include <QLineEdit>

namespace velkor::cloud::testing {
namespace {

constexpr const char* kValidate = "/api/v1/User/ValidateDevice";

// The helpers look the popup up again on each call instead of keeping a pointer, since it goes
// away during several tests.
class ConfirmDevicePopupTest : public LoginFixture
{
protected:
    /// Signed in on the main menu; the overlay comes up by itself 500 ms later.
    void openOverMenu(nlohmann::json settings = nlohmann::json::object(), PlatformInfo platform = {})
    {
        web.script("POST", "/token", signedInReply());
        start(std::move(settings), std::move(platform));
        // Stays empty until the sign-in callback runs, so the wait below ends on either outcome,
        // success or failure.
        std::optional<bool> heard;
        cloud().authenticate([&](bool ok, const std::string&, const std::string&) { heard = ok; }, LOGIN_EMAIL,
                             LOGIN_PASSWORD);
        ASSERT_TRUE(waitFor([&] { return heard.has_value(); }));
        // Depending on the start settings the app may still be on the login page after signing in;
        // the menu must then be loaded here, as the popup opens over it.
        if (t.current() == "loginPage") {
            t.app->screens().LoadAppScreens();
        }
        ASSERT_EQ(t.current(), "mainmenuPage");
        // The additional 20 ms take the time safely beyond the moment at which the popup is due.
        advance(menu::MainMenuPage::DEVICE_OVERLAY_AFTER_MS + 20);
        ASSERT_NE(popup(), nullptr);
    }
    // Null when there is no overlay or when it is of another type, so the tests also use it to see
    // that the popup has closed.
    ConfirmDevicePopup* popup() const { return dynamic_cast<ConfirmDevicePopup*>(t.scenes.overlay()); }
    std::size_t validations() const
    {
        std::size_t n = 0;
        for (const test::RecordedRequest& r : web.requests())
            n += r.path() == kValidate ? 1 : 0;
        return n;
    }
    // Returns the latest registration, or null if none has arrived. The tests dereference it only
    // after okAndReply() has succeeded.
    const test::RecordedRequest* validation() const
    {
        const test::RecordedRequest* last = nullptr;
        for (const test::RecordedRequest& r : web.requests()) {
            if (r.path() == kValidate)
                last = &r;
        }
        return last;
    }
    // The centre is converted from the object's own coordinates to those of the content, so the
    // tap lands correctly wherever the panel has been placed.
    void tapObject(const platform::DisplayObject* object)
    {
        ASSERT_NE(object, nullptr);
        t.tap(object->localToContent(object->boundingRect().center()));
    }
    /// OK, the 100 ms before the request, and its reply.
    bool okAndReply(std::size_t before = 0)
    {
        t.tapButton(popup()->okButton());
        advance(ConfirmDevicePopup::VALIDATE_AFTER_MS);
        // Two waits in order: first the service must have recorded more than `before`
        // registrations, then the popup must have logged the outcome. Looking at alerts or
        // settings after the first wait alone could be too early.
        return waitFor([&] { return validations() > before; }) &&
               waitFor([&] { return t.log.contains("[confirmDevicePopup] the device"); });
    }
    // Gives an empty text when the menu page is not there, which matches neither "ENABLED" nor
    // "DISABLED".
    std::string uploadStatus() const
    {
        auto* menu = t.sceneAs<menu::MainMenuPage>("mainmenuPage");
        return menu != nullptr ? menu->screen().uploadValue->text().toStdString() : "";
    }
};

TEST_F(ConfirmDevicePopupTest, TheFirstShowOffersThePlayerAndAnEmptyDeviceWithUploadsTicked)
{
    openOverMenu();
    EXPECT_EQ(popup()->playerField().text(), "Player");
    EXPECT_EQ(popup()->deviceField().text(), "");
    EXPECT_EQ(popup()->deviceField().edit()->placeholderText(), "(eg My Tablet)");
    EXPECT_EQ(popup()->playerField().edit()->placeholderText(), "(Player)");
    // Frame 2 is the ticked box and frame 1 the unticked one. The setting checked next has the
    // opposite sense: ticked means that DisableVLCloudSync is false.
    EXPECT_EQ(popup()->checkBox()->frame(), 2);
    EXPECT_EQ(t.app->config().getValue(keys::DisableVLCloudSync.name), false);
    EXPECT_TRUE(popup()->playerField().hasFocus());
    EXPECT_TRUE(t.log.contains("prompting for login"));
    // Desktop: the panel is centred.
    EXPECT_DOUBLE_EQ(popup()->panel()->y(), 0);
}

TEST_F(ConfirmDevicePopupTest, AnEmptyDeviceNameIsRefusedByOkAndBySubmitInEitherField)
{
    openOverMenu();
    // Way 0 taps OK, way 1 presses Return in the player field and way 2 presses Return in the
    // device field. All three must end in the same refusal.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Without this, the alert from the previous way would satisfy the checks of the next one.
        t.fakes.alerts.alerts.clear();
        popup()->playerField().releaseFocus();
        if (way == 0)
            t.tapButton(popup()->okButton());
        else if (way == 1)
            Q_EMIT popup()->playerField().edit()->returnPressed();
        else
            Q_EMIT popup()->deviceField().edit()->returnPressed();
        ASSERT_NE(lastAlert(), nullptr);
        EXPECT_EQ(lastAlert()->title, "Validation Error");
        EXPECT_EQ(lastAlert()->message, "You must enter a device name.");
        EXPECT_EQ(lastAlert()->buttons, std::vector<std::string>{"OK"});
        EXPECT_TRUE(popup()->deviceField().hasFocus());
        EXPECT_TRUE(popup()->showingForm());
    }
    advance(500);
    // The condition is never true, so this simply lets 100 ms pass. Together with the 500 ms
    // above, a registration sent by mistake would have had time to arrive and be counted.
    waitFor([] { return false; }, 100);
    EXPECT_EQ(validations(), 0u);
    // Null means that the setting was never stored; an empty text would mean that the refused form
    // had been saved.
    EXPECT_TRUE(t.app->config().getValue(keys::DeviceName.name).is_null());
    EXPECT_TRUE(t.app->config().getValue(keys::DefaultPlayerName.name).is_null());
}

TEST_F(ConfirmDevicePopupTest, OkStoresTheTextsAsTypedAndRegistersThisDevice)
{
    web.script("POST", kValidate, test::WebReply::json(200, R"({"numPrimaryDevices":1})"));
    openOverMenu();
    // The blanks around the name are deliberate: they must reach the settings untrimmed.
    popup()->playerField().setText(" Max ");
    popup()->deviceField().setText("Rig");
    ASSERT_TRUE(okAndReply());
    EXPECT_EQ(t.app->config().getValue(keys::DefaultPlayerName), " Max ");
    // The name is held in the settings and in the running app's globals, and OK has to update
    // both.
    EXPECT_EQ(t.app->globals().DEFAULT_PLAYER_NAME, " Max ");
    EXPECT_EQ(t.app->config().getValue(keys::DeviceName), "Rig");
    const nlohmann::json body = nlohmann::json::parse(validation()->body);
    EXPECT_EQ(body["deviceName"], "Rig");
    EXPECT_EQ(body["isPrimaryDevice"], true);
    EXPECT_EQ(body["deviceOS"], "linux");
    EXPECT_EQ(t.app->config().getValue(keys::DeviceConfirmed.name), true);
}

TEST_F(ConfirmDevicePopupTest, AnEmptyPlayerNameKeepsTheStoredOne)
{
    web.script("POST", kValidate, test::WebReply::json(200, "{}"));
    openOverMenu({{"DefaultPlayerName", "Stored"}});
    EXPECT_EQ(popup()->playerField().text(), "Stored");
    // Clearing the field is not a request to erase the name: the stored one stays in the settings
    // and in the globals.
    popup()->playerField().setText("");
    popup()->deviceField().setText("Rig");
    ASSERT_TRUE(okAndReply());
    EXPECT_EQ(t.app->config().getValue(keys::DefaultPlayerName), "Stored");
    EXPECT_EQ(t.app->globals().DEFAULT_PLAYER_NAME, "Stored");
}

TEST_F(ConfirmDevicePopupTest, UntickedThisIsNoPrimaryDeviceAndTheMenuStopsUploads)
{
    web.script("POST", kValidate, test::WebReply::json(200, "{}"));
    openOverMenu();
    // The monitor must be running first, or finding it stopped at the end would prove nothing.
    cloud().startTelemetryMonitor();
    popup()->deviceField().setText("Rig");
    advance(20);
    tapObject(popup()->checkBox());
    EXPECT_EQ(popup()->checkBox()->frame(), 1);
    EXPECT_TRUE(popup()->uploadsDisabled());
    ASSERT_TRUE(okAndReply());
    EXPECT_EQ(nlohmann::json::parse(validation()->body)["isPrimaryDevice"], false);
    // The same choice is kept in two opposite senses: isPrimaryDevice false in the request,
    // DisableVLCloudSync true in the settings.
    EXPECT_EQ(t.app->config().getValue(keys::DisableVLCloudSync.name), true);
    advance(ConfirmDevicePopup::HIDE_AFTER_MS);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_FALSE(cloud().monitoring());
    EXPECT_EQ(uploadStatus(), "DISABLED");
}

TEST_F(ConfirmDevicePopupTest, RepliesWarnAboutOtherUploadingDevicesOrCloseAtOnce)
{
    // Each case pairs a reply with the start of the warning it should cause; the shared tail
    // completes the text.
    struct Case
    {
        test::WebReply reply;
        const char* warning; ///< none: closes 100 ms after the reply
    };
    // Starts with the parenthesis that closes the list of device names opened in each warning.
    const char* tail = "). It is recommended that you only have this setting enabled on one device to prevent "
                       "duplicate race results being submitted.";
    // The reported count includes this device, so 3 gives "2 other device(s)" and 1 gives no
    // warning. A count sent as the text "3" works like the number, missing names become "(unnamed
    // device)", and a body without a count, or one that is not JSON, still counts as success.
    const std::vector<Case> cases = {
        {test::WebReply::json(200, R"({"numPrimaryDevices":3,"otherPrimaryDeviceNames":"Tab, PC"})"),
         "You have 2 other device(s) currency set to upload race results (Tab, PC"},
        {test::WebReply::json(200, R"({"numPrimaryDevices":"3","otherPrimaryDeviceNames":"Tab, PC"})"),
         "You have 2 other device(s) currency set to upload race results (Tab, PC"},
        {test::WebReply::json(200, R"({"numPrimaryDevices":2})"),
         "You have 1 other device(s) currency set to upload race results ((unnamed device)"},
        {test::WebReply::json(200, R"({"numPrimaryDevices":1,"otherPrimaryDeviceNames":""})"), nullptr},
        {test::WebReply::json(200, R"({})"), nullptr},
        {test::WebReply::text(200, "not json"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning != nullptr ? c.warning : "no warning");
        fresh();
        web.script("POST", kValidate, c.reply);
        openOverMenu();
        popup()->deviceField().setText("Rig");
        // Taken before OK is pressed, so that okAndReply() waits for a new request and not for one
        // recorded earlier.
        const std::size_t before = validations();
        ASSERT_TRUE(okAndReply(before));
        EXPECT_EQ(t.app->config().getValue(keys::DeviceConfirmed.name), true);
        if (c.warning != nullptr) {
            ASSERT_NE(lastAlert(), nullptr);
            EXPECT_EQ(lastAlert()->title, "Warning");
            EXPECT_EQ(lastAlert()->message, std::string(c.warning) + tail);
            EXPECT_EQ(lastAlert()->buttons, std::vector<std::string>{"OK"});
            advance(1000);
            ASSERT_NE(popup(), nullptr); // waits for the warning's "OK"
            EXPECT_TRUE(popup()->busy().running());
            // The warning has a single button, and pressing it is what starts the closing delay.
            t.fakes.alerts.press(1);
            // One millisecond short of the delay the popup must still be there, and the next one
            // closes it. This pins the delay exactly, from both sides.
            advance(ConfirmDevicePopup::HIDE_AFTER_MS - 1);
            EXPECT_NE(popup(), nullptr);
            advance(1);
        } else {
            EXPECT_EQ(lastAlert(), nullptr);
            advance(ConfirmDevicePopup::HIDE_AFTER_MS - 1);
            EXPECT_NE(popup(), nullptr);
            advance(1);
        }
        EXPECT_EQ(popup(), nullptr);
        EXPECT_EQ(t.current(), "mainmenuPage");
        EXPECT_EQ(uploadStatus(), "ENABLED");
    }
}

TEST_F(ConfirmDevicePopupTest, AFailureShowsTheServiceWordsAndGivesTheFormBack)
{
    // The text under "Message" in the error body is what the alert has to show.
    web.script("POST", kValidate, test::WebReply::json(400, R"({"Message":"The request is invalid."})"));
    openOverMenu();
    popup()->playerField().setText("Max");
    popup()->deviceField().setText("Rig");
    ASSERT_TRUE(okAndReply());
    ASSERT_NE(lastAlert(), nullptr);
    EXPECT_EQ(lastAlert()->title, "Error");
    EXPECT_EQ(lastAlert()->message, "The request is invalid.");
    EXPECT_TRUE(popup()->showingForm());
    EXPECT_FALSE(popup()->busy().running());
    // Both fields keep what was typed, so the user can press OK again without entering it anew.
    EXPECT_EQ(popup()->deviceField().text(), "Rig");
    EXPECT_EQ(popup()->playerField().text(), "Max");
    EXPECT_TRUE(t.app->config().getValue(keys::DeviceConfirmed.name).is_null() ||
                t.app->config().getValue(keys::DeviceConfirmed.name) == false);
    // Far longer than the closing delay: after a failure no close may be pending.
    advance(1000);
    EXPECT_NE(popup(), nullptr);
}

TEST_F(ConfirmDevicePopupTest, CancelAfterAFlipStoresNothing)
{
    openOverMenu();
    popup()->deviceField().setText("Rig");
    advance(20);
    // Tapping the label flips the box just as tapping the box itself does.
    tapObject(popup()->checkLabel());
    EXPECT_TRUE(popup()->uploadsDisabled());
    t.tapButton(popup()->cancelButton());
    advance(ConfirmDevicePopup::HIDE_AFTER_MS);
    EXPECT_EQ(popup(), nullptr);
    // The flip lived only in the popup. Cancel drops it, so the stored setting still allows
    // uploads and no registration is sent.
    EXPECT_EQ(t.app->config().getValue(keys::DisableVLCloudSync.name), false);
    EXPECT_TRUE(t.app->config().getValue(keys::DeviceName.name).is_null());
    EXPECT_EQ(validations(), 0u);
}

TEST_F(ConfirmDevicePopupTest, OnAPhoneThePanelIsRaised)
{
    openOverMenu({{"LoginEmail", LOGIN_EMAIL}}, PlatformInfo{"android", false});
    // y grows downwards, so the negative offset moves the panel up; on the desktop the same value
    // is 0.
    EXPECT_DOUBLE_EQ(popup()->panel()->y(), -ConfirmDevicePopup::PHONE_RAISE);
}

} // namespace
} // namespace velkor::cloud::testing
