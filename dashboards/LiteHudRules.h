#pragma once

// The light heads-up display's rules apart from drawing: the per-game view table, the fuel block's state and
// text, the 13 shift lights with their stage, the counters' texts, the session label and the geometry that
// follows the stage's size. Plain C++.

#include "model/Telemetry.h"

#include <array>
#include <optional>
#include <string>

namespace velkor::dashboards {

/// What the light heads-up display shows for a game.
struct LiteHudView
{
    std::string name; ///< logged after "setViewFor"; empty for the games that keep the defaults
    bool gaps = false;
    bool headlights = false;
    bool handbrake = false;
    int maxRpmOffset = 0;

    bool operator==(const LiteHudView&) const = default;
};

LiteHudView liteHudView(int interfaceCode);

enum class FuelState
{
    Normal,
    Warning,
    Critical,
};

struct FuelBlock
{
    FuelState state = FuelState::Normal;
    std::string text;
};

/// The fuel block for `fuelLevel` litres with `fuelPerLap` litres a lap (0 or less: none measured yet).
FuelBlock liteFuelBlock(double fuelLevel, double fuelPerLap, double warnLaps, double critLaps);
/// "Lean", "Standard", "Rich", "Max" for 0 to 3, else "".
std::string liteFuelMixText(int fuelMix);
/// The fuel box of the analog cluster: whole litres (floored) from 10 up, else one decimal.
std::string fuelBoxText(double fuelLevel);

enum class ShiftStage
{
    Normal,
    Yellow,
    Red,
};

inline constexpr int kLiteShiftLights = 13;

/// The stage and the sprite frame of each light: 1 to 3 unlit (positions 1-5, 6-9, 10-13), 4 to 6 lit in the
/// normal, yellow and red stage.
struct LiteShift
{
    ShiftStage stage = ShiftStage::Normal;
    std::array<int, kLiteShiftLights> frames{};
};

/// The lights for the model with maxRPM + `rpmOffset` as the effective maximum; none while that is 0 or less.
std::optional<LiteShift> liteShift(const Telemetry& telemetry, int rpmOffset);
/// The unlit frame of light `i` (1 to 13).
int unlitLiteFrame(int i);

/// "pos / numPlayers", "pos" alone, or "--".
std::string positionText(int pos, int numPlayers);
/// "lap / numLaps" or "lap" alone.
std::string lapText(int lap, int numLaps);
/// The session label: "RACE" (races of games without gaps; empty with gaps), "PRAC", "TEST", "QUAL", "TIME" or "".
std::string sessionLabel(int sessionState, bool showDeltas);

/// Widest the names and counters may be drawn on a stage `stageWidth` wide (274 at 960).
double liteTextRoom(double stageWidth);
/// Distance between two shift lights (72 at 960 wide).
double liteShiftPitch(double stageWidth);
/// The gear digit's y: 20, or lower on a stage less than 640 high.
double liteGearY(double stageHeight);

} // namespace velkor::dashboards
