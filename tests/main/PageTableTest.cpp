// The page table: one row per screen, the cycle's pages in cycling order, and the page contract each page takes
// part in (its hint for the options overlay, when it hears the hub, swipes and layout signals).

#include "main/PageTable.h"
#include "app/SceneNames.h"
#include "app/ScreenLoader.h"
#include "model/Constants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velkor {
namespace {

using screens::HubRegistration;

// Checks the static table of pages against the scene names and the expected traits, without
// starting an app. The first test covers the table as a whole: unique scenes, a maker in each row,
// lookup by name and the order of the leading rows. The second looks up eight pages and compares
// their traits with a list of expected values.
TEST(PageTableTest, OneRowPerScreenAndTheCycleInOrder)
{
    std::set<std::string_view> scenes;
    for (const PageRow& row : pageTable()) {
        EXPECT_TRUE(scenes.insert(row.scene).second) << row.scene << " twice";
        EXPECT_EQ(row.traits.sceneName, row.scene) << "the page's entry in pageDisabled is its scene name";
        EXPECT_TRUE(row.make) << row.scene;
    }
    for (std::string_view scene :
         {scenes::MainMenuPage, scenes::LoginPage, scenes::LoadingOptionsPage, scenes::OptionsPage})
        EXPECT_NE(pageRow(scene), nullptr) << scene;
    // Stops the test before the loop below could index past the end of a shorter table.
    ASSERT_GE(pageTable().size(), DASHBOARD_SCENES.size());
    for (std::size_t i = 0; i < DASHBOARD_SCENES.size(); ++i)
        EXPECT_EQ(pageTable()[i].scene, DASHBOARD_SCENES[i]) << "the cycle's pages come first, in cycling order";
    EXPECT_EQ(pageRow("nonePage"), nullptr);
}

TEST(PageTableTest, EachPagesPartInThePageContract)
{
    // The two flags hold behaviour rather than single traits, as each can be met in two ways.
    struct Case
    {
        std::string_view scene;
        int hint;
        HubRegistration hub;
        bool swipes;
        bool layoutSignals;
    };
    const Case cases[] = {
        {scenes::VehiclePage, PAGE_CAR, HubRegistration::FromCreate, false, false},
        {scenes::RacePage, PAGE_CAR, HubRegistration::FromCreate, true, true},
        {scenes::LiteHudPage, PAGE_LITEHUD, HubRegistration::WhileShown, true, true},
        {scenes::TimingPage, PAGE_TIMING, HubRegistration::FromCreate, true, true},
        {scenes::GraphPage, PAGE_GRAPH, HubRegistration::FromCreate, true, false},
        {scenes::MapPage, PAGE_MAP, HubRegistration::FromCreate, true, true},
        {scenes::MainMenuPage, PAGE_CAR, HubRegistration::None, false, false},
        {scenes::LoginPage, PAGE_CAR, HubRegistration::None, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scene));
        const PageRow* row = pageRow(c.scene);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->traits.optionsPageHint, c.hint);
        EXPECT_EQ(row->traits.hub, c.hub);
        // A layout key satisfies both this check and the next one. GraphPage expects swipes but no
        // layout signals, so it must have the touch hook and no layout key; VehiclePage expects
        // neither, so all three traits must be off.
        EXPECT_EQ(row->traits.touchHook || row->traits.layoutKey.has_value(), c.swipes);
        EXPECT_EQ(row->traits.signalsWhileShown || row->traits.layoutKey.has_value(), c.layoutSignals);
    }
}

} // namespace
} // namespace velkor
