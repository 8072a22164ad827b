// The map page's standings column on its own over a stepped clock: the field rules of the best-lap and gap modes,
// the position-change arrow and its fade, the box for the car count and the stage height, the name cut.

#include "analysis/MapStandings.h"
#include "charts/rules/TimingChartRules.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "platform/DisplaySprite.h"
#include "platform/DisplayText.h"
#include "platform/FakeTimeSource.h"
#include "platform/Transitions.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>

#include <memory>
#include <string>

namespace velkor::analysis {
namespace {

using charts::ChartColour;
namespace palette = charts::palette;

platform::Color colour(const ChartColour& c)
{
    return {c.r, c.g, c.b, 1};
}

class MapStandingsTest : public ::testing::Test
{
protected:
    MapStandingsTest() { scene.addItem(stage); }

    /// The column on a stage `height` high (1920 wide).
    void build(double height = 1080)
    {
        MapStandings::Setup setup{1920, height, {}, {}, {}, [this](bool shown) { sessionTexts.push_back(shown); }};
        standings = std::make_unique<MapStandings>(stage, display, std::move(setup), subscriptions, transitions);
    }

    /// `count` cars in slot order with race positions 1..count, each with a timing record of lap 3.
    void race(int count)
    {
        t.sessionState = SESSION_RACE;
        t.numPlayers = count;
        for (int i = 1; i <= count; ++i) {
            PlayerRecord* car = t.player.get(i);
            car->name = "Car " + std::to_string(i);
            car->rp = i;
            car->lap = 3;
            car->sector = 2;
            getPlayerTiming(car, 3);
        }
    }

    void update(int mode = charts::DISPLAY_PRACQUAL) { standings->update(t, mode); }
    PlayerRecord& car(int slot) { return *t.player.get(slot); }
    const MapStandings::Row& row(int position)
    {
        const MapStandings::Row* r = standings->row(position);
        EXPECT_NE(r, nullptr) << "row " << position;
        static const MapStandings::Row none{};
        return r != nullptr ? *r : none;
    }
    std::string timeOf(int position) { return row(position).time->text().toStdString(); }
    std::string nameOf(int position) { return row(position).name->text().toStdString(); }

    QGraphicsScene scene;
    platform::DisplayGroup* stage = new platform::DisplayGroup;
    platform::DisplayContext display;
    platform::FakeTimeSource time;
    platform::Transitions transitions{time};
    screens::Subscriptions subscriptions;
    std::unique_ptr<MapStandings> standings;
    std::vector<bool> sessionTexts;
    Telemetry t;
};

TEST_F(MapStandingsTest, BestLapModeTextsAndColours)
{
    build();
    race(6);
    car(1).bestLapTime = 83.456;
    car(2).bestLapTime = 84.1;
    car(3).isPlayer = true;
    car(3).bestLapTime = 85;
    car(4).lap = 1; // no best on the first lap
    getPlayerTiming(&car(4), 1);
    car(5).bestLapTime = 0; // no best from lap 2 on
    car(6).midSessionPos = 4;
    car(6).bestLapTime = 90;
    update();
    EXPECT_DOUBLE_EQ(standings->sessionBest(), 83.456);

    EXPECT_EQ(timeOf(1), "1:23.456");
    EXPECT_EQ(row(1).time->color(), colour(palette::Purple)) << "the session best";
    EXPECT_EQ(row(1).name->color(), colour(palette::Purple));
    EXPECT_EQ(timeOf(2), "1:24.100");
    EXPECT_EQ(row(2).time->color(), colour(palette::Yellow));
    EXPECT_EQ(row(2).name->color(), colour(palette::White));
    EXPECT_EQ(row(3).name->color(), colour(palette::Green)) << "the player";
    EXPECT_EQ(timeOf(4), "");
    EXPECT_EQ(timeOf(5), "-:--.---");
    EXPECT_EQ(row(5).time->color(), colour(palette::Gray));
    EXPECT_EQ(timeOf(6), "?:??.???") << "joined mid-session";
    EXPECT_EQ(row(6).time->color(), colour(palette::Gray));
    EXPECT_EQ(row(6).name->color(), colour(palette::Gray));
    EXPECT_EQ(row(1).positionText->text(), "1");
    EXPECT_EQ(row(1).positionText->color(), colour(palette::Aqua));

    // The player joining mid-session keeps the name's colour; a finished leader is the winner.
    car(3).midSessionPos = 2;
    car(1).finished = true;
    update();
    EXPECT_EQ(timeOf(3), "?:??.???");
    EXPECT_EQ(row(3).name->color(), colour(palette::Green));
    EXPECT_EQ(timeOf(1), "Winner");
    EXPECT_TRUE(standings->raceFinished());

    // Without a timing record of the lap in view (lap 4, sector 2) only the name changes.
    car(2).lap = 4;
    car(2).name = "Renamed";
    car(2).bestLapTime = 70;
    update();
    EXPECT_EQ(nameOf(2), "Renamed");
    EXPECT_EQ(timeOf(2), "1:24.100");
    EXPECT_FALSE(car(2).timing.contains(4)) << "the column creates no record";
    // In sector 1 the lap in view is the one before.
    car(2).lap = 4;
    car(2).sector = 1;
    update();
    EXPECT_EQ(timeOf(2), "1:10.000");
}

TEST_F(MapStandingsTest, GapModeTexts)
{
    build();
    race(6);
    car(1).lap = 7;
    getPlayerTiming(&car(1), 7);
    car(2).deltaLeader = 0;
    car(3).deltaLeader = -1;
    car(4).deltaLeader = -2;
    car(5).deltaLeader = 12.5;
    car(5).isPlayer = true;
    car(6).midSessionPos = 3;
    car(6).deltaLeader = 4;
    update(charts::DISPLAY_RACE_GAPLEADER);
    const struct
    {
        int position;
        const char* text;
    } cases[] = {{1, "Lap 7"}, {2, "+0.000"}, {3, "+1 lap"}, {4, "+2 laps"}, {5, "+12.500"}, {6, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(timeOf(c.position), c.text) << c.position;
        EXPECT_EQ(row(c.position).time->color(), colour(palette::Gray)) << c.position;
    }
    EXPECT_EQ(row(5).name->color(), colour(palette::Green));
    EXPECT_EQ(row(2).name->color(), colour(palette::White));

    // After the leader's finish a race time of 0 or more takes the place of the gap.
    car(1).finished = true;
    car(2).deltaRaceTime = 3.25;
    car(3).deltaRaceTime = -1; // not finished: its gap stays
    car(4).deltaRaceTime = 0;
    car(4).deltaLeader = 9;
    update(charts::DISPLAY_RACE_GAPLEADER);
    EXPECT_EQ(timeOf(1), "Winner");
    EXPECT_EQ(timeOf(2), "+3.250");
    EXPECT_EQ(timeOf(3), "+1 lap");
    EXPECT_EQ(timeOf(4), "+0.000");
    // Before the finish the same car shows its gap to the leader.
    car(1).finished = false;
    update(charts::DISPLAY_RACE_GAPLEADER);
    EXPECT_EQ(timeOf(4), "+9.000");
}

TEST_F(MapStandingsTest, AnArrowShowsInTheNewRowAndFadesAfterFiveSeconds)
{
    build();
    race(8);
    car(5).inPits = true;
    car(5).tyreSymbol = "S";
    update();
    for (int p = 1; p <= 8; ++p)
        ASSERT_DOUBLE_EQ(row(p).arrow->alpha(), 0) << "no arrow at a car's first update";
    EXPECT_EQ(row(5).status->frame(), MapStandings::kPitFrame);
    EXPECT_EQ(row(5).status->tint(), colour(palette::Aqua));
    EXPECT_EQ(car(5).raw.lastRacePos, 5);

    // Car 5 gains two places; the cars it passed lose one each.
    car(5).rp = 3;
    car(3).rp = 4;
    car(4).rp = 5;
    update();
    const MapStandings::Row& third = row(3);
    EXPECT_EQ(third.arrow->frame(), MapStandings::kArrowUpFrame);
    EXPECT_DOUBLE_EQ(third.arrow->alpha(), 1);
    EXPECT_TRUE(third.arrow->isVisible());
    EXPECT_EQ(row(5).arrow->frame(), MapStandings::kArrowDownFrame);
    EXPECT_EQ(car(5).raw.lastRacePos, 3);
    EXPECT_EQ(third.status->frame(), MapStandings::kTyreFrame) << "no pit icon under the arrow";
    EXPECT_EQ(third.status->tint(), colour(palette::White));
    EXPECT_FALSE(third.badge->isVisible());

    time.advance(4990);
    update();
    EXPECT_DOUBLE_EQ(third.arrow->alpha(), 1);
    EXPECT_FALSE(third.badge->isVisible());
    time.advance(260);
    EXPECT_GT(third.arrow->alpha(), 0.2);
    EXPECT_LT(third.arrow->alpha(), 0.8);
    update();
    EXPECT_EQ(third.status->frame(), MapStandings::kTyreFrame) << "still fading";
    time.advance(250);
    EXPECT_DOUBLE_EQ(third.arrow->alpha(), 0);
    update();
    EXPECT_EQ(third.status->frame(), MapStandings::kPitFrame);

    // Out of the pits with a tyre: the badge in the tyre's colour.
    car(5).inPits = false;
    car(5).tyreSymbolR = 1;
    car(5).tyreSymbolG = 0.5;
    update();
    EXPECT_EQ(third.status->frame(), MapStandings::kTyreFrame);
    EXPECT_TRUE(third.badge->isVisible());
    EXPECT_EQ(third.badgeLetter->text(), "S");
    EXPECT_EQ(third.badgeLetter->color(), (platform::Color{1, 0.5, 0, 1}));

    // A new change of the same row restarts its fade: car 2 takes row 2 back 3000 ms after car 5 took it.
    car(5).rp = 2;
    car(2).rp = 3;
    update();
    EXPECT_EQ(row(2).arrow->frame(), MapStandings::kArrowUpFrame);
    time.advance(3000);
    car(5).rp = 3;
    car(2).rp = 2;
    update();
    time.advance(4000);
    EXPECT_DOUBLE_EQ(row(2).arrow->alpha(), 1) << "7000 ms after the first change, 4000 ms after the second";
    time.advance(1600);
    EXPECT_DOUBLE_EQ(row(2).arrow->alpha(), 0);

    // Ending the page's subscriptions (its destroy) ends a running fade.
    car(1).rp = 6;
    car(6).rp = 1;
    update();
    EXPECT_GT(transitions.running(), 0u);
    subscriptions.releaseAll();
    EXPECT_EQ(transitions.running(), 0u);
}

TEST_F(MapStandingsTest, AMoveBeyondTheVisibleRowsShowsNoArrowYetIsRemembered)
{
    build(640);
    ASSERT_EQ(standings->maxVisibleLines(), 24);
    race(30);
    update();
    EXPECT_EQ(standings->row(25), nullptr) << "rows beyond the stage are never drawn";
    car(10).rp = 27;
    car(27).rp = 10;
    update();
    EXPECT_EQ(car(10).raw.lastRacePos, 27);
    EXPECT_DOUBLE_EQ(row(10).arrow->alpha(), 1) << "car 27 moved up into row 10";
    EXPECT_EQ(row(10).arrow->frame(), MapStandings::kArrowUpFrame);
    for (int p = 1; p <= 24; ++p) {
        if (p != 10) {
            EXPECT_DOUBLE_EQ(row(p).arrow->alpha(), 0) << p;
        }
    }
}

TEST_F(MapStandingsTest, TheBoxFollowsTheCarCountAndTheStage)
{
    build();
    race(20);
    update();
    EXPECT_TRUE(standings->boxVisible());
    EXPECT_DOUBLE_EQ(standings->boxHeight(), 22 * 20 + 1);
    EXPECT_EQ(sessionTexts, std::vector<bool>{true});
    EXPECT_DOUBLE_EQ(standings->backdrop()->y(), -540 + 40 - 11);
    EXPECT_DOUBLE_EQ(row(20).name->y(), -540 + 40 + 22 * 19);

    t.numPlayers = 12;
    update();
    EXPECT_DOUBLE_EQ(standings->boxHeight(), 265);
    for (int p = 1; p <= 20; ++p)
        EXPECT_EQ(row(p).name->isVisible(), p <= 12) << p;
    EXPECT_FALSE(row(13).status->isVisible());
    EXPECT_TRUE(row(12).underline->isVisible());
    EXPECT_EQ(row(12).band, nullptr) << "bands behind odd positions only";
    ASSERT_NE(row(11).band, nullptr);
    EXPECT_TRUE(row(11).band->isVisible());

    t.numPlayers = 0;
    update();
    EXPECT_FALSE(standings->boxVisible());
    EXPECT_DOUBLE_EQ(standings->boxHeight(), 0);
    EXPECT_FALSE(sessionTexts.back()) << "the session text hides with the box";
    t.numPlayers = 3;
    update();
    EXPECT_TRUE(standings->boxVisible());
    EXPECT_TRUE(sessionTexts.back());
    const std::size_t changes = sessionTexts.size();
    update();
    EXPECT_EQ(sessionTexts.size(), changes) << "the box changes only with the count";

    // A position above the count is held to it; of two cars at one position the first in running order wins.
    car(3).rp = 9;
    update();
    EXPECT_EQ(nameOf(3), "Car 3");
    car(2).rp = 3;
    car(3).rp = 3;
    car(2).name = "Second";
    update();
    EXPECT_EQ(nameOf(3), "Second");

    // A 64-car race on a 640 high stage: 24 rows, the box stops at 530.
    standings.reset();
    build(640);
    race(64);
    update();
    EXPECT_DOUBLE_EQ(standings->boxHeight(), 530);
    EXPECT_TRUE(row(24).name->isVisible());
    EXPECT_EQ(standings->row(25), nullptr);
}

TEST_F(MapStandingsTest, NamesAreCutAtACodePointAndSqueezedIntoTheColumn)
{
    build();
    race(2);
    car(1).name = "Marianne Holberg Øst";
    car(2).name = "Wolfgang Maximilian";
    update();
    EXPECT_EQ(nameOf(1), "Marianne Holberg ");
    EXPECT_EQ(nameOf(2), "Wolfgang Maximilia");
    for (int p = 1; p <= 2; ++p) {
        const platform::DisplayText* name = row(p).name;
        EXPECT_LE(name->naturalWidth() * name->xScale(), MapStandings::kNameFit + 1e-9) << p;
    }
    car(2).name = "Al";
    update();
    EXPECT_DOUBLE_EQ(row(2).name->xScale(), 1) << "a short name is shown at full width";
}

} // namespace
} // namespace velkor::analysis
