// A companion game's decoders over mutated messages; each target is built from this file with
// VELKOR_FUZZ_INTERFACE naming its game. An input is a JSON-lines file decoded into one context kept
// across inputs, as the hub keeps it. The custom mutator changes valid messages
// value by value (numbers at their limits, wrong types, removed keys, short arrays), so the decoders
// see messages that parse; plain byte mutation covers the rest.
#include "base/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/CompanionGames.h"
#include "model/TelemetryHub.h"
#include "support/QuietHub.h"
#include "support/R3eMessages.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#ifndef VELKOR_FUZZ_INTERFACE
#error "VELKOR_FUZZ_INTERFACE names the game's interface code"
#endif

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

using namespace velkor;
using nlohmann::json;

struct Host
{
    Host()
    {
        setLogSink([](std::string_view) {});
        hub.addSignalCallback(makeSignalCallback([](int) {}));
    }

    test::QuietHub quiet;
    TelemetryHub& hub = quiet.hub;
    decoders::CompanionContext ctx{hub,
                                   [](std::string_view) { return std::optional<std::string>(test::r3eLookupFile()); }};
};

// A cheap fingerprint of the model: every top-level field, every car record whole, the running order.
void add(std::string& fp, const std::string& v)
{
    fp += v;
    fp += '\0';
}
template <typename T> void add(std::string& fp, const T& v)
{
    if constexpr (std::is_arithmetic_v<T>) {
        fp.append(reinterpret_cast<const char*>(&v), sizeof v);
    } else if constexpr (requires { v.has_value(); }) {
        fp += v.has_value() ? '1' : '0';
        if (v.has_value()) {
            add(fp, *v);
        }
    } else {
        std::visit([&fp](const auto& alt) { add(fp, alt); }, v);
    }
}

std::string fingerprint(Telemetry& t)
{
    std::string fp;
#define VELKOR_FINGERPRINT(type, name, def) add(fp, t.name);
    VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_FINGERPRINT)
    VELKOR_TELEMETRY_KEPT_FIELDS(VELKOR_FINGERPRINT)
#undef VELKOR_FINGERPRINT
    // Every slot: Project CARS 2 shared memory writes them all.
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& car = *t.player.get(slot);
#define VELKOR_FINGERPRINT_CAR(type, name, def) add(fp, car.name);
        VELKOR_PLAYER_FIELDS(VELKOR_FINGERPRINT_CAR)
#undef VELKOR_FINGERPRINT_CAR
        add(fp, car.timing.size());
        for (const auto& [lap, timing] : car.timing) {
            add(fp, lap);
            add(fp, timing.curLapTime + timing.curS1 + timing.curS2 + timing.curS3);
        }
    }
    for (int pos = 1; pos <= MAX_PLAYERS; ++pos) {
        add(fp, t.raceOrder.get(pos));
    }
    return fp;
}

/// The invariants no message may break: counts within the car slots (an init may report -1 cars),
/// finite reals where the pages draw.
bool modelIsSound(const Telemetry& t)
{
    if (t.numPlayers < -1 || t.numPlayers > MAX_PLAYERS || t.timingCount < 0 || t.timingCount > MAX_PLAYERS) {
        return false;
    }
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

std::vector<std::string_view> lines(std::string_view text)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

void collect(json& node, std::vector<json*>& nodes)
{
    nodes.push_back(&node);
    if (node.is_structured()) {
        for (auto& child : node) {
            collect(child, nodes);
        }
    }
}

json strangeValue(std::minstd_rand& rng)
{
    switch (rng() % 14) {
    case 0:
        return -1;
    case 1:
        return 0;
    case 2:
        return 64;
    case 3:
        return 65;
    case 4:
        return 1e300;
    case 5:
        return -1e300;
    case 6:
        return static_cast<double>(rng() % 20000) / 7.0 - 1000.0;
    case 7:
        return std::to_string(rng() % 100);
    case 8:
        return "inf";
    case 9:
        return nullptr;
    case 10:
        return true;
    case 11:
        return json::array();
    case 12:
        return json::object();
    default:
        return static_cast<std::int64_t>(rng()) - 0x40000000;
    }
}

/// One structural change somewhere in the message.
void mutate(json& message, std::minstd_rand& rng)
{
    std::vector<json*> nodes;
    collect(message, nodes);
    json& node = *nodes[rng() % nodes.size()];
    switch (rng() % 4) {
    case 0:
        if (node.is_object() && !node.empty()) {
            auto it = node.begin();
            std::advance(it, rng() % node.size());
            node.erase(it);
            return;
        }
        [[fallthrough]];
    case 1:
        if (node.is_array() && !node.empty()) {
            node.erase(node.size() - 1 - rng() % node.size());
            return;
        }
        [[fallthrough]];
    default:
        if (&node != &message) {
            node = strangeValue(rng);
        }
    }
}

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand rng(seed);
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> parts = lines(text);
    if (parts.empty() || rng() % 8 == 0) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    const std::size_t pick = rng() % parts.size();
    json message = json::parse(parts[pick], nullptr, false);
    if (message.is_discarded()) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    mutate(message, rng);
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        out += i == pick ? message.dump() : std::string(parts[i]);
        out += '\n';
    }
    if (out.size() > maxSize) {
        return LLVMFuzzerMutate(data, size, maxSize);
    }
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    const auto* game = decoders::companionGame(VELKOR_FUZZ_INTERFACE);
    for (const std::string_view line : lines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        const json message = json::parse(line, nullptr, false);
        if (message.is_discarded()) {
            continue;
        }
        const std::string before = fingerprint(host.hub.telemetry());
        const auto result = decoders::decodeCompanionMessage(host.ctx, *game, message);
        Telemetry& t = host.hub.telemetry();
        if (!modelIsSound(t)) {
            std::abort();
        }
        // A refused message changes nothing.
        if (result == decoders::CompanionResult::Refused && fingerprint(t) != before) {
            std::abort();
        }
    }
    return 0;
}
