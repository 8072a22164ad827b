// The menu and the vehicle page drawn for a screen of pixel ratio 2 match their drawing at ratio 1 scaled up: every
// picture at its place and size, on the reference screen and on a 16:9 full-HD one. The ratio-2 renders are written
// to <build>/review/pixelratio/ for review.

#include "AppHarness.h"

#include "dashboards/VehiclePage.h"
#include "platform/Snapshot.h"

#include <QDir>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace velkor {
namespace {

using test::TestApp;

std::string reviewDir()
{
#ifdef VELKOR_REVIEW_DIR
    const std::string dir = std::string(VELKOR_REVIEW_DIR) + "/pixelratio";
#else
    const std::string dir = "review/pixelratio";
#endif
    QDir().mkpath(QString::fromStdString(dir));
    return dir;
}

/// The view drawn for a screen of `size` logical pixels at `ratio` device pixels to each (a window's backing image).
QImage renderAtRatio(platform::DisplayGroup& view, const QSize& size, const QRectF& source, double ratio)
{
    QImage image(QSize(int(size.width() * ratio), int(size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    QGraphicsScene alone;
    alone.setItemIndexMethod(QGraphicsScene::NoIndex);
    // As renderToImage: the view alone in a scene of its own for the moment, then back.
    platform::DisplayGroup* parent = view.parentGroup();
    const int index = parent != nullptr ? parent->indexOf(&view) : -1;
    const bool wasVisible = view.isVisible();
    const double alpha = view.alpha();
    alone.addItem(&view);
    view.setVisible(true);
    view.setAlpha(1);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        alone.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source, Qt::KeepAspectRatio);
    }
    alone.removeItem(&view);
    view.setVisible(wasVisible);
    view.setAlpha(alpha);
    if (parent != nullptr)
        parent->insert(index, &view);
    return image;
}

struct Difference
{
    double mean = 0;     ///< mean absolute difference per channel, 0 to 255
    double farShare = 0; ///< share of pixels with a channel more than 96 apart
};

/// Compares `high` (any ratio), brought down to the size of `plain`, with `plain`.
Difference compare(const QImage& plain, QImage high)
{
    high.setDevicePixelRatio(1);
    const QImage down = high.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_RGB32);
    const QImage base = plain.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    long far = 0;
    for (int y = 0; y < base.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(base.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(down.constScanLine(y));
        for (int x = 0; x < base.width(); ++x) {
            const int dr = std::abs(qRed(a[x]) - qRed(b[x]));
            const int dg = std::abs(qGreen(a[x]) - qGreen(b[x]));
            const int db = std::abs(qBlue(a[x]) - qBlue(b[x]));
            sum += dr + dg + db;
            if (std::max({dr, dg, db}) > 96)
                ++far;
        }
    }
    const double pixels = double(base.width()) * base.height();
    return {sum / (3 * pixels), double(far) / pixels};
}

/// The menu and the vehicle page of an app started on an Android screen of `size` at `ratio`.
struct Renders
{
    QImage menu;
    QImage vehicle;
};

Renders renderScreens(const QSize& size, double ratio)
{
    TestApp t;
    t.stage.setScreenSize(size, ratio);
    t.display.setPixelsPerUnit(t.stage.devicePixelsPerContentUnit());
    t.skipFirstStartTips();
    t.start({"android", false});
    t.time.advance(300);
    Renders out;
    platform::Scene* menu = t.scenes.scene("mainmenuPage");
    auto* vehicle = t.sceneAs<dashboards::VehiclePage>("vehiclePage");
    if (menu == nullptr || vehicle == nullptr)
        return out;
    out.menu = renderAtRatio(menu->view(), size, t.stage.screenRect(), ratio);
    t.scenes.gotoScene("vehiclePage"); // shown, the page centres its view on the stage
    t.time.advance(300);
    out.vehicle = renderAtRatio(vehicle->view(), size, t.stage.screenRect(), ratio);
    return out;
}

TEST(PixelRatio, MenuAndVehiclePageAtRatioTwoMatchTheirRatioOneDrawingScaled)
{
    const std::string dir = reviewDir();
    for (const QSize size : {QSize(960, 640), QSize(1920, 1080)}) {
        SCOPED_TRACE(size.width());
        const Renders plain = renderScreens(size, 1);
        const Renders high = renderScreens(size, 2);
        ASSERT_FALSE(plain.menu.isNull());
        ASSERT_FALSE(high.menu.isNull());
        ASSERT_EQ(high.menu.size(), size * 2);
        const QString suffix = QStringLiteral("_%1x%2").arg(size.width()).arg(size.height());
        for (const auto& [name, a, b] :
             {std::tuple{"menu", &plain.menu, &high.menu}, std::tuple{"vehicle", &plain.vehicle, &high.vehicle}}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(platform::savePng(*b, dir + "/" + name + suffix.toStdString() + "@2x.png"));
            EXPECT_TRUE(platform::savePng(*a, dir + "/" + name + suffix.toStdString() + ".png"));
            const Difference d = compare(*a, *b);
            // Finer artwork and finer edges differ a little everywhere; a picture at another size or place makes
            // whole areas differ.
            EXPECT_LT(d.mean, 4.0);
            EXPECT_LT(d.farShare, 0.01);
        }
    }
}

} // namespace
} // namespace velkor
