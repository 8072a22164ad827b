#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

/// Every settings key with the default its readers use, typed once. Read them through the store:
/// `config.getToggle(keys::UseMph)`, `config.getValue(keys::DeviceGroup)`; the store also takes a bare name and
/// default for names built at run time.
namespace velkor::keys {

/// A setting read as a toggle. Without a fallback an absent toggle reads false and nothing is stored; with one,
/// the first read stores it and saves the file.
struct Toggle
{
    std::string name;
    std::optional<bool> fallback{};
};

/// A setting read as a value; an absent one reads as `fallback` (null: nothing) and nothing is stored.
struct Value
{
    std::string name;
    nlohmann::json fallback{};
};

/// The font that every font setting falls back to.
inline const std::string SystemFontBold = "systemFontBold";

// Start-up and screen loading.
inline const Value DefaultPlayerName{"DefaultPlayerName", "Player"};
inline const Value LoginEmail{"LoginEmail", ""};
inline const Toggle WindowedMode{"WindowedMode"};
inline const Value FontText{"FontText", SystemFontBold};
inline const Value FontNumeric{"FontNumeric", SystemFontBold};
inline const Value FontLapTimes{"FontLapTimes", SystemFontBold};
inline const Value FontGear{"FontGear", SystemFontBold};
/// How often telemetry has reached a page (the main menu's hand-over counts it).
inline const Value AppStartCount{"AppStartCount", 0};

// Web addresses, empty by default: nothing is asked of the network or opened until they are set.
/// The maker's web site, opened by the update offer when the version reply names no download link.
inline const Value MakerWebSite{"MakerWebSite", ""};
/// Base address of the web service (sign-in, version check, session upload), http or https.
inline const Value CloudServiceEndpoint{"CloudServiceEndpoint", ""};
/// Base address of a development instance of the web service (usually http://127.0.0.1:61084).
inline const Value CloudDevelopmentEndpoint{"CloudDevelopmentEndpoint", ""};
/// The developer's account e-mail: a sign-in with exactly this address moves every later request of the run to
/// the development endpoint. Empty: no address switches.
inline const Value CloudDeveloperAccount{"CloudDeveloperAccount", ""};
/// A random machine id made once on a system that has none; only its hash (the device identifier) is ever sent.
inline const Value CloudDeviceSeed{"CloudDeviceSeed", ""};
/// The key of the device identifier's HMAC. Changing it gives every device a new identifier.
inline const Value CloudDeviceIdKey{"CloudDeviceIdKey", "velkor.cloud.device-id.v1"};
/// The cloud account's e-mail and password as earlier versions stored them (Base64 of the shifted bytes); read
/// once, moved to the keychain and emptied.
inline const Value OldCredentialEmail{"VLCLU", ""};
inline const Value OldCredentialPassword{"VLCLP", ""};
/// The 16 byte offsets by which earlier versions shifted the bytes of the old credential form, used cyclically.
inline const Value OldCredentialOffsets{
    "OldCredentialOffsets", nlohmann::json::array({23, 5, 41, 17, 9, 33, 2, 28, 14, 37, 11, 19, 6, 30, 25, 3})};
/// The cloud service's web site for people (account portal: racing history), http or https.
inline const Value CloudWebSite{"CloudWebSite", ""};
/// The product's own web page, opened by "Yes" of the rate prompt where the platform has no app store.
inline const Value ProductWebPage{"ProductWebPage", ""};
/// The app's identifiers in the app stores, for their rating pages.
inline const Value AppStoreIdIos{"AppStoreIdIos", ""};
inline const Value AppStoreIdAndroid{"AppStoreIdAndroid", ""};
/// The maker's support e-mail address, named on the second page of the getting-started box.
inline const Value SupportEmail{"SupportEmail", ""};

// Main menu.
/// The only sender whose telemetry Project CARS and Project CARS 2 accept; "" accepts every sender.
inline const Value IPFilter{"IPFilter", ""};
/// Set once the user has rated the app or declined to; read without a default.
inline const Toggle AppRated{"AppRated"};
/// The cloud account's device overlay has been accepted by the web service.
inline const Toggle DeviceConfirmed{"DeviceConfirmed", false};
/// This device does not upload its race results.
inline const Toggle DisableVLCloudSync{"DisableVLCloudSync", false};
// The "Did you know?" tips: each toggle turns true when the user has confirmed its tip.
inline const Toggle TipSwipeLiteHud{"notify_SwipeLiteHud"};
inline const Toggle TipSwipeRacePage{"notify_SwipeRacePage"};
inline const Toggle TipShiftBeep{"notify_ShiftBeep"};
inline const Toggle TipWinAvailable{"notify_WinAvailable"};
inline const Toggle TipGettingLagPCARS2{"notify_GettingLagPCARS2"};

// Page cycle: hidden pages.
inline const Toggle HidePageVehicle{"HidePageVehicle"};
inline const Toggle HidePageRace{"HidePageRace"};
inline const Toggle HidePageLiteHud{"HidePageLiteHud"};
inline const Toggle HidePageTiming{"HidePageTiming"};
inline const Toggle HidePageGraph{"HidePageGraph"};
inline const Toggle HidePageMap{"HidePageMap"};

// Button and key assignments: a type ("", "Keyboard", "Joypad", "DPad", "Joypad2") and its value. A value
// defaults to 0; readers of a "Keyboard" pair pass "" as the default instead.
inline const Value VehiclePagePadType{"VehiclePagePadType", ""};
inline const Value RacePagePadType{"RacePagePadType", ""};
inline const Value LiteHudPagePadType{"LiteHudPagePadType", ""};
inline const Value TimingPagePadType{"TimingPagePadType", ""};
inline const Value GraphPagePadType{"GraphPagePadType", ""};
inline const Value MapPagePadType{"MapPagePadType", ""};
inline const Value NextPagePadType{"NextPagePadType", ""};
inline const Value PrevPagePadType{"PrevPagePadType", ""};
inline const Value NextLayoutPadType{"NextLayoutPadType", ""};
inline const Value PrevLayoutPadType{"PrevLayoutPadType", ""};
inline const Value VehiclePagePadValue{"VehiclePagePadValue", 0};
inline const Value RacePagePadValue{"RacePagePadValue", 0};
inline const Value LiteHudPagePadValue{"LiteHudPagePadValue", 0};
inline const Value TimingPagePadValue{"TimingPagePadValue", 0};
inline const Value GraphPagePadValue{"GraphPagePadValue", 0};
inline const Value MapPagePadValue{"MapPagePadValue", 0};
inline const Value NextPagePadValue{"NextPagePadValue", 0};
inline const Value PrevPagePadValue{"PrevPagePadValue", 0};
inline const Value NextLayoutPadValue{"NextLayoutPadValue", 0};
inline const Value PrevLayoutPadValue{"PrevLayoutPadValue", 0};

// Display units, receiver and remote signals.
inline const Toggle UseMph{"useMph"};
inline const Toggle UseDegF{"useDegF"};
inline const Toggle UDPCompatibilityMode{"UDPCompatibilityMode"};
inline const Toggle LegacyNetworkMode{"legacyNetworkMode"};
inline const Value DeviceGroup{"deviceGroup", 0};

/// The listening port override of one interface ("PortOverride_Interface7"); used when from 2000 to 65000.
inline Value portOverride(int interfaceCode)
{
    return {"PortOverride_Interface" + std::to_string(interfaceCode), 0};
}

// Instruments.
/// The dial colour of the analog instruments: four numbers 0 to 1 (red, green, blue, opacity); unset is white.
inline const Value AnalogGaugeColor{"AnalogGaugeColor"};

// Packet decoder options.
inline const Toggle UseAsciiStrings{"useAsciiStrings"};
inline const Toggle DisableButtonsInMenu{"DisableButtonsInMenu"};

// Dashboard pages.
/// Tyre pressures in bar instead of psi.
inline const Toggle UseBar{"useBar"};
/// Tyres read worn out at half their wear.
inline const Toggle HalfTyreWear{"halfTyreWear", false};
inline const Toggle HideShiftIndicator{"HideShiftIndicator"};
inline const Toggle EnableShiftBeep{"EnableShiftBeep"};
/// The faster beep ("beepfast.wav") instead of the standard one.
inline const Toggle ShiftBeepSoundB{"ShiftBeepSoundB"};
/// The vehicle page laid out for a device held upright.
inline const Toggle UsePortraitForCar{"usePortraitForCar", false};
/// The layout index (0 to 2) the race page and the light heads-up display show.
inline const Value RacePageLayout{"RacePageLayout", 2};
inline const Value LiteHudLayout{"LiteHudLayout", 0};

} // namespace velkor::keys
