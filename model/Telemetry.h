#pragma once

#include "model/Constants.h"
#include "model/SplitTable.h"
#include "model/TelemetryFields.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace velkor {

/// A game's own track identifier: RaceRoom sends a number, iRacing a text.
using TrackId = std::variant<int, std::string>;

/// Entries in a car's ring of recent world positions (used to smooth the map position).
inline constexpr int RECENT_SAMPLES = 10;

/// Most lap timing records one car may hold. Far above any real race; it only bounds what a stream
/// of bogus lap numbers can allocate.
inline constexpr std::size_t MAX_TIMING_LAPS = 1000;

#define VELKOR_DECLARE_FIELD(type, name, def) type name = def;

/// One car's timing of one lap, kept in the car record's `timing` under the lap number.
struct LapTiming
{
    VELKOR_LAP_TIMING_FIELDS(VELKOR_DECLARE_FIELD)
};

/// Scratch values that writers keep for a car; absent in a fresh record.
struct PlayerRaw
{
    std::optional<int> lastProcessedSector; ///< the sector last handled by single-car or Project CARS timing
    std::optional<int> lastRacePos;         ///< the map page's memory of the position last shown
};

/// One car slot of the model (`player[1..64]`).
struct PlayerRecord
{
    VELKOR_PLAYER_FIELDS(VELKOR_DECLARE_FIELD)

    /// Whole metre of the lap -> millisecond clock at which the car last passed it (race gaps).
    SplitTable split;
    /// Lap number -> lap timing record. A std::map so a record's address stays valid while others are added.
    std::map<int, LapTiming> timing;
    PlayerRaw raw;
    /// Ring of the last world positions; index recentPointer - 1 is the newest.
    std::array<double, RECENT_SAMPLES> recentX{};
    std::array<double, RECENT_SAMPLES> recentZ{};
};

/// A fresh car record with the default values and empty split, timing, raw and rings.
std::shared_ptr<PlayerRecord> newEmptyPlayer();

/// The car's timing record for `lap`, created zeroed on first use; any lap number is a key, 0 included.
/// Returns nullptr (and creates nothing) for a missing car, or when the car already holds MAX_TIMING_LAPS
/// records and `lap` would be a new one.
LapTiming* getPlayerTiming(PlayerRecord* car, int lap);

/// The 64 car slots, numbered 1..64 as the games and pages count them. Every slot always holds a
/// record. Records are shared: one taken with `share` before a reset stays valid as an orphan, no
/// longer reachable from the model.
class PlayerSlots
{
public:
    PlayerSlots();

    static constexpr bool valid(int slot) { return slot >= 1 && slot <= MAX_PLAYERS; }

    /// The record in `slot`, nullptr outside 1..64. Fetch it at each use; never keep the pointer across events.
    PlayerRecord* get(int slot) { return valid(slot) ? records_[index(slot)].get() : nullptr; }
    const PlayerRecord* get(int slot) const { return valid(slot) ? records_[index(slot)].get() : nullptr; }

    /// Shared ownership of the record in `slot` for a holder that must outlive a reset; empty outside 1..64.
    std::shared_ptr<PlayerRecord> share(int slot) const { return valid(slot) ? records_[index(slot)] : nullptr; }

    /// Puts `record` into `slot` (a car left it and a fresh record takes its place). Refuses a bad slot or null.
    bool replace(int slot, std::shared_ptr<PlayerRecord> record);

    /// Replaces all 64 records with fresh ones.
    void resetAll();

private:
    static constexpr std::size_t index(int slot) { return static_cast<std::size_t>(slot - 1); }
    std::array<std::shared_ptr<PlayerRecord>, MAX_PLAYERS> records_;
};

/// The running order: position 1..64 -> slot in `player`; 0 marks an empty position.
class RaceOrder
{
public:
    RaceOrder() { reset(); }

    static constexpr bool valid(int pos) { return pos >= 1 && pos <= MAX_PLAYERS; }

    /// The slot at position `pos`; 0 outside 1..64.
    int get(int pos) const { return valid(pos) ? order_[static_cast<std::size_t>(pos - 1)] : 0; }

    /// Stores `slot` at position `pos`; false (and nothing stored) outside 1..64. The slot is checked by readers.
    bool set(int pos, int slot);

    /// Identity order: position i holds slot i.
    void reset();

private:
    std::array<int, MAX_PLAYERS> order_{};
};

/// Everything the system knows about the session in progress. Owned by the hub, written in place by
/// the decoders and handed by reference to every callback; never copied.
struct Telemetry
{
    Telemetry() = default;
    Telemetry(const Telemetry&) = delete;
    Telemetry& operator=(const Telemetry&) = delete;

    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_DECLARE_FIELD)
    VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_DECLARE_FIELD)

    PlayerSlots player;
    RaceOrder raceOrder;

    /// Replaces the 64 car records with fresh ones and sets timingCount to 0; raceOrder stays.
    void resetPlayerTelemetry();

    /// The car at race position `pos`: player[raceOrder[pos]], or player[pos] when that entry is 0 or less.
    /// nullptr when neither names a slot 1..64.
    PlayerRecord* carAtPosition(int position);

    /// Hands signal function `func` to the signal callbacks when `grp` is this device's group.
    /// The hub installs the handler; without one nothing happens.
    void processSignalFunc(int grp, int func) const
    {
        if (signalFuncHandler_) {
            signalFuncHandler_(grp, func);
        }
    }

    using SignalFuncHandler = std::function<void(int grp, int func)>;
    void setSignalFuncHandler(SignalFuncHandler handler) { signalFuncHandler_ = std::move(handler); }

private:
    SignalFuncHandler signalFuncHandler_;
};

#undef VELKOR_DECLARE_FIELD

/// Hub state that the decoders share: the unit choice, this device's button group, and the two
/// decoder memories that every initTelemetry resets.
struct HubState
{
    bool useKph = true;
    bool useDegF = false;
    int deviceGroup = 0;        ///< 0..3; the settings refresh maps a missing or negative value to 0
    double lastTrackLen = 0;    ///< track length last looked up for track identification
    double acLastTimeLeft = -1; ///< Assetto Corsa time left of the previous update
};

/// Puts the model back to its defaults: identity raceOrder, 64 fresh car records, every field of the
/// reset list at its default (lapDelta absent), and the hub's lastTrackLen 0 and acLastTimeLeft -1.
/// sessionID, carClassID and pitSchedule are kept.
void initTelemetry(Telemetry& telemetry, HubState& hub);

} // namespace velkor
