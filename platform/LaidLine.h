#pragma once

#include <QFont>
#include <QString>

#include <memory>

class QPainter;
class QRectF;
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
