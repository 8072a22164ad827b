/*
 * Reduces a whole telemetry model to one 64-bit number and tests a few of its limits. The
 * fingerprint feeds the fields, car slots, lap records and running order, in a fixed order, into a
 * small hash; equal models give equal numbers within one process. Both functions only read the
 * model.
 */
#include "fuzz/CompanionModelCheck.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>

namespace velkor::fuzz {
namespace {

/// A multiply-and-rotate mix over the fields, a 64-bit word at a time, in four lanes taken in turn so that the mixes
/// of neighbouring fields do not wait on each other.
class Fingerprint
{
public:
    void word(std::uint64_t w)
    {
        // Word 0 goes to lane 0, word 3 to lane 3 and word 4 to lane 0 again; the counter also
        // serves as the word count in value().
        std::uint64_t& lane = lanes_[next_++ & 3];
        lane = std::rotl((lane ^ w) * 0x9e3779b97f4a7c15ULL, 29);
    }

    // std::hash is only guaranteed to repeat within one run of the program, so fingerprints must
    // not be stored or compared across runs.
    void add(const std::string& v) { word(std::hash<std::string>{}(v)); }

    template <typename T> void add(const T& v)
    {
        if constexpr (std::is_arithmetic_v<T>) {
            // Zeroed first because a narrower type fills only part of the word; T must not be
            // wider than eight bytes. Reals are compared by their bits, so 0.0 and -0.0 differ.
            std::uint64_t w = 0;
            std::memcpy(&w, &v, sizeof v);
            word(w);
        } else if constexpr (requires { v.has_value(); }) {
            // Presence goes in first: an empty optional adds the word 0, one holding zero adds 1
            // and then 0.
            add(v.has_value());
            if (v.has_value()) {
                add(*v);
            }
        } else {
            // The index keeps equal bits held in different alternatives apart.
            add(v.index());
            std::visit([&](const auto& alt) { this->add(alt); }, v);
        }
    }

    std::uint64_t value() const
    {
        std::uint64_t h = next_;
        for (const std::uint64_t lane : lanes_) {
            h = std::rotl((h ^ lane) * 0x9e3779b97f4a7c15ULL, 29);
        }
        return h;
    }

private:
    std::uint64_t lanes_[4] = {0x243f6a8885a308d3ULL, 0x13198a2e03707344ULL, 0xa4093822299f31d0ULL,
                               0x082efa98ec4e6c89ULL};
    std::uint64_t next_ = 0;
};

} // namespace

std::uint64_t modelFingerprint(const Telemetry& t)
{
    Fingerprint fp;
// Expanded once for each entry of the field lists, so a field added there is covered without a
// change here.
#define VELKOR_FINGERPRINT(type, name, def) fp.add(t.name);
    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_FINGERPRINT)
    VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_FINGERPRINT)
#undef VELKOR_FINGERPRINT
    // Every slot: Project CARS 2 shared memory writes them all.
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& car = *t.player.get(slot);
#define VELKOR_FINGERPRINT_CAR(type, name, def) fp.add(car.name);
        VELKOR_PLAYER_FIELDS(VELKOR_FINGERPRINT_CAR)
#undef VELKOR_FINGERPRINT_CAR
        fp.add(car.timing.size());
        for (const auto& [lap, timing] : car.timing) {
            fp.add(lap);
            fp.add(timing.curLapTime + timing.curS1 + timing.curS2 + timing.curS3);
        }
    }
    for (int pos = 1; pos <= MAX_PLAYERS; ++pos) {
        fp.add(t.raceOrder.get(pos));
    }
    return fp.value();
}

bool modelIsSound(const Telemetry& t)
{
    if (t.numPlayers < -1 || t.numPlayers > MAX_PLAYERS || t.timingCount < 0 || t.timingCount > MAX_PLAYERS) {
        return false;
    }
    // The braced list needs a single element type, so a field that is not a double needs a cast to
    // join it.
    for (double v : {t.oilTemp, t.flTemp, t.flBrakeTemp, t.trackLen, t.tempAmb}) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& car = *t.player.get(slot);
        if (!std::isfinite(car.x) || !std::isfinite(car.z) || !std::isfinite(car.lapDist)) {
            return false;
        }
    }
    return true;
}

} // namespace velkor::fuzz
