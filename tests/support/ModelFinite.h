#pragma once

#include "app/model/Telemetry.h"

#include <cmath>
#include <string>

namespace velkor::test {

namespace detail {

template <typename T> bool finite(const T&)
{
    return true;
}
inline bool finite(double v)
{
    return std::isfinite(v);
}
inline bool finite(const std::optional<double>& v)
{
    return !v || std::isfinite(*v);
}

} // namespace detail

/// The name of the first real of the model that is NaN or infinite, or "" when every one is finite.
/// Cheap enough to run after every decoded datagram of a corruption sweep.
inline std::string firstNonFiniteField(const Telemetry& t)
{
#define VELKOR_CHECK_FIELD(type, name, def)                                                                            \
    if (!detail::finite(owner.name)) {                                                                                 \
        return where + #name;                                                                                          \
    }
    {
        const Telemetry& owner = t;
        const std::string where;
        VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_CHECK_FIELD)
    }
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& owner = *t.player.get(slot);
        const std::string where = "player[" + std::to_string(slot) + "].";
        VELKOR_PLAYER_FIELDS(VELKOR_CHECK_FIELD)
        for (const auto& [lap, timing] : owner.timing) {
            const std::string lapWhere = where + "timing[" + std::to_string(lap) + "].";
            const LapTiming& record = timing;
            {
                const LapTiming& owner = record;
                const std::string& where = lapWhere;
                VELKOR_LAP_TIMING_FIELDS(VELKOR_CHECK_FIELD)
            }
        }
        for (const auto& [metre, stamp] : owner.split) {
            if (!std::isfinite(stamp)) {
                return where + "split";
            }
        }
    }
#undef VELKOR_CHECK_FIELD
    return "";
}

} // namespace velkor::test
