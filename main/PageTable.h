#pragma once

#include "app/AppServices.h"
#include "screens/ScreenPage.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace velkor {

/// Makes one screen with its row's traits.
using PageFactory = std::function<std::unique_ptr<platform::Scene>(AppServices&, const screens::PageTraits&)>;

/// One screen of the app: its scene name, how it takes part in the page contract (hub registration, options page
/// hint, layouts, touch hook ...) and how it is made. A subsystem that lands changes its page's row.
struct PageRow
{
    std::string_view scene;
    screens::PageTraits traits;
    PageFactory make;
};

/// Every screen the app registers: the six pages of the cycle, the main menu, the login page, the options relay
/// and the options overlay.
const std::vector<PageRow>& pageTable();

/// The row of `scene`; null for a name without one.
const PageRow* pageRow(std::string_view scene);

} // namespace velkor
