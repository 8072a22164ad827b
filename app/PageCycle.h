#pragma once

#include "app/SceneNavigator.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {

class ConfigManager;

/// Page scene name -> true while that page does no telemetry work. Pages keep a reference to it.
using PageFlags = std::map<std::string, bool, std::less<>>;

/// Cross-fade of a page step.
inline constexpr int PAGE_TURN_FADE_MS = 100;

/// The dashboard pages of the selected interface in cycling order, the page last gone to, and which pages are
/// hidden (skipped by the steps) or disabled (hidden with no button to jump to them).
class PageCycle
{
public:
    PageCycle(ConfigManager& config, SceneNavigator& scenes);

    /// The cycle of `interfaceCode`: five pages, and the map page for the map interfaces (otherwise it is marked
    /// disabled). The page index goes back to 0.
    void rebuild(int interfaceCode);

    /// Recomputes the disabled pages for the settings and `interfaceCode`.
    void updateDisabledPages(int interfaceCode);

    /// False when `pageName` is one of the six pages and its hide setting is on.
    bool validatePage(std::string_view pageName) const;

    /// The next (previous) page that is not hidden, with a cross-fade; nothing with fewer than two pages.
    void gotoNextPage();
    void gotoPrevPage();

    /// Jumps to the page of signal function 1..6 without a transition, hidden or not; false when the cycle has
    /// no such page.
    bool jumpTo(int func);

    /// No page of the cycle has been shown since (back to the menu).
    void resetIndex();

    const std::vector<std::string>& pages() const { return pages_; }
    int pageIndex() const { return index_; }
    const PageFlags& pageDisabled() const { return disabled_; }

private:
    void step(int direction);

    ConfigManager& config_;
    SceneNavigator& scenes_;
    std::vector<std::string> pages_;
    int index_ = 0;
    PageFlags disabled_;
};

} // namespace velkor
