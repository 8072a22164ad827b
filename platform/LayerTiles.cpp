/*
 * Keeps one byte per tile of a layer image, telling whether every pixel in it is opaque black, so
 * that drawing can fill those tiles and copy the rest. A full scan builds this map, and a rescan
 * refreshes just the tiles under a changed region. Drawing cuts each tile row into filled and
 * copied runs. The map describes the pixels as last scanned, so a scan or rescan has to follow a
 * change of the layer before the next draw.
 */
#include "platform/LayerTiles.h"

#include "platform/BandedDraw.h"

#include <QPainter>

#include <algorithm>

namespace velkor::platform {
namespace {

/// Opaque black in the formats a layer is made in; other formats have no plain tiles.
bool blackIsKnown(QImage::Format format)
{
    // Each of these stores a pixel as one 32-bit QRgb, which the scan line cast in scanTile()
    // relies on.
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

constexpr QRgb kBlack = 0xff000000;

} // namespace

void LayerTiles::scan(const QImage& layer)
{
    size_ = layer.size();
    // Rounded up so that a partial tile at the edge counts: a layer 300 pixels wide gets (300 +
    // 127) / 128 = 3 columns, the last 44 pixels wide.
    columns_ = (layer.width() + kTileWidth - 1) / kTileWidth;
    rows_ = (layer.height() + kTileHeight - 1) / kTileHeight;
    // Tiles start as not plain, so a layer in another format is copied whole by draw().
    blank_.assign(std::size_t(columns_) * std::size_t(rows_), 0);
    if (!blackIsKnown(layer.format()))
        return;
    for (int row = 0; row < rows_; ++row)
        for (int column = 0; column < columns_; ++column)
            scanTile(layer, column, row);
}

void LayerTiles::rescan(const QImage& layer, const QRegion& device)
{
    // The tile indices fit one layer size only; after a resize or clear() the whole map is built
    // anew.
    if (layer.size() != size_ || blank_.empty()) {
        scan(layer);
        return;
    }
    if (!blackIsKnown(layer.format()))
        return;
    for (const QRect& r : device) {
        // A pixel more all round: the layer is made again through logical pixels, which may reach past the region.
        const QRect area = r.adjusted(-2, -2, 2, 2) & layer.rect();
        if (area.isEmpty())
            continue;
        // QRect's bottom() and right() are the last pixels inside, hence the inclusive
        // comparisons.
        for (int row = area.top() / kTileHeight; row <= area.bottom() / kTileHeight; ++row)
            for (int column = area.left() / kTileWidth; column <= area.right() / kTileWidth; ++column)
                scanTile(layer, column, row);
    }
}

void LayerTiles::scanTile(const QImage& layer, int column, int row)
{
    const int left = column * kTileWidth;
    const int top = row * kTileHeight;
    const int right = std::min(left + kTileWidth, layer.width());
    const int bottom = std::min(top + kTileHeight, layer.height());
    bool blank = true;
    for (int y = top; y < bottom && blank; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        // One differing pixel settles the tile: it ends this row's search and, through the loop
        // condition, the remaining rows.
        blank = std::all_of(line + left, line + right, [](QRgb p) { return p == kBlack; });
    }
    blank_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)] = blank ? 1 : 0;
}

bool LayerTiles::isBlankAt(const QPoint& at) const
{
    if (blank_.empty() || at.x() < 0 || at.y() < 0 || at.x() >= size_.width() || at.y() >= size_.height())
        return false;
    return blank_[std::size_t(at.y() / kTileHeight) * std::size_t(columns_) + std::size_t(at.x() / kTileWidth)] != 0;
}

void LayerTiles::draw(QPainter& painter, const QImage& layer, const QRect& device) const
{
    const double ratio = layer.devicePixelRatio();
    const QRect area = device & layer.rect();
    if (area.isEmpty())
        return;
    // No map fits this layer, so nothing is known to be black and the area is copied in full.
    if (layer.size() != size_ || blank_.empty()) {
        drawImageInBands(painter, QPointF(area.left() / ratio, area.top() / ratio), layer, area);
        return;
    }
    const auto logical = [ratio](const QRect& r) {
        return QRectF(r.left() / ratio, r.top() / ratio, r.width() / ratio, r.height() / ratio);
    };
    const bool antialiased = painter.testRenderHint(QPainter::Antialiasing);
    // Antialiasing would blend a run's edge that division by the ratio leaves slightly off a
    // device pixel, showing a seam between runs.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int row = area.top() / kTileHeight; row <= area.bottom() / kTileHeight; ++row) {
        const int top = std::max(area.top(), row * kTileHeight);
        const int bottom = std::min(area.bottom() + 1, (row + 1) * kTileHeight);
        // Along the row, long runs of plain tiles are filled and the rest copied (a short plain run costs a draw more
        // than its copy).
        const int firstColumn = area.left() / kTileWidth;
        const int lastColumn = area.right() / kTileWidth;
        const std::uint8_t* tiles = blank_.data() + std::size_t(row) * std::size_t(columns_);
        const auto draw = [&](int from, int to, bool blank) {
            const int left = std::max(area.left(), from * kTileWidth);
            const int right = std::min(area.right() + 1, to * kTileWidth);
            const QRect run(left, top, right - left, bottom - top);
            if (blank)
                painter.fillRect(logical(run), Qt::black);
            else
                painter.drawImage(logical(run), layer, run);
        };
        // Start of the tiles still waiting to be copied. With tiles 0 1 1 0 1 1 1 0 (1 is plain),
        // the pair stays in the pending copy; at the run of three, tiles 0 to 3 are copied, 4 to 6
        // filled, and 7 is copied after the loop.
        int copyFrom = firstColumn;
        for (int column = firstColumn; column <= lastColumn;) {
            if (tiles[column] == 0) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end <= lastColumn && tiles[end] != 0)
                ++end;
            // A shorter run is filled too when it spans the whole width drawn, since it then has
            // no neighbours to be copied with.
            if (end - column >= kLeastFilledTiles || (column == firstColumn && end > lastColumn)) {
                if (copyFrom < column)
                    draw(copyFrom, column, false);
                draw(column, end, true);
                copyFrom = end;
            }
            column = end;
        }
        if (copyFrom <= lastColumn)
            draw(copyFrom, lastColumn + 1, false);
    }
    painter.setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace velkor::platform
