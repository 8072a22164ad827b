#pragma once

// Helpers for display tests: render a tree headless into an image and read pixels back, and write small
// fixture images into a temporary asset directory.

#include "platform/DisplayGroup.h"

#include <QDir>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace velkor::platform::testing {

/// Renders the scene area (left, top, width, height) in content units at `scale` pixels per unit.
inline QImage renderArea(QGraphicsScene& scene, QRectF area, double scale = 1.0)
{
    QImage image(int(area.width() * scale), int(area.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, image.width(), image.height()), area, Qt::IgnoreAspectRatio);
    return image;
}

/// A scene holding one root group at the origin.
struct TestStage
{
    QGraphicsScene scene;
    DisplayGroup* root = new DisplayGroup;

    TestStage() { scene.addItem(root); }

    /// The pixel at content point (x, y) of a render of the 200 x 200 area centred on the origin.
    QColor pixel(double x, double y, double scale = 1.0)
    {
        const QImage image = renderArea(scene, QRectF(-100, -100, 200, 200), scale);
        return image.pixelColor(int((x + 100) * scale), int((y + 100) * scale));
    }
};

/// Writes a solid-colour PNG of the given pixel size into `dir`.
inline void writeImage(const QTemporaryDir& dir, const QString& name, int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    image.save(QDir(dir.path()).filePath(name), "PNG");
}

/// How many pixels of two images of one size differ.
inline int differingPixels(const QImage& a, const QImage& b)
{
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    return differing;
}

} // namespace velkor::platform::testing
