#pragma once

#include "app/PageCycle.h"
#include "app/PlatformInfo.h"
#include "platform/Font.h"
#include "platform/SoundService.h"

#include <optional>
#include <string>

namespace velkor {

/// The two shift-beep sounds, loaded once at start; 0 when a file could not be loaded.
struct AudioHandles
{
    platform::SoundId beepSoundA = 0; ///< "beep.wav"
    platform::SoundId beepSoundB = 0; ///< "beepfast.wav"
};

/// The frame globals every screen reads, made once by the start-up and handed down by reference. Screens and
/// widgets take the stage and the fonts when they are made; a reload makes them anew with the new values.
struct FrameContext
{
    /// The stage rectangle in content units: the visible area in which every scene lays itself out. A scene
    /// centres its view at (HALF_WIDTH + STAGE_LEFT, HALF_HEIGHT + STAGE_TOP).
    double STAGE_LEFT = 0;
    double STAGE_TOP = 0;
    double STAGE_WIDTH = 0;
    double STAGE_HEIGHT = 0;
    double HALF_WIDTH = 0;
    double HALF_HEIGHT = 0;

    /// Unset until the first screen load: controls made before it (the login page's) use the default font.
    std::optional<platform::Font> FONT_TEXT;
    std::optional<platform::Font> FONT_NUMERIC;
    std::optional<platform::Font> FONT_LAPTIMES;
    std::optional<platform::Font> FONT_GEAR;

    /// The player's name when a game sends none; the account settings replace it.
    std::string DEFAULT_PLAYER_NAME = "Player";
    AudioHandles AUDIO_HANDLES;
    /// Page scene name -> true while that page does no telemetry work. The frame's one table for the whole run
    /// (its values change in place); set by the start-up before any scene is made.
    const PageFlags* pageDisabled = nullptr;
    std::string degreeSymbol = "\u00B0";
    /// True while the frame keeps the mouse cursor hidden (desktop).
    bool bCursorHidden = false;

    PlatformInfo platform;
    std::string platformVersion;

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
    /// Where a scene puts the centre of its view.
    double centreX() const { return HALF_WIDTH + STAGE_LEFT; }
    double centreY() const { return HALF_HEIGHT + STAGE_TOP; }
    /// A font global, or the bold system font while it is unset.
    static platform::Font orDefault(const std::optional<platform::Font>& font)
    {
        return font.value_or(platform::Font::systemBold());
    }
    /// The entry of `page` in pageDisabled; false for a page it does not list.
    bool isPageDisabled(const std::string& page) const
    {
        if (pageDisabled == nullptr)
            return false;
        const auto it = pageDisabled->find(page);
        return it != pageDisabled->end() && it->second;
    }
};

} // namespace velkor
