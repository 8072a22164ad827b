#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Every settings key, typed once: its name, the default its readers use and, for the keys the options overlay
/// shows, its range or choices, its tab and its label. Read them through the store:
/// `config.getToggle(keys::UseMph)`, `config.getValue(keys::DeviceGroup)`; the store also takes a bare name and
/// default for names built at run time. settingsTable() lists every key.
namespace velkor::keys {

/// What a setting holds.
enum class SettingType
{
    Toggle, ///< true or false (any other stored value reads as on, see isOn)
    Number,
    Text,
    Colour,  ///< four numbers 0 to 1: red, green, blue, opacity
    Numbers, ///< a list of numbers
};

/// The range of a number the options overlay sets with a slider, in stored units.
struct Range
{
    double min = 0;
    double max = 0;
    double step = 1;
};

/// One choice of a setting the options overlay sets with a choice group.
struct Choice
{
    nlohmann::json value;
    std::string_view label;
};

/// Where the options overlay shows a setting: its tab (1 to 6; 0 when no tab shows it) and its label.
struct OptionsPlace
{
    int tab = 0;
    std::string_view label;
};

/// A setting read as a toggle. Without a fallback an absent toggle reads false and nothing is stored; with one,
/// the first read stores it and saves the file.
struct Toggle
{
    std::string name;
    std::optional<bool> fallback{};
    OptionsPlace place{};
};

/// A setting read as a value; an absent one reads as `fallback` (null: nothing) and nothing is stored.
struct Value
{
    std::string name;
    nlohmann::json fallback{};
    SettingType type = SettingType::Number;
    std::optional<Range> range{};
    std::vector<Choice> choices{};
    OptionsPlace place{};
};

/// One row of the settings table.
struct SettingSpec
{
    std::string_view name;
    SettingType type = SettingType::Toggle;
    /// The default; null: an absent value reads as nothing (a toggle: false).
    nlohmann::json fallback;
    /// A toggle whose first read stores its default.
    bool storedOnFirstRead = false;
    std::optional<Range> range;
    std::vector<Choice> choices;
    OptionsPlace place;
};

/// Every key of the app, once.
const std::vector<SettingSpec>& settingsTable();
/// The row of `name`; null for a name the table does not hold (names built at run time, such as the port
/// overrides, or a stored name of an older version).
const SettingSpec* findSetting(std::string_view name);
/// "toggle", "number", "text" or "colour".
std::string_view typeName(SettingType type);
/// Whether `value` has the setting's type (a colour: a list of four numbers; null never does).
bool hasType(const SettingSpec& spec, const nlohmann::json& value);

/// The font that every font setting falls back to.
inline const std::string SystemFontBold = "systemFontBold";

constexpr SettingType Text = SettingType::Text;

// Start-up and screen loading.
inline const Value DefaultPlayerName{"DefaultPlayerName", "Player", Text};
inline const Value LoginEmail{"LoginEmail", "", Text};
inline const Toggle WindowedMode{"WindowedMode"};
inline const Value FontText{"FontText", SystemFontBold, Text, {}, {}, {6, "text font"}};
inline const Value FontNumeric{"FontNumeric", SystemFontBold, Text, {}, {}, {6, "numeric font"}};
inline const Value FontLapTimes{"FontLapTimes", SystemFontBold, Text, {}, {}, {6, "lap-time font"}};
inline const Value FontGear{"FontGear", SystemFontBold, Text, {}, {}, {6, "gear font"}};
/// How often telemetry has reached a page (the main menu's hand-over counts it).
inline const Value AppStartCount{"AppStartCount", 0};

// Web addresses, empty by default: nothing is asked of the network or opened until they are set.
/// The maker's web site, opened by the update offer when the version reply names no download link.
inline const Value MakerWebSite{"MakerWebSite", "", Text};
/// Base address of the web service (sign-in, version check, session upload), http or https.
inline const Value CloudServiceEndpoint{"CloudServiceEndpoint", "", Text};
/// Base address of a development instance of the web service (usually http://127.0.0.1:61084).
inline const Value CloudDevelopmentEndpoint{"CloudDevelopmentEndpoint", "", Text};
/// The developer's account e-mail: a sign-in with exactly this address moves every later request of the run to
/// the development endpoint. Empty: no address switches.
inline const Value CloudDeveloperAccount{"CloudDeveloperAccount", "", Text};
/// A random machine id made once on a system that has none; only its hash (the device identifier) is ever sent.
inline const Value CloudDeviceSeed{"CloudDeviceSeed", "", Text};
/// The key of the device identifier's HMAC. Changing it gives every device a new identifier.
inline const Value CloudDeviceIdKey{"CloudDeviceIdKey", "velkor.cloud.device-id.v1", Text};
/// The lap checksum shared with the web service: the hash's starting value and its modulus.
inline const Value CloudChecksumStart{"CloudChecksumStart", 5381, SettingType::Number, Range{0, 2147483646, 1}};
inline const Value CloudChecksumModulus{"CloudChecksumModulus", 2147483647, SettingType::Number,
                                        Range{2, 2147483647, 1}};
/// The cloud account's e-mail and password as earlier versions stored them (Base64 of the shifted bytes); read
/// once, moved to the keychain and emptied.
inline const Value OldCredentialEmail{"VLCLU", "", Text};
inline const Value OldCredentialPassword{"VLCLP", "", Text};
/// The 16 byte offsets by which earlier versions shifted the bytes of the old credential form, used cyclically.
inline const Value OldCredentialOffsets{
    "OldCredentialOffsets", nlohmann::json::array({23, 5, 41, 17, 9, 33, 2, 28, 14, 37, 11, 19, 6, 30, 25, 3}),
    SettingType::Numbers};
/// The cloud service's web site for people (account portal: registration, password reset, racing history). Its
/// pages take passwords, so they are opened only under an "https" address (accountPortalAddress).
inline const Value CloudWebSite{"CloudWebSite", "", Text};
/// The name this device is registered under in the cloud account.
inline const Value DeviceName{"DeviceName", "", Text};
/// The product's own web page, opened by "Yes" of the rate prompt where the platform has no app store.
inline const Value ProductWebPage{"ProductWebPage", "", Text};
/// The app's identifiers in the app stores, for their rating pages.
inline const Value AppStoreIdIos{"AppStoreIdIos", "", Text};
inline const Value AppStoreIdAndroid{"AppStoreIdAndroid", "", Text};
/// The maker's support e-mail address, named on the second page of the getting-started box.
inline const Value SupportEmail{"SupportEmail", "", Text};

// Main menu.
/// The only sender whose telemetry Project CARS and Project CARS 2 accept; "" accepts every sender.
inline const Value IPFilter{"IPFilter", "", Text};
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

// Page cycle: hidden pages (tab 1, "pages shown": ticked means shown, so the stored toggle is its opposite).
inline const Toggle HidePageVehicle{"HidePageVehicle", {}, {1, "vehicle page"}};
inline const Toggle HidePageRace{"HidePageRace", {}, {1, "race page"}};
inline const Toggle HidePageLiteHud{"HidePageLiteHud", {}, {1, "light heads-up display"}};
inline const Toggle HidePageTiming{"HidePageTiming", {}, {1, "timing page"}};
inline const Toggle HidePageGraph{"HidePageGraph", {}, {1, "graph page"}};
inline const Toggle HidePageMap{"HidePageMap", {}, {1, "track map page"}};

// Button and key assignments (tab 2): a type ("", "Keyboard", "Joypad", "DPad", "Joypad2") and its value. A value
// defaults to 0; readers of a "Keyboard" pair pass "" as the default instead.
inline const std::vector<Choice> PadTypes{{"", "none"},
                                          {"Keyboard", "key"},
                                          {"Joypad", "controller button"},
                                          {"DPad", "d-pad"},
                                          {"Joypad2", "controller button (second set)"}};
inline const Value VehiclePagePadType{"VehiclePagePadType", "", Text, {}, PadTypes, {2, "vehicle page"}};
inline const Value RacePagePadType{"RacePagePadType", "", Text, {}, PadTypes, {2, "race page"}};
inline const Value LiteHudPagePadType{"LiteHudPagePadType", "", Text, {}, PadTypes, {2, "light heads-up display"}};
inline const Value TimingPagePadType{"TimingPagePadType", "", Text, {}, PadTypes, {2, "timing page"}};
inline const Value GraphPagePadType{"GraphPagePadType", "", Text, {}, PadTypes, {2, "graph page"}};
inline const Value MapPagePadType{"MapPagePadType", "", Text, {}, PadTypes, {2, "track map page"}};
inline const Value NextPagePadType{"NextPagePadType", "", Text, {}, PadTypes, {2, "next page"}};
inline const Value PrevPagePadType{"PrevPagePadType", "", Text, {}, PadTypes, {2, "previous page"}};
inline const Value NextLayoutPadType{"NextLayoutPadType", "", Text, {}, PadTypes, {2, "next layout"}};
inline const Value PrevLayoutPadType{"PrevLayoutPadType", "", Text, {}, PadTypes, {2, "previous layout"}};
// The values: a key name for a "Keyboard" pair, else a button bit.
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

// Display units (tab 1), receiver and remote signals.
inline const Toggle UseMph{"useMph", {}, {1, "speed in mph"}};
inline const Toggle UseDegF{"useDegF", {}, {1, "temperatures in degrees F"}};
inline const Toggle UDPCompatibilityMode{"UDPCompatibilityMode", {}, {1, "UDP Keep Alive"}};
inline const Toggle LegacyNetworkMode{"legacyNetworkMode", {}, {1, "Legacy NetCode"}};
inline const Value DeviceGroup{"deviceGroup", 0, SettingType::Number, Range{0, 3, 1}, {}, {2, "device group"}};

/// The listening port override of one interface ("PortOverride_Interface7"); used when from 2000 to 65000.
inline Value portOverride(int interfaceCode)
{
    return {"PortOverride_Interface" + std::to_string(interfaceCode), 0, SettingType::Number, Range{2000, 65000, 1}};
}

// Instruments.
/// The dial colour of the analog instruments: four numbers 0 to 1 (red, green, blue, opacity); unset is white.
inline const Value AnalogGaugeColor{"AnalogGaugeColor", nullptr, SettingType::Colour, {}, {}, {6, "tacho colour"}};

// Packet decoder options.
inline const Toggle UseAsciiStrings{"useAsciiStrings", {}, {5, "force ASCII"}};
inline const Toggle DisableButtonsInMenu{"DisableButtonsInMenu", {}, {2, "buttons disabled in the game's menus"}};

// Dashboard pages.
/// Tyre pressures in bar instead of psi.
inline const Toggle UseBar{"useBar", {}, {1, "tyre pressures in bar"}};
/// Tyres read worn out at half their wear.
inline const Toggle HalfTyreWear{"halfTyreWear", false, {6, "tyre wear 50 %"}};
inline const Toggle HideShiftIndicator{"HideShiftIndicator", {}, {3, "hide shift indicator"}};
inline const Toggle HideTyreIndicator{"HideTyreIndicator", {}, {3, "hide tyre indicator"}};
inline const Toggle EnableShiftBeep{"EnableShiftBeep", {}, {3, "shift beep"}};
/// The faster beep ("beepfast.wav") instead of the standard one.
inline const Toggle ShiftBeepSoundB{"ShiftBeepSoundB", {}, {3, "sound B"}};
inline const Value ShiftIndicatorBGBrightness{"ShiftIndicatorBGBrightness",
                                              40,
                                              SettingType::Number,
                                              Range{0, 100, 5},
                                              {},
                                              {3, "shift-light background brightness"}};
inline const Value FuelWarningLapsLeft{"FuelWarningLapsLeft", 5,  SettingType::Number,
                                       Range{1, 10, 1},       {}, {3, "fuel warning"}};
inline const Value FuelCriticalLapsLeft{"FuelCriticalLapsLeft", 2,  SettingType::Number,
                                        Range{1, 10, 1},        {}, {3, "fuel critical"}};
inline const Toggle ShowClock{"ShowClock", {}, {1, "clock"}};
inline const Toggle Clock24Hour{"24HourClock", {}, {1, "24 hours"}};
/// The vehicle page laid out for a device held upright.
inline const Toggle UsePortraitForCar{"usePortraitForCar", false};
/// The layout index (0 to 2) the race page and the light heads-up display show.
inline const Value RacePageLayout{"RacePageLayout", 2, SettingType::Number, Range{0, 2, 1}};
inline const Value LiteHudLayout{"LiteHudLayout", 0, SettingType::Number, Range{0, 2, 1}};

// Timing (tab 5).
inline const Value ShowGapRelativeTo{
    "ShowGapRelativeTo",
    0,
    SettingType::Number,
    {},
    {{0, "previous lap"}, {1, "session best"}, {2, "personal best"}, {3, "theoretical best"}},
    {5, "timing"}};
inline const Toggle ReadPBsFromGame{"ReadPBsFromGame", {}, {5, "read personal bests from the game"}};
/// The product link under the timing page's screenshot e-mail (beside MakerWebSite and SupportEmail); a link without an
/// address is left out.
inline const Value MailProductLink{"MailProductLink", "", Text};
inline const Value MailProductLinkText{"MailProductLinkText", "", Text};

// Track map automatic zoom (tab 4): speeds in percent, zooms and marker sizes as factors (the sliders show
// percent).
inline const Toggle ManualMapTracking{"manualMapTracking", {}, {4, "automatic tracking"}};
// Track map page: the view mode (both off: static) and the manual zoom as a factor of the map layer.
inline const Toggle UseAutoTrack{"useAutoTrack"};
inline const Toggle UseAutoOrientation{"useAutoOrientation"};
inline const Value PinchZoomScale{"PinchZoomScale", 1, SettingType::Number};
inline const Value MapMinAutoSpeed{"MapMinAutoSpeed", 30, SettingType::Number,
                                   Range{0, 100, 5},  {}, {4, "minimum, speed"}};
inline const Value MapMaxAutoZoom{"MapMaxAutoZoom",   4,  SettingType::Number,
                                  Range{0.2, 4, 0.1}, {}, {4, "minimum, zoom"}};
inline const Value MapMaxAutoMarker{"MapMaxAutoMarker",   2,  SettingType::Number,
                                    Range{0.2, 1.5, 0.1}, {}, {4, "minimum, car marker"}};
inline const Value MapMaxAutoSpeed{"MapMaxAutoSpeed", 80, SettingType::Number,
                                   Range{0, 100, 5},  {}, {4, "maximum, speed"}};
inline const Value MapMinAutoZoom{"MapMinAutoZoom",   2,  SettingType::Number,
                                  Range{0.2, 4, 0.1}, {}, {4, "maximum, zoom"}};
inline const Value MapMinAutoMarker{"MapMinAutoMarker",   1,  SettingType::Number,
                                    Range{0.2, 1.5, 0.1}, {}, {4, "maximum, car marker"}};

/// The account portal's page `path` under the stored base address `base`: "" unless the base is a text that starts
/// with "https://" (any case) and names a host; trailing slashes of the base are dropped.
std::string accountPortalAddress(const nlohmann::json& base, std::string_view path);

} // namespace velkor::keys
