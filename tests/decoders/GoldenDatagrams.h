/*
 * Builds the sample datagrams the decoder tests share, as a table of paths and build functions.
 * goldenDatagrams() lists the F1 2016, FM7 and pcars entries and appends those of
 * f1GoldenDatagrams(); goldenDatagramsIn() filters that table by folder and runs the build
 * functions. Nothing is read from disk, so a change to a builder reaches the tests at once, while
 * the committed files have to be rewritten separately.
 */
#pragma once

#include "F1GoldenDatagrams.h"
#include "support/F12016Datagram.h"
#include "support/Fm7Datagram.h"
#include "support/PCarsDatagram.h"

#include <functional>
#include <string_view>
#include <vector>

namespace velkor::test {

/// One golden datagram: its file under tests/decoders/golden/ and the code that makes it.
struct GoldenDatagram
{
    // Only a view, so the text must outlive the entry, as string literals do.
    std::string_view path;
    std::function<std::vector<std::byte>()> build;
};

/// Every golden datagram. The files double as fixtures of the decode command and as the fuzz
/// targets' seed corpus (folder name = fuzz target name without "fuzz_").
inline std::vector<GoldenDatagram> goldenDatagrams()
{
    std::vector<GoldenDatagram> golden = {
        {"f12016/race_lap3_sector1.bin", [] { return buildF12016({}); }},
        {"f12016/race_lap3_sector2.bin",
         [] {
             F12016Fields f;
             f.sector = 1.0f;
             // Exceeds the first sector's 28.123, leaving 3.377 s spent in sector 2.
             f.lapTime = 31.5f;
             f.sector1Time = 28.123f;
             f.drsOpen = 1.0f;
             return buildF12016(f);
         }},
        {"f12016/practice_lap1_sector3.bin",
         [] {
             F12016Fields f;
             f.sessionType = 1.0f;
             // Lap and sector count from 0 in the datagram: 0 and 2 are the lap1 and sector3 of
             // the file name.
             f.lap = 0.0f;
             f.sector = 2.0f;
             // The first two sectors take 27.5 + 29.75 = 57.25 s, so the car is 13 s into the
             // third.
             f.lapTime = 70.25f;
             f.sector1Time = 27.5f;
             f.sector2Time = 29.75f;
             f.lastLapTime = 0.0f;
             f.trackNumber = 5.0f;
             f.team = 11.0f;
             return buildF12016(f);
         }},
        {"f12016/button_next_layout.bin", [] { return buildButtonMessage(0, 202); }},
        {"fm7/race_lap3.bin", [] { return buildFm7({}); }},
        {"fm7/race_lap3_best_lap.bin",
         [] {
             Fm7Fields f;
             f.bestLap = 94.25f;
             f.wheelSpeed = {0, 30, 30, 30};
             return buildFm7(f);
         }},
        {"fm7/race_off.bin",
         [] {
             Fm7Fields f;
             f.raceOn = 0;
             return buildFm7(f);
         }},
        {"pcars/telemetry_race.bin", [] { return buildPCarsTelemetry({}); }},
        {"pcars/strings.bin", [] { return buildPCarsStrings({}); }},
        {"pcars/additional_strings.bin",
         [] {
             return buildPCarsAdditionalStrings(16, {"Eve", "Frank"});
         }},
        {"pcars2/telemetry_race.bin",
         [] {
             // Both pcars folders share their builders; the entries here differ in the build
             // number and, for telemetry, the track length.
             PCarsTelemetryFields f;
             f.build = 1100;
             f.trackLength = 3890.389f;
             return buildPCarsTelemetry(f);
         }},
        {"pcars2/strings.bin",
         [] {
             PCarsStringsFields f;
             f.build = 1100;
             return buildPCarsStrings(f);
         }},
        {"pcars2/switch_notice.bin", [] { return buildSwitchNotice(); }},
    };
    for (auto& [path, build] : f1GoldenDatagrams()) {
        golden.push_back({path, std::move(build)});
    }
    return golden;
}

/// The built datagrams of one folder (a path prefix such as "f12018/"), in the table's order.
inline std::vector<std::vector<std::byte>> goldenDatagramsIn(std::string_view folder)
{
    std::vector<std::vector<std::byte>> out;
    for (const auto& g : goldenDatagrams()) {
        // Keep the slash at the end of the folder: "pcars" alone would match "pcars2/" as well. A
        // folder that matches nothing gives an empty list, and a loop over it checks nothing.
        if (g.path.starts_with(folder)) {
            out.push_back(g.build());
        }
    }
    return out;
}

} // namespace velkor::test
