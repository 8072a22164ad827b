/*
 * Builds, looks up and resets the session model. Each slot gets a record at construction and null
 * replacements are refused, so lookups need only a range test. A reset swaps in new car records
 * but rewrites the other fields in place, so a raw car pointer can dangle afterwards.
 */
#include "model/Telemetry.h"

#include "base/Log.h"

namespace velkor {

std::shared_ptr<PlayerRecord> newEmptyPlayer()
{
    return std::make_shared<PlayerRecord>();
}

LapTiming* getPlayerTiming(PlayerRecord* car, int lap)
{
    if (car == nullptr) {
        return nullptr;
    }
    auto& timing = car->timing;
    if (auto it = timing.find(lap); it != timing.end()) {
        return &it->second;
    }
    // Tested after the lookup, so a full car still reaches the laps it holds: with 1000 records, a
    // stored lap 5 is returned but a new lap 1001 gives null.
    if (timing.size() >= MAX_TIMING_LAPS) {
        return nullptr;
    }
    return &timing.emplace(lap, LapTiming{}).first->second;
}

PlayerSlots::PlayerSlots()
{
    resetAll();
}

bool PlayerSlots::replace(int slot, std::shared_ptr<PlayerRecord> record)
{
    if (!valid(slot) || !record) {
        return false;
    }
    records_[index(slot)] = std::move(record);
    return true;
}

void PlayerSlots::resetAll()
{
    for (auto& record : records_) {
        record = newEmptyPlayer();
    }
}

bool RaceOrder::set(int pos, int slot)
{
    if (!valid(pos)) {
        return false;
    }
    order_[static_cast<std::size_t>(pos - 1)] = slot;
    return true;
}

void RaceOrder::reset()
{
    for (int pos = 1; pos <= MAX_PLAYERS; ++pos) {
        order_[static_cast<std::size_t>(pos - 1)] = pos;
    }
}

void Telemetry::resetPlayerTelemetry()
{
    logLine("TELEMETRY - resetPlayerTelemetry()");
    player.resetAll();
    timingCount = 0;
}

PlayerRecord* Telemetry::carAtPosition(int position)
{
    const int slot = raceOrder.get(position);
    // Entry 0 at position 3 falls back to slot 3; an entry of 70 is not replaced and gives null.
    return player.get(slot > 0 ? slot : position);
}

void initTelemetry(Telemetry& telemetry, HubState& hub)
{
    logLine("[DP] ------------------ Init Telemetry ------------------");
    telemetry.raceOrder.reset();
    telemetry.resetPlayerTelemetry();
#define VELKOR_RESET_FIELD(type, name, def) telemetry.name = def;
    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_RESET_FIELD)
#undef VELKOR_RESET_FIELD
    hub.lastTrackLen = 0;
    hub.acLastTimeLeft = -1;
}

} // namespace velkor
