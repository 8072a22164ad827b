#pragma once

#include "widgets/CornerRules.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayObject;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_BrakeBiasBar;
class UIControl_Gauge;
class UIControl_TBC;
struct WidgetContext;
} // namespace velkor::widgets

namespace velkor {
struct FrameContext;
}

namespace velkor::dashboards {

/// Index of a corner in the four-corner arrays: FL, FR, RL, RR.
constexpr std::size_t cornerIndex(widgets::Corner c)
{
    return static_cast<std::size_t>(c);
}

/// The vehicle page's elements, by name. Any image may be missing (its file could not be loaded): every user
/// checks the pointer. The display tree owns them all; this only points at them.
struct VehicleCar
{
    /// The one group that holds every element; it is turned for portrait.
    platform::DisplayGroup* carLayer = nullptr;

    // The car drawing.
    platform::DisplayImage* drivetrain = nullptr;
    platform::DisplayImage* gearOrb = nullptr;
    platform::DisplayImage* gearOrb2 = nullptr;
    platform::DisplayText* gear = nullptr;
    platform::DisplayText* speed = nullptr;
    platform::DisplayText* speedUnit = nullptr;
    widgets::UIControl_TBC* tbc = nullptr;
    platform::DisplayText* rpm = nullptr;
    platform::DisplayImage* steeringBar = nullptr;
    platform::DisplayImage* steeringPtr = nullptr;
    std::array<platform::DisplayImage*, 2> frontWheel{}; ///< FL, FR
    std::array<platform::DisplayImage*, 4> lock{};       ///< red overlays of the four wheels
    std::array<platform::DisplayImage*, 2> spin{};       ///< RL, RR spin overlays
    std::array<platform::DisplayText*, 4> lockText{};
    std::array<platform::DisplayText*, 4> gripText{};
    std::array<platform::DisplayText*, 4> kpaText{};
    std::array<platform::DisplayText*, 4> tempText{};

    // The left column.
    platform::DisplayImage* dashOWCarbon = nullptr;
    widgets::UIControl_Gauge* oilGauge = nullptr;
    widgets::UIControl_Gauge* waterGauge = nullptr;
    platform::DisplaySprite* tcsGauge = nullptr;
    platform::DisplaySprite* absGauge = nullptr;
    platform::DisplaySprite* escGauge = nullptr;
    platform::DisplayText* carName = nullptr;
    platform::DisplayText* trackName = nullptr;
    platform::DisplayImage* config = nullptr;
    platform::DisplayImage* orientation = nullptr;

    // The right column.
    platform::DisplayImage* dashTempCarbon = nullptr;
    platform::DisplayImage* lapBoard = nullptr;
    platform::DisplayText* laps = nullptr;
    platform::DisplayText* position = nullptr;
    widgets::UIControl_Gauge* fuelGauge = nullptr;
    std::array<platform::DisplayImage*, 4> brakeDisc{};
    std::array<platform::DisplayText*, 4> brakeText{};
    platform::DisplayText* tempAmb = nullptr;
    platform::DisplayText* tempTrack = nullptr;
    platform::DisplayText* ambientCaption = nullptr;
    platform::DisplayText* trackCaption = nullptr;
    widgets::UIControl_BrakeBiasBar* brakeBias = nullptr;
    platform::DisplayText* tyreType = nullptr;

    // The room the texts with a named edge have before their neighbours (set by the layout); a longer text
    // shrinks to fit it.
    double speedRoom = 0;
    std::array<double, 4> tyreTempRoom{};
    std::array<double, 4> brakeTempRoom{};
};

/// Lamp frames of the "abs.png" sheet: off and on.
struct LampFrames
{
    int off;
    int on;
};
inline constexpr LampFrames kAbsLamp{1, 2};
inline constexpr LampFrames kTcsLamp{3, 4};
inline constexpr LampFrames kEscLamp{5, 6};

/// Shows a lamp lit (its on frame, opaque) or dim (its off frame at 0.25 opacity).
void setLamp(platform::DisplaySprite* lamp, LampFrames frames, bool lit);

/// Builds every element inside `parent` in drawing order and lays them out in landscape.
VehicleCar buildVehicleCar(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g);

/// Lays the page out for portrait (the layer turned a quarter clockwise, the dials in one row, the side panels
/// hidden) or back to landscape. The game's view is applied afterwards by the page.
void layOutVehicleCar(VehicleCar& car, const FrameContext& g, bool portrait);

/// Destroys the widgets (pedal bars, bias bar, dials); the other elements go with the page's view.
void destroyVehicleWidgets(VehicleCar& car);

/// Shows or hides elements that may be missing.
void setShown(platform::DisplayObject* object, bool shown);
void setShown(std::initializer_list<platform::DisplayObject*> objects, bool shown);

} // namespace velkor::dashboards
