#pragma once

#include "F1GoldenDatagrams.h"
#include "support/F12016Datagram.h"

#include <functional>
#include <string_view>
#include <vector>

namespace velkor::test {

/// One golden datagram: its file under tests/decoders/golden/ and the code that makes it.
struct GoldenDatagram
{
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
             f.lapTime = 31.5f;
             f.sector1Time = 28.123f;
             f.drsOpen = 1.0f;
             return buildF12016(f);
         }},
        {"f12016/practice_lap1_sector3.bin",
         [] {
             F12016Fields f;
             f.sessionType = 1.0f;
             f.lap = 0.0f;
             f.sector = 2.0f;
             f.lapTime = 70.25f;
             f.sector1Time = 27.5f;
             f.sector2Time = 29.75f;
             f.lastLapTime = 0.0f;
             f.trackNumber = 5.0f;
             f.team = 11.0f;
             return buildF12016(f);
         }},
        {"f12016/button_next_layout.bin", [] { return buildButtonMessage(0, 202); }},
    };
    for (auto& [path, build] : f1GoldenDatagrams()) {
        golden.push_back({path, std::move(build)});
    }
    return golden;
}

} // namespace velkor::test
