/*
 * Turns the game code, the unit setting and telemetry values into bands, texts and yes-or-no
 * answers. The free functions keep no state and can be called in any order; only the throttle
 * remembers its last refresh. Both red shift tests take their effective maximum from one helper
 * and answer no when it yields nothing.
 */
#include "dashboards/PageRules.h"

#include "base/Units.h"
#include "model/Constants.h"

#include <cmath>

namespace velkor::dashboards {

namespace {
constexpr widgets::TempBand kTyreC{70, 110};
constexpr widgets::TempBand kTyreF{158, 230};
constexpr widgets::TempBand kBrakeC{300, 600};
constexpr widgets::TempBand kBrakeF{572, 1112};
constexpr widgets::TempBand kF1BrakeC{500, 800};
constexpr widgets::TempBand kF1BrakeF{932, 1472};

/// maxRPM + offset, or nothing when that sum is not above 0 (no shift threshold then).
std::optional<double> shiftMaxRpm(const Telemetry& t, double rpmOffset)
{
    const double maxRpm = t.maxRPM + rpmOffset;
    // Written as a negation so that a NaN sum is turned away as well.
    if (!(maxRpm > 0))
        return std::nullopt;
    return maxRpm;
}
} // namespace

widgets::TempBand tyreBand(bool useDegF)
{
    return useDegF ? kTyreF : kTyreC;
}

bool isF1Interface(int interfaceCode)
{
    return interfaceCode == INTERFACE_F12016 || interfaceCode == INTERFACE_F12017 || interfaceCode == INTERFACE_F12018;
}

widgets::TempBand brakeBand(int interfaceCode, bool useDegF)
{
    if (isF1Interface(interfaceCode))
        return useDegF ? kF1BrakeF : kF1BrakeC;
    return useDegF ? kBrakeF : kBrakeC;
}

int maxRpmOffset(int interfaceCode)
{
    switch (interfaceCode) {
    case INTERFACE_F12016:
        return -1500;
    case INTERFACE_F12017:
    case INTERFACE_F12018:
        return -1300;
    default:
        return 0;
    }
}

std::string speedUnitText(bool useMph)
{
    return useMph ? "mph" : "km/h";
}

std::string gearText(int gear)
{
    if (gear == -1)
        return "R";
    if (gear == 0)
        return "N";
    return std::to_string(gear);
}

std::string wholeDegreesText(double temperature, const std::string& degree)
{
    const std::optional<int> whole = checkedFloor(temperature);
    if (!whole)
        return "--";
    return std::to_string(*whole) + degree;
}

bool liteRedShift(const Telemetry& t, double rpmOffset)
{
    const std::optional<double> maxRpm = shiftMaxRpm(t, rpmOffset);
    if (!maxRpm)
        return false;
    // The limit is about 69.23, so 69 is not red and 70 is. A value of 0 still counts as given and
    // keeps the rpm rule out.
    if (t.shiftIndicator > -1)
        return t.shiftIndicator > 9.0 * 100.0 / 13.0;
    return t.rpm >= *maxRpm - 400;
}

bool raceRedShift(const Telemetry& t, double rpmOffset)
{
    const std::optional<double> maxRpm = shiftMaxRpm(t, rpmOffset);
    if (!maxRpm)
        return false;
    if (t.shiftIndicator > -1)
        return t.shiftIndicator >= 75;
    // With a maximum of 8100 the margin is floor(275.4) = 275, so red starts at 7825.
    return t.rpm >= *maxRpm - std::floor(*maxRpm * 0.034);
}

bool beepAllowedByModel(const Telemetry& t)
{
    if (t.speed <= 10)
        return false;
    if (t.numGears > 0 && t.gear >= t.numGears)
        return false;
    return t.raceState == RACESTATE_STARTING || t.raceState == RACESTATE_RACING;
}

bool ClockThrottle::due(std::int64_t nowMs)
{
    // A refused check leaves last_ alone, so the wait runs from the last accepted one: with an
    // interval of 1000 and a refresh at 5000, 6000 is refused and 6001 passes.
    if (last_ && nowMs - *last_ <= interval_)
        return false;
    last_ = nowMs;
    return true;
}

} // namespace velkor::dashboards
