/*
 * Turns the telemetry model into a JSON tree, working from the whole model down through cars to
 * laps. The toJson overloads call one another for nested records, and field-list macros feed the
 * flat members through put. Overload resolution on the member's type then decides how put stores
 * the value.
 */
#include "model/TelemetryJson.h"

#include <string>

namespace velkor {
namespace {

using nlohmann::json;

// Fallback for plain values; the overloads below are more specialised and win for optionals and
// track ids.
template <typename T> void put(json& j, const char* name, const T& value)
{
    j[name] = value;
}

// An empty optional writes no key at all, not a null.
template <typename T> void put(json& j, const char* name, const std::optional<T>& value)
{
    if (value) {
        j[name] = *value;
    }
}

void put(json& j, const char* name, const TrackId& value)
{
    // Stores the alternative the variant currently holds, so the JSON type can differ between
    // track ids.
    std::visit([&](const auto& v) { j[name] = v; }, value);
}

template <typename V> json keyedByNumber(const std::map<int, V>& map)
{
    // Starting from an explicit object makes an empty map come out as {} instead of null.
    json j = json::object();
    for (const auto& [key, value] : map) {
        if constexpr (std::is_same_v<V, LapTiming>) {
            j[std::to_string(key)] = toJson(value);
        } else {
            j[std::to_string(key)] = value;
        }
    }
    return j;
}

} // namespace

// The member name becomes the JSON key, so renaming a field changes the output. Expansion needs
// locals called j and source.
#define VELKOR_PUT_FIELD(type, name, def) put(j, #name, source.name);

json toJson(const LapTiming& source)
{
    json j = json::object();
    VELKOR_LAP_TIMING_FIELDS(VELKOR_PUT_FIELD)
    return j;
}

json toJson(const PlayerRecord& source)
{
    json j = json::object();
    VELKOR_PLAYER_FIELDS(VELKOR_PUT_FIELD)
    json split = json::object();
    source.split.forEach([&split](int metre, double stamp) { split[std::to_string(metre)] = stamp; });
    j["split"] = std::move(split);
    j["timing"] = keyedByNumber(source.timing);
    json raw = json::object();
    put(raw, "lastProcessedSector", source.raw.lastProcessedSector);
    put(raw, "lastRacePos", source.raw.lastRacePos);
    j["raw"] = std::move(raw);
    j["recentX"] = source.recentX;
    j["recentZ"] = source.recentZ;
    return j;
}

json toJson(const Telemetry& source)
{
    json j = json::object();
    VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_PUT_FIELD)
    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_PUT_FIELD)
    json players = json::array();
    json order = json::array();
    for (int i = 1; i <= MAX_PLAYERS; ++i) {
        players.push_back(toJson(*source.player.get(i)));
        order.push_back(source.raceOrder.get(i));
    }
    j["player"] = std::move(players);
    j["raceOrder"] = std::move(order);
    return j;
}

#undef VELKOR_PUT_FIELD

} // namespace velkor
