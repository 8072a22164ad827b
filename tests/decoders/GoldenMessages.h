#pragma once

#include "GoldenDatagrams.h"
#include "support/AcMessages.h"
#include "support/AmsMessages.h"
#include "support/CompanionLap.h"
#include "support/IRacingMessages.h"
#include "support/PCars2SmMessages.h"
#include "support/R3eMessages.h"
#include "support/Rf2Messages.h"

#include <string>
#include <vector>

namespace velkor::test {

/// Bytes of a text file.
inline std::vector<std::byte> textBytes(const std::string& text)
{
    std::vector<std::byte> bytes(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        bytes[i] = std::byte(static_cast<unsigned char>(text[i]));
    }
    return bytes;
}

/// A JSON-lines file of the messages, one a line, as the decode command and the fuzz target read them.
inline std::vector<std::byte> jsonLines(const std::vector<json>& messages)
{
    std::string text;
    for (const auto& m : messages) {
        text += m.dump() + "\n";
    }
    return textBytes(text);
}

/// The update as the companion sends it while the game has no session: the car count -1.
inline json noSession(json update)
{
    update["numCars"] = -1;
    update["signal"] = {0, 201, 9};
    return update;
}

/// The messages that open a session, then lapOfUpdates.
inline std::vector<json> openedLap(std::vector<json> opening, const json& update, LapColumns at)
{
    for (auto& m : lapOfUpdates(update, at)) {
        opening.push_back(std::move(m));
    }
    return opening;
}

/// Project CARS 2 shared memory: the first update opens the session, then the init names the cars.
inline std::vector<json> pc2LapCrossing()
{
    return openedLap({pc2Update(), pc2Init()}, pc2Update(), kPc2LapColumns);
}

/// iRacing: the init, then the two updates that open the race.
inline std::vector<json> irLapCrossing()
{
    return openedLap({irInit(), irUpdate(), irUpdate()}, irUpdate(), kLapColumns);
}

/// Every golden companion message file; the folder names the fuzz target (r3e: fuzz_r3e).
inline std::vector<GoldenDatagram> goldenMessages()
{
    return {
        {"r3e/init_v6.jsonl", [] { return jsonLines({r3eInit()}); }},
        {"r3e/update_v6.jsonl", [] { return jsonLines({r3eUpdate()}); }},
        {"r3e/update_v3.jsonl", [] { return jsonLines({r3eUpdateOfVersion(3)}); }},
        {"r3e/update_v1.jsonl", [] { return jsonLines({r3eUpdateOfVersion(1)}); }},
        {"r3e/race_lap_crossing.jsonl", [] { return jsonLines(lapCrossing(r3eInit(), r3eUpdate(), kLapColumns)); }},
        {"ac/init_v7.jsonl", [] { return jsonLines({acInit()}); }},
        {"ac/update_v7.jsonl", [] { return jsonLines({acUpdate()}); }},
        {"ac/update_v4.jsonl", [] { return jsonLines({acUpdateOfVersion(4)}); }},
        {"ac/update_v1.jsonl", [] { return jsonLines({acUpdateOfVersion(1)}); }},
        {"ac/race_lap_crossing.jsonl", [] { return jsonLines(lapCrossing(acInit(), acUpdate(), kAcLapColumns)); }},
        {"rf2/init_v2.jsonl", [] { return jsonLines({rf2Init()}); }},
        {"rf2/update_v2.jsonl", [] { return jsonLines({rf2Update()}); }},
        {"rf2/no_session.jsonl",
         [] {
             return jsonLines({rf2Update(), noSession(rf2Update()), rf2Update()});
         }},
        {"rf2/race_lap_crossing.jsonl", [] { return jsonLines(lapCrossing(rf2Init(), rf2Update(), kLapColumns)); }},
        {"ams/init_v3.jsonl", [] { return jsonLines({amsInit()}); }},
        {"ams/update_v3.jsonl", [] { return jsonLines({amsUpdate()}); }},
        {"ams/update_v2.jsonl", [] { return jsonLines({amsUpdateOfVersion(2)}); }},
        {"ams/no_session.jsonl",
         [] {
             return jsonLines({amsUpdate(), noSession(amsUpdate()), amsUpdate()});
         }},
        {"ams/race_lap_crossing.jsonl", [] { return jsonLines(lapCrossing(amsInit(), amsUpdate(), kLapColumns)); }},
        {"pcars2sm/init.jsonl", [] { return jsonLines({pc2Init()}); }},
        {"pcars2sm/update.jsonl", [] { return jsonLines({pc2Update()}); }},
        {"pcars2sm/race_lap_crossing.jsonl", [] { return jsonLines(pc2LapCrossing()); }},
        {"ir/init_v3.jsonl", [] { return jsonLines({irInit()}); }},
        {"ir/update_v3.jsonl", [] { return jsonLines({irUpdate()}); }},
        {"ir/update_v2.jsonl", [] { return jsonLines({irUpdateOfVersion(2)}); }},
        {"ir/race_lap_crossing.jsonl", [] { return jsonLines(irLapCrossing()); }},
    };
}

} // namespace velkor::test
