/*
 * Keeps the page list of the selected interface and moves through it by steps or direct jumps.
 * rebuild fills the list, then updateDisabledPages derives the flags from the settings. Steps and
 * jumps share index_, which counts from 1 and is 0 after a rebuild; steps skip hidden pages, jumps
 * do not.
 */
#include "app/PageCycle.h"

#include "app/ConfigManager.h"
#include "app/GameInterfaces.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"

#include <array>

namespace velkor {
namespace {

/// One page of the cycle; its signal function is its position in the table.
struct PageRow
{
    std::string_view name;
    const keys::Toggle& hide;
    const keys::Value& padType;
    const char* disabledLog;
};

const std::array<PageRow, 6>& pageRows()
{
    static const std::array<PageRow, 6> rows = {{
        {scenes::VehiclePage, keys::HidePageVehicle, keys::VehiclePagePadType, "### VEHICLE PAGE DISABLED ###"},
        {scenes::RacePage, keys::HidePageRace, keys::RacePagePadType, "### RACE PAGE DISABLED ###"},
        {scenes::LiteHudPage, keys::HidePageLiteHud, keys::LiteHudPagePadType, "### LITE HUD PAGE DISABLED ###"},
        {scenes::TimingPage, keys::HidePageTiming, keys::TimingPagePadType, "### TIMING PAGE DISABLED ###"},
        {scenes::GraphPage, keys::HidePageGraph, keys::GraphPagePadType, "### GRAPH PAGE DISABLED ###"},
        {scenes::MapPage, keys::HidePageMap, keys::MapPagePadType, "### MAP PAGE DISABLED ###"},
    }};
    return rows;
}

// The map row has to stay last: loops below this index cover the five pages every interface has,
// and rebuild appends the map after them as function 6.
constexpr std::size_t kMapRow = 5;

} // namespace

PageCycle::PageCycle(ConfigManager& config, SceneNavigator& scenes) : config_(config), scenes_(scenes)
{
    // Every page gets an entry here, because later updates dereference find() without checking for
    // a missing key.
    for (const PageRow& row : pageRows()) {
        disabled_.emplace(std::string(row.name), false);
    }
}

void PageCycle::rebuild(int interfaceCode)
{
    pages_.clear();
    for (std::size_t i = 0; i < kMapRow; ++i) {
        pages_.emplace_back(pageRows()[i].name);
    }
    if (isMapInterface(interfaceCode)) {
        pages_.emplace_back(scenes::MapPage);
    } else {
        // The flag is only set here; updateDisabledPages has to run to clear it after a change to
        // an interface with a map.
        disabled_.find(scenes::MapPage)->second = true;
    }
    index_ = 0;
}

void PageCycle::updateDisabledPages(int interfaceCode)
{
    const bool hasMap = isMapInterface(interfaceCode);
    // A missing map counts as hidden. When all pages are hidden, steps still show them, so the
    // settings may then disable none.
    bool allHidden = config_.isOn(pageRows()[kMapRow].hide) || !hasMap;
    for (std::size_t i = 0; i < kMapRow; ++i) {
        allHidden = allHidden && config_.isOn(pageRows()[i].hide);
    }
    for (const PageRow& row : pageRows()) {
        const bool disabled = !allHidden && config_.isOn(row.hide) && config_.getValue(row.padType) == "";
        if (disabled) {
            logLine(row.disabledLog);
        }
        disabled_.find(row.name)->second = disabled;
    }
    if (!hasMap) {
        disabled_.find(scenes::MapPage)->second = true;
    }
}

bool PageCycle::validatePage(std::string_view pageName) const
{
    for (const PageRow& row : pageRows()) {
        if (row.name == pageName) {
            return !config_.isOn(row.hide);
        }
    }
    return true;
}

void PageCycle::step(int direction)
{
    const int count = static_cast<int>(pages_.size());
    if (count < 2) {
        return;
    }
    // When every page is hidden the loop runs out one place past the start, as if none were hidden.
    for (int tries = 0; tries <= count; ++tries) {
        // With six pages, forward from 6 gives 7 and wraps to 1, backward from 1 gives 0 and wraps
        // to 6. If all are hidden, the seven tries from page 2 end on page 3.
        index_ += direction;
        if (index_ > count) {
            index_ = 1;
        } else if (index_ <= 0) {
            index_ = count;
        }
        if (validatePage(pages_[static_cast<std::size_t>(index_ - 1)])) {
            break;
        }
    }
    const std::string page = pages_[static_cast<std::size_t>(index_ - 1)];
    scenes_.gotoScene(page, PAGE_TURN_FADE_MS);
}

void PageCycle::gotoNextPage()
{
    step(1);
}

void PageCycle::gotoPrevPage()
{
    step(-1);
}

bool PageCycle::jumpTo(int func)
{
    if (func < 1 || func > static_cast<int>(pages_.size())) {
        return false;
    }
    // Later steps continue from the jump target: after jumpTo(3), gotoNextPage tries page 4 first.
    index_ = func;
    const std::string page = pages_[static_cast<std::size_t>(func - 1)];
    logLine("[MAIN] processSignalFunc, changing to page " + page);
    scenes_.gotoScene(page, 0);
    return true;
}

void PageCycle::resetIndex()
{
    index_ = PAGE_FIRST;
}

} // namespace velkor
