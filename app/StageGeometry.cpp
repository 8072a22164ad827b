#include "app/StageGeometry.h"

#include "base/Log.h"

namespace velkor {

void computeStageRect(FrameContext& frame, const ScreenGeometry& screen, DeviceWindow& window)
{
    if (frame.platform.isIos()) {
        window.setHomeIndicatorAutoHide(true);
        logLine("Setting iOS Home Indicator to Auto Hide");
        // Top and bottom insets are ignored: the app runs in landscape, where only the sides are cut.
        const SafeAreaInsets insets = window.safeAreaInsets();
        frame.setStage(screen.screenOrigin.x() + insets.left, screen.screenOrigin.y(),
                       screen.actualContentSize.width() - (insets.left + insets.right),
                       screen.actualContentSize.height());
        return;
    }
    const double left = screen.screenOrigin.x();
    const double top = screen.screenOrigin.y();
    frame.setStage(left, top, screen.canvas.width() - 2 * left, screen.canvas.height() - 2 * top);
}

} // namespace velkor
