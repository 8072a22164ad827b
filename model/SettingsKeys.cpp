/*
 * Gathers the typed keys of the header into one table of uniform rows, and answers questions about
 * a setting by its name or its row. Two spec overloads convert toggles and values, makeTable lists
 * the rows, and settingsTable keeps the single copy that findSetting searches. hasType then checks
 * a JSON value against a row's type. accountPortalAddress stands apart from the table and builds a
 * page address from a stored base.
 */
#include "model/SettingsKeys.h"

#include <algorithm>

namespace velkor::keys {
namespace {

// The row's name is a view into the key's own string, so the key must outlive the row; the
// header's keys are static objects and do. A toggle without a fallback leaves the row's default
// null: UseMph gets null and is not stored on first read, while HalfTyreWear gets false and is.
SettingSpec spec(const Toggle& key)
{
    SettingSpec s;
    s.name = key.name;
    s.type = SettingType::Toggle;
    if (key.fallback)
        s.fallback = *key.fallback;
    s.storedOnFirstRead = key.fallback.has_value();
    s.place = key.place;
    return s;
}

// Leaves storedOnFirstRead at false, since an absent value is never written back by reading it.
SettingSpec spec(const Value& key)
{
    SettingSpec s;
    s.name = key.name;
    s.type = key.type;
    s.fallback = key.fallback;
    s.range = key.range;
    s.choices = key.choices;
    s.place = key.place;
    return s;
}

std::vector<SettingSpec> makeTable()
{
    // Every key once; a key that is not listed here is read and stored by its bare name.
    return {
        spec(DefaultPlayerName),
        spec(LoginEmail),
        spec(WindowedMode),
        spec(FontText),
        spec(FontNumeric),
        spec(FontLapTimes),
        spec(FontGear),
        spec(AppStartCount),
        spec(MakerWebSite),
        spec(CloudServiceEndpoint),
        spec(CloudDevelopmentEndpoint),
        spec(CloudDeveloperAccount),
        spec(CloudDeviceSeed),
        spec(CloudDeviceIdKey),
        spec(CloudChecksumStart),
        spec(CloudChecksumModulus),
        spec(OldCredentialEmail),
        spec(OldCredentialPassword),
        spec(OldCredentialOffsets),
        spec(CloudWebSite),
        spec(DeviceName),
        spec(ProductWebPage),
        spec(AppStoreIdIos),
        spec(AppStoreIdAndroid),
        spec(SupportEmail),
        spec(IPFilter),
        spec(AppRated),
        spec(DeviceConfirmed),
        spec(DisableVLCloudSync),
        spec(TipSwipeLiteHud),
        spec(TipSwipeRacePage),
        spec(TipShiftBeep),
        spec(TipWinAvailable),
        spec(TipGettingLagPCARS2),
        spec(HidePageVehicle),
        spec(HidePageRace),
        spec(HidePageLiteHud),
        spec(HidePageTiming),
        spec(HidePageGraph),
        spec(HidePageMap),
        spec(VehiclePagePadType),
        spec(RacePagePadType),
        spec(LiteHudPagePadType),
        spec(TimingPagePadType),
        spec(GraphPagePadType),
        spec(MapPagePadType),
        spec(NextPagePadType),
        spec(PrevPagePadType),
        spec(NextLayoutPadType),
        spec(PrevLayoutPadType),
        spec(VehiclePagePadValue),
        spec(RacePagePadValue),
        spec(LiteHudPagePadValue),
        spec(TimingPagePadValue),
        spec(GraphPagePadValue),
        spec(MapPagePadValue),
        spec(NextPagePadValue),
        spec(PrevPagePadValue),
        spec(NextLayoutPadValue),
        spec(PrevLayoutPadValue),
        spec(UseMph),
        spec(UseDegF),
        spec(UDPCompatibilityMode),
        spec(LegacyNetworkMode),
        spec(DeviceGroup),
        spec(AnalogGaugeColor),
        spec(UseAsciiStrings),
        spec(DisableButtonsInMenu),
        spec(UseBar),
        spec(HalfTyreWear),
        spec(HideShiftIndicator),
        spec(HideTyreIndicator),
        spec(EnableShiftBeep),
        spec(ShiftBeepSoundB),
        spec(ShiftIndicatorBGBrightness),
        spec(FuelWarningLapsLeft),
        spec(FuelCriticalLapsLeft),
        spec(ShowClock),
        spec(Clock24Hour),
        spec(UsePortraitForCar),
        spec(RacePageLayout),
        spec(LiteHudLayout),
        spec(ShowGapRelativeTo),
        spec(ReadPBsFromGame),
        spec(MailProductLink),
        spec(MailProductLinkText),
        spec(ManualMapTracking),
        spec(UseAutoTrack),
        spec(UseAutoOrientation),
        spec(PinchZoomScale),
        spec(MapMinAutoSpeed),
        spec(MapMaxAutoZoom),
        spec(MapMaxAutoMarker),
        spec(MapMaxAutoSpeed),
        spec(MapMinAutoZoom),
        spec(MapMinAutoMarker),
    };
}

} // namespace

const std::vector<SettingSpec>& settingsTable()
{
    // Built on the first call and constant from then on, so the row pointers that findSetting
    // returns stay valid until the program ends.
    static const std::vector<SettingSpec> table = makeTable();
    return table;
}

const SettingSpec* findSetting(std::string_view name)
{
    const std::vector<SettingSpec>& table = settingsTable();
    // The match is exact, including case, and uses the stored name rather than the C++ identifier:
    // "useMph" is found, "UseMph" is not.
    const auto it = std::find_if(table.begin(), table.end(), [name](const SettingSpec& s) { return s.name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::string_view typeName(SettingType type)
{
    switch (type) {
    case SettingType::Toggle:
        return "toggle";
    case SettingType::Number:
        return "number";
    case SettingType::Text:
        return "text";
    case SettingType::Colour:
        return "colour";
    case SettingType::Numbers:
        return "list of numbers";
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above.
    return "?";
}

// Checks the JSON type alone, not the row's range or choices: 50 passes for FuelWarningLapsLeft
// although its slider ends at 10.
bool hasType(const SettingSpec& spec, const nlohmann::json& value)
{
    switch (spec.type) {
    case SettingType::Toggle:
        // Toggles keep the script-era rule: any stored value counts (see isOn).
        return !value.is_null();
    case SettingType::Number:
        // A button value of a "Keyboard" pair is a key name.
        return value.is_number() || (value.is_string() && spec.name.ends_with("PadValue"));
    case SettingType::Text:
        return value.is_string();
    case SettingType::Colour:
        // The size test makes opacity mandatory: three numbers are refused even if each is valid.
        // The components are not held to 0 to 1 here.
        return value.is_array() && value.size() == 4 &&
               std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
    case SettingType::Numbers:
        // An empty list passes, because all_of is true when there is nothing to test.
        return value.is_array() &&
               std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
    }
    return false;
}

std::string accountPortalAddress(const nlohmann::json& base, std::string_view path)
{
    if (!base.is_string())
        return {};
    std::string address = base.get<std::string>();
    // Stripping comes before the length test, so a base of just the scheme shrinks from 8
    // characters to 6 and is refused as having no host.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    constexpr std::string_view scheme = "https://";
    if (address.size() <= scheme.size())
        return {};
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        // Folds ASCII letters only, independent of the locale, and only for the comparison; the
        // returned address keeps the case it was stored in.
        const char c = address[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != scheme[i])
            return {};
    }
    // The length test above guarantees that this index exists. A third slash here would mean an
    // empty host name.
    if (address[scheme.size()] == '/')
        return {};
    // The path is appended unchanged and the base has lost its trailing slashes, so the path must
    // bring its own leading slash or it would run into the host name.
    return address.append(path);
}

} // namespace velkor::keys
