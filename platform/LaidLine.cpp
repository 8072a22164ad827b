#include "platform/LaidLine.h"

#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

namespace velkor::platform {
namespace {

/// Texts drawText lays out as a plain line: left to right, no line breaks, tabs or mnemonics, no leading blank (a
/// right-aligned line would move by its width).
bool plain(const QString& text)
{
    if (text.isEmpty() || text.front().isSpace() || text.isRightToLeft())
        return false;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator ||
            c == u'&')
            return false;
    }
    return true;
}

} // namespace

LaidLine::LaidLine() = default;
LaidLine::~LaidLine() = default;

bool LaidLine::layOut(const QFont& font, Qt::LayoutDirection direction, double width, int flags, const QString& text)
{
    // A left-to-right text lays out alike whether the painter's direction is left to right or taken from the text
    // (a window's painter and an image's differ so).
    if (direction == Qt::LayoutDirectionAuto)
        direction = Qt::LeftToRight;
    const bool wraps = (flags & Qt::TextWordWrap) != 0;
    if (layout_ && text == text_ && font == font_ && direction == direction_ && flags == flags_ &&
        (!wraps || width == width_))
        return ok_;
    direction_ = direction;
    text_ = text;
    font_ = font;
    flags_ = flags;
    width_ = width;
    ok_ = false;
    layout_.reset();
    const int vertical = flags & Qt::AlignVertical_Mask;
    const int others = flags & ~(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask | Qt::TextWordWrap);
    if (!plain(text) || (vertical != 0 && vertical != Qt::AlignTop) || others != 0)
        return false;
    layout_ = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(wraps ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout_->setTextOption(option);
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    if (line.isValid()) {
        line.setLineWidth(wraps ? std::max(0.0, width) : 0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    const bool one = line.isValid() && !layout_->createLine().isValid();
    layout_->endLayout();
    if (!one || line.textLength() != text.size())
        return false;
    advance_ = line.horizontalAdvance();
    ok_ = true;
    return true;
}

const QTextLayout* LaidLine::lineLayout(const QFont& font, int flags, const QString& text)
{
    // Laid out as a draw lays it out, so a draw that follows finds the layout made.
    return layOut(font, Qt::LeftToRight, 0, flags & ~Qt::TextWordWrap, text) ? layout_.get() : nullptr;
}

bool LaidLine::measure(const QFont& font, int flags, const QString& text, Measures& out)
{
    const QTextLayout* layout = lineLayout(font, flags, text);
    if (layout == nullptr)
        return false;
    const QTextLine line = layout->lineAt(0);
    out.naturalWidth = line.naturalTextWidth();
    out.height = line.ascent() + line.descent(); // the line's own height, not rounded up
    out.ink = QRectF();
    for (const QGlyphRun& run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> at = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < at.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]);
            if (!box.isEmpty())
                out.ink |= box.translated(at[i]);
        }
    }
    return true;
}

bool LaidLine::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text)
{
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (direction == Qt::RightToLeft || !layOut(painter.font(), direction, rect.width(), flags, text))
        return false;
    // Only a line whose box fits the rectangle, so drawText clips nothing; placed where drawText puts it.
    if (advance_ > rect.width() || layout_->lineAt(0).height() > rect.height())
        return false;
    double x = rect.left();
    if (flags & Qt::AlignRight)
        x += rect.width() - advance_;
    else if (flags & Qt::AlignHCenter)
        x += (rect.width() - advance_) / 2;
    layout_->lineAt(0).draw(&painter, QPointF(x, rect.top()));
    return true;
}

} // namespace velkor::platform
