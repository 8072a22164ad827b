/*
 * Checks a speed dial through its needle angle, texts, colours and counters of scale work. A dial
 * with a 228 degree sweep is made for each test, and further dials are made once the configuration
 * has been changed, because unit and face colour are read at creation. One counter rises when the
 * scale is built and another when its layer is drawn, which separates a recolour from a rebuild.
 */
#include "InstrumentFixture.h"

#include "platform/DisplayImage.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Speedo.h"

namespace velkor::widgets {
namespace {

using testing::textOf;

class SpeedoTest : public testing::InstrumentTest
{
protected:
    UIControl_Speedo* make(double sweep = UIControl_Speedo::kDefaultSweep)
    {
        return UIControl_Speedo::create(root, instrumentContext(), 100, 50, sweep);
    }

    // Acts on whichever dial the speedo member points at, so a test can aim it at another one.
    double needleAt(int speed)
    {
        telemetry.speed = speed;
        speedo->update(telemetry);
        return speedo->needle()->rotation();
    }

    // Made while the fixture is constructed, before the test body changes any setting, so it
    // starts in km/h.
    UIControl_Speedo* speedo = make(228);
};

TEST_F(SpeedoTest, MissingParentFailsWithALogLine)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_Speedo::create(nullptr, instrumentContext(), 0, 0), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(SpeedoTest, KilometresUnlessMphIsOnAndNothingIsStored)
{
    EXPECT_FALSE(speedo->usesMph());
    EXPECT_EQ(textOf(speedo->caption()), "km/h");
    // Reading the missing setting falls back to km/h without writing that default into the
    // configuration.
    EXPECT_TRUE(config.getValue("useMph").is_null());
    EXPECT_EQ(speedo->numChildren(), 6);
    EXPECT_EQ(speedo->scaleBuilds(), 1);
    EXPECT_EQ(speedo->scaleDrawing().numerals().size(), 17u);
    EXPECT_EQ(textOf(speedo->scaleDrawing().numerals().back()), "320");

    config.setToggle(keys::UseMph, true);
    UIControl_Speedo* mph = make();
    EXPECT_TRUE(mph->usesMph());
    EXPECT_EQ(textOf(mph->caption()), "mph");
    EXPECT_EQ(mph->scale().layout.intervals, 80);
    // 270 / 80 is 3.375, and the tick step keeps two decimals of it.
    EXPECT_DOUBLE_EQ(mph->scale().layout.step, 3.37);
}

TEST_F(SpeedoTest, NeedleUsesTheExactSweep)
{
    // The angle is speed / 320 * sweep, so 100 gives 71.25.
    EXPECT_DOUBLE_EQ(needleAt(100), 71.25);
    EXPECT_DOUBLE_EQ(needleAt(320), 228);
    EXPECT_EQ(textOf(speedo->speedText()), "320");
    // Ticks use the shortened step, so the last one ends at 227.84 while the needle reaches 228.
    // Tick angles start at 90, which is subtracted here.
    EXPECT_NEAR(speedo->scale().layout.ticks.back().angle - 90, 227.84, 1e-9);

    UIControl_Speedo* standard = make();
    speedo = standard;
    // Speeds beyond either end are not limited: 350 / 320 * 270 passes the end of the scale, and
    // -10 turns back below zero.
    EXPECT_DOUBLE_EQ(needleAt(350), 295.3125);
    EXPECT_DOUBLE_EQ(needleAt(-10), -8.4375);
}

TEST_F(SpeedoTest, UnitChangeRebuildsOnlyWhenTheUnitChanged)
{
    const int renders = speedo->scaleRenders();
    config.setToggle(keys::UseMph, true);
    speedo->updateOptions();
    EXPECT_EQ(textOf(speedo->caption()), "mph");
    EXPECT_EQ(speedo->scaleBuilds(), 2);
    EXPECT_EQ(textOf(speedo->scaleDrawing().numerals().back()), "200");
    // The mph scale ends at 200 and the speed is not converted, so 200 fills the whole sweep.
    EXPECT_DOUBLE_EQ(needleAt(200), 228);

    speedo->updateOptions();
    EXPECT_EQ(speedo->scaleBuilds(), 2);
    EXPECT_EQ(speedo->scaleRenders(), renders + 3); // recolour, rebuild, recolour
}

TEST_F(SpeedoTest, BlackFaceAndResume)
{
    config.setValue(keys::AnalogGaugeColor, nlohmann::json::array({0.1, 0.1, 0.1, 1}));
    UIControl_Speedo* black = make();
    // At creation the numerals are dark even on a black face; updateOptions() turns them light.
    EXPECT_EQ(black->numeralColour(), kDarkNumeral);
    black->updateOptions();
    EXPECT_EQ(black->scaleDrawing().numerals().front()->color(), kLightNumeral);
    EXPECT_EQ(black->face()->tint(), (platform::Color{0.1, 0.1, 0.1, 1}));

    // Both dials listen for the resume, so each builds its scale once more, and the black one
    // keeps its light numerals.
    suspendAndResume();
    EXPECT_EQ(black->scaleBuilds(), 2);
    EXPECT_EQ(speedo->scaleBuilds(), 2);
    EXPECT_EQ(black->scaleDrawing().numerals().front()->color(), kLightNumeral);
}

TEST_F(SpeedoTest, DestroyRemovesEveryObjectAndStopsListening)
{
    speedo->destroy();
    EXPECT_EQ(speedo->numChildren(), 0);
    EXPECT_TRUE(speedo->scaleDrawing().marks().empty());
    suspendAndResume();
    EXPECT_EQ(speedo->scaleBuilds(), 1);
    // Neither call has an expectation: they need only return after the parts are gone.
    speedo->update(telemetry);
    speedo->updateOptions();
}

} // namespace
} // namespace velkor::widgets
