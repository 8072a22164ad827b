#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>

#include <utility>
#include <vector>

namespace velkor::platform {

/// Coverage of a thick polyline with round joins and caps, made without building its outline (which is what
/// makes a stroked line of thousands of points slow): a pixel is covered by clamp(half width + 0.5 - d, 0, 1),
/// d the distance of its centre from the nearest segment, taken as the largest over the segments, so joins are
/// exact and no pixel is covered twice. The line is covered in pieces along each run of it in the area (the disc
/// around its first point, then per segment the rectangle along it with the disc around its end); pixels well
/// inside are filled a row run at a time, only the pixels along its edges measure distances. Interior pixels match an
/// antialiased stroke exactly; an edge pixel differs by the share of the pixel area against the distance of its centre
/// (a few levels), and where the painter's stroke of short segments bends it covers up to half a pixel beyond the exact
/// outline.
class StrokeRaster
{
public:
    /// Rows and columns of the tiles the covered area is gathered in (few rows of tiles keep the copies few; narrow
    /// tiles keep the copied area close to the covered one).
    static constexpr int kTile = 64;
    static constexpr int kTileColumns = 16;
    /// Points closer than this many device pixels to the line through their neighbours are left out (a
    /// Douglas-Peucker simplification of the part in the area): no edge moves by more than this.
    static constexpr double kSimplifyPixels = 0.1;

    /// Covers the line through `points` (device pixels, from the top left of an area of `size`), `width` device
    /// pixels wide. What lies outside the area is left out; the previous coverage is dropped.
    void rasterize(const std::vector<QPointF>& points, double width, QSize size);

    QSize size() const { return size_; }
    /// Rectangles, at most one tile high, that together hold every covered pixel.
    const std::vector<QRect>& areas() const { return areas_; }
    /// Coverage in 0..255 of pixel (x, y) of the area.
    std::uint8_t coverage(int x, int y) const { return mask_[std::size_t(y) * std::size_t(size_.width()) + x]; }

    /// Writes `area` of the coverage times `premultiplied` (a premultiplied ARGB colour, blended as a painter
    /// blends a solid colour by coverage) into `out`, rows `stride` pixels apart.
    void colour(const QRect& area, std::uint32_t premultiplied, std::uint32_t* out, int stride) const;
    /// As `colour`, with the coverage of `over` (an area of the same size, covering inside this one's areas) in
    /// `overColour` laid over it as the painter lays one layer over another: one pixel where two are blended.
    /// Where this cover is full and its colour opaque, the pixel blends over any background exactly as the two
    /// layers do one after the other; where both covers are partial it differs by rounding (at most 2 levels).
    void colourUnder(const QRect& area, std::uint32_t premultiplied, const StrokeRaster& over, std::uint32_t overColour,
                     std::uint32_t* out, int stride) const;

private:
    void simplify(const std::vector<QPointF>& points, std::size_t first, std::size_t last);
    /// A row of a piece's cover: its pixels from `first` to `last`, fully covered from `full` to `fullEnd`.
    struct Span
    {
        int y;
        int first;
        int last;
        int full;
        int fullEnd;
    };
    /// A piece of the line's cover: the segment from a to b (a disc where they are one point) and its rows.
    struct Segment
    {
        QPointF a;
        QPointF b;
        std::size_t spanBegin; ///< its rows in `spans_`
        std::size_t spanEnd;
    };
    /// Fills the pixels well inside the disc around `c` and keeps its rows for edges().
    void fillDisc(const QPointF& c, double outer, double inner);
    /// The same for the segment from a to b without the disc around a (the piece before it covers that).
    void fill(const QPointF& a, const QPointF& b, double outer, double inner);
    /// The rows of a piece within the box from (left, top) to (right, bottom); false when the box misses the area.
    bool rows(double left, double top, double right, double bottom, int& first, int& last) const;
    /// One row of a piece: its pixels whose centres lie in [outerLo, outerHi], filled in [innerLo, innerHi].
    void coverRow(int y, double outerLo, double outerHi, double innerLo, double innerHi);
    /// Writes what row `y` gathered in `runs_`: fills its run and marks the tiles of its cover.
    void flushRow(int y);
    /// Measures the edge pixels of a piece that no piece filled: by the distance from its segment (a to b; a disc's
    /// point is both).
    void edges(const Segment& segment, double outer, double inner);
    void clearAreas();
    void gatherAreas();
    /// Clears the pixels of a row of `area` outside `written` (device columns); [from, to) is what is left.
    static void clearOutside(const QRect& area, std::pair<int, int> written, std::uint32_t* row, int& from, int& to);

    QSize size_;
    std::vector<std::uint8_t> mask_;  ///< coverage, row by row; zero outside `areas_`
    std::vector<std::uint8_t> tiles_; ///< one flag per tile: covers anything
    std::vector<QRect> areas_;
    std::vector<QPointF> simplified_;  ///< the simplified points of the visible runs, one after the other
    std::vector<std::size_t> runEnds_; ///< where each run ends in `simplified_`
    std::vector<Segment> segments_;
    std::vector<Span> spans_;
    /// What a row gathers of the pieces along a run before it is written: the pixels they cover and those they fill.
    struct RowRuns
    {
        int first = 1;
        int last = 0;
        int fillFirst = 1;
        int fillLast = 0;
    };
    std::vector<RowRuns> runs_; ///< one per row of the area
    /// A run of pixels of one row the cover may have written (every pixel it wrote lies in one).
    struct Written
    {
        int y;
        int first;
        int last;
    };
    std::vector<Written> written_;
    std::vector<std::pair<int, int>> extents_; ///< per row: the first and last pixel written (none when first > last)
    std::vector<std::pair<std::size_t, std::size_t>> pending_;
};

} // namespace velkor::platform
