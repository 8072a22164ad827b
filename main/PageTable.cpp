/*
 * Builds one fixed table of the app's screens, in which a row pairs a scene name with its page
 * traits and a factory that makes the screen. The table is filled on the first call of pageTable()
 * and stays unchanged afterwards, so pageRow() can hand out pointers into it. Factories get the
 * services only when a screen is made, so building the table touches no service. The order of the
 * first six rows is meaningful, because it is the cycling order of the pages.
 */
#include "main/PageTable.h"

#include "analysis/GraphPage.h"
#include "analysis/MapPage.h"
#include "analysis/TimingPage.h"
#include "app/DataProcessor.h"
#include "app/SceneNames.h"
#include "cloud/ConfirmDevicePopup.h"
#include "cloud/LoginPage.h"
#include "cloud/VLCloudManager.h"
#include "dashboards/LiteHudPage.h"
#include "dashboards/RacePage.h"
#include "dashboards/VehiclePage.h"
#include "menu/MainMenuPage.h"
#include "menu/OptionsPage.h"
#include "menu/OptionsRelayScene.h"

#include <string>

namespace velkor {
namespace {

using screens::HubRegistration;
using screens::PageTraits;
using screens::ViewTiming;

/// A screen that takes no part in the hub and has no synchronous update at show.
PageTraits quietScreen(std::string_view scene, std::string logTag)
{
    PageTraits t;
    // The traits own a copy of the name, while the row itself keeps only a view, so the name
    // passed in must outlive the table.
    t.sceneName = std::string(scene);
    t.logTag = std::move(logTag);
    t.hub = HubRegistration::None;
    t.updateAtShow = false;
    return t;
}

// Differs from the race page in two timings: the view is shown before the redraw rather than at
// create, and an update runs at show.
PageTraits vehicleTraits()
{
    PageTraits t;
    t.sceneName = std::string(scenes::VehiclePage);
    t.logTag = "[VEHICLE]";
    t.optionsPageHint = PAGE_CAR;
    t.hub = HubRegistration::FromCreate;
    t.viewTiming = ViewTiming::ShowBeforeRedraw;
    t.updateAtShow = true;
    return t;
}

// Shares the hub registration and options hint of the vehicle page, but adds the half tyre wear
// flag and a settings key for its layout.
PageTraits raceTraits()
{
    PageTraits t;
    t.sceneName = std::string(scenes::RacePage);
    t.logTag = "[RACE]";
    t.optionsPageHint = PAGE_CAR;
    t.hub = HubRegistration::FromCreate;
    t.viewTiming = ViewTiming::AtCreate;
    t.updateAtShow = false;
    t.readsHalfTyreWear = true;
    t.layoutKey = keys::RacePageLayout;
    return t;
}

std::vector<PageRow> makeTable()
{
    // Adding a page to the cycle means placing its row among the first six at the wanted position;
    // rows after them are reached by name.
    std::vector<PageRow> rows;
    // The pages of the cycle, in cycling order.
    rows.push_back({scenes::VehiclePage, vehicleTraits(), [](AppServices& s, const PageTraits& traits) {
                        return std::make_unique<dashboards::VehiclePage>(dashboards::dashboardServices(s), traits);
                    }});
    rows.push_back({scenes::RacePage, raceTraits(), [](AppServices& s, const PageTraits& traits) {
                        return std::make_unique<dashboards::RacePage>(dashboards::dashboardServices(s), traits);
                    }});
    rows.push_back(
        {scenes::LiteHudPage, dashboards::LiteHudPage::pageTraits(), [](AppServices& s, const PageTraits& traits) {
             return std::make_unique<dashboards::LiteHudPage>(dashboards::dashboardServices(s), traits);
         }});
    rows.push_back(
        {scenes::TimingPage, analysis::TimingPage::pageTraits(), [](AppServices& s, const PageTraits& traits) {
             // The export callback binds the hub object itself, not the services parameter, so it
             // stays usable after the factory returns for as long as the hub lives.
             return std::make_unique<analysis::TimingPage>(
                 analysis::TimingPageServices{screens::screenServices(s), analysis::exportDeliveryParts(s), s.stage,
                                              nullptr, [&hub = s.hub] { hub.saveTelemetryToJSON(); }},
                 traits);
         }});
    rows.push_back({scenes::GraphPage, analysis::GraphPage::pageTraits(), [](AppServices& s, const PageTraits& traits) {
                        return std::make_unique<analysis::GraphPage>(screens::screenServices(s), traits);
                    }});
    rows.push_back({scenes::MapPage, analysis::MapPage::pageTraits(), [](AppServices& s, const PageTraits& traits) {
                        // The lambda reads the flag at each call, so the page follows later
                        // changes instead of keeping the value from when it was made.
                        analysis::MapPage::Cursor cursor{&s.cursor, [&g = s.globals] { return g.bCursorHidden; }};
                        return std::make_unique<analysis::MapPage>(screens::screenServices(s), traits,
                                                                   std::move(cursor));
                    }});
    // The other screens.
    rows.push_back({scenes::MainMenuPage, quietScreen(scenes::MainMenuPage, "[MAINMENU]"),
                    [](AppServices& s, const PageTraits&) { return std::make_unique<menu::MainMenuPage>(s); }});
    PageTraits login = quietScreen(scenes::LoginPage, "[LOGINPAGE]");
    // Every touch is consumed while shown, so none turns a page.
    login.touchHook = true;
    // The row takes a copy of the traits, so the touch hook has to be set before this line.
    rows.push_back({scenes::LoginPage, login, [](AppServices& s, const PageTraits& traits) {
                        return std::make_unique<cloud::LoginPage>(s, traits);
                    }});
    rows.push_back({scenes::ConfirmDevicePopup, quietScreen(scenes::ConfirmDevicePopup, "[confirmDevicePopup]"),
                    [](AppServices& s, const PageTraits& traits) {
                        cloud::DeviceRegistration registration;
                        // The cast gives null when the cloud service is another kind of manager;
                        // the popup is then still made, with a default registration.
                        if (auto* account = dynamic_cast<cloud::VLCloudManager*>(&s.cloud)) {
                            // The account is held as a raw pointer, so the cloud manager must
                            // outlive the popup.
                            registration = [account](UpdateReplyHandler done, const std::string& name, bool primary) {
                                account->ValidateDevice(std::move(done), name, primary);
                            };
                        }
                        return std::make_unique<cloud::ConfirmDevicePopup>(s, traits, std::move(registration));
                    }});
    rows.push_back({scenes::LoadingOptionsPage, quietScreen(scenes::LoadingOptionsPage, "[loadingOptionsPage]"),
                    [](AppServices& s, const PageTraits& traits) {
                        return std::make_unique<menu::OptionsRelayScene>(s, traits);
                    }});
    rows.push_back(
        {scenes::OptionsPage, quietScreen(scenes::OptionsPage, "[OptionsPage]"),
         [](AppServices& s, const PageTraits& traits) { return std::make_unique<menu::OptionsPage>(s, traits); }});
    return rows;
}

} // namespace

const std::vector<PageRow>& pageTable()
{
    // A local static is initialised once, on first use, even if several threads arrive together.
    // Being const, the vector never reallocates, which keeps row addresses valid until the program
    // ends.
    static const std::vector<PageRow> rows = makeTable();
    return rows;
}

// Searches from the top for an exact match of the name, so with two rows of one name the earlier
// would win. The caller must check for null and does not own the result.
const PageRow* pageRow(std::string_view scene)
{
    for (const PageRow& row : pageTable()) {
        if (row.scene == scene)
            return &row;
    }
    return nullptr;
}

} // namespace velkor
