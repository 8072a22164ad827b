#include "platform/DisplayText.h"

#include "platform/DisplayContext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace velkor::platform {

namespace {

constexpr int kBasePixels = 96;
constexpr double kUnbounded = 1e7;

} // namespace

DisplayText::DisplayText(DisplayGroup* parent, const DisplayContext& display, const QString& text, const Font& font,
                         double size)
    : DisplayObject(parent), display_(display), text_(text), font_(font), size_(std::max(0.0, size))
{
    baseFont_ = display_.font(font_, kBasePixels);
    relayout();
}

void DisplayText::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void DisplayText::setFont(const Font& font)
{
    font_ = font;
    baseFont_ = display_.font(font_, kBasePixels);
    relayout();
}

void DisplayText::setSize(double size)
{
    size_ = std::max(0.0, size);
    relayout();
}

void DisplayText::setColor(const Color& c)
{
    color_ = c;
    update();
}

void DisplayText::setAlign(Align align)
{
    align_ = align;
    update();
}

void DisplayText::setBoxWidth(double width)
{
    boxWidth_ = std::max(0.0, width);
    relayout();
}

void DisplayText::setAnchor(double x, double y)
{
    prepareGeometryChange();
    anchor_ = {x, y};
}

int DisplayText::flags() const
{
    const int horizontal = align_ == Align::Left    ? Qt::AlignLeft
                           : align_ == Align::Right ? Qt::AlignRight
                                                    : Qt::AlignHCenter;
    return horizontal | Qt::AlignTop | (boxWidth_ > 0 ? Qt::TextWordWrap : 0);
}

void DisplayText::relayout()
{
    prepareGeometryChange();
    const double k = size_ / kBasePixels;
    const QFontMetricsF metrics(baseFont_);
    const QRectF natural =
        metrics.boundingRect(QRectF(0, 0, kUnbounded, kUnbounded), flags() & ~Qt::TextWordWrap, text_);
    naturalWidth_ = natural.width() * k;
    if (boxWidth_ > 0 && k > 0) {
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, boxWidth_ / k, kUnbounded), flags(), text_);
        contentHeight_ = std::max(wrapped.height(), metrics.height()) * k;
    } else {
        contentHeight_ = std::max(natural.height(), metrics.height()) * k;
    }
}

double DisplayText::naturalWidth() const
{
    return naturalWidth_;
}

double DisplayText::contentHeight() const
{
    return contentHeight_;
}

QRectF DisplayText::boundingRect() const
{
    // Glyphs may reach a little past their advance (italics, wide strokes).
    const double m = size_ * 0.25;
    return box().adjusted(-m, -m * 0.5, m, m * 0.5);
}

void DisplayText::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (text_.isEmpty() || size_ <= 0)
        return;
    const double k = size_ / kBasePixels;
    const QRectF b = box();
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->translate(b.topLeft());
    painter->scale(k, k);
    painter->setFont(baseFont_);
    painter->setPen(color_.toQColor());
    painter->drawText(QRectF(0, 0, b.width() / k, b.height() / k + kBasePixels), flags(), text_);
    painter->restore();
}

} // namespace velkor::platform
