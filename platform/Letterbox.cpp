#include "platform/Letterbox.h"

#include <algorithm>

namespace velkor::platform {

Letterbox Letterbox::fit(const QSizeF& screen, const QSizeF& canvas)
{
    Letterbox box;
    box.actualContentSize = canvas;
    if (screen.width() <= 0 || screen.height() <= 0 || canvas.width() <= 0 || canvas.height() <= 0)
        return box;
    box.scale = std::min(screen.width() / canvas.width(), screen.height() / canvas.height());
    box.actualContentSize = QSizeF(screen.width() / box.scale, screen.height() / box.scale);
    box.screenOrigin = QPointF((canvas.width() - box.actualContentSize.width()) / 2,
                               (canvas.height() - box.actualContentSize.height()) / 2);
    return box;
}

} // namespace velkor::platform
