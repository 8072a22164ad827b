#pragma once

#include "dashboards/LiteHudRules.h"

#include <array>

namespace velkor {
struct FrameContext;
}

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplayLine;
class DisplayRect;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {
struct WidgetContext;
class UIControl_BacklitGauge;
class UIControl_Bar;
class UIControl_DRSKers;
class UIControl_Speedo;
class UIControl_Tacho;
class UIControl_Tires;
} // namespace velkor::widgets

namespace velkor::dashboards {

/// A digital box of the analog cluster: the box image, its value and its caption.
struct LiteBox
{
    platform::DisplayImage* box = nullptr;
    platform::DisplayText* value = nullptr;
    platform::DisplayText* caption = nullptr;
};

/// The light heads-up display's display objects: the base layer, the HUD layer (layout 0) and the tacho layer
/// (layouts 1 and 2). Every pointer belongs to the page's view.
struct LiteHud
{
    platform::DisplayGroup* baseLayer = nullptr;
    platform::DisplayGroup* hudLayer = nullptr;
    platform::DisplayGroup* tachoLayer = nullptr;
    /// The flag banner of the base layer, drawn over the layouts so that no box of the cluster covers it.
    platform::DisplayGroup* bannerLayer = nullptr;

    // Base layer.
    /// The carbon background shown: one of `carbonLooks`.
    platform::DisplayImage* carbon = nullptr;
    /// The background plain and in the yellow and red flash, each tinted and filtered once, shown in turn: a flash
    /// back and forth changes which one shows, so the display's frame layer finds each look again.
    std::array<platform::DisplayImage*, 3> carbonLooks{};
    platform::DisplayRect* bgFlag = nullptr;
    platform::DisplayText* flagText = nullptr;
    platform::DisplayImage* config = nullptr;

    // HUD layer.
    platform::DisplayText* gear = nullptr;
    platform::DisplayText* speed = nullptr;
    platform::DisplayText* speedUnit = nullptr;
    platform::DisplayText* lapNum = nullptr;
    platform::DisplayText* lapText = nullptr;
    platform::DisplayText* position = nullptr;
    platform::DisplayText* posText = nullptr;
    platform::DisplayImage* fuelIndicator = nullptr;
    widgets::UIControl_Bar* fuelBar = nullptr;
    platform::DisplayText* fuelText = nullptr;
    platform::DisplayText* fuelMixText = nullptr;
    widgets::UIControl_Tires* tires = nullptr;
    platform::DisplayText* curLap = nullptr;
    platform::DisplayLine* curLapDivA = nullptr;
    platform::DisplayLine* curLapDivB = nullptr;
    platform::DisplayText* deltaAhead = nullptr;
    platform::DisplayText* nameAhead = nullptr;
    platform::DisplayText* deltaBehind = nullptr;
    platform::DisplayText* nameBehind = nullptr;
    platform::DisplayText* session = nullptr;
    widgets::UIControl_DRSKers* kersBar = nullptr;
    platform::DisplaySprite* absGauge = nullptr;
    platform::DisplaySprite* tcsGauge = nullptr;
    platform::DisplaySprite* escGauge = nullptr;
    platform::DisplaySprite* headlights = nullptr;
    platform::DisplaySprite* handbrake = nullptr;
    std::array<platform::DisplaySprite*, kLiteShiftLights> shiftLights{};

    // Tacho layer.
    widgets::UIControl_Speedo* speedo = nullptr;
    widgets::UIControl_Tacho* tacho = nullptr;
    widgets::UIControl_BacklitGauge* oil = nullptr;
    widgets::UIControl_BacklitGauge* water = nullptr;
    LiteBox lap;
    LiteBox pos;
    LiteBox fuel;
    LiteBox laptime;
};

/// The x of the element `position`, which the fuel block is placed from.
inline constexpr double kLitePositionX = 310;
/// The gear digit's yellow, also after a flash; and the dark form it takes on a bright yellow flash.
inline constexpr double kLiteYellow[3] = {0.98, 0.98, 0.2};

/// Builds the three layers inside `parent` as made.
LiteHud buildLiteHud(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, const FrameContext& g);
/// Places the assist and car lamps on their row: higher while the strip shows.
void placeLiteLamps(LiteHud& hud, const FrameContext& g, bool stripShown);
/// Places the fuel block beside the tyre diagram, or in its place while the diagram is hidden.
void placeLiteFuelBlock(LiteHud& hud, const FrameContext& g, bool tyresVisible);
/// Shows the analog cluster's dials and boxes (layout 1) or hides them (layout 2).
void showLiteBoxes(LiteHud& hud, bool shown);
/// Draws `text` with a horizontal scale that makes it at most `room` wide.
void squeeze(platform::DisplayText* text, double room);
/// Destroys the widgets (the display objects go with the view).
void destroyLiteWidgets(LiteHud& hud);

} // namespace velkor::dashboards
