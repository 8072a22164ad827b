#pragma once

// Rules every corner widget shares (corner panel, tyre diagram, brake and suspension panels) and the
// remaining-life rule of the level bar and the wear boxes. Plain C++: no display objects involved.

#include "model/Telemetry.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkor::widgets {

/// The degree sign the temperature texts end with.
inline constexpr std::string_view kDegreeSymbol = "\xC2\xB0";

/// Where a temperature lies against a band.
enum class Band
{
    Cold,
    Normal,
    Hot
};

/// A temperature band: above `high` is hot, below `low` cold, anything else (both bounds included) normal.
struct TempBand
{
    double low = 0;
    double high = 0;

    /// A value that compares with nothing (NaN) counts as normal.
    Band of(double temperature) const
    {
        if (temperature > high)
            return Band::Hot;
        if (temperature < low)
            return Band::Cold;
        return Band::Normal;
    }
};

/// The bands a widget starts with; the pages replace them for the unit and the game.
inline constexpr TempBand kDefaultTyreBand{70, 110};
inline constexpr TempBand kDefaultBrakeBand{300, 600};

/// "85°", "85.5°": the model's value (already in the display unit) followed by the degree sign.
std::string temperatureText(double temperature);

/// Tyre pressure from kPa: "1.85 Bar" (two decimals) with the bar unit, else "26 Psi" (rounded down).
std::string pressureText(double kpa, bool useBar);

/// The factor applied to tyre wear: 2 with half tyre wear (a tyre reads worn out at 50 %), else 1.
constexpr double wearFactor(bool halfWear)
{
    return halfWear ? 2.0 : 1.0;
}

/// Tyre wear as drawn: wear x factor, limited to 0..100 (an unreadable value draws as 0).
double drawnWear(double wear, double factor);

/// The state of a remaining share.
enum class LifeState
{
    Normal,
    Warning,
    Critical
};

/// Thresholds of the remaining-life rule: shown percentages strictly below them are in that state.
struct LifeThresholds
{
    double warning = 65;
    double critical = 25;
};

/// Remaining-life rule, step 1: floor(100 - used x modifier) limited to 0..100. Nothing for a product that is
/// not a number (the caller keeps its last drawing).
std::optional<int> remainingPercent(double usedPercent, double modifier = 1);

/// Remaining-life rule, step 4: a flag that is given decides its state alone (false rules it out), a missing
/// one leaves it to the threshold; critical is tested before warning.
LifeState lifeState(int shown, const LifeThresholds& thresholds = {}, std::optional<bool> warning = std::nullopt,
                    std::optional<bool> critical = std::nullopt);

/// The four colour steps of the suspension boxes, by remaining percentage.
enum class SuspensionStep
{
    Intact,   ///< 100
    Worn,     ///< 70 to 99
    Damaged,  ///< 40 to 69
    Critical, ///< 0 to 39
};

SuspensionStep suspensionStep(int shown);

/// The cross over a shock absorber shows from this remaining percentage down.
inline constexpr int kSuspensionDestroyed = 10;

/// The four corners of the car.
enum class Corner
{
    FL,
    FR,
    RL,
    RR
};

inline constexpr Corner kCorners[] = {Corner::FL, Corner::FR, Corner::RL, Corner::RR};

constexpr bool isRightHand(Corner c)
{
    return c == Corner::FR || c == Corner::RR;
}

constexpr bool isFront(Corner c)
{
    return c == Corner::FL || c == Corner::FR;
}

/// Where a corner sits in a four-corner widget: right-hand corners to the right, front corners at the top.
struct CornerPoint
{
    double x = 0;
    double y = 0;
};

constexpr CornerPoint cornerPoint(Corner c, double xGap, double yGap)
{
    return {isRightHand(c) ? xGap : -xGap, isFront(c) ? -yGap : yGap};
}

/// "FL", "FR", "RL", "RR".
std::string_view cornerName(Corner c);
/// The corner named "FL", "FR", "RL" or "RR"; nothing for any other text.
std::optional<Corner> cornerFromName(std::string_view name);

/// The model's fields of one corner.
struct CornerReadings
{
    double tyreTemp = 0;         ///< flTemp ...
    double brakeTemp = 0;        ///< flBrakeTemp ...
    double kpa = 0;              ///< flKPA ...
    double wear = 0;             ///< flWear ...
    double brakeDamage = 0;      ///< dmgBrakeFL ...
    double suspensionDamage = 0; ///< dmgSuspensionFL ...
};

CornerReadings readCorner(const Telemetry& telemetry, Corner corner);

} // namespace velkor::widgets
