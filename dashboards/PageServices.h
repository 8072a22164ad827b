#pragma once

#include "app/PageCycle.h"
#include "app/PlatformInfo.h"
#include "platform/SoundService.h"
#include "widgets/WidgetContext.h"

#include <string>
#include <string_view>

namespace velkor {
class ConfigManager;
class Frame;
class TelemetryHub;
} // namespace velkor

namespace velkor::platform {
class DisplayContext;
class Input;
class SceneManager;
class TimeSource;
class Transitions;
} // namespace velkor::platform

namespace velkor::dashboards {

/// The two shift-beep sounds loaded at start; 0 when a file could not be loaded.
struct BeepSounds
{
    platform::SoundId beepSoundA = 0; ///< "beep.wav"
    platform::SoundId beepSoundB = 0; ///< "beepfast.wav"
};

/// The frame globals a dashboard page reads. A page copies them when it is made (the stage and the fonts only
/// change through a rebuild of every screen); `pageDisabled` points at the frame's one table, whose values change
/// in place, so the page always reads its current entry.
struct PageGlobals
{
    double STAGE_LEFT = 0;
    double STAGE_TOP = 0;
    double STAGE_WIDTH = 960;
    double STAGE_HEIGHT = 640;
    double HALF_WIDTH = 480;
    double HALF_HEIGHT = 320;
    widgets::WidgetFonts fonts{};
    BeepSounds AUDIO_HANDLES{};
    const PageFlags* pageDisabled = nullptr;
    std::string degreeSymbol = "\u00B0";
    PlatformInfo platform{};

    /// Sets the stage rectangle and its halves.
    void setStage(double left, double top, double width, double height)
    {
        STAGE_LEFT = left;
        STAGE_TOP = top;
        STAGE_WIDTH = width;
        STAGE_HEIGHT = height;
        HALF_WIDTH = width * 0.5;
        HALF_HEIGHT = height * 0.5;
    }
    /// Where a page puts the centre of its view.
    double centreX() const { return HALF_WIDTH + STAGE_LEFT; }
    double centreY() const { return HALF_HEIGHT + STAGE_TOP; }
    /// The entry of `page` in pageDisabled; false for a page it does not list.
    bool isPageDisabled(std::string_view page) const
    {
        if (pageDisabled == nullptr)
            return false;
        const auto it = pageDisabled->find(page);
        return it != pageDisabled->end() && it->second;
    }
};

/// What a dashboard page works with: the settings store, the hub's registries, the frame (selected interface and
/// touch hook), the scene manager (options overlay), input (the desktop mouse), time, transitions, sounds and the
/// display. Every reference must outlive the page.
struct DashboardServices
{
    ConfigManager& config;
    TelemetryHub& hub;
    Frame& frame;
    platform::SceneManager& scenes;
    platform::Input& input;
    platform::TimeSource& time;
    platform::Transitions& transitions;
    platform::SoundService& sounds;
    const platform::DisplayContext& display;
    PageGlobals globals;
};

} // namespace velkor::dashboards
