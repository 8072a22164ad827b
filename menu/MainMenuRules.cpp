/*
 * Holds the menu's fixed table of tiles and the rules that turn an interface code, a stored
 * setting or a typed answer into a position, a text or a number. The functions keep no state and
 * depend only on their arguments and the constants here. Settings arrive as raw JSON, so the
 * readers check type and range and fall back to a default instead of throwing. The page and its
 * actions can therefore pass in whatever the config holds.
 */
#include "menu/MainMenuRules.h"

#include "base/NumberText.h"
#include "model/Constants.h"

#include <cmath>

namespace velkor::menu {

// The order is also the layout: a tile's index goes into tileCentre(), so moving an entry moves
// its tile. The paths are literals that live as long as the program, which lets the page keep a
// view of one.
const std::array<GameTile, 10> GAME_TILES = {{
    {INTERFACE_AC, 3, "PC", "/velkor-ac"},
    {INTERFACE_AMS, 7, "PC", "/velkor-ams"},
    {INTERFACE_F12016, 4, "PC  PS4  XB1", "/velkor-f1201x"},
    {INTERFACE_F12017, 8, "PC  PS4  XB1", "/velkor-f1201x"},
    {INTERFACE_F12018, 9, "PC  PS4  XB1", "/velkor-f1201x"},
    {INTERFACE_FM7, 10, "PC  XB1", "/velkor-fm7"},
    {INTERFACE_PCARS2, 5, "PC  PS4  XB1", "/velkor-pcars2"},
    {INTERFACE_IR, 6, "PC", "/velkor-ir"},
    {INTERFACE_R3E, 2, "PC", "/velkor-r3e"},
    {INTERFACE_RF2, 1, "PC", "/velkor-rf2"},
}};

namespace {

// The shift is half the pitch, so each lower tile sits midway between two upper positions.
constexpr double kTilePitch = 120;
constexpr double kUpperRowY = -50;
constexpr double kLowerRowY = 110;
constexpr double kLowerRowShift = 60;

} // namespace

// The pointer goes into the constant table, so callers may keep it and must not free it.
const GameTile* findTile(int interfaceCode)
{
    for (const GameTile& tile : GAME_TILES) {
        if (tile.interfaceCode == interfaceCode)
            return &tile;
    }
    return nullptr;
}

const GameTile* tileForCurrentInterface(int interfaceCode)
{
    return findTile(interfaceCode == INTERFACE_PCARS2_SHAREDMEM ? INTERFACE_PCARS2 : interfaceCode);
}

// Even indexes go to the upper row, odd ones to the lower, and each pair shares a k. Index 0 gives
// (-270, -50), index 1 (-210, 110) and index 9 (270, 110). The 2.25 centres both rows taken
// together: x runs from -270 to 270.
QPointF tileCentre(std::size_t index)
{
    const bool lower = index % 2 == 1;
    const double k = static_cast<double>(index / 2);
    const double x = (k - 2.25) * kTilePitch + (lower ? kLowerRowShift : 0);
    return {x, lower ? kLowerRowY : kUpperRowY};
}

// Half of the height beyond 320 is added: 320 gives 130 and 384 gives 162. A smaller half height
// gives less than 130.
double tileLayerTargetY(double halfHeight)
{
    return 130 + (halfHeight - 320) * 0.5;
}

// Below 350 the tiles are squeezed more in height than in width, which leaves room for the texts;
// exactly 350 still gets 0.9.
QPointF tileLayerTargetScale(double halfHeight)
{
    return halfHeight >= 350 ? QPointF(0.9, 0.9) : QPointF(0.85, 0.75);
}

SelectionTexts selectionTexts(int interfaceCode)
{
    switch (interfaceCode) {
    case INTERFACE_F12016:
        return {"Waiting for F1 2016 session to Start...", false};
    case INTERFACE_F12017:
        return {"Waiting for F1 2017 session to Start...", false};
    case INTERFACE_F12018:
        return {"Waiting for F1 2018 session to Start...", false};
    case INTERFACE_RF2:
        return {"Waiting for rFactor 2 session to Start...", true};
    case INTERFACE_AMS:
        return {"Waiting for Auto Mobilista session to Start...", true};
    case INTERFACE_PCARS:
        return {"Waiting for Project CARS session to Start...", false};
    case INTERFACE_PCARS2:
        return {"Waiting for Project CARS 2 session to Start...", true};
    case INTERFACE_FM7:
        return {"Waiting for Forza Motorsport 7 session to Start...", false};
    default: // R3E, AC, IR, ACC and Project CARS 2 shared memory read the companion
        return {"Waiting for VL Transmitter Signal...", true};
    }
}

// Clears `logged` first, so the caller's flag is right on every path. The shared-memory case needs
// its own text here, because selectionTexts() would give it the companion's.
std::string_view waitingTelemetryText(int interfaceCode, bool* logged)
{
    if (logged != nullptr)
        *logged = false;
    switch (interfaceCode) {
    case INTERFACE_F12016:
    case INTERFACE_F12017:
    case INTERFACE_F12018:
    case INTERFACE_RF2:
    case INTERFACE_AMS:
    case INTERFACE_PCARS:
    case INTERFACE_PCARS2:
    case INTERFACE_FM7:
        return selectionTexts(interfaceCode).waiting;
    case INTERFACE_PCARS2_SHAREDMEM:
        return "Waiting for Project CARS 2 (Shared Memory) session to Start...";
    default:
        if (logged != nullptr)
            *logged = true;
        return WAITING_FOR_TRANSMITTER;
    }
}

std::string deviceGroupText(const nlohmann::json& storedGroup)
{
    double group = 0;
    // The type test must come first, since get<double>() throws on a string or null. A stored 2
    // shows as group 3, and a stored -4 as group 1.
    if (storedGroup.is_number() && std::isfinite(storedGroup.get<double>()) && storedGroup.get<double>() > 0)
        group = storedGroup.get<double>();
    return "Device Group: " + numberText(group + 1);
}

// A stored 0, which is what portFromAnswer() gives for the standard port, announces nothing. The
// 2000 to 65000 range is not applied here, so a stored 500 is announced.
std::optional<double> announcedPortOverride(const nlohmann::json& stored)
{
    if (!stored.is_number())
        return std::nullopt;
    const double port = stored.get<double>();
    if (!std::isfinite(port) || port <= 0)
        return std::nullopt;
    return port;
}

int portFromAnswer(const QString& answer)
{
    bool ok = false;
    const double value = answer.trimmed().toDouble(&ok);
    if (!ok || !(value >= 2000 && value <= 65000) || value != std::floor(value))
        return 0;
    return static_cast<int>(value);
}

long long storedCount(const nlohmann::json& value)
{
    if (!value.is_number())
        return 0;
    const double count = value.get<double>();
    // Beyond 2^53 a double no longer counts in ones; a settings file holding more is not a count of app starts.
    if (!std::isfinite(count) || count < 1 || count > 9.0e15)
        return 0;
    // The limits above keep the value within long long; 2.7 becomes 2.
    return static_cast<long long>(count);
}

bool isOffline(std::string_view address)
{
    return address.empty() || address == "0.0.0.0" || address == "127.0.0.1";
}

bool offersPortPrompt(int interfaceCode)
{
    return interfaceCode == INTERFACE_F12016 || interfaceCode == INTERFACE_F12017 ||
           interfaceCode == INTERFACE_F12018 || interfaceCode == INTERFACE_FM7;
}

bool offersIPFilter(int interfaceCode)
{
    return interfaceCode == INTERFACE_PCARS || interfaceCode == INTERFACE_PCARS2;
}

std::string linkNotSetMessage(std::string_view setting)
{
    return "This link is not set up in this build: the setting \"" + std::string(setting) + "\" holds no web address.";
}

std::string webAddress(const nlohmann::json& base, std::string_view path)
{
    if (!base.is_string())
        return {};
    std::string address = base.get<std::string>();
    // Drops all trailing slashes, as the paths bring their own leading one. A base made only of
    // slashes ends up empty and counts as not set.
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    if (address.empty())
        return {};
    return address.append(path);
}

} // namespace velkor::menu
