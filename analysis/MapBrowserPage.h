#pragma once

#include "analysis/MapPage.h"

#include <deque>
#include <string>

namespace velkor::platform {
class DisplayLine;
}

namespace velkor::analysis {

/// The developer's track map browser "testPage": the map page showing the files of the Project CARS 2 map folder
/// one after another, whatever track the model reports. The folder is listed once at create; every load (show
/// "did", a tap on the cog, DataInit and each accepted DataUpdate) takes the next file, until none is left and the
/// no-map picture shows. The outline is one line stroked with "line8.png" over a joker lap drawn the same way. The
/// cog opens no options here, and the zoom slider works on every platform. It reads and writes the map page's
/// settings, so view and zoom changes carry over.
class MapBrowserPage : public MapPage
{
public:
    /// The folder listed, in the resource directory.
    static constexpr const char* kMapFolder = "maps/pcars2/";
    static constexpr double kJokerNarrower = 4;

    MapBrowserPage(screens::ScreenServices services, screens::PageTraits traits, Cursor cursor);
    ~MapBrowserPage() override;

    /// The map page's traits under the browser's log tag; the gates stay the map page's.
    static screens::PageTraits pageTraits();

    /// Shows the next listed file (or the no-map state when none is left).
    void loadNextMap();

    /// The names still to show, in listing order.
    const std::deque<std::string>& mapList() const { return mapList_; }
    /// The name of the file shown last; empty before the first load and once the list is used up.
    const std::string& shownFile() const { return shownFile_; }
    platform::DisplayLine* outline() const { return outline_; }
    platform::DisplayLine* jokerLine() const { return joker_; }

protected:
    void loadMap(Telemetry& telemetry) override;
    void buildPage() override;
    void didShow() override;

private:
    void listMaps();
    void removeLines();

    std::deque<std::string> mapList_;
    std::string shownFile_;
    platform::DisplayLine* outline_ = nullptr;
    platform::DisplayLine* joker_ = nullptr;
};

} // namespace velkor::analysis
