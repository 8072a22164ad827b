/*
 * Turns one F1 2018 datagram into changes to the shared Telemetry model. A datagram's header gives
 * its kind, and decode hands the body to the handler for that kind. Packets of different kinds
 * arrive separately, so handlers build on what earlier ones left behind: Session stores the era
 * that picks the name tables and the track length behind lap progress, and Participants stores the
 * car count that Lap Data and Session read. The player's slot, carID, is only read here and must
 * be set before decode is called.
 */
#include "decoders/F12018Decoder.h"

#include "base/Log.h"
#include "base/Units.h"
#include "decoders/F12018Records.h"
#include "decoders/F1NameTables.h"
#include "decoders/F1Shared.h"
#include "decoders/RaceStatistics.h"

#include <algorithm>
#include <array>

namespace velkor::decoders {

using namespace f12018;

namespace {

// Indexed by packet id, so the order must follow PacketKind from Motion (0) to CarStatus (7).
constexpr std::array<std::string_view, kPacketKinds> kDecoderNames = {
    "processStructF12018_Motion",       "processStructF12018_Session",      "processStructF12018_LapData",
    "processStructF12018_Event",        "processStructF12018_Participants", "processStructF12018_CarSetups",
    "processStructF12018_CarTelemetry", "processStructF12018_CarStatus",
};

/// Session type to session and game state: practice 1 to 4, qualifying 5 to 9, race 10 and 11,
/// time trial 12; anything else is no session, in the game's menus.
void applySessionType(Telemetry& t, unsigned type)
{
    // Set first because four of the five branches keep it; only the fallback replaces it with the
    // front end.
    t.gameState = GAME_INGAME_PLAYING;
    if (type >= 1 && type <= 4) {
        t.sessionState = SESSION_PRACTICE;
    } else if (type >= 5 && type <= 9) {
        t.sessionState = SESSION_QUALIFY;
    } else if (type == 10 || type == 11) {
        t.sessionState = SESSION_RACE;
    } else if (type == 12) {
        t.sessionState = SESSION_TIME_ATTACK;
    } else {
        t.sessionState = SESSION_INVALID;
        t.gameState = GAME_FRONT_END;
    }
}

} // namespace

std::optional<F12018Header> F12018Decoder::readHeader(std::span<const std::byte> datagram)
{
    // This one check covers the reads below, which together consume 2 + 1 + 1 + 8 + 4 + 4 + 1 = 21
    // bytes, exactly kHeaderSize.
    if (datagram.size() < kHeaderSize) {
        return std::nullopt;
    }
    PacketReader r(datagram, Layout::Packed);
    F12018Header h;
    h.format = r.getUInt16();
    h.version = r.getUInt8();
    h.id = r.getUInt8();
    // The skips keep the sequential reader in step; dropping one would shift each field after it.
    r.skip(8); // session UID
    h.sessionTime = r.getfloat();
    r.skip(4); // frame identifier
    // Still 0-based, while the model's slots start at 1: index 0 stands for slot 1.
    h.playerCarIndex = int(r.getUInt8());
    return h;
}

std::string_view F12018Decoder::decoderName(unsigned id)
{
    // The test keeps the index inside the table; an id of 8 or more gets the bare prefix.
    return id < kPacketKinds ? kDecoderNames[id] : "processStructF12018";
}

void F12018Decoder::decode(unsigned id, std::span<const std::byte> datagram, Telemetry& t, const F12018Options& options)
{
    // The text rule travels with the reader and takes effect when participant names and event
    // codes are read.
    PacketReader r(datagram, Layout::Packed, options.textRule);
    r.seek(kHeaderSize);
    switch (id) {
    case Motion:
        processStructF12018_Motion(r, t);
        break;
    case Session:
        processStructF12018_Session(r, t, options);
        break;
    case LapData:
        processStructF12018_LapData(r, t, options);
        break;
    case Event:
        processStructF12018_Event(r, t);
        break;
    case Participants:
        processStructF12018_Participants(r, t, options);
        break;
    case CarSetups:
        processStructF12018_CarSetups(r, t);
        break;
    case CarTelemetry:
        processStructF12018_CarTelemetry(r, t, options);
        break;
    case CarStatus:
        processStructF12018_CarStatus(r, t);
        break;
    default:
        // An unknown id leaves the model as it was.
        break;
    }
}

void F12018Decoder::processStructF12018_Session(PacketReader& r, Telemetry& t, const F12018Options& options)
{
    const SessionRecord s = readSession(r);
    t.vlTempTrkC = s.trackTemperature;
    t.vlTempAmbC = s.airTemperature;
    // The display values derive from the Celsius fields, so those have to be filled first.
    t.tempTrk = displayTemp(t.vlTempTrkC, options.useDegF);
    t.tempAmb = displayTemp(t.vlTempAmbC, options.useDegF);
    t.numLaps = int(s.totalLaps);
    t.trackLen = s.trackLength;
    // Must run before the time and pause steps below, which read the session and game state it
    // sets.
    applySessionType(t, s.sessionType);
    assignName(t.trackName, Strings_F12018_Tracks, s.trackId, kUnknownTrackPrefix);
    // An era of 1 means classic and other values count as modern. Later Participants and Car
    // Status packets choose their name tables by this.
    f12018_era_ = s.era == 1 ? 1980 : 2018;
    t.timeLeft = s.timeLeft;
    // A race with a lap count is run by laps, so its clock becomes -1; a race with 0 laps keeps
    // its time left.
    if (t.numLaps > 0 && t.sessionState == SESSION_RACE) {
        t.timeLeft = -1;
    }
    // Tested after the race rule, so a 99-lap race, whose clock is now -1, keeps its 99 laps,
    // while a timed practice reporting 99 gets 0.
    if (t.numLaps == 99 && t.timeLeft >= 0) {
        t.numLaps = 0; // the game's lap count of an open session
    }
    t.eventDuration = int(s.duration);
    // Pause replaces only the playing state, so the menus stay the front end even when the paused
    // flag is set.
    if (s.paused && t.gameState == GAME_INGAME_PLAYING) {
        t.gameState = GAME_INGAME_PAUSED;
    }
    t.isSpectating = s.spectating;
    // Worked out again on each Session packet, so a session whose start event was never received
    // still counts as running once the slot and car count are known.
    const bool running = t.carID > 0 && t.numPlayers > 0;
    t.sessionRunning = running;
    t.raceState = running ? RACESTATE_RACING : RACESTATE_INVALID;
}

void F12018Decoder::processStructF12018_LapData(PacketReader& r, Telemetry& t, const F12018Options& options)
{
    const int playerSlot = t.carID;
    const int numCars = t.numPlayers;
    // Rebuilt for each packet: if 18 of the 20 records have a lap above 0, the count ends at 18.
    t.timingCount = 0;
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const LapRecord l = readLapRecord(r, slot);
        const bool isPlayer = slot == playerSlot;
        PlayerRecord& car = *t.player.get(slot);
        if (l.lap > 0) {
            ++t.timingCount;
        }
        car.playerID = slot;
        // Only results 4 to 6 write a status text here; others leave the car's existing text
        // alone.
        switch (l.resultStatus) {
        case 4:
            car.status = "DSQ";
            break;
        case 5:
            car.status = "NC";
            break;
        case 6:
            car.status = "RET";
            break;
        default:
            break;
        }
        // Every slot goes through here, the player's included, and the returned timing may be
        // null.
        const LapTiming* current = applyCarRecord(t, car, slot, isPlayer, numCars,
                                                  {.lastLap = l.lastLap,
                                                   .bestLap = l.bestLap,
                                                   .sector1 = l.sector1,
                                                   .sector2 = l.sector2,
                                                   .lapDistance = l.lapDistance,
                                                   .position = l.position,
                                                   .lap = l.lap,
                                                   .sector = l.sector,
                                                   .invalid = l.invalid,
                                                   .disqualified = l.resultStatus == 4,
                                                   .inPits = l.inPits,
                                                   .penalties = l.penalties},
                                                  options.nowMs);
        // Runs after applyCarRecord has handled this record, because the session bests below are
        // copied from the car.
        if (isPlayer) {
            t.lap = l.lap;
            t.sector = l.sector;
            t.pos = l.position;
            t.lastLap = l.lastLap;
            t.curTime = l.currentLap;
            // Without timing data the three current sector times keep their earlier values.
            if (current) {
                t.curS1 = current->curS1;
                t.curS2 = current->curS2;
                t.curS3 = current->curS3;
            }
            t.sbLapTime = car.bestLapTime;
            t.sbS1Time = car.bestLapS1Time;
            t.sbS2Time = car.bestLapS2Time;
            t.sbS3Time = car.bestLapS3Time;
            t.invalid = l.invalid;
            // Needs the track length from a Session packet: 2650 m of 5300 m gives 0.5. A length
            // of 0 gives 0 instead of a division by zero.
            t.lapProgress = t.trackLen > 0 ? l.lapDistance / t.trackLen : 0;
            t.pitMode = l.inPits ? 1 : 0;
        }
    }
    // Both calls wait until the loop is done, so they see all 20 cars as of the same packet.
    // raceStatistics_ carries state from one packet to the next.
    updateRaceStatistics(t, raceStatistics_, options.nowMs);
    applyGaps(t, t.sessionState, numCars);
}

void F12018Decoder::processStructF12018_Event(PacketReader& r, Telemetry& t) const
{
    // Codes other than SSTA and SEND change nothing.
    const std::string code = readEventCode(r);
    if (code == "SSTA") {
        t.sessionRunning = true;
        t.raceState = RACESTATE_RACING;
        logLine("Session Start recevied");
    } else if (code == "SEND") {
        t.sessionRunning = false;
        // Steps down one state per end event: racing becomes finished, and a second SEND makes
        // finished invalid. Other states stay as they are.
        if (t.raceState == RACESTATE_RACING) {
            t.raceState = RACESTATE_FINISHED;
        } else if (t.raceState == RACESTATE_FINISHED) {
            t.raceState = RACESTATE_INVALID;
        }
        logLine("Session End recevied");
    }
}

void F12018Decoder::processStructF12018_Participants(PacketReader& r, Telemetry& t, const F12018Options& options) const
{
    const F1Names& names = f12018Names(f12018_era_);
    // Capped at the number of slots: a count byte of 25 is stored as 20. The loop below still
    // visits all 20 slots, whatever the count.
    t.numPlayers = std::min(int(readParticipantCount(r)), int(kCarCount));
    for (int slot = 1; slot <= int(kCarCount); ++slot) {
        const ParticipantRecord p = readParticipant(r, slot);
        PlayerRecord& car = *t.player.get(slot);
        const bool isPlayer = slot == t.carID;
        car.name = p.name;
        // An empty or generic name is replaced: the player's own car takes the configured default,
        // other cars take a name looked up by driver id.
        if (car.name.empty() || car.name == "Player") {
            if (isPlayer) {
                car.name.assign(options.defaultPlayerName);
            } else {
                assignName(car.name, names.drivers, p.driverId, kPlayerIdPrefix);
            }
        }
        assignName(car.carName, names.teams, p.teamId, kClassicTeamPrefix);
        // Motion reads this mark to decide which car's g-forces to show, so it is rewritten for
        // every slot, clearing a former player's car too.
        car.isPlayer = isPlayer;
        // Copied only after the team lookup above has filled the car's name.
        if (isPlayer) {
            t.carName = car.carName;
        }
    }
}

} // namespace velkor::decoders
