/*
 * Builds a scene of one painted object: a bordered dark canvas with a centred word.
 */
#include "platform/PlaceholderScene.h"

#include "platform/PaintedObject.h"

#include <QFont>

namespace velkor::platform {

void PlaceholderScene::create(const nlohmann::json&)
{
    const double w = canvas_.width();
    const double h = canvas_.height();
    view().setPosition(w / 2, h / 2);
    // The box lies around the view's origin, which now sits at the canvas centre.
    new PaintedObject(&view(), QRectF(-w / 2, -h / 2, w, h), [](QPainter& p, const QRectF& r) {
        p.fillRect(r, QColor::fromRgbF(0.08f, 0.08f, 0.1f));
        p.setPen(QPen(QColor::fromRgbF(0.98f, 0.94f, 0.2f), 4));
        // Inset by half the pen's width, keeping the border inside the bounds.
        p.drawRect(r.adjusted(2, 2, -2, -2));
        QFont font;
        font.setBold(true);
        font.setPixelSize(72);
        p.setFont(font);
        p.drawText(r, Qt::AlignCenter, QStringLiteral("VELKOR"));
    });
}

} // namespace velkor::platform
