#pragma once

#include "platform/DisplayGroup.h"
#include "widgets/AnalogDialParts.h"
#include "widgets/DialScale.h"

#include <string_view>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayImage;
class DisplaySprite;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The analog rev counter of the light HUD: a 512 x 512 dial centred on its origin whose rpm scale is rebuilt
/// when the car's maximum rpm changes, a needle, an LCD gear digit and speed read-out, and a yellow and a red
/// shift LED. The scale sits in a cached layer that is rendered only on a rebuild, a colour change or a resume
/// of the app, so an update moves the needle and changes two texts and two LED frames.
class UIControl_Tacho : public platform::DisplayGroup
{
public:
    /// The sheet frames of the two LEDs.
    static constexpr int kYellowLit = 3;
    static constexpr int kYellowDark = 7;
    static constexpr int kRedLit = 4;
    static constexpr int kRedDark = 8;
    /// The maximum rpm the scale is drawn for at construction (the model's default).
    static constexpr double kInitialMaxRpm = 8000;

    /// A tachometer centred on (x, y) inside `parent`, laid out "GearAndSpeedo"; null (with a log line) without a
    /// parent. Reads the face colour from the settings.
    static UIControl_Tacho* create(platform::DisplayGroup* parent, const WidgetContext& ctx, double x, double y);

    /// "GearOnly" hides the speed read-out and the gear box and moves the gear digit beside where the read-out
    /// was; "GearAndSpeedo" shows them and puts the digit back into its box. Other names change nothing.
    void setLayout(std::string_view layout);

    /// Rebuilds the scale when `maxRPM` is new and usable (above 1000, at most 30000, finite), turns the needle to
    /// `rpm` (a non-finite rpm leaves it), writes the speed and gear, and lights the LEDs: `red` both, else
    /// `yellow` the yellow one.
    void update(const Telemetry& telemetry, bool yellow, bool red);

    /// Reads the face colour again and re-colours face, read-outs and numerals; never rebuilds the scale.
    void updateOptions();

    /// Stops listening to resume and removes every object; the owner removes the group.
    void destroy();

    /// The scale in force.
    const TachoScale& scale() const { return scale_; }
    /// Scale builds so far (construction included) and renders of the cached layer.
    int scaleBuilds() const { return builds_; }
    int scaleRenders() const { return parts_.scale().renders(); }
    const DialScaleDrawing& scaleDrawing() const { return parts_.scale(); }
    const platform::Color& faceColour() const { return parts_.faceColour(); }
    const platform::Color& numeralColour() const { return parts_.numeralColour(); }

    const platform::DisplayImage* face() const { return parts_.face; }
    const platform::DisplayImage* needle() const { return parts_.needle; }
    const platform::DisplayText* speedText() const { return parts_.speed; }
    const platform::DisplayText* caption() const { return parts_.caption; }
    const platform::DisplayImage* gearBox() const { return gearBox_; }
    const platform::DisplayText* gearText() const { return gear_; }
    const platform::DisplaySprite* yellowLed() const { return yellowLed_; }
    const platform::DisplaySprite* redLed() const { return redLed_; }

private:
    UIControl_Tacho(platform::DisplayGroup* parent, const WidgetContext& ctx);
    void rebuild(double maxRpm);

    AnalogDialParts parts_;
    TachoScale scale_;
    int builds_ = 0;
    platform::DisplayImage* gearBox_ = nullptr;
    platform::DisplayText* gear_ = nullptr;
    platform::DisplaySprite* yellowLed_ = nullptr;
    platform::DisplaySprite* redLed_ = nullptr;
};

} // namespace velkor::widgets
