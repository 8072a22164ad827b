#include "platform/StrokeRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace velkor::platform {

namespace {

/// The x range at height `y` of the points within `r` of the segment from `a` along `d` (false: none).
bool capsuleSpan(const QPointF& a, const QPointF& d, const QPointF& normal, double r, double y, double& lo, double& hi)
{
    lo = std::numeric_limits<double>::infinity();
    hi = -lo;
    const auto disc = [&](double cx, double cy) {
        const double dy = y - cy;
        const double q = r * r - dy * dy;
        if (q >= 0) {
            const double w = std::sqrt(q);
            lo = std::min(lo, cx - w);
            hi = std::max(hi, cx + w);
        }
    };
    disc(a.x(), a.y());
    disc(a.x() + d.x(), a.y() + d.y());
    // The two long sides of the band between the end discs (its short sides lie inside the discs).
    if (d.y() != 0) {
        for (const double side : {1.0, -1.0}) {
            const double px = a.x() + side * normal.x();
            const double py = a.y() + side * normal.y();
            const double t = (y - py) / d.y();
            if (t >= 0 && t <= 1) {
                const double x = px + t * d.x();
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
        }
    } else if (std::abs(y - a.y()) <= std::abs(normal.y())) {
        lo = std::min(lo, std::min(a.x(), a.x() + d.x()));
        hi = std::max(hi, std::max(a.x(), a.x() + d.x()));
    }
    return lo <= hi;
}

/// The first and last pixel whose centre lies in [lo, hi], held to 0..last.
bool pixelRange(double lo, double hi, int last, int& first, int& end)
{
    first = std::max(0, int(std::ceil(lo - 0.5)));
    end = std::min(last, int(std::floor(hi - 0.5)));
    return first <= end;
}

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

} // namespace

void StrokeRaster::clearAreas()
{
    const auto w = std::size_t(size_.width());
    for (const QRect& area : areas_)
        for (int y = area.top(); y <= area.bottom(); ++y)
            std::memset(mask_.data() + std::size_t(y) * w + std::size_t(area.left()), 0, std::size_t(area.width()));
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
        areas_.clear();
    } else {
        clearAreas();
    }
    if (size.isEmpty() || points.empty() || !(width > 0))
        return;
    const double outer = width / 2 + 0.5;
    const double inner = width / 2 - 0.5;
    if (points.size() == 1)
        cover(points[0], points[0], outer, inner);
    // Runs of segments that reach into the area, each simplified, then covered segment by segment.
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
    std::size_t start = 0;
    for (const std::size_t end : runEnds_) {
        for (std::size_t k = start + 1; k < end; ++k)
            cover(simplified_[k - 1], simplified_[k], outer, inner);
        start = end;
    }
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

void StrokeRaster::cover(const QPointF& a, const QPointF& b, double outer, double inner)
{
    const int w = size_.width();
    const int h = size_.height();
    if (std::max(a.x(), b.x()) + outer < 0 || std::min(a.x(), b.x()) - outer > w ||
        std::max(a.y(), b.y()) + outer < 0 || std::min(a.y(), b.y()) - outer > h)
        return;
    const QPointF d = b - a;
    const double length2 = d.x() * d.x() + d.y() * d.y();
    const double length = std::sqrt(length2);
    const QPointF unitNormal = length > 0 ? QPointF(-d.y() / length, d.x() / length) : QPointF(0, 0);
    const QPointF outerNormal = unitNormal * outer;
    const QPointF innerNormal = unitNormal * inner;
    const double invLength2 = length2 > 0 ? 1 / length2 : 0;
    const double outer2 = outer * outer;
    const double inner2 = inner > 0 ? inner * inner : -1;
    const int tilesPerRow = (w + kTileColumns - 1) / kTileColumns;

    int firstRow = 0;
    int lastRow = 0;
    if (!pixelRange(std::min(a.y(), b.y()) - outer, std::max(a.y(), b.y()) + outer, h - 1, firstRow, lastRow))
        return;
    for (int y = firstRow; y <= lastRow; ++y) {
        const double cy = y + 0.5;
        double lo = 0;
        double hi = 0;
        std::uint8_t* row = mask_.data() + std::size_t(y) * std::size_t(w);
        int full = 0; // the full span [full, fullEnd]
        int fullEnd = -1;
        const bool filled =
            inner > 0 && capsuleSpan(a, d, innerNormal, inner, cy, lo, hi) && pixelRange(lo, hi, w - 1, full, fullEnd);
        int first = 0;
        int last = 0;
        if (!capsuleSpan(a, d, outerNormal, outer, cy, lo, hi) || !pixelRange(lo, hi, w - 1, first, last))
            continue;
        if (filled)
            std::memset(row + full, 255, std::size_t(fullEnd - full + 1));
        else
            full = fullEnd = last + 1;
        const auto edge = [&](int from, int to) {
            for (int x = from; x <= to; ++x) {
                if (row[x] == 255)
                    continue;
                const double px = x + 0.5 - a.x();
                const double py = cy - a.y();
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
                const auto v = std::uint8_t(c >= 1 ? 255 : int(c * 255 + 0.5));
                row[x] = std::max(row[x], v);
            }
        };
        edge(first, std::min(last, full - 1));
        edge(std::max(first, fullEnd + 1), last);
        std::uint8_t* tiles = tiles_.data() + std::size_t(y / kTile) * std::size_t(tilesPerRow);
        std::fill(tiles + first / kTileColumns, tiles + last / kTileColumns + 1, std::uint8_t(1));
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

void StrokeRaster::colour(const QRect& area, std::uint32_t premultiplied, std::uint32_t* out, int stride) const
{
    std::uint32_t shades[256];
    for (std::uint32_t m = 0; m < 256; ++m)
        shades[m] = byteMul(premultiplied, m);
    const auto w = std::size_t(size_.width());
    const int n = area.width();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const std::uint8_t* row = mask_.data() + std::size_t(y) * w + std::size_t(area.left());
        std::uint32_t* to = out + std::size_t(y - area.top()) * std::size_t(stride);
        // Most of a row is clear or fully covered: those runs are found eight pixels at a time and filled.
        for (int x = 0; x < n;) {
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

} // namespace velkor::platform
