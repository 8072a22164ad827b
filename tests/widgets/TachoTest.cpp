/*
 * Checks a rev counter by feeding it telemetry and reading back its needle, texts, lamps and
 * scale. The fixture makes one dial on its default 8000 scale, and later updates replace that
 * scale only when a different, usable maximum arrives. Build and draw counters show whether a step
 * rebuilt the scale, merely redrew its layer or left both alone. Telemetry belongs to the fixture
 * and keeps its fields between updates, so a test sets just what it changes.
 */
#include "InstrumentFixture.h"

#include "platform/DisplayImage.h"
#include "platform/DisplaySprite.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Tacho.h"

#include <QtMath>

#include <cmath>

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

class TachoTest : public testing::InstrumentTest
{
protected:
    UIControl_Tacho* make() { return UIControl_Tacho::create(root, instrumentContext(), 240, 260); }

    // Sends one update with both lamps off. The maximum goes in with the revs, so a new one
    // replaces the scale before the needle angle is read.
    void feed(double maxRpm, double rpm = 3000)
    {
        telemetry.maxRPM = maxRpm;
        telemetry.rpm = rpm;
        tacho->update(telemetry, false, false);
    }

    UIControl_Tacho* tacho = make();
};

TEST_F(TachoTest, MissingParentFailsWithALogLine)
{
    test::LogCapture log;
    EXPECT_EQ(UIControl_Tacho::create(nullptr, instrumentContext(), 0, 0), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(TachoTest, MadeWithTheEightThousandScaleInDrawingOrder)
{
    EXPECT_EQ(tacho->pos(), QPointF(240, 260));
    EXPECT_EQ(tacho->scaleBuilds(), 1);
    EXPECT_EQ(tacho->scaleRenders(), 1);
    EXPECT_EQ(tacho->scale().maxRpm, 8000);
    // Stops the test on a wrong count, because the following lines index the children.
    ASSERT_EQ(tacho->numChildren(), 10);
    EXPECT_EQ(tacho->child(2), tacho->gearBox());
    EXPECT_EQ(tacho->child(3), tacho->gearText());
    EXPECT_EQ(tacho->child(4), tacho->speedText());
    EXPECT_EQ(tacho->child(6), tacho->caption());
    // Later children are drawn over earlier ones, so the needle covers the texts and the lamps
    // cover the needle.
    EXPECT_EQ(tacho->child(7), tacho->needle());
    EXPECT_EQ(tacho->child(8), tacho->yellowLed());
    EXPECT_EQ(tacho->child(9), tacho->redLed());

    EXPECT_EQ(textOf(tacho->gearText()), "N");
    EXPECT_EQ(textOf(tacho->speedText()), "300");
    EXPECT_EQ(textOf(tacho->caption()), "rpm x 1000");
    EXPECT_EQ(tacho->speedText()->xScale(), 0.8);
    EXPECT_EQ(tacho->speedText()->color(), AnalogDialParts::kLcdColour);
    EXPECT_EQ(tacho->gearText()->pos(), QPointF(0, -84));
    EXPECT_EQ(tacho->yellowLed()->frame(), UIControl_Tacho::kYellowDark);
    EXPECT_EQ(tacho->redLed()->frame(), UIControl_Tacho::kRedDark);
    EXPECT_EQ(tacho->face()->tint(), (Color{1, 1, 1, 1}));

    // One line per tick, a major line per label, the dots and the zone marks; a numeral per label.
    const DialScaleLayout& layout = tacho->scale().layout;
    // 61 ticks bound 60 intervals, and the 9 major lines belong to the labels 0 to 8.
    EXPECT_EQ(tacho->scaleDrawing().marks().size(), 61u + 9 + 7 + 7);
    ASSERT_EQ(tacho->scaleDrawing().numerals().size(), layout.labels.size());
    EXPECT_EQ(textOf(tacho->scaleDrawing().numerals().back()), "8");
    EXPECT_EQ(tacho->scaleDrawing().numerals().back()->color(), kDarkNumeral);
}

TEST_F(TachoTest, ScaleIsRebuiltOnlyForANewUsableMaximum)
{
    test::LogCapture log;
    feed(8000); // the model's default
    EXPECT_EQ(tacho->scaleBuilds(), 1);

    feed(12500);
    feed(12500);
    EXPECT_EQ(tacho->scaleBuilds(), 2);
    EXPECT_TRUE(log.contains("TACHO - new max RPM = 12500"));
    EXPECT_EQ(tacho->scale().multiplier, 2);

    // A maximum is used when it is above 1000 and at most 30000. The values here fall outside that
    // range or are not finite, and the 12500 scale stays; 30000 and 1000.5 below are accepted.
    for (double kept : {1000.0, 0.0, -8000.0, testing::kNaN, testing::kInf, 1e9, 30000.5}) {
        feed(kept);
        EXPECT_EQ(tacho->scaleBuilds(), 2) << kept;
        EXPECT_EQ(tacho->scale().maxRpm, 12500) << kept;
    }
    feed(30000);
    EXPECT_EQ(tacho->scaleBuilds(), 3);
    feed(1000.5);
    EXPECT_EQ(tacho->scaleBuilds(), 4);
    // 1000.5 is carried up to the next thousand for the end of the scale.
    EXPECT_EQ(tacho->scale().scaleEnd, 2000);
}

TEST_F(TachoTest, UpdatesLeaveTheCachedLayerAlone)
{
    // The scale is a cached layer, so an update that only moves the needle must not add a draw.
    const int renders = tacho->scaleRenders();
    for (double rpm : {500.0, 4000.0, 7900.0})
        feed(8000, rpm);
    EXPECT_EQ(tacho->scaleRenders(), renders);
}

TEST_F(TachoTest, ResumeRedrawsTheScaleForTheLastMaximum)
{
    feed(9500);
    const int renders = tacho->scaleRenders();
    suspendAndResume();
    // Built once at creation, once for 9500 and once on resume, which has to use the last maximum
    // and not the default.
    EXPECT_EQ(tacho->scaleBuilds(), 3);
    EXPECT_EQ(tacho->scaleRenders(), renders + 1);
    EXPECT_EQ(tacho->scale().maxRpm, 9500);

    tacho->destroy();
    // A destroyed dial no longer hears the resume, so the count stays at 3.
    suspendAndResume();
    EXPECT_EQ(tacho->scaleBuilds(), 3);
}

TEST_F(TachoTest, NeedleFollowsTheRpmWithoutLimits)
{
    struct Case
    {
        double rpm;
        double angle;
    } cases[] = {{500, 8.76}, {1000, 17.52}, {4000, 122.64}, {-500, -8.76}, {9000, 297.84}};
    // The first 1000 rpm takes half the room of the later ones: 0.01752 degrees per rpm up to
    // 1000, then 0.03504. So 4000 gives 17.52 + 3000 * 0.03504 = 122.64. Both ends run on without
    // a limit, with -500 at -8.76 and 9000 past the scale end of 262.8.
    for (const Case& c : cases) {
        feed(8000, c.rpm);
        EXPECT_NEAR(tacho->needle()->rotation(), c.angle, 1e-9) << c.rpm;
    }
    // Revs that are not finite leave the needle at its last angle, here that of 9000.
    feed(8000, testing::kNaN);
    EXPECT_NEAR(tacho->needle()->rotation(), 297.84, 1e-9);
    feed(8000, testing::kInf);
    EXPECT_NEAR(tacho->needle()->rotation(), 297.84, 1e-9);

    // The angle comes from the new scale; on the 8000 one, 12000 would give 402.96.
    feed(12500, 12000);
    EXPECT_NEAR(tacho->needle()->rotation(), 240.68, 1e-9);
}

TEST_F(TachoTest, GearSpeedAndLeds)
{
    struct Gear
    {
        int gear;
        const char* text;
    } gears[] = {{-1, "R"}, {0, "N"}, {1, "1"}, {7, "7"}};
    for (const Gear& g : gears) {
        telemetry.gear = g.gear;
        telemetry.speed = 187;
        tacho->update(telemetry, false, false);
        EXPECT_EQ(textOf(tacho->gearText()), g.text);
        EXPECT_EQ(textOf(tacho->speedText()), "187");
    }

    struct Leds
    {
        bool yellow;
        bool red;
        int yellowFrame;
        // A red lamp request lights the yellow lamp too, so the third row expects frame 3 although
        // yellow is false.
        int redFrame;
    } leds[] = {{false, false, 7, 8}, {true, false, 3, 8}, {false, true, 3, 4}, {true, true, 3, 4}};
    for (const Leds& l : leds) {
        tacho->update(telemetry, l.yellow, l.red);
        EXPECT_EQ(tacho->yellowLed()->frame(), l.yellowFrame) << l.yellow << l.red;
        EXPECT_EQ(tacho->redLed()->frame(), l.redFrame) << l.yellow << l.red;
    }
}

TEST_F(TachoTest, LayoutsRoundTrip)
{
    // Hides the speed and the gear box and moves the gear text out of the dial; the speed text is
    // still there to be shown again.
    tacho->setLayout("GearOnly");
    EXPECT_FALSE(tacho->speedText()->isVisible());
    EXPECT_FALSE(tacho->gearBox()->isVisible());
    EXPECT_EQ(tacho->gearText()->pos(), QPointF(84, 120));

    // A layout name the dial does not know changes nothing, so the gear-only arrangement stays.
    tacho->setLayout("Wide");
    EXPECT_EQ(tacho->gearText()->pos(), QPointF(84, 120));

    tacho->setLayout("GearAndSpeedo");
    EXPECT_TRUE(tacho->speedText()->isVisible());
    EXPECT_TRUE(tacho->gearBox()->isVisible());
    EXPECT_EQ(tacho->gearText()->pos(), QPointF(0, -84));
}

TEST_F(TachoTest, BlackFacePrintsLightNumeralsFromTheFirstOptionsUpdate)
{
    config.setValue(keys::AnalogGaugeColor, nlohmann::json::array({0.1, 0.1, 0.1, 1}));
    UIControl_Tacho* black = make();
    // The face takes its configured colour at creation, but the numerals wait for updateOptions()
    // to turn light.
    EXPECT_EQ(black->numeralColour(), kDarkNumeral);
    EXPECT_EQ(black->face()->tint(), (Color{0.1, 0.1, 0.1, 1}));

    const int renders = black->scaleRenders();
    black->updateOptions();
    EXPECT_EQ(black->numeralColour(), kLightNumeral);
    for (const platform::DisplayText* numeral : black->scaleDrawing().numerals())
        EXPECT_EQ(numeral->color(), kLightNumeral);
    // Recolouring draws the layer once more without building the scale again.
    EXPECT_EQ(black->scaleRenders(), renders + 1);
    EXPECT_EQ(black->scaleBuilds(), 1);

    // A later rebuild keeps the colour in force; another face turns the numerals dark again.
    telemetry.maxRPM = 10000;
    black->update(telemetry, false, false);
    EXPECT_EQ(black->scaleDrawing().numerals().front()->color(), kLightNumeral);
    // This face differs from the black one only in blue and alpha, which is enough to bring the
    // dark numerals back.
    config.setValue(keys::AnalogGaugeColor, nlohmann::json::array({0.1, 0.1, 0.2, 0.5}));
    black->updateOptions();
    EXPECT_EQ(black->numeralColour(), kDarkNumeral);
    EXPECT_EQ(black->face()->tint(), (Color{0.1, 0.1, 0.2, 0.5}));
}

TEST_F(TachoTest, MalformedFaceColourReadsWhite)
{
    test::LogCapture log;
    // A string stands where an array of four numbers is expected; the dial falls back to white and
    // logs the key.
    config.setValue(keys::AnalogGaugeColor, "red");
    tacho->updateOptions();
    EXPECT_EQ(tacho->faceColour(), (Color{1, 1, 1, 1}));
    EXPECT_TRUE(log.contains("AnalogGaugeColor"));
}

TEST_F(TachoTest, DestroyRemovesEveryObject)
{
    tacho->destroy();
    EXPECT_EQ(tacho->numChildren(), 0);
    EXPECT_TRUE(tacho->scaleDrawing().marks().empty());
    EXPECT_TRUE(tacho->scaleDrawing().numerals().empty());
    tacho->update(telemetry, true, true); // harmless afterwards
    // A second destroy() finds nothing left to remove and must return quietly.
    tacho->destroy();
}

TEST_F(TachoTest, DrawsTheNeedleOverTheScale)
{
    // Rendered headless: the last zone mark, red, lies just before the scale end.
    feed(8000, 4000);
    // Samples half a tick before the scale end: 59.5 of 60 intervals of 4.38 degrees, starting at
    // 90, which is 350.61 degrees. At radius 196 from the dial's centre that is about (433.4,
    // 228), inside the rendered rectangle. At 4000 rpm the needle is at 122.64, well away from
    // this point.
    const QColor zone = pixel(240 + 196 * std::cos(qDegreesToRadians(90 + 59.5 * 4.38)),
                              260 + 196 * std::sin(qDegreesToRadians(90 + 59.5 * 4.38)), QRectF(-20, 0, 520, 520));
    // Bounds are used in place of one exact colour: strong red with little green tells the zone
    // mark from a white face.
    EXPECT_GT(zone.red(), 150);
    EXPECT_LT(zone.green(), 120);
}

} // namespace
} // namespace velkor::widgets
