/*
 * Makes the lines, texts and touch area that a graph is composed of. Each helper creates its
 * object in the given layer and returns a plain pointer, through which the caller can restyle,
 * move or remove it later.
 */
#include "charts/GraphFrame.h"

#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"

namespace velkor::charts {

// The palette colour supplies red, green and blue unchanged; opacity comes only from `alpha`.
platform::Color graphColor(const ChartColour& c, double alpha)
{
    return {c.r, c.g, c.b, alpha};
}

platform::DisplayLine* addGraphLine(platform::DisplayGroup* layer, double x1, double y1, double x2, double y2,
                                    const platform::Color& colour, double width)
{
    auto* line = new platform::DisplayLine(layer, x1, y1, x2, y2);
    line->setStrokeColor(colour);
    line->setStrokeWidth(width);
    line->setOwnRaster(true);
    return line;
}

platform::DisplayText* addGraphText(platform::DisplayGroup* layer, const platform::DisplayContext& display,
                                    const QString& text, const platform::Font& font, double size, double x, double y,
                                    double ax, const platform::Color& colour)
{
    auto* t = new platform::DisplayText(layer, display, text, font, size);
    t->setAnchor(ax, 0.5);
    t->setPosition(x, y);
    t->setColor(colour);
    return t;
}

platform::DisplayRect* addTouchArea(platform::DisplayGroup* layer, double width, double height)
{
    // Rectangles are placed by their centre, so (0, 0) matches a GraphFrame, whose left and top
    // are minus half the totals. The hit-test flag is set because the area is neither visible nor
    // opaque.
    auto* area = new platform::DisplayRect(layer, 0, 0, width, height);
    area->setFillColor({0, 0, 0, 0});
    area->setVisible(false);
    area->setHitTestable(true);
    return area;
}

} // namespace velkor::charts
