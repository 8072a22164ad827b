#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class QPainter;
class QTextLayout;

namespace velkor::platform {

class LaidLine;

/// Pictures of the glyphs of one large text, made once and copied on every later frame. Qt rasterises a glyph above
/// its glyph-cache size (64 pixels) as an outline each time it is drawn; a gear digit or a speed read-out would cost
/// that on every update. Each glyph whose pixels no other glyph of the line touches is kept on its own, keyed by its
/// glyph, where it falls inside a device pixel, its colour, opacity and scale, so the digits of a text that changes
/// every update come from a set made as they first show; a line whose glyphs touch is kept whole. A picture is made by
/// the text's own drawing, clipped to the glyph, so its pixels are the ones that drawing gives there.
class TextImageCache
{
public:
    /// The text's own drawing onto `painter` (in the painter's current coordinates).
    using DrawText = std::function<void(QPainter& painter)>;

    /// One line of text as the text draws it: `text` in `font` laid out by QPainter::drawText into `rect` with
    /// `flags`, in the coordinates `toPainter` maps onto the painter's.
    struct Line
    {
        QString text;
        QFont font;
        int flags = 0;
        QRectF rect;
        QTransform toPainter;
        QColor colour;
        /// The text's own layout of the line, whose glyphs are taken up instead of laying the line out again (the
        /// text measured it when it changed); null to lay it out here.
        LaidLine* laid = nullptr;
    };

    /// Draws the line from its pictures, making those it lacks through `draw`; false (nothing drawn) when the line is
    /// one Qt draws from its own glyph cache or the cache cannot serve (turned, mirrored, several lines, another
    /// composition mode): the caller draws it directly then.
    bool draw(QPainter& painter, const Line& line, const DrawText& draw);

    /// Forgets every picture (a new font or size).
    void clear();

    std::size_t pictures() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }
    /// Pictures made since the cache was created.
    int made() const { return made_; }

    /// The bytes of pictures one text keeps at most; the least recently used go first.
    static constexpr std::size_t kMaxBytes = std::size_t(24) << 20;
    /// The device scales one text keeps pictures at: a picture made at a scale older than these is dropped.
    static constexpr std::size_t kKeptScales = 2;
    /// A scale earns pictures when it is one of the last this many scales the text was drawn at.
    static constexpr std::size_t kRecentScales = 4;

private:
    struct Glyph
    {
        quint32 index;
        QPointF origin; ///< on the baseline, in the line's coordinates
        QRectF ink;     ///< around the origin, in the line's coordinates
        QString id;     ///< the glyph and its font
    };

    struct Key
    {
        QString piece; ///< a glyph ("g" and its index) or a whole line ("l" and its text)
        double fx;
        double fy; ///< where the piece's origin falls inside its device pixel
        double m11;
        double m22;
        double ratio;
        quint64 colour;
        double opacity;
        bool operator<(const Key& o) const;
    };

    struct Entry
    {
        QImage image;
        QPoint offset; ///< of the image from the device pixel of the piece's origin
        std::uint64_t used = 0;
    };

    /// A device scale: the transform's two scales and the device's pixel ratio.
    struct Scale
    {
        double m11;
        double m22;
        double ratio;
        bool operator==(const Scale&) const = default;
    };

    bool layOut(const Line& line);
    void evict();
    /// Whether pictures may be made at `scale`; drops those of scales no longer kept when it becomes a new one.
    bool admitScale(const Scale& scale);

    // The layout of the last line drawn.
    QString laidText_;
    QFont laidFont_;
    int laidFlags_ = 0;
    double laidWidth_ = -1;
    bool laidOk_ = false;
    double advance_ = 0;
    std::vector<Glyph> glyphs_;

    std::map<Key, Entry> entries_;
    std::vector<Scale> scales_; ///< the scales pictures are kept at, the newest last
    std::vector<Scale> recent_; ///< the scales of the last lines drawn, the newest last
    std::size_t bytes_ = 0;
    std::uint64_t clock_ = 0;
    int made_ = 0;
};

} // namespace velkor::platform
