#pragma once

#include "app/AppServices.h"
#include "app/CloudManager.h"
#include "cloud/BusyIndicator.h"
#include "cloud/SceneTextField.h"
#include "screens/ScreenPage.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velkor::platform {
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Button;
}

namespace velkor::cloud {

/// Registers this device with the signed-in account: (callback, device name, uploads race results).
using DeviceRegistration =
    std::function<void(UpdateReplyHandler handler, const std::string& deviceName, bool bIsPrimaryDevice)>;

/// "confirmDevicePopup", the account settings overlay over the main menu: the default player name, the name this
/// device is registered under and whether it uploads race results. OK stores the three settings, registers the
/// device with the web service and warns when other devices of the account upload race results too; it closes
/// 100 ms after the registration (after the warning's "OK" when there is one) or after "Cancel".
class ConfirmDevicePopup : public screens::ScreenPage
{
public:
    static constexpr std::int64_t VALIDATE_AFTER_MS = 100;
    static constexpr std::int64_t HIDE_AFTER_MS = 100;
    /// How far the panel is raised above the centre on phones (the keyboard takes the lower half).
    static constexpr double PHONE_RAISE = 60;

    /// `registration`: how the device is registered (none: a failure that names the missing service).
    ConfirmDevicePopup(AppServices& services, const screens::PageTraits& traits, DeviceRegistration registration);
    ~ConfirmDevicePopup() override;

    void overlayBegan() override {}
    void overlayEnded(const nlohmann::json&) override {}

    /// "Ok" or "Cancel".
    void onButtonClick(const std::string& tag);
    /// The device-name check, then the acceptance (OK and Return in either field).
    void accept();
    void onValidateDeviceResult(bool bValid, const std::optional<nlohmann::json>& response,
                                const std::string& errMessage);

    /// The warning for a registration reply; none when no other device uploads.
    static std::optional<std::string> otherDevicesWarning(const nlohmann::json& reply);

    SceneTextField& playerField() { return *player_; }
    SceneTextField& deviceField() { return *device_; }
    widgets::UIControl_Button* okButton() const { return ok_; }
    widgets::UIControl_Button* cancelButton() const { return cancel_; }
    platform::DisplaySprite* checkBox() const { return checkBox_; }
    platform::DisplayText* checkLabel() const { return checkLabel_; }
    platform::DisplayRect* panel() const { return panel_; }
    const BusyIndicator& busy() const { return *busy_; }
    bool uploadsDisabled() const { return bDisableVLCloudSync_; }
    bool showingForm() const { return formShown_; }

protected:
    void buildPage() override;
    void willShow() override;
    void didShow() override;
    void willHide() override;
    void didHide() override;
    void destroyPage() override;

private:
    void onAccountSettingsAccepted();
    void setFormVisible(bool visible);
    void refreshCheckBox();
    void flipUploads();
    void hideLater();
    bool windows() const;

    AppServices& s_;
    DeviceRegistration registration_;
    std::unique_ptr<SceneTextField> player_;
    std::unique_ptr<SceneTextField> device_;
    std::unique_ptr<BusyIndicator> busy_;
    platform::DisplayRect* backdrop_ = nullptr;
    platform::DisplayRect* panel_ = nullptr;
    std::vector<platform::DisplayObject*> form_;
    widgets::UIControl_Button* ok_ = nullptr;
    widgets::UIControl_Button* cancel_ = nullptr;
    platform::DisplaySprite* checkBox_ = nullptr;
    platform::DisplayText* checkLabel_ = nullptr;
    bool bDisableVLCloudSync_ = false;
    bool formShown_ = true;
    screens::Subscriptions::Id validateTimer_ = 0;
    screens::Subscriptions::Id hideTimer_ = 0;
};

} // namespace velkor::cloud
