#pragma once

#include "platform/Color.h"
#include "platform/TouchEvent.h"

namespace velkor::platform {
class DisplayGroup;
class DisplayRect;
} // namespace velkor::platform

namespace velkor::widgets {

struct StageGeometry;

/// The face of a button, menu item or list row: w x h centred on (x, y), dark grey with a 1-unit grey border.
platform::DisplayRect* addControlFace(platform::DisplayGroup* parent, double x, double y, double w, double h);

/// A touch backdrop of twice the stage's width by twice its height centred on the parent's origin, so that it covers
/// the whole stage wherever on the stage the parent lies.
platform::DisplayRect* addStageBackdrop(platform::DisplayGroup* parent, const StageGeometry& stage,
                                        const platform::Color& fill);

/// A touch listener that consumes every event and does nothing with it.
bool swallowTouch(const platform::TouchEvent& event);

} // namespace velkor::widgets
