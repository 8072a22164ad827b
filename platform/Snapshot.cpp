/*
 * Draws one display object into an image by moving it for a moment into a private graphics scene,
 * and saves images as PNG. The shorter calls only work out an area and a background, then go
 * through the full renderToImage. That one restores the object's place and visibility before it
 * returns.
 */
#include "platform/Snapshot.h"

#include "base/Log.h"
#include "platform/DisplayGroup.h"
#include "platform/Scene.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QSaveFile>

namespace velkor::platform {

QImage renderToImage(DisplayObject& object, const QSize& size, const QRectF& source, const QColor& background)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    if (size.isEmpty() || source.isEmpty())
        return image;

    // Lift the object into a scene of its own for the moment, so nothing around it is drawn, then put it
    // back where it was.
    DisplayGroup* parent = object.parentGroup();
    // Read before the move, as it is the object's place among its siblings and so its stacking
    // order.
    const int index = parent ? parent->indexOf(&object) : -1;
    QGraphicsScene* home = parent ? nullptr : object.scene();
    const bool wasVisible = object.isVisible();

    QGraphicsScene alone;
    alone.setItemIndexMethod(QGraphicsScene::NoIndex);
    alone.addItem(&object);
    object.setVisible(true);
    {
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        alone.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), source, Qt::KeepAspectRatio);
    }
    // A QGraphicsScene deletes the items it still holds when it is destroyed, so the object must
    // leave before `alone` goes out of scope.
    alone.removeItem(&object);
    object.setVisible(wasVisible);
    if (parent)
        parent->insert(index, &object);
    else if (home)
        home->addItem(&object);
    return image;
}

QImage renderToImage(DisplayObject& object, const QSize& size)
{
    const QRectF own = object.boundingRect() | object.childrenBoundingRect();
    // The box is in the object's own coordinates, while the area is expected in its parent's.
    return renderToImage(object, size, object.mapRectToParent(own));
}

QImage renderScene(Scene& scene, const QSizeF& canvas, const QSize& size)
{
    DisplayGroup& view = scene.view();
    const double alpha = view.alpha();
    view.setAlpha(1);
    QImage image = renderToImage(view, size, QRectF(QPointF(0, 0), canvas), Qt::black);
    view.setAlpha(alpha);
    return image;
}

bool savePng(const QImage& image, const std::string& path)
{
    QSaveFile file(QString::fromStdString(path));
    // The file at `path` is replaced only by commit, so a failed open or encode leaves an existing
    // one as it was.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG") || !file.commit()) {
        logLine("[PLATFORM] cannot write " + path + ": " + file.errorString().toStdString());
        return false;
    }
    return true;
}

} // namespace velkor::platform
