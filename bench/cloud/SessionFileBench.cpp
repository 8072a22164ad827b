// The session file at every handled update: a full-grid race record (60 laps of the player, 64 results with 60
// lap-chart entries each) rewritten whole, and one whole update handled by the recorder with that record.

#include "app/ConfigManager.h"
#include "cloud/SessionFiles.h"
#include "cloud/SessionRecorder.h"
#include "cloud/SessionResults.h"
#include "cloud/UploadQueue.h"
#include "model/Constants.h"
#include "model/HubEvent.h"
#include "model/Telemetry.h"
#include "platform/FakeTimeSource.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace velkor;
using namespace velkor::cloud;

// Used for the slots filled and for both car counts in the model, so the three always agree.
constexpr int CARS = 64;
constexpr int LAPS = 60;

// The folder is declared first, so it outlives the config, the files and the recorder that work in
// it.
struct Rig
{
    QTemporaryDir dir;
    ConfigManager config{dir.path(), [] { return 0; }};
    platform::FakeTimeSource time;
    SessionFiles files{dir.path()};
    // The queue's callables do nothing, and the last one never calls the completion it is given,
    // so no upload goes out or finishes.
    UploadQueue queue{UploadQueueDeps{config, time, files, [](std::int64_t) {}, [] {}, [] { return false; },
                                      [](const std::string&, std::function<void(int)>) {}}};
    // Fixed answers for the name, the identifier and the time keep the record the same from run to
    // run.
    SessionRecorder recorder{RecorderDeps{config, files, queue, [] { return std::string("F12018"); },
                                          [] { return std::string("0123456789abcdef"); }, [] { return 1767000000; }}};
    Telemetry t;

    // Puts one car at the start of a lap and fills in the lap it has just completed. Slot 2 on lap
    // 3 has a race time of 85.3 * 2 + 1.462 = 172.062, and its lap 2 gets 28.4 + 28.5 + 28.42 =
    // 85.32.
    void car(int slot, int lap)
    {
        PlayerRecord& c = *t.player.get(slot);
        c.lap = lap;
        c.lapDist = 1000.0 + slot;
        c.raceTime = 85.3 * (lap - 1) + slot * 0.731;
        c.deltaRaceTime = slot * 0.731;
        c.deltaRaceTimeAhead = 0.731;
        c.bestLap = 7;
        c.bestLapTime = 84.123 + slot / 1000.0;
        c.bestLapS1Time = 28.1;
        c.bestLapS2Time = 27.9;
        c.bestLapS3Time = 28.123;
        // On lap 1 there is no completed lap, and the lookup would be asked for lap 0.
        if (lap > 1) {
            LapTiming* timing = getPlayerTiming(&c, lap - 1);
            timing->curLapTime = 85.3 + slot / 100.0;
            timing->curS1 = 28.4;
            timing->curS2 = 28.5;
            timing->curS3 = 28.4 + slot / 100.0;
            timing->rp = slot;
            timing->curGapLeader = slot * 0.731 * (lap - 1);
        }
    }

    /// A 64-car race of 60 laps driven to the flag; the leader has finished.
    Rig()
    {
        recorder.newSession();
        t.raceState = RACESTATE_RACING;
        t.sessionState = SESSION_RACE;
        t.numLaps = LAPS;
        t.timingCount = CARS;
        t.numPlayers = CARS;
        t.carID = 1;
        t.pos = 1;
        t.playerName = "Driver 1";
        t.carName = "Car";
        t.trackName = "Track";
        t.trackLen = 5000;
        for (int slot = 1; slot <= CARS; ++slot) {
            PlayerRecord& c = *t.player.get(slot);
            c.name = "Driver " + std::to_string(slot);
            c.carName = "Car " + std::to_string(slot);
            c.carClass = "GT3";
            c.rp = slot;
            c.startingPos = slot;
            c.isPlayer = slot == 1;
            t.raceOrder.set(slot, slot);
        }
        // One pass more than the race has laps, because the times of lap 60 are only written when
        // the cars start lap 61.
        for (int lap = 1; lap <= LAPS + 1; ++lap) {
            for (int slot = 1; slot <= CARS; ++slot)
                car(slot, lap);
            t.lap = lap;
            t.vlSpeedKPH = 200;
            // The lap chart flag is up for the first of the ten updates only, so it is raised once
            // per lap.
            for (int i = 0; i < 10; ++i) {
                t.vlUpdateLapChart = i == 0;
                recorder.processUpdate(t);
            }
        }
        // The finish is marked after all laps are in. The count of further updates comes from
        // SessionResults, so it follows any change to that minimum there.
        t.player.get(1)->finished = true;
        for (int i = 0; i < SessionResults::MIN_UPDATES; ++i)
            recorder.processUpdate(t);
    }
};

// Built on first use and then shared by both benchmarks and all their repetitions, so the 61
// passes of ten updates are paid once. Changes to the record or the model carry over from one
// benchmark to the next.
Rig& rig()
{
    static Rig r;
    return r;
}

void BM_SessionFileRewrite(benchmark::State& state)
{
    Rig& r = rig();
    const SessionRecord& session = r.recorder.session();
    // The text is built once before the loop, just to report its size, and adds nothing to the
    // measured time.
    state.counters["bytes"] = static_cast<double>(SessionFiles::recordText(*session).size());
    state.counters["results"] = static_cast<double>((*session)["resultsData"].size());
    // The field is reset before each write, so every iteration starts from the same value whatever
    // the previous one left there.
    for (auto _ : state) {
        (*session)["submitted"] = false;
        benchmark::DoNotOptimize(r.files.writeSession(session.get()));
    }
}
BENCHMARK(BM_SessionFileRewrite)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The model stays as the rig left it, with the leader finished and the lap chart flag down, so
// each iteration handles the same input.
void BM_RecorderHandledUpdate(benchmark::State& state)
{
    Rig& r = rig();
    for (auto _ : state)
        r.recorder.processUpdate(r.t);
}
BENCHMARK(BM_RecorderHandledUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
