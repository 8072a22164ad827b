/*
 * Pairs a fixed box with a fill whose height shows a percentage. Both are children of the given
 * parent, so setCentre has to move them separately.
 */
#include "widgets/LifeBox.h"

#include "platform/DisplayRect.h"
#include "widgets/WidgetSupport.h"

namespace velkor::widgets {

using namespace velkor::platform;

LifeBox::LifeBox(DisplayGroup* parent)
{
    box_ = new DisplayRect(parent, 0, 0, kWidth, kHeight);
    box_->setFillColor(kIntactBox);
    box_->setStrokeWidth(1);
    box_->setStrokeColor(Color::grey(0.2));
    fill_ = new DisplayRect(parent, 0, 0, kWidth - 2, kFullFill);
    // Anchored at its bottom centre, the fill grows upwards when only its height changes.
    fill_->setAnchor(0.5, 1);
    fill_->setFillColor(kIntactFill);
}

void LifeBox::setCentre(double x, double y)
{
    if (box_ == nullptr)
        return;
    box_->setPosition(x, y);
    fill_->setPosition(x, y + kHeight / 2 - 1);
}

void LifeBox::show(int shown, const Color& fill, const Color& box)
{
    if (box_ == nullptr)
        return;
    // Dividing by 100.0 avoids integer division: 50 gives 54 units, not 0.
    fill_->setHeight(shown / 100.0 * kFullFill);
    fill_->setFillColor(fill);
    box_->setFillColor(box);
}

void LifeBox::destroy()
{
    removeObjects(box_, fill_);
}

} // namespace velkor::widgets
