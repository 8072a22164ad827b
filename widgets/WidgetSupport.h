#pragma once

#include "platform/Color.h"
#include "platform/DisplayGroup.h"
#include "platform/Font.h"

#include <QString>

#include <string_view>

namespace velkor::platform {
class DisplayImage;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::widgets {

struct WidgetContext;

/// The control contract's check: false, with the log line "You must specify a display group", when `parent` is
/// missing. `control` names the control in the log line.
bool hasParentGroup(const platform::DisplayGroup* parent, std::string_view control);

QString toQString(std::string_view text);

/// A centred text at (x, y).
platform::DisplayText* addText(platform::DisplayGroup* parent, const WidgetContext& ctx, const QString& text,
                               const platform::Font& font, double size, double x, double y,
                               const platform::Color& colour);

/// Shrinks a text evenly (both scales) so that it is at most `room` wide, or back to full size when it fits: a
/// text whose edge is fixed next to a neighbour never runs under it. A room of 0 or less leaves the text alone.
void shrinkToFit(platform::DisplayText* text, double room);

/// An image of the assets at width x height centred on (x, y); null (the loader logs why) when it is missing,
/// so every user checks the pointer.
platform::DisplayImage* addImage(platform::DisplayGroup* parent, const WidgetContext& ctx, const char* name,
                                 double width, double height, double x, double y);

/// The look the fuel panel and the steering indicator share: width x height centred on the origin, a 1-unit
/// grey 0.3 outline and a gradient from grey 0.14 at the top to 0.09 at the bottom.
platform::DisplayRect* addPanelBackground(platform::DisplayGroup* parent, double width, double height);

/// Takes each object out of the display and clears the pointer; null pointers are skipped.
template <class... T> void removeObjects(T*&... objects)
{
    (
        [](auto*& object) {
            if (object != nullptr)
                object->removeSelf();
            object = nullptr;
        }(objects),
        ...);
}

} // namespace velkor::widgets
