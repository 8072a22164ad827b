/*
 * Holds the race page's decisions as free functions without state: they take telemetry or plain
 * values and return frames, scales, texts or a view. The shift lights pass through two of them,
 * first raceShiftThresholds and then shiftLightFrames, which compares the rpm with the four
 * thresholds. Inputs that cannot be used give an empty result or a placeholder text, so callers
 * can keep or clear what is on the screen.
 */
#include "dashboards/RaceRules.h"

#include "base/TimeTexts.h"
#include "model/Constants.h"

#include <cmath>
#include <ctime>

namespace velkor::dashboards {

// Starts from RaceView's defaults and changes just the fields in which a game differs, so a new
// field's default reaches every game except the one whose list is written out in full.
RaceView raceView(int code)
{
    RaceView v;
    switch (code) {
    case INTERFACE_AC:
    case INTERFACE_ACC:
        v.compound = true;
        break;
    case INTERFACE_R3E:
        v.gaps = v.compound = v.bias = true;
        v.airTrack = false;
        break;
    case INTERFACE_F12016:
        // The values follow the field order of RaceView: eleven switches off, then the rpm offset.
        // Reordering the fields changes what this line means.
        v = RaceView{false, false, false, false, false, false, false, false, false, false, false, -1500};
        break;
    case INTERFACE_F12017:
    case INTERFACE_F12018:
        v.gaps = v.compound = v.bias = true;
        v.airTrack = v.oil = v.water = false;
        v.maxRpmOffset = -1300;
        // The two games share a case, and this comparison turns the strip and the mix text on for
        // the second alone.
        v.drs = v.fuelMix = code == INTERFACE_F12018;
        break;
    case INTERFACE_PCARS2:
    case INTERFACE_PCARS2_SHAREDMEM:
        v.gaps = v.compound = true;
        v.transmissionBar = false;
        break;
    case INTERFACE_RF2:
        v.gaps = v.compound = v.bias = true;
        v.airTrack = false;
        break;
    case INTERFACE_FM7:
        v.airTrack = false;
        v.aeroBar = v.transmissionBar = v.engineBar = false;
        break;
    case INTERFACE_AMS:
        v.gaps = true;
        break;
    default:
        break;
    }
    return v;
}

std::optional<ShiftThresholds> raceShiftThresholds(const Telemetry& t, int rpmOffset)
{
    const double maxRpm = t.maxRPM + rpmOffset;
    // Written as a negation so that NaN is refused too. This check also comes before the
    // percentage branch, which therefore needs a usable maximum as well.
    if (!(maxRpm > 0) || !std::isfinite(maxRpm))
        return std::nullopt;
    // Here a threshold is either 0, which any rpm from 0 up reaches, or kNeverLit. A value of 60
    // gives 0, 0, 0, 99999: green and both yellows lit, red unlit.
    if (t.shiftIndicator > -1) {
        const double s = t.shiftIndicator;
        return ShiftThresholds{s > 0 ? 0 : kNeverLit, s >= 25 ? 0 : kNeverLit, s >= 50 ? 0 : kNeverLit,
                               s >= 75 ? 0 : kNeverLit};
    }
    // The steps are 3.4 % of the maximum, rounded down. For 8100 the rate is 275 and the
    // thresholds are 7000, 7275, 7550 and 7825.
    const double rate = std::floor(maxRpm * 0.034);
    return ShiftThresholds{maxRpm - 4 * rate, maxRpm - 3 * rate, maxRpm - 2 * rate, maxRpm - rate};
}

std::array<int, 7> shiftLightFrames(const ShiftThresholds& th, double rpm)
{
    // A lit frame lies three after its unlit one. With the thresholds 7000, 7275, 7550 and 7825,
    // an rpm of 7300 gives 4, 5, 2, 3, 2, 5, 4.
    const auto frame = [rpm](double threshold, int unlit) { return rpm >= threshold ? unlit + 3 : unlit; };
    const int green = frame(th[0], 1);
    const int yellow1 = frame(th[1], 2);
    const int yellow2 = frame(th[2], 2);
    const int red = frame(th[3], 3);
    return {green, yellow1, yellow2, red, yellow2, yellow1, green};
}

std::array<int, 7> unlitShiftLightFrames()
{
    return {1, 2, 2, 3, 2, 2, 1};
}

std::string gapText(double gap, char sign)
{
    // The negated test sends NaN to the placeholder along with negative gaps.
    if (!(gap >= 0))
        return "--:--.---";
    return std::string(1, sign) + GLOBALFUNC_msToTimeStr(gap);
}

double gapWidthScale(double ahead, double behind)
{
    if (ahead > 600 || behind > 600)
        return 0.75;
    if (ahead > 60 || behind > 60)
        return 0.85;
    return 1;
}

std::size_t utf8Length(const std::string& text)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 1;
        // Bytes that cannot start a sequence, such as 0x80 to 0xC1 or those above 0xF4, keep
        // length 1.
        if (c >= 0xF0 && c <= 0xF4)
            len = 4;
        else if (c >= 0xE0)
            len = c <= 0xEF ? 3 : 1;
        else if (c >= 0xC2)
            len = 2;
        // A sequence cut short or with a bad continuation byte counts its lead byte alone.
        bool whole = i + len <= text.size();
        // The length check comes first in whole, so a sequence cut off at the end of the text is
        // never read past it.
        for (std::size_t k = 1; whole && k < len; ++k)
            whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        i += whole ? len : 1;
        ++n;
    }
    return n;
}

double nameWidthScale(const std::string& utf8Name)
{
    const std::size_t n = utf8Length(utf8Name);
    if (n > 16)
        return 0.6;
    if (n > 12)
        return 0.75;
    return 1;
}

std::string nameAtPosition(const Telemetry& t, int pos)
{
    const int slot = t.raceOrder.get(pos);
    // Slots count from 1 here; 0 or less means that nobody holds the position.
    if (slot <= 0)
        return {};
    const PlayerRecord* car = t.player.get(slot);
    return car != nullptr ? car->name : std::string();
}

std::string clockText(std::int64_t wallSeconds, bool is24Hour)
{
    const auto when = static_cast<std::time_t>(wallSeconds);
    std::tm local{};
    // The conversion fails when the year does not fit, and the clock text is then empty.
    if (localtime_r(&when, &local) == nullptr)
        return {};
    char buffer[32] = {};
    const std::size_t n = std::strftime(buffer, sizeof buffer, is24Hour ? "%H:%M" : "%I:%M %p", &local);
    return std::string(buffer, n);
}

std::optional<int> sessionFrame(int sessionState)
{
    switch (sessionState) {
    case SESSION_PRACTICE:
    case SESSION_TEST:
        return 1;
    case SESSION_QUALIFY:
        return 2;
    case SESSION_RACE:
    case SESSION_FORMATION_LAP:
        return 3;
    case SESSION_TIME_ATTACK:
        return 4;
    default:
        return std::nullopt;
    }
}

} // namespace velkor::dashboards
