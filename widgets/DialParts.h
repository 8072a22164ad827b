#pragma once

// What the oil, water and fuel dials share, and the dial colour rule of the analog instruments.

#include "model/Telemetry.h"
#include "platform/Color.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// What a dial shows, from its type text.
enum class DialKind
{
    Oil,
    Water,
    Fuel
};

/// "oil", "water" or "fuel"; nothing for any other text.
std::optional<DialKind> dialKindFromName(std::string_view name);

/// The face colour of the analog instruments from the setting "AnalogGaugeColor" (red, green, blue and opacity,
/// each 0 to 1): white when the setting is absent; white with a log line when it is not such a list.
platform::Color dialFaceColour(const nlohmann::json& setting);

/// The "Black" entry of the colour list: red, green and blue each exactly 0.1. The dials draw their numbers and
/// markings light on it.
bool isBlackFace(const platform::Color& face);

/// The markings layer: light grey on the black face, transparent on every other.
platform::Color dialMarkingsColour(const platform::Color& face);

/// The unit caption of the oil and water dials, "°C" at (64, 16) in the bold system font.
platform::DisplayText* addUnitCaption(platform::DisplayGroup* parent, const WidgetContext& ctx);

/// Oil or water: the pressure needle at kPa x 0.45 degrees and the temperature as the model holds it, shrunk to
/// the `room` of the dial's read-out window when it is longer.
void showEngineReading(DialKind kind, const Telemetry& telemetry, platform::DisplayImage* needle,
                       platform::DisplayText* value, double room);

/// Turns `needle` to `degrees` when it exists and the angle is a number.
void turnNeedle(platform::DisplayImage* needle, std::optional<double> degrees);

} // namespace velkor::widgets
