/*
 * Small helpers that the widgets use to check their parent, convert strings and create placed
 * display objects. addText() and addPanelBackground() always return an object, while addImage()
 * may return null, which its callers must test.
 */
#include "widgets/WidgetSupport.h"

#include "base/Log.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetContext.h"

#include <string>

namespace velkor::widgets {

using namespace velkor::platform;

bool hasParentGroup(const DisplayGroup* parent, std::string_view control)
{
    if (parent != nullptr)
        return true;
    logLine("[" + std::string(control) + "] You must specify a display group");
    return false;
}

// The length is passed explicitly because a string_view need not end in a NUL.
QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

DisplayText* addText(DisplayGroup* parent, const WidgetContext& ctx, const QString& text, const Font& font, double size,
                     double x, double y, const Color& colour)
{
    auto* t = new DisplayText(parent, ctx.display, text, font, size);
    t->setPosition(x, y);
    t->setColor(colour);
    return t;
}

// Scales both axes alike to keep the proportions: a width of 200 in a room of 150 gives 0.75. Text
// that fits is set back to 1, which undoes an earlier shrink; a room of zero or less changes
// nothing.
void shrinkToFit(DisplayText* text, double room)
{
    if (text == nullptr || room <= 0)
        return;
    const double width = text->naturalWidth();
    const double scale = width > room ? room / width : 1.0;
    text->setScales(scale, scale);
}

DisplayImage* addImage(DisplayGroup* parent, const WidgetContext& ctx, const char* name, double width, double height,
                       double x, double y)
{
    DisplayImage* image = DisplayImage::create(parent, ctx.display, QString::fromLatin1(name), width, height);
    if (image != nullptr)
        image->setPosition(x, y);
    return image;
}

DisplayRect* addPanelBackground(DisplayGroup* parent, double width, double height)
{
    auto* rect = new DisplayRect(parent, 0, 0, width, height);
    rect->setStrokeWidth(1);
    rect->setStrokeColor(Color::grey(0.3));
    rect->setFillGradient({Color::grey(0.14), Color::grey(0.09), Gradient::Direction::Down});
    return rect;
}

} // namespace velkor::widgets
