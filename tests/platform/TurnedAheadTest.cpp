// Turned images whose artwork has no clear edge (a tyre turned by the steering) are turned on a pool thread. Ahead
// of a frame the frame layer has all of them turned together; a frame drawn so shows exactly what a scene made
// afresh and drawn without the layer shows, whatever the turn, at every pixel ratio, for copies shared by images
// turned alike and for an image's own (masked) copy.

#include "DisplayRenderSupport.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/ScaledCopies.h"
#include "platform/Stage.h"

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace velkor::platform {
namespace {

/// A stage with four wheels of one artwork: the left one turned half round more than the others, two on the right
/// turned alike (one shared copy), and a masked one (a copy of its own).
struct WheelStage
{
    explicit WheelStage(const QString& assets) : display(AssetDirectory({assets}))
    {
        DisplayGroup& g = stage.sceneLayer();
        auto* back = new DisplayRect(&g, 480, 320, 960, 640);
        back->setFillColor({0.2, 0.22, 0.25, 1});
        for (int i = 0; i < 4; ++i)
            wheels.push_back(DisplayImage::create(&g, display, "wheel.png", 60, 124));
        wheels[0]->setPosition(300, 200);
        wheels[1]->setPosition(620, 200);
        wheels[2]->setPosition(620, 450);
        wheels[3]->setPosition(300, 450);
        wheels[3]->setMask(display, "mask.png");
    }

    void steer(double angle)
    {
        wheels[0]->setRotation(180 + angle);
        wheels[1]->setRotation(angle);
        wheels[2]->setRotation(angle);
        wheels[3]->setRotation(-angle / 2);
    }

    QImage draw(double ratio, bool throughLayer)
    {
        QImage image(qRound(960 * ratio), qRound(640 * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::red);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        if (throughLayer)
            stage.render(&painter, QRectF(0, 0, 960, 640), QRectF(0, 0, 960, 640));
        else
            stage.graphicsScene().render(&painter, QRectF(0, 0, 960, 640), QRectF(0, 0, 960, 640));
        return image;
    }

    DisplayContext display;
    Stage stage;
    std::vector<DisplayImage*> wheels;
};

class TurnedAheadTest : public ::testing::TestWithParam<double>
{
protected:
    void SetUp() override
    {
        // A tyre seen from above: opaque to its edges but for its rounded corners, shaded across and ribbed, so
        // that every filtered pixel of a turn shows where it was sampled.
        QImage wheel(120, 248, QImage::Format_ARGB32);
        wheel.fill(Qt::transparent);
        {
            QPainter p(&wheel);
            p.setRenderHint(QPainter::Antialiasing);
            QLinearGradient shade(0, 0, 120, 0);
            shade.setColorAt(0, QColor(20, 20, 24));
            shade.setColorAt(0.5, QColor(90, 90, 96));
            shade.setColorAt(1, QColor(30, 30, 34));
            p.setPen(QPen(QColor(150, 150, 150), 3));
            p.setBrush(shade);
            p.drawRoundedRect(QRectF(1.5, 1.5, 117, 245), 26, 26);
            p.setPen(QPen(QColor(200, 60, 40), 5));
            for (int y = 20; y < 230; y += 25)
                p.drawLine(QPointF(24, y), QPointF(66, y + 8));
        }
        wheel.save(QDir(dir.path()).filePath("wheel.png"));
        QImage mask(30, 62, QImage::Format_RGB32);
        for (int y = 0; y < mask.height(); ++y)
            for (int x = 0; x < mask.width(); ++x)
                mask.setPixel(x, y, qRgb(std::min(255, x * 9 + y * 2), std::min(255, x * 9 + y * 2), 0));
        mask.save(QDir(dir.path()).filePath("mask.png"));
    }

    QTemporaryDir dir;
};

TEST_P(TurnedAheadTest, WheelsTurnedTogetherAheadOfTheFrameLookAsTurnedOneByOne)
{
    const double ratio = GetParam();
    WheelStage kept(dir.path());
    // The steering sweeps through small and large turns, holds still for a frame, and comes back.
    const std::vector<double> angles{0.37, -4.1, -11.3, -23.9, -35.2, -47.6, -47.6, -60.4, -12.05, 3.3, 14.8, 40.2};
    int madeAhead = 0;
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double angle = angles[i];
        kept.steer(angle);
        const QImage frame = kept.draw(ratio, true);
        madeAhead += kept.stage.frameLayer().stats().madeAhead;
        if (i > 0 && angle == angles[i - 1]) {
            EXPECT_EQ(kept.stage.frameLayer().stats().madeAhead, 0) << "nothing turned since the last frame";
        }
        WheelStage fresh(dir.path());
        fresh.steer(angle);
        EXPECT_EQ(testing::differingPixels(frame, fresh.draw(ratio, false)), 0) << "steering " << angle;
        // Left, right and twin at most, for each turn still kept: the twins made one copy between them.
        const std::shared_ptr<ScaledCopies> copies = kept.display.loadImage("wheel.png").copies;
        EXPECT_LE(copies->size(), std::min<std::size_t>(2 * (i + 1), ScaledCopies::kMaxTurnedCopies)) << angle;
    }
    EXPECT_GE(madeAhead, int(angles.size() - 2) * 3) << "the wheels' turns were made ahead of their frames";
}

INSTANTIATE_TEST_SUITE_P(Ratios, TurnedAheadTest, ::testing::Values(1.0, 1.5, 2.0));

} // namespace
} // namespace velkor::platform
