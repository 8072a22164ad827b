#include "widgets/DialScaleDrawing.h"

#include "platform/DisplayCircle.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayLine.h"
#include "platform/DisplaySnapshot.h"
#include "platform/DisplayText.h"

#include <QFontMetricsF>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace velkor::widgets {

using namespace velkor::platform;

namespace {

QPointF polar(double angle, double radius)
{
    const double a = qDegreesToRadians(angle);
    return {radius * std::cos(a), radius * std::sin(a)};
}

// Space kept between the ink of two neighbouring numerals.
constexpr double kNumeralGap = 2;

/// The ink of a numeral centred on `at`, `xScale` wide: the glyphs' width and height (not the line's).
QRectF inkBox(const DisplayContext& display, const Font& font, const DialLabel& label, QPointF at, double xScale)
{
    constexpr int kMeasureSize = 100;
    const QRectF ink =
        QFontMetricsF(display.font(font, kMeasureSize)).tightBoundingRect(QString::fromStdString(label.text));
    const double k = label.fontSize / kMeasureSize;
    const double w = ink.width() * k * xScale;
    const double h = ink.height() * k;
    return {at.x() - w / 2, at.y() - h / 2, w, h};
}

/// The horizontal scale (at most 1) that keeps neighbouring numerals apart: where the scale runs across the top of
/// a dial they stand side by side at the numeral radius and long ones would touch. One scale for all, so the
/// numerals keep one look.
double numeralSqueeze(const DisplayContext& display, const Font& font, const std::vector<DialLabel>& labels)
{
    double squeeze = 1;
    for (std::size_t i = 1; i < labels.size(); ++i) {
        const QPointF a = polar(labels[i - 1].angle, labels[i - 1].radius);
        const QPointF b = polar(labels[i].angle, labels[i].radius);
        const QRectF inkA = inkBox(display, font, labels[i - 1], a, 1);
        const QRectF inkB = inkBox(display, font, labels[i], b, 1);
        if (std::abs(a.y() - b.y()) >= (inkA.height() + inkB.height()) / 2 + kNumeralGap)
            continue; // one above the other
        const double room = std::abs(a.x() - b.x()) - kNumeralGap;
        const double need = (inkA.width() + inkB.width()) / 2;
        if (need > room && need > 0)
            squeeze = std::min(squeeze, std::max(room, 0.0) / need);
    }
    return std::max(squeeze, 0.5);
}

} // namespace

DialScaleDrawing::DialScaleDrawing(DisplaySnapshot& layer, const DisplayContext& display, Font numeralFont)
    : layer_(layer), display_(display), numeralFont_(std::move(numeralFont))
{}

void DialScaleDrawing::radial(double angle, double from, double to, double width, const char* image,
                              const Color& colour)
{
    const QPointF a = polar(angle, from);
    const QPointF b = polar(angle, to);
    auto* line = new DisplayLine(&layer_.group(), a.x(), a.y(), b.x(), b.y());
    line->setStrokeWidth(width);
    line->setStrokeColor(colour);
    line->setStrokeImage(display_, QString::fromLatin1(image));
    marks_.push_back(line);
}

void DialScaleDrawing::draw(const DialScaleLayout& layout, const Color& numeralColour)
{
    clear();
    marks_.reserve(layout.ticks.size() + 2 * layout.labels.size() + layout.dots.size() + layout.zones.size());
    for (const DialTick& tick : layout.ticks) {
        radial(tick.angle, kMinorTickFrom, kMinorTickTo, tick.wide ? 4 : 3, tick.wide ? "line4.png" : "line2.png",
               kTickColour);
    }
    const double squeeze = numeralSqueeze(display_, numeralFont_, layout.labels);
    for (const DialLabel& label : layout.labels) {
        radial(label.angle, kMajorTickFrom, kMajorTickTo, 6, "line4.png", kMajorColour);
        auto* numeral = new DisplayText(&layer_.group(), display_, QString::fromStdString(label.text), numeralFont_,
                                        label.fontSize);
        const QPointF at = polar(label.angle, label.radius);
        numeral->setPosition(at.x(), at.y());
        numeral->setXScale(squeeze);
        numeral->setColor(numeralColour);
        numerals_.push_back(numeral);
    }
    for (const DialDot& dot : layout.dots) {
        const QPointF at = polar(dot.angle, kDotRadius);
        auto* circle = new DisplayCircle(&layer_.group(), at.x(), at.y(), 3);
        circle->setFillColor(kMajorColour);
        circle->setStrokeColor(kMajorColour);
        circle->setStrokeWidth(2);
        circle->setStrokeImage(display_, QStringLiteral("line2.png"));
        marks_.push_back(circle);
    }
    for (const DialZoneMark& zone : layout.zones)
        radial(zone.angle, kMinorTickFrom, kMinorTickTo, 3, "line4.png", zone.red ? kRedZone : kOrangeZone);
    render();
}

void DialScaleDrawing::recolour(const Color& numeralColour)
{
    for (DisplayText* numeral : numerals_)
        numeral->setColor(numeralColour);
    render();
}

void DialScaleDrawing::render()
{
    layer_.invalidate();
    ++renders_;
}

void DialScaleDrawing::clear()
{
    // The objects live in the layer's own off-screen scene: deleting them at once keeps a rebuild from piling
    // up hundreds of objects until the event loop runs.
    for (DisplayObject* mark : marks_)
        delete mark;
    for (DisplayText* numeral : numerals_)
        delete numeral;
    marks_.clear();
    numerals_.clear();
}

} // namespace velkor::widgets
