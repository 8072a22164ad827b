/*
 * Builds plain and backlit dials by type name, passes telemetry to them and checks needle angles,
 * figures, colours and captions. The type name decides which parts a dial gets, and an unknown one
 * leaves an empty group that still accepts calls. The backlit tests add a settings store, which a
 * gauge reads on creation and again in updateOptions(), so a changed setting is followed by that
 * call.
 */
#include "WidgetFixture.h"

#include "app/ConfigManager.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_BacklitGauge.h"
#include "widgets/UIControl_Gauge.h"

#include <QTemporaryDir>

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

// The literal is in two pieces because a hex escape takes in every hex digit that follows: written
// as one, the C would be read as part of the number.
constexpr const char* kDegC = "\xC2\xB0"
                              "C";

using GaugeTest = testing::WidgetTest;

TEST_F(GaugeTest, MissingParentFails)
{
    EXPECT_EQ(UIControl_Gauge::create("oil", nullptr, context(), 0, 0), nullptr);
    EXPECT_EQ(UIControl_BacklitGauge::create("oil", nullptr, context(), 0, 0), nullptr);
}

TEST_F(GaugeTest, OilAndWaterNeedlesAndFigures)
{
    UIControl_Gauge* oil = UIControl_Gauge::create("oil", root, context(), 100, 200);
    UIControl_Gauge* water = UIControl_Gauge::create("water", root, context(), 0, 0);
    EXPECT_EQ(oil->pos(), QPointF(100, 200));
    EXPECT_EQ(oil->dial()->width(), 208);
    EXPECT_EQ(textOf(oil->valueText()), "--");
    EXPECT_EQ(oil->valueText()->pos(), QPointF(40, 32));
    EXPECT_EQ(oil->valueText()->color(), (Color{0.98, 0.94, 0.2, 1}));
    EXPECT_EQ(textOf(oil->unitCaption()), kDegC);
    EXPECT_EQ(oil->unitCaption()->pos(), QPointF(64, 16));
    EXPECT_EQ(oil->levelNeedle(), nullptr);

    // Both dials turn 0.45 degrees per kPa: 400 gives 180, and the water dial at half of that
    // gives 90. The angle is not limited, so 1000 gives 450, more than a full turn, and -20 gives
    // -9.
    struct Case
    {
        double kpa;
        double angle;
    } cases[] = {{400, 180}, {800, 360}, {0, 0}, {1000, 450}, {-20, -9}};
    for (const Case& c : cases) {
        telemetry.oilKPA = c.kpa;
        telemetry.waterKPA = c.kpa / 2;
        oil->update(telemetry);
        water->update(telemetry);
        EXPECT_DOUBLE_EQ(oil->needle()->rotation(), c.angle) << c.kpa;
        EXPECT_DOUBLE_EQ(water->needle()->rotation(), c.angle / 2) << c.kpa;
    }
    telemetry.oilTemp = 104.25;
    telemetry.waterTemp = 88;
    oil->update(telemetry);
    water->update(telemetry);
    EXPECT_EQ(textOf(oil->valueText()), "104.25");
    EXPECT_EQ(textOf(water->valueText()), "88");
    // The oil needle still stands at -9 from the loop's last case of -20 kPa.
    telemetry.oilKPA = std::nan("");
    oil->update(telemetry);
    EXPECT_DOUBLE_EQ(oil->needle()->rotation(), -9); // the needle stays

    oil->setUnitStr("\xC2\xB0"
                    "F");
    EXPECT_EQ(textOf(oil->unitCaption()), "\xC2\xB0"
                                          "F");
}

TEST_F(GaugeTest, FuelDialKeepsItsRatioWhenTheCapacityIsZero)
{
    UIControl_Gauge* fuel = UIControl_Gauge::create("fuel", root, context(), 0, 0);
    EXPECT_EQ(fuel->unitCaption(), nullptr);
    EXPECT_EQ(fuel->levelNeedle()->rotation(), 270);
    EXPECT_EQ(fuel->needle()->rotation(), 0);

    // No capacity has been seen yet, so the factor is still 0 and 40 litres do not move the needle
    // from 270.
    telemetry.fuelCap = 0;
    telemetry.fuelLevel = 40;
    fuel->update(telemetry);
    EXPECT_EQ(fuel->levelNeedle()->rotation(), 270);
    EXPECT_EQ(fuel->fuelRatio(), 0);

    telemetry.fuelCap = 60;
    telemetry.fuelLevel = 60;
    telemetry.fuelKPA = 400;
    fuel->update(telemetry);
    // fuelRatio() holds degrees per litre, here 90 / 60 = 1.5. The level needle turns back from
    // 270 by that much per litre, so a full tank gives 270 - 60 * 1.5 = 180.
    EXPECT_DOUBLE_EQ(fuel->levelNeedle()->rotation(), 180);
    EXPECT_DOUBLE_EQ(fuel->needle()->rotation(), 180);

    telemetry.fuelCap = 0;
    telemetry.fuelLevel = 30;
    fuel->update(telemetry);
    EXPECT_DOUBLE_EQ(fuel->fuelRatio(), 1.5);
    // The factor of 1.5 outlasts the zero capacity, so 30 litres give 270 - 45 = 225.
    EXPECT_DOUBLE_EQ(fuel->levelNeedle()->rotation(), 225);
}

TEST_F(GaugeTest, FuelFigureIsCutToOneDecimalBelow100Litres)
{
    UIControl_Gauge* fuel = UIControl_Gauge::create("fuel", root, context(), 0, 0);
    // Cutting keeps 99.96 at 99.9, where rounding would show 100.0. From 100 on the decimal goes
    // as well, so 123.7 shows 123.
    struct Case
    {
        double litres;
        const char* text;
    } cases[] = {{99.96, "99.9"}, {100, "100"}, {0, "0.0"}, {7.25, "7.2"}, {7, "7.0"}, {123.7, "123"}};
    for (const Case& c : cases) {
        telemetry.fuelLevel = c.litres;
        fuel->update(telemetry);
        EXPECT_EQ(textOf(fuel->valueText()), c.text);
    }
}

TEST_F(GaugeTest, UnknownTypeBuildsNothing)
{
    test::LogCapture log;
    // Unlike a null parent, a wrong type still yields a group, so a null check does not reveal it;
    // the log line and the missing children do.
    UIControl_Gauge* gauge = UIControl_Gauge::create("boost", root, context(), 0, 0);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->numChildren(), 0);
    EXPECT_TRUE(log.contains("boost"));
    gauge->update(telemetry);
    gauge->setUnitStr("x");
    // The plain gauge has a fuel dial, but the backlit one builds nothing for that name.
    UIControl_BacklitGauge* backlit = UIControl_BacklitGauge::create("fuel", root, context(), 0, 0);
    EXPECT_EQ(backlit->numChildren(), 0);
    backlit->update(telemetry);
}

TEST_F(GaugeTest, DestroyRemovesEveryElement)
{
    UIControl_Gauge* fuel = UIControl_Gauge::create("fuel", root, context(), 0, 0);
    UIControl_BacklitGauge* water = UIControl_BacklitGauge::create("water", root, context(), 0, 0);
    EXPECT_EQ(fuel->numChildren(), 4);
    EXPECT_EQ(water->numChildren(), 6);
    fuel->destroy();
    water->destroy();
    EXPECT_EQ(fuel->numChildren(), 0);
    EXPECT_EQ(water->numChildren(), 0);
    // These calls have to pass without the parts that destroy() removed.
    fuel->update(telemetry);
    water->update(telemetry);
    water->updateOptions();
}

class BacklitGaugeTest : public testing::WidgetTest
{
protected:
    // Copies the base context and points the copy at the fixture's own store, which is valid as
    // long as the fixture lives.
    WidgetContext withSettings()
    {
        WidgetContext ctx = context();
        ctx.settings = &config;
        return ctx;
    }

    // dir has to be declared before config, which takes its path on construction. Members are
    // destroyed in reverse, so the directory also outlives the store.
    QTemporaryDir dir;
    ConfigManager config{dir.path(), [] { return 0; }};
};

TEST_F(BacklitGaugeTest, ElementsOfTheOilDial)
{
    UIControl_BacklitGauge* oil = UIControl_BacklitGauge::create("oil", root, withSettings(), 10, 20);
    EXPECT_EQ(oil->pos(), QPointF(10, 20));
    EXPECT_EQ(oil->base()->width(), 256);
    EXPECT_EQ(oil->needle()->width(), 512);
    EXPECT_EQ(oil->needle()->xScale(), 0.4);
    EXPECT_EQ(textOf(oil->valueText()), "--");
    EXPECT_EQ(oil->valueText()->font(), platform::Font::file("fonts/dash2.ttf"));
    EXPECT_EQ(oil->valueText()->color(), (Color{0.96, 0.18, 0.16, 1}));
    EXPECT_EQ(oil->valueText()->pos(), QPointF(40, 32));
    telemetry.oilKPA = 400;
    telemetry.oilTemp = 97.5;
    oil->update(telemetry);
    EXPECT_EQ(oil->needle()->rotation(), 180);
    EXPECT_EQ(textOf(oil->valueText()), "97.5");
}

TEST_F(BacklitGaugeTest, ColourTable)
{
    // The markings turn opaque grey when red, green and blue are all 0.1, whatever the alpha; a
    // blue of 0.2 is enough to leave them transparent. A malformed setting is dropped as a whole:
    // the numbers beside "x" are not used, and the face is white.
    struct Case
    {
        nlohmann::json setting;
        Color face;
        Color markings;
    } cases[] = {
        {nullptr, {1, 1, 1, 1}, {1, 1, 1, 0}},
        {{0.1, 0.1, 0.1, 1}, {0.1, 0.1, 0.1, 1}, {0.7, 0.7, 0.72, 1}},
        {{0.1, 0.1, 0.1, 0.5}, {0.1, 0.1, 0.1, 0.5}, {0.7, 0.7, 0.72, 1}},
        {{0.1, 0.1, 0.2, 1}, {0.1, 0.1, 0.2, 1}, {1, 1, 1, 0}},
        {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 1, 0}},
        {"red", {1, 1, 1, 1}, {1, 1, 1, 0}},
        {{1, "x", 0, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}},
    };
    UIControl_BacklitGauge* water = UIControl_BacklitGauge::create("water", root, withSettings(), 0, 0);
    for (const Case& c : cases) {
        config.setValue(keys::AnalogGaugeColor, c.setting);
        water->updateOptions();
        EXPECT_EQ(water->faceColour(), c.face) << c.setting.dump();
        EXPECT_EQ(water->face()->tint(), c.face) << c.setting.dump();
        EXPECT_EQ(water->markingsColour(), c.markings) << c.setting.dump();
        EXPECT_EQ(water->markings()->tint(), c.markings) << c.setting.dump();
    }
}

TEST_F(BacklitGaugeTest, StoredColourAndUnitShowAtOnce)
{
    config.setValue(keys::AnalogGaugeColor, {0.1, 0.1, 0.1, 1});
    config.setToggle(keys::UseDegF, true);
    UIControl_BacklitGauge* oil = UIControl_BacklitGauge::create("oil", root, withSettings(), 0, 0);
    // No updateOptions() call comes before this, so create() itself has read the stored colour and
    // unit.
    EXPECT_EQ(oil->markingsColour(), (Color{0.7, 0.7, 0.72, 1}));
    EXPECT_EQ(textOf(oil->unitCaption()), "\xC2\xB0"
                                          "F");
    config.setToggle(keys::UseDegF, false);
    oil->updateOptions();
    EXPECT_EQ(textOf(oil->unitCaption()), kDegC);
}

TEST_F(BacklitGaugeTest, WithoutASettingsStoreTheDialIsWhiteInCelsius)
{
    UIControl_BacklitGauge* oil = UIControl_BacklitGauge::create("oil", root, context(), 0, 0);
    EXPECT_EQ(oil->faceColour(), (Color{1, 1, 1, 1}));
    EXPECT_EQ(textOf(oil->unitCaption()), kDegC);
}

} // namespace
} // namespace velkor::widgets
