#pragma once

#include "platform/Color.h"
#include "platform/ListenerList.h"
#include "widgets/DialScaleDrawing.h"
#include "widgets/WidgetContext.h"

#include <QString>

#include <functional>
#include <memory>

namespace velkor::platform {
class DisplayGroup;
class DisplayImage;
class DisplaySnapshot;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

/// What the tachometer and the speedometer share, built into the control's group in drawing order: the dial
/// body, the tinted face, the LCD speed read-out, the cached scale layer, the caption and the needle. It also
/// keeps the face and numeral colours and listens to the application's resume event, on which the owner redraws
/// its scale: the cached layer may have lost its texture while the app was in the background.
class AnalogDialParts
{
public:
    static constexpr platform::Color kLcdColour{0.96, 0.18, 0.16, 1};
    static constexpr platform::Color kCaptionColour = platform::Color::grey(0.3);

    /// `onResume` runs on every resume until destroy(); it is not called once `group` is gone.
    AnalogDialParts(platform::DisplayGroup& group, const WidgetContext& ctx, const QString& caption, double captionSize,
                    std::function<void()> onResume);
    ~AnalogDialParts();
    AnalogDialParts(const AnalogDialParts&) = delete;
    AnalogDialParts& operator=(const AnalogDialParts&) = delete;

    /// Reads the face colour again, sets the numeral colour by the black-face rule, tints the face, re-applies the
    /// LCD colour to `lcdTexts`, re-colours the numerals and renders the scale layer once.
    void applyColours(std::initializer_list<platform::DisplayText*> lcdTexts);

    /// Stops listening to resume, removes the scale and the six objects.
    void destroy();
    bool destroyed() const { return destroyed_; }

    DialScaleDrawing& scale() { return *scale_; }
    const DialScaleDrawing& scale() const { return *scale_; }
    const platform::Color& faceColour() const { return faceColour_; }
    const platform::Color& numeralColour() const { return numeralColour_; }

    platform::DisplayImage* body = nullptr;
    platform::DisplayImage* face = nullptr;
    platform::DisplayText* speed = nullptr;
    platform::DisplaySnapshot* layer = nullptr;
    platform::DisplayText* caption = nullptr;
    platform::DisplayImage* needle = nullptr;

private:
    WidgetContext ctx_;
    platform::Color faceColour_;
    platform::Color numeralColour_ = kDarkNumeral;
    std::unique_ptr<DialScaleDrawing> scale_;
    platform::ListenerId resumeListener_ = 0;
    bool destroyed_ = false;
};

} // namespace velkor::widgets
