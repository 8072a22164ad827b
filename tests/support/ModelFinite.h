#pragma once

#include "model/Telemetry.h"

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
    // The location text is built only for a field that fails, so a clean model costs no allocation.
#define VELKOR_CHECK_FIELD(type, name, def)                                                                            \
    if (!detail::finite(owner.name)) {                                                                                 \
        return where() + #name;                                                                                        \
    }
    {
        const Telemetry& owner = t;
        const auto where = [] { return std::string(); };
        VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_CHECK_FIELD)
    }
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const auto carWhere = [slot] { return "player[" + std::to_string(slot) + "]."; };
        {
            const PlayerRecord& owner = *t.player.get(slot);
            const auto& where = carWhere;
            VELKOR_PLAYER_FIELDS(VELKOR_CHECK_FIELD)
        }
        const PlayerRecord& car = *t.player.get(slot);
        for (const auto& entry : car.timing) {
            const int lap = entry.first;
            const LapTiming& owner = entry.second;
            const auto where = [&] { return carWhere() + "timing[" + std::to_string(lap) + "]."; };
            VELKOR_LAP_TIMING_FIELDS(VELKOR_CHECK_FIELD)
        }
        bool splitFinite = true;
        car.split.forEach([&splitFinite](int, double stamp) { splitFinite = splitFinite && std::isfinite(stamp); });
        if (!splitFinite) {
            return carWhere() + "split";
        }
    }
#undef VELKOR_CHECK_FIELD
    return "";
}

} // namespace velkor::test
