#pragma once

#include "model/Telemetry.h"

#include <nlohmann/json.hpp>

namespace velkor {

/// The whole model as JSON, every field under its own name: absent fields are left out, `player` is an
/// array of the 64 records (slot 1 first), `raceOrder` an array of 64 slots (position 1 first), a car's
/// `timing` and `split` are objects keyed by lap number and metre.
nlohmann::json toJson(const Telemetry& telemetry);
nlohmann::json toJson(const PlayerRecord& car);
nlohmann::json toJson(const LapTiming& timing);

} // namespace velkor
