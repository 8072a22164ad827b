// The typed settings table: every key once, each default of its type and inside its range or choices, and the
// places the options overlay shows them.

#include "model/SettingsKeys.h"
#include "model/SettingsView.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace velkor::keys {
namespace {

TEST(SettingsTableTest, EveryKeyOnceWithADefaultOfItsType)
{
    std::set<std::string_view> names;
    // A failure inside the loop is printed together with the key's name, which the bare
    // comparisons would not show.
    for (const SettingSpec& s : settingsTable()) {
        SCOPED_TRACE(std::string(s.name));
        EXPECT_FALSE(s.name.empty());
        EXPECT_TRUE(names.insert(s.name).second) << "listed twice";
        // A null fallback means the setting has no default, so both the type check here and the
        // choices check below leave it out.
        if (!s.fallback.is_null()) {
            EXPECT_TRUE(hasType(s, s.fallback)) << s.fallback.dump();
        }
        // This compares two booleans, so it fails both ways: for a toggle with a default that
        // lacks the flag, and for a number, a text or a toggle without a default that carries it.
        EXPECT_EQ(s.storedOnFirstRead, s.type == SettingType::Toggle && !s.fallback.is_null());
        if (s.range) {
            EXPECT_EQ(s.type, SettingType::Number);
            EXPECT_LT(s.range->min, s.range->max);
            EXPECT_GT(s.range->step, 0);
        }
        if (!s.choices.empty() && !s.fallback.is_null()) {
            bool listed = false;
            for (const Choice& c : s.choices)
                listed = listed || c.value == s.fallback;
            EXPECT_TRUE(listed) << "the default is one of the choices";
        }
        EXPECT_GE(s.place.tab, 0);
        EXPECT_LE(s.place.tab, 6);
        // Tab 0 stands for "not on a tab". Tab 3 without a label fails, and so does tab 0 with
        // one.
        EXPECT_EQ(s.place.tab != 0, !s.place.label.empty()) << "a key on a tab has a label, and only then";
    }
    EXPECT_EQ(findSetting("useMph"), findSetting(UseMph.name));
    EXPECT_EQ(findSetting("PortOverride_Interface7"), nullptr) << "names built at run time are not listed";
}

TEST(SettingsTableTest, TheOptionsOverlaysDefaultsAndRanges)
{
    struct Case
    {
        // The case refers to the key constant itself, so the expected values are tied to the key
        // the program uses and not to a second spelling of its name.
        const Value& key;
        double fallback, min, max, step;
        int tab;
    };
    // The settings an empty file shows; a stored zoom or marker is the slider's percent divided by 100, so the
    // marker default 2 lies above its slider (which shows it at its end).
    const Case cases[] = {
        {ShiftIndicatorBGBrightness, 40, 0, 100, 5, 3},
        {FuelWarningLapsLeft, 5, 1, 10, 1, 3},
        {FuelCriticalLapsLeft, 2, 1, 10, 1, 3},
        {MapMinAutoSpeed, 30, 0, 100, 5, 4},
        {MapMaxAutoSpeed, 80, 0, 100, 5, 4},
        {MapMaxAutoZoom, 4, 0.2, 4, 0.1, 4},
        {MapMinAutoZoom, 2, 0.2, 4, 0.1, 4},
        {MapMaxAutoMarker, 2, 0.2, 1.5, 0.1, 4},
        {MapMinAutoMarker, 1, 0.2, 1.5, 0.1, 4},
        {DeviceGroup, 0, 0, 3, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.name);
        const SettingSpec* s = findSetting(c.key.name);
        ASSERT_NE(s, nullptr);
        // The JSON library compares integers and floating-point numbers by value, so a fallback
        // stored as the integer 40 equals 40.0 here.
        EXPECT_EQ(s->fallback, nlohmann::json(c.fallback));
        // Stops the test before an empty range would be dereferenced.
        ASSERT_TRUE(s->range.has_value());
        EXPECT_DOUBLE_EQ(s->range->min, c.min);
        EXPECT_DOUBLE_EQ(s->range->max, c.max);
        EXPECT_DOUBLE_EQ(s->range->step, c.step);
        EXPECT_EQ(s->place.tab, c.tab);
    }
    const SettingSpec* gap = findSetting(ShowGapRelativeTo.name);
    ASSERT_NE(gap, nullptr);
    // The size must hold before index 3 is read, hence ASSERT and not EXPECT.
    ASSERT_EQ(gap->choices.size(), 4u);
    EXPECT_EQ(gap->choices[3].label, "theoretical best");
    EXPECT_EQ(findSetting(UDPCompatibilityMode.name)->place.label, "UDP Keep Alive");
    EXPECT_EQ(findSetting(LegacyNetworkMode.name)->place.label, "Legacy NetCode");
    EXPECT_TRUE(findSetting(HalfTyreWear.name)->storedOnFirstRead);
    EXPECT_FALSE(findSetting(HidePageMap.name)->storedOnFirstRead);
}

TEST(SettingsTableTest, TypesOfStoredValues)
{
    const SettingSpec& colour = *findSetting(AnalogGaugeColor.name);
    // A colour is an array of four numbers. The same array with three is refused, as is a colour
    // name.
    EXPECT_TRUE(hasType(colour, nlohmann::json::array({0.1, 0.1, 0.1, 1})));
    EXPECT_FALSE(hasType(colour, nlohmann::json::array({0.1, 0.1, 0.1})));
    EXPECT_FALSE(hasType(colour, "white"));
    EXPECT_TRUE(hasType(*findSetting(NextPagePadValue.name), "space")) << "a key name of a \"Keyboard\" pair";
    // The same setting takes text or a number, so code reading it must be ready for both.
    EXPECT_TRUE(hasType(*findSetting(NextPagePadValue.name), 16));
    EXPECT_FALSE(hasType(*findSetting(FontText.name), 3));
    // The type check accepts the number 0 for a toggle, and reading it gives true, as the view
    // test below shows.
    EXPECT_TRUE(hasType(*findSetting(UseMph.name), 0)) << "any stored toggle counts";
}

/// A view over a map, as the widgets see the store.
class MapView : public SettingsView
{
public:
    using SettingsView::getValue;
    // The using-declaration above keeps the base's other getValue overloads visible. Without it
    // this override would hide them, and view.getValue(RacePageLayout) would not compile.
    nlohmann::json getValue(std::string_view name, const nlohmann::json& fallback) const override
    {
        const auto it = values.find(std::string(name));
        // Only a missing name yields the fallback; a stored null is returned as null.
        return it == values.end() ? fallback : it->second;
    }
    std::map<std::string, nlohmann::json> values;
};

TEST(SettingsTableTest, AViewReadsTogglesAndValuesWithTheirDefaults)
{
    MapView view;
    EXPECT_FALSE(view.toggle(UseMph));
    EXPECT_FALSE(view.toggle(HalfTyreWear)) << "its default, without storing it";
    EXPECT_EQ(view.getValue(RacePageLayout), 2);
    view.values["useMph"] = 0;
    // The stored 0 is a number, neither false nor null, so the toggle is on. Converting it as C++
    // converts an int would turn it off.
    EXPECT_TRUE(view.toggle(UseMph)) << "the stored-toggle rule: only false and nothing are off";
    view.values["RacePageLayout"] = 1;
    EXPECT_EQ(view.getValue(RacePageLayout), 1);
}

} // namespace
} // namespace velkor::keys
