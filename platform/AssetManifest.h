/*
 * Holds the compile-time table of artwork and sound files, with the pixel geometry needed to cut
 * sheets into frames. The image and sheet helpers build the entries, and a frame width of zero is
 * what separates a plain image from a sheet. findImageAsset scans the table by file name and hands
 * out pointers into it. Everything is constexpr, so entries can be looked up and checked during
 * compilation, and nothing is allocated or loaded here.
 */
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace velkor::platform {

/// One image file of the app's artwork at its base ("1x") size in pixels, which is also its size in
/// content units. Sheets add their frame size; frames are numbered from 1, row by row. Every file also
/// exists as "<name>@2x.png" at twice the pixel size.
struct ImageAsset
{
    // A view, not a copy: the text must outlive the entry. The table's entries use string
    // literals, which last for the whole program.
    std::string_view file;
    int width = 0;
    // Also fixes the number of rows in a sheet: height / frameHeight.
    int height = 0;
    int frameWidth = 0; ///< 0 for a plain image
    // Zero for a plain image, like the frame width, so test isSheet() before dividing by it.
    int frameHeight = 0;
    // In each sheet of the table this equals columns times rows, so no cell is left blank:
    // "abs.png" has 128 / 64 = 2 columns and 128 / 32 = 4 rows, giving 8 frames. It stays 0 for a
    // plain image.
    int frameCount = 0;

    // Only the frame width is tested, so an entry with a frame height or count but no width still
    // counts as a plain image.
    constexpr bool isSheet() const { return frameWidth > 0; }
    // The isSheet() test also guards the division against a zero width. "leds.png" gives 320 / 80
    // = 4 columns, so its frame 5 is the first one of the second row, with its top left at (0,
    // 80). The division drops any remainder, so a strip narrower than a frame at the right edge
    // adds no column.
    constexpr int columns() const { return isSheet() ? width / frameWidth : 1; }
};

namespace detail {
// Builds a plain entry; the zero frame fields make isSheet() false.
constexpr ImageAsset image(std::string_view file, int w, int h)
{
    return {file, w, h, 0, 0, 0};
}
// The sizes are five ints in a row, sheet size first and then one frame's size, so swapped
// arguments compile without complaint. The frame count is stored as given and is not checked
// against the grid.
constexpr ImageAsset sheet(std::string_view file, int w, int h, int fw, int fh, int frames)
{
    return {file, w, h, fw, fh, frames};
}
} // namespace detail

/// Every image the app loads. The artwork generator writes exactly these files; a test checks them.
inline constexpr auto kImageAssets = std::to_array<ImageAsset>({
    // Instruments
    detail::sheet("tyre.png", 256, 128, 128, 128, 2),
    detail::image("tyremask.png", 128, 128),
    detail::image("front_wheel.png", 60, 124),
    detail::image("wheel_red.png", 60, 124),
    detail::image("rear_wheel_white.png", 70, 130),
    detail::image("brakedisc.png", 64, 64),
    detail::image("shockabsorber.png", 64, 64),
    detail::image("cross.png", 64, 64),
    detail::image("fuel.png", 64, 64),
    detail::image("steeringwheel.png", 128, 128),
    detail::image("tacho.png", 512, 512),
    detail::image("tachoface.png", 512, 512),
    detail::image("tachoneedle.png", 512, 512),
    detail::image("digitalgearbox.png", 128, 128),
    detail::sheet("leds.png", 320, 160, 80, 80, 8),
    detail::image("line2.png", 8, 2),
    detail::image("line4.png", 8, 4),
    detail::image("line8.png", 8, 8),
    detail::image("kers.png", 32, 32),
    detail::image("oil_gauge.png", 208, 208),
    detail::image("water_gauge.png", 208, 208),
    detail::image("fuel_gauge.png", 208, 208),
    detail::image("needle.png", 208, 208),
    detail::image("oil_gauge2.png", 256, 256),
    detail::image("oil_gaugeface.png", 256, 256),
    detail::image("oil_gaugemarkings.png", 256, 256),
    detail::image("water_gauge2.png", 256, 256),
    detail::image("water_gaugeface.png", 256, 256),
    detail::image("water_gaugemarkings.png", 256, 256),
    detail::image("tbc.png", 151, 102),
    detail::image("whiteline.png", 32, 1),
    // Controls
    detail::image("arrow_down_32.png", 32, 32),
    detail::image("tick.png", 96, 96),
    detail::image("alert.png", 64, 64),
    detail::image("arrow.png", 64, 64),
    detail::sheet("checkboxes.png", 96, 32, 32, 32, 3),
    // Main menu and options
    detail::sheet("logos.png", 512, 512, 128, 128, 16),
    detail::image("treadbg.png", 1600, 1090),
    detail::image("mainmenu.png", 500, 300),
    detail::image("info.png", 32, 32),
    detail::image("arrow90.png", 32, 32),
    detail::image("ambergale.png", 256, 32),
    detail::image("cog.png", 64, 64),
    detail::image("user.png", 64, 64),
    detail::image("help.png", 64, 64),
    detail::image("sound.png", 64, 64),
    detail::image("duk_litehud.png", 400, 86),
    detail::image("duk_racepage.png", 400, 100),
    detail::sheet("optionMenuHeaders.png", 512, 512, 512, 32, 16),
    detail::sheet("optionMenuHeaders2.png", 512, 512, 512, 32, 16),
    detail::sheet("optionMenuItems.png", 512, 256, 512, 32, 8),
    detail::sheet("menu_toggle_text.png", 512, 256, 128, 32, 32),
    detail::sheet("page_toggle_text.png", 512, 128, 128, 32, 16),
    detail::sheet("timingGapOptions.png", 320, 64, 160, 16, 8),
    // Dashboard pages
    detail::sheet("shiftlights.png", 192, 128, 64, 64, 6),
    detail::image("carbonfibre.png", 960, 640),
    detail::image("dash_carbon.png", 230, 500),
    detail::image("dash_carbon_long.png", 300, 800),
    detail::image("dash_carbon_wide.png", 1024, 256),
    detail::image("dash_carbonbar.png", 12, 256),
    detail::sheet("sessionText.png", 256, 256, 256, 64, 4),
    detail::sheet("flags.png", 512, 256, 128, 128, 8),
    detail::image("fuel_stats_text.png", 256, 512),
    detail::image("fuel_stats_time_text.png", 256, 512),
    detail::image("aero_icon.png", 60, 64),
    detail::image("transmission_icon.png", 72, 72),
    detail::image("engine_icon.png", 64, 64),
    detail::image("raceboard.png", 208, 208),
    detail::image("lapboard.png", 208, 208),
    detail::sheet("abs.png", 128, 128, 64, 32, 8),
    detail::sheet("dash_symbols.png", 64, 64, 32, 32, 4),
    detail::image("digitalbox.png", 128, 128),
    detail::image("digitalboxwide.png", 256, 128),
    detail::image("drivetrain.png", 360, 650),
    detail::image("orb.png", 192, 192),
    detail::image("steering_ruler.png", 350, 8),
    detail::image("steering_arrow.png", 16, 16),
    detail::image("rotate.png", 64, 64),
    // Timing, graph and map pages
    detail::sheet("statusIcons.png", 64, 64, 32, 32, 4),
    detail::sheet("posupdown.png", 40, 20, 20, 20, 2),
    detail::image("padlock.png", 24, 24),
    detail::sheet("toggle_icons.png", 128, 128, 64, 64, 4),
    detail::image("whitebox.png", 64, 16),
    detail::image("no_map.png", 480, 320),
    detail::image("car_marker.png", 24, 24),
    detail::image("car_pin.png", 128, 64),
    detail::sheet("tracker.png", 128, 128, 64, 64, 4),
    detail::image("graphLine.png", 1920, 8),
    // Cloud account
    detail::image("brakediscbusy.png", 128, 128),
    detail::image("brakerotorbusy.png", 128, 128),
    detail::image("skip.png", 64, 64),
    detail::image("createuser.png", 64, 64),
    detail::image("login.png", 64, 64),
});

/// The two short sounds (16-bit mono PCM at 22050 Hz).
inline constexpr auto kSoundAssets = std::to_array<std::string_view>({"beep.wav", "beepfast.wav"});

/// The manifest entry of an image file ("tyre.png"), or nullptr.
constexpr const ImageAsset* findImageAsset(std::string_view file)
{
    // A linear scan in table order; if a name were listed twice, the first entry would win.
    for (const ImageAsset& asset : kImageAssets) {
        if (asset.file == file) {
            // Points into the table itself, so it stays valid for the whole program and must not
            // be deleted.
            return &asset;
        }
    }
    return nullptr;
}

} // namespace velkor::platform
