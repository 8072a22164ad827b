/*
 * Times the decode command from a stream file to its finished output. A synthetic race is built in
 * memory, each datagram behind its length, and written once to a temporary file outside the timed
 * loop. Each iteration then runs the command on that file with fresh output streams, so no text
 * carries over between runs. The file is removed after the loop, also when the command fails.
 */
#include "support/F12018Datagram.h"
#include "tools/decode/DecodeCommand.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace velkor;

constexpr std::size_t kStreamDatagrams = 100'000;

/// A recorded F1 2018 race as the decode command reads it (each datagram after its 32-bit length): 20
/// cars lapping a 5793 m track at 20 packets of each car kind a second, the session and set-ups twice a
/// second, the names every five seconds.
std::vector<std::byte> f12018RaceStream(std::size_t count)
{
    // Once `count` datagrams are in, further calls add nothing, so the last tick may be cut short
    // but the stream holds exactly `count`.
    std::vector<std::byte> stream;
    std::size_t written = 0;
    const auto add = [&](const std::vector<std::byte>& datagram) {
        if (written == count) {
            return;
        }
        const auto length = static_cast<std::uint32_t>(datagram.size());
        // The length goes out low byte first whatever the host's byte order: 1000 (0x3E8) becomes
        // E8 03 00 00.
        for (int b = 0; b < 4; ++b) {
            stream.push_back(std::byte(static_cast<std::uint8_t>(length >> (8 * b))));
        }
        stream.insert(stream.end(), datagram.begin(), datagram.end());
        ++written;
    };
    constexpr float kTrack = 5793.0f;
    test::F12018Session session;
    session.totalLaps = 50;
    session.trackLength = static_cast<std::uint16_t>(kTrack);
    auto laps = test::defaultF12018Laps();
    for (auto& lap : laps) {
        lap.lap = 1;
        lap.lastLap = 0;
        lap.currentLap = 0;
    }
    test::F12018HeaderFields header;
    header.sessionTime = 0;
    test::F12018CarTelemetry car;
    const test::F12018Motion motion = test::defaultF12018Motion();
    add(test::buildF12018Participants(test::defaultF12018Participants(), 20, header));
    add(test::buildF12018Session(session, header));
    add(test::buildF12018Event("SSTA", header));
    // A hundred ticks add 421 datagrams (400 car packets, 20 session and set-up, 1 participants),
    // so 100,000 take about 23,750 ticks, or 20 minutes of session time. The fastest car needs
    // about 1448 ticks a lap and so stays well inside the 50 laps.
    for (int tick = 0; written < count; ++tick) {
        header.sessionTime += 0.05f;
        ++header.frame;
        for (std::size_t i = 0; i < laps.size(); ++i) {
            test::F12018Lap& l = laps[i];
            l.currentLap += 0.05f;
            // Car 0 gains 4 m a tick and car 19 3.81 m, so the gaps keep changing.
            l.lapDistance += 4.0f - 0.01f * float(i);
            if (l.lapDistance >= kTrack) {
                // Subtracting keeps the metres run past the line; zeroing would lose them each
                // lap.
                l.lapDistance -= kTrack;
                l.lastLap = l.currentLap;
                l.currentLap = 0;
                ++l.lap;
            }
            // Three equal thirds numbered from 0: 4000 m gives floor(2.07) = 2.
            l.sector = static_cast<std::uint8_t>(std::floor(l.lapDistance / kTrack * 3));
        }
        car.drs = static_cast<std::uint8_t>(tick / 40 % 2);
        car.rpm = static_cast<std::uint16_t>(10000 + tick % 2000);
        add(test::buildF12018Motion(motion, header));
        add(test::buildF12018LapData(laps, header));
        add(test::buildF12018CarTelemetry(1, car, 0, header));
        add(test::buildF12018CarStatus(1, {}, {}, header));
        if (tick % 10 == 0) {
            add(test::buildF12018Session(session, header));
            add(test::buildF12018CarSetups(1, 5, 6, header));
        }
        if (tick % 100 == 0) {
            add(test::buildF12018Participants(test::defaultF12018Participants(), 20, header));
        }
    }
    return stream;
}

// The decode command's whole path over a 100,000-datagram F1 2018 race stream: read the file, split it,
// decode every datagram through the hub's routing, and write one JSON document at the end.
void BM_DecodeCommandF12018Stream(benchmark::State& state)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("velkor_bench_f12018_" + std::to_string(::getpid()) + ".bin");
    {
        // The block closes the file, flushing it, and frees the stream before timing starts.
        const std::vector<std::byte> stream = f12018RaceStream(kStreamDatagrams);
        std::ofstream file(path, std::ios::binary);
        file.write(reinterpret_cast<const char*>(stream.data()), static_cast<std::streamsize>(stream.size()));
        state.counters["MB"] = double(stream.size()) / 1e6;
    }
    const std::vector<std::string> args = {"--interface", "F12018", "--stream", path.string()};
    for (auto _ : state) {
        std::ostringstream out;
        std::ostringstream err;
        const int code = tools::runDecodeCommand(args, out, err);
        if (code != 0) {
            state.SkipWithError("the decode command failed");
            break;
        }
        benchmark::DoNotOptimize(out.tellp());
    }
    std::filesystem::remove(path);
    // The inverted rate reads as seconds per datagram: an iteration of 200 ms shows 2
    // microseconds.
    state.counters["per_datagram"] = benchmark::Counter(
        double(kStreamDatagrams), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DecodeCommandF12018Stream)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
