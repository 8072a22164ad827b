#pragma once

#include "platform/DisplayImage.h"

namespace velkor::platform {

/// An image showing one frame of an image sheet at a time; the frame can change.
class DisplaySprite : public DisplayImage
{
public:
    /// Null when the sheet is missing or has no such frame.
    static DisplaySprite* create(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame = 1, double width = 0,
                                 double height = 0);

    int frame() const { return frame_; }
    /// Shows frame `frame` (from 1); a frame the sheet does not have is ignored.
    void setFrame(int frame);

    const ImageSheet& sheet() const { return *sheet_; }

private:
    DisplaySprite(DisplayGroup* parent, const ImageSheetPtr& sheet, int frame, double width, double height);

    ImageSheetPtr sheet_;
    int frame_;
};

} // namespace velkor::platform
