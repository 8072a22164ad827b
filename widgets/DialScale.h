#pragma once

// The printed scale of the two analog dials as data: where every tick, numeral, dot and zone mark goes. The
// tachometer and the speedometer each compute theirs here and draw it with DialScaleDrawing. Plain C++.

#include <string>
#include <vector>

namespace velkor::widgets {

/// Angles are degrees clockwise from the positive x axis (90 points straight down); radii in content units.
struct DialTick
{
    int index = 0;
    double angle = 0;
    /// Every fourth tick is drawn with the wider stroke.
    bool wide = false;
};

struct DialLabel
{
    int tick = 0;
    double angle = 0;
    double radius = 0;
    double fontSize = 0;
    std::string text;
};

struct DialDot
{
    int tick = 0;
    double angle = 0;
};

/// A short line half a step past a tick of the shift zone.
struct DialZoneMark
{
    int tick = 0;
    double angle = 0;
    double rpm = 0;
    bool red = false;
};

/// One dial's scale: `intervals` + 1 ticks from 90 degrees clockwise, `step` degrees apart (the sweep divided
/// by the intervals, truncated to hundredths). A labelled tick also gets a major tick line.
struct DialScaleLayout
{
    int intervals = 0;
    double step = 0;
    std::vector<DialTick> ticks;
    std::vector<DialLabel> labels;
    std::vector<DialDot> dots;
    std::vector<DialZoneMark> zones;

    double tickAngle(double i) const { return 90 + i * step; }
};

// Radii and sizes of the printed scale.
inline constexpr double kMinorTickFrom = 188;
inline constexpr double kMinorTickTo = 205;
inline constexpr double kMajorTickFrom = 219;
inline constexpr double kMajorTickTo = 241;
inline constexpr double kDotRadius = 223;
inline constexpr double kNumeralRadius = 158;

/// The tachometer's scale for a maximum rpm, with the needle's constants.
struct TachoScale
{
    double maxRpm = 0;
    double yellowFrom = 0; ///< maximum - 900: the zone starts at the first tick at or above it
    double redFrom = 0;    ///< maximum - 500
    double scaleEnd = 0;   ///< the maximum rounded up to whole thousands
    int multiplier = 1;    ///< 2 above 12000 rpm: the labels count by two
    double baseRange = 0;  ///< the first 1000 x multiplier rpm, which take half the angle of each later section
    double ratio = 0;      ///< needle degrees per rpm above the base range
    DialScaleLayout layout;

    /// The needle's rotation for an rpm; not clamped at either end.
    double needleAngle(double rpm) const;
};

/// The sweep of the tachometer's scale.
inline constexpr double kTachoSweep = 263;
/// Accepted maximum rpm: above this a scale is never built (a value from a broken datagram would build
/// millions of objects).
inline constexpr double kTachoMaxRpmLimit = 30000;

/// The scale for maximum rpm `maxRpm`. The caller keeps it within (1000, kTachoMaxRpmLimit].
TachoScale tachoScale(double maxRpm);

/// The speedometer's fixed scale: 0 to 320 km/h or 0 to 200 mph over `sweep` degrees.
struct SpeedoScale
{
    double sweep = 0;
    double fullScale = 0;
    /// Needle degrees per unit of speed: the exact sweep over the full scale, while the ticks use the truncated
    /// step, so at full scale the needle stands at the sweep and the last tick at intervals x step.
    double ratio = 0;
    DialScaleLayout layout;

    double needleAngle(double speed) const { return speed * ratio; }
};

SpeedoScale speedoScale(double sweep, bool mph);

} // namespace velkor::widgets
