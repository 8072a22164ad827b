// A turn drawn in bands of rows on the calling thread makes exactly the pixels of one draw of it on a pool thread
// (where Qt blends it whole): an unantialiased one at every turn, scale, stretch, mirroring and fractional place, an
// antialiased quarter turn likewise, including turns that cover the buffer's corner pixels, which every band's clip
// holds.

#include "platform/PoolPaint.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

#include <vector>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

/// Noisy, partly transparent artwork: neighbouring pixels far apart, so a filtered pixel a level off shows, and a
/// pixel blended twice shows. With `margin`, a clear border of that many pixels all round.
QImage noisyArt(int width, int height, int margin, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage art(width, height, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    for (int y = margin; y < height - margin; ++y)
        for (int x = margin; x < width - margin; ++x)
            art.setPixel(x, y,
                         qPremultiply(qRgba(int(random.bounded(256)), int(random.bounded(256)),
                                            int(random.bounded(256)), int(random.bounded(256)))));
    return art;
}

struct Turn
{
    QImage buffer;
    QTransform turn;
};

/// A transparent buffer covering `box` under `linear`, and the transform taking the box into it.
Turn turnFor(const QRectF& box, const QTransform& linear)
{
    const QRectF covered = linear.mapRect(box);
    Turn t{QImage(qCeil(covered.width()), qCeil(covered.height()), QImage::Format_ARGB32_Premultiplied),
           linear * QTransform::fromTranslate(-covered.left(), -covered.top())};
    t.buffer.fill(Qt::transparent);
    return t;
}

QImage turnedWhole(const QImage& art, const QRectF& box, const QTransform& linear, bool antialiased)
{
    Turn whole = turnFor(box, linear);
    paintOnPoolThread([&] {
        QPainter p(&whole.buffer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.setRenderHint(QPainter::Antialiasing, antialiased);
        p.setTransform(whole.turn);
        p.drawImage(box, art, art.rect());
    });
    return whole.buffer;
}

QImage turnedInBands(const QImage& art, const QRectF& box, const QTransform& linear, bool antialiased)
{
    Turn bands = turnFor(box, linear);
    turnInBands(bands.buffer, bands.turn, box, art, art.rect(), antialiased);
    return bands.buffer;
}

TEST(TurnInBands, MakesThePixelsOfOneDrawOnAPoolThread)
{
    const std::vector<double> anyAngle{0.1, 0.3,   7,      33.3, 45,     60.5, 89.6,  90.1, 90.4,
                                       123, 179.8, 179.95, 200,  270.05, 271,  333.3, 359.5};
    const std::vector<double> quarters{90, 270, -90};
    struct Case
    {
        int width;
        int height;
        int margin;    ///< clear artwork pixels all round
        double scaleX; ///< device pixels per artwork pixel
        double scaleY;
        QPointF offset; ///< the fractional place of the box
        bool antialiased;
        const std::vector<double>& angles;
    };
    const Case cases[] = {
        {48, 48, 2, 2.7, 2.7, {0.31, 0.77}, false, anyAngle},     // a map marker: square, enlarged, a clear edge
        {42, 199, 2, 1.0, 1.0, {0.5, 0.25}, false, anyAngle},     // a needle: tall and thin
        {42, 199, 2, 0.37, 0.37, {0.9, 0.1}, false, anyAngle},    // ... much reduced
        {120, 248, 0, 0.92, 0.92, {0.13, 0.62}, false, anyAngle}, // no clear edge: turns near upright cover corners
        {64, 30, 0, 2.0, 3.1, {0.44, 0.05}, false, anyAngle},     // stretched unevenly
        {30, 150, 2, -1.5, 1.5, {0.2, 0.8}, false, anyAngle},     // mirrored
        {20, 20, 2, 1.0, 1.0, {0.0, 0.0}, false, anyAngle},       // within one band: a single draw
        // Antialiased quarter turns: the edges along the rows and columns, at most three spans a row.
        {128, 32, 0, 5.61, 5.61, {0.37, 0.81}, true, quarters},  // a long strip enlarged
        {128, 32, 0, 5.59, 5.59, {0.5, 0.5}, true, quarters},    // ... at the next zoom
        {120, 248, 0, 0.92, 0.92, {0.13, 0.62}, true, quarters}, // reduced
        {64, 30, 0, 2.0, 3.1, {0.44, 0.05}, true, quarters},     // stretched unevenly
        {30, 150, 0, -1.5, 1.5, {0.2, 0.8}, true, quarters},     // mirrored
        {20, 9, 0, 1.0, 1.0, {0.0, 0.0}, true, quarters},        // within one band: a single draw
    };
    int banded = 0;
    for (const Case& c : cases) {
        const QImage art = noisyArt(c.width, c.height, c.margin, quint32(c.width * 1000 + c.height));
        const QRectF box(-c.width / 2.0 + c.offset.x(), -c.height * 0.7 + c.offset.y(), c.width, c.height);
        for (const double angle : c.angles) {
            SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " scale " << c.scaleX << "," << c.scaleY
                                              << " angle " << angle << (c.antialiased ? " antialiased" : ""));
            const QTransform linear = QTransform().rotate(angle).scale(c.scaleX, c.scaleY);
            if (c.antialiased) {
                ASSERT_EQ(linear.m11(), 0);
                ASSERT_EQ(linear.m22(), 0);
            }
            ASSERT_EQ(turnedInBands(art, box, linear, c.antialiased), turnedWhole(art, box, linear, c.antialiased));
            banded += turnFor(box, linear).buffer.height() > (c.antialiased ? kEdgedBandRows : kBandRows) ? 1 : 0;
        }
    }
    EXPECT_GT(banded, 75); // nearly every case is drawn in more than one band
}

} // namespace
} // namespace velkor::platform
