#pragma once

#include "app/DeviceWindow.h"
#include "model/ScreenSleepControl.h"

namespace velkor {

namespace platform {
class StageWindow;
}

/// The desktop's window as the frame's device: window mode and cursor act on the stage window; a desktop has no
/// status bar, home indicator or safe area, and touch input is always on. Screen sleep is left to the desktop.
class StageWindowDevice : public DeviceWindow, public ScreenSleepControl
{
public:
    explicit StageWindowDevice(platform::StageWindow& window) : window_(window) {}

    void setStatusBarHidden(bool) override {}
    void setMultiTouch(bool) override {}
    void setHomeIndicatorAutoHide(bool) override {}
    SafeAreaInsets safeAreaInsets() const override { return {}; }
    void setFullScreen(bool fullScreen) override;
    void setCursorVisible(bool visible) override;
    void setSleepAllowed(bool) override {}

private:
    platform::StageWindow& window_;
};

} // namespace velkor
