// The session recorder over the real hub with scripted model states.

#include "RecorderFixture.h"

#include "cloud/SessionRecorder.h"

namespace velkor::cloud::testing {
namespace {

using Recorder = RecorderFixture;

// Pins the text and its hash to fixed numbers. The text is the session's number, a dash, the
// product 3 * 2 = 6, the sector times from third to first, the lap time, and the 6 again.
TEST(SessionChecksum, CheckTextAndHash)
{
    const std::string text = SessionRecorder::checkText(1767000000, 3, 2, "30.001", "27.456", "28.123", "85.580");
    EXPECT_EQ(text, "1767000000-628.12327.45630.00185.5806");
    EXPECT_EQ(SessionRecorder::checksumHash(text, 5381, 2147483647), 38121524u);
    // Any start and modulus of the settings' ranges stay without overflow.
    EXPECT_LT(SessionRecorder::checksumHash(std::string(1000, '\xFF'), 2147483646, 2147483647), 2147483647u);
}

// The lap's record appears when the lap number changes, and its checksum reads hash, text and
// wall-clock time, joined by dashes.
TEST_F(Recorder, LapRecordCarriesItsChecksum)
{
    recording();
    select(INTERFACE_F12017);
    driving(3);
    t().pos = 2;
    update();
    timed(3, 85.58, 30.001, 27.456, 28.123);
    // Set before the lap change, because the record takes this time as its last part: 1767000000 +
    // 90 gives 1767000090.
    wallClock = START + 90;
    nextLap(4);
    ASSERT_EQ(laps().size(), 1u);
    const nlohmann::json& lap = laps()[0];
    EXPECT_EQ(lap["lap"], 3);
    EXPECT_EQ(lap["lapTime"], "85.580");
    EXPECT_EQ(lap["checksum"], "38121524-1767000000-628.12327.45630.00185.5806-1767000090");

    // The settings give the start and the modulus.
    config->setValue(keys::CloudChecksumStart, 7);
    config->setValue(keys::CloudChecksumModulus, 1000);
    timed(4, 85.58, 30.001, 27.456, 28.123);
    nextLap(5);
    // Lap 4 at position 2 gives 4 * 2 = 8 in both places; the times are those of the lap before.
    const std::string text = "1767000000-828.12327.45630.00185.5808";
    EXPECT_EQ(laps()[1]["checksum"],
              std::to_string(SessionRecorder::checksumHash(text, 7, 1000)) + "-" + text + "-1767000090");
}

// Each row changes one condition of an otherwise complete driving state. The limits are exclusive
// for the tyre, where 80 is still too cold, and inclusive for the speed, where 10 is enough. The
// F1 2018 row captures even with lap, speed and tyre at zero.
TEST_F(Recorder, CaptureWaitsForARealLapOnTrack)
{
    struct Case
    {
        const char* what;
        int interface;
        std::function<void(Telemetry&)> change;
        bool captured;
    };
    const std::vector<Case> cases = {
        {"driving", INTERFACE_AC, [](Telemetry&) {}, true},
        {"F1 2018 at once", INTERFACE_F12018, [](Telemetry& m) { m.lap = 0, m.speed = 0, m.vlFLTempC = 0; }, true},
        {"lap 0", INTERFACE_AC, [](Telemetry& m) { m.lap = 0; }, false},
        {"speed 9", INTERFACE_AC, [](Telemetry& m) { m.speed = 9, m.vlSpeedKPH = 200; }, false},
        {"speed 10 (display unit)", INTERFACE_AC, [](Telemetry& m) { m.speed = 10, m.vlSpeedKPH = 16; }, true},
        {"pit mode", INTERFACE_AC, [](Telemetry& m) { m.pitMode = 1; }, false},
        {"limiter", INTERFACE_AC, [](Telemetry& m) { m.pitLimiter = true; }, false},
        {"front left 0", INTERFACE_AC, [](Telemetry& m) { m.vlFLTempC = 0; }, false},
        {"front left 80", INTERFACE_AC, [](Telemetry& m) { m.vlFLTempC = 80; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        recording();
        select(c.interface);
        driving(1);
        t().sessionState = SESSION_QUALIFY;
        t().numPlayers = 12;
        t().pos = 4;
        t().fuelLevel = 40.2;
        // Applied last, so that it overrides what driving() and the lines above have set.
        c.change(t());
        update();
        // The session exists from select() on, but its type stays 0 and its starting values are
        // absent until the capture.
        EXPECT_EQ(session()["sessionType"], c.captured ? SESSION_QUALIFY : 0);
        EXPECT_EQ(session().contains("startingFuelLevel"), c.captured);
        if (c.captured) {
            EXPECT_EQ(session()["numPlayersStart"], 12);
            EXPECT_EQ(session()["positionStart"], 4);
            // The fuel level is rounded up: 40.2 becomes 41.
            EXPECT_EQ(session()["startingFuelLevel"], 41);
        }
    }
}

// Seconds become whole minutes, rounded up: 1799.5 s gives 30, as 1800 s does. A single second
// gives 5 minutes in one game and 1 in F1 2018. Huge values are capped at 999 laps and 1440
// minutes, and a negative time counts as 0.
TEST_F(Recorder, SessionLengths)
{
    struct Case
    {
        int interface;
        int numLaps;
        double timeLeft;
        int laps;
        int minutes;
    };
    const std::vector<Case> cases = {
        {INTERFACE_AC, 0, 1799.5, 0, 30}, {INTERFACE_AC, 0, 1, 0, 5},           {INTERFACE_F12018, 0, 1, 0, 1},
        {INTERFACE_AC, 0, 1800, 0, 30},   {INTERFACE_AC, 5000, 1e9, 999, 1440}, {INTERFACE_AC, 12, -1, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        recording();
        select(c.interface);
        driving(1);
        t().numLaps = c.numLaps;
        t().timeLeft = c.timeLeft;
        update();
        EXPECT_EQ(session()["sessionDurationLaps"], c.laps);
        EXPECT_EQ(session()["sessionDurationMins"], c.minutes);
    }
}

// Walks through refusal, speed range, pit flags and fuel mix in one session, then through a
// repeated lap in two games.
TEST_F(Recorder, LapsStoredByTheRules)
{
    recording();
    select(INTERFACE_AC);
    driving(1);
    t().vlSpeedKPH = 100;
    update();
    // Lap 1 has no time: refused, its speeds run on into lap 2.
    timed(1, 0, 0, 0, 0);
    nextLap(2);
    EXPECT_TRUE(laps().empty());
    EXPECT_TRUE(log.contains("vlCloud:addLap aborted, not a valid lap!"));
    // Lap 2 itself is driven at 200 only. Its minimum of 100 below comes from the refused lap 1,
    // whose range was not reset.
    t().vlSpeedKPH = 200;
    t().pitMode = 1;
    update();
    timed(2, 90, 30, 30, 30);
    nextLap(3);
    ASSERT_EQ(laps().size(), 1u);
    EXPECT_EQ(laps()[0]["minSpeed"], 100);
    EXPECT_EQ(laps()[0]["maxSpeed"], 200);
    EXPECT_EQ(laps()[0]["fuelMix"], 0); // no fuel mix reported
    EXPECT_TRUE(laps()[0]["pitIn"].get<bool>());
    EXPECT_FALSE(laps()[0].contains("pitOut")); // lap 1 has no record
    t().pitMode = 0;
    t().fuelMix = 2;
    update();
    timed(3, 91, 30, 30, 31);
    nextLap(4);
    ASSERT_EQ(laps().size(), 2u);
    // Lap 3 starts from the pits because the record of lap 2 says that it ended there.
    EXPECT_TRUE(laps()[1]["pitOut"].get<bool>());
    // The mix is stored one higher than the model's 2, which leaves 0 free to mean that none was
    // reported.
    EXPECT_EQ(laps()[1]["fuelMix"], 3);

    // The same lap again: the first record stays in this game; in F1 2017 the later one replaces it.
    for (const int game : {INTERFACE_AC, INTERFACE_F12017}) {
        SCOPED_TRACE(game);
        // The new manager finds the previous session's file, and select() then starts an empty
        // session, so the counts below begin at zero.
        recording();
        select(game);
        driving(5);
        update();
        timed(5, 80, 20, 30, 30);
        nextLap(6);
        // The repeated lap gets a different time, so the stored time tells which of the two
        // records was kept.
        timed(5, 79, 20, 30, 29);
        t().lap = 5;
        car().lap = 5;
        update(); // back to 5 (a flashback)
        nextLap(6);
        ASSERT_EQ(laps().size(), 1u);
        const bool replaced = game == INTERFACE_F12017;
        EXPECT_EQ(laps()[0]["lapTime"], replaced ? "79.000" : "80.000");
        // The counter goes up with each accepted record, so replacing lap 5 makes it 2 although
        // the list still holds one lap.
        EXPECT_EQ(session()["lapsCompleted"], replaced ? 2 : 1);
    }
}

// The first lap seen is no lap change, so two updates on lap 3 store nothing. The change to 4 then
// stores it, although laps 1 and 2 were never seen.
TEST_F(Recorder, JoiningAtLapThreeStoresLapThreeAtTheChange)
{
    recording();
    select(INTERFACE_AC);
    driving(3);
    update();
    update();
    EXPECT_TRUE(laps().empty());
    timed(3, 88, 29, 29, 30);
    nextLap(4);
    ASSERT_EQ(laps().size(), 1u);
    EXPECT_EQ(laps()[0]["lap"], 3);
}

TEST_F(Recorder, StoredLapCarriesItsOwnFuelUse)
{
    recording();
    select(INTERFACE_AC);
    // The race page's estimator, registered after the recorder, publishes the lap's use at the lap change.
    auto estimator = makeDataCallback([this](const HubEvent& e) {
        // This callback runs after the recorder's for the same event, so at the change to lap 3
        // the recorder still sees 2.5 when it handles the update.
        if (e.type == "DataUpdate" && car().lap == 3)
            t().fuelPerLap = 3.0;
    });
    core->addCallback(estimator);
    driving(2);
    t().fuelPerLap = 2.5;
    update();
    timed(2, 90, 30, 30, 30);
    nextLap(3);
    // One more update lets the late value of 3.0 reach the record of lap 2, in memory and in the
    // file.
    update();
    ASSERT_EQ(laps().size(), 1u);
    EXPECT_DOUBLE_EQ(laps()[0]["fuelUsage"].get<double>(), 3.0);
    EXPECT_DOUBLE_EQ(fileJson(SessionFiles::SESSION_FILE)["lapData"][0]["fuelUsage"].get<double>(), 3.0);
    // The callback belongs to this test and works on the fixture, so its registration must not
    // outlast the body.
    core->removeCallback(estimator);
}

TEST_F(Recorder, ARestartMidSessionStoresNoLapTwice)
{
    recording();
    select(INTERFACE_AC);
    driving(1);
    update();
    timed(1, 90, 30, 30, 30);
    nextLap(2);
    ASSERT_EQ(laps().size(), 1u);
    // The app restarts while the game still reports lap 2 with lap 1's timing.
    log.lines.clear();
    // Stands for the restart: the old manager is destroyed and the new one takes its session from
    // the file.
    recording();
    EXPECT_TRUE(log.contains("vlCloud_persistSessionData Existing in progress unsubmitted session loaded"));
    // The lap number is the same as before the restart, so this must not count as a change and
    // store lap 1 again.
    nextLap(2);
    timed(2, 91, 30, 30, 31);
    nextLap(3);
    ASSERT_EQ(laps().size(), 2u);
    EXPECT_EQ(laps()[1]["lap"], 2);
    EXPECT_EQ(session()["lapsCompleted"], 2);
}

// The file is compared right after a single update, so it must be written with it and not only at
// a lap change or at the end.
TEST_F(Recorder, SessionFileFollowsEveryUpdateAndTheMonitor)
{
    recording();
    EXPECT_TRUE(log.contains("VLCloud:startTelemetryMonitor Registering data callback for vlCloud"));
    select(INTERFACE_AC);
    driving(1);
    update();
    EXPECT_EQ(fileJson(SessionFiles::SESSION_FILE)["sessionID"], START);
    EXPECT_EQ(fileJson(SessionFiles::SESSION_FILE)["sessionType"], SESSION_PRACTICE);
    EXPECT_FALSE(t().vlUpdateLapChart);

    manager->stopTelemetryMonitor();
    EXPECT_TRUE(log.contains("VLCloud:stopTelemetryMonitor Unregistering data callback for vlCloud"));
    timed(1, 90, 30, 30, 30);
    // With the callback unregistered this lap change goes unheard, although the lap has valid
    // times.
    nextLap(2);
    EXPECT_TRUE(laps().empty());

    // No game: no session.
    recording();
    // The new manager has loaded the session from the file. Selecting no game must leave it with
    // none at all, not with that old one.
    select(INTERFACE_NONE);
    EXPECT_TRUE(log.contains("vlCloud:newSession failed, no game interface could be determined!"));
    EXPECT_EQ(manager->recorder().session(), nullptr);
}

// The file is valid JSON but nearly every field has an unexpected type, so each read of a loaded
// record has to check the type first.
TEST_F(Recorder, ARecordOfOtherTypesReadBackIsNoCrash)
{
    QFile file(documentsFile(SessionFiles::SESSION_FILE));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"sessionID":"x","sessionType":"y","lapData":{"a":1},"resultsData":[1,"a",{"finished":"no"}],)"
               R"("chequeredFlag":3,"gameInterface":7,"lapsCompleted":null,"trackLen":"long"})");
    // Closing flushes the text to disk before the new manager reads the file.
    file.close();
    // No select() follows here, since that would start a new session and the damaged record would
    // never be used.
    recording();
    driving(1);
    t().sessionState = SESSION_RACE;
    t().flag = FLAG_COLOUR_CHEQUERED;
    t().timingCount = 1;
    car().name = "A";
    car().rp = 1;
    for (int i = 0; i < 601; ++i)
        update();
    timed(1, 90, 30, 30, 30);
    nextLap(2);
    // The object under "lapData" has given way to a list holding this one lap, and the null
    // counter has counted from zero.
    EXPECT_EQ(laps().size(), 1u);
    EXPECT_EQ(session()["lapsCompleted"], 1);
}

// Missing, empty, cut off, wrong top-level type and valid are told apart. Only files with unusable
// content are kept aside; an empty one holds nothing worth keeping.
TEST_F(Recorder, SessionFileLoadTable)
{
    struct Case
    {
        // No value means that no file is written, while an empty byte array writes a file of
        // length zero.
        std::optional<QByteArray> file;
        const char* line;
        bool loaded;
        bool bad;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "vlCloud_persistSessionData No in progress session data found", false, false},
        {QByteArray(), "vlCloud_persistSessionData No valid session data found", false, false},
        {QByteArray("{\"sessionID\":5,"), "vlCloud_persistSessionData No valid session data found", false, true},
        {QByteArray("[5]"), "vlCloud_persistSessionData No valid session data found", false, true},
        {QByteArray(R"({"sessionID":5,"lapData":[]})"),
         "vlCloud_persistSessionData Existing in progress unsubmitted session loaded", true, false},
    };
    const QString path = documentsFile(SessionFiles::SESSION_FILE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        manager.reset();
        QFile::remove(path);
        QFile::remove(path + ".bad");
        // The block closes the file at its end, so its content is on disk before recording() loads
        // it.
        if (c.file) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*c.file);
        }
        log.lines.clear();
        recording();
        EXPECT_TRUE(log.contains(c.line));
        EXPECT_EQ(manager->recorder().session() != nullptr, c.loaded);
        select(INTERFACE_AC); // the next write keeps a damaged file aside
        EXPECT_EQ(QFile::exists(path + ".bad"), c.bad);
    }
}

} // namespace
} // namespace velkor::cloud::testing

namespace velkor::cloud::testing {
namespace {

/// A scripted three-lap practice of F1 2017 gives the session file kept beside this test (times in UTC).
/// VELKOR_WRITE_GOLDEN=1 writes the file anew instead; look at it before keeping it.
TEST_F(Recorder, ThreeLapSessionGivesTheGoldenSessionFile)
{
    // A null array means that the variable was not set, which differs from set but empty; the end
    // of the test needs the difference to restore it.
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "UTC");
    // The C library keeps the zone it has read, so it must be told to read the changed variable.
    tzset();
    recording();
    select(INTERFACE_F12017);
    driving(1);
    t().pos = 3;
    t().numPlayers = 20;
    t().playerName = "Ann Driver";
    t().carName = "Racer";
    t().carClass = "F1";
    t().trackName = "Melbourne";
    t().trackLen = 5301.5;
    t().vlTempAmbC = 21.5;
    t().vlTempTrkC = 30.25;
    t().fuelLevel = 41.3;
    t().flKPA = 160.5;
    t().tyreName = "Soft";
    t().fuelMix = 1;
    t().abs = 1;
    update();
    for (int lap = 1; lap <= 3; ++lap) {
        // The two updates give each lap its own slowest and fastest speed: 110 and 281 in lap 1,
        // 130 and 283 in lap 3.
        t().vlSpeedKPH = 100 + 10 * lap;
        update();
        t().vlSpeedKPH = 280 + lap;
        t().fuelLevel -= 2.5;
        t().fuelPerLap = 2.5;
        t().flWear = 2.0 * lap;
        wallClock = START + 90 * lap;
        // The sectors add up to the lap time: in lap 1, 30.001 + 30.002 + 31.12 = 91.123.
        timed(lap, 90.123 + lap, 30.001, 30.002, 30.12 + lap);
        nextLap(lap + 1);
    }
    update();
    const QString golden = QString(VELKOR_SOURCE_DIR) + "/tests/cloud/golden/session_three_laps.json";
    QFile written(documentsFile(SessionFiles::SESSION_FILE));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    if (qEnvironmentVariableIsSet("VELKOR_WRITE_GOLDEN")) {
        QFile out(golden);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(QByteArray::fromStdString(nlohmann::json::parse(text.toStdString()).dump(2)) + "\n");
    }
    QFile expected(golden);
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    // Both texts are parsed before the comparison, so the indentation of the kept file does not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(text.toStdString()), nlohmann::json::parse(expected.readAll().toStdString()));
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
}

} // namespace
} // namespace velkor::cloud::testing
