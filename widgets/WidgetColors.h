#pragma once

// Colours the instruments share. Red, green, blue and opacity from 0 to 1.

#include "platform/Color.h"
#include "widgets/CornerRules.h"

namespace velkor::widgets {

/// The grey of texts that no rule has coloured yet.
inline constexpr platform::Color kTextGrey = platform::Color::grey(0.78);

/// One colour per band state.
struct BandColours
{
    platform::Color cold;
    platform::Color normal;
    platform::Color hot;

    const platform::Color& of(Band band) const
    {
        switch (band) {
        case Band::Cold:
            return cold;
        case Band::Hot:
            return hot;
        case Band::Normal:
            break;
        }
        return normal;
    }
};

inline constexpr platform::Color kColdBlue{0.5, 0.8, 1, 1};

/// Tyre texts and tints.
inline constexpr BandColours kTyreBandColours{kColdBlue, {0, 1, 0, 1}, {1, 0, 0, 1}};
/// The corner panel's brake text and disc: a pale green when normal.
inline constexpr BandColours kCornerBrakeColours{kColdBlue, {0.65, 1, 0.65, 1}, {1, 0.65, 0.65, 1}};
/// The brake panel's discs: a full green when normal.
inline constexpr BandColours kBrakePanelDiscColours{kColdBlue, {0, 1, 0, 1}, {1, 0.65, 0.65, 1}};
/// A brake disc before its first reading.
inline constexpr platform::Color kDiscUnread{0.65, 0.65, 1, 1};

/// The warning yellow and critical red of the remaining-life rule.
inline constexpr platform::Color kWarningYellow{1, 0.94, 0.2, 1};
inline constexpr platform::Color kCriticalRed{1, 0, 0, 1};

/// A colour at another opacity.
constexpr platform::Color withAlpha(platform::Color c, double alpha)
{
    c.a = alpha;
    return c;
}

} // namespace velkor::widgets
