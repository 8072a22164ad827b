#pragma once

#include "platform/Anchor.h"
#include "platform/Color.h"
#include "platform/DisplayObject.h"
#include "platform/Font.h"
#include "platform/LaidLine.h"
#include "platform/TextImageCache.h"

#include <QFont>
#include <QString>

#include <vector>

class QFontMetricsF;

namespace velkor::platform {

class DisplayContext;

/// A text in a font at a size in content units (fractions allowed). Without a box width it is one line as
/// wide as its text; with a box width it wraps inside the box and aligns in it. The anchor places the box
/// around the position (centre by default; anchor x 1 puts the right edge of the box at the position).
/// Widths and heights are measured in content units before the object's own x and y scale.
class DisplayText : public DisplayObject
{
public:
    enum class Align
    {
        Left,
        Center,
        Right
    };

    /// `display` resolves the font and must outlive the text.
    DisplayText(DisplayGroup* parent, const DisplayContext& display, const QString& text, const Font& font,
                double size);

    const QString& text() const { return text_; }
    void setText(const QString& text);

    const Font& font() const { return font_; }
    void setFont(const Font& font);
    double size() const { return size_; }
    void setSize(double size);

    const Color& color() const { return color_; }
    void setColor(const Color& c);

    Align align() const { return align_; }
    void setAlign(Align align);

    /// 0 for a single line as wide as the text; otherwise the box the text wraps and aligns in.
    double boxWidth() const { return boxWidth_; }
    void setBoxWidth(double width);

    const Anchor& anchor() const { return anchor_; }
    void setAnchor(double x, double y);

    /// The width of the text on one line, ignoring the box.
    double naturalWidth() const;
    /// The box width, or the natural width without a box.
    double contentWidth() const { return boxWidth_ > 0 ? boxWidth_ : naturalWidth(); }
    /// The height of the laid-out lines.
    double contentHeight() const;

    /// The glyphs' box of a text on one line, padded; the line box otherwise (also what it paints).
    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    /// The pictures of this text's glyphs kept for large sizes (for tests and measurements).
    const TextImageCache& imageCache() const { return cache_; }

protected:
    void draw(QPainter* painter) override;

private:
    void drawDirect(QPainter& painter) const;
    /// Marks the layout out of date (the box changes); it is measured when first asked for.
    void relayout();
    void layOut() const;
    int flags() const;
    QRectF box() const { return anchor_.box(contentWidth(), contentHeight()); }
    /// The line box with room for glyphs reaching past their advance.
    QRectF paddedBox() const;

    const DisplayContext& display_;
    QString text_;
    Font font_;
    double size_;
    Color color_;
    Align align_ = Align::Center;
    double boxWidth_ = 0;
    Anchor anchor_;

    // The text is laid out with the font at a fixed pixel size and scaled, so fractional sizes and the
    // measured widths are exact and the same on every screen.
    // A text set on every update (a read-out) is measured only when its box is asked for: when the scene takes its
    // new place or the frame draws it, not once per setText.
    QFont baseFont_;
    mutable bool laidOut_ = false;
    mutable double naturalWidth_ = 0;
    mutable double contentHeight_ = 0;
    mutable QRectF ink_; ///< the glyphs' own box on one line, in base-font pixels from the top left of the layout
    struct Measure
    {
        QString text;
        int flags;
        double wrapWidth; ///< base-font pixels, 0 for one line
        double naturalWidth;
        QRectF ink;
        double height; ///< base-font pixels
    };
    static constexpr std::size_t kKeptMeasures = 24;
    /// Measures by the font's metrics (a text in a box, or one the line's layout does not take).
    void measureWithMetrics(const QFontMetricsF& metrics, double wrapWidth, Measure& m) const;
    mutable std::vector<Measure> measures_; ///< of the texts shown last, in base-font pixels
    // Large glyphs are drawn from pictures made once (Qt would rasterise their outlines on every frame).
    TextImageCache cache_;
    // A line drawn directly again is not laid out again.
    mutable LaidLine line_;
};

} // namespace velkor::platform
