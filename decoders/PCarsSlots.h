#pragma once

#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "model/Telemetry.h"

#include <string>

namespace velkor::decoders::pcars {

/// One participant record of a telemetry packet as read: positions in metres with their quarter-metre
/// fractions, X already turned to the map's sense.
struct ParticipantRecord
{
    double x = 0;
    double y = 0;
    double z = 0;
    double lapDist = 0;
    int rp = 0; ///< 0..64
    bool invalid = false;
    int lap = 0;
    int sector = 0;
    bool sameClass = false;
    double lastSectorTime = 0; ///< 0 or more
};

/// Reads the record of car slot `slot` (1..56). Project CARS mirrors X against the other games;
/// Project CARS 2 sends it the right way round.
ParticipantRecord readParticipant(PacketReader& packet, int slot, bool fromPcars2);

/// Puts every Project CARS car into its car slot: positions and timing from the telemetry packet's
/// participant block, driver names from the two strings packets. The game sends positions and names in
/// different packets, so when the car count drops it waits a few packets for fresh names and meanwhile
/// updates only the records whose timing proves they still belong to the car in that slot.
class PCarsSlots
{
public:
    /// Telemetry packets to wait for fresh names after the car count dropped.
    static constexpr int kNameWaitPackets = 8;

    /// The 56 participant records of a telemetry packet (the reader may stand anywhere), the running
    /// order and the race statistics. `playerSlot` is 1..56; `carCount` is the packet's count, at most 56.
    void participantBlock(PacketReader& packet, Telemetry& telemetry, int playerSlot, int carCount, bool fromPcars2,
                          double nowMs);

    /// Participant strings (kind 1, a packed reader over at least its 1347 bytes): car and class, track
    /// names while the track is unknown, driver names of slots 1 to 16 and their fastest laps.
    void processStructPCARS_Strings(PacketReader& packet, Telemetry& telemetry);

    /// Additional participant strings (kind 2, at least 1028 bytes): driver names of 16 further slots.
    void processStructPCARS_StringsAdditional(PacketReader& packet, Telemetry& telemetry);

    /// A new session: the records were replaced, so there is nothing left to wait for.
    void endNameWait()
    {
        pc1_WaitOnStringsCount_ = 0;
        pc1_NumPlayersDelta_ = 0;
    }

    int waitOnStringsCount() const { return pc1_WaitOnStringsCount_; }
    int numPlayersDelta() const { return pc1_NumPlayersDelta_; }

private:
    void noteCarCount(Telemetry& telemetry, int carCount);
    /// The record to update in `slot` during a name wait, moved in from a slot the dropped cars left when
    /// it proves to be this car's; nullptr when the slot keeps its record unchanged for this packet.
    PlayerRecord* identifiedRecord(Telemetry& telemetry, int slot, int carCount, const ParticipantRecord& p);
    void updateCar(Telemetry& telemetry, PlayerRecord& car, int slot, int playerSlot, const ParticipantRecord& p,
                   double nowMs);
    /// Names of 16 consecutive slots from `firstSlot`, 64-character fields from the reader's cursor.
    void namePass(PacketReader& packet, Telemetry& telemetry, int firstSlot);

    int pc1_WaitOnStringsCount_ = 0;
    int pc1_NumPlayersDelta_ = 0;
    RaceStatisticsState raceStatistics_;
};

} // namespace velkor::decoders::pcars
