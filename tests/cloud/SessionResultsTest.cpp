// The classification of a session's drivers, from scripted 3 and 4 car model states over the real hub.

#include "RecorderFixture.h"

#include "cloud/SessionResults.h"

namespace velkor::cloud::testing {
namespace {

// Sets the hub's model state by hand and checks how the drivers end up classified in
// `resultsData`. race() starts the recording and fills the car slots, a test then changes flags,
// laps or finish states, and warmUp() runs enough updates for a classification to appear. order()
// reduces the result to short strings such as "C DNF". Car state stays between updates, so one
// more change and update() shows how the order reacts.
class Results : public RecorderFixture
{
protected:
    /// A race of `names` in running order (slot i+1 at place i+1), each on lap `lap`, the player in slot 1.
    void race(const std::vector<std::string>& names, int lap = 3, int numLaps = 5, int game = INTERFACE_AC)
    {
        recording();
        select(game);
        driving(lap);
        t().sessionState = SESSION_RACE;
        t().numLaps = numLaps;
        t().timingCount = static_cast<int>(names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            PlayerRecord& c = car(static_cast<int>(i) + 1);
            c.name = names[i];
            c.carName = "Car " + names[i];
            c.rp = static_cast<int>(i) + 1;
            c.lap = lap;
            c.isPlayer = i == 0;
            t().raceOrder.set(static_cast<int>(i) + 1, static_cast<int>(i) + 1);
        }
    }
    /// Runs the updates the classification waits for.
    void warmUp()
    {
        for (int i = 0; i < SessionResults::MIN_UPDATES; ++i)
            update();
    }
    /// The drivers of `resultsData` in order, with their status when not "".
    std::vector<std::string> order()
    {
        std::vector<std::string> out;
        for (const nlohmann::json& r : session()["resultsData"]) {
            std::string name = QByteArray::fromBase64(QByteArray::fromStdString(r["driverNameB64"])).toStdString();
            if (!r["status"].get<std::string>().empty())
                name += " " + r["status"].get<std::string>();
            out.push_back(name);
        }
        return out;
    }
    using Names = std::vector<std::string>;
};

TEST_F(Results, NothingBeforeSixHundredUpdates)
{
    race({"A", "B", "C"});
    t().flag = FLAG_COLOUR_CHEQUERED;
    // Stops one update short of MIN_UPDATES: even under the chequered flag the results must still
    // be empty, and the single update() below fills them.
    for (int i = 0; i < SessionResults::MIN_UPDATES - 1; ++i)
        update();
    EXPECT_TRUE(session()["resultsData"].empty());
    update();
    EXPECT_EQ(order(), (Names{"A", "B", "C"}));
}

TEST_F(Results, ALapsDownFinisherFallsBehindTheLeadLapCarOnceItFinishes)
{
    race({"A", "B", "C"}, 6);
    car(2).lap = 4; // B is two laps down
    car(2).finished = true;
    car(2).raceTime = 300;
    t().flag = FLAG_COLOUR_CHEQUERED;
    warmUp();
    // B is the sole finisher so far, so it leads although A and C are two laps ahead.
    EXPECT_EQ(order(), (Names{"B", "A", "C"}));
    EXPECT_TRUE(car(2).vlRaceResultStored);
    car(1).finished = true;
    // A's 500 is slower than B's 300, so A can come first through its laps alone, 6 against 4.
    car(1).raceTime = 500;
    update();
    EXPECT_EQ(order(), (Names{"A", "B", "C"}));
    EXPECT_EQ(session()["resultsData"][0]["position"], 1);
    EXPECT_TRUE(session()["resultsData"][0]["finished"].get<bool>());
    EXPECT_EQ(session()["resultsData"][2]["position"], 3);
    // For a car still running the key is absent, not false.
    EXPECT_FALSE(session()["resultsData"][2].contains("finished"));
}

TEST_F(Results, WithoutRaceTimesFinishersKeepTheirFinishingOrder)
{
    race({"A", "B", "C", "D"}, 6);
    t().flag = FLAG_COLOUR_CHEQUERED;
    // C is seen finishing during the warm-up, A and B one update apart after it. Setting them
    // together would leave no order to observe.
    car(3).finished = true;
    warmUp();
    car(1).finished = true;
    update();
    car(2).finished = true;
    update();
    EXPECT_EQ(order(), (Names{"C", "A", "B", "D"}));
}

TEST_F(Results, LeaversAndCarsThatStoppedAreDnf)
{
    race({"A", "B", "C", "D"}, 2);
    t().vlUpdateLapChart = true;
    // Gives each car a place for lap 1. D's 4 must still be in its lap data after it has left.
    for (int slot = 1; slot <= 4; ++slot)
        getPlayerTiming(&car(slot), 1)->rp = slot;
    update();
    // D leaves: the running order holds three cars.
    t().timingCount = 3;
    car(1).finished = true;
    car(3).finishOnLastLapDist = 250; // has not moved since the leader finished
    warmUp();
    EXPECT_EQ(order(), (Names{"A", "B", "C DNF", "D DNF"}));
    const nlohmann::json& leaver = session()["resultsData"][3];
    EXPECT_EQ(leaver["carNameB64"], "");
    EXPECT_EQ(leaver["carClassB64"], "");
    ASSERT_EQ(leaver["driverLapData"].size(), 1u);
    EXPECT_EQ(leaver["driverLapData"][0]["position"], 4);
    // The status is worked out anew: C loses its DNF, while D, no longer in the running order,
    // keeps it.
    car(3).finishOnLastLapDist = -1; // it moved
    update();
    EXPECT_EQ(order(), (Names{"A", "B", "C", "D DNF"}));
}

TEST_F(Results, OneCarOrNoLengthClassifiesOnlyFinishers)
{
    race({"A"}, 3);
    // A place that differs from the list index shows that a lone car's position comes from `rp`,
    // not from counting.
    car(1).rp = 7;
    car(1).finished = true;
    warmUp();
    ASSERT_EQ(order(), (Names{"A"}));
    EXPECT_EQ(session()["resultsData"][0]["position"], 7);

    // No laps and, below, no time left to run: the race has no length, so A and C are left out
    // instead of following B.
    race({"A", "B", "C"}, 3, 0);
    t().timeLeft = -1;
    car(2).finished = true;
    t().flag = FLAG_COLOUR_CHEQUERED;
    warmUp();
    EXPECT_EQ(order(), (Names{"B"}));
}

TEST_F(Results, TimeTrialListsOnlyDriversWithALap)
{
    race({"A", "B", "C"}, 2, 0, INTERFACE_F12018);
    t().sessionState = SESSION_TIME_ATTACK;
    t().timeLeft = -1;
    // B is still on its first lap, so it has none completed and is left out.
    car(2).lap = 1;
    t().flag = FLAG_COLOUR_CHEQUERED;
    warmUp();
    EXPECT_EQ(order(), (Names{"A", "C"}));
    // C ran third but is numbered 2: positions close up over the omitted B.
    EXPECT_EQ(session()["resultsData"][1]["position"], 2);
    EXPECT_EQ(session()["resultsData"][1]["raceTime"], 0.0);
}

} // namespace
} // namespace velkor::cloud::testing
