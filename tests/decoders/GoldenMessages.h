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

/// Lap 4 of a race from its first update to the line: three sectors, then lap 5.
inline std::vector<json> r3eLapCrossing()
{
    std::vector<json> messages{r3eInit()};
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 1, 2.5, 0, 0}, {4, 2, 31.0, 30.1, 0}, {4, 3, 62.0, 30.1, 31.2}, {5, 1, 0.4, 0, 0}};
    int sequence = 0;
    for (const auto& [lap, sector, time, s1, s2] : steps) {
        json m = r3eUpdate();
        m["signal"] = {0, 202, ++sequence};
        m["lap"][2] = lap;
        m["lap"][3] = time;
        m["lap"][6] = sector;
        m["lap"][7] = s1;
        m["lap"][8] = s2;
        messages.push_back(m);
    }
    return messages;
}

/// Project CARS 2 shared memory: the first update opens the session, the init names the cars, then
/// the player's lap 4 to the line.
inline std::vector<json> pc2LapCrossing()
{
    std::vector<json> messages{pc2Update(), pc2Init()};
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 2, 31.0, 30.1, 0}, {4, 3, 62.0, 30.1, 31.2}, {5, 1, 0.4, 0, 0}};
    int sequence = 0;
    for (const auto& [lap, sector, time, s1, s2] : steps) {
        json m = pc2Update();
        m["signal"] = {0, 202, ++sequence};
        m["lap"][2] = lap;
        m["lap"][3] = sector;
        m["lap"][6] = time;
        m["lap"][7] = s1;
        m["lap"][8] = s2;
        messages.push_back(m);
    }
    return messages;
}

/// iRacing: the init, the two updates that open the race, then lap 4 to the line.
inline std::vector<json> irLapCrossing()
{
    std::vector<json> messages{irInit(), irUpdate(), irUpdate()};
    const std::tuple<int, int, double, double, double> steps[] = {
        {4, 2, 31.0, 30.1, 0}, {4, 3, 62.0, 30.1, 31.2}, {5, 1, 0.4, 0, 0}};
    int sequence = 0;
    for (const auto& [lap, sector, time, s1, s2] : steps) {
        json m = irUpdate();
        m["signal"] = {0, 202, ++sequence};
        m["lap"][2] = lap;
        m["lap"][3] = time;
        m["lap"][6] = sector;
        m["lap"][7] = s1;
        m["lap"][8] = s2;
        messages.push_back(m);
    }
    return messages;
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
