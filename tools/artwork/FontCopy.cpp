/*
 * Fills an output folder with the fonts named by the platform's catalogue, taking them from where
 * Debian packages install them. A constant table maps a catalogue path to a system file and its
 * package, and the copy loop looks up one path at a time in it. A font that can't be supplied is
 * reported on stderr and skipped, so one gap doesn't stop the rest. Files that are already up to
 * date stay untouched but still count in the result.
 */
#include "tools/artwork/FontCopy.h"

#include "platform/FontCatalog.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace velkor::artwork {

namespace {

struct FontSource
{
    // Serves as the lookup key and as the target path below the output folder, so it must match
    // the catalogue's spelling exactly, including case.
    std::string_view asset;
    const char* file;
    const char* package; ///< named in the warning, so a missing install is easy to fix
};

// Where each font of the catalogue comes from (tools/deps.sh installs these packages).
constexpr auto kFontSources = std::to_array<FontSource>({
    {"fonts/Roboto-Bold.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf",
     "fonts-roboto-unhinted"},
    {"fonts/RobotoCondensed-Bold.ttf", "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
     "fonts-roboto-unhinted"},
    {"fonts/Lato-Bold.ttf", "/usr/share/fonts/truetype/lato/Lato-Bold.ttf", "fonts-lato"},
    {"fonts/OpenSans-Bold.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", "fonts-open-sans"},
    {platform::kDigitFontPath, "/usr/share/fonts/truetype/dseg/DSEG7Classic-Bold.ttf", "fonts-dseg"},
    {platform::kCaptionFontPath, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa"},
    {platform::kHudCaptionFontPath, "/usr/share/fonts/truetype/play/Play-Bold.ttf", "fonts-play"},
    {"fonts/Quicksand-Bold.ttf", "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", "fonts-quicksand"},
    {"fonts/Cantarell-Bold.otf", "/usr/share/fonts/opentype/cantarell/Cantarell-Bold.otf", "fonts-cantarell"},
    {"fonts/Dosis-Bold.otf", "/usr/share/fonts/opentype/dosis/Dosis-Bold.otf", "fonts-dosis"},
    {"fonts/LeagueSpartan-Bold.otf", "/usr/share/fonts/opentype/league-spartan/LeagueSpartan-Bold.otf",
     "fonts-league-spartan"},
    {"fonts/Cabin-Bold.otf", "/usr/share/fonts/opentype/cabin/Cabin-Bold.otf", "fonts-cabin"},
    {"fonts/Oxygen-Sans-Bold.ttf", "/usr/share/fonts/truetype/oxygen/Oxygen-Sans-Bold.ttf", "fonts-oxygen"},
    {"fonts/BetecknaGS-Bold.ttf", "/usr/share/fonts/truetype/beteckna/BetecknaGS-Bold.ttf", "fonts-beteckna"},
    {"fonts/Jura-Bold.otf", "/usr/share/fonts/opentype/jura/Jura-Bold.otf", "fonts-jura"},
    {platform::kDialNumeralFontPath, "/usr/share/fonts/opentype/b612/B612-Bold.otf", "fonts-b612"},
    // No Debian package ships Source Code Pro; JetBrains Mono Bold is the monospaced bold stand-in.
    {platform::kMonospaceFontPath, "/usr/share/fonts/truetype/jetbrains-mono/JetBrainsMono-Bold.ttf",
     "fonts-jetbrains-mono"},
    {"fonts/Hack-Bold.ttf", "/usr/share/fonts/truetype/hack/Hack-Bold.ttf", "fonts-hack"},
    {platform::kSystemBoldFontPath, "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
     "fonts-liberation2"},
    {platform::kSystemFontPath, "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
     "fonts-liberation2"},
});

// Scans from the top, so the first match wins. The pointer refers to the constant table and stays
// valid for the whole run; null means the table has no row for that path.
const FontSource* sourceOf(std::string_view asset)
{
    for (const FontSource& source : kFontSources) {
        if (source.asset == asset) {
            return &source;
        }
    }
    return nullptr;
}

} // namespace

int copyFonts(const QDir& out)
{
    std::vector<std::string_view> assets;
    for (const platform::FontAsset& font : platform::kFontAssets)
        assets.push_back(font.path);
    // A path present in both lists would be handled twice and counted twice, as the second pass
    // finds the file up to date.
    assets.insert(assets.end(), platform::kExtraFontPaths.begin(), platform::kExtraFontPaths.end());
    int copied = 0;
    for (const std::string_view path : assets) {
        // A string_view need not end in a zero byte, which %s relies on, so the path is first
        // copied into a string.
        const std::string asset(path);
        const FontSource* source = sourceOf(path);
        if (source == nullptr) {
            std::fprintf(stderr, "[ARTWORK] no source for %s\n", asset.c_str());
            continue;
        }
        // This just joins the two paths. QFile::copy creates no folders, so the fonts folder must
        // exist before the call.
        const QString target = out.filePath(QString::fromStdString(asset));
        const QFileInfo from(QString::fromUtf8(source->file));
        if (!from.exists()) {
            std::fprintf(stderr, "[ARTWORK] %s missing (install %s); %s falls back to the bold system font\n",
                         source->file, source->package, asset.c_str());
            // Drops a copy left by an earlier build, so the output doesn't keep a font whose
            // source is gone.
            QFile::remove(target);
            continue;
        }
        // Copy only when the source changed, so repeated builds leave the files alone.
        const QFileInfo to(target);
        // Both tests must hold: a source of equal size counts as changed if it is newer than the
        // copy.
        if (to.exists() && to.size() == from.size() && to.lastModified() >= from.lastModified()) {
            ++copied;
            continue;
        }
        // QFile::copy refuses to overwrite, so an outdated target has to go first.
        QFile::remove(target);
        if (QFile::copy(from.filePath(), target)) {
            ++copied;
        } else {
            std::fprintf(stderr, "[ARTWORK] cannot copy %s to %s\n", source->file, qPrintable(target));
        }
    }
    return copied;
}

} // namespace velkor::artwork
