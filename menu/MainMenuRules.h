#pragma once

#include <nlohmann/json.hpp>

#include <QPointF>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velkor::menu {

/// One game tile of the main menu: the interface it selects, its frame of "logos.png", the platforms it runs on
/// and the path of its setup page on the maker's web site.
struct GameTile
{
    int interfaceCode;
    int logoFrame;
    std::string_view platformText;
    std::string_view setupPath;
};

/// The ten tiles in the order they are made (alternately upper and lower row). Project CARS, Project CARS 2 read
/// from shared memory and ACC have none.
extern const std::array<GameTile, 10> GAME_TILES;

/// The tile of exactly this interface; null when it has none.
const GameTile* findTile(int interfaceCode);
/// The tile that stands for the interface the frame runs: Project CARS 2 shared memory counts as Project CARS 2.
const GameTile* tileForCurrentInterface(int interfaceCode);
/// The centre of the tile made `index`-th (from 0), in the tile layer's coordinates.
QPointF tileCentre(std::size_t index);

/// The tile layer's height and scales once a game is selected, by half the stage's height.
double tileLayerTargetY(double halfHeight);
QPointF tileLayerTargetScale(double halfHeight);

/// What a selection shows: the waiting text and whether the device-group line belongs to it.
struct SelectionTexts
{
    std::string_view waiting;
    bool showDeviceGroup;
};
SelectionTexts selectionTexts(int interfaceCode);

/// The waiting line after the hub's "WaitingTelemetry" for the frame's interface; `logged` is set for the
/// transmitter text, which the menu also logs.
std::string_view waitingTelemetryText(int interfaceCode, bool* logged = nullptr);

/// The first line of the menu before anything is selected.
inline constexpr std::string_view WAITING_FOR_TRANSMITTER = "Waiting for Transmitter Signal...";
inline constexpr std::string_view WAITING_FOR_GAME_START = "Waiting for game to start...";
inline constexpr std::string_view OFFLINE_TEXT = "Wifi appears to be offline!";

/// "Device Group: " and the stored group plus 1; a missing, non-numeric or negative group counts as 0.
std::string deviceGroupText(const nlohmann::json& storedGroup);

/// The port override that a selection announces: the stored number when it is above 0 (also one the receiver
/// ignores), else nothing.
std::optional<double> announcedPortOverride(const nlohmann::json& stored);

/// The port the port prompt stores for an answer: the answer read as a whole number from 2000 to 65000, else 0
/// (the game's standard port). Blank, letters, fractions and numbers outside the range all give 0.
int portFromAnswer(const QString& answer);

/// A stored count ("AppStartCount"): its whole part, 0 for anything that is not a finite number above 0.
long long storedCount(const nlohmann::json& value);

/// True when the device has no usable network address: none, "0.0.0.0" or "127.0.0.1".
bool isOffline(std::string_view address);

/// The interfaces whose cog menu offers the port prompt (the F1 games and Forza Motorsport 7) and the sender
/// filter (both Project CARS games).
bool offersPortPrompt(int interfaceCode);
bool offersIPFilter(int interfaceCode);

/// The address of `path` on a site whose base address is stored as `base` (a trailing "/" is dropped); "" when
/// no base address is set.
std::string webAddress(const nlohmann::json& base, std::string_view path);

// Paths of the maker's web site and of the cloud service's web site.
inline constexpr std::string_view SUPPORT_PAGE = "/velkor-support";
inline constexpr std::string_view CONTACT_PAGE = "/contact-us";
inline constexpr std::string_view FEATURES_PAGE = "/supported-telemetry-features";
inline constexpr std::string_view RACING_HISTORY_PAGE = "/SessionHistory";

/// The alert for a link whose base address (the setting named) is empty.
inline constexpr std::string_view LINK_NOT_SET_TITLE = "Link Not Set Up";
std::string linkNotSetMessage(std::string_view setting);

} // namespace velkor::menu
