/*
 * Small builders that create a styled rectangle under a given parent and return it, plus a
 * listener for surfaces that must block touches.
 */
#include "widgets/ControlParts.h"

#include "platform/DisplayRect.h"
#include "widgets/ControlColors.h"
#include "widgets/StageGeometry.h"

namespace velkor::widgets {

using namespace velkor::platform;

DisplayRect* addControlFace(DisplayGroup* parent, double x, double y, double w, double h)
{
    auto* face = new DisplayRect(parent, x, y, w, h);
    face->setFillColor(kControlFace);
    face->setStrokeWidth(1);
    face->setStrokeColor(kControlBorder);
    return face;
}

DisplayRect* addStageBackdrop(DisplayGroup* parent, const StageGeometry& stage, const Color& fill)
{
    // On a stage 400 wide, a parent at x = 400 still gets a backdrop from 0 to 800.
    auto* backdrop = new DisplayRect(parent, 0, 0, stage.width * 2, stage.height * 2);
    backdrop->setFillColor(fill);
    return backdrop;
}

bool swallowTouch(const TouchEvent&)
{
    return true;
}

} // namespace velkor::widgets
