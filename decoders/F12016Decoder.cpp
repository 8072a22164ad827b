/*
 * Decodes an F1 2016 datagram in two stages, so a refused one leaves the model untouched. parse
 * checks the length, reads the singles and converts the whole-number fields; apply then writes the
 * finished sample into the top-level fields and car record 1. lapTimingStep works out sector and
 * lap times from the header's running values, relying on the sector times that earlier datagrams
 * left in the car's lap records. The race statistics run last, over the updated model.
 */
#include "decoders/F12016Decoder.h"

#include "decoders/F1Shared.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "decoders/SynthesisedGauges.h"
#include "decoders/WholeField.h"

#include <cmath>

namespace velkor::decoders::f12016 {
namespace {

// Offset, factor, addend and target of each checked conversion. Lap, position and sector get 1
// added, so a sent 0 becomes 1; a sent gear of 0 becomes -1.
constexpr F1WholeField<Sample> kWholeFields[] = {
    {Speed, 3.6, 0, &Sample::speedKph}, {Speed, 2.25, 0, &Sample::speedMph},     {Gear, 1, -1, &Sample::gear},
    {Lap, 1, 1, &Sample::lap},          {RacePosition, 1, 1, &Sample::position}, {AntiLockBrakes, 1, 0, &Sample::abs},
    {Sector, 1, 1, &Sample::sector},    {TotalLaps, 1, 0, &Sample::numLaps},     {NumGears, 1, 0, &Sample::numGears},
};

std::string_view teamName(double team)
{
    for (std::size_t i = 0; i < kTeams.size(); ++i) {
        // Comparing as doubles lets a fraction, a negative or a huge value match no entry, without
        // casting an out-of-range real to an integer.
        if (team == double(i)) {
            return kTeams[i];
        }
    }
    return "";
}

std::string_view trackName(double track)
{
    const std::optional<int> index = wholeField(track, 0, int(kTracks.size()) - 1);
    return index ? kTracks[std::size_t(*index)] : std::string_view{};
}

/// The car's lap and sector timing and the model's running sector times.
void lapTimingStep(const Sample& s, Telemetry& t, PlayerRecord& car)
{
    const int lap = s.lap;
    const double lapTime = msFloor(s.at(LapTime));
    const double s1 = msFloor(s.at(Sector1Time));
    const double s2 = msFloor(s.at(Sector2Time));
    const double lastLap = msFloor(s.at(LastLapTime));

    if (s.sector == 2) {
        // The first sector is stored now because the next lap's first datagrams need it to work
        // out this lap's third sector.
        if (LapTiming* record = getPlayerTiming(&car, lap)) {
            record->curS1 = s1;
            record->curS2 = 0;
            record->curS3 = 0;
            record->invalid = false;
        }
        improveBest(car.bestS1Time, s1);
        t.curS1 = s1;
        t.curS2 = lapTime - s1;
        t.curS3 = 0;
    } else if (s.sector == 3) {
        if (LapTiming* record = getPlayerTiming(&car, lap)) {
            record->curS2 = s2;
        }
        improveBest(car.bestS2Time, s2);
        if (s1 == 0) {
            // The lap was joined in its last sector: show the running time as the first sector.
            t.sector = 1;
            t.curS1 = lapTime;
            t.curS2 = 0;
            t.curS3 = 0;
        } else {
            t.curS1 = s1;
            t.curS2 = s2;
            t.curS3 = lapTime - (s1 + s2);
        }
    } else if (s.sector == 1 && lap > 1) {
        LapTiming* previous = getPlayerTiming(&car, lap - 1);
        // The third sector is what the stored ones leave over: a last lap of 90.5 with sectors
        // 30.1 and 35.2 gives 25.2. Without a record it is 0.
        const double s3 = previous ? lastLap - (previous->curS1 + previous->curS2) : 0;
        if (previous) {
            previous->curS3 = s3;
            previous->rp = s.position;
            if (!previous->invalid) {
                improveBest(car.bestS3Time, s3);
            }
        }
        t.curS1 = lapTime;
        t.curS2 = 0;
        t.curS3 = s3;
        if (previous && lastLap > 0) {
            previous->curLapTime = lastLap;
            car.lastLapTime = lastLap;
            // A best of 0 means none yet. The strict comparison keeps the earlier lap on a tie,
            // and further datagrams about the same lap change nothing.
            if (!previous->invalid && (car.bestLapTime == 0 || car.bestLapTime > lastLap)) {
                car.bestLapTime = lastLap;
                car.bestLapS1Time = previous->curS1;
                car.bestLapS2Time = previous->curS2;
                car.bestLapS3Time = previous->curS3;
                car.bestLap = lap - 1;
            }
        }
    } else if (s.sector == 1) {
        t.curS1 = lapTime;
        t.curS2 = 0;
        t.curS3 = 0;
    }
}

} // namespace

std::optional<Sample> parse(std::span<const std::byte> datagram, Refusal* refusal)
{
    if (datagram.size() != kDatagramSize) {
        return std::nullopt; // the game's other lengths are refused without a word
    }
    Sample s;
    PacketReader reader(datagram);
    for (double& real : s.reals) {
        // Every field is stored in wire order, since Sample::at divides the byte offset by 4: Lap
        // at 144 is reals[36].
        real = reader.getfloat();
    }
    if (std::optional<std::string> why = convertWholeFields(s, kWholeFields, "F1 2016")) {
        if (refusal) {
            refusal->reason = std::move(*why);
        }
        return std::nullopt;
    }
    return s;
}

void apply(const Sample& s, Telemetry& t, RaceStatisticsState& raceStatistics, const ApplyOptions& options)
{
    PlayerRecord& car = *t.player.get(1);
    t.carID = 1;
    t.numPlayers = 1;

    applyClassicHeader(s.reals, {s.speedKph, s.speedMph, s.gear, s.abs, s.numLaps, s.numGears}, t,
                       {.useKph = options.useKph, .useDegF = options.useDegF, .brakesInKelvin = true});
    t.carName = teamName(s.at(Team));
    t.trackName = trackName(s.at(TrackNumber));

    // Receives only the model, not the sample, so the header must be applied first.
    synthesiseGaugesFromRpm(t, options.useDegF);

    t.timingCount = 1;
    t.raceOrder.set(1, 1);
    car.playerID = 1;
    car.x = s.at(PosX);
    car.y = s.at(PosY);
    car.z = s.at(PosZ);
    car.name = options.defaultPlayerName;
    car.lapDist = s.at(LapDistance);
    car.rp = s.position;
    car.lap = s.lap;
    car.sector = s.sector;
    car.inPits = s.at(InPits) > 0;
    if (car.maxLap < s.lap) {
        car.maxLap = s.lap;
    }
    car.tyreName.clear();
    car.tyreSymbol.clear();
    car.isPlayer = true;
    car.midSessionPos = -1;

    t.lap = s.lap;
    t.sector = s.sector;
    t.pos = s.position;
    t.sessionRunning = true;
    t.raceState = RACESTATE_RACING;
    // On a new lap's first datagram this still shows the older time; the next datagram brings the
    // new one.
    t.lastLap = car.lastLapTime; // before this datagram's lap timing
    t.curTime = msFloor(s.at(LapTime));

    lapTimingStep(s, t, car);
    t.vlUpdateLapChart = true;
    // The sample has no validity flag, so the current lap is marked valid each time.
    if (LapTiming* current = getPlayerTiming(&car, s.lap)) {
        current->invalid = false;
    }
    updateRaceStatistics(t, raceStatistics, options.nowMs);
}

} // namespace velkor::decoders::f12016
