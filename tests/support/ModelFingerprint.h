/*
 * Flattens a Telemetry model into one string of name=value pieces, so that two snapshots can be
 * compared with a plain string comparison. The field-list macros drive the work: each list expands
 * VELKOR_PUT_FIELD, which picks the `put` overload for the field's type. Model fields come first,
 * then the race order, then each player slot with its splits, lap timings and recent positions.
 */
#pragma once

#include "app/model/Telemetry.h"

#include <cstdio>
#include <sstream>
#include <string>

namespace velkor::test {

namespace detail {

inline void put(std::ostream& out, bool v)
{
    out << (v ? "true" : "false");
}
inline void put(std::ostream& out, int v)
{
    out << v;
}
inline void put(std::ostream& out, std::uint32_t v)
{
    out << v;
}
// Seventeen significant digits tell any two different finite doubles apart: 0.1 prints as
// 0.10000000000000001.
inline void put(std::ostream& out, double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    out << buf;
}
inline void put(std::ostream& out, const std::string& v)
{
    out << '"' << v << '"';
}
// An empty optional prints a word of its own, so it differs from one holding 0 or an empty string.
template <class T> void put(std::ostream& out, const std::optional<T>& v)
{
    if (v) {
        put(out, *v);
    } else {
        out << "absent";
    }
}
inline void put(std::ostream& out, const TrackId& v)
{
    std::visit([&](const auto& x) { put(out, x); }, v);
}

} // namespace detail

/// Every value of the model as one text, so a test can tell whether anything at all changed.
inline std::string modelFingerprint(const Telemetry& t)
{
    std::ostringstream out;
// The macro reads from whatever `owner` names at the point of use, so each block below must
// declare one first.
#define VELKOR_PUT_FIELD(type, name, def)                                                                              \
    out << #name << '=';                                                                                               \
    detail::put(out, owner.name);                                                                                      \
    out << ';';
    {
        const Telemetry& owner = t;
        VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_PUT_FIELD)
        VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_PUT_FIELD)
    }
    for (int pos = 1; pos <= MAX_PLAYERS; ++pos) {
        out << "order" << pos << '=' << t.raceOrder.get(pos) << ';';
    }
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& owner = *t.player.get(slot);
        out << "\ncar" << slot << ':';
        VELKOR_PLAYER_FIELDS(VELKOR_PUT_FIELD)
        for (const auto& [metre, stamp] : owner.split) {
            out << "split" << metre << '=' << stamp << ';';
        }
        for (const auto& [lap, timing] : owner.timing) {
            out << "lap" << lap << '{';
            const LapTiming& record = timing;
            {
                // Hides the player's `owner`, so the lap field list reads this lap record.
                const LapTiming& owner = record;
                VELKOR_LAP_TIMING_FIELDS(VELKOR_PUT_FIELD)
            }
            out << '}';
        }
        detail::put(out, owner.raw.lastProcessedSector);
        detail::put(out, owner.raw.lastRacePos);
        for (int i = 0; i < RECENT_SAMPLES; ++i) {
            out << ',' << owner.recentX[std::size_t(i)] << ',' << owner.recentZ[std::size_t(i)];
        }
    }
#undef VELKOR_PUT_FIELD
    return out.str();
}

} // namespace velkor::test
