// A companion game's decoders over mutated messages; each target is built from this file with
// VELKOR_FUZZ_INTERFACE naming its game. An input is a JSON-lines file decoded into one context kept
// across inputs, as the hub keeps it. The custom mutator changes valid messages
// value by value (numbers at their limits, wrong types, removed keys, short arrays), so the decoders
// see messages that parse; plain byte mutation covers the rest.
#include "base/Log.h"
#include "decoders/CompanionContext.h"
#include "decoders/CompanionGames.h"
#include "fuzz/CompanionModelCheck.h"
#include "fuzz/CompanionMutator.h"
#include "model/TelemetryHub.h"
#include "support/QuietHub.h"
#include "support/R3eMessages.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#ifndef VELKOR_FUZZ_INTERFACE
#error "VELKOR_FUZZ_INTERFACE names the game's interface code"
#endif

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

} // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    return fuzz::mutateCompanionInput(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Host host;
    // Nothing else writes the model between inputs, so the last input's fingerprint still holds.
    static std::optional<std::uint64_t> fingerprint;
    const auto* game = decoders::companionGame(VELKOR_FUZZ_INTERFACE);
    for (const std::string_view line : lines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        const json message = fuzz::parseMessage(line);
        if (message.is_discarded()) {
            continue;
        }
        // The model as the last message left it: one fingerprint per message.
        if (!fingerprint) {
            fingerprint = fuzz::modelFingerprint(host.hub.telemetry());
        }
        const auto result = decoders::decodeCompanionMessage(host.ctx, *game, message);
        Telemetry& t = host.hub.telemetry();
        if (!fuzz::modelIsSound(t)) {
            std::abort();
        }
        const std::uint64_t after = fuzz::modelFingerprint(t);
        // A refused message changes nothing.
        if (result == decoders::CompanionResult::Refused && after != *fingerprint) {
            std::abort();
        }
        fingerprint = after;
    }
    return 0;
}
