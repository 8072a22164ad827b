/*
 * Turns one fixed-size Forza Motorsport 7 datagram into telemetry for a single car, in two stages.
 * parse checks the length and reads the fields into a Sample, and can refuse a datagram before the
 * model is touched; apply then writes an accepted Sample into the model. The model carries state
 * between datagrams, such as the highest fuel level and the lap times by which lapStep notices a
 * finished lap. Order matters within apply, since later steps read model values that earlier ones
 * wrote.
 */
#include "decoders/Fm7Decoder.h"

#include "base/Units.h"
#include "decoders/NumberText.h"
#include "decoders/PacketReader.h"
#include "decoders/RaceStatistics.h"
#include "decoders/SynthesisedGauges.h"
#include "decoders/WholeField.h"

#include <cmath>

namespace velkor::decoders::fm7 {
namespace {

/// Tyre temperatures come in degrees F; the fixed-unit copy is worked out from the floored value.
double celsiusFromFahrenheit(double fahrenheit)
{
    // The factor is 5/9 rounded up slightly, so the floor does not lose a degree on exact values
    // above freezing: 212 gives 180 * 0.555556 = 100.00008, hence 100.
    return std::floor((fahrenheit - 32) * 0.555556);
}

void readFour(PacketReader& reader, std::array<double, 4>& values)
{
    for (double& v : values) {
        v = reader.getfloat();
    }
}

/// Shift light over the last 1000 rpm below the redline (90 % of the maximum).
double shiftLight(double rpm, double maxRpm)
{
    // With a maximum of 8000 the redline is 7200 and the ramp starts at 6200: 6700 rpm gives (6700
    // - 6200) * 0.1 = 50, and from 7200 on the result stays at 100.
    const double redline = std::floor(maxRpm * 0.9);
    if (rpm >= redline) {
        return 100;
    }
    if (rpm >= redline - 1000) {
        return (rpm - (redline - 1000)) * 0.1;
    }
    return 0;
}

void tyreTemperatures(const Sample& s, Telemetry& t, bool useDegF)
{
    std::array<double, 4> fahrenheit{};
    bool allZero = true;
    for (std::size_t i = 0; i < 4; ++i) {
        // Flooring comes before the zero test, so readings from 0 up to just under 1 degree count
        // as zero too.
        fahrenheit[i] = std::floor(s.tyreTempF[i]);
        allZero = allZero && fahrenheit[i] == 0;
    }
    double* celsius[] = {&t.vlFLTempC, &t.vlFRTempC, &t.vlRLTempC, &t.vlRRTempC};
    double* display[] = {&t.flTemp, &t.frTemp, &t.rlTemp, &t.rrTemp};
    for (std::size_t i = 0; i < 4; ++i) {
        *celsius[i] = celsiusFromFahrenheit(fahrenheit[i]);
        // Four zeros mean the game sent no temperatures; -18 degrees C would only mislead.
        *display[i] = useDegF || allZero ? fahrenheit[i] : *celsius[i];
    }
}

/// The car's completed lap, best lap and whether its timing is complete.
void lapStep(const Sample& s, Telemetry& t, PlayerRecord& car)
{
    const int lap = s.lap;
    if (lap > 1 && s.lastLap > 0) {
        car.lastLapTime = s.lastLap;
        car.raceTime = s.raceTime;
        LapTiming* previous = getPlayerTiming(&car, lap - 1);
        // The game repeats the last lap time throughout the following lap, and this comparison
        // lets the block act once: on lap 4 with 92.5 the timing of lap 3 takes 92.5 and the flags
        // are raised; the next datagram finds both equal.
        if (previous && previous->curLapTime != s.lastLap) {
            previous->curLapTime = s.lastLap;
            previous->rp = s.position;
            car.bUpdateGapToLeader = true;
            t.vlUpdateLapChart = true;
            if (lap - 1 <= 1) {
                car.midSessionPos = -1;
            }
        }
    }
    // A stored 0 means no best lap yet; after that only a lower time replaces it. The sector times
    // come from the timing of lap - 1, or are 0 when there is none.
    if (s.bestLap > 0 && (car.bestLapTime == 0 || car.bestLapTime > s.bestLap)) {
        const LapTiming* previous = getPlayerTiming(&car, lap - 1);
        car.bestLapTime = s.bestLap;
        car.bestLapS1Time = previous ? previous->curS1 : 0;
        car.bestLapS2Time = previous ? previous->curS2 : 0;
        car.bestLapS3Time = previous ? previous->curS3 : 0;
        car.bestLap = lap - 1;
        car.midSessionPos = -1;
    }
    updateMidSessionPosition(car);
}

} // namespace

std::optional<Sample> parse(std::span<const std::byte> datagram, Refusal* refusal)
{
    // The exact length is settled first, because the seeks below use fixed offsets that reach to
    // the end of the datagram.
    if (datagram.size() != kDatagramSize) {
        if (refusal) {
            if (datagram.size() == kSledDatagramSize) {
                refusal->reason =
                    "Unsupported protocol detected, " + std::to_string(datagram.size()) + ", OLD packet version!";
                refusal->everyBuild = true;
            } else {
                refusal->reason = "Unexpected packet size detected, " + std::to_string(datagram.size()) +
                                  ", possibly newer packet version!";
            }
        }
        return std::nullopt;
    }
    Sample s;
    PacketReader reader(datagram, Layout::Packed);
    s.raceOn = reader.getUInt32() != 0;
    if (!s.raceOn) {
        return s;
    }
    reader.seek(EngineMaxRpm);
    s.maxRpm = reader.getfloat();
    reader.seek(EngineRpm);
    // Adjoining fields need no seek: rpm at 16 ends where accelerationX starts at 20. The four
    // bytes at 24 are not used, hence the seek to accelerationZ at 28.
    s.rpm = reader.getfloat();
    s.accelerationX = reader.getfloat();
    reader.seek(AccelerationZ);
    s.accelerationZ = reader.getfloat();
    reader.seek(SlipRatioFL);
    readFour(reader, s.slipRatio);
    readFour(reader, s.wheelSpeed);
    reader.seek(CarNumber);
    s.carNumber = reader.getUInt32();
    s.carClass = reader.getUInt32();
    reader.seek(PositionX);
    s.x = reader.getfloat();
    s.y = reader.getfloat();
    s.z = reader.getfloat();
    const double speed = reader.getfloat();
    s.power = reader.getfloat();
    s.torque = reader.getfloat();
    readFour(reader, s.tyreTempF);
    reader.seek(Fuel);
    s.fuel = reader.getfloat();
    s.distance = reader.getfloat();
    s.bestLap = reader.getfloat();
    s.lastLap = reader.getfloat();
    s.currentLap = reader.getfloat();
    s.raceTime = reader.getfloat();
    s.lap = static_cast<int>(reader.getUInt16()) + 1;
    s.position = static_cast<int>(reader.getUInt8());
    s.throttle = static_cast<int>(reader.getUInt8());
    s.brake = static_cast<int>(reader.getUInt8());
    s.clutch = static_cast<int>(reader.getUInt8());
    s.handbrake = static_cast<int>(reader.getUInt8());
    s.gear = static_cast<int>(reader.getUInt8());
    s.steer = reader.getInt8();

    const std::optional<int> kph = wholeField(speed * 3.6);
    const std::optional<int> mph = wholeField(speed * 2.25);
    // Both units are converted here and not in apply, so a speed that yields no whole number is
    // refused before the model changes.
    if (!kph || !mph) {
        if (refusal) {
            refusal->reason = "FM7 interface - speed " + numberText(speed) + " is out of range, packet ignored";
        }
        return std::nullopt;
    }
    s.speedKph = *kph;
    s.speedMph = *mph;
    return s;
}

void apply(const Sample& s, Telemetry& t, RaceStatisticsState& raceStatistics, const ApplyOptions& options)
{
    if (!s.raceOn) {
        return;
    }
    t.maxRPM = std::floor(s.maxRpm) + 1;
    t.rpm = std::floor(s.rpm);
    t.shiftIndicator = shiftLight(t.rpm, t.maxRPM);
    // 0.102 is about 1 / 9.81 and turns m/s² into g.
    t.gForceLat = s.accelerationX * 0.102;
    t.gForceLong = -s.accelerationZ * 0.102;
    t.flSlip = s.slipRatio[0];
    t.frSlip = s.slipRatio[1];
    t.rlSlip = s.slipRatio[2];
    t.rrSlip = s.slipRatio[3];

    t.speed = options.useKph ? s.speedKph : s.speedMph;
    t.vlSpeedKPH = s.speedKph;
    t.hp = s.power * 0.00134102;
    t.torque = s.torque;
    tyreTemperatures(s, t, options.useDegF);
    // The format gives the fuel as a share of a full tank: the capacity is the highest level seen.
    t.fuelLevel = s.fuel * 100;
    if (t.fuelCap < t.fuelLevel) {
        t.fuelCap = t.fuelLevel;
    }

    t.throttle = std::floor(s.throttle / 2.55);
    t.brake = std::floor(s.brake / 2.55);
    t.clutch = std::floor(s.clutch / 2.55);
    t.handbrake = s.handbrake > 0;
    t.gear = s.gear;
    if (t.numGears < s.gear) {
        t.numGears = s.gear;
    }
    // Floor rounds downwards on both sides of the centre: 64 gives 50, but -64 gives -51.
    t.steering = std::floor(s.steer / 1.27);
    // A wheel counts as locked when it stands still while the car moves, so t.speed has to be set
    // before this loop.
    int* locks[] = {&t.FLLock, &t.FRLock, &t.RLLock, &t.RRLock};
    for (std::size_t i = 0; i < 4; ++i) {
        *locks[i] = s.wheelSpeed[i] == 0 && t.speed > 0 ? 1 : 0;
    }

    t.sessionRunning = true;
    t.raceState = RACESTATE_RACING;
    t.sessionState = SESSION_RACE;
    t.gameState = GAME_INGAME_PLAYING;
    t.carName = "Car " + std::to_string(s.carNumber);
    t.carClass = "Class " + std::to_string(s.carClass);
    t.trackName.clear();
    t.trackLen = 0;
    t.elapsedTime = s.raceTime;
    t.timeLeft = -1;
    t.lap = s.lap;
    t.sector = 1;
    t.pos = s.position;
    t.lastLap = s.lastLap;
    t.curTime = s.currentLap;
    t.lapDist = s.distance;
    t.pbLapTime = s.bestLap;
    t.numPlayers = 1;

    synthesiseGaugesFromRpm(t, options.useDegF);

    t.timingCount = 1;
    // The car sits in slot 1 and heads the race order whatever its position; the real position
    // goes to t.pos and car.rp.
    t.raceOrder.set(1, 1);
    t.carID = 1;
    PlayerRecord& car = *t.player.get(1);
    car.playerID = 1;
    car.x = s.x;
    car.y = s.y;
    car.z = s.z;
    car.name = t.playerName;
    car.lapDist = s.distance;
    car.rp = s.position;
    car.lap = s.lap;
    car.sector = 1;
    car.inPits = false;
    if (car.maxLap < s.lap) {
        car.maxLap = s.lap;
    }
    car.tyreName.clear();
    car.tyreSymbol.clear();
    car.isPlayer = true;
    getPlayerTiming(&car, s.lap);

    lapStep(s, t, car);
    updateRaceStatistics(t, raceStatistics, options.nowMs);
}

} // namespace velkor::decoders::fm7
