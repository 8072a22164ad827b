/*
 * Accumulates the session's and the lap's figures from telemetry and turns them into display
 * texts. A sample first updates the extremes and peaks, then closes the old lap if the lap number
 * changed, and only then counts throttle, so that count belongs to the new lap. The read methods
 * change nothing and convert units from the stored values.
 */
#include "analysis/GraphStats.h"

#include "base/NumberText.h"
#include "base/Units.h"
#include "model/Constants.h"
#include "model/Telemetry.h"

#include <charconv>
#include <cmath>

namespace velkor::analysis {

namespace {

constexpr double kMilesPerKm = 0.625;
constexpr double kFtLbPerNm = 0.738;

} // namespace

// Rounds down in mph: 100 km/h is 62.5 and shows 62.
int GraphStats::displaySpeed(int kph, bool useKph)
{
    return useKph ? kph : floorToInt(kph / 1.6);
}

std::string GraphStats::oneDecimal(double v)
{
    if (!std::isfinite(v))
        return "--";
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 1);
    // A finite number too long for the 64 characters also ends as "--".
    if (result.ec != std::errc())
        return "--";
    return std::string(buf, result.ptr);
}

bool GraphStats::sample(const Telemetry& t)
{
    if (t.lap == lastLapNum_ && t.raceState != RACESTATE_RACING && t.raceState != RACESTATE_STARTING)
        return false;

    const double temps[kWheels] = {t.vlFLTempC, t.vlFRTempC, t.vlRLTempC, t.vlRRTempC};
    for (int w = 0; w < kWheels; ++w) {
        const double v = temps[w];
        // Written as a negation so that NaN is skipped along with zero and negative readings.
        if (!(v > 0) || !std::isfinite(v))
            continue;
        auto& lo = minTemps_[static_cast<std::size_t>(w)];
        auto& hi = maxTemps_[static_cast<std::size_t>(w)];
        if (!lo || v < *lo)
            lo = v;
        if (!hi || v > *hi)
            hi = v;
    }
    // The sample that starts a lap still counts toward the old lap's top speed.
    topSpeed_ = std::max(topSpeed_, t.vlSpeedKPH);
    topSpeedSession_ = std::max(topSpeedSession_, t.vlSpeedKPH);
    // Neutral neither counts nor ends a gear.
    if (t.gear != lastGear_ && t.gear != 0) {
        ++gearChanges_;
        lastGear_ = t.gear;
    }
    if (std::isfinite(t.hp) && t.hp > maxHP_)
        maxHP_ = t.hp;
    if (std::isfinite(t.torque) && t.torque > maxTorque_)
        maxTorque_ = t.torque;
    // A lap without racing samples leaves ftLast_ as it was, which also avoids a division by zero.
    if (t.lap != lastLapNum_) {
        // Whole numbers throughout: 29 of 100 is 29, not the 28 a float product can give.
        if (ftCount_ > 0)
            ftLast_ = ftAt100_ * 100 / ftCount_;
        ftCount_ = 0;
        ftAt100_ = 0;
        topSpeed_ = 0;
        lastLapNum_ = t.lap;
    }
    // Counts samples, not time; a throttle of 99 or more is full.
    if (t.raceState == RACESTATE_RACING) {
        ++ftCount_;
        if (t.throttle >= 99)
            ++ftAt100_;
    }
    // No earlier lap exists on lap 1, and a share of 0 is dropped too, so both show "--".
    if (lastLapNum_ <= 1 || ftLast_ == 0)
        ftLast_.reset();
    return true;
}

void GraphStats::clear()
{
    *this = GraphStats();
}

std::optional<double> GraphStats::minTemp(int wheel, bool useDegF) const
{
    // The range check comes first, so a bad index never reaches the array.
    if (wheel < 0 || wheel >= kWheels || !minTemps_[static_cast<std::size_t>(wheel)])
        return std::nullopt;
    return displayTemp(*minTemps_[static_cast<std::size_t>(wheel)], useDegF);
}

std::optional<double> GraphStats::maxTemp(int wheel, bool useDegF) const
{
    if (wheel < 0 || wheel >= kWheels || !maxTemps_[static_cast<std::size_t>(wheel)])
        return std::nullopt;
    return displayTemp(*maxTemps_[static_cast<std::size_t>(wheel)], useDegF);
}

std::array<GraphStats::Row, GraphStats::kRows> GraphStats::rows(const Telemetry& t, const GraphUnits& u) const
{
    const auto litres = [](double v) { return v > 0 ? oneDecimal(v) + " L" : std::string("--"); };
    std::string distance = "0";
    // A positive odometer wins; otherwise the distance comes from the laps. Lap 3 at progress 0.5
    // on a 4000 m track is 2.5 * 4000 = 10000 m, shown as "10.0" in km.
    if (t.odometerKM > 0) {
        distance = oneDecimal(t.odometerKM * (u.useKph ? 1 : kMilesPerKm));
    } else if (t.lap > 0 && t.lapProgress >= 0) {
        const double metres = ((t.lap - 1) + t.lapProgress) * t.trackLen;
        distance = oneDecimal(metres * (u.useKph ? 0.001 : 0.001 * kMilesPerKm));
    }
    const char* distUnit = u.useKph ? "km" : "mi";
    const char* torqueUnit = u.useKph ? "Nm" : "ft-lb";
    // The order is fixed: the page writes these to table rows 1 to 11 by position.
    return {{
        {"Laps Completed", std::to_string(t.lap >= 1 ? t.lap - 1 : 0)},
        {"Top Speed (Session)", std::to_string(displaySpeed(topSpeedSession_, u.useKph))},
        {"Top Speed (Lap)", std::to_string(displaySpeed(topSpeed_, u.useKph))},
        {"Fuel Use (Last Lap)", litres(t.fuelPerLap)},
        {"Fuel Use (Per Min)", litres(t.fuelPerMin)},
        {"Gear Changes", std::to_string(gearChanges_)},
        {std::string("Distance (") + distUnit + ")", distance},
        {"Rev Limit", numberText(t.maxRPM)},
        {"Lap % at Full Throttle", ftLast_ ? std::to_string(*ftLast_) : std::string("--")},
        {"Peak Power (HP)", maxHP_ != 0 ? oneDecimal(maxHP_) : std::string("--")},
        {std::string("Peak Torque (") + torqueUnit + ")",
         maxTorque_ != 0 ? oneDecimal(maxTorque_ * (u.useKph ? 1 : kFtLbPerNm)) : std::string("--")},
    }};
}

} // namespace velkor::analysis
