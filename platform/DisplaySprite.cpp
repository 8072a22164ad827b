/*
 * Shows one frame of a sheet by pointing the base image's source rectangle at it, checking first
 * that the sheet has the frame.
 */
#include "platform/DisplaySprite.h"

namespace velkor::platform {

DisplaySprite* DisplaySprite::create(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame, double width,
                                     double height)
{
    if (!sheet || !sheet->hasFrame(frame))
        return nullptr;
    // Each size falls back on its own: width 50 and height 0 with a 20 x 30 frame give 50 x 30.
    return new DisplaySprite(parent, sheet, frame, width > 0 ? width : sheet->frameWidth(),
                             height > 0 ? height : sheet->frameHeight());
}

DisplaySprite::DisplaySprite(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame, double width, double height)
    : DisplayImage(parent, sheet->image(), sheet->frameRect(frame), width, height), sheet_(sheet), frame_(frame)
{}

void DisplaySprite::setFrame(int frame)
{
    if (frame == frame_ || !sheet_->hasFrame(frame))
        return;
    frame_ = frame;
    setSource(sheet_->frameRect(frame));
}

} // namespace velkor::platform
