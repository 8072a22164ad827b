#pragma once

// The analog dials' face colour and the light-numeral rule of the black face.

#include "platform/Color.h"

namespace velkor {
class ConfigManager;
}

namespace velkor::widgets {

/// The face colour stored in "AnalogGaugeColor" (red, green, blue and an optional opacity, 0 to 1); white when it
/// is unset, when there is no store, or when the stored value is not such a list (with a log line).
platform::Color dialFaceColour(const ConfigManager* config);

/// The black face of the colour list: red, green and blue each exactly 0.1. The dials print their numerals and
/// markings light on it.
constexpr bool isBlackFace(const platform::Color& face)
{
    return face.r == 0.1 && face.g == 0.1 && face.b == 0.1;
}

/// Scale numerals: dark on every face but the black one.
inline constexpr platform::Color kDarkNumeral = platform::Color::grey(0.1);
inline constexpr platform::Color kLightNumeral = platform::Color::grey(0.9);

constexpr platform::Color numeralColourFor(const platform::Color& face)
{
    return isBlackFace(face) ? kLightNumeral : kDarkNumeral;
}

} // namespace velkor::widgets
