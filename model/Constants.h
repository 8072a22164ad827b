#pragma once

#include <string>
#include <string_view>

namespace velkor {

// Identity of this build, sent to the web service and shown on the main menu.
inline constexpr std::string_view APPLICATION_NAME = "VELKOR";
inline constexpr std::string_view VERSION_STRING = "v2.0n";
inline constexpr int VERSION_MAJOR = 2;
inline constexpr int VERSION_MINOR = 0;
inline constexpr int VERSION_REVISION = 14;

// UDP listening ports of the games and of the companion program.
inline constexpr int BROADCAST_PORT = 20015; ///< companion JSON messages (every companion interface)
inline constexpr int F12016_PORT = 20777;    ///< F1 2016, F1 2017, F1 2018
inline constexpr int PCARS_PORT = 5606;      ///< Project CARS and Project CARS 2
inline constexpr int FM7_PORT = 20127;       ///< Forza Motorsport 7

// The selected game interface.
inline constexpr int INTERFACE_NONE = 0;
inline constexpr int INTERFACE_F12016 = 1;
inline constexpr int INTERFACE_R3E = 2;
inline constexpr int INTERFACE_AC = 3;
inline constexpr int INTERFACE_RF2 = 4;
inline constexpr int INTERFACE_IR = 5;
inline constexpr int INTERFACE_AMS = 6;
inline constexpr int INTERFACE_F12017 = 7;
inline constexpr int INTERFACE_PCARS2 = 8;
inline constexpr int INTERFACE_PCARS2_SHAREDMEM = 9;
inline constexpr int INTERFACE_PCARS = 10;
inline constexpr int INTERFACE_F12018 = 11;
inline constexpr int INTERFACE_FM7 = 12;
inline constexpr int INTERFACE_ACC = 13; ///< has a code and a text code but no decoder
inline constexpr int INTERFACE_MAX = 13; ///< highest code; the main menu walks 1..INTERFACE_MAX

// Game state codes (model field gameState).
inline constexpr int GAME_EXITED = 0;
inline constexpr int GAME_FRONT_END = 1;
inline constexpr int GAME_INGAME_PLAYING = 2;
inline constexpr int GAME_INGAME_PAUSED = 3;
inline constexpr int GAME_INGAME_RESTARTING = 4;
inline constexpr int GAME_INGAME_REPLAY = 5;
inline constexpr int GAME_FRONT_END_REPLAY = 6;

// Session type codes (model field sessionState).
inline constexpr int SESSION_INVALID = 0;
inline constexpr int SESSION_PRACTICE = 1;
inline constexpr int SESSION_TEST = 2;
inline constexpr int SESSION_QUALIFY = 3;
inline constexpr int SESSION_FORMATION_LAP = 4;
inline constexpr int SESSION_RACE = 5;
inline constexpr int SESSION_TIME_ATTACK = 6;

// Race state codes of the player's car (model field raceState).
inline constexpr int RACESTATE_INVALID = 0;
inline constexpr int RACESTATE_STARTING = 1;
inline constexpr int RACESTATE_RACING = 2;
inline constexpr int RACESTATE_FINISHED = 3;
inline constexpr int RACESTATE_DISQUALIFIED = 4;
inline constexpr int RACESTATE_RETIRED = 5;
inline constexpr int RACESTATE_DNF = 6;

// Flag colours (model field flag; the pages also use it as the frame of their flag images).
inline constexpr int FLAG_COLOUR_NONE = 0;
inline constexpr int FLAG_COLOUR_GREEN = 1;
inline constexpr int FLAG_COLOUR_BLUE = 2;
inline constexpr int FLAG_COLOUR_WHITE = 3;
inline constexpr int FLAG_COLOUR_YELLOW = 4;
inline constexpr int FLAG_COLOUR_DOUBLE_YELLOW = 5;
inline constexpr int FLAG_COLOUR_BLACK = 6;
inline constexpr int FLAG_COLOUR_CHEQUERED = 7;
inline constexpr int FLAG_COLOUR_RED = 8;

// Page index before any page of the cycle was shown, and the page hints of the options overlay.
inline constexpr int PAGE_FIRST = 0;
inline constexpr int PAGE_CAR = 0; ///< vehicle and race pages
inline constexpr int PAGE_LITEHUD = 2;
inline constexpr int PAGE_TIMING = 3;
inline constexpr int PAGE_GRAPH = 4;
inline constexpr int PAGE_MAP = 5;

// Signal function codes handed to the signal callbacks.
inline constexpr int SIGNAL_VEHICLE_PAGE = 1;
inline constexpr int SIGNAL_RACE_PAGE = 2;
inline constexpr int SIGNAL_LITEHUD_PAGE = 3;
inline constexpr int SIGNAL_TIMING_PAGE = 4;
inline constexpr int SIGNAL_GRAPH_PAGE = 5;
inline constexpr int SIGNAL_MAP_PAGE = 6;
inline constexpr int SIGNAL_NEXT_PAGE = 200;
inline constexpr int SIGNAL_PREV_PAGE = 201;
inline constexpr int SIGNAL_NEXT_LAYOUT = 202;
inline constexpr int SIGNAL_PREV_LAYOUT = 203;

/// Number of car records and running-order entries; companion car counts are capped at it.
inline constexpr int MAX_PLAYERS = 64;

/// Text code of an interface ("F12016", "PCARS2" for both Project CARS 2 codes ...); "" for none or unknown.
std::string_view interfaceCodeText(int interfaceCode);

/// Log names of the state codes, e.g. "GAME_INGAME_PLAYING (2)"; "nil" for a code outside the family.
std::string gameStateText(int code);
std::string sessionStateText(int code);
std::string raceStateText(int code);

} // namespace velkor
