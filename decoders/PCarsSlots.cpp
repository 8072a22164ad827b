/*
 * Keeps one record per car slot up to date from two streams: participant blocks bring position,
 * lap and sector, strings packets bring names and fastest laps. Each block first compares the car
 * count with the last one. A drop starts a name wait, during which a record is updated only if its
 * timing matches the packet, and emptied slots keep their records so that they can be searched.
 * The wait ends with a matched move, with names reaching the last car, with a new session or when
 * its countdown runs out. Sector and lap times come from sector changes between packets.
 */
#include "decoders/PCarsSlots.h"

#include "base/Log.h"
#include "decoders/NumberText.h"
#include "decoders/PCarsLayout.h"
#include "decoders/RaceStatistics.h"

#include <algorithm>
#include <string>
#include <utility>

namespace velkor::decoders::pcars {
namespace {

/// Race positions are 1..64 in the model; the game's 7 bits can say more.
constexpr int kMaxRacePosition = MAX_PLAYERS;

/// A best time that is 0 (none yet) or above the new one takes the new one.
void improveBest(double& best, double time)
{
    if (best == 0 || time < best) {
        best = time;
    }
}

/// The map position follows the mean of the last ten samples, so the game's whole-metre steps do not jump.
double smooth(std::array<double, RECENT_SAMPLES>& ring, double& sum, int pointer, double value, int samples)
{
    // The pointer counts from 1 to 10. Replacing one sample adjusts the running sum without adding
    // up the ring: ten samples of 100 and a new 110 give 1000 - 100 + 110 = 1010, so the mean is
    // 101.
    double& entry = ring[static_cast<std::size_t>(pointer - 1)];
    sum -= entry;
    entry = value;
    sum += value;
    return sum / samples;
}

void smoothPosition(PlayerRecord& car, double x, double z)
{
    // Zero samples marks a fresh record. Filling the whole ring with the first position makes the
    // first mean that position itself instead of a point dragged towards 0; the sums must be 0 on
    // entry.
    if (car.recentSamples == 0) {
        car.recentSamples = RECENT_SAMPLES;
        car.recentPointer = 0;
        for (std::size_t i = 0; i < RECENT_SAMPLES; ++i) {
            car.recentX[i] = x;
            car.recentZ[i] = z;
            car.recentSumX += x;
            car.recentSumZ += z;
        }
    }
    car.recentPointer = car.recentPointer >= RECENT_SAMPLES ? 1 : car.recentPointer + 1;
    car.x = smooth(car.recentX, car.recentSumX, car.recentPointer, x, car.recentSamples);
    car.z = smooth(car.recentZ, car.recentSumZ, car.recentPointer, z, car.recentSamples);
}

/// Sector and lap times from the time of the sector the car has just left.
void sectorTiming(Telemetry& t, PlayerRecord& car, const ParticipantRecord& p)
{
    const double v = p.lastSectorTime;
    // The time counts once, in the first packet that shows the new sector; updateCar stores the
    // sector afterwards.
    if (car.raw.lastProcessedSector == p.sector || v <= 0) {
        return;
    }
    // Being in sector 2 means the time is that of sector 1. Clearing the other two keeps old
    // values from completing this lap.
    if (p.sector == 2) {
        if (LapTiming* lap = getPlayerTiming(&car, p.lap)) {
            lap->curS1 = v;
            lap->curS2 = 0;
            lap->curS3 = 0;
        }
        if (!p.invalid) {
            improveBest(car.bestS1Time, v);
        }
    } else if (p.sector == 3) {
        if (LapTiming* lap = getPlayerTiming(&car, p.lap)) {
            lap->curS2 = v;
        }
        if (!p.invalid) {
            improveBest(car.bestS2Time, v);
        }
    } else if (p.sector == 1 && p.lap > 1) {
        // Crossing the line already raises the lap number, so the third sector belongs to the lap
        // before. Its stored invalid flag decides, because the packet's flag now speaks of the new
        // lap.
        if (LapTiming* q = getPlayerTiming(&car, p.lap - 1)) {
            q->curS3 = v;
            q->rp = p.rp;
            if (!q->invalid) {
                improveBest(car.bestS3Time, v);
            }
            // A lap counts only when all three sectors were seen: 30.0 + 40.0 + 25.0 gives 95.0.
            if (q->curS1 > 0 && q->curS2 > 0 && q->curS3 > 0) {
                const double lapTime = q->curS1 + q->curS2 + q->curS3;
                q->curLapTime = lapTime;
                car.lastLapTime = lapTime;
                car.bUpdateGapToLeader = true;
                if (!q->invalid && (car.bestLapTime == 0 || lapTime < car.bestLapTime)) {
                    car.bestLapTime = lapTime;
                    car.bestLapS1Time = q->curS1;
                    car.bestLapS2Time = q->curS2;
                    car.bestLapS3Time = q->curS3;
                    car.bestLap = p.lap - 1;
                    // midSessionPos still holds the position from the previous update, because
                    // midSessionPosition runs after this; the test is true when the car has just
                    // gained a place.
                    if (car.midSessionPos > 0 && car.rp < car.midSessionPos) {
                        car.midSessionPos = -1;
                    }
                }
                // All three sectors of lap 1 were timed, so nothing is missing from this car's
                // history.
                if (p.lap - 1 <= 1) {
                    car.midSessionPos = -1;
                }
            }
        }
    }
    t.vlUpdateLapChart = true;
}

/// Whether the car's timing is complete: a car first seen past the start of its first lap joined mid-session.
void midSessionPosition(PlayerRecord& car)
{
    // 0 means undecided, -1 complete, and a positive value is the race position of a car that
    // joined late. A car first seen on lap 3 in fifth place gets 5, which then follows its
    // position; -1 is not left again here.
    if (car.midSessionPos == 0 && (car.lap > 1 || (car.lapDist > 0 && car.sector > 1))) {
        car.midSessionPos = car.rp;
    }
    if (car.midSessionPos >= 0) {
        if (car.lap <= 0 || (car.lap == 1 && car.sector == 1)) {
            car.midSessionPos = -1;
        } else if (car.midSessionPos > 0) {
            car.midSessionPos = car.rp;
        }
    }
}

void clearSlot(Telemetry& t, int slot)
{
    PlayerRecord& car = *t.player.get(slot);
    car.x = car.y = car.z = 0;
    car.lap = 0;
    car.lapDist = 0;
    car.sector = 0;
    car.rp = 0;
    t.raceOrder.set(slot, 0);
}

} // namespace

ParticipantRecord readParticipant(PacketReader& packet, int slot, bool fromPcars2)
{
    // Records are 16 bytes apart from offset 464, so slot 2 starts at 480. The reads below must
    // keep the record's field order, since each one moves the cursor.
    packet.seek(Participants + kParticipantSize * static_cast<std::size_t>(slot - 1));
    const int wholeX = packet.getInt16();
    const int wholeY = packet.getInt16();
    const int wholeZ = packet.getInt16();
    ParticipantRecord p;
    p.lapDist = packet.getUInt16();
    p.rp = std::min(static_cast<int>(packet.getUInt8() & 0x7F), kMaxRacePosition);
    p.invalid = (packet.getUInt8() & 0x80) != 0;
    p.lap = static_cast<int>(packet.getUInt8());
    // One byte packs four values. 0x9A gives sector 2, same class, a quarter step of 1 for X (0.25
    // m) and of 2 for Z (0.5 m).
    const unsigned extras = packet.getUInt8();
    p.sector = static_cast<int>(extras % 8);
    p.sameClass = (extras & 0x08) != 0;
    p.x = wholeX + ((extras / 16) % 4) * 0.25;
    // The fraction is added before the sign turns: 100 and 0.25 become -100.25, not -99.75.
    if (!fromPcars2) {
        p.x = -p.x;
    }
    p.y = wholeY;
    p.z = wholeZ + ((extras / 64) % 4) * 0.25;
    // A negative time becomes 0, which the timing code treats as no time.
    p.lastSectorTime = std::max(packet.getfloat(), 0.0);
    return p;
}

void PCarsSlots::noteCarCount(Telemetry& t, int carCount)
{
    // A count of 0 is not taken as a drop. Going from 20 cars to 17 stores a delta of 3, which
    // makes slots 18 to 20 the ones to search.
    if (carCount > 0 && carCount < t.timingCount) {
        pc1_WaitOnStringsCount_ = kNameWaitPackets;
        pc1_NumPlayersDelta_ = t.timingCount - carCount;
        logLine("numCars changed from " + std::to_string(t.timingCount) + " to " + std::to_string(carCount) +
                ". Cars decremented by " + std::to_string(pc1_NumPlayersDelta_));
    } else if (pc1_WaitOnStringsCount_ > 0) {
        // Each later packet without a new drop shortens the wait and resets the delta, so the
        // emptied slots are searched only in the packet that showed the drop.
        --pc1_WaitOnStringsCount_;
        pc1_NumPlayersDelta_ = 0;
        if (pc1_WaitOnStringsCount_ == 0) {
            logLine("Strings update was not received, player data may become out of sync!");
        }
    }
    t.timingCount = carCount;
}

PlayerRecord* PCarsSlots::identifiedRecord(Telemetry& t, int slot, int carCount, const ParticipantRecord& p)
{
    PlayerRecord* car = t.player.get(slot);
    // The slot's own record is tried first, so a car that did not move costs no search.
    if (pc1_isPlayerMatchFromTiming(*car, p.lap, p.sector, p.lastSectorTime)) {
        return car;
    }
    // Without a sector time there is nothing to tell cars apart by, so the slot is left alone for
    // this packet.
    if (p.lastSectorTime <= 0) {
        return nullptr;
    }
    // The car may be one of those that were behind the cars that left: look in the slots they emptied.
    const int last = std::min(carCount + pc1_NumPlayersDelta_, MAX_PLAYERS);
    for (int j = carCount + 1; j <= last; ++j) {
        PlayerRecord* candidate = t.player.get(j);
        if (candidate->name.empty() || !pc1_isPlayerMatchFromTiming(*candidate, p.lap, p.sector, p.lastSectorTime)) {
            continue;
        }
        logLine("  ::: matched " + candidate->name + " (l:" + std::to_string(p.lap) + ",s:" + std::to_string(p.sector) +
                "), lastST: " + numberText(p.lastSectorTime));
        logLine("  ::: moving player from pos " + std::to_string(j) + " to pos " + std::to_string(slot));
        // The record moves with its timing history. The old slot gets an empty record, as
        // otherwise two slots would share one car.
        t.player.replace(slot, t.player.share(j));
        t.player.replace(j, newEmptyPlayer());
        // Ending the wait takes effect within the same block: the remaining slots are updated
        // without a timing match, and those past the car count are cleared.
        endNameWait();
        return t.player.get(slot);
    }
    return nullptr;
}

void PCarsSlots::updateCar(Telemetry& t, PlayerRecord& car, int slot, int playerSlot, const ParticipantRecord& p,
                           double nowMs)
{
    smoothPosition(car, p.x, p.z);
    car.playerID = slot;
    car.y = p.y;
    car.lap = p.lap;
    car.lapDist = p.lapDist;
    car.sector = p.sector;
    car.rp = p.rp;
    car.inPits = false;
    car.sameClass = p.sameClass;
    car.maxLap = std::max(car.maxLap, p.lap);
    car.isPlayer = slot == playerSlot;
    if (p.lap > 0 && t.sessionState == SESSION_RACE && p.rp > 0 && p.lapDist > 0) {
        updateRaceSplits(t, car, nowMs);
    }
    // This must run before the invalid flag and the last sector are overwritten below, because it
    // needs the sector from the previous update.
    sectorTiming(t, car, p);
    if (LapTiming* lap = getPlayerTiming(&car, p.lap)) {
        lap->invalid = p.invalid;
    }
    midSessionPosition(car);
    car.raw.lastProcessedSector = p.sector;
}

void PCarsSlots::participantBlock(PacketReader& packet, Telemetry& t, int playerSlot, int carCount, bool fromPcars2,
                                  double nowMs)
{
    noteCarCount(t, carCount);
    for (int slot = 1; slot <= kMaxParticipants; ++slot) {
        if (slot > carCount) {
            // During a name wait the emptied slots keep their data, since identifiedRecord may
            // still move a record out of them.
            if (carCount > 0 && pc1_WaitOnStringsCount_ == 0) {
                clearSlot(t, slot);
            }
            continue;
        }
        const ParticipantRecord p = readParticipant(packet, slot, fromPcars2);
        // The running order comes straight from the packet's slot numbers, so it is set even when
        // the slot's record cannot be identified.
        if (p.rp > 0) {
            t.raceOrder.set(p.rp, slot);
        }
        PlayerRecord* car = pc1_WaitOnStringsCount_ > 0 ? identifiedRecord(t, slot, carCount, p) : t.player.get(slot);
        if (car) {
            updateCar(t, *car, slot, playerSlot, p, nowMs);
        }
    }
    // The statistics compare cars with each other, so they run after the whole block is read.
    updateRaceStatistics(t, raceStatistics_, nowMs);
}

void PCarsSlots::namePass(PacketReader& packet, Telemetry& t, int firstSlot)
{
    const std::size_t base = packet.offset();
    for (int i = 0; i < kNamesPerPacket; ++i) {
        const int slot = firstSlot + i;
        // Each field is reached from the base, so the length of one name cannot shift the next.
        packet.seek(base + kTextField * static_cast<std::size_t>(i));
        const std::string name = packet.getstring(kTextField);
        if (!name.empty() && slot <= t.numPlayers) {
            PlayerRecord* car = t.player.get(slot);
            if (car->name.empty()) {
                car->name = name;
            } else if (car->name != name) {
                int found = 0;
                // Only higher slots are searched, as cars move down when others leave. A hit
                // brings the whole record along, not just the name.
                for (int j = slot + 1; j <= MAX_PLAYERS && found == 0; ++j) {
                    if (t.player.get(j)->name == name) {
                        found = j;
                    }
                }
                if (found > 0) {
                    logLine("Remapping " + name + " from pos " + std::to_string(found) + " to pos " +
                            std::to_string(slot));
                    t.player.replace(slot, t.player.share(found));
                    t.player.replace(found, newEmptyPlayer());
                } else {
                    // A name found in no higher slot gets a fresh record, so the newcomer does not
                    // inherit the previous driver's times. The return below also skips the test
                    // that ends the name wait.
                    logLine("Mapping new player " + name + " to pos " + std::to_string(slot));
                    auto fresh = newEmptyPlayer();
                    fresh->name = name;
                    t.player.replace(slot, std::move(fresh));
                    // The names after a newcomer are not trusted until the next strings packet.
                    return;
                }
            }
        }
        // The wait ends when the names reach the last car: with 20 cars that is slot 20, in the
        // packet for slots 17 to 32.
        if (pc1_WaitOnStringsCount_ > 0 && t.numPlayers <= slot) {
            endNameWait();
        }
    }
}

void PCarsSlots::processStructPCARS_Strings(PacketReader& packet, Telemetry& t)
{
    packet.seek(CarName);
    t.carName = packet.getstring(kTextField);
    t.carClass = packet.getstring(kTextField);
    std::string trackName = packet.getstring(kTextField);
    std::string trackVariation = packet.getstring(kTextField);
    // The lap-length table names the track; the game's own names fill in only when it knows none.
    if (t.trackName.empty() && t.trackLen > 0) {
        t.trackName = std::move(trackName);
        t.trackVar = std::move(trackVariation);
    }
    packet.seek(DriverNames);
    // Names go first, so that the fastest laps below land on records already moved to their slots.
    namePass(packet, t, 1);

    packet.seek(FastestLaps);
    for (int slot = 1; slot <= kNamesPerPacket; ++slot) {
        const double fastest = packet.getfloat();
        if (slot > t.numPlayers) {
            continue;
        }
        PlayerRecord& car = *t.player.get(slot);
        // A fastest lap needs a completed lap, hence lap above 1. The packet does not say which
        // lap it was, so the last completed one is noted: a car on lap 6 gets 5.
        if (fastest > 0 && car.lap > 1 && (car.bestLapTime == 0 || fastest < car.bestLapTime)) {
            car.bestLap = car.lap - 1;
            car.bestLapTime = fastest;
            car.midSessionPos = -1;
        }
    }
}

void PCarsSlots::processStructPCARS_StringsAdditional(PacketReader& packet, Telemetry& t)
{
    packet.seek(SlotOffset);
    const unsigned offset = packet.getUInt8();
    // Offset 48 covers slots 49 to 64; a higher one would run past the car slots, so its names are
    // ignored.
    if (offset > kMaxSlotOffset) {
        return;
    }
    packet.seek(AdditionalNames);
    namePass(packet, t, static_cast<int>(offset) + 1);
}

} // namespace velkor::decoders::pcars
