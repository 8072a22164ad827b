/*
 * Tests the legacy strip chart, which moves a pen one unit to the right for each accepted data
 * update and draws its traces on a layer that scrolls once the pen leaves the stage. Each test
 * gets a shown page from shownStrip(), sets model fields, triggers updates and reads the newest
 * points, the layer's position, the lap marks and the legend. Because one update is one unit, pen
 * and mark positions follow from the number of updates. With a stage 960 wide the pen starts at
 * -480, and a session change puts it back there.
 */
#include "GraphPageRig.h"

#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"

namespace velkor::analysis::test {
namespace {

using R = StripChartRules;

std::string textOf(const platform::DisplayText* t)
{
    return t != nullptr ? t->text().toStdString() : "<none>";
}

class LegacyRig : public GraphRig
{
protected:
    // Loads and shows the page, then puts the model into lap 1 of a running race, without which
    // updates draw nothing. No update is sent, so the pen is still at its start.
    LegacyGraphPage& shownStrip()
    {
        LegacyGraphPage& p = legacy();
        show(scenes::GraphPageOrig);
        racing(1);
        return p;
    }
    // y grows downwards, so the tests subtract this from a band's baseline to get the height above
    // it.
    double newestY(std::size_t trace) { return legacy().rules().series(trace).newest().y; }
    void updates(int n)
    {
        for (int i = 0; i < n; ++i)
            dataUpdate();
    }
};

TEST_F(LegacyRig, TheScaleTablePlacesEachValueAboveItsBand)
{
    LegacyGraphPage& p = shownStrip();
    const R::Bands& b = p.rules().bands();
    EXPECT_DOUBLE_EQ(b.b1, 316);
    EXPECT_DOUBLE_EQ(b.b2, 166);
    EXPECT_DOUBLE_EQ(b.t, 23);
    struct Case
    {
        double steering;
        double above;
    };
    // Steering runs from -100 to 100 and is shifted to start at the baseline: centred is half of
    // 142.5, which is 95 % of the 150 units between b1 and b2.
    for (const Case& c : {Case{-100, 0}, Case{0, 71.25}, Case{100, 142.5}}) {
        model().steering = c.steering;
        dataUpdate();
        EXPECT_DOUBLE_EQ(b.b1 - newestY(R::Steering), c.above) << c.steering;
    }
    struct GearCase
    {
        int gear;
        double above;
        const char* label;
    };
    // One gear is 145 * 0.95 / 7 units high, so reverse lies one step below the baseline.
    for (const GearCase& c : {GearCase{-1, -145 * 0.95 / 7, "Gear: R"}, GearCase{0, 0, "Gear: N"},
                              GearCase{4, 4 * 145 * 0.95 / 7, "Gear: 4"}}) {
        model().gear = c.gear;
        dataUpdate();
        EXPECT_NEAR(b.b2 - newestY(R::Gear), c.above, 1e-9) << c.gear;
        EXPECT_EQ(textOf(p.labels()[2]), c.label);
    }
    model().throttle = 50;
    model().brake = 12.5;
    model().rpm = 10000;
    model().flTemp = 150;
    model().rrGrip = 100;
    dataUpdate();
    EXPECT_DOUBLE_EQ(b.b1 - newestY(R::Throttle), 71.25);
    EXPECT_DOUBLE_EQ(b.b2 - newestY(R::Rpm), 68.875);
    // The temperature and grip strips are 80 units high and stacked, and this one lies three
    // strips (240) above the baseline t.
    EXPECT_NEAR((b.t - 240) - newestY(R::TempFL), 76, 1e-9) << "150 degrees C fill 95 % of the 80-unit strip";
    EXPECT_NEAR(b.t - newestY(R::GripRR), 76, 1e-9);
    EXPECT_EQ(textOf(p.labels()[0]), "Throttle: 50%");
    EXPECT_EQ(textOf(p.labels()[1]), "Brake: 12.5%");
    EXPECT_EQ(textOf(p.labels()[5]), "RPM: 10000");
}

TEST_F(LegacyRig, ThePenTheLayerAndTheLapMarks)
{
    LegacyGraphPage& p = shownStrip();
    model().lap = 0;
    dataUpdate();
    EXPECT_TRUE(p.lapMarks().empty()) << "lap 0 marks nothing";
    // Puts the pen back at -480, so the first update of lap 1 draws at -479.
    p.resetGraph();
    model().lap = 1;
    dataUpdate();
    ASSERT_EQ(p.lapMarks().size(), 1u);
    EXPECT_DOUBLE_EQ(p.lapMarks()[0].x, -479) << "one unit right of the left edge";
    EXPECT_TRUE(log.contains("drawing lap 1 line on graph"));
    EXPECT_EQ(textOf(p.lapMarks()[0].label), "Lap 1");

    // With the update above this makes 960, and -480 + 960 = 480 is exactly the right edge; the
    // next one has to scroll.
    updates(959);
    EXPECT_DOUBLE_EQ(p.rules().pen(), 480);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), 0) << "still inside the stage";
    dataUpdate();
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), -1) << "the newest point stays at the right edge";
    model().lap = 2;
    dataUpdate();
    EXPECT_EQ(p.lapMarks().size(), 2u);

    // A session change starts a new strip at the left edge.
    sessionChange();
    EXPECT_DOUBLE_EQ(p.rules().pen(), -480);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), 0);
    EXPECT_TRUE(p.lapMarks().empty());
    EXPECT_EQ(p.rules().series(R::Speed).size(), 2u) << "the stub";
    EXPECT_EQ(p.pieces(R::Speed), 1u);
    EXPECT_TRUE(log.contains("[GraphPage] - session change detected, resetting page"));
}

TEST_F(LegacyRig, UpdatesAreGatedByTheGraphPagesFlagAndTheSession)
{
    LegacyGraphPage& p = shownStrip();
    dataUpdate();
    const double pen = p.rules().pen();
    struct Case
    {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"graph page disabled", [this] { disabledPages["graphPage"] = true; }},
        {"no session", [this] { model().sessionRunning = false; }},
        {"session ended", [this] { model().sessionEnded = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens every gate again before the case closes its own, so no case passes because of the
        // one before.
        disabledPages.clear();
        racing(1);
        c.set();
        dataUpdate();
        EXPECT_DOUBLE_EQ(p.rules().pen(), pen);
    }
    // Hidden, it still draws; only its legend waits.
    disabledPages.clear();
    racing(1);
    hide();
    model().throttle = 77;
    dataUpdate();
    EXPECT_DOUBLE_EQ(p.rules().pen(), pen + 1);
    EXPECT_NE(textOf(p.labels()[0]), "Throttle: 77%");
}

TEST_F(LegacyRig, UnitsRescaleTemperaturesAtOnceAndSpeedFromTheNextStrip)
{
    LegacyGraphPage& p = shownStrip();
    const R::Bands& b = p.rules().bands();
    model().rrTemp = 151;
    model().speed = 198;
    dataUpdate();
    const double oldTempY = newestY(R::TempRR);
    // 150 degrees C fill 95 % of the strip, and 151 goes slightly beyond it without being clamped.
    EXPECT_NEAR(b.t - oldTempY, 151 * 80 * 0.95 / 150, 1e-9);
    EXPECT_NEAR(b.b2 - newestY(R::Speed), 198 * 145 * 0.95 / 396, 1e-9);

    config.setValue("useDegF", true);
    config.setValue("useMph", true);
    // The settings are written directly, so the page has to be shown again to read them.
    hide();
    show(scenes::GraphPageOrig);
    EXPECT_TRUE(log.contains("[GraphPage] updateOptions - useKph = false, useDegF = true"));
    // 302 degrees F are 150 degrees C, so the height must again be 76.
    model().rrTemp = 302;
    dataUpdate();
    EXPECT_NEAR(b.t - newestY(R::TempRR), 76, 1e-9) << "302 degrees F fill 95 %";
    const charts::RollingSeries& temps = p.rules().series(R::TempRR);
    // One update followed, so the last but one point is the one drawn in degrees C.
    EXPECT_DOUBLE_EQ(temps.at(temps.size() - 2).y, oldTempY) << "points drawn before keep their places";
    EXPECT_NEAR(b.b2 - newestY(R::Speed), 198 * 145 * 0.95 / 396, 1e-9) << "the old speed factor";

    sessionChange();
    dataUpdate();
    // The full scale of 396 km/h becomes 396 * 0.625 = 247.5 mph, so 198 now fills four fifths of
    // the range instead of half.
    EXPECT_NEAR(b.b2 - newestY(R::Speed), 198 * 145 * 0.95 / 247.5, 1e-9) << "mph from the new strip";
}

TEST_F(LegacyRig, DraggingLooksBackBetweenTheNewestAndTheOldestPointKept)
{
    LegacyGraphPage& p = shownStrip();
    // Drags by `dx` in two moves and returns whether both the first and the last event were
    // consumed, which tells a drag from a tap.
    const auto drag = [this](double dx) {
        const bool began = touch(platform::TouchPhase::Began, 400, 300);
        touch(platform::TouchPhase::Moved, 400 + dx / 2, 300);
        touch(platform::TouchPhase::Moved, 400 + dx, 300);
        return began && touch(platform::TouchPhase::Ended, 400 + dx, 300);
    };
    updates(100);
    EXPECT_TRUE(drag(200)) << "a drag is consumed";
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), 0) << "the bound is 0 until the pen passes the right edge";
    EXPECT_FALSE(drag(0)) << "a tap passes on";

    // 1000 updates in all: -480 + 1000 = 520, which is 40 past the right edge.
    updates(900); // pen at 520, layer at -40
    ASSERT_DOUBLE_EQ(p.graphLayer()->x(), -40);
    drag(30);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), -10);
    drag(-500);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), -40) << "the newest point at the right edge";
    drag(1000);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x(), 0);

    // A second finger ends the drag; its first event is consumed, the rest of both pass on.
    EXPECT_TRUE(touch(platform::TouchPhase::Began, 400, 300, 1));
    EXPECT_TRUE(touch(platform::TouchPhase::Began, 100, 300, 2));
    EXPECT_FALSE(touch(platform::TouchPhase::Moved, 120, 300, 2));
    EXPECT_FALSE(touch(platform::TouchPhase::Ended, 400, 300, 1));
}

TEST_F(LegacyRig, ALongSessionKeepsTenStageWidthsOfEachTrace)
{
    LegacyGraphPage& p = shownStrip();
    for (int i = 0; i < 20000; ++i) {
        // Laps 1 to 20 with 1000 updates each, far more than the 9600 points a trace keeps.
        model().lap = 1 + i / 1000;
        model().throttle = i % 100;
        dataUpdate();
    }
    for (std::size_t trace = 0; trace < R::kTraceCount; ++trace) {
        EXPECT_EQ(p.rules().series(trace).size(), 9600u) << trace;
        // Drawn lines are dropped by the piece, so they may hold up to one piece more than the
        // series, plus one point for each piece.
        EXPECT_LE(p.drawnPoints(trace), 9600u + LegacyGraphPage::kPiecePoints + p.pieces(trace)) << trace;
    }
    const double oldest = p.rules().oldestX();
    EXPECT_DOUBLE_EQ(oldest, p.rules().pen() - 9599);
    ASSERT_FALSE(p.lapMarks().empty());
    EXPECT_GE(p.lapMarks().front().x, oldest) << "marks of laps older than every point kept are gone";
    // The pen ends at 19520, so the oldest point is at 9921. Lap 12 is marked at 10521 and stays;
    // lap 11 at 9521 is gone.
    EXPECT_EQ(p.lapMarks().size(), 9u) << "laps 12 to 20";
    EXPECT_EQ(textOf(p.lapMarks().front().label), "Lap 12");
    for (const platform::DisplayObject* o : p.graphLayer()->children())
        EXPECT_FALSE(o->isRemoved());
    // Only the pieces inside the stage are shown.
    const auto shownNow = [&p] {
        std::size_t n = 0;
        for (const platform::DisplayObject* o : p.graphLayer()->children())
            n += o->isVisible() && dynamic_cast<const platform::DisplayLine*>(o) != nullptr ? 1 : 0;
        return n;
    };
    EXPECT_GE(p.shownPieces(), 960 / LegacyGraphPage::kPiecePoints);
    // A piece may be cut by either edge of the stage, hence up to two more than fit exactly.
    EXPECT_LE(p.shownPieces(), 960 / LegacyGraphPage::kPiecePoints + 2);
    EXPECT_EQ(shownNow(), R::kTraceCount * p.shownPieces() + p.lapMarks().size());

    // The drag stops with the oldest point kept at the left edge.
    touch(platform::TouchPhase::Began, 100, 300);
    touch(platform::TouchPhase::Moved, 200, 300);
    // Far beyond the range, so the layer has to stop at its bound.
    touch(platform::TouchPhase::Moved, 100000, 300);
    touch(platform::TouchPhase::Ended, 100000, 300);
    EXPECT_DOUBLE_EQ(p.graphLayer()->x() + oldest, -480);
    EXPECT_EQ(shownNow(), R::kTraceCount * p.shownPieces() + p.lapMarks().size());
}

TEST_F(LegacyRig, TheLegendIsSqueezedOnceToItsShareOfTheStage)
{
    // Must come before shownStrip(), which builds the page and its legend for the stage width it
    // finds.
    globals.setStage(0, 0, 480, 640);
    LegacyGraphPage& p = shownStrip();
    // Six labels share 80 % of the width: 0.8 * 480 / 6 = 64 units each.
    const double room = 0.8 * 480 / 6;
    for (const platform::DisplayText* label : p.labels()) {
        ASSERT_NE(label, nullptr);
        EXPECT_LE(label->naturalWidth() * label->xScale(), room + 1e-9) << textOf(label);
    }
    const double scale = p.labels()[0]->xScale();
    EXPECT_LT(scale, 1);
    // A longer text than the one measured at the start; refitting it would change the scale.
    model().throttle = 100;
    dataUpdate();
    EXPECT_DOUBLE_EQ(p.labels()[0]->xScale(), scale) << "kept for every later text";
    sessionChange();
    EXPECT_DOUBLE_EQ(p.labels()[0]->xScale(), scale);
    EXPECT_TRUE(log.contains("[GRAPH]:create"));
    EXPECT_TRUE(log.contains("[GRAPH]:didShow"));
}

} // namespace
} // namespace velkor::analysis::test
