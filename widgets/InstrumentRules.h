#pragma once

// Arithmetic of the dials, the fuel panel, the pedal bars, the brake bias bar and the steering indicator.
// Plain C++: no display objects involved.

#include <optional>
#include <string>

namespace velkor::widgets {

/// Degrees of needle turn per kPa, for every pressure needle: 400 kPa is half a turn. Nothing is clamped.
inline constexpr double kNeedleDegreesPerKpa = 0.45;

/// The needle angle for a pressure; nothing when the pressure is not a finite number (the needle stays).
std::optional<double> pressureNeedleAngle(double kpa);

/// The fuel dial's level needle: a quarter turn anticlockwise from 270 degrees (empty) to 180 (full tank).
class FuelLevelScale
{
public:
    static constexpr double kEmptyAngle = 270;

    /// Takes a new capacity: a positive finite one sets the ratio to 90 / capacity; any other keeps the last.
    void setCapacity(double fuelCap);
    /// Degrees per litre; 0 before the first positive capacity.
    double ratio() const { return ratio_; }
    /// 270 - level x ratio; nothing for a level that is not a finite number.
    std::optional<double> needleAngle(double fuelLevel) const;

private:
    double ratio_ = 0;
};

/// The fuel dial's figure: from 100 litres the whole litres ("123"), below that the level cut (not rounded)
/// to one decimal ("7.2" for 7.25, "7.0" for 7); "--" for a level that is not a finite number.
std::string fuelDialText(double litres);

/// "123 L" from 100 litres up, else "45.3 L".
std::string litresText(double litres);

/// What the fuel panel shows for a tank level and a fuel use per lap.
struct FuelPanelReading
{
    std::string text;
    bool low = false;
    bool critical = false;

    friend bool operator==(const FuelPanelReading&, const FuelPanelReading&) = default;
};

/// Fuel panel limits: laps left that warn and that are critical, and the level that counts as empty.
inline constexpr int kFuelLowLaps = 5;
inline constexpr int kFuelCriticalLaps = 2;
inline constexpr double kFuelEmptyLitres = 0.5;

/// Laps left from level / per-lap use when there is a per-lap figure, else the litres alone.
FuelPanelReading fuelPanelReading(double fuelLevel, double fuelPerLap);

/// The used share the fuel panel hands its level bar: floor((1 - level / capacity) x 100). Nothing when the
/// capacity is 0 or less or any value is not a finite number: the bar then keeps its last drawing.
std::optional<double> fuelUsedPercent(double fuelLevel, double fuelCap);

/// A pedal bar's height from the pedal value (0 to 100): floor(p / 100 x 100 + 1), not clamped; nothing for a
/// value that is not a finite number.
std::optional<int> pedalBarHeight(double pedal);

/// The brake bias bar's texts and marker.
struct BiasReading
{
    std::string front; ///< "F - 56%"
    std::string rear;  ///< "44% - R"
    double markerX = 0;
};

/// Labels from the front share clamped to 0..100 %; the marker at -(share - 0.5) x width from the unclamped
/// share. Nothing for a share that is not a finite number.
std::optional<BiasReading> biasReading(double frontShare, double trackWidth);

/// The steering bar's signed length as a share of half the panel: steering x 0.01 limited to -1..1; nothing
/// for a value that is not a finite number.
std::optional<double> steeringBarScale(double steering);

} // namespace velkor::widgets
