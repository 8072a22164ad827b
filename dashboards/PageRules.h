#pragma once

// Rules the three dashboard pages share: temperature bands, max-rpm offsets, unit and gear texts, the red shift
// conditions, the beep's gates and the clock throttle. Plain C++: no display objects involved.

#include "model/Telemetry.h"
#include "widgets/CornerRules.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velkor::dashboards {

/// Milliseconds without a telemetry update after which a page treats what it shows as stale; a wheel lock-up then
/// ends, so time without data never counts as locked.
inline constexpr std::int64_t STALE_DATA_MS = 1000;

/// The tyre band in the display unit: 70 to 110 °C, 158 to 230 °F.
widgets::TempBand tyreBand(bool useDegF);
/// The brake band for the game and unit: 500 to 800 °C (932 to 1472 °F) for the three F1 games, 300 to 600 °C
/// (572 to 1112 °F) for every other.
widgets::TempBand brakeBand(int interfaceCode, bool useDegF);
/// Revolutions added to the model's maxRPM before every shift threshold: -1500 for F1 2016, -1300 for F1 2017 and
/// F1 2018, 0 otherwise.
int maxRpmOffset(int interfaceCode);
bool isF1Interface(int interfaceCode);

/// "mph" or "km/h".
std::string speedUnitText(bool useMph);
/// "R" for reverse, "N" for neutral, else the gear number.
std::string gearText(int gear);
/// A temperature as its whole part (rounded down) followed by `degree`; "--" when it is not a finite number.
std::string wholeDegreesText(double temperature, const std::string& degree);

/// The light heads-up display's red shift, also the vehicle page's: with maxRPM = model maxRPM + offset above 0,
/// shiftIndicator above 9 x 100 / 13 when the game gives one (above -1), else rpm >= maxRPM - 400.
bool liteRedShift(const Telemetry& telemetry, double rpmOffset);
/// The race page's red (fourth) shift light: with maxRPM as above, shiftIndicator >= 75 when the game gives one,
/// else rpm >= maxRPM - floor(maxRPM x 0.034).
bool raceRedShift(const Telemetry& telemetry, double rpmOffset);

/// The model's part of the beep's gates: above 10 in the display unit, not in the top gear (when the game gives a
/// gear count), starting or racing.
bool beepAllowedByModel(const Telemetry& telemetry);

/// A refresh that runs only when the millisecond clock has gone strictly more than `intervalMs` past the last one;
/// the first check after loading always runs.
class ClockThrottle
{
public:
    explicit ClockThrottle(std::int64_t intervalMs) : interval_(intervalMs) {}

    /// True (and `now` becomes the last refresh) when a refresh is due.
    bool due(std::int64_t nowMs);
    std::optional<std::int64_t> last() const { return last_; }

private:
    std::int64_t interval_;
    std::optional<std::int64_t> last_;
};

} // namespace velkor::dashboards
