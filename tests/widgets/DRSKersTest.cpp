/*
 * Drives a DRS, KERS and pit strip with telemetry and a stepped clock, then checks the texts,
 * colours, widths and positions it ends up with. A test usually picks a game with setView, changes
 * the shared telemetry, and calls stepAndUpdate, which advances the clock before updating. That
 * order matters, because flashing depends on elapsed time and an update with nothing new to show
 * skips drawing. The draw counter makes those skips visible. Later cases measure the text against
 * the boxes at two strip sizes.
 */
#include "InstrumentFixture.h"

#include "model/Constants.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_DRSKers.h"

namespace velkor::widgets {
namespace {

using platform::Color;
using testing::textOf;

constexpr Color kGrey = Color::grey(0.48);
constexpr Color kOutline{1, 1, 1, 0.8};

class DRSKersTest : public testing::InstrumentTest
{
protected:
    // The strip is created under the fixture's root at (300, 100). Tests can call this again for
    // other sizes, which adds a further strip beside the fixture's own.
    UIControl_DRSKers* make(double w = 180, double h = 40)
    {
        return UIControl_DRSKers::create(root, instrumentContext(), 300, 100, w, h);
    }

    /// Steps the clock by `ms` and updates; true when the strip drew.
    bool stepAndUpdate(std::int64_t ms = 0)
    {
        clock.advance(ms);
        // The counter is read before the update, so the comparison tells whether this one call
        // drew.
        const int before = strip->draws();
        strip->update(telemetry);
        return strip->draws() > before;
    }

    // Active and wait fall back to false and 0 when left out, so a call also clears what an
    // earlier case had set.
    void equipKers(double amount, bool active = false, double wait = 0)
    {
        telemetry.boostEquipped = true;
        telemetry.boostAmount = amount;
        telemetry.boostActive = active;
        telemetry.boostWaitTime = wait;
    }

    // Built by a member initializer, which runs after the InstrumentTest base is constructed, so
    // make can already use root and the instrument context.
    UIControl_DRSKers* strip = make();
};

TEST_F(DRSKersTest, MissingParentFailsWithALogLine)
{
    // The capture has to exist before create is called, or the log line would be missed.
    test::LogCapture log;
    EXPECT_EQ(UIControl_DRSKers::create(nullptr, instrumentContext(), 0, 0, 76, 32), nullptr);
    EXPECT_TRUE(log.contains("You must specify a display group"));
}

TEST_F(DRSKersTest, InitialLook)
{
    // The strip's origin lies on its vertical middle: 100 + 40 / 2 = 120. That is why the boxes
    // below start at y = -20.
    EXPECT_EQ(strip->pos(), QPointF(300, 120));
    // Three boxes of frame, bar and text make nine objects, and the KERS icon is the tenth.
    EXPECT_EQ(strip->numChildren(), 10);
    const auto& kers = strip->kersBox();
    EXPECT_EQ(kers.frame->box(), QRectF(0, -20, 180, 40));
    EXPECT_EQ(kers.bar->box(), QRectF(0, -19, 178, 38));
    EXPECT_EQ(kers.frame->strokeWidth(), 2);
    EXPECT_EQ(kers.frame->strokeColor(), kOutline);
    EXPECT_EQ(kers.frame->fillColor(), (Color{0, 0, 0, 0.1}));
    EXPECT_EQ(kers.bar->fillColor(), (Color{0, 1, 0, 0}));
    EXPECT_EQ(textOf(kers.text), "0%");
    EXPECT_EQ(kers.text->pos(), QPointF(90, 0));
    EXPECT_EQ(kers.text->size(), 24);
    EXPECT_EQ(kers.text->color(), kGrey);
    EXPECT_EQ(strip->kersIcon()->pos(), QPointF(200, 0));
    EXPECT_EQ(strip->kersIcon()->alpha(), 1);
    // Boxes are laid out leftwards with a gap of 16. DRS starts at -(180 + 16) = -196, and the
    // half-width pit box at -196 - 16 - 90 = -302.
    EXPECT_EQ(strip->drsBox().frame->pos(), QPointF(-196, 0));
    EXPECT_EQ(textOf(strip->drsBox().text), "DRS");
    EXPECT_EQ(strip->pitBox().frame->pos(), QPointF(-302, 0));
    EXPECT_EQ(strip->pitBox().frame->box(), QRectF(0, -20, 90, 40));
    EXPECT_EQ(strip->pitBox().frame->fillColor(), (Color{0, 1, 0, 0.2}));
    EXPECT_EQ(strip->pitBox().bar->fillColor(), (Color{0, 1, 0, 1}));

    UIControl_DRSKers* small = make(76, 32);
    EXPECT_EQ(small->kersBox().text->size(), 20);
    EXPECT_EQ(small->pitBox().frame->box().width(), 38);
}

TEST_F(DRSKersTest, BoxesAndPlacesPerGame)
{
    // In the two F1 games without a KERS box, DRS moves 200 to the right, from -196 to 4, and the
    // pit box follows to -102. An unknown code such as 99 gets the same view as INTERFACE_NONE.
    struct Case
    {
        int code;
        bool kers;
        bool icon;
        bool drs;
        bool pit;
        double drsX;
        double pitX;
    } cases[] = {
        {INTERFACE_F12016, false, false, true, true, 4, -102},
        {INTERFACE_F12017, false, false, true, true, 4, -102},
        {INTERFACE_F12018, true, false, true, true, -196, -302},
        {INTERFACE_R3E, true, true, true, true, -196, -302},
        {INTERFACE_AC, true, true, true, true, -196, -302},
        {INTERFACE_ACC, true, true, true, true, -196, -302},
        {INTERFACE_RF2, false, false, false, true, -196, -302},
        {INTERFACE_AMS, false, false, false, true, -196, -302},
        {INTERFACE_IR, false, false, false, true, -196, -302},
        {INTERFACE_PCARS, true, true, false, true, -196, -302},
        {INTERFACE_PCARS2, true, true, false, true, -196, -302},
        {INTERFACE_PCARS2_SHAREDMEM, true, true, false, true, -196, -302},
        {INTERFACE_FM7, false, false, false, false, -196, -302},
        {INTERFACE_NONE, true, true, false, false, -196, -302},
        {99, true, true, false, false, -196, -302},
    };
    // One strip passes through all the rows, so setView must also undo the previous view: the F1
    // 2018 row needs the shifted boxes moved back and KERS shown again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        strip->setView(c.code);
        EXPECT_EQ(strip->kersBox().frame->isVisible(), c.kers);
        EXPECT_EQ(strip->kersBox().text->isVisible(), c.kers);
        EXPECT_EQ(strip->kersIcon()->isVisible(), c.icon);
        EXPECT_EQ(strip->drsBox().frame->isVisible(), c.drs);
        EXPECT_EQ(strip->drsBox().bar->isVisible(), c.drs);
        EXPECT_EQ(strip->pitBox().text->isVisible(), c.pit);
        EXPECT_EQ(strip->drsBox().frame->x(), c.drsX);
        EXPECT_EQ(strip->drsBox().bar->x(), c.drsX);
        // Texts are placed by their centre, so they sit half a box width from the frame's left
        // edge: 90 for DRS and 45 for the pit box.
        EXPECT_EQ(strip->drsBox().text->x(), c.drsX + 90);
        EXPECT_EQ(strip->pitBox().frame->x(), c.pitX);
        EXPECT_EQ(strip->pitBox().text->x(), c.pitX + 45);
        EXPECT_EQ(strip->percentageMode(), c.code == INTERFACE_F12018);
    }
}

TEST_F(DRSKersTest, SkipRuleAndSetViewRedraw)
{
    strip->setView(INTERFACE_PCARS2);
    EXPECT_TRUE(stepAndUpdate()); // the first update always draws
    EXPECT_EQ(textOf(strip->kersBox().text), "N/A");
    // Time alone causes no redraw while nothing flashes, even after a full second.
    EXPECT_FALSE(stepAndUpdate(1000));
    telemetry.pitMode = 1;
    EXPECT_TRUE(stepAndUpdate());
    EXPECT_FALSE(stepAndUpdate());
    strip->setView(INTERFACE_PCARS2); // forgets "in pits": the same model draws again
    EXPECT_TRUE(stepAndUpdate());
    EXPECT_FALSE(stepAndUpdate());
}

TEST_F(DRSKersTest, PercentageModeOfF12018)
{
    strip->setView(INTERFACE_F12018);
    const Color red{1, 0, 0, 1};
    const Color yellow{1, 0.94, 0.2, 1};
    const Color green{0, 1, 0, 1};
    // The shown percentage is held in 0 to 100 and sets the bar: 64 % of 180 is 115.2. The colour
    // is red at 24, yellow from 25 to 64 and green at 65. NaN is treated as 0, so it is red with
    // an empty bar.
    struct Case
    {
        double amount;
        const char* text;
        double bar;
        Color paint;
        Color fill;
    } cases[] = {
        {130, "100%", 180, green, {0, 1, 0, 0.2}},
        {64, "64%", 115.2, yellow, {1, 0.94, 0.2, 0.3}},
        {25, "25%", 45, yellow, {1, 0.94, 0.2, 0.3}},
        {24, "24%", 43.2, red, {1, 0, 0, 0.3}},
        {-5, "0%", 0, red, {1, 0, 0, 0.3}},
        {65, "65%", 117, green, {0, 1, 0, 0.2}},
        {testing::kNaN, "0%", 0, red, {1, 0, 0, 0.3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        equipKers(c.amount);
        stepAndUpdate();
        const auto& kers = strip->kersBox();
        EXPECT_EQ(textOf(kers.text), c.text);
        EXPECT_DOUBLE_EQ(kers.bar->width(), c.bar);
        EXPECT_EQ(kers.bar->fillColor(), c.paint);
        EXPECT_EQ(kers.bar->alpha(), 0.4);
        EXPECT_EQ(kers.text->color(), c.paint);
        EXPECT_EQ(kers.frame->fillColor(), c.fill);
        EXPECT_EQ(kers.frame->strokeColor(), kOutline);
    }
}

TEST_F(DRSKersTest, EnergyTextsByGame)
{
    const Color yellow{1, 0.94, 0.2, 1};
    const Color green{0, 1, 0, 1};
    // Wait time is cut to whole seconds, so 12.7 reads 12s, and the AC amount is divided by 1000,
    // so 900 reads 0.9 kJ. An active boost wins over a remaining wait, as the row with wait 5
    // shows. ACC and PCARS2 print the plain amount with a full bar, and in PCARS2 the active flag
    // changes neither.
    struct Case
    {
        int code;
        double amount;
        bool active;
        double wait;
        const char* text;
        double bar;
        Color paint;
        Color fill;
    } cases[] = {
        {INTERFACE_R3E, 3, false, 12.7, "Cooldown 12s", 0, yellow, {1, 0.94, 0.2, 0.3}},
        {INTERFACE_R3E, 3, false, 0, "PTP (3 left)", 0, yellow, {0, 0, 0, 0.3}},
        {INTERFACE_R3E, 2, true, 5, "PTP Active", 180, green, {0, 1, 0, 0.2}},
        {INTERFACE_AC, 900, false, 0, "KERS (0.9 kJ)", 0, yellow, {0, 0, 0, 0.3}},
        {INTERFACE_AC, 900, true, 0, "KERS Active", 180, green, {0, 1, 0, 0.2}},
        {INTERFACE_ACC, 12.5, false, 0, "12.5", 180, green, {0, 1, 0, 0.2}},
        {INTERFACE_PCARS2, 250, false, 0, "250", 180, green, {0, 1, 0, 0.2}},
        {INTERFACE_PCARS2, 250, true, 0, "250", 180, green, {0, 1, 0, 0.2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        strip->setView(c.code);
        equipKers(c.amount, c.active, c.wait);
        stepAndUpdate(1000);
        const auto& kers = strip->kersBox();
        EXPECT_EQ(textOf(kers.text), c.text);
        EXPECT_DOUBLE_EQ(kers.bar->width(), c.bar);
        EXPECT_EQ(kers.bar->fillColor(), c.paint);
        EXPECT_EQ(kers.frame->fillColor(), c.fill);
    }

    // The amount and the wait time keep their last values here, so the equipped flag alone must
    // bring back N/A, an empty bar and a hidden icon.
    telemetry.boostEquipped = false;
    stepAndUpdate();
    EXPECT_EQ(textOf(strip->kersBox().text), "N/A");
    EXPECT_EQ(strip->kersBox().bar->width(), 0);
    EXPECT_EQ(strip->kersBox().frame->strokeColor(), (Color{1, 1, 1, 0.2}));
    EXPECT_EQ(strip->kersBox().frame->fillColor(), (Color{1, 1, 1, 0}));
    EXPECT_EQ(strip->kersIcon()->alpha(), 0);
}

TEST_F(DRSKersTest, DrsFlashesWhileAllowedInTheZoneGames)
{
    const Color flashOutline{1, 1, 0, 0.8};
    strip->setView(INTERFACE_F12017);
    telemetry.drsEquipped = true;
    stepAndUpdate();
    EXPECT_EQ(strip->drsBox().text->color(), kGrey);

    // The flash starts lit and flips only once more than 400 ms have passed since the last flip.
    // At 400 ms nothing is drawn, at 401 it goes off, 200 ms later it is still off, and after 450
    // ms it is lit again.
    telemetry.drsAllowed = true;
    EXPECT_TRUE(stepAndUpdate(50)); // just started: on
    EXPECT_EQ(strip->drsBox().frame->strokeColor(), flashOutline);
    EXPECT_EQ(strip->drsBox().bar->fillColor(), (Color{1, 0.5, 0, 0.8}));
    EXPECT_FALSE(stepAndUpdate(400)); // exactly the period: not due yet
    EXPECT_TRUE(stepAndUpdate(1));    // off
    EXPECT_EQ(strip->drsBox().frame->strokeColor(), kOutline);
    EXPECT_EQ(strip->drsBox().bar->fillColor(), (Color{0, 1, 0, 0}));
    EXPECT_FALSE(stepAndUpdate(200));
    EXPECT_TRUE(stepAndUpdate(250)); // on again
    EXPECT_EQ(strip->drsBox().frame->strokeColor(), flashOutline);

    // An engaged DRS replaces the flash with steady green, and the change draws at once without
    // waiting for the period.
    telemetry.drsEngaged = true;
    EXPECT_TRUE(stepAndUpdate(10));
    EXPECT_EQ(strip->drsBox().text->color(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(strip->drsBox().frame->fillColor(), (Color{0, 1, 0, 0.2}));

    // Allowed and engaged are both still true, so this shows that missing equipment outranks them
    // and greys out the box.
    telemetry.drsEquipped = false;
    EXPECT_TRUE(stepAndUpdate(10));
    EXPECT_EQ(strip->drsBox().text->color(), (Color{0.5, 0.5, 0.5, 0.5}));
    EXPECT_EQ(strip->drsBox().frame->strokeColor(), (Color{0.5, 0.5, 0.5, 0.5}));
}

TEST_F(DRSKersTest, AllowedDrsDoesNotFlashInRaceRoomOrAcc)
{
    for (int code : {INTERFACE_R3E, INTERFACE_ACC}) {
        strip->setView(code);
        telemetry.drsEquipped = true;
        telemetry.drsAllowed = true;
        // Each step of 450 ms is longer than the 400 ms flash period, so a running flash would
        // show up within these four updates.
        for (int step = 0; step < 4; ++step) {
            stepAndUpdate(450);
            EXPECT_EQ(strip->drsBox().frame->strokeColor(), kOutline) << code;
            EXPECT_EQ(strip->drsBox().text->color(), kGrey) << code;
            EXPECT_FALSE(strip->remembered().drsFlash);
        }
    }
}

TEST_F(DRSKersTest, PitLimiterFlashesOutsideThePitLane)
{
    strip->setView(INTERFACE_RF2);
    // With pitMode left alone, the limiter by itself makes the box flash. Steps of 401 ms just
    // exceed the period, so each of them flips the state.
    telemetry.pitLimiter = true;
    stepAndUpdate(10);
    EXPECT_EQ(strip->pitBox().frame->strokeColor(), (Color{1, 1, 0, 0.8}));
    EXPECT_EQ(strip->pitBox().text->color(), (Color{1, 0.5, 0, 0.8}));
    EXPECT_EQ(strip->pitBox().bar->fillColor(), (Color{1, 1, 0, 0.1}));
    stepAndUpdate(401);
    EXPECT_EQ(strip->pitBox().text->color(), kGrey);
    stepAndUpdate(401);
    EXPECT_EQ(strip->pitBox().text->color(), (Color{1, 0.5, 0, 0.8}));

    // In the pit lane the look is steady although the limiter is still on. Three steps cover both
    // phases that a flash would have.
    telemetry.pitMode = 2;
    for (int step = 0; step < 3; ++step) {
        stepAndUpdate(401);
        EXPECT_EQ(strip->pitBox().frame->fillColor(), (Color{1, 0.5, 0, 0.2}));
        EXPECT_EQ(strip->pitBox().bar->fillColor(), (Color{1, 0.5, 0, 0.8}));
        EXPECT_EQ(strip->pitBox().text->color(), (Color{1, 1, 0, 1}));
    }
}

TEST_F(DRSKersTest, KersIconBlinksWhileActive)
{
    strip->setView(INTERFACE_NONE);
    // The icon blinks on a shorter period of 200 ms and starts dim. It is still dim after 150 ms,
    // full at 201 ms and dim again 201 ms later. Once the boost stops, the icon vanishes at the
    // next update, whatever the phase.
    equipKers(40, true);
    stepAndUpdate(10);
    EXPECT_EQ(strip->kersIcon()->alpha(), 0.2);
    stepAndUpdate(150);
    EXPECT_EQ(strip->kersIcon()->alpha(), 0.2);
    stepAndUpdate(51);
    EXPECT_EQ(strip->kersIcon()->alpha(), 1);
    stepAndUpdate(201);
    EXPECT_EQ(strip->kersIcon()->alpha(), 0.2);
    telemetry.boostActive = false;
    stepAndUpdate(1);
    EXPECT_EQ(strip->kersIcon()->alpha(), 0);
}

TEST_F(DRSKersTest, ForzaShowsNothing)
{
    strip->setView(INTERFACE_FM7);
    // KERS, DRS and limiter are all switched on so that update has something to show. It must not
    // bring back objects that setView has hidden.
    equipKers(10, true);
    telemetry.drsEquipped = true;
    telemetry.pitLimiter = true;
    stepAndUpdate();
    for (int i = 0; i < strip->numChildren(); ++i)
        EXPECT_FALSE(strip->child(i)->isVisible()) << i;
}

TEST_F(DRSKersTest, DestroyRemovesTheTenObjects)
{
    strip->destroy();
    EXPECT_EQ(strip->numChildren(), 0);
    // With its objects gone, the strip must still accept a view change and an update. No
    // expectation follows, since returning from both calls is the check.
    strip->setView(INTERFACE_AC);
    strip->update(telemetry);
}

} // namespace
} // namespace velkor::widgets

namespace velkor::widgets {
namespace {

// Every text of the race page's 76 x 32 strip and the light HUD's 180 x 40 strip lies inside its box, clear of
// the outline: long KERS texts shrink to the box instead of running over the icon or the next box.
TEST_F(DRSKersTest, EveryTextFitsItsBox)
{
    struct Case
    {
        const char* name;
        int interfaceCode;
        // Fills in a fresh model for one case. The comma in the setters below is the comma
        // operator, so both assignments run.
        std::function<void(Telemetry&)> set;
    };
    const Case cases[] = {
        {"AC energy", INTERFACE_AC, [](Telemetry& t) { t.boostEquipped = true, t.boostAmount = 900; }},
        {"AC active", INTERFACE_AC, [](Telemetry& t) { t.boostEquipped = true, t.boostActive = true; }},
        {"R3E cooldown", INTERFACE_R3E, [](Telemetry& t) { t.boostEquipped = true, t.boostWaitTime = 12.7; }},
        {"R3E uses left", INTERFACE_R3E, [](Telemetry& t) { t.boostEquipped = true, t.boostAmount = 3; }},
        {"R3E active", INTERFACE_R3E, [](Telemetry& t) { t.boostEquipped = true, t.boostActive = true; }},
        {"F1 2018 full", INTERFACE_F12018, [](Telemetry& t) { t.boostEquipped = true, t.boostAmount = 100; }},
        {"no KERS", INTERFACE_PCARS2, [](Telemetry& t) { t.pitMode = 1; }},
        {"plain amount", INTERFACE_ACC, [](Telemetry& t) { t.boostEquipped = true, t.boostAmount = 123456.5; }},
    };
    for (const QSizeF size : {QSizeF(76, 32), QSizeF(180, 40)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(int(size.width())));
            UIControl_DRSKers* s = make(size.width(), size.height());
            s->setView(c.interfaceCode);
            // A new model and a new strip for each case keep fields and text scaling from carrying
            // over to the next one.
            Telemetry model;
            c.set(model);
            s->update(model);
            // All three boxes are measured, including those that the chosen game hides.
            for (const auto* box : {&s->kersBox(), &s->drsBox(), &s->pitBox()}) {
                // The box is relative to its frame's position, so it is moved into strip
                // coordinates, where the text's x and y are given.
                const QRectF frame = box->frame->box().translated(box->frame->pos());
                // The natural width is unscaled; multiplying by the horizontal scale gives the
                // width after a long text has been shrunk.
                const double width = box->text->naturalWidth() * box->text->xScale();
                const double height = box->text->size() * 0.72 * box->text->yScale(); // cap height
                const QRectF ink(box->text->x() - width / 2, box->text->y() - height / 2, width, height);
                // The inset of 2 on each side matches the frame's stroke width and keeps the text
                // clear of the outline.
                EXPECT_TRUE(frame.adjusted(2, 2, -2, -2).contains(ink))
                    << box->text->text().toStdString() << " in " << frame.width();
            }
        }
    }
}

} // namespace
} // namespace velkor::widgets
