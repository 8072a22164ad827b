#pragma once

namespace velkor {

/// The device's screen-sleep timer, served by the platform.
class ScreenSleepControl
{
public:
    virtual ~ScreenSleepControl() = default;

    /// true gives screen sleep back to the system; false keeps the screen awake.
    virtual void setSleepAllowed(bool allowed) = 0;
};

} // namespace velkor
