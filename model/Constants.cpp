/*
 * Turns the integer codes of the header into short texts. Interface codes go through a switch,
 * because two of them share one text; the three state families each index a table of seven names
 * through the shared stateText helper. An unknown interface gives an empty text, while a state
 * code outside its table gives "nil".
 */
#include "model/Constants.h"

#include <array>

namespace velkor {
namespace {

// The range test comes before the cast, since a negative code would become a huge index. With the
// game names, code 2 gives "GAME_INGAME_PLAYING (2)", while -1 and 7 both give "nil".
std::string stateText(const std::array<std::string_view, 7>& names, int code)
{
    if (code < 0 || code >= static_cast<int>(names.size())) {
        return "nil";
    }
    return std::string(names[static_cast<std::size_t>(code)]) + " (" + std::to_string(code) + ")";
}

} // namespace

std::string_view interfaceCodeText(int interfaceCode)
{
    switch (interfaceCode) {
    case INTERFACE_F12016:
        return "F12016";
    case INTERFACE_F12017:
        return "F12017";
    case INTERFACE_F12018:
        return "F12018";
    case INTERFACE_R3E:
        return "R3E";
    case INTERFACE_AC:
        return "AC";
    case INTERFACE_RF2:
        return "RF2";
    case INTERFACE_PCARS:
        return "PCARS";
    case INTERFACE_PCARS2:
    case INTERFACE_PCARS2_SHAREDMEM:
        return "PCARS2";
    case INTERFACE_IR:
        return "IR";
    case INTERFACE_AMS:
        return "AMS";
    case INTERFACE_FM7:
        return "FM7";
    case INTERFACE_ACC:
        return "ACC";
    default:
        return "";
    }
}

std::string gameStateText(int code)
{
    // A name's position is its code, so the order here must follow the GAME_ constants 0 to 6.
    static constexpr std::array<std::string_view, 7> names = {
        "GAME_EXITED",          "GAME_FRONT_END",         "GAME_INGAME_PLAYING",
        "GAME_INGAME_PAUSED",   "GAME_INGAME_RESTARTING", "GAME_INGAME_REPLAY",
        "GAME_FRONT_END_REPLAY"};
    return stateText(names, code);
}

std::string sessionStateText(int code)
{
    static constexpr std::array<std::string_view, 7> names = {
        "SESSION_INVALID",       "SESSION_PRACTICE", "SESSION_TEST",       "SESSION_QUALIFY",
        "SESSION_FORMATION_LAP", "SESSION_RACE",     "SESSION_TIME_ATTACK"};
    return stateText(names, code);
}

std::string raceStateText(int code)
{
    static constexpr std::array<std::string_view, 7> names = {
        "RACESTATE_INVALID",      "RACESTATE_STARTING", "RACESTATE_RACING", "RACESTATE_FINISHED",
        "RACESTATE_DISQUALIFIED", "RACESTATE_RETIRED",  "RACESTATE_DNF"};
    return stateText(names, code);
}

} // namespace velkor
