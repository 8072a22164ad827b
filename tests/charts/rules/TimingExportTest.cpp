/*
 * Compares the leaderboard export, as CSV and as fixed-width text, with exact strings, and checks
 * where its header facts come from. The golden tests fill a Telemetry and an ExportFacts by hand,
 * so no chart is involved; the later ones run a chart in TimingRig and pass its exportFacts on.
 * Header and rows thus have separate sources: the facts change at a reset and at the settle, while
 * the rows are read from the model at the moment of the call. The date is passed in as text, which
 * keeps the output repeatable.
 */
#include "TimingRig.h"

#include "charts/rules/TimingExport.h"

namespace velkor::charts::testing {
namespace {

constexpr const char* kDate = "Sun Dec 27 11:12:00 2026";

/// The fixture field of the golden export: a leader who has finished, a place without a lap, a lapped finisher
/// and a car still running two laps down.
class LeaderboardFixture
{
public:
    LeaderboardFixture()
    {
        facts.sessionState = SESSION_RACE;
        facts.trackName = "Spa";
        facts.trackVar = "GP";
        facts.carClass = "GT3";
        facts.carName = "Sport GT";
        facts.laps = 10;
        // Slots differ from places: the running order decides the row numbers.
        PlayerRecord& alice = put(1, 7, "Alice Leader", 11);
        // Lap 11 in a 10-lap race: lap counts the one being driven, so the export writes one less,
        // here 10.
        alice.finished = true;
        alice.raceTime = 1510.123;
        alice.bestLapTime = 90;
        alice.bestS1Time = 30;
        alice.bestS2Time = 29.5;
        alice.bestS3Time = 30.5;
        put(2, 3, "Ben Nolap", 0);
        PlayerRecord& carl = put(3, 12, "Carl Lapped", 10);
        carl.sameClass = false;
        carl.finished = true;
        // A negative race time or gap to the leader counts laps, so -1 is written as "+1 lap".
        carl.raceTime = -1;
        carl.deltaRaceTime = -1;
        // Unlike deltaRaceTime, a -1 here leaves GapAhead empty in the expected row.
        carl.deltaRaceTimeAhead = -1;
        carl.bestLapTime = 92.25;
        carl.bestS1Time = 31;
        carl.bestS2Time = 30.5;
        carl.bestS3Time = 30.75;
        PlayerRecord& dora = put(4, 2, "Dora Running", 9);
        // A car still running takes its gaps from deltaLeader and deltaAhead: -2 gives "+2 laps"
        // and -1 gives "+1 lap".
        dora.deltaLeader = -2;
        dora.deltaAhead = -1;
        dora.bestS1Time = 31;
        // Places 5 to 64 share slots 40 to 59, three places to a slot, clear of the four named
        // cars.
        for (int place = 5; place <= 64; ++place)
            t.raceOrder.set(place, 40 + place % 20); // empty records: no name, no lap
    }

    PlayerRecord& put(int place, int slot, const char* name, int lap)
    {
        PlayerRecord& c = *t.player.get(slot);
        c.name = name;
        c.lap = lap;
        c.rp = place + 10; // the export numbers by the running order, not by rp
        t.raceOrder.set(place, slot);
        return c;
    }

    // 90 is the session's best lap, from which GapToFastest is counted: Carl's 92.25 gives +2.250,
    // and Alice's 90 gives +0.000 and the isFastest star.
    std::string csv() { return timingLeaderboardExport(facts, 90, t, ExportFormat::Csv, kDate); }
    std::string text() { return timingLeaderboardExport(facts, 90, t, ExportFormat::Text, kDate); }

    ExportFacts facts;
    Telemetry t;
};

TEST(TimingExport, GoldenCsv)
{
    LeaderboardFixture f;
    // 1510.123 s is 25 * 60 + 10.123, hence 25:10.123. Ben has no lap and gets no row, but his
    // place number is not handed on, so the rows read 1, 3, 4.
    EXPECT_EQ(f.csv(), "Session, Race, Laps, 10\r\n"
                       "Track, Spa, GP\r\n"
                       "Class, GT3, Sport GT\r\n"
                       "Date, Sun Dec 27 11:12:00 2026\r\n"
                       "\r\n"
                       "Pos, isSameClass, Name, Laps, RaceTime, GapToLeader, GapAhead, FastestLap, GapToFastest, "
                       "FastestS1, FastestS2, FastestS3, isFastest\r\n"
                       "1, *, Alice Leader, 10, 25:10.123, , , 1:30.000, +0.000, 30.000, 29.500, 30.500, *\r\n"
                       "3, , Carl Lapped, 9, +1 lap, +1 lap, , 1:32.250, +2.250, 31.000, 30.500, 30.750, \r\n"
                       "4, *, Dora Running, 8, -:--.---, +2 laps, +1 lap, , , 31.000, , , \r\n");
}

TEST(TimingExport, GoldenText)
{
    LeaderboardFixture f;
    const std::string out = f.text();
    const std::string title = "Pos Class Name                             Laps     RaceTime    GapLeader   GapAhead   "
                              "FastestLap GapFastest  FastestS1  FastestS2  FastestS3 isFastest";
    // Stops the test if the title drifts, since the offsets below rest on 151 characters plus CR
    // and LF, 153 to a row.
    ASSERT_EQ(title.size(), 151u);
    const std::string head = "Session:  Race, 10 Laps\r\n"
                             "Track:    Spa, GP\r\n"
                             "Class:    GT3, Sport GT\r\n"
                             "Date:     Sun Dec 27 11:12:00 2026\r\n"
                             "\r\n"
                             "    Same\r\n" +
                             title + "\r\n";
    const std::string alice =
        "  1     * Alice Leader                       10    25:10.123                             "
        "1:30.000     +0.000     30.000     29.500     30.500 *        \r\n";
    const std::string dora =
        "  4     * Dora Running                        8     -:--.---      +2 laps     +1 lap      "
        "                       31.000                                \r\n";
    ASSERT_EQ(out.substr(0, head.size()), head);
    const std::string rows = out.substr(head.size());
    ASSERT_EQ(rows.size(), 3 * 153u) << rows;
    EXPECT_EQ(rows.substr(0, 153), alice);
    EXPECT_EQ(rows.substr(2 * 153), dora);
    EXPECT_EQ(rows.substr(153, 18), "  3       Carl Lap");

    // A 40-character name widens its row by 8.
    f.t.player.get(2)->name = std::string(40, 'N');
    const std::string wide = f.text().substr(head.size() + 2 * 153);
    // The name column holds 32 characters: 40 - 32 = 8 and 151 + 8 = 159; the 2 are CR and LF.
    EXPECT_EQ(wide.size(), 159u + 2);
}

TEST(TimingExport, ACommaInANameShiftsTheCsvFields)
{
    LeaderboardFixture f;
    f.t.player.get(7)->name = "Leader, Alice";
    EXPECT_NE(f.csv().find("1, *, Leader, Alice, 10, "), std::string::npos);
}

TEST(TimingExport, SessionTimeIsRoundedUpToFiveMinutesAtTheSettle)
{
    struct Case
    {
        double timeLeft;
        int laps;
        const char* first;
    };
    // An exact multiple of 300 s stays as it is and anything above goes up to the next: 1795 gives
    // 1800, but 1801 gives 2100, or 35:00. A time wins over a lap count; with -1 there is no time
    // and the laps are shown, or neither if they are 0.
    const Case cases[] = {
        {1795, 10, "Session:  Qualifying, Time: 30:00\r\n"},
        {1800, 0, "Session:  Qualifying, Time: 30:00\r\n"},
        {1801, 0, "Session:  Qualifying, Time: 35:00\r\n"},
        {-1, 10, "Session:  Qualifying, 10 Laps\r\n"},
        {-1, 0, "Session:  Qualifying\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeLeft);
        TimingRig rig;
        // The model has to be filled before start, because the chart takes its facts at the
        // settle.
        rig.t.timeLeft = c.timeLeft;
        rig.t.numLaps = c.laps;
        rig.t.trackName = "Spa";
        rig.t.trackVar = "GP";
        rig.start(SESSION_QUALIFY);
        const std::string summary = timingSessionSummary(rig.chart->exportFacts(), kDate);
        // Keeps the first line with its line feed; without one, npos + 1 wraps to 0 and the
        // comparison fails on an empty string.
        EXPECT_EQ(summary.substr(0, summary.find('\n') + 1), c.first);
        EXPECT_NE(summary.find("Track:    Spa, GP\r\n"), std::string::npos);
    }
}

TEST(TimingExport, AfterAResetBeforeTheSettleNamesAreEmptyButTheLapsStay)
{
    TimingRig rig;
    rig.t.numLaps = 10;
    rig.t.trackName = "Spa";
    rig.t.carName = "Sport GT";
    rig.start(SESSION_RACE);
    // A new session: the facts' kind and names are cleared, the laps are kept until the new session settles.
    rig.t.trackName = "Monza";
    // Differs from the kept 10, so the summary shows whether the laps were kept or read afresh.
    rig.t.numLaps = 0;
    rig.states(SESSION_QUALIFY, RACESTATE_RACING);
    ASSERT_TRUE(rig.chart->settling());
    EXPECT_EQ(timingSessionSummary(rig.chart->exportFacts(), kDate), "Session:  , 10 Laps\r\n"
                                                                     "Track:    , \r\n"
                                                                     "Class:    , \r\n"
                                                                     "Date:     Sun Dec 27 11:12:00 2026\r\n"
                                                                     "\r\n");
    // The cars are still the old session's: rows come from the model as it stands.
    const std::string csv = timingLeaderboardExport(rig.chart->exportFacts(), rig.chart->sessionBest().lap, rig.t,
                                                    ExportFormat::Csv, kDate);
    EXPECT_EQ(csv.substr(0, 23), "Session, , Laps, 10\r\nTr");
    // Lap 5 is being driven, so 4 are written. The string ends before the gap to the fastest,
    // which is left unchecked.
    EXPECT_NE(csv.find("\r\n1, *, Driver 01, 4, -:--.---, , , 1:30.250, "), std::string::npos);
    // Past the settle time, the update brings the new name and the lap count of 0 into the facts.
    rig.clock.advance(1001);
    rig.update();
    EXPECT_EQ(rig.chart->exportFacts().trackName, "Monza");
    EXPECT_EQ(rig.chart->exportFacts().laps, 0);
}

} // namespace
} // namespace velkor::charts::testing
