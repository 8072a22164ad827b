#pragma once

#include <QColor>
#include <QImage>
#include <QRectF>

#include <string>

namespace velkor::platform {

class DisplayObject;
class Scene;

/// Renders `object` and its children alone (nothing else of the stage) into an image of `size` pixels.
/// `source` is the area to render, in the coordinates of the object's parent; it is scaled to fit the image
/// keeping its aspect and centred. The object is drawn even while hidden; its own alpha applies.
QImage renderToImage(DisplayObject& object, const QSize& size, const QRectF& source,
                     const QColor& background = Qt::transparent);

/// As above, with the object's bounding box (its children included) as the area.
QImage renderToImage(DisplayObject& object, const QSize& size);

/// Renders a scene's view over the canvas (0, 0, canvas size) at full opacity on black, as on a screen
/// of the canvas's shape.
QImage renderScene(Scene& scene, const QSizeF& canvas, const QSize& size);

/// Writes `image` as a PNG, replacing `path` atomically; false and a log line when it cannot.
bool savePng(const QImage& image, const std::string& path);

} // namespace velkor::platform
