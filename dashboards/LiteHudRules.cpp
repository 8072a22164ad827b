/*
 * Turns telemetry values and stage sizes into the texts, sprite frames and positions of the light
 * HUD. The functions keep no state and touch no display object, so each result depends on the
 * arguments alone. Where telemetry has no usable value, they answer with a placeholder, an empty
 * text or no result.
 */
#include "dashboards/LiteHudRules.h"

#include "dashboards/PageRules.h"

#include <cmath>
#include <cstdio>

namespace velkor::dashboards {

// The cases just switch features on; a code without a case keeps the defaults of LiteHudView.
LiteHudView liteHudView(int code)
{
    LiteHudView v;
    switch (code) {
    case INTERFACE_F12016:
        v.name = "F12016";
        break;
    case INTERFACE_F12017:
        v.name = "F12017";
        v.gaps = true;
        break;
    case INTERFACE_F12018:
        v.name = "F12018";
        v.gaps = true;
        break;
    case INTERFACE_R3E:
        v.name = "R3E";
        v.gaps = true;
        break;
    case INTERFACE_RF2:
        v.name = "RF2";
        v.gaps = true;
        v.headlights = true;
        break;
    case INTERFACE_AMS:
        v.name = "AMS";
        v.gaps = true;
        break;
    case INTERFACE_PCARS2:
    case INTERFACE_PCARS2_SHAREDMEM:
        v.name = "PCARS2";
        v.gaps = true;
        v.headlights = true;
        v.handbrake = true;
        break;
    case INTERFACE_FM7:
        v.name = "FM7";
        break;
    case INTERFACE_ACC:
        v.name = "ACC";
        break;
    default:
        break;
    }
    // The offset is looked up for F1 interfaces alone; other games use their maximum rpm as
    // reported.
    v.maxRpmOffset = isF1Interface(code) ? maxRpmOffset(code) : 0;
    return v;
}

namespace {

// The format must take exactly one double. Output beyond 63 characters is cut off.
std::string format(const char* fmt, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

} // namespace

// Counts whole laps left. With 3 L per lap and limits of 5 and 2, 14 L gives 4 laps, a warning and
// "~4 Laps", while 20 L gives 6 laps and "20.0 L".
FuelBlock liteFuelBlock(double level, double perLap, double warnLaps, double critLaps)
{
    FuelBlock b;
    // Without a positive, finite consumption no lap count is possible, so the block falls back to
    // litres and raises no warning.
    const bool measured = perLap > 0 && std::isfinite(perLap) && std::isfinite(level);
    double laps = 0;
    if (measured) {
        laps = std::floor(level / perLap);
        if (level <= 0.5 || laps <= critLaps)
            b.state = FuelState::Critical;
        else if (laps <= warnLaps)
            b.state = FuelState::Warning;
    }
    // Empty is tested first because such a level usually counts as zero laps too.
    if (measured && level <= 0.5)
        b.text = "Empty!";
    else if (measured && laps == 0)
        b.text = "< 1 Lap";
    else if (measured && b.state != FuelState::Normal)
        b.text = "~" + format("%.0f", laps) + (laps > 1 ? " Laps" : " Lap");
    else if (level >= 100)
        b.text = format("%.0f L", level);
    else
        b.text = format("%.1f L", level);
    return b;
}

std::string liteFuelMixText(int fuelMix)
{
    switch (fuelMix) {
    case 0:
        return "Lean";
    case 1:
        return "Standard";
    case 2:
        return "Rich";
    case 3:
        return "Max";
    default:
        return "";
    }
}

std::string fuelBoxText(double level)
{
    if (!std::isfinite(level))
        return "--";
    // Rounds down so that 12.9 shows as 12 and not as more fuel than there is.
    if (level >= 10)
        return format("%.0f", std::floor(level));
    return format("%.1f", level);
}

// Groups the lights as 1 to 5, 6 to 9 and 10 to 13.
int unlitLiteFrame(int i)
{
    return i >= 10 ? 3 : i >= 6 ? 2 : 1;
}

std::optional<LiteShift> liteShift(const Telemetry& t, int rpmOffset)
{
    // No result without a positive maximum, even when the game sends a shift percentage. The
    // negated test also catches NaN.
    const double maxRpm = t.maxRPM + rpmOffset;
    if (!(maxRpm > 0))
        return std::nullopt;
    const double share = 100.0 / kLiteShiftLights;
    const bool byPercent = t.shiftIndicator > -1;
    LiteShift s;
    // Each light stands for about 7.7 percent, so yellow begins above 38.5 and red above 69.2. A
    // value of 50 is yellow with six lights lit.
    if (byPercent)
        s.stage = t.shiftIndicator > 9 * share   ? ShiftStage::Red
                  : t.shiftIndicator > 5 * share ? ShiftStage::Yellow
                                                 : ShiftStage::Normal;
    else
        s.stage = t.rpm >= maxRpm - 400   ? ShiftStage::Red
                  : t.rpm >= maxRpm - 800 ? ShiftStage::Yellow
                                          : ShiftStage::Normal;
    // Lit lights all take the stage's colour, whichever group they belong to.
    const int litFrame = s.stage == ShiftStage::Red ? 6 : s.stage == ShiftStage::Yellow ? 5 : 4;
    for (int i = 1; i <= kLiteShiftLights; ++i) {
        // With a maximum of 8000, light 1 comes on at 6700 and light 13 at 7900. Lights 6 and 10
        // come on at 7200 and 7600, exactly where the stage turns yellow and red.
        const bool lit = byPercent ? i * share <= t.shiftIndicator : t.rpm >= maxRpm - 100.0 * (14 - i);
        s.frames[static_cast<std::size_t>(i - 1)] = lit ? litFrame : unlitLiteFrame(i);
    }
    return s;
}

// A field of one or an unknown field size leaves out the total.
std::string positionText(int pos, int numPlayers)
{
    if (pos <= 0)
        return "--";
    if (numPlayers > 1)
        return std::to_string(pos) + " / " + std::to_string(numPlayers);
    return std::to_string(pos);
}

std::string lapText(int lap, int numLaps)
{
    if (numLaps > 0)
        return std::to_string(lap) + " / " + std::to_string(numLaps);
    return std::to_string(lap);
}

// The race label gives way to the gaps, which use the same place on the page.
std::string sessionLabel(int sessionState, bool showDeltas)
{
    switch (sessionState) {
    case SESSION_RACE:
        return showDeltas ? "" : "RACE";
    case SESSION_PRACTICE:
        return "PRAC";
    case SESSION_TEST:
        return "TEST";
    case SESSION_QUALIFY:
        return "QUAL";
    case SESSION_TIME_ATTACK:
        return "TIME";
    default:
        return "";
    }
}

// 290 is the distance from the left edge of a 960 stage to the texts' right edge at -190, and 16
// is the margin. The origin is central, so extra width counts half: 960 gives 274, 1160 gives 374.
double liteTextRoom(double stageWidth)
{
    return 290 + (stageWidth - 960) * 0.5 - 16;
}

// Spreads extra width over the 13 lights in whole steps: 1136 gives 72 + 13 = 85.
double liteShiftPitch(double stageWidth)
{
    return 72 + std::floor((stageWidth - 960) / 13);
}

// On a lower stage the digit shifts with half the missing height: 540 gives 20 + 50 - 24 = 46.
double liteGearY(double stageHeight)
{
    if (stageHeight < 640)
        return 20 + std::floor((640 - stageHeight) * 0.5) - 24;
    return 20;
}

} // namespace velkor::dashboards
