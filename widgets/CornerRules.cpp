/*
 * Pure functions that turn telemetry numbers into texts, limited percentages and states for the
 * corner widgets. Each handles values that are not finite before converting or comparing them, so
 * a bad reading ends as a placeholder, a limit or an empty result. For remaining life,
 * remainingPercent() comes first and its result goes into lifeState().
 */
#include "widgets/CornerRules.h"

#include "base/Units.h"
#include "widgets/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkor::widgets {

std::string temperatureText(double temperature)
{
    return numberText(temperature) + std::string(kDegreeSymbol);
}

std::string pressureText(double kpa, bool useBar)
{
    if (useBar) {
        if (!std::isfinite(kpa))
            return "-- Bar";
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f Bar", kpa * 0.01);
        return buf;
    }
    // 220 kPa is 31.9 psi and shows as "31 Psi"; a value that has no integer form shows as "--
    // Psi".
    const std::optional<int> psi = checkedFloor(kpa * 0.145037738);
    return (psi ? std::to_string(*psi) : std::string("--")) + " Psi";
}

double drawnWear(double wear, double factor)
{
    const double w = wear * factor;
    // Tested before the clamp, whose comparisons are all false for NaN and would let it through.
    if (std::isnan(w))
        return 0;
    return std::clamp(w, 0.0, 100.0);
}

std::optional<int> remainingPercent(double usedPercent, double modifier)
{
    const double left = 100 - usedPercent * modifier;
    if (std::isnan(left))
        return std::nullopt;
    // Limited before flooring, so a huge or infinite share lands on 0 or 100 instead of failing to convert.
    return checkedFloor(std::clamp(left, 0.0, 100.0));
}

LifeState lifeState(int shown, const LifeThresholds& thresholds, std::optional<bool> warning,
                    std::optional<bool> critical)
{
    // With the default thresholds, 20 % and a critical flag of false skip this state and end as
    // Warning, since 20 is below 65.
    if (critical ? *critical : shown < thresholds.critical)
        return LifeState::Critical;
    if (warning ? *warning : shown < thresholds.warning)
        return LifeState::Warning;
    return LifeState::Normal;
}

SuspensionStep suspensionStep(int shown)
{
    if (shown >= 100)
        return SuspensionStep::Intact;
    if (shown >= 70)
        return SuspensionStep::Worn;
    if (shown >= 40)
        return SuspensionStep::Damaged;
    return SuspensionStep::Critical;
}

std::string_view cornerName(Corner c)
{
    switch (c) {
    case Corner::FL:
        return "FL";
    case Corner::FR:
        return "FR";
    case Corner::RL:
        return "RL";
    case Corner::RR:
        return "RR";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::optional<Corner> cornerFromName(std::string_view name)
{
    // Compares against cornerName(), so both directions share one spelling; case matters, and "fl"
    // finds nothing.
    for (Corner c : kCorners) {
        if (cornerName(c) == name)
            return c;
    }
    return std::nullopt;
}

CornerReadings readCorner(const Telemetry& t, Corner corner)
{
    // The values fill CornerReadings by position. All its fields are double, so a swapped pair
    // would still compile.
    switch (corner) {
    case Corner::FL:
        return {t.flTemp, t.flBrakeTemp, t.flKPA, t.flWear, t.dmgBrakeFL, t.dmgSuspensionFL};
    case Corner::FR:
        return {t.frTemp, t.frBrakeTemp, t.frKPA, t.frWear, t.dmgBrakeFR, t.dmgSuspensionFR};
    case Corner::RL:
        return {t.rlTemp, t.rlBrakeTemp, t.rlKPA, t.rlWear, t.dmgBrakeRL, t.dmgSuspensionRL};
    case Corner::RR:
        return {t.rrTemp, t.rrBrakeTemp, t.rrKPA, t.rrWear, t.dmgBrakeRR, t.dmgSuspensionRR};
    }
    return {};
}

} // namespace velkor::widgets
