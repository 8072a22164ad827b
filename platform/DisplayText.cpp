#include "platform/DisplayText.h"

#include "platform/BandedDraw.h"
#include "platform/DisplayContext.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace velkor::platform {

namespace {

constexpr int kBasePixels = 96;
constexpr double kUnbounded = 1e7;
// Qt draws glyphs at or above this many device pixels as outlines instead of from its glyph cache.
constexpr double kOutlineGlyphPixels = 64;
constexpr int kMaxTextImageSide = 2048;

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
    if (font == font_)
        return;
    font_ = font;
    baseFont_ = display_.font(font_, kBasePixels);
    images_.clear();
    relayout();
}

void DisplayText::setSize(double size)
{
    if (std::max(0.0, size) == size_)
        return;
    size_ = std::max(0.0, size);
    images_.clear();
    relayout();
}

void DisplayText::setColor(const Color& c)
{
    if (c == color_)
        return;
    color_ = c;
    contentChanged();
}

void DisplayText::setAlign(Align align)
{
    if (align == align_)
        return;
    align_ = align;
    contentChanged();
}

void DisplayText::setBoxWidth(double width)
{
    if (std::max(0.0, width) == boxWidth_)
        return;
    boxWidth_ = std::max(0.0, width);
    relayout();
}

void DisplayText::setAnchor(double x, double y)
{
    if (Anchor{x, y} == anchor_)
        return;
    prepareGeometryChange();
    contentChanged();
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
    contentChanged();
    const double k = size_ / kBasePixels;
    const QFontMetricsF metrics(baseFont_);
    const QRectF natural =
        metrics.boundingRect(QRectF(0, 0, kUnbounded, kUnbounded), flags() & ~Qt::TextWordWrap, text_);
    naturalWidth_ = natural.width() * k;
    ink_ = boxWidth_ > 0 ? QRectF() : metrics.tightBoundingRect(text_).translated(0, metrics.ascent());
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

QRectF DisplayText::paintedRect() const
{
    if (ink_.isNull() || text_.isEmpty())
        return boundingRect();
    // The line is drawn aligned inside the box; its glyphs cover their tight box there, a pixel or two of
    // antialiasing aside (the layer pads every rectangle).
    const double k = size_ / kBasePixels;
    const QRectF b = box();
    double left = b.left();
    if (align_ == Align::Center)
        left += (b.width() - naturalWidth_) / 2;
    else if (align_ == Align::Right)
        left += b.width() - naturalWidth_;
    const QRectF ink(left + ink_.left() * k, b.top() + ink_.top() * k, ink_.width() * k, ink_.height() * k);
    const double m = size_ * 0.05;
    return ink.adjusted(-m, -m, m, m) & boundingRect();
}

void DisplayText::drawDirect(QPainter* painter, const QRectF& area) const
{
    const double k = size_ / kBasePixels;
    painter->setRenderHint(QPainter::TextAntialiasing);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->scale(k, k);
    painter->setFont(baseFont_);
    painter->setPen(color_.toQColor());
    painter->drawText(QRectF(0, 0, area.width() / k, area.height() / k + kBasePixels), flags(), text_);
}

bool DisplayText::drawCached(QPainter* painter, const QRectF& b)
{
    // Only what Qt itself fills as outlines comes from the cache: a glyph at or above the size of Qt's glyph
    // cache is hinted and rasterised again on every paint. Filling it once into a clear image and copying that
    // blends every pixel exactly as the direct fill does, as long as the copy is 1:1 at full opacity.
    if (painter->paintEngine() == nullptr || painter->paintEngine()->type() != QPaintEngine::Raster ||
        painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform toDevice = painter->combinedTransform();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() <= 0 || toDevice.m22() <= 0)
        return false;
    const double sx = toDevice.m11();
    const double sy = toDevice.m22();
    if (size_ * size_ * sx * sy < kOutlineGlyphPixels * kOutlineGlyphPixels)
        return false;
    const QPointF origin = toDevice.map(b.topLeft());
    const double wholeX = std::floor(origin.x());
    const double wholeY = std::floor(origin.y());
    // Everything the text may cover, in device pixels from its box's top left.
    const QRectF reach = boundingRect().translated(-b.topLeft());
    const QRectF deviceReach(reach.left() * sx, reach.top() * sy, reach.width() * sx, reach.height() * sy);
    const int padX = std::max(0, int(std::ceil(-deviceReach.left()))) + 1;
    const int padY = std::max(0, int(std::ceil(-deviceReach.top()))) + 1;
    const QSize size(padX + int(std::ceil(deviceReach.right())) + 2, padY + int(std::ceil(deviceReach.bottom())) + 2);
    if (size.isEmpty() || size.width() > kMaxTextImageSide || size.height() > kMaxTextImageSide)
        return false;

    const TextImageCache::Key key{text_,
                                  quint64(color_.toQColor().rgba64()),
                                  flags(),
                                  b.width(),
                                  b.height(),
                                  sx,
                                  sy,
                                  origin.x() - wholeX,
                                  origin.y() - wholeY};
    const QImage* image = images_.find(key);
    if (image == nullptr && !images_.seenBefore(key))
        return false;
    if (image == nullptr) {
        QImage made(size, QImage::Format_ARGB32_Premultiplied);
        made.fill(Qt::transparent);
        QPainter p(&made);
        p.setTransform(QTransform(sx, 0, 0, sy, padX + key.offsetX, padY + key.offsetY));
        drawDirect(&p, b);
        p.end();
        image = &images_.insert(key, std::move(made));
    }
    const double ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    QImage shown = *image; // shares the pixels
    shown.setDevicePixelRatio(ratio);
    painter->save();
    painter->resetTransform();
    drawImageInBands(*painter, QPointF((wholeX - padX) / ratio, (wholeY - padY) / ratio), shown, shown.rect());
    painter->restore();
    return true;
}

void DisplayText::draw(QPainter* painter)
{
    if (text_.isEmpty() || size_ <= 0)
        return;
    const QRectF b = box();
    if (cacheEnabled_ && drawCached(painter, b))
        return;
    painter->save();
    painter->translate(b.topLeft());
    drawDirect(painter, b);
    painter->restore();
}

} // namespace velkor::platform
