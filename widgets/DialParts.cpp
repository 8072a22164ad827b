/*
 * Maps type names, the colour setting and engine telemetry onto what the dials display. The face
 * colour decides the markings through the exact black test, and engine readings pass through
 * turnNeedle(), which skips absent needles and angles.
 */
#include "widgets/DialParts.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/CornerRules.h"
#include "widgets/InstrumentRules.h"
#include "widgets/NumberText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

std::optional<DialKind> dialKindFromName(std::string_view name)
{
    if (name == "oil")
        return DialKind::Oil;
    if (name == "water")
        return DialKind::Water;
    if (name == "fuel")
        return DialKind::Fuel;
    return std::nullopt;
}

Color dialFaceColour(const nlohmann::json& setting)
{
    if (setting.is_null())
        return {1, 1, 1, 1};
    if (setting.is_array() && setting.size() >= 3) {
        double c[4] = {1, 1, 1, 1};
        bool numbers = true;
        // Three entries keep the opacity at 1, and entries after the fourth are ignored. One
        // non-number clears the flag for good, so [1, "x", 1] ends at the log line below.
        for (std::size_t i = 0; i < 4 && i < setting.size(); ++i) {
            numbers = numbers && setting[i].is_number();
            if (numbers)
                c[i] = setting[i].get<double>();
        }
        if (numbers)
            return {c[0], c[1], c[2], c[3]};
    }
    logLine("[Widgets] AnalogGaugeColor is not a list of numbers, the dials stay white: " + setting.dump());
    return {1, 1, 1, 1};
}

bool isBlackFace(const Color& face)
{
    // Exact equality holds for a stored 0.1, which parses to the same double as the literal; a
    // computed 0.3 - 0.2 would not match.
    return face.r == 0.1 && face.g == 0.1 && face.b == 0.1;
}

Color dialMarkingsColour(const Color& face)
{
    return isBlackFace(face) ? Color{0.7, 0.7, 0.72, 1} : Color{1, 1, 1, 0};
}

DisplayText* addUnitCaption(DisplayGroup* parent, const WidgetContext& ctx)
{
    return addText(parent, ctx, toQString(std::string(kDegreeSymbol) + "C"), Font::systemBold(), 14, 64, 16,
                   Color::grey(0.54));
}

void turnNeedle(DisplayImage* needle, std::optional<double> degrees)
{
    // Without an angle the needle keeps its last position.
    if (needle != nullptr && degrees)
        needle->setRotation(*degrees);
}

void showEngineReading(DialKind kind, const Telemetry& t, DisplayImage* needle, DisplayText* value, double room)
{
    // Every kind but Water reads the oil fields, so callers must not pass Fuel.
    const bool water = kind == DialKind::Water;
    turnNeedle(needle, pressureNeedleAngle(water ? t.waterKPA : t.oilKPA));
    if (value != nullptr) {
        value->setText(toQString(numberText(water ? t.waterTemp : t.oilTemp)));
        // Runs after setText(), because the fit depends on the new text.
        shrinkToFit(value, room);
    }
}

} // namespace velkor::widgets
