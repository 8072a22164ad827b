/*
 * Checks how the decoder keeps one record per car slot while packets move, rename, add and drop
 * cars. Telemetry packets supply positions, laps and sector times, and separate strings packets
 * supply names and fastest laps, so many tests first send timing and then names. When the car
 * count falls, the two sources may disagree for a while, and the tests follow the wait that
 * bridges this gap. Records live on between packets, so sector times, map means and splits depend
 * on what was sent before.
 */
#include "PCarsHost.h"
#include "support/LogCapture.h"
#include "support/PCarsDatagram.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using test::buildPCarsTelemetry;
using test::PCarsParticipant;
using test::PCarsTelemetryFields;

class PCarsSlotsTest : public ::testing::Test
{
protected:
    DecodeResult decode(const PCarsTelemetryFields& f) { return host.pcars(buildPCarsTelemetry(f)); }
    /// The first packet opens the session, whose reset takes its car data with it; the second one stays.
    void decodeTwice(const PCarsTelemetryFields& f)
    {
        decode(f);
        decode(f);
    }

    /// `count` cars on lap 3 in sector 2; slot k in position k, k * 10 m along, its first sector 30 + k s.
    static PCarsTelemetryFields field(int count)
    {
        PCarsTelemetryFields f;
        f.numParticipants = static_cast<std::int8_t>(count);
        f.viewedIndex = 0;
        // All 56 slots are overwritten, so no default car of the builder remains past count.
        for (int k = 1; k <= 56; ++k) {
            PCarsParticipant& p = f.participants[std::size_t(k - 1)];
            p = {};
            if (k <= count) {
                // X is sent negative because this port mirrors it: slot k ends up at x = k in the
                // model.
                p.x = static_cast<std::int16_t>(-k);
                p.lapDist = static_cast<std::uint16_t>(k * 10);
                p.racePosition = static_cast<std::uint8_t>(k);
                p.lap = 3;
                p.sector = 2;
                p.lastSectorTime = 30.0f + float(k);
            }
        }
        return f;
    }

    /// Names "P1" .. "Pn" through a strings packet and, past 16, an additional strings packet.
    void nameAll(int count)
    {
        // A strings packet has room for 16 names; slots past count are sent empty.
        test::PCarsStringsFields strings;
        for (int k = 1; k <= 16; ++k) {
            strings.names[std::size_t(k - 1)] = k <= count ? "P" + std::to_string(k) : "";
        }
        host.pcars(test::buildPCarsStrings(strings));
        std::array<std::string, 16> more;
        // Slot 17 goes to index 0 of the second packet. That array has 16 places, so count must
        // not exceed 32. With 16 cars or fewer the packet is still sent, with empty names.
        for (int k = 17; k <= count; ++k) {
            more[std::size_t(k - 17)] = "P" + std::to_string(k);
        }
        host.pcars(test::buildPCarsAdditionalStrings(16, more));
    }

    test::LogCapture log;
    test::PCarsHost host;
    // Has to follow host, which must be constructed before a reference to its telemetry can be
    // bound.
    Telemetry& t = host.telemetry;
};

TEST_F(PCarsSlotsTest, PositionsFractionsAndRunningOrder)
{
    PCarsTelemetryFields f = field(3);
    f.participants[0].x = -10;
    f.participants[0].xQuarters = 2;
    f.participants[0].y = 7;
    f.participants[0].z = 5;
    f.participants[0].zQuarters = 1;
    f.participants[0].racePosition = 100;
    f.participants[1].sameClass = false;
    f.participants[1].invalid = true;
    decodeTwice(f);
    const PlayerRecord& first = *t.player.get(1);
    EXPECT_EQ(first.x, 9.5) << "-10 + 2 quarters, mirrored";
    EXPECT_EQ(first.y, 7);
    EXPECT_EQ(first.z, 5.25);
    EXPECT_EQ(first.rp, 64) << "the model has 64 positions";
    // Position 64 lies past the count of 3 cars as well, yet it keeps its entry because a car was
    // placed there.
    EXPECT_EQ(t.raceOrder.get(64), 1);
    EXPECT_EQ(t.raceOrder.get(2), 2);
    EXPECT_TRUE(first.isPlayer);
    EXPECT_FALSE(t.player.get(2)->isPlayer);
    EXPECT_FALSE(t.player.get(2)->sameClass);
    EXPECT_TRUE(t.player.get(2)->timing.at(3).invalid);
    EXPECT_EQ(t.player.get(3)->playerID, 3);
    EXPECT_EQ(t.player.get(3)->lapDist, 30);
    EXPECT_EQ(t.player.get(3)->maxLap, 3);
    EXPECT_EQ(t.raceOrder.get(4), 0) << "positions past the car count are emptied";

    // Project CARS 2 sends X the right way round; a fresh record takes the first sample as it is.
    test::PCarsHost pcars2;
    f.build = 1100;
    // One packet is enough: this port opens no session on a first racing packet, so no reset takes
    // the record away.
    pcars2.pcars2(buildPCarsTelemetry(f));
    EXPECT_EQ(pcars2.telemetry.player.get(1)->x, -9.5);
}

TEST_F(PCarsSlotsTest, MapPositionIsTheMeanOfTheLastTenSamples)
{
    PCarsTelemetryFields f = field(1);
    f.participants[0].x = -100;
    decodeTwice(f);
    // The first sample counts for all ten places of the ring, so the mean is right at once and
    // does not climb from 0.
    EXPECT_EQ(t.player.get(1)->x, 100);
    f.participants[0].x = -110;
    decode(f);
    // Nine samples of 100 and one of 110 give (900 + 110) / 10 = 101.
    EXPECT_EQ(t.player.get(1)->x, 101);
    for (int i = 0; i < 9; ++i) {
        decode(f);
    }
    EXPECT_EQ(t.player.get(1)->x, 110) << "the first sample has left the ring";
}

TEST_F(PCarsSlotsTest, SectorAndLapTimesFromTheSectorJustLeft)
{
    PCarsTelemetryFields f = field(1);
    // A reference into f, so each change below is part of the next packet sent.
    PCarsParticipant& p = f.participants[0];
    decodeTwice(f);
    PlayerRecord& car = *t.player.get(1);
    // The time in a packet belongs to the sector before the current one: a car in sector 2 reports
    // its first sector, 30 + 1 s.
    EXPECT_FLOAT_EQ(float(car.timing.at(3).curS1), 31.0f);
    EXPECT_FLOAT_EQ(float(car.bestS1Time), 31.0f);

    p.sector = 3;
    p.lastSectorTime = 32.0f;
    decode(f);
    EXPECT_FLOAT_EQ(float(car.timing.at(3).curS2), 32.0f);

    // Cleared by hand so that the check below proves that completing a lap sets it.
    t.vlUpdateLapChart = false;
    p.lap = 4;
    p.sector = 1;
    p.lastSectorTime = 33.0f;
    decode(f);
    const LapTiming& lap3 = car.timing.at(3);
    EXPECT_FLOAT_EQ(float(lap3.curS3), 33.0f);
    // The lap time is the sum of the three sectors, 31 + 32 + 33 = 96. The last one arrives when
    // the car is already on lap 4 but is booked on lap 3.
    EXPECT_FLOAT_EQ(float(lap3.curLapTime), 96.0f);
    EXPECT_EQ(lap3.rp, 1);
    EXPECT_FLOAT_EQ(float(car.lastLapTime), 96.0f);
    EXPECT_FLOAT_EQ(float(car.bestLapTime), 96.0f);
    EXPECT_FLOAT_EQ(float(car.bestLapS2Time), 32.0f);
    EXPECT_EQ(car.bestLap, 3);
    EXPECT_TRUE(t.vlUpdateLapChart);

    t.vlUpdateLapChart = false;
    p.lastSectorTime = 40.0f;
    decode(f);
    EXPECT_FLOAT_EQ(float(lap3.curS3), 33.0f) << "the same sector again records nothing";
    EXPECT_FALSE(t.vlUpdateLapChart);

    // An invalid lap records its sectors but improves no best.
    p.sector = 2;
    p.invalid = true;
    p.lastSectorTime = 20.0f;
    decode(f);
    EXPECT_FLOAT_EQ(float(car.timing.at(4).curS1), 20.0f);
    EXPECT_TRUE(car.timing.at(4).invalid);
    EXPECT_FLOAT_EQ(float(car.bestS1Time), 31.0f);

    // A sector change whose time is still 0 in its first packet records nothing for that sector.
    p.invalid = false;
    p.sector = 3;
    p.lastSectorTime = 0;
    decode(f);
    // The sector was already 3 in the packet before, so this later time finds no sector change to
    // attach to.
    p.lastSectorTime = 25.0f;
    decode(f);
    EXPECT_EQ(car.timing.at(4).curS2, 0);
}

TEST_F(PCarsSlotsTest, MidSessionPositionFollowsACarJoinedPastItsFirstSector)
{
    PCarsTelemetryFields f = field(2);
    // Slot 2 starts its first lap in view, while slot 1 keeps lap 3 from field() and counts as
    // having joined late.
    f.participants[1].lap = 1;
    f.participants[1].sector = 1;
    decodeTwice(f);
    EXPECT_EQ(t.player.get(1)->midSessionPos, 1) << "first seen on lap 3";
    EXPECT_EQ(t.player.get(2)->midSessionPos, -1) << "seen from the start of its first lap";
    f.participants[0].racePosition = 2;
    f.participants[1].racePosition = 1;
    decode(f);
    // The value is not fixed at the first sighting; it follows the race position from 1 to 2.
    EXPECT_EQ(t.player.get(1)->midSessionPos, 2);
}

TEST_F(PCarsSlotsTest, StringsFillNamesTrackAndFastestLaps)
{
    decodeTwice(field(4));
    t.trackName.clear(); // no table entry for this length
    test::PCarsStringsFields s;
    s.fastestLaps[0] = 80.5f;
    s.fastestLaps[4] = 70.0f; // slot 5 is not in the session
    EXPECT_TRUE(host.pcars(test::buildPCarsStrings(s)).isInit);
    EXPECT_EQ(t.carName, "Formula Rookie");
    EXPECT_EQ(t.carClass, "FR");
    EXPECT_EQ(t.trackName, "Brands Hatch");
    EXPECT_EQ(t.trackVar, "Indy");
    EXPECT_EQ(t.player.get(1)->name, "Alice");
    EXPECT_EQ(t.player.get(4)->name, "Dmitri");
    EXPECT_EQ(t.playerName, "Alice") << "the viewed car's driver";
    EXPECT_FLOAT_EQ(float(t.player.get(1)->bestLapTime), 80.5f);
    // The car is on lap 3, so the fastest lap is booked on the lap before, 2.
    EXPECT_EQ(t.player.get(1)->bestLap, 2);
    // Slot 1 was first seen on lap 3, which would give it a mid-session position; after the
    // strings packet it has none.
    EXPECT_EQ(t.player.get(1)->midSessionPos, -1);
    EXPECT_EQ(t.player.get(5)->bestLapTime, 0);

    // A known track keeps the table's names.
    t.trackName = "Brands Hatch";
    t.trackVar = "Indy";
    s.trackName = "Other";
    // With a track name already present, neither "Other" nor the packet's variation may replace
    // the stored pair.
    host.pcars(test::buildPCarsStrings(s));
    EXPECT_EQ(t.trackVar, "Indy");
}

TEST_F(PCarsSlotsTest, NamePassRemapsMovedDriversAndStopsAtANewcomer)
{
    decodeTwice(field(10));
    nameAll(10);
    // Kept as a pointer, so the test can tell a moved record from a copy with the same name.
    PlayerRecord* dmitri = t.player.get(4);
    test::PCarsStringsFields s;
    for (int k = 1; k <= 10; ++k) {
        s.names[std::size_t(k - 1)] = "P" + std::to_string(k);
    }
    s.names[1] = "P4"; // the driver of slot 4 is now in slot 2
    host.pcars(test::buildPCarsStrings(s));
    EXPECT_TRUE(log.contains("Remapping P4 from pos 4 to pos 2"));
    EXPECT_EQ(t.player.get(2), dmitri) << "the record moves with its driver";
    EXPECT_EQ(t.player.get(4)->name, "P4") << "slot 4 was emptied, then named again by the pass";

    // Slot 2 already holds P4 from the last pass, so the first unknown name this time is the one
    // in slot 3.
    for (int k = 1; k <= 10; ++k) {
        s.names[std::size_t(k - 1)] = "P" + std::to_string(k);
    }
    s.names[1] = "P4";
    s.names[2] = "Eve";
    s.names[3] = "Zed";
    // Slot 10 lies well past the newcomer, which shows that the fastest laps are read apart from
    // the name pass.
    s.fastestLaps[9] = 85.0f;
    host.pcars(test::buildPCarsStrings(s));
    EXPECT_TRUE(log.contains("Mapping new player Eve to pos 3"));
    EXPECT_EQ(t.player.get(3)->name, "Eve");
    EXPECT_EQ(t.player.get(3)->lap, 0) << "a fresh record";
    EXPECT_NE(t.player.get(4)->name, "Zed") << "names after a newcomer wait for the next packet";
    EXPECT_FLOAT_EQ(float(t.player.get(10)->bestLapTime), 85.0f) << "fastest laps are still read";
}

TEST_F(PCarsSlotsTest, AdditionalStringsNameSlotsPastSixteen)
{
    decodeTwice(field(56));
    std::array<std::string, 16> names;
    for (std::size_t i = 0; i < 16; ++i) {
        names[i] = "N" + std::to_string(i);
    }
    // The offset counts from 0, so name i goes to slot offset + i + 1. With 16 names, 48 is the
    // largest offset that stays within 64 slots.
    host.pcars(test::buildPCarsAdditionalStrings(49, names));
    EXPECT_EQ(t.player.get(50)->name, "") << "an offset above 48 is ignored";
    host.pcars(test::buildPCarsAdditionalStrings(48, names));
    EXPECT_EQ(t.player.get(49)->name, "N0");
    EXPECT_EQ(t.player.get(56)->name, "N7");
    EXPECT_EQ(t.player.get(57)->name, "") << "beyond the car count";
    host.pcars(test::buildPCarsAdditionalStrings(16, names));
    EXPECT_EQ(t.player.get(17)->name, "N0");
}

TEST_F(PCarsSlotsTest, CarCountDropWaitsForNamesAndMatchesRecordsByTiming)
{
    decodeTwice(field(20));
    nameAll(20);
    PCarsTelemetryFields f = field(19);
    // The car of slot 20 now sends its timing in slot 5; slot 3's timing fits no record.
    f.participants[4] = field(20).participants[19];
    // The copied entry still carries position 20, which would not fit a field of 19 cars.
    f.participants[4].racePosition = 5;
    // Slot 3's record holds 33 s from the earlier packets, so 99 s cannot be taken for the same
    // car.
    f.participants[2].lastSectorTime = 99.0f;
    f.participants[2].x = -700;
    // Slots 3 and 4 swap positions, so the order entry for position 4 was slot 4 before and can
    // name slot 3 only through this packet.
    f.participants[2].racePosition = 4;
    f.participants[3].racePosition = 3;
    const double slot3x = t.player.get(3)->x;
    decode(f);
    EXPECT_TRUE(log.contains("numCars changed from 20 to 19. Cars decremented by 1"));
    EXPECT_EQ(t.player.get(3)->x, slot3x) << "a record that does not match is not updated";
    EXPECT_EQ(t.raceOrder.get(4), 3) << "its running order entry is written all the same";
    EXPECT_EQ(t.player.get(5)->name, "P20") << "moved in from the slot the drop emptied";
    EXPECT_EQ(t.player.get(5)->rp, 5);
    EXPECT_EQ(t.player.get(20)->name, "");
    EXPECT_EQ(host.decoder.pcars().carSlots().waitOnStringsCount(), 0) << "a match ends the wait";
    EXPECT_EQ(t.player.get(7)->lapDist, 70) << "later slots are updated again";
}

TEST_F(PCarsSlotsTest, NamesThatNeverComeEndTheWaitAfterEightPackets)
{
    decodeTwice(field(20));
    nameAll(20);
    PCarsTelemetryFields f = field(19);
    f.participants[6].lastSectorTime = 99.0f; // slot 7 no longer matches its record
    f.participants[6].x = -700;
    const double slot7x = t.player.get(7)->x;
    const int slot20rp = t.player.get(20)->rp;
    // This packet lowers the count and starts the wait. With the seven in the loop it makes eight
    // packets without a warning; the ninth logs it, and the tenth updates slots normally again.
    decode(f);
    for (int i = 0; i < 7; ++i) {
        decode(f);
        EXPECT_EQ(t.player.get(7)->x, slot7x);
        EXPECT_EQ(t.player.get(20)->rp, slot20rp) << "slots past the count are kept while waiting";
    }
    EXPECT_FALSE(log.contains("Strings update was not received"));
    decode(f);
    EXPECT_TRUE(log.contains("Strings update was not received, player data may become out of sync!"));
    decode(f);
    // The map position is a mean over ten samples, so a single new one shifts it without reaching
    // 700; the test therefore asks only for a difference.
    EXPECT_NE(t.player.get(7)->x, slot7x);
    // Once the wait is over, slots past the count are emptied.
    EXPECT_EQ(t.player.get(20)->rp, 0);
}

TEST_F(PCarsSlotsTest, AStringsPacketReachingTheLastCarEndsTheWait)
{
    decodeTwice(field(10));
    nameAll(10);
    decode(field(9));
    // Nine cars that fit their own records do not end the wait, unlike a car found in another
    // slot's record.
    EXPECT_EQ(host.decoder.pcars().carSlots().waitOnStringsCount(), pcars::PCarsSlots::kNameWaitPackets);
    test::PCarsStringsFields s;
    for (int k = 1; k <= 9; ++k) {
        s.names[std::size_t(k - 1)] = "P" + std::to_string(k);
    }
    // The names reach slot 9, the last car of the new count, and that completes the wait without
    // any telemetry packet.
    host.pcars(test::buildPCarsStrings(s));
    EXPECT_EQ(host.decoder.pcars().carSlots().waitOnStringsCount(), 0);
    EXPECT_EQ(t.player.get(10)->name, "P10") << "the name pass itself leaves slots past the count alone";
}

TEST_F(PCarsSlotsTest, SplitsSeeThePreviousPacketsTrackLength)
{
    PCarsTelemetryFields f = field(1);
    f.trackLength = 812.4f;
    decodeTwice(f);
    PlayerRecord& car = *t.player.get(1);
    // Old stamps are placed on both sides of 805 and up to 813, which is 812.4 rounded up.
    for (int metre = 801; metre <= 813; ++metre) {
        car.split.set(metre, 1);
    }
    // Pretends the car was last stamped at metre 800, so the new lap has to deal with everything
    // from 801 to the end of the track.
    car.lastSplitIndex = 800;
    // A new lap in a packet whose own length is shorter: the stamps go up to the previous length.
    f.trackLength = 805.0f;
    f.participants[0].lap = 4;
    f.participants[0].sector = 1;
    f.participants[0].lapDist = 3;
    decode(f);
    // Metres 808 and 813 lie beyond this packet's 805, so they are reached only if the earlier
    // length is still in force while the splits are handled.
    EXPECT_EQ(car.split.count(808), 0u);
    EXPECT_EQ(car.split.count(813), 0u);
    EXPECT_EQ(car.split.count(3), 1u);
    // The new length is stored in the same packet, but after the splits have used the old one.
    EXPECT_NEAR(t.trackLen, 805.0, 1e-9);
}

} // namespace
} // namespace velkor::decoders
