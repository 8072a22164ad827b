#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

namespace velkor::platform {

/// One line of text laid out once and drawn again as QPainter::drawText draws it: a small caption drawn on many
/// frames (it lies where something else changes) is not shaped again each time. Only a plain line at the top of its
/// rectangle that fits on one line; anything else is left to drawText.
class LaidLine
{
public:
    LaidLine();
    ~LaidLine();
    LaidLine(const LaidLine&) = delete;
    LaidLine& operator=(const LaidLine&) = delete;

    /// Draws `text` with the painter's font and pen exactly as `painter.drawText(rect, flags, text)` would, and
    /// returns true; false (nothing drawn) for a text it does not lay out.
    bool draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);

    /// A line's measures in the units of its font, from the top left of its layout.
    struct Measures
    {
        double naturalWidth = 0; ///< as QFontMetricsF::boundingRect gives it
        double height = 0;       ///< of the line
        QRectF ink;              ///< the glyphs' own box
    };
    /// Measures `text` on one line in `font` (flags as for draw(), without wrapping) from the layout that a later
    /// draw of it in that font takes up again; false for a text it does not lay out.
    bool measure(const QFont& font, int flags, const QString& text, Measures& out);

    /// The layout measure() lays `text` out with (made now unless it is the one held), for others that read the
    /// line's glyphs; null for a text it does not lay out. Valid until the next call of this object.
    const QTextLayout* lineLayout(const QFont& font, int flags, const QString& text);

private:
    bool layOut(const QFont& font, Qt::LayoutDirection direction, double width, int flags, const QString& text);

    QString text_;
    QFont font_;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    int flags_ = 0;
    double width_ = -1;
    bool ok_ = false;
    double advance_ = 0;
    std::unique_ptr<QTextLayout> layout_;
};

} // namespace velkor::platform
