#include "platform/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace velkor::platform {

Letterbox Letterbox::fit(const QSizeF& screen, const QSizeF& canvas)
{
    Letterbox box;
    box.actualContentSize = canvas;
    if (screen.width() <= 0 || screen.height() <= 0 || canvas.width() <= 0 || canvas.height() <= 0)
        return box;
    box.scale = std::min(screen.width() / canvas.width(), screen.height() / canvas.height());
    box.actualContentSize = QSizeF(screen.width() / box.scale, screen.height() / box.scale);
    // The canvas starts on a whole pixel, so what is drawn and what the origin says agree exactly; it sits at
    // most a fraction of a pixel above or left of the centre.
    const auto margin = [&](double screenPx, double canvasUnits) {
        return -std::floor((screenPx - canvasUnits * box.scale) / 2 + 1e-6) / box.scale;
    };
    box.screenOrigin = QPointF(margin(screen.width(), canvas.width()), margin(screen.height(), canvas.height()));
    return box;
}

} // namespace velkor::platform
