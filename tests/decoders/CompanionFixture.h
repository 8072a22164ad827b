#pragma once

#include "decoders/CompanionContext.h"
#include "decoders/CompanionGames.h"
#include "model/SteppedTimers.h"
#include "model/TelemetryHub.h"
#include "model/TelemetryJson.h"
#include "support/LogCapture.h"
#include "support/R3eMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velkor::test {

/// A hub with its own callback first, a companion context over it, and recorders of every hub event
/// and signal function. The resource reader serves `lookupFile` when it is set.
class CompanionTest : public ::testing::Test
{
protected:
    /// One hub event as a page callback saw it.
    struct Seen
    {
        std::string type;
        int sessionID = 0;
        bool freshPlayer = false; ///< the player's slot held a fresh record (no name, no timing)
    };

    CompanionTest()
        : hub(timers, screen), ctx(hub, [this](std::string_view name) -> std::optional<std::string> {
              ++resourceReads;
              if (name != "r3e-data.json" || !lookupFile) {
                  return std::nullopt;
              }
              return *lookupFile;
          })
    {
        hub.initTelemetry();
        recorder = makeDataCallback([this](const HubEvent& e) {
            const PlayerRecord* p = hub.telemetry().player.get(hub.telemetry().carID);
            seen.push_back({e.type, hub.telemetry().sessionID, p->name.empty() && p->timing.empty()});
        });
        hub.addCallback(recorder);
        signalRecorder = makeSignalCallback([this](int func) { signals.push_back(func); });
        hub.addSignalCallback(signalRecorder);
    }

    Telemetry& t() { return hub.telemetry(); }

    /// Routes one message as the hub does with the game of `interfaceCode` selected (netVer from the envelope).
    decoders::CompanionResult feed(const json& message)
    {
        const auto result = decoders::decodeCompanionMessage(ctx, *decoders::companionGame(interfaceCode), message);
        EXPECT_TRUE(result.has_value());
        return result.value_or(decoders::CompanionResult::Refused);
    }

    std::vector<std::string> types() const
    {
        std::vector<std::string> out;
        for (const auto& s : seen) {
            out.push_back(s.type);
        }
        return out;
    }

    /// Feeds a message that must decode and returns the events it fired.
    std::vector<std::string> eventsOf(const json& message)
    {
        seen.clear();
        EXPECT_EQ(feed(message), decoders::CompanionResult::Decoded);
        return types();
    }
    const std::vector<std::string> kUpdateOnly{"DataUpdate"};
    const std::vector<std::string> kNewSession{"SessionChangePending", "SessionChange", "DataUpdate"};

    /// The model as JSON, to compare before and after a message.
    nlohmann::json snapshot() { return toJson(hub.telemetry()); }

    /// What changed in the model since `before`, as a JSON patch (empty: nothing).
    nlohmann::json changesSince(const nlohmann::json& before) { return nlohmann::json::diff(before, snapshot()); }

    /// A named change that makes a valid message undecodable.
    using MessageEdit = std::pair<const char*, std::function<void(json&)>>;

    /// Feeds `base` with each edit: every one is refused, the model stays as `before`, nothing fires.
    void expectRefused(const json& base, std::span<const MessageEdit> edits, const json& before)
    {
        for (const auto& [name, edit] : edits) {
            json m = base;
            edit(m);
            const std::size_t events = seen.size();
            EXPECT_EQ(feed(m), decoders::CompanionResult::Refused) << name;
            EXPECT_EQ(changesSince(before), json::array()) << name;
            EXPECT_EQ(seen.size(), events) << name;
        }
    }

    int interfaceCode = INTERFACE_R3E; ///< the selected game
    SteppedTimers timers;
    RecordingScreenSleep screen;
    TelemetryHub hub;
    decoders::CompanionContext ctx;
    std::optional<std::string> lookupFile;
    int resourceReads = 0;
    DataCallbackHandle recorder;
    SignalCallbackHandle signalRecorder;
    std::vector<Seen> seen;
    std::vector<int> signals;
};

} // namespace velkor::test
