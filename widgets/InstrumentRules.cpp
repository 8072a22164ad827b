/*
 * Turns raw readings into needle angles, bar lengths and texts, each worked out from its arguments
 * alone. Only FuelLevelScale keeps state: setCapacity stores the degrees per litre that
 * needleAngle later applies. Functions returning an optional leave it empty for input they cannot
 * use, so callers must test it before drawing.
 */
#include "widgets/InstrumentRules.h"

#include "base/Units.h"
#include "widgets/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkor::widgets {

std::optional<double> pressureNeedleAngle(double kpa)
{
    if (!std::isfinite(kpa))
        return std::nullopt;
    return kpa * kNeedleDegreesPerKpa;
}

void FuelLevelScale::setCapacity(double fuelCap)
{
    if (std::isfinite(fuelCap) && fuelCap > 0)
        ratio_ = 90 / fuelCap;
}

std::optional<double> FuelLevelScale::needleAngle(double fuelLevel) const
{
    // A 60 litre tank gives a ratio of 1.5, so 20 litres stand at 270 - 30 = 240. Testing the
    // result also catches a product that overflows.
    const double angle = kEmptyAngle - fuelLevel * ratio_;
    if (!std::isfinite(angle))
        return std::nullopt;
    return angle;
}

std::string fuelDialText(double litres)
{
    if (!std::isfinite(litres))
        return "--";
    if (litres >= 100) {
        const std::optional<int> whole = checkedFloor(litres);
        return whole ? std::to_string(*whole) : numberText(std::floor(litres));
    }
    // Cut in decimal, not in binary: 7.3 x 10 may land just below 73 and lose its tenth.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9f", litres);
    std::string text = buf;
    // Keeps the point and one digit: 7.25 prints as "7.250000000" and is cut to "7.2".
    text.resize(text.find('.') + 2);
    return text;
}

std::string litresText(double litres)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, litres >= 100 ? "%.0f L" : "%.1f L", litres);
    return buf;
}

FuelPanelReading fuelPanelReading(double fuelLevel, double fuelPerLap)
{
    // Written as a negation so that NaN also lands here; the level test below treats NaN as empty
    // the same way.
    if (!(fuelPerLap > 0))
        return {litresText(fuelLevel), false, false};
    if (!(fuelLevel > kFuelEmptyLitres))
        return {"Empty!", false, true};
    const std::optional<int> laps = checkedFloor(fuelLevel / fuelPerLap);
    if (!laps) // more laps than an int holds: plenty
        return {litresText(fuelLevel), false, false};
    FuelPanelReading r;
    // Critical excludes low: 10 litres at 4 a lap is 2 laps, critical; at 3 a lap it is 3 laps,
    // low.
    r.critical = *laps <= kFuelCriticalLaps;
    r.low = !r.critical && *laps <= kFuelLowLaps;
    if (*laps == 0)
        r.text = "< 1 Lap";
    else if (r.low || r.critical)
        r.text = "~" + std::to_string(*laps) + (*laps == 1 ? " Lap" : " Laps");
    else
        r.text = litresText(fuelLevel);
    return r;
}

std::optional<double> fuelUsedPercent(double fuelLevel, double fuelCap)
{
    if (!std::isfinite(fuelCap) || fuelCap <= 0)
        return std::nullopt;
    const std::optional<int> used = checkedFloor((1 - fuelLevel / fuelCap) * 100);
    if (!used)
        return std::nullopt;
    return *used;
}

std::optional<int> pedalBarHeight(double pedal)
{
    return checkedFloor(pedal / 100 * 100 + 1);
}

std::optional<BiasReading> biasReading(double frontShare, double trackWidth)
{
    if (!std::isfinite(frontShare))
        return std::nullopt;
    // Only the labels use the clamped figure. A share of 0.56 on a 200 wide track puts the marker
    // at about -12.
    const double percent = std::clamp(frontShare * 100, 0.0, 100.0);
    return BiasReading{"F - " + numberText(percent) + "%", numberText(100 - percent) + "% - R",
                       -(frontShare - 0.5) * trackWidth};
}

std::optional<double> steeringBarScale(double steering)
{
    if (!std::isfinite(steering))
        return std::nullopt;
    return std::clamp(steering * 0.01, -1.0, 1.0);
}

} // namespace velkor::widgets
