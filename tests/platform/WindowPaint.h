#pragma once

// What the window tests share: a shown window over the platform core, running the paints an update asked for, reading
// what the window shows, the stage drawn whole for comparison, and counting the pixels where two images differ.

#include "DisplayRenderSupport.h"
#include "PlatformFixture.h"
#include "platform/Stage.h"
#include "platform/StageWindow.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QImage>
#include <QPainter>

namespace velkor::platform::test {

/// The platform core with its window shown at the reference size.
struct WindowCore : PlatformCore
{
    WindowCore()
    {
        window.resize(960, 640);
        window.show();
    }
    StageWindow window{stage, input};
};

/// Runs the paints the last changes asked for, as the event loop does between two updates.
inline void paintPending()
{
    for (int k = 0; k < 3; ++k)
        QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

/// The window's backing image as shown, or a null image before the window has one.
inline QImage shownImage(StageWindow& window)
{
    auto* image = dynamic_cast<QImage*>(window.backingStore()->paintDevice());
    return image != nullptr ? image->copy().convertToFormat(QImage::Format_RGB32) : QImage();
}

/// The stage drawn whole, with the window's render hints, into an image of the window's size.
inline QImage stageDrawnWhole(Stage& stage, int width = 960, int height = 640)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    stage.graphicsScene().render(&painter, QRectF(0, 0, width, height), stage.screenRect());
    return image;
}

/// Runs the pending paints and counts the pixels where the window differs from the stage drawn whole; -1 when the
/// window has no image yet or one of another size.
inline int pixelsOffTheWholeStage(WindowCore& core)
{
    paintPending();
    const QImage shown = shownImage(core.window);
    const QImage expected = stageDrawnWhole(core.stage);
    if (shown.isNull() || shown.size() != expected.size())
        return -1;
    return testing::differingPixels(shown, expected);
}

} // namespace velkor::platform::test
