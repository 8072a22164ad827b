#pragma once

#include "charts/rules/ChartPalette.h"
#include "platform/Color.h"

#include <QString>

namespace velkor::platform {
class DisplayContext;
class DisplayGroup;
class DisplayLine;
class DisplayRect;
class DisplayText;
class Font;
} // namespace velkor::platform

namespace velkor::charts {

/// The frame the two graphs share: a control of `totalWidth` x `totalHeight` centred on its group's origin, a
/// y-axis strip of 32 units on the left, a header strip of 24 above and an x-axis strip of 24 below the plot.
struct GraphFrame
{
    static constexpr double kAxisStrip = 32;
    static constexpr double kHeaderStrip = 24;
    static constexpr double kBottomStrip = 24;

    GraphFrame(double totalWidth, double totalHeight)
        : width(totalWidth - kAxisStrip), height(totalHeight - kHeaderStrip - kBottomStrip), left(-totalWidth / 2),
          top(-totalHeight / 2), plotLeft(left + kAxisStrip), plotTop(top + kHeaderStrip)
    {}

    double plotBottom() const { return plotTop + height; }
    double plotRight() const { return plotLeft + width; }

    /// Plot width w and height h.
    double width;
    double height;
    double left;
    double top;
    double plotLeft;
    double plotTop;
};

platform::Color graphColor(const ChartColour& c, double alpha = 1);

/// A straight line from (x1, y1) to (x2, y2).
platform::DisplayLine* addGraphLine(platform::DisplayGroup* layer, double x1, double y1, double x2, double y2,
                                    const platform::Color& colour, double width);

/// A one-line text whose anchor (ax 0 left, 1 right; vertically centred) stands at (x, y).
platform::DisplayText* addGraphText(platform::DisplayGroup* layer, const platform::DisplayContext& display,
                                    const QString& text, const platform::Font& font, double size, double x, double y,
                                    double ax, const platform::Color& colour);

/// An invisible rectangle over the whole control that takes touches, so the control's own listener hears a
/// touch anywhere on it.
platform::DisplayRect* addTouchArea(platform::DisplayGroup* layer, double width, double height);

} // namespace velkor::charts
