#pragma once

#include <string>
#include <vector>

namespace velkor {

/// The safe-area insets of a phone's screen, in content units.
struct SafeAreaInsets
{
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
};

/// Window and device properties the frame sets: the window mode and cursor (desktop), the status bar, multi-touch
/// and home indicator (phones) and the safe-area insets. Tests inject a phone through FakeDeviceWindow.
class DeviceWindow
{
public:
    virtual ~DeviceWindow() = default;

    virtual void setStatusBarHidden(bool hidden) = 0;
    virtual void setMultiTouch(bool enabled) = 0;
    virtual void setHomeIndicatorAutoHide(bool autoHide) = 0;
    virtual SafeAreaInsets safeAreaInsets() const = 0;
    /// A normal window (false) or full screen (true).
    virtual void setFullScreen(bool fullScreen) = 0;
    virtual void setCursorVisible(bool visible) = 0;
};

/// Records every call; `insets` is what the device reports.
class FakeDeviceWindow : public DeviceWindow
{
public:
    void setStatusBarHidden(bool hidden) override { calls.push_back(hidden ? "statusBar hidden" : "statusBar shown"); }
    void setMultiTouch(bool enabled) override { calls.push_back(enabled ? "multiTouch on" : "multiTouch off"); }
    void setHomeIndicatorAutoHide(bool autoHide) override
    {
        calls.push_back(autoHide ? "homeIndicator autoHide" : "homeIndicator shown");
    }
    SafeAreaInsets safeAreaInsets() const override { return insets; }
    void setFullScreen(bool fullScreen) override { calls.push_back(fullScreen ? "fullScreen" : "normal"); }
    void setCursorVisible(bool visible) override
    {
        cursorVisible = visible;
        calls.push_back(visible ? "cursor shown" : "cursor hidden");
    }

    SafeAreaInsets insets;
    bool cursorVisible = true;
    std::vector<std::string> calls;
};

} // namespace velkor
