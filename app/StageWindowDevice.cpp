/*
 * Turns the device interface's full-screen flag into one of two stage window modes and passes
 * cursor visibility straight through.
 */
#include "app/StageWindowDevice.h"

#include "platform/StageWindow.h"

namespace velkor {

void StageWindowDevice::setFullScreen(bool fullScreen)
{
    window_.setWindowMode(fullScreen ? platform::WindowMode::FullScreen : platform::WindowMode::Normal);
}

void StageWindowDevice::setCursorVisible(bool visible)
{
    window_.setCursorVisible(visible);
}

} // namespace velkor
