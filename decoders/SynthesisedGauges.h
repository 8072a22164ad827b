#pragma once

#include "base/Units.h"
#include "model/Telemetry.h"

#include <cmath>

namespace velkor::decoders {

/// Oil, water and fuel pressures and the oil and water temperatures for formats that send none:
/// they follow the engine speed, so the gauges still move with the car.
inline void synthesiseGaugesFromRpm(Telemetry& t, bool useDegF)
{
    t.oilKPA = std::floor(t.rpm * 0.04);
    t.waterKPA = std::floor(t.rpm * 0.033);
    t.fuelKPA = std::floor(t.rpm * 0.02);
    t.vlOilTempC = 120 + std::floor(t.rpm * 0.002);
    t.vlWaterTempC = 120 + std::floor(t.rpm * 0.0005);
    t.oilTemp = displayTemp(t.vlOilTempC, useDegF);
    t.waterTemp = displayTemp(t.vlWaterTempC, useDegF);
}

} // namespace velkor::decoders
