/*
 * Shows vector map files one after another in place of the current track. The folder listing fills
 * a queue once, and each load takes the name at its front, reads and parses that file and hands
 * the result to the map view, whose callback draws the outline and the joker lap as stroked lines.
 * Loads triggered by telemetry, by showing the page and by taps all draw on the same queue, so a
 * name is shown once.
 */
#include "analysis/MapBrowserPage.h"

#include "analysis/AssetMapSource.h"
#include "analysis/mapfiles/VectorMap.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"

#include <algorithm>

namespace velkor::analysis {

namespace {

constexpr platform::Color kOutlineColour{1, 1, 1, 1};
constexpr platform::Color kJokerColour{0.6, 0.6, 1, 1};
const QString kStrokeImage = QStringLiteral("line8.png");

} // namespace

MapBrowserPage::MapBrowserPage(screens::ScreenServices services, screens::PageTraits traits, Cursor cursor)
    : MapPage(std::move(services), std::move(traits), std::move(cursor))
{}

MapBrowserPage::~MapBrowserPage() = default;

screens::PageTraits MapBrowserPage::pageTraits()
{
    screens::PageTraits t = MapPage::pageTraits();
    // The scene name stays the map page's: it is the entry of the disabled gate the browser shares.
    t.logTag = "[" + std::string(scenes::TestPage) + "]";
    return t;
}

void MapBrowserPage::buildPage()
{
    listMaps();
    MapPage::buildPage();
    // The cog loads the next file instead of opening the options.
    setOptionsIcon(nullptr);
    // Follows the base build, which sets the slider flag from the platform and would otherwise
    // overwrite this.
    enableSliderEverywhere();
}

void MapBrowserPage::listMaps()
{
    const std::optional<QStringList> entries = services().display.assets().list(QString::fromUtf8(kMapFolder));
    // A failed listing leaves the queue empty, so the first load goes straight to the no-map
    // state.
    if (!entries) {
        logLine(std::string("[MAP] - Could not list the map folder ") + kMapFolder + "; no maps to show");
        return;
    }
    for (const QString& entry : *entries) {
        if (!entry.endsWith(QStringLiteral(".vmap")))
            continue;
        mapList_.push_back(entry.toStdString());
        logLine("Found file: " + mapList_.back());
    }
}

void MapBrowserPage::didShow()
{
    MapPage::didShow();
    if (platform::DisplayImage* icon = cog()) {
        // Acts on the end of a touch, so one tap advances one file, and lasts until the page
        // hides, so each show subscribes again.
        subscriptions().touch(screens::Until::Hide, icon, [this](platform::TouchEvent& event) {
            if (event.phase == platform::TouchPhase::Ended)
                loadNextMap();
            return true;
        });
    }
    loadNextMap();
}

void MapBrowserPage::loadMap(Telemetry& telemetry)
{
    (void)telemetry;
    loadNextMap();
}

void MapBrowserPage::removeLines()
{
    // Walks the addresses of the members, so that each pointer is cleared along with its line.
    for (platform::DisplayLine** line : {&outline_, &joker_}) {
        if (*line != nullptr)
            (*line)->removeSelf();
        *line = nullptr;
    }
}

void MapBrowserPage::loadNextMap()
{
    // Done before reading, so a file that fails or has no outline leaves both pointers null
    // instead of the previous map's lines.
    removeLines();
    std::optional<mapfiles::VectorMap> map;
    shownFile_.clear();
    if (!mapList_.empty()) {
        shownFile_ = mapList_.front();
        // Taken off before the file is read, so an unreadable file is passed over and not tried
        // again.
        mapList_.pop_front();
        const std::string relative = std::string(kMapFolder) + shownFile_;
        logLine("[MAP] - Showing map file " + relative);
        const auto text = AssetMapSource(services().display.assets()).read(relative);
        if (text)
            map = mapfiles::parseVectorMap(*text, relative);
        else
            logLine("Could not open vector map " + relative + " for load!");
    }

    const platform::DisplayContext& display = services().display;
    platform::DisplayGroup* layer = trackMap().mapLayer();
    // Needs at least two points, because the line is created from the first two; both callers
    // check this.
    auto stroke = [&](const std::vector<mapfiles::MapPoint>& points, double width, const platform::Color& colour,
                      int index) {
        auto* line = new platform::DisplayLine(layer, points[0].x, points[0].z, points[1].x, points[1].z);
        for (std::size_t i = 2; i < points.size(); ++i)
            line->append(points[i].x, points[i].z);
        line->setStrokeWidth(width);
        line->setStrokeColor(colour);
        line->setStrokeImage(display, kStrokeImage);
        layer->insert(index, line);
        return line;
    };
    trackMap().showListedMap(map ? &*map : nullptr, [&](const mapfiles::MapLayout& layout) {
        // Back to front: the joker lap, the outline, then everything else of the map layer.
        int next = 0;
        // A width of 10 gives a joker line of 6, and widths under 4 give 0. When a joker is drawn
        // the outline goes in at index 1, otherwise at 0.
        if (layout.joker.size() >= 2)
            joker_ = stroke(layout.joker, std::max(0.0, layout.width - kJokerNarrower), kJokerColour, next++);
        if (layout.outline.size() >= 2)
            outline_ = stroke(layout.outline, layout.width, kOutlineColour, next);
    });
}

} // namespace velkor::analysis
