/*
 * Builds the shared display objects of a dial once, in back-to-front order, and afterwards only
 * recolours or removes them. The constructor leaves the scale layer without marks: the owner fills
 * it through scale(), and applyColours() passes the numeral colour on to the drawing. destroy() is
 * what ends the resume listener, so the owner calls it before letting go of the object.
 */
#include "widgets/AnalogDialParts.h"

#include "model/SettingsView.h"
#include "platform/DisplayImage.h"
#include "platform/DisplaySnapshot.h"
#include "platform/DisplayText.h"
#include "platform/FontCatalog.h"
#include "platform/Input.h"
#include "widgets/DialParts.h"
#include "widgets/WidgetSupport.h"

#include <QPointer>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

constexpr double kDialSize = 512;

// A missing store becomes a null JSON value, which dialFaceColour() turns into white without
// logging.
Color faceColourOf(const SettingsView* config)
{
    return dialFaceColour(config != nullptr ? config->getValue(keys::AnalogGaugeColor) : nlohmann::json());
}

} // namespace

AnalogDialParts::AnalogDialParts(DisplayGroup& group, const WidgetContext& ctx, const QString& captionText,
                                 double captionSize, std::function<void()> onResume)
    : ctx_(ctx), faceColour_(faceColourOf(ctx.settings))
{
    body = addImage(&group, ctx, "tacho.png", kDialSize, kDialSize, 0, 0);
    face = addImage(&group, ctx, "tachoface.png", kDialSize, kDialSize, 0, 0);
    if (face != nullptr)
        face->setTint(faceColour_);
    speed = addText(&group, ctx, QStringLiteral("300"), Font::file(toQString(kDigitFontPath)), 80, 80, 120, kLcdColour);
    speed->setXScale(0.8);
    layer = new DisplaySnapshot(&group, ctx.display, kDialSize, kDialSize);
    scale_ = std::make_unique<DialScaleDrawing>(*layer, ctx.display, Font::file(toQString(kDialNumeralFontPath)));
    this->caption = addText(&group, ctx, captionText, Font::file(toQString(kCaptionFontPath)), captionSize, -70, 62,
                            kCaptionColour);
    needle = addImage(&group, ctx, "tachoneedle.png", kDialSize, kDialSize, 0, 0);

    if (ctx.input != nullptr && onResume) {
        // The QPointer turns null when the group is deleted, so a late resume event cannot call
        // back into an owner whose group is gone.
        resumeListener_ = ctx.input->addSystemListener(
            [alive = QPointer<DisplayGroup>(&group), onResume = std::move(onResume)](const SystemEvent& event) {
                if (alive && event.type == SystemEventType::ApplicationResume)
                    onResume();
            });
    }
}

AnalogDialParts::~AnalogDialParts() = default;

void AnalogDialParts::applyColours(std::initializer_list<DisplayText*> lcdTexts)
{
    if (destroyed_)
        return;
    faceColour_ = faceColourOf(ctx_.settings);
    // Needs the face colour read just above, because the numerals must contrast with the new face.
    numeralColour_ = isBlackFace(faceColour_) ? kLightNumeral : kDarkNumeral;
    if (face != nullptr)
        face->setTint(faceColour_);
    for (DisplayText* text : lcdTexts) {
        if (text != nullptr)
            text->setColor(kLcdColour);
    }
    // Changes the existing numerals without rebuilding the ticks, and redraws the cached layer
    // even when no numeral exists yet.
    scale_->recolour(numeralColour_);
}

void AnalogDialParts::destroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (ctx_.input != nullptr && resumeListener_ != 0)
        ctx_.input->removeSystemListener(resumeListener_);
    resumeListener_ = 0;
    // The marks live inside the layer's group, so they are deleted while the layer still exists;
    // in the other order the drawing could hold dangling pointers.
    scale_->clear();
    removeObjects(body, face, speed, layer, caption, needle);
}

} // namespace velkor::widgets
