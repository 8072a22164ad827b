#pragma once

#include <string>

namespace velkor {
struct FrameContext;
}

namespace velkor::dashboards {

struct VehicleCar;

/// What the vehicle page shows for one game in one orientation.
struct VehicleView
{
    bool steering = true;            ///< steering ruler and pointer
    bool temperatures = true;        ///< ambient and track figures with their captions
    bool raisedTemperatures = false; ///< the figures and captions moved up (AC, ACC, iRacing)
    bool brakes = true;              ///< brake discs and their texts
    bool absLamp = true;             ///< the TCS and ESC lamps show in every view
    bool names = true;               ///< car and track names
    bool tyreCompound = false;
    bool brakeBias = false;
    bool pressures = true;
    bool grip = false;
    bool tyreTemperatures = true;
    int maxRpmOffset = 0;
    /// The log line of the game's own view ("" for the games that keep the baseline).
    std::string logLine;

    bool operator==(const VehicleView&) const = default;
};

/// The view of `interfaceCode`: the baseline with the game's differences; in portrait none of the side-panel
/// elements shows, whatever the game says.
VehicleView vehicleView(int interfaceCode, bool portrait);

/// Shows and hides the elements as `view` says and places the temperature figures.
void applyVehicleView(VehicleCar& car, const FrameContext& g, const VehicleView& view);

/// The temperature figures and captions at their places: the element table's, or raised.
void placeTemperatureFigures(VehicleCar& car, const FrameContext& g, bool raised);

} // namespace velkor::dashboards
