#include "platform/LayerTiles.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

QRect scaled(const QRect& r, int k)
{
    return {r.x() * k, r.y() * k, r.width() * k, r.height() * k};
}

/// A layer of `format`: black with a few coloured blocks, one of them off the tile grid.
QImage layerWithBlocks(QImage::Format format, int ratio)
{
    QImage layer(QSize(1000, 600) * ratio, format);
    layer.fill(Qt::black);
    QPainter p(&layer);
    p.fillRect(scaled(QRect(0, 0, 260, 450), ratio), QColor(40, 60, 80));         // a column down the left
    p.fillRect(scaled(QRect(700, 500, 61, 37), ratio), QColor(200, 10, 10, 128)); // a button, half transparent
    p.fillRect(QRect(517, 131, 1, 1), QColor(0, 0, 1));                           // one nearly black pixel
    p.fillRect(QRect(905, 127, 1, 1), QColor(1, 0, 0));                           // on a tile's last row
    p.fillRect(QRect(383, 300, 1, 1), QColor(0, 1, 0));                           // on a tile's last column
    p.end();
    layer.setDevicePixelRatio(ratio);
    return layer;
}

/// The background as the frame draws it: the layer's `device` pixels over a target full of other colours.
QImage drawn(const QImage& layer, const QRect& device, const LayerTiles* tiles)
{
    QImage target(layer.size(), layer.format());
    target.fill(QColor(10, 200, 30));
    target.setDevicePixelRatio(layer.devicePixelRatio());
    QPainter p(&target);
    p.setRenderHint(QPainter::Antialiasing);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const double r = layer.devicePixelRatio();
    if (tiles != nullptr)
        tiles->draw(p, layer, device);
    else
        p.drawImage(QPointF(device.left() / r, device.top() / r), layer, device);
    return target;
}

// Filling the plain tiles gives the pixels a copy of the layer gives, exactly inside the area and nowhere else: for
// every format a layer is made in, at pixel ratios 1 and 2, over areas on and off the tile grid, large and small.
TEST(LayerTiles, FillingPlainTilesDrawsWhatTheCopyDraws)
{
    for (QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int ratio : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "format " << format << " ratio " << ratio);
            const QImage layer = layerWithBlocks(format, ratio);
            LayerTiles tiles;
            tiles.scan(layer);
            EXPECT_FALSE(tiles.isBlankAt(QPoint(10, 10)));
            EXPECT_TRUE(tiles.isBlankAt(QPoint(900 * ratio - 1, 300)));
            // A single pixel keeps its tile copied, wherever it lies in it.
            for (const QPoint at : {QPoint(517, 131), QPoint(905, 127), QPoint(383, 300)})
                EXPECT_FALSE(tiles.isBlankAt(at));
            const QRect whole = layer.rect();
            for (const QRect& device :
                 {whole, scaled(QRect(3, 5, 997, 411), ratio), QRect(250, 90, 700, 480), QRect(130, 70, 300, 260),
                  QRect(600, 300, 120, 90), QRect(-40, -40, 99999, 50)}) {
                SCOPED_TRACE(testing::Message()
                             << device.x() << "," << device.y() << " " << device.width() << "x" << device.height());
                EXPECT_EQ(drawn(layer, device, &tiles), drawn(layer, device & whole, nullptr));
            }
        }
    }
}

// A layer made again in part: the tiles it changed are looked at again, so a plain tile that gained an object is
// copied, and one that lost it is filled again.
TEST(LayerTiles, ALayerMadeAgainInPartIsLookedAtAgainThere)
{
    QImage layer = layerWithBlocks(QImage::Format_RGB32, 1);
    LayerTiles tiles;
    tiles.scan(layer);
    ASSERT_TRUE(tiles.isBlankAt(QPoint(850, 200)));
    const QRect needle(845, 190, 3, 40);
    {
        QPainter p(&layer);
        p.fillRect(needle, Qt::white);
    }
    tiles.rescan(layer, QRegion(needle));
    EXPECT_FALSE(tiles.isBlankAt(QPoint(850, 200)));
    EXPECT_EQ(drawn(layer, layer.rect(), &tiles), drawn(layer, layer.rect(), nullptr));
    {
        QPainter p(&layer);
        p.fillRect(needle, Qt::black);
    }
    tiles.rescan(layer, QRegion(needle));
    EXPECT_TRUE(tiles.isBlankAt(QPoint(850, 200)));
    EXPECT_EQ(drawn(layer, layer.rect(), &tiles), drawn(layer, layer.rect(), nullptr));
    // A layer of another size is looked at whole.
    const QImage other = layerWithBlocks(QImage::Format_RGB32, 2);
    tiles.rescan(other, QRegion(QRect(0, 0, 1, 1)));
    EXPECT_TRUE(tiles.isBlankAt(QPoint(1900, 300)));
    EXPECT_EQ(drawn(other, other.rect(), &tiles), drawn(other, other.rect(), nullptr));
}

} // namespace
} // namespace velkor::platform
