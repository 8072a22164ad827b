/*
 * Builds and runs the account settings overlay: two text fields, a tick box and two buttons over a
 * dimmed stage. buildPage makes the objects, willShow refills them from the settings, and didShow
 * places the view and starts listening. OK and Return both go through accept, which checks the
 * device name; the settings are then stored, the form gives way to the busy indicator and a timer
 * starts the registration. The reply lands in onValidateDeviceResult, which brings the form back
 * or closes the overlay through hideLater. While formShown_ is false, accept does nothing.
 */
#include "cloud/ConfirmDevicePopup.h"

#include "app/ConfigManager.h"
#include "app/FrameContext.h"
#include "base/Log.h"
#include "base/Units.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"
#include "widgets/UIControl_Button.h"
#include "widgets/WidgetContext.h"

#include <charconv>
#include <cmath>

namespace velkor::cloud {

using platform::DisplayText;
using platform::Font;
using platform::TouchEvent;
using platform::TouchPhase;
using screens::Until;

namespace {

// The panel, centred on its own origin (offsets from the panel's centre).
constexpr double kPanelW = 780;
constexpr double kPanelH = 500;
// Heights count from the panel's centre, downwards positive: a panel 500 high runs from -250 to
// 250, so the header at -206 sits 44 below its top edge.
constexpr double kHeaderY = -206;
constexpr double kLabelRight = -120;
constexpr double kFieldLeft = -100;
constexpr double kFieldW = 420;
constexpr double kFieldH = 44;
constexpr double kPlayerY = -146;
constexpr double kPlayerHintY = -114;
constexpr double kDeviceY = -60;
constexpr double kDeviceHintY = -28;
constexpr double kCheckY = 42;
constexpr double kCheckHintY = 70;
constexpr double kHintW = 700;
constexpr double kButtonsY = 196;
constexpr double kButtonH = 56;
constexpr double kOkW = 170;
constexpr double kCancelW = 190;
constexpr double kIcon = 36;

DisplayText* boldText(platform::DisplayGroup* parent, const platform::DisplayContext& display, const QString& text,
                      double size, double x, double y)
{
    auto* t = new DisplayText(parent, display, text, Font::systemBold(), size);
    t->setPosition(x, y);
    return t;
}

DisplayText* hint(platform::DisplayGroup* parent, const platform::DisplayContext& display, const QString& text,
                  double y)
{
    DisplayText* t = boldText(parent, display, text, 15, 0, y);
    t->setBoxWidth(kHintW);
    t->setAlign(DisplayText::Align::Center);
    t->setAnchor(0.5, 0);
    t->setColor(platform::Color::grey(0.75));
    return t;
}

/// `numPrimaryDevices` as a number: a number, or a text that holds one.
std::optional<double> deviceCount(const nlohmann::json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        double n = 0;
        // The whole text has to be a number: "3" gives 3, while "3 devices" stops the parse before
        // the end and gives nothing, as does an empty text.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (error == std::errc() && end == text.data() + text.size())
            return n;
    }
    return std::nullopt;
}

} // namespace

ConfirmDevicePopup::ConfirmDevicePopup(AppServices& services, const screens::PageTraits& traits,
                                       DeviceRegistration registration)
    : ScreenPage(screens::screenServices(services), traits), s_(services), registration_(std::move(registration))
{}

ConfirmDevicePopup::~ConfirmDevicePopup() = default;

bool ConfirmDevicePopup::windows() const
{
    // Desktop Linux takes the Windows branches.
    return s_.app.platform.isDesktop();
}

void ConfirmDevicePopup::buildPage()
{
    const platform::DisplayContext& display = s_.display;
    const FrameContext& g = globals();
    platform::DisplayGroup* v = &view();
    // On a phone the panel and its contents move up by 60, so the player field goes from -146 to
    // -206; on desktop nothing shifts.
    const double py = windows() ? 0 : -PHONE_RAISE;

    backdrop_ = new platform::DisplayRect(v, 0, 0, g.STAGE_WIDTH + 4, g.STAGE_HEIGHT + 4);
    backdrop_->setFillColor({0, 0, 0, 0.85});
    panel_ = new platform::DisplayRect(v, 0, py, kPanelW, kPanelH);
    panel_->setFillColor({0.06, 0.06, 0.07, 0.96});
    panel_->setStrokeColor(platform::Color::grey(0.4));
    panel_->setStrokeWidth(2);

    auto* header = boldText(v, display, QStringLiteral("Confirm Account Settings"), 30, 0, py + kHeaderY);
    header->setColor({0.98, 0.94, 0.2, 1});
    auto* playerLabel = boldText(v, display, QStringLiteral("Player Name:"), 22, kLabelRight, py + kPlayerY);
    playerLabel->setAnchor(1, 0.5);
    auto* playerHint = hint(v, display,
                            QStringLiteral("Please enter the default player name to use when the telemetry does not "
                                           "provide this information."),
                            py + kPlayerHintY);
    auto* deviceLabel = boldText(v, display, QStringLiteral("Device Name:"), 22, kLabelRight, py + kDeviceY);
    deviceLabel->setAnchor(1, 0.5);
    auto* deviceHint = hint(v, display,
                            QStringLiteral("Please enter a short description for this device.\r\nFor example, 'Family "
                                           "Tablet' or 'My Phone'"),
                            py + kDeviceHintY);
    player_ = std::make_unique<SceneTextField>(v, display, SceneTextField::Kind::Plain, kFieldLeft, py + kPlayerY,
                                               kFieldW, kFieldH);
    player_->setPlaceholder(QStringLiteral("(Player)"));
    device_ = std::make_unique<SceneTextField>(v, display, SceneTextField::Kind::Plain, kFieldLeft, py + kDeviceY,
                                               kFieldW, kFieldH);
    device_->setPlaceholder(QStringLiteral("(eg My Tablet)"));

    // Without the sheet checkBox_ stays null. The label alone then takes the touches, and code
    // that uses the box or walks form_ has to allow for the null.
    if (const platform::ImageSheetPtr sheet = display.loadSheet(QStringLiteral("checkboxes.png")))
        checkBox_ = platform::DisplaySprite::create(v, sheet, 2, 32, 32);
    checkLabel_ = boldText(v, display, QStringLiteral("Upload Race Results to VO Duvav?"), 22, 0, py + kCheckY);
    checkLabel_->setAnchor(0, 0.5);
    // Box (32), gap (10) and label are centred as one row. With a label 358 wide the row is 400
    // wide and starts at -200: the box's centre lands at -184 and the label's left edge at -158.
    const double checkWidth = 32 + 10 + checkLabel_->naturalWidth();
    checkLabel_->setPosition(-checkWidth / 2 + 42, py + kCheckY);
    if (checkBox_ != nullptr)
        checkBox_->setPosition(-checkWidth / 2 + 16, py + kCheckY);
    auto* checkHint = hint(v, display,
                           QStringLiteral("Enable this option to automatically upload your race results to our online "
                                          "portal. If you run Velkor on multiple devices, this setting should only be "
                                          "enabled on your main device."),
                           py + kCheckHintY);

    const widgets::WidgetContext ctx{
        display, {Font::systemBold(), Font::systemBold(), Font::systemBold(), Font::systemBold()}, g.STAGE_WIDTH};
    const widgets::StageGeometry stage{g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
    // The buttons are placed from the panel's right edge inwards: 390 less a margin of 24 and half
    // of Cancel gives 271, and OK's centre follows at 75, which leaves 16 between the two.
    const double cancelX = kPanelW / 2 - 24 - kCancelW / 2;
    const double okX = cancelX - kCancelW / 2 - 16 - kOkW / 2;
    const auto click = [this](widgets::UIControl_Button& b) { onButtonClick(b.tag().get<std::string>()); };
    ok_ = widgets::UIControl_Button::create(v, ctx, stage, okX, py + kButtonsY, kOkW, kButtonH, QStringLiteral("OK  "),
                                            click, "Ok",
                                            widgets::ButtonIcon{QStringLiteral("login.png"), kIcon, kIcon, {}, 0, 0});
    cancel_ = widgets::UIControl_Button::create(
        v, ctx, stage, cancelX, py + kButtonsY, kCancelW, kButtonH, QStringLiteral("Cancel"), click, "Cancel",
        widgets::ButtonIcon{QStringLiteral("cross.png"), kIcon, kIcon, {}, 0, 0});

    busy_ = std::make_unique<BusyIndicator>(v, display, subscriptions(), s_.transitions, s_.app.time, 0, py);
    // What setFormVisible switches as a block, next to the two fields. The backdrop and the panel
    // are left out, so they stay on screen while a registration runs.
    form_ = {header, playerLabel, playerHint, deviceLabel, deviceHint, checkBox_, checkLabel_, checkHint, ok_, cancel_};
    bDisableVLCloudSync_ = false;
    refreshCheckBox();
}

void ConfirmDevicePopup::willShow()
{
    view().setVisible(false);
    if (parent() != nullptr)
        parent()->overlayBegan();
    // Read with its default, which stores it on the first read.
    bDisableVLCloudSync_ = s_.app.config.isOn(keys::DisableVLCloudSync);
    // The flag has just been read from the settings, so a choice changed before an earlier Cancel
    // is gone again.
    refreshCheckBox();
    const nlohmann::json device = s_.app.config.getValue(keys::DeviceName);
    const nlohmann::json player = s_.app.config.getValue(keys::DefaultPlayerName);
    device_->setText(device.is_string() ? QString::fromStdString(device.get<std::string>()) : QString());
    player_->setText(player.is_string() ? QString::fromStdString(player.get<std::string>()) : QString());
    // A finished registration leaves the form hidden and formShown_ false; without this call the
    // next showing would have no form and would ignore OK. It shows the fields too, so they are
    // hidden again until didShow.
    setFormVisible(true);
    player_->setVisible(false);
    device_->setVisible(false);
}

void ConfirmDevicePopup::didShow()
{
    view().setPosition(globals().centreX(), globals().centreY());
    view().setVisible(true);
    player_->setVisible(true);
    device_->setVisible(true);
    player_->listen([this] { accept(); });
    device_->listen([this] { accept(); });
    // The backdrop takes every touch, so nothing under the overlay reacts.
    subscriptions().touch(Until::Hide, backdrop_, [](TouchEvent&) { return true; });
    subscriptions().touch(Until::Hide, panel_, [](TouchEvent&) { return true; });
    for (platform::DisplayObject* target : std::initializer_list<platform::DisplayObject*>{checkBox_, checkLabel_}) {
        if (target == nullptr)
            continue;
        subscriptions().touch(Until::Hide, target, [this](TouchEvent& e) {
            if (e.phase == TouchPhase::Ended)
                flipUploads();
            return true;
        });
    }
    logLine("prompting for login");
    device_->releaseFocus();
    player_->focus();
}

void ConfirmDevicePopup::willHide()
{
    busy_->hide();
    player_->releaseFocus();
    device_->releaseFocus();
    player_->listen({});
    device_->listen({});
}

void ConfirmDevicePopup::didHide()
{
    player_->setVisible(false);
    device_->setVisible(false);
    if (parent() != nullptr)
        parent()->overlayEnded(nullptr);
}

void ConfirmDevicePopup::destroyPage()
{
    player_->remove();
    device_->remove();
    for (widgets::UIControl_Button* b : {ok_, cancel_}) {
        if (b != nullptr)
            b->destroy();
    }
}

void ConfirmDevicePopup::onButtonClick(const std::string& tag)
{
    if (tag == "Ok") {
        accept();
    } else if (tag == "Cancel") {
        player_->releaseFocus();
        device_->releaseFocus();
        hideLater();
    }
}

void ConfirmDevicePopup::accept()
{
    // The form is hidden from the moment the settings are accepted until a registration fails or
    // the overlay is shown again, so a second Return or click cannot start another registration.
    if (!formShown_)
        return;
    if (device_->text().isEmpty()) {
        s_.app.alerts.showAlert("Validation Error", "You must enter a device name.", {"OK"});
        player_->releaseFocus();
        device_->focus();
        return;
    }
    onAccountSettingsAccepted();
}

void ConfirmDevicePopup::onAccountSettingsAccepted()
{
    player_->releaseFocus();
    device_->releaseFocus();
    // Texts are stored as typed.
    const std::string deviceName = device_->text().toStdString();
    const std::string playerName = player_->text().toStdString();
    // The settings are written before the service is asked, so they stay stored even when the
    // registration fails.
    s_.app.config.setValue(keys::DeviceName, deviceName);
    // An empty player name keeps the name stored earlier instead of clearing it. The copy in the
    // globals changes together with the setting, so both hold the same name.
    if (!playerName.empty()) {
        s_.app.config.setValue(keys::DefaultPlayerName, playerName);
        s_.globals.DEFAULT_PLAYER_NAME = playerName;
    }
    s_.app.config.setToggle(keys::DisableVLCloudSync, bDisableVLCloudSync_);
    setFormVisible(false);
    busy_->show();
    const bool primary = !bDisableVLCloudSync_;
    // The id may be left from an earlier attempt; releasing it first keeps at most one
    // registration timer pending.
    subscriptions().release(validateTimer_);
    // The name and the flag are captured by value, as this runs 100 ms later. Until::Hide ends the
    // timer with the showing, so nothing is registered if the overlay hides first.
    validateTimer_ = subscriptions().timer(Until::Hide, s_.app.time, VALIDATE_AFTER_MS, [this, deviceName, primary] {
        validateTimer_ = 0;
        // The reply may come after the overlay has gone: it is dropped then, and heard at most once.
        UpdateReplyHandler done =
            subscriptions().guard<void(bool, const std::optional<nlohmann::json>&, const std::string&)>(
                Until::Destroy,
                [this](bool ok, const std::optional<nlohmann::json>& reply, const std::string& message) {
                    onValidateDeviceResult(ok, reply, message);
                },
                true);
        if (!registration_) {
            done(false, std::nullopt, "Device registration is not available in this build.");
            return;
        }
        registration_(std::move(done), deviceName, primary);
    });
}

std::optional<std::string> ConfirmDevicePopup::otherDevicesWarning(const nlohmann::json& reply)
{
    if (!reply.is_object() || !reply.contains("numPrimaryDevices"))
        return std::nullopt;
    const std::optional<double> count = deviceCount(reply["numPrimaryDevices"]);
    // The count includes this device, so 1 or less means there is no other. The negated test also
    // catches NaN, which compares false with everything.
    if (!count || !(*count > 1))
        return std::nullopt;
    // A count of 3, or the text "3", gives 2 others. When checkedFloor has no result for the
    // value, there is no warning.
    const std::optional<int> others = checkedFloor(*count - 1);
    if (!others)
        return std::nullopt;
    std::string names = "(unnamed device)";
    // Missing or null names keep the placeholder text. A string goes in as it is, anything else as
    // its JSON text, so a list reads ["A","B"].
    if (reply.contains("otherPrimaryDeviceNames") && !reply["otherPrimaryDeviceNames"].is_null()) {
        const nlohmann::json& n = reply["otherPrimaryDeviceNames"];
        names = n.is_string() ? n.get<std::string>() : n.dump();
    }
    return "You have " + std::to_string(*others) + " other device(s) currency set to upload race results (" + names +
           "). It is recommended that you only have this setting enabled on one device to prevent duplicate race "
           "results being submitted.";
}

void ConfirmDevicePopup::onValidateDeviceResult(bool bValid, const std::optional<nlohmann::json>& response,
                                                const std::string& errMessage)
{
    // A failure undoes the switch made on accepting: the indicator stops and the form returns with
    // the typed texts still in it, so the user can try again. DeviceConfirmed is left as it was.
    if (!bValid) {
        logLine("[confirmDevicePopup] the device registration failed: " + errMessage);
        s_.app.alerts.showAlert("Error", errMessage, {"OK"});
        busy_->hide();
        setFormVisible(true);
        return;
    }
    logLine("[confirmDevicePopup] the device is registered");
    // Set before the warning, so the device counts as confirmed whether or not the alert is ever
    // answered.
    s_.app.config.setToggle(keys::DeviceConfirmed, true);
    // The busy indicator keeps turning until the overlay hides.
    if (const std::optional<std::string> warning = response ? otherDevicesWarning(*response) : std::nullopt) {
        s_.app.alerts.showAlert("Warning", *warning, {"OK"},
                                subscriptions().guard<void(int)>(
                                    Until::Destroy, [this](int) { hideLater(); }, true));
        return;
    }
    hideLater();
}

void ConfirmDevicePopup::hideLater()
{
    // One pending close is enough: a second request within the 100 ms neither restarts the timer
    // nor asks the manager twice. Asking holds as well covers an id whose timer is no longer held.
    if (hideTimer_ != 0 && subscriptionsHeld().holds(hideTimer_))
        return;
    // The delay means the overlay is not hidden from within the button, alert or reply callback
    // that asked for it.
    hideTimer_ = subscriptions().timer(Until::Destroy, s_.app.time, HIDE_AFTER_MS, [this] {
        hideTimer_ = 0;
        manager().hideOverlay();
    });
}

void ConfirmDevicePopup::setFormVisible(bool visible)
{
    formShown_ = visible;
    for (platform::DisplayObject* o : form_) {
        if (o != nullptr)
            o->setVisible(visible);
    }
    player_->setVisible(visible);
    device_->setVisible(visible);
}

void ConfirmDevicePopup::refreshCheckBox()
{
    // Frame 2 stands for uploads on and frame 1 for uploads off; the flag itself is the negative.
    if (checkBox_ != nullptr)
        checkBox_->setFrame(bDisableVLCloudSync_ ? 1 : 2);
}

void ConfirmDevicePopup::flipUploads()
{
    // Stored by OK only.
    bDisableVLCloudSync_ = !bDisableVLCloudSync_;
    refreshCheckBox();
}

} // namespace velkor::cloud
