#pragma once

// A stage for widget tests: a scene with one root group, the app's generated artwork, the default fonts and
// an interface code the test sets; renders headless for pixel probes.

#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetContext.h"

#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <cmath>

namespace velkor::widgets::testing {

class WidgetTest : public ::testing::Test
{
protected:
    WidgetTest() { scene.addItem(root); }

    /// The context widgets are made with; `interfaceCode` answers GetInterface.
    WidgetContext context() const
    {
        return WidgetContext{display, WidgetFonts{}, stageWidth, [this] { return interfaceCode; }, nullptr};
    }

    /// The colour at scene point (x, y) of a render of the given area (content units, one pixel each).
    QColor pixel(double x, double y, QRectF area = QRectF(-400, -400, 800, 800))
    {
        QImage image(int(area.width()), int(area.height()), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene.render(&painter, QRectF(0, 0, image.width(), image.height()), area, Qt::IgnoreAspectRatio);
        painter.end();
        return image.pixelColor(int(std::floor(x - area.left())), int(std::floor(y - area.top())));
    }

    platform::DisplayContext display;
    QGraphicsScene scene;
    platform::DisplayGroup* root = new platform::DisplayGroup;
    Telemetry telemetry; ///< at the model's reset values
    double stageWidth = 960;
    int interfaceCode = 0;
};

inline std::string textOf(const platform::DisplayText* t)
{
    return t ? t->text().toStdString() : std::string("<null>");
}

} // namespace velkor::widgets::testing
