#pragma once

#include <QImage>
#include <QRegion>

#include <cstdint>
#include <vector>

class QPainter;

namespace velkor::platform {

/// Which tiles of a frame's static layer are plain background. A page whose static part is a column and a few
/// buttons leaves most of its layer black; where a frame copies the layer as its background, those tiles are filled
/// black instead of copied (the same pixels, half the memory traffic).
class LayerTiles
{
public:
    /// Tiles of this many device pixels; a tile row is never taller than a band Qt blends on the calling thread.
    static constexpr int kTileWidth = 128;
    static constexpr int kTileHeight = 64;
    /// Plain tiles side by side that are filled rather than copied with their neighbours.
    static constexpr int kLeastFilledTiles = 3;

    /// Looks at every tile of `layer` (a layer made whole).
    void scan(const QImage& layer);
    /// Looks again at the tiles of `layer` that `device` touches (a layer made again there).
    void rescan(const QImage& layer, const QRegion& device);
    void clear() { blank_.clear(); }

    /// Draws `device` of `layer` 1:1 at the same device pixels (the painter maps logical pixels, without any other
    /// transform), filling its plain tiles.
    void draw(QPainter& painter, const QImage& layer, const QRect& device) const;

    /// Whether the tile holding device pixel `at` is plain background (for tests).
    bool isBlankAt(const QPoint& at) const;

private:
    void scanTile(const QImage& layer, int column, int row);

    int columns_ = 0;
    int rows_ = 0;
    QSize size_;
    std::vector<std::uint8_t> blank_;
};

} // namespace velkor::platform
