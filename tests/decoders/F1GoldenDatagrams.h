/*
 * Lists the golden datagrams as pairs of a relative file path and a function that builds the bytes
 * for it. Nothing is built until a caller runs a function, so one list can serve to write the
 * files or to compare them. The F1 2018 entries carry session times rising from 100.1 to 100.8, so
 * fed in list order they form one stream whose clock never runs back.
 */
#pragma once

#include "support/F12017Datagram.h"
#include "support/F12018Datagram.h"

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace velkor::test {

/// The F1 2017 and F1 2018 golden datagrams: their files under tests/decoders/golden/ and the code
/// that makes them. The F1 2018 files hold one packet of every kind from the same race at Monza.
inline std::vector<std::pair<std::string_view, std::function<std::vector<std::byte>()>>> f1GoldenDatagrams()
{
    // The paths are string views onto literals, which live as long as the program. A path put
    // together at run time would leave its view dangling.
    return {
        {"f12017/v1_practice_lap3.bin",
         [] {
             F12017Fields f;
             f.sessionType = 1;
             return buildF12017(f, 1);
         }},
        {"f12017/v2_race_lap3_sector2.bin",
         [] {
             F12017Fields f;
             f.sector = 1;
             f.lapTime = 31.5f;
             f.sector1Time = 28.123f;
             for (auto& car : f.cars) {
                 car.sector = 1;
                 // Gives every car its own first sector time: the car in position 3 gets 28.8. The
                 // player's field above holds 28.123, so the two sources can be told apart.
                 car.sector1 = 28.5f + float(car.position) * 0.1f;
             }
             return buildF12017(f, 2);
         }},
        {"f12017/v3_race_lap3_sector1.bin", [] { return buildF12017({}, 3); }},
        {"f12017/v3_classic_era.bin",
         [] {
             F12017Fields f;
             f.era = 1992;
             f.team = 0;
             f.tyreCompound = 0;
             return buildF12017(f, 3);
         }},
        {"f12018/0_motion.bin", [] { return buildF12018Motion(defaultF12018Motion(), {.sessionTime = 100.1f}); }},
        {"f12018/1_session_race.bin", [] { return buildF12018Session({}, {.sessionTime = 100.2f}); }},
        {"f12018/2_lap_data.bin", [] { return buildF12018LapData(defaultF12018Laps(), {.sessionTime = 100.3f}); }},
        {"f12018/3_event_session_start.bin", [] { return buildF12018Event("SSTA", {.sessionTime = 100.4f}); }},
        {"f12018/4_participants.bin",
         [] { return buildF12018Participants(defaultF12018Participants(), 20, {.sessionTime = 100.5f}); }},
        {"f12018/5_car_setups.bin", [] { return buildF12018CarSetups(1, 5, 6, {.sessionTime = 100.6f}); }},
        {"f12018/6_car_telemetry.bin",
         [] { return buildF12018CarTelemetry(1, {}, 0x00000008, {.sessionTime = 100.7f}); }},
        {"f12018/7_car_status.bin",
         [] {
             std::array<std::uint8_t, 20> compounds{};
             for (std::size_t i = 0; i < compounds.size(); ++i) {
                 // Runs through compounds 1 to 5 and starts again, so index 4 gets 5 and index 5
                 // gets 1, and each compound is used by four cars.
                 compounds[i] = std::uint8_t(1 + i % 5);
             }
             return buildF12018CarStatus(1, {}, compounds, {.sessionTime = 100.8f});
         }},
    };
}

} // namespace velkor::test
