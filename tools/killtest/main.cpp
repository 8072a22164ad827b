// velkor-cloud-killtest DOCUMENTS: records a three-lap session, queues it at the session change (no web service
// is set), then rewrites the next session's file at every update until it is killed. Prints "queued" once the
// queue file holds the first session. The kill test sends SIGKILL at a random moment and checks both files.

#include "app/ConfigManager.h"
#include "cloud/SessionFiles.h"
#include "cloud/SessionRecorder.h"
#include "cloud/UploadQueue.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/FakeTimeSource.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <string>

using namespace velkor;
using namespace velkor::cloud;

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velkor-cloud-killtest DOCUMENTS\n");
        return 2;
    }
    const QString documents = QString::fromLocal8Bit(argv[1]);
    ConfigManager config(documents, [] { return 0; });
    platform::FakeTimeSource time;
    SessionFiles files(documents);
    UploadQueue queue(UploadQueueDeps{config, time, files, [](std::int64_t) {}, [] {}, [] { return false; },
                                      [](const std::string&, std::function<void(int)>) {}});
    std::int64_t clock = 1767000000;
    SessionRecorder recorder(RecorderDeps{config, files, queue, [] { return std::string("F12017"); },
                                          [] { return std::string("killtest-device"); }, [&clock] { return clock; }});
    recorder.loadSessionData();
    queue.loadPendingData();

    Telemetry t;
    t.raceState = RACESTATE_RACING;
    t.sessionState = SESSION_PRACTICE;
    t.carID = 1;
    t.pos = 1;
    t.speed = 150;
    t.vlSpeedKPH = 150;
    t.vlFLTempC = 85;
    t.playerName = "Kill Test";
    PlayerRecord& car = *t.player.get(1);
    auto lap = [&](int number) {
        t.lap = number;
        car.lap = number;
        recorder.processUpdate(t);
    };
    recorder.newSession();
    lap(1);
    for (int n = 1; n <= 3; ++n) {
        LapTiming* timing = getPlayerTiming(&car, n);
        timing->curLapTime = 85.5 + n;
        timing->curS1 = 28.5;
        timing->curS2 = 28.5;
        timing->curS3 = 28.5 + n;
        lap(n + 1);
    }
    ++clock;
    recorder.newSession(); // the session change: the first session is queued
    std::printf("queued\n");
    std::fflush(stdout);

    // The next session goes on until the kill, its file rewritten at every update.
    int number = 1;
    for (long update = 0;; ++update) {
        t.vlSpeedKPH = static_cast<int>(100 + update % 150);
        if (update % 50 == 0) {
            LapTiming* timing = getPlayerTiming(&car, number);
            timing->curLapTime = 80.0 + number % 7;
            timing->curS1 = 27;
            timing->curS2 = 27;
            timing->curS3 = 26.0 + number % 7;
            ++number;
        }
        lap(number);
    }
}
