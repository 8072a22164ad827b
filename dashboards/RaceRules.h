#pragma once

// The race page's rules apart from drawing: the per-game view table, the seven shift lights, the gap and name
// texts of the cars ahead and behind, the clock text and the session badge. Plain C++.

#include "model/Telemetry.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace velkor::dashboards {

/// What the race page shows for a game.
struct RaceView
{
    bool gaps = false;
    bool compound = false;
    bool bias = false;
    bool airTrack = true;
    bool oil = true;
    bool water = true;
    bool aeroBar = true;
    bool transmissionBar = true;
    bool engineBar = true;
    bool drs = false;
    bool fuelMix = false;
    int maxRpmOffset = 0;

    bool operator==(const RaceView&) const = default;
};

/// The view of interface `code`; the defaults for Project CARS, iRacing, none and any unknown code.
RaceView raceView(int code);

/// Thresholds of the four shift light pairs, from the outside in: green (1 and 7), yellow 1 (2 and 6), yellow 2
/// (3 and 5) and red (4). 99999 is never reached.
using ShiftThresholds = std::array<double, 4>;
inline constexpr double kNeverLit = 99999;

/// The thresholds for the model, with maxRPM = model maxRPM + `rpmOffset`; none while that is 0 or less. A game
/// that gives its own shift percentage (above -1) lights by the percentage instead of the revolutions.
std::optional<ShiftThresholds> raceShiftThresholds(const Telemetry& telemetry, int rpmOffset);

/// The sprite frame of each of the seven lights (1 to 3 unlit green, yellow, red; 4 to 6 lit) for `rpm`.
std::array<int, 7> shiftLightFrames(const ShiftThresholds& thresholds, double rpm);
/// The frames of the lights as made: all unlit.
std::array<int, 7> unlitShiftLightFrames();

/// "-" or "+" followed by the gap as a lap time, or "--:--.---" for a negative gap (none to show).
std::string gapText(double gap, char sign);
/// Width scale of the two gap texts: 0.75 when either is above 600 s, 0.85 when either is above 60 s, else 1.
double gapWidthScale(double ahead, double behind);
/// Width scale of a driver name: 0.6 above 16 characters, 0.75 above 12, else 1. Characters, not bytes.
double nameWidthScale(const std::string& utf8Name);
/// Characters of a UTF-8 text (code points; bytes of a broken sequence count one each).
std::size_t utf8Length(const std::string& text);

/// The name of the car at race position `pos`: its raceOrder entry and its player record must both exist.
std::string nameAtPosition(const Telemetry& telemetry, int pos);

/// The time of day of `wallSeconds` (seconds since the epoch) in local time: "%H:%M", or "%I:%M %p".
std::string clockText(std::int64_t wallSeconds, bool is24Hour);

/// The session badge's frame: 1 practice or test, 2 qualifying, 3 race or formation lap, 4 time attack; none for
/// an invalid or unknown session (the frame stays).
std::optional<int> sessionFrame(int sessionState);

} // namespace velkor::dashboards
