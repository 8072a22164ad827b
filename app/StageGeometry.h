#pragma once

#include "app/DeviceWindow.h"
#include "app/FrameContext.h"

#include <QPointF>
#include <QSizeF>

namespace velkor {

/// How the canvas sits on the screen, in content units.
struct ScreenGeometry
{
    QSizeF canvas;            ///< the logical canvas
    QPointF screenOrigin;     ///< content position of the screen's top-left corner (0 or negative)
    QSizeF actualContentSize; ///< the whole screen
};

/// Computes the stage rectangle into `frame`: the whole screen on every platform, less the side safe-area insets on
/// iOS (where the home indicator is also set to hide by itself).
void computeStageRect(FrameContext& frame, const ScreenGeometry& screen, DeviceWindow& window);

} // namespace velkor
