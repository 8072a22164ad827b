#include "platform/StrokeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace velkor::platform {

namespace {

/// Whole numbers below and above `v`, without the library call (held to a range far beyond any area).
inline int floorInt(double v)
{
    v = std::clamp(v, -1e9, 1e9);
    const int i = static_cast<int>(v);
    return i - (v < i ? 1 : 0);
}
inline int ceilInt(double v)
{
    return -floorInt(-v);
}

/// The first and last pixel whose centre lies in [lo, hi], held to 0..last.
inline bool pixelRange(double lo, double hi, int last, int& first, int& end)
{
    first = std::max(0, ceilInt(lo - 0.5));
    end = std::min(last, floorInt(hi - 0.5));
    return first <= end;
}

/// The points (qx, qy) with lo <= k * qx + ky * qy <= hi (a band across the area): their qx range on a row, linear in
/// qy (or all or nothing when k is 0). An empty range has from > to.
struct Band
{
    Band(double k, double kAcross, double low, double high) : ky(kAcross), lo(low), hi(high), flat(k == 0)
    {
        if (flat)
            return;
        const double inv = 1 / k;
        from = (k > 0 ? lo : hi) * inv;
        to = (k > 0 ? hi : lo) * inv;
        slope = -ky * inv;
    }

    void at(double qy, double& first, double& last) const
    {
        if (!flat) {
            first = from + slope * qy;
            last = to + slope * qy;
            return;
        }
        constexpr double kAll = std::numeric_limits<double>::infinity();
        const double m = ky * qy;
        const bool in = m >= lo && m <= hi;
        first = in ? -kAll : kAll;
        last = in ? kAll : -kAll;
    }

    double ky;
    double lo;
    double hi;
    bool flat;
    double from = 0;
    double to = 0;
    double slope = 0;
};

/// x * a / 255 on each byte of x, rounded as the painter rounds it.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a)
{
    std::uint32_t t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

/// Premultiplied `top` laid over premultiplied `bottom` (the painter's source over).
inline std::uint32_t laidOver(std::uint32_t top, std::uint32_t bottom)
{
    return top + byteMul(bottom, 255 - (top >> 24));
}

} // namespace

void StrokeRaster::clearAreas()
{
    // Only the runs of pixels the last cover wrote: the areas hold them with the clear pixels between.
    const auto w = std::size_t(size_.width());
    for (const Written& run : written_)
        std::memset(mask_.data() + std::size_t(run.y) * w + std::size_t(run.first), 0,
                    std::size_t(run.last - run.first + 1));
    written_.clear();
    std::fill(extents_.begin(), extents_.end(), std::pair<int, int>(1, 0));
    std::fill(tiles_.begin(), tiles_.end(), std::uint8_t(0));
    areas_.clear();
}

void StrokeRaster::rasterize(const std::vector<QPointF>& points, double width, QSize size)
{
    size = size.expandedTo(QSize(0, 0));
    if (size != size_) {
        size_ = size;
        mask_.assign(std::size_t(size.width()) * std::size_t(size.height()), 0);
        tiles_.assign(std::size_t((size.width() + kTileColumns - 1) / kTileColumns) *
                          std::size_t((size.height() + kTile - 1) / kTile),
                      0);
        runs_.resize(std::size_t(size.height()));
        extents_.assign(std::size_t(size.height()), {1, 0});
        written_.clear();
        areas_.clear();
    } else {
        clearAreas();
    }
    if (size.isEmpty() || points.empty() || !(width > 0))
        return;
    const double outer = width / 2 + 0.5;
    const double inner = width / 2 - 0.5;
    // Runs of segments that reach into the area, each simplified; then every segment's interior is filled, and
    // after all of them the edge pixels no segment fills are measured.
    segments_.clear();
    spans_.clear();
    if (points.size() == 1)
        fillDisc(points[0], outer, inner);
    simplified_.clear();
    runEnds_.clear();
    const double reach = outer + kSimplifyPixels + 1;
    const auto visible = [&](const QPointF& a, const QPointF& b) {
        return std::max(a.x(), b.x()) + reach >= 0 && std::min(a.x(), b.x()) - reach <= size.width() &&
               std::max(a.y(), b.y()) + reach >= 0 && std::min(a.y(), b.y()) - reach <= size.height();
    };
    for (std::size_t i = 1; i < points.size();) {
        if (!visible(points[i - 1], points[i])) {
            ++i;
            continue;
        }
        const std::size_t first = i - 1;
        while (i < points.size() && visible(points[i - 1], points[i]))
            ++i;
        simplify(points, first, i - 1);
        runEnds_.push_back(simplified_.size());
    }
    // Each run as the disc around its first point and then every segment as the rectangle along it with the disc
    // around its end (together the capsules of its segments, each disc once), in order along the run.
    std::size_t start = 0;
    for (const std::size_t end : runEnds_) {
        fillDisc(simplified_[start], outer, inner);
        for (std::size_t k = start + 1; k < end; ++k)
            fill(simplified_[k - 1], simplified_[k], outer, inner);
        start = end;
    }
    for (std::size_t y = 0; y < runs_.size(); ++y) // leaves every row's runs empty for the next cover
        flushRow(int(y));
    for (const Segment& segment : segments_)
        edges(segment, outer, inner);
    gatherAreas();
}

void StrokeRaster::simplify(const std::vector<QPointF>& points, std::size_t first, std::size_t last)
{
    // Marks the kept points in `keep` by splitting at the farthest point while it is farther than the tolerance.
    thread_local std::vector<std::uint8_t> keep;
    keep.assign(last - first + 1, 0);
    keep.front() = keep.back() = 1;
    pending_.clear();
    pending_.emplace_back(first, last);
    const double tolerance2 = kSimplifyPixels * kSimplifyPixels;
    while (!pending_.empty()) {
        const auto [from, to] = pending_.back();
        pending_.pop_back();
        if (to <= from + 1)
            continue;
        const QPointF a = points[from];
        const QPointF d = points[to] - a;
        const double length2 = d.x() * d.x() + d.y() * d.y();
        double farthest = -1;
        std::size_t at = from;
        for (std::size_t k = from + 1; k < to; ++k) {
            const QPointF p = points[k] - a;
            const double t = length2 > 0 ? std::clamp((p.x() * d.x() + p.y() * d.y()) / length2, 0.0, 1.0) : 0.0;
            const double ex = p.x() - t * d.x();
            const double ey = p.y() - t * d.y();
            const double distance2 = ex * ex + ey * ey;
            if (distance2 > farthest) {
                farthest = distance2;
                at = k;
            }
        }
        if (farthest > tolerance2) {
            keep[at - first] = 1;
            pending_.emplace_back(from, at);
            pending_.emplace_back(at, to);
        }
    }
    for (std::size_t k = first; k <= last; ++k)
        if (keep[k - first] != 0)
            simplified_.push_back(points[k]);
}

void StrokeRaster::flushRow(int y)
{
    RowRuns& runs = runs_[std::size_t(y)];
    const int w = size_.width();
    if (runs.fillFirst <= runs.fillLast)
        std::memset(mask_.data() + std::size_t(y) * std::size_t(w) + std::size_t(runs.fillFirst), 255,
                    std::size_t(runs.fillLast - runs.fillFirst + 1));
    if (runs.first <= runs.last) {
        written_.push_back({y, runs.first, runs.last});
        auto& [first, last] = extents_[std::size_t(y)];
        first = first <= last ? std::min(first, runs.first) : runs.first;
        last = std::max(last, runs.last);
        const int tilesPerRow = (w + kTileColumns - 1) / kTileColumns;
        std::uint8_t* tiles = tiles_.data() + std::size_t(y / kTile) * std::size_t(tilesPerRow);
        std::fill(tiles + runs.first / kTileColumns, tiles + runs.last / kTileColumns + 1, std::uint8_t(1));
    }
    runs = RowRuns{};
}

void StrokeRaster::coverRow(int y, double outerLo, double outerHi, double innerLo, double innerHi)
{
    const int w = size_.width();
    Span span{y, 0, 0, 0, -1};
    if (!pixelRange(outerLo, outerHi, w - 1, span.first, span.last))
        return;
    const bool full = pixelRange(innerLo, innerHi, w - 1, span.full, span.fullEnd);
    // The pieces along a run overlap by most of their width: what a row gets is joined to what it has and written
    // (filled, its tiles marked) only when something apart from it comes.
    RowRuns& runs = runs_[std::size_t(y)];
    if (span.first > runs.last + 1 || span.last < runs.first - 1) {
        if (runs.first <= runs.last || runs.fillFirst <= runs.fillLast)
            flushRow(y);
        runs.first = span.first;
        runs.last = span.last;
    } else {
        runs.first = std::min(runs.first, span.first);
        runs.last = std::max(runs.last, span.last);
    }
    if (full) {
        if (span.full > runs.fillLast + 1 || span.fullEnd < runs.fillFirst - 1) {
            if (runs.fillFirst <= runs.fillLast)
                std::memset(mask_.data() + std::size_t(y) * std::size_t(w) + std::size_t(runs.fillFirst), 255,
                            std::size_t(runs.fillLast - runs.fillFirst + 1));
            runs.fillFirst = span.full;
            runs.fillLast = span.fullEnd;
        } else {
            runs.fillFirst = std::min(runs.fillFirst, span.full);
            runs.fillLast = std::max(runs.fillLast, span.fullEnd);
        }
    } else {
        span.full = span.fullEnd = span.last + 1;
    }
    spans_.push_back(span);
}

bool StrokeRaster::rows(double left, double top, double right, double bottom, int& first, int& last) const
{
    if (right < 0 || left > size_.width() || bottom < 0 || top > size_.height())
        return false;
    return pixelRange(top, bottom, size_.height() - 1, first, last);
}

void StrokeRaster::fillDisc(const QPointF& c, double outer, double inner)
{
    int firstRow = 0;
    int lastRow = 0;
    if (!rows(c.x() - outer, c.y() - outer, c.x() + outer, c.y() + outer, firstRow, lastRow))
        return;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : -1;
    Segment disc{c, c, spans_.size(), 0};
    for (int y = firstRow; y <= lastRow; ++y) {
        const double dy = y + 0.5 - c.y();
        const double dy2 = dy * dy;
        if (dy2 > outer2)
            continue;
        const double wo = std::sqrt(outer2 - dy2);
        const double wi = dy2 <= inner2 ? std::sqrt(inner2 - dy2) : -1;
        coverRow(y, c.x() - wo, c.x() + wo, c.x() - wi, c.x() + wi);
    }
    disc.spanEnd = spans_.size();
    segments_.push_back(disc);
}

void StrokeRaster::fill(const QPointF& a, const QPointF& b, double outer, double inner)
{
    // The rectangle of the points whose nearest point of the line through a and b lies between them, within a radius
    // of it (on a row: a band across it through its normal and one along it), and the disc around b. Both are convex
    // and so is their union (the rectangle is as wide as the disc): on a row the piece runs from the leftmost to the
    // rightmost point of the two.
    constexpr double kNone = std::numeric_limits<double>::infinity();
    const QPointF d = b - a;
    const double length = std::sqrt(d.x() * d.x() + d.y() * d.y());
    const QPointF u = length > 0 ? d / length : QPointF(0, 0);
    const QPointF n(-u.y(), u.x());
    const double reachX = outer * std::abs(n.x());
    const double reachY = outer * std::abs(n.y());
    int firstRow = 0;
    int lastRow = 0;
    if (!rows(std::min(a.x() - reachX, b.x() - outer), std::min(a.y() - reachY, b.y() - outer),
              std::max(a.x() + reachX, b.x() + outer), std::max(a.y() + reachY, b.y() + outer), firstRow, lastRow))
        return;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : -1;
    Segment piece{a, b, spans_.size(), 0};
    // Across the line through its normal n (within a radius) and along it through its direction u (between the ends).
    const Band along(u.x(), u.y(), 0, length);
    const Band across(n.x(), n.y(), -outer, outer);
    const Band acrossInner(n.x(), n.y(), -std::max(inner, 0.0), std::max(inner, 0.0));
    for (int y = firstRow; y <= lastRow; ++y) {
        const double qy = y + 0.5 - a.y();
        double outerLo = kNone;
        double outerHi = -kNone;
        double innerLo = kNone;
        double innerHi = -kNone;
        if (length > 0) {
            double alongLo = 0;
            double alongHi = 0;
            along.at(qy, alongLo, alongHi);
            across.at(qy, outerLo, outerHi);
            outerLo = a.x() + std::max(outerLo, alongLo);
            outerHi = a.x() + std::min(outerHi, alongHi);
            if (inner > 0) {
                acrossInner.at(qy, innerLo, innerHi);
                innerLo = a.x() + std::max(innerLo, alongLo);
                innerHi = a.x() + std::min(innerHi, alongHi);
            }
        }
        const double dy = y + 0.5 - b.y();
        const double dy2 = dy * dy;
        // The disc at the segment's end widens the row's span (or makes it, when the rectangle missed the row).
        const auto widen = [&b](double& lo, double& hi, double w) {
            if (lo <= hi) {
                lo = std::min(lo, b.x() - w);
                hi = std::max(hi, b.x() + w);
            } else {
                lo = b.x() - w;
                hi = b.x() + w;
            }
        };
        if (dy2 <= outer2) {
            widen(outerLo, outerHi, std::sqrt(outer2 - dy2));
            if (dy2 <= inner2)
                widen(innerLo, innerHi, std::sqrt(inner2 - dy2));
        }
        if (outerLo <= outerHi)
            coverRow(y, outerLo, outerHi, innerLo, innerHi);
    }
    piece.spanEnd = spans_.size();
    segments_.push_back(piece);
}

void StrokeRaster::edges(const Segment& segment, double outer, double inner)
{
    const QPointF a = segment.a;
    const QPointF d = segment.b - segment.a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    const double invLength2 = length2 > 0 ? 1 / length2 : 0;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : -1;
    const auto w = std::size_t(size_.width());
    for (std::size_t i = segment.spanBegin; i < segment.spanEnd; ++i) {
        const Span& span = spans_[i];
        std::uint8_t* row = mask_.data() + std::size_t(span.y) * w;
        const double py = span.y + 0.5 - a.y();
        const auto measure = [&](int from, int to) {
            for (int x = from; x <= to; ++x) {
                if (row[x] == 255)
                    continue;
                const double px = x + 0.5 - a.x();
                const double t = std::clamp((px * d.x() + py * d.y()) * invLength2, 0.0, 1.0);
                const double ex = px - t * d.x();
                const double ey = py - t * d.y();
                const double distance2 = ex * ex + ey * ey;
                if (distance2 >= outer2)
                    continue;
                if (distance2 <= inner2) { // inside this segment, outside its span's rounding
                    row[x] = 255;
                    continue;
                }
                const double c = outer - std::sqrt(distance2);
                const auto v = std::uint8_t(c >= 1 ? 255 : static_cast<int>(c * 255 + 0.5));
                row[x] = std::max(row[x], v);
            }
        };
        measure(span.first, std::min(span.last, span.full - 1));
        measure(std::max(span.first, span.fullEnd + 1), span.last);
    }
}

void StrokeRaster::gatherAreas()
{
    const int tilesPerRow = (size_.width() + kTileColumns - 1) / kTileColumns;
    const int bands = (size_.height() + kTile - 1) / kTile;
    for (int band = 0; band < bands; ++band) {
        const std::uint8_t* tiles = tiles_.data() + std::size_t(band) * std::size_t(tilesPerRow);
        const int top = band * kTile;
        const int rows = std::min(kTile, size_.height() - top);
        for (int t = 0; t < tilesPerRow;) {
            if (tiles[t] == 0) {
                ++t;
                continue;
            }
            const int start = t;
            while (t < tilesPerRow && tiles[t] != 0)
                ++t;
            const int left = start * kTileColumns;
            areas_.emplace_back(left, top, std::min(size_.width(), t * kTileColumns) - left, rows);
        }
    }
}

void StrokeRaster::clearOutside(const QRect& area, std::pair<int, int> written, std::uint32_t* row, int& from, int& to)
{
    // Pixels of the row outside what the cover wrote are clear: only the rest needs looking at.
    from = std::clamp(written.first - area.left(), 0, area.width());
    to = std::clamp(written.second - area.left() + 1, from, area.width());
    if (written.first > written.second)
        from = to = area.width();
    std::fill(row, row + from, 0u);
    std::fill(row + to, row + area.width(), 0u);
}

void StrokeRaster::colour(const QRect& area, std::uint32_t premultiplied, std::uint32_t* out, int stride) const
{
    std::uint32_t shades[256];
    for (std::uint32_t m = 0; m < 256; ++m)
        shades[m] = byteMul(premultiplied, m);
    const auto w = std::size_t(size_.width());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* row = mask_.data() + std::size_t(y) * w + std::size_t(area.left());
        std::uint32_t* to = out + std::size_t(y - area.top()) * std::size_t(stride);
        int x = 0;
        int n = 0;
        clearOutside(area, extents_[std::size_t(y)], to, x, n);
        // Most of a row is clear or fully covered: those runs are found eight pixels at a time and filled.
        while (x < n) {
            const std::uint8_t m = row[x];
            if (m != 0 && m != 255) {
                to[x++] = shades[m];
                continue;
            }
            const std::uint64_t pattern = m * 0x0101010101010101ULL;
            int end = x + 1;
            for (std::uint64_t word = 0; end + 8 <= n; end += 8) {
                std::memcpy(&word, row + end, 8);
                if (word != pattern)
                    break;
            }
            while (end < n && row[end] == m)
                ++end;
            std::fill(to + x, to + end, shades[m]);
            x = end;
        }
    }
}

void StrokeRaster::colourUnder(const QRect& area, std::uint32_t premultiplied, const StrokeRaster& over,
                               std::uint32_t overColour, std::uint32_t* out, int stride) const
{
    std::uint32_t under[256];
    std::uint32_t top[256];
    std::uint32_t onFull[256]; ///< the top's shades over this cover's full colour
    for (std::uint32_t m = 0; m < 256; ++m) {
        under[m] = byteMul(premultiplied, m);
        top[m] = byteMul(overColour, m);
        onFull[m] = laidOver(top[m], premultiplied);
    }
    const auto w = std::size_t(size_.width());
    const std::size_t start = std::size_t(area.left());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* row = mask_.data() + std::size_t(y) * w + start;
        const std::uint8_t* overRow = over.mask_.data() + std::size_t(y) * w + start;
        std::uint32_t* to = out + std::size_t(y - area.top()) * std::size_t(stride);
        const auto [first, last] = extents_[std::size_t(y)];
        const auto [overFirst, overLast] = over.extents_[std::size_t(y)];
        const std::pair<int, int> both = first > last ? std::pair(overFirst, overLast)
                                         : overFirst > overLast
                                             ? std::pair(first, last)
                                             : std::pair(std::min(first, overFirst), std::max(last, overLast));
        int x = 0;
        int n = 0;
        clearOutside(area, both, to, x, n);
        // Runs where both covers stay clear or full are found eight pixels at a time and filled.
        while (x < n) {
            const std::uint8_t m = row[x];
            const std::uint8_t o = overRow[x];
            if ((m != 0 && m != 255) || (o != 0 && o != 255)) {
                to[x++] = o == 0 ? under[m] : m == 255 ? onFull[o] : laidOver(top[o], under[m]);
                continue;
            }
            const std::uint32_t pixel = o == 0 ? under[m] : onFull[o];
            const std::uint64_t pattern = m * 0x0101010101010101ULL;
            const std::uint64_t overPattern = o * 0x0101010101010101ULL;
            int end = x + 1;
            for (std::uint64_t word = 0, overWord = 0; end + 8 <= n; end += 8) {
                std::memcpy(&word, row + end, 8);
                std::memcpy(&overWord, overRow + end, 8);
                if (word != pattern || overWord != overPattern)
                    break;
            }
            while (end < n && row[end] == m && overRow[end] == o)
                ++end;
            std::fill(to + x, to + end, pixel);
            x = end;
        }
    }
}

} // namespace velkor::platform
