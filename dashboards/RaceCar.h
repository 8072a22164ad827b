#pragma once

#include "dashboards/RaceRules.h"

#include <array>

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayLine;
class DisplayObject;
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
class UIControl_Bar;
class UIControl_BrakeBiasBar;
class UIControl_Brakes;
class UIControl_DRSKers;
class UIControl_LapTimeScroller;
class UIControl_Suspension;
class UIControl_TBC;
class UIControl_TireAndBrake;
class UIControl_Tires;
struct WidgetContext;
} // namespace velkor::widgets

namespace velkor {
struct FrameContext;
}

namespace velkor::dashboards {

/// The race page's elements, by name. Images may be missing (a file that could not be loaded): users check.
struct RaceCar
{
    platform::DisplayGroup* carLayer = nullptr;

    // Top row.
    std::array<platform::DisplaySprite*, 7> shiftLights{};
    platform::DisplayText* rpm = nullptr;

    // Left column.
    platform::DisplayImage* leftCarbon = nullptr;
    platform::DisplaySprite* session = nullptr;
    platform::DisplaySprite* flag = nullptr;
    platform::DisplayImage* fuelCaptionLaps = nullptr;
    platform::DisplayImage* fuelCaptionTime = nullptr;
    /// Fuel remaining, average and last per lap, average and last per minute, average and last range, target,
    /// laps or time remaining.
    std::array<platform::DisplayText*, 9> fuel{};
    platform::DisplayText* clock = nullptr;
    platform::DisplayImage* config = nullptr;

    // Centre: layout 0.
    std::array<widgets::UIControl_TireAndBrake*, 4> corners{};
    platform::DisplayRect* centreBox = nullptr;
    std::array<platform::DisplayLine*, 2> boxLines{};
    platform::DisplayImage* centreStrip = nullptr;
    // Centre: layouts 1 and 2.
    widgets::UIControl_Tires* tires = nullptr;
    widgets::UIControl_Brakes* brakes = nullptr;
    widgets::UIControl_Suspension* suspension = nullptr;
    std::array<platform::DisplayImage*, 3> carbonStrips{};

    // Bottom row: aerodynamics, transmission, engine.
    std::array<widgets::UIControl_Bar*, 3> damage{};
    std::array<platform::DisplayImage*, 3> damageIcon{};
    platform::DisplayText* oilCaption = nullptr;
    platform::DisplayText* oil = nullptr;
    platform::DisplayText* waterCaption = nullptr;
    platform::DisplayText* water = nullptr;
    widgets::UIControl_DRSKers* drs = nullptr;
    platform::DisplayText* fuelMix = nullptr;

    // Right column.
    platform::DisplayImage* rightCarbon = nullptr;
    platform::DisplayImage* lapBoard = nullptr;
    platform::DisplayText* lap = nullptr;
    platform::DisplayText* position = nullptr;
    widgets::UIControl_LapTimeScroller* scroller = nullptr;
    /// The lowest place a scroller row may reach (while the gap block is in use, the name ahead's top edge).
    double scrollerRowLimit = 1e9;
    platform::DisplayText* nameAhead = nullptr;
    platform::DisplayText* gapAhead = nullptr;
    platform::DisplayText* gapBehind = nullptr;
    platform::DisplayText* nameBehind = nullptr;
    platform::DisplayText* gear = nullptr;
    platform::DisplayText* speed = nullptr;
    platform::DisplayText* speedUnit = nullptr;
    platform::DisplayText* tempAmb = nullptr;
    platform::DisplayText* tempTrack = nullptr;
    platform::DisplayText* ambientCaption = nullptr;
    platform::DisplayText* trackCaption = nullptr;
    widgets::UIControl_TBC* tbc = nullptr;
    widgets::UIControl_BrakeBiasBar* bias = nullptr;
    platform::DisplayText* compound = nullptr;
};

/// True while the object's own visibility is on (whether the page around it is shown or not).
bool isShown(const platform::DisplayObject* object);
/// A stage lower than 700 units.
bool isShortStage(const FrameContext& g);
/// The pitch of the shift lights: 72 on a 960-wide stage, growing by a seventh of the extra width.
double shiftLightPitch(const FrameContext& g);

/// Builds every element inside a new group of `parent`; the scroller's base height as outside races.
RaceCar buildRaceCar(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g);
/// Shows layout 0 (the corner panels) for anything but 1 or 2, else the tyre diagram with its two panels.
void showRaceLayout(RaceCar& car, int layout, const FrameContext& g);
/// Stacks the right-hand column upwards for the view and applies the bottom row's visibility.
void applyRaceViewOptions(RaceCar& car, const FrameContext& g, const RaceView& view);
/// The lap time scroller's base height: the room above the gap block while it is in use, else down to the name
/// behind.
double scrollerBaseHeight(const RaceCar& car, const FrameContext& g, bool gapsInUse);
/// Gives the scroller its base height and the page its row limit for the gap block's state.
void setScrollerRoom(RaceCar& car, const FrameContext& g, bool gapsInUse);
/// Hides the scroller rows that would reach past the row limit (the scroller keeps at least one row, which a
/// short stage with the gap block in use has no room for); called after every scroller update.
void keepScrollerRowsInRoom(RaceCar& car);
/// Destroys the widgets; the other elements go with the page's view.
void destroyRaceWidgets(RaceCar& car);

} // namespace velkor::dashboards
