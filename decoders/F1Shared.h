#pragma once

#include "decoders/F12016Layout.h"
#include "decoders/F1NameTables.h"
#include "decoders/NumberText.h"
#include "decoders/WholeField.h"
#include "model/Telemetry.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// Steps that the F1 decoders share: the F1 2016 header (F1 2017 starts with it), one car's lap and
// sector timing, the player's gaps, the tyre of a car, damage, flags, and the gauges these games do not send.
namespace velkor::decoders {

inline constexpr double kKpaPerPsi = 6.89476;

/// A time in seconds truncated to whole milliseconds.
double msFloor(double seconds);

/// A best time that is 0 (none yet) or larger than the new one takes the new one.
void improveBest(double& best, double time);

/// The session state of F1 2016's and F1 2017's session types: 1 practice, 2 qualifying, 3 race,
/// anything else a time attack.
int f1SessionState(int sessionType);

/// The flag colour of the games' flag numbers: 1 green, 2 blue, 3 yellow, 4 red, anything else none.
int f1FlagColour(int flag);

/// One car's timing as a packet gives it, after the player's own values replaced the record's.
struct F1CarLap
{
    double lastLap = 0;
    double bestLap = 0;
    double sector1 = 0; ///< of the current lap
    double sector2 = 0;
    double lapDistance = 0;
    int position = 0;
    int lap = 0;
    int sector = 0; ///< 1 to 3
    bool invalid = false;
    bool disqualified = false; ///< F1 2018: a disqualified car has no best lap
    bool inPits = false;
    int penalties = 0; ///< seconds
};

/// The car's lap timing records, bests, last lap, race time and mid-session marker from one packet;
/// sets the model's vlUpdateLapChart. Returns the record of the current lap (nullptr when the car
/// holds no more records).
LapTiming* applyCarLap(Telemetry& telemetry, PlayerRecord& car, const F1CarLap& lap);

/// One car record of a lap packet: the car's place in the running order (a lone car takes first place
/// only as the player), its record's position, lap, sector, pit and penalty fields, its race splits in a
/// race, then its lap timing through applyCarLap, whose record it returns.
LapTiming* applyCarRecord(Telemetry& telemetry, PlayerRecord& car, int slot, bool isPlayer, int numCars,
                          const F1CarLap& lap, double nowMs);

/// The player's gaps to the cars ahead and behind (-1 when there is none, and outside a race), from
/// the race statistics of the cars at the player's position and the next one.
void applyGaps(Telemetry& telemetry, int sessionState, int numCars);

/// The car's tyre name and symbol for a compound id in the era's tables; without a name both are
/// empty, and without a symbol the colour stays as it was.
void assignTyre(PlayerRecord& car, const F1Names& names, int compound);

/// Damage percentages as the games send them.
struct F1Damage
{
    int wingFL = 0, wingFR = 0, wingRear = 0;
    int engine = 0, gearbox = 0, exhaust = 0;
};

/// dmgAero is the mean wing damage; dmgEngine weighs engine and exhaust and halves them (50 at most).
void applyDamage(Telemetry& telemetry, const F1Damage& damage);

/// One whole-number field of an F1 2016 header sample: where it comes from, the scale before the
/// checked floor, what is added after it, where it goes.
template <class Sample> struct F1WholeField
{
    f12016::Offset offset;
    double scale;
    int add;
    int Sample::*target;
};

/// Converts the sample's whole-number fields in order. Returns the refusal line of the first whose
/// value cannot be a whole number (NaN patterns read as huge reals land here), or nothing.
template <class Sample, std::size_t N>
std::optional<std::string> convertWholeFields(Sample& s, const F1WholeField<Sample> (&fields)[N], std::string_view game)
{
    for (const F1WholeField<Sample>& field : fields) {
        const std::optional<int> whole = wholeField(s.at(field.offset) * field.scale);
        if (!whole) {
            return std::string(game) + " interface - value " + numberText(s.at(field.offset)) + " at offset " +
                   std::to_string(field.offset) + " is out of range, packet ignored";
        }
        s.*field.target = *whole + field.add;
    }
    return std::nullopt;
}

/// The whole numbers of the F1 2016 header, already through the checked conversion.
struct F1ClassicWholes
{
    int speedKph = 0;
    int speedMph = 0;
    int gear = 0;
    int abs = 0;
    int numLaps = 0;
    int numGears = 0;
};

/// How the header's values are written: units chosen by the user, and the brake temperature's scale
/// (F1 2016 sends kelvin, F1 2017 degrees Celsius).
struct F1ClassicUnits
{
    bool useKph = true;
    bool useDegF = false;
    bool brakesInKelvin = false;
};

/// The values of the 280-byte F1 2016 header (also the start of F1 2017's) that both games write alike:
/// speed, heading, ride heights, pedals, gear, wheel lock and spin, engine speed, boost, DRS, aids,
/// fuel, brake temperatures, tyre pressures, laps, track length, the car's limits (logged when they
/// change), session state and flag.
void applyClassicHeader(std::span<const double, f12016::kFloatCount> reals, const F1ClassicWholes& wholes,
                        Telemetry& telemetry, const F1ClassicUnits& units);

/// Oil and water pressure, fuel pressure and oil temperature follow the engine speed.
void applyEngineGauges(Telemetry& telemetry, bool useDegF);

} // namespace velkor::decoders
