#pragma once

#include "GoldenDatagrams.h"
#include "support/IRacingMessages.h"
#include "support/PCars2SmMessages.h"
#include "support/R3eMessages.h"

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

/// Where a game's update holds, in its `lap` array, the lap, the sector, the running lap time and the
/// first two sector times.
struct LapEntries
{
    std::size_t lap, sector, time, s1, s2;
};

/// After `messages`, lap 4 of a race from its first update to the line: three sectors, then lap 5,
/// each update with a new signal sequence.
inline std::vector<json> lapToTheLine(std::vector<json> messages, const json& update, LapEntries at)
{
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 1, 2.5, 0, 0}, {4, 2, 31.0, 30.1, 0}, {4, 3, 62.0, 30.1, 31.2}, {5, 1, 0.4, 0, 0}};
    int sequence = 0;
    for (const auto& [lap, sector, time, s1, s2] : steps) {
        json m = update;
        m["signal"] = {0, 202, ++sequence};
        m["lap"][at.lap] = lap;
        m["lap"][at.sector] = sector;
        m["lap"][at.time] = time;
        m["lap"][at.s1] = s1;
        m["lap"][at.s2] = s2;
        messages.push_back(m);
    }
    return messages;
}

inline std::vector<json> r3eLapCrossing()
{
    return lapToTheLine({r3eInit()}, r3eUpdate(), {2, 6, 3, 7, 8});
}

/// Project CARS 2 shared memory: the first update opens the session, then the init names the cars.
inline std::vector<json> pc2LapCrossing()
{
    return lapToTheLine({pc2Update(), pc2Init()}, pc2Update(), {2, 3, 6, 7, 8});
}

/// iRacing: the init, then the two updates that open the race.
inline std::vector<json> irLapCrossing()
{
    return lapToTheLine({irInit(), irUpdate(), irUpdate()}, irUpdate(), {2, 6, 3, 7, 8});
}

/// Every golden companion message file; the folder names the fuzz target (r3e: fuzz_r3e).
inline std::vector<GoldenDatagram> goldenMessages()
{
    return {
        {"r3e/init_v6.jsonl", [] { return jsonLines({r3eInit()}); }},
        {"r3e/update_v6.jsonl", [] { return jsonLines({r3eUpdate()}); }},
        {"r3e/update_v3.jsonl", [] { return jsonLines({r3eUpdateOfVersion(3)}); }},
        {"r3e/update_v1.jsonl", [] { return jsonLines({r3eUpdateOfVersion(1)}); }},
        {"r3e/race_lap_crossing.jsonl", [] { return jsonLines(r3eLapCrossing()); }},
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
