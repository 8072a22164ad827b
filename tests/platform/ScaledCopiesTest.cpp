// The shared device copies of one picture: kept within a budget of pixels, so many small copies (a bar's artwork at
// every height it shows) stay where few large ones would, the least recently used making room first; turned copies,
// new on every frame of a turning view, only a few at a time.

#include "platform/ScaledCopies.h"

#include <QtMath>

#include <cmath>

#include <gtest/gtest.h>

namespace velkor::platform {
namespace {

ScaledCopies::Key keyOf(int width, int height, double red = 1)
{
    ScaledCopies::Key key;
    key.source = QRect(0, 0, 64, 2);
    key.tint = Color{red, 1, 1, 1};
    key.size = QSize(width, height);
    return key;
}

ScaledCopies::Copy copyOf(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return {image, image.rect(), {}};
}

TEST(ScaledCopies, KeepsManySmallCopiesWithinItsBudgetOfPixels)
{
    ScaledCopies copies;
    // A bar at every height from 2 to 98 device pixels in two tints: about 524 000 pixels in 194 copies.
    qint64 pixels = 0;
    for (int tint = 0; tint < 2; ++tint) {
        for (int height = 2; height <= 98; ++height) {
            copies.put(keyOf(54, height, tint), copyOf(54, height));
            pixels += 54 * height;
        }
    }
    ASSERT_LE(pixels, ScaledCopies::kBudgetPixels);
    EXPECT_EQ(copies.size(), 194u);
    EXPECT_EQ(copies.pixels(), pixels);
    for (int tint = 0; tint < 2; ++tint) {
        for (int height = 2; height <= 98; ++height) {
            const ScaledCopies::Copy* found = copies.find(keyOf(54, height, tint));
            ASSERT_NE(found, nullptr) << height;
            EXPECT_EQ(found->image.height(), height);
        }
    }
    EXPECT_EQ(copies.find(keyOf(54, 99, 0)), nullptr);
    EXPECT_EQ(copies.find(keyOf(55, 50, 0)), nullptr);
}

TEST(ScaledCopies, MakesRoomByDroppingTheLeastRecentlyUsed)
{
    struct Case
    {
        const char* what;
        int side;         ///< of each square copy
        std::size_t kept; ///< how many fit together
    };
    const int fitting = int(ScaledCopies::kBudgetPixels / (256 * 256));
    for (const Case& c : {Case{"the largest copies kept", 256, std::size_t(fitting)},
                          Case{"tiny copies, limited by their number", 4, ScaledCopies::kMaxCopies}}) {
        SCOPED_TRACE(c.what);
        ScaledCopies copies;
        const int made = int(c.kept) + 5;
        for (int i = 0; i < made; ++i) {
            copies.put(keyOf(c.side, c.side, i / 1000.0), copyOf(c.side, c.side));
            if (i >= 1) {
                ASSERT_NE(copies.find(keyOf(c.side, c.side, 0)), nullptr) << "the first, used on every round, stays";
            }
        }
        EXPECT_EQ(copies.size(), c.kept);
        EXPECT_LE(copies.pixels(), ScaledCopies::kBudgetPixels);
        EXPECT_EQ(copies.pixels(), qint64(c.kept) * c.side * c.side);
        // The first stayed, being used; the oldest of the others made room.
        EXPECT_NE(copies.find(keyOf(c.side, c.side, 0)), nullptr);
        for (int i = 1; i <= 5; ++i)
            EXPECT_EQ(copies.find(keyOf(c.side, c.side, i / 1000.0)), nullptr) << i;
        EXPECT_NE(copies.find(keyOf(c.side, c.side, (made - 1) / 1000.0)), nullptr);
    }
    // Copies turned alike serve a turning view for one frame each: only the last few turned ones stay, and they do
    // not push out the straight ones.
    {
        ScaledCopies copies;
        copies.put(keyOf(54, 40), copyOf(54, 40));
        for (int frame = 0; frame < 30; ++frame) {
            ScaledCopies::Key turned = keyOf(130, 130);
            const double angle = qDegreesToRadians(3.0 * (frame + 1));
            turned.turn[0] = std::cos(angle);
            turned.turn[1] = std::sin(angle);
            turned.turn[2] = -std::sin(angle);
            turned.turn[3] = std::cos(angle);
            copies.put(turned, copyOf(130, 130));
            ASSERT_NE(copies.find(turned), nullptr) << frame;
        }
        EXPECT_EQ(copies.size(), 1 + ScaledCopies::kMaxTurnedCopies);
        EXPECT_NE(copies.find(keyOf(54, 40)), nullptr);
    }
    // A copy larger than a kept one is never kept.
    ScaledCopies copies;
    copies.put(keyOf(257, 256), copyOf(257, 256));
    EXPECT_EQ(copies.size(), 0u);
    EXPECT_EQ(copies.pixels(), 0);
}

} // namespace
} // namespace velkor::platform
