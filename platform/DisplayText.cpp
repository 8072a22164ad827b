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
    laidOut_ = false;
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
    cache_.clear();
    measures_.clear();
    relayout();
}

void DisplayText::setSize(double size)
{
    if (std::max(0.0, size) == size_)
        return;
    size_ = std::max(0.0, size);
    cache_.clear();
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
    if (laidOut_)
        prepareGeometryChange(); // the glyphs move in the box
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
    // The scene learns the old box once, while it is still the one shown; texts set again before anyone asks for
    // the box are never measured.
    if (laidOut_)
        prepareGeometryChange();
    contentChanged();
    laidOut_ = false;
}

void DisplayText::layOut() const
{
    if (laidOut_)
        return;
    laidOut_ = true;
    const double k = size_ / kBasePixels;
    const double wrapWidth = boxWidth_ > 0 && k > 0 ? boxWidth_ / k : 0;
    // A read-out that changes on every update shows the same few texts again and again: their measures are kept.
    auto known = std::find_if(measures_.begin(), measures_.end(), [&](const Measure& m) {
        return m.text == text_ && m.flags == flags() && m.wrapWidth == wrapWidth;
    });
    if (known == measures_.end()) {
        const QFontMetricsF metrics(baseFont_);
        Measure m{text_, flags(), wrapWidth, 0, QRectF(), 0};
        LaidLine::Measures line;
        if (wrapWidth <= 0 && line_.measure(baseFont_, flags(), text_, line)) {
            // One shaping for the measures and the draw that follows.
            m.naturalWidth = line.naturalWidth;
            m.ink = line.ink;
            m.height = std::max(line.height, metrics.height());
        } else {
            measureWithMetrics(metrics, wrapWidth, m);
        }
        if (measures_.size() >= kKeptMeasures)
            measures_.erase(measures_.begin());
        measures_.push_back(std::move(m));
        known = measures_.end() - 1;
    }
    naturalWidth_ = known->naturalWidth * k;
    ink_ = known->ink;
    contentHeight_ = known->height * k;
}

void DisplayText::measureWithMetrics(const QFontMetricsF& metrics, double wrapWidth, Measure& m) const
{
    const QRectF natural =
        metrics.boundingRect(QRectF(0, 0, kUnbounded, kUnbounded), flags() & ~Qt::TextWordWrap, text_);
    m.naturalWidth = natural.width();
    // The glyphs' own box, for a text that lies on one line (in its box, if it has one).
    const bool oneLine = !text_.contains(QLatin1Char('\n')) && !text_.contains(QChar::LineSeparator) &&
                         (wrapWidth <= 0 || natural.width() <= wrapWidth);
    m.ink = oneLine ? metrics.tightBoundingRect(text_).translated(0, metrics.ascent()) : QRectF();
    if (wrapWidth > 0) {
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, wrapWidth, kUnbounded), flags(), text_);
        m.height = std::max(wrapped.height(), metrics.height());
    } else {
        m.height = std::max(natural.height(), metrics.height());
    }
}

double DisplayText::naturalWidth() const
{
    layOut();
    return naturalWidth_;
}

double DisplayText::contentHeight() const
{
    layOut();
    return contentHeight_;
}

QRectF DisplayText::boundingRect() const
{
    // What the window repaints when the text changes: a read-out's digits, not its whole line box.
    layOut();
    const QRectF whole = paddedBox();
    if (ink_.isNull() || text_.isEmpty())
        return whole;
    // The line is drawn aligned inside the box; its glyphs cover their tight box there, give or take the hinting
    // at the drawn size and a pixel or two of antialiasing.
    const double k = size_ / kBasePixels;
    const QRectF b = box();
    double left = b.left();
    if (align_ == Align::Center)
        left += (b.width() - naturalWidth_) / 2;
    else if (align_ == Align::Right)
        left += b.width() - naturalWidth_;
    const QRectF ink(left + ink_.left() * k, b.top() + ink_.top() * k, ink_.width() * k, ink_.height() * k);
    const double m = size_ * 0.05 + 2;
    return ink.adjusted(-m, -m, m, m) & whole;
}

QPainterPath DisplayText::shape() const
{
    // Touches land on the whole line box, whatever the glyphs cover.
    QPainterPath path;
    path.addRect(paddedBox());
    return path;
}

QRectF DisplayText::paddedBox() const
{
    // Glyphs may reach a little past their advance (italics, wide strokes).
    const double m = size_ * 0.25;
    return box().adjusted(-m, -m * 0.5, m, m * 0.5);
}

void DisplayText::draw(QPainter* painter)
{
    if (text_.isEmpty() || size_ <= 0)
        return;
    const double k = size_ / kBasePixels;
    const QRectF b = box();
    TextImageCache::Line line{text_,
                              baseFont_,
                              flags(),
                              QRectF(0, 0, b.width() / k, b.height() / k + kBasePixels),
                              QTransform::fromTranslate(b.left(), b.top()).scale(k, k),
                              color_.toQColor(),
                              &line_};
    if (!cache_.draw(*painter, line, [this](QPainter& p) { drawDirect(p); }))
        drawDirect(*painter);
}

void DisplayText::drawDirect(QPainter& painter) const
{
    const double k = size_ / kBasePixels;
    const QRectF b = box();
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(b.topLeft());
    painter.scale(k, k);
    painter.setFont(baseFont_);
    painter.setPen(color_.toQColor());
    const QRectF rect(0, 0, b.width() / k, b.height() / k + kBasePixels);
    if (!line_.draw(painter, rect, flags(), text_))
        painter.drawText(rect, flags(), text_);
    painter.restore();
}

} // namespace velkor::platform
