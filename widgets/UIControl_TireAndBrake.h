#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/CornerRules.h"
#include "widgets/WidgetContext.h"

namespace velkor::platform {
class DisplayImage;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

class UIControl_Bar;

/// One corner of the car: the tyre with its temperature, pressure and remaining tread, the brake disc with its
/// temperature and remaining brake life, and the shock absorber with its remaining suspension life. The
/// right-hand corners are mirror images of the left-hand ones.
class UIControl_TireAndBrake : public platform::DisplayGroup
{
public:
    /// The panel of `corner` inside `parent`; null (with a log line) without a parent.
    static UIControl_TireAndBrake* create(platform::DisplayGroup* parent, const WidgetContext& ctx, Corner corner);

    /// The tyre band; `unit` is accepted and not shown.
    void setTireTempRange(double low, double high, const QString& unit = {});
    /// The brake band; `unit` likewise.
    void setBrakeTempRange(double low, double high, const QString& unit = {});
    /// Pressures in bar (else psi) and half tyre wear, from the next update; `useDegF` has no effect.
    void setOptions(bool useDegF, bool useBar, bool halfWear);
    /// The per-game view: F1 2016 hides the tyre temperature, iRacing the brake temperature.
    void setView();
    /// Redraws from the model; with `updateTires` false the tyre temperature and the pressure stay as they are.
    void update(const Telemetry& telemetry, bool updateTires = true);
    /// Removes every display object of the panel, the three level bars included.
    void destroy();

    Corner corner() const { return corner_; }
    /// True while the layout with the pressure text is shown.
    bool pressureLayout() const { return pressureLayout_; }
    const platform::DisplayImage* wheel() const { return wheel_; }
    const platform::DisplayImage* disc() const { return disc_; }
    const platform::DisplayImage* shockAbsorber() const { return shock_; }
    const platform::DisplayText* tyreTemperature() const { return tyreTemp_; }
    const platform::DisplayText* pressure() const { return pressure_; }
    const platform::DisplayText* brakeTemperature() const { return brakeTemp_; }
    const UIControl_Bar* wearBar() const { return wearBar_; }
    const UIControl_Bar* brakeBar() const { return brakeBar_; }
    const UIControl_Bar* suspensionBar() const { return suspensionBar_; }

private:
    UIControl_TireAndBrake(platform::DisplayGroup* parent, const WidgetContext& ctx, Corner corner);
    void setPressureLayout(bool on);

    WidgetContext ctx_;
    Corner corner_;
    double side_;   ///< -1 for the left-hand corners, +1 for the right-hand ones
    double wheelX_; ///< pushed outwards on a wide stage
    TempBand tyreBand_ = kDefaultTyreBand;
    TempBand brakeBand_ = kDefaultBrakeBand;
    bool useBar_ = false;
    bool halfWear_ = false;
    bool pressureLayout_ = false;
    platform::DisplayImage* wheel_ = nullptr;
    platform::DisplayText* tyreTemp_ = nullptr;
    platform::DisplayText* pressure_ = nullptr;
    UIControl_Bar* wearBar_ = nullptr;
    platform::DisplayImage* disc_ = nullptr;
    platform::DisplayText* brakeTemp_ = nullptr;
    UIControl_Bar* brakeBar_ = nullptr;
    platform::DisplayImage* shock_ = nullptr;
    UIControl_Bar* suspensionBar_ = nullptr;
};

} // namespace velkor::widgets
