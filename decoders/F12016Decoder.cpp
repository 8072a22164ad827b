#include "decoders/F12016Decoder.h"

#include "app/model/Log.h"
#include "app/model/Units.h"
#include "decoders/F1Shared.h"
#include "decoders/NumberText.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "decoders/SynthesisedGauges.h"
#include "decoders/WholeField.h"

#include <cmath>

namespace velkor::decoders::f12016 {
namespace {

/// One whole-number field of the sample: where it comes from, what is added after the floor, where it goes.
struct WholeSpec
{
    Offset offset;
    double scale;
    int add;
    int Sample::*target;
};

constexpr WholeSpec kWholeFields[] = {
    {Speed, 3.6, 0, &Sample::speedKph}, {Speed, 2.25, 0, &Sample::speedMph},     {Gear, 1, -1, &Sample::gear},
    {Lap, 1, 1, &Sample::lap},          {RacePosition, 1, 1, &Sample::position}, {AntiLockBrakes, 1, 0, &Sample::abs},
    {Sector, 1, 1, &Sample::sector},    {TotalLaps, 1, 0, &Sample::numLaps},     {NumGears, 1, 0, &Sample::numGears},
};

std::string_view teamName(double team)
{
    for (std::size_t i = 0; i < kTeams.size(); ++i) {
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
        real = reader.getfloat();
    }
    for (const WholeSpec& spec : kWholeFields) {
        const std::optional<int> whole = wholeField(s.at(spec.offset) * spec.scale);
        if (!whole) {
            if (refusal) {
                refusal->reason = "F1 2016 interface - value " + numberText(s.at(spec.offset)) + " at offset " +
                                  std::to_string(spec.offset) + " is out of range, packet ignored";
            }
            return std::nullopt;
        }
        s.*spec.target = *whole + spec.add;
    }
    return s;
}

void apply(const Sample& s, Telemetry& t, const ApplyOptions& options)
{
    PlayerRecord& car = *t.player.get(1);
    t.carID = 1;
    t.numPlayers = 1;

    t.speed = options.useKph ? s.speedKph : s.speedMph;
    t.vlSpeedKPH = s.speedKph;
    t.orientation = vector2Angle(s.at(HeadingX), s.at(HeadingZ));

    t.rlRideHeight = s.at(SuspensionRL);
    t.rrRideHeight = s.at(SuspensionRR);
    t.flRideHeight = s.at(SuspensionFL);
    t.frRideHeight = s.at(SuspensionFR);
    t.throttle = std::floor(s.at(Throttle) * 100);
    t.steering = std::floor(s.at(Steering) * -100);
    t.brake = std::floor(s.at(Brake) * 100);
    t.clutch = std::floor(s.at(Clutch) * 100);
    t.gear = s.gear;

    const double speed = s.at(Speed);
    const auto locked = [&](Offset wheel) { return s.at(wheel) < 1 && t.brake > 10 && speed > 1 ? 1 : 0; };
    t.FLLock = locked(WheelSpeedFL);
    t.FRLock = locked(WheelSpeedFR);
    t.RLLock = locked(WheelSpeedRL);
    t.RRLock = locked(WheelSpeedRR);
    const auto spinning = [&](Offset rear, Offset front) {
        return s.at(rear) - s.at(front) > 1 && t.throttle > 25 ? 1.0 : 0.0;
    };
    t.flSlip = 0;
    t.frSlip = 0;
    t.rlSlip = spinning(WheelSpeedRL, WheelSpeedFL);
    t.rrSlip = spinning(WheelSpeedRR, WheelSpeedFR);

    t.rpm = std::floor(s.at(EngineRpm));
    const double stored = s.at(ErsStored);
    const double maximum = s.at(ErsMax);
    t.boostEquipped = false;
    t.boostActive = stored > 0;
    // A zero maximum would make the share undefined; it reads as empty.
    t.boostAmount = stored > 0 && maximum != 0 ? stored / maximum * 100 : 0;
    t.boostWaitTime = 0;
    const bool drsOpen = s.at(DrsOpen) >= 1; // floor(x) > 0
    t.drsEquipped = true;
    t.drsUsesLeft = -1;
    t.drsEngaged = drsOpen;
    t.tractionControl = s.at(TractionControl) > 0;
    t.abs = s.abs;
    t.fuelLevel = s.at(FuelInTank);
    t.fuelCap = s.at(FuelCapacity);

    const auto brakeTemp = [&](Offset offset, double& celsius, double& display) {
        celsius = std::floor(s.at(offset) - 273.15);
        display = displayTemp(celsius, options.useDegF);
    };
    brakeTemp(BrakeTempRL, t.vlRLBrakeTempC, t.rlBrakeTemp);
    brakeTemp(BrakeTempRR, t.vlRRBrakeTempC, t.rrBrakeTemp);
    brakeTemp(BrakeTempFL, t.vlFLBrakeTempC, t.flBrakeTemp);
    brakeTemp(BrakeTempFR, t.vlFRBrakeTempC, t.frBrakeTemp);
    constexpr double kKpaPerPsi = 6.89476;
    t.rlKPA = s.at(TyrePressureRL) * kKpaPerPsi;
    t.rrKPA = s.at(TyrePressureRR) * kKpaPerPsi;
    t.flKPA = s.at(TyrePressureFL) * kKpaPerPsi;
    t.frKPA = s.at(TyrePressureFR) * kKpaPerPsi;
    t.carName = teamName(s.at(Team));
    t.numLaps = s.numLaps;
    t.trackLen = std::floor(s.at(TrackLength) * 1000 + 0.5) * 0.001;
    t.lapProgress = t.trackLen > 0 ? s.at(LapDistance) / t.trackLen : 0;

    const double maxRpm = std::floor(s.at(MaxRpm));
    if (maxRpm > 0 && maxRpm != t.maxRPM) {
        t.maxRPM = maxRpm;
        logLine("Vehicle Max RPM = " + numberText(maxRpm));
    }
    if (s.numGears > 0 && s.numGears != t.numGears) {
        t.numGears = s.numGears;
        logLine("Vehicle Num Gears = " + std::to_string(s.numGears));
    }
    t.sessionState = f1SessionState(wholeField(s.at(SessionType)).value_or(0));
    t.gameState = GAME_INGAME_PLAYING;
    t.drsAllowed = drsOpen || s.at(DrsAllowed) >= 1;
    t.trackName = trackName(s.at(TrackNumber));
    t.flag = f1FlagColour(wholeField(s.at(Flag)).value_or(0));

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
    t.lastLap = car.lastLapTime; // before this datagram's lap timing
    t.curTime = msFloor(s.at(LapTime));

    lapTimingStep(s, t, car);
    t.vlUpdateLapChart = true;
    if (LapTiming* current = getPlayerTiming(&car, s.lap)) {
        current->invalid = false;
    }
    updateRaceStatistics(t, options.nowMs);
}

} // namespace velkor::decoders::f12016
