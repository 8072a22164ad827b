#pragma once

#include <array>
#include <string_view>

namespace velkor::platform {

/// A font file among the app's assets, with the label the font lists show for it.
struct FontAsset
{
    std::string_view label;
    std::string_view path; ///< relative to the asset directory, always under "fonts/"
};

/// The seven-segment digit face of the dial read-outs.
inline constexpr std::string_view kDigitFontPath = "fonts/dash2.ttf";
/// The rounded face of the dial captions ("rpm x 1000", "km/h").
inline constexpr std::string_view kCaptionFontPath = "fonts/ta_Comfortaa-Bold.ttf";
/// The square display face of the light HUD captions.
inline constexpr std::string_view kHudCaptionFontPath = "fonts/Gputeks-Bold.ttf";
/// The face of the printed dial scale numbers.
inline constexpr std::string_view kDialNumeralFontPath = "fonts/B612-Bold.otf";
/// The regular and bold system fonts: Liberation Sans, metric-compatible with the common sans faces the
/// layouts were drawn for, so a text takes the same width here as on the devices the pages were made for.
inline constexpr std::string_view kSystemFontPath = "fonts/LiberationSans-Regular.ttf";
inline constexpr std::string_view kSystemBoldFontPath = "fonts/LiberationSans-Bold.ttf";
/// A bold monospaced face (game tiles, map standings).
inline constexpr std::string_view kMonospaceFontPath = "fonts/SourceCodePro-Bold.ttf";

/// The font files of the font lists, in list order ("Font 01" to "Font 19").
inline constexpr auto kFontAssets = std::to_array<FontAsset>({
    {"Font 01", "fonts/Roboto-Bold.ttf"},
    {"Font 02", "fonts/RobotoCondensed-Bold.ttf"},
    {"Font 03", "fonts/Lato-Bold.ttf"},
    {"Font 04", "fonts/OpenSans-Bold.ttf"},
    {"Font 05", kDigitFontPath},
    {"Font 06", kCaptionFontPath},
    {"Font 07", kHudCaptionFontPath},
    {"Font 08", "fonts/Quicksand-Bold.ttf"},
    {"Font 09", "fonts/Cantarell-Bold.otf"},
    {"Font 10", "fonts/Dosis-Bold.otf"},
    {"Font 11", "fonts/LeagueSpartan-Bold.otf"},
    {"Font 12", "fonts/Cabin-Bold.otf"},
    {"Font 13", "fonts/Oxygen-Sans-Bold.ttf"},
    {"Font 14", "fonts/BetecknaGS-Bold.ttf"},
    {"Font 15", "fonts/Jura-Bold.otf"},
    {"Font 16", kDialNumeralFontPath},
    {"Font 17", kMonospaceFontPath},
    {"Font 18", "fonts/Hack-Bold.ttf"},
    {"Font 19", kSystemBoldFontPath},
});

/// Font files the build copies besides those of the font lists.
inline constexpr auto kExtraFontPaths = std::to_array<std::string_view>({kSystemFontPath});

} // namespace velkor::platform
