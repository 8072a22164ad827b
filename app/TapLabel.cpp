/*
 * Shows a caption over a bordered plate and turns touches on the plate into one callback. The
 * constructor builds both display objects and puts the listener on the plate alone; the caption
 * methods then work on the text object only.
 */
#include "app/TapLabel.h"

#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"

namespace velkor {

// The font size is 0.45 of the plate's height, so a height of 100 gives 45.
TapLabel::TapLabel(platform::DisplayGroup* parent, const platform::DisplayContext& display, const QString& caption,
                   const platform::Font& font, double width, double height, std::function<void()> onTap, ActOn actOn)
    : DisplayGroup(parent), plate_(new platform::DisplayRect(this, 0, 0, width, height)),
      text_(new platform::DisplayText(this, display, caption, font, height * 0.45))
{
    plate_->setFillColor(platform::Color::grey(0.15, 0.9));
    plate_->setStrokeColor(platform::Color::grey(0.6));
    plate_->setStrokeWidth(2);
    text_->setColor({0.98, 0.94, 0.2, 1});
    plate_->addTouchListener([onTap = std::move(onTap), actOn](platform::TouchEvent& e) {
        // Moved and Cancelled match neither mode, so an interrupted touch in Ended mode runs
        // nothing.
        const bool act =
            actOn == ActOn::Began ? e.phase == platform::TouchPhase::Began : e.phase == platform::TouchPhase::Ended;
        if (act && onTap)
            onTap();
        return true;
    });
}

void TapLabel::setCaption(const QString& caption)
{
    text_->setText(caption);
}

QString TapLabel::caption() const
{
    return text_->text();
}

QPointF TapLabel::contentCentre() const
{
    return plate_->localToContent({0, 0});
}

} // namespace velkor
