#pragma once

#include <string_view>

namespace velkor::scenes {

// Scene names of the scene manager.
inline constexpr std::string_view VehiclePage = "vehiclePage";
inline constexpr std::string_view RacePage = "racePage";
inline constexpr std::string_view LiteHudPage = "liteHudPage";
inline constexpr std::string_view TimingPage = "timingPage";
inline constexpr std::string_view GraphPage = "graphPage";
inline constexpr std::string_view MapPage = "mapPage";
/// The developer's track map browser: in no page list, shown only when loaded by name.
inline constexpr std::string_view TestPage = "testPage";
/// The legacy strip chart of the driver's inputs, in no page list: shown only when loaded by this name.
inline constexpr std::string_view GraphPageOrig = "graphPageORIG";
inline constexpr std::string_view MainMenuPage = "mainmenuPage";
inline constexpr std::string_view LoginPage = "loginPage";
inline constexpr std::string_view DataProcessor = "dataprocessor";
/// The relay scene that opens the options overlay; shown as a modal overlay with the page hint.
inline constexpr std::string_view LoadingOptionsPage = "loadingOptionsPage";
inline constexpr std::string_view OptionsPage = "optionsPage";
/// The cloud account's settings overlay, shown over the main menu without parameters.
inline constexpr std::string_view ConfirmDevicePopup = "confirmDevicePopup";

} // namespace velkor::scenes
