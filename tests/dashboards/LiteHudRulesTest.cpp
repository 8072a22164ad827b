// The light heads-up display's plain rules: views, fuel block, shift lights, counters and geometry.

#include "dashboards/LiteHudRules.h"

#include <gtest/gtest.h>

namespace velkor::dashboards {
namespace {

TEST(LiteHudRules, ViewsOverEveryInterface)
{
    struct Row
    {
        int code;
        std::string name;
        bool gaps, headlights, handbrake;
        int offset;
    };
    // The four games with an empty name also have every option off and no offset. Both PCARS2
    // interfaces share one name and view. F12016 differs from its two successors in having no gaps
    // and a larger offset.
    const Row rows[] = {
        {INTERFACE_F12016, "F12016", false, false, false, -1500},
        {INTERFACE_F12017, "F12017", true, false, false, -1300},
        {INTERFACE_F12018, "F12018", true, false, false, -1300},
        {INTERFACE_R3E, "R3E", true, false, false, 0},
        {INTERFACE_RF2, "RF2", true, true, false, 0},
        {INTERFACE_AMS, "AMS", true, false, false, 0},
        {INTERFACE_PCARS2, "PCARS2", true, true, true, 0},
        {INTERFACE_PCARS2_SHAREDMEM, "PCARS2", true, true, true, 0},
        {INTERFACE_FM7, "FM7", false, false, false, 0},
        {INTERFACE_ACC, "ACC", false, false, false, 0},
        {INTERFACE_AC, "", false, false, false, 0},
        {INTERFACE_IR, "", false, false, false, 0},
        {INTERFACE_PCARS, "", false, false, false, 0},
        {INTERFACE_NONE, "", false, false, false, 0},
    };
    for (const Row& r : rows) {
        const LiteHudView v = liteHudView(r.code);
        EXPECT_EQ(v.name, r.name) << r.code;
        EXPECT_EQ(v.gaps, r.gaps) << r.code;
        EXPECT_EQ(v.headlights, r.headlights) << r.code;
        EXPECT_EQ(v.handbrake, r.handbrake) << r.code;
        EXPECT_EQ(v.maxRpmOffset, r.offset) << r.code;
    }
}

TEST(LiteHudRules, FuelBlockByLapsLeft)
{
    struct Row
    {
        double level, perLap;
        FuelState state;
        std::string text;
    };
    // The laps are level / perLap: 12 / 2.5 = 4.8 is a warning, 5.5 / 2.5 = 2.2 is critical, and 8
    // laps is normal and shown in litres. Without consumption the state stays normal. 99.96 prints
    // as 100.0 because the number of decimals is chosen before rounding.
    const Row rows[] = {
        {12, 2.5, FuelState::Warning, "~4 Laps"},  {4, 2.5, FuelState::Critical, "~1 Lap"},
        {2, 2.5, FuelState::Critical, "< 1 Lap"},  {0.4, 2.5, FuelState::Critical, "Empty!"},
        {20, 2.5, FuelState::Normal, "20.0 L"},    {150, 2.5, FuelState::Normal, "150 L"},
        {0.3, 0, FuelState::Normal, "0.3 L"},      {99.96, 0, FuelState::Normal, "100.0 L"},
        {7.5, 2.5, FuelState::Warning, "~3 Laps"}, {5.5, 2.5, FuelState::Critical, "~2 Laps"},
    };
    for (const Row& r : rows) {
        // 5 and 2 are the lap limits for warning and critical. Exactly 3 laps is still a warning,
        // while 2.2 is already critical.
        const FuelBlock b = liteFuelBlock(r.level, r.perLap, 5, 2);
        EXPECT_EQ(b.state, r.state) << r.level;
        EXPECT_EQ(b.text, r.text) << r.level;
    }
    EXPECT_EQ(liteFuelMixText(1), "Standard");
    // An index outside the known mixes gives an empty text and not an error.
    EXPECT_EQ(liteFuelMixText(-1), "");
    // From 10 litres up the decimals are cut off, below that one decimal is rounded. 9.96
    // therefore becomes 10.0, with a decimal, because the size is judged before rounding.
    EXPECT_EQ(fuelBoxText(12.9), "12");
    EXPECT_EQ(fuelBoxText(9.95), "9.9") << "9.95 is stored just below the half";
    EXPECT_EQ(fuelBoxText(9.96), "10.0");
}

// Joins the lamp frames into one digit string from left to right. This stays readable and
// unambiguous because each frame number used here has one digit.
std::string lit(const LiteShift& s)
{
    std::string out;
    for (int f : s.frames)
        out += std::to_string(f);
    return out;
}

TEST(LiteHudRules, ShiftLightsByRevolutionsAndByPercentage)
{
    Telemetry t;
    t.maxRPM = 9300;
    t.shiftIndicator = -1;
    // The second table reuses this type and puts a percentage in the rpm field.
    struct Row
    {
        double rpm;
        ShiftStage stage;
        std::string frames;
    };
    // Effective maximum 8000 (the F1 2018 offset).
    const Row rows[] = {
        {6699, ShiftStage::Normal, "1111122223333"}, {6700, ShiftStage::Normal, "4111122223333"},
        {7200, ShiftStage::Yellow, "5555552223333"}, {7600, ShiftStage::Red, "6666666666333"},
        {7900, ShiftStage::Red, "6666666666666"},
    };
    // Against 8000 the first lamp lights at 1300 below, yellow starts 800 below, red 400 below,
    // and at 7900 all thirteen are lit. Normal lamps add 3 to their unlit frame, while the yellow
    // and red stages give all lit lamps one common frame.
    for (const Row& r : rows) {
        t.rpm = r.rpm;
        const std::optional<LiteShift> s = liteShift(t, -1300);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->stage, r.stage) << r.rpm;
        EXPECT_EQ(lit(*s), r.frames) << r.rpm;
    }
    // Zero revolutions would leave every lamp unlit, so the lit ones below can only come from the
    // percentage.
    t.rpm = 0;
    const Row percent[] = {
        {50, ShiftStage::Yellow, "5555552223333"},
        {70, ShiftStage::Red, "6666666663333"},
        {100, ShiftStage::Red, "6666666666666"},
    };
    for (const Row& r : percent) {
        t.shiftIndicator = r.rpm;
        const std::optional<LiteShift> s = liteShift(t, -1300);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->stage, r.stage) << r.rpm;
        EXPECT_EQ(lit(*s), r.frames) << r.rpm;
    }
    t.maxRPM = 1300;
    // 1300 - 1300 leaves 0. The percentage is still 100 at this point, so the missing maximum wins
    // over the game's own indicator.
    EXPECT_FALSE(liteShift(t, -1300)) << "no effective maximum, no stage";
}

TEST(LiteHudRules, CountersLabelsAndGeometry)
{
    EXPECT_EQ(positionText(3, 20), "3 / 20");
    // A field of one car has no total worth showing, and a position of 0 means not known yet.
    EXPECT_EQ(positionText(3, 1), "3");
    EXPECT_EQ(positionText(0, 20), "--");
    EXPECT_EQ(lapText(3, 20), "3 / 20");
    EXPECT_EQ(lapText(3, 0), "3");
    EXPECT_EQ(sessionLabel(SESSION_RACE, false), "RACE");
    // The second argument says whether the game has gaps. It removes the race label but leaves the
    // practice one.
    EXPECT_EQ(sessionLabel(SESSION_RACE, true), "");
    EXPECT_EQ(sessionLabel(SESSION_PRACTICE, true), "PRAC");
    EXPECT_EQ(sessionLabel(SESSION_TEST, false), "TEST");
    EXPECT_EQ(sessionLabel(SESSION_QUALIFY, false), "QUAL");
    EXPECT_EQ(sessionLabel(SESSION_TIME_ATTACK, false), "TIME");
    EXPECT_EQ(sessionLabel(SESSION_FORMATION_LAP, false), "");
    EXPECT_EQ(liteTextRoom(960), 274);
    EXPECT_EQ(liteShiftPitch(960), 72);
    // 72 * 1136 / 960 is 85.2, and the pitch is kept in whole units.
    EXPECT_EQ(liteShiftPitch(1136), 85);
    EXPECT_EQ(liteGearY(600), 16);
    EXPECT_EQ(liteGearY(640), 20);
    // The gear moves up on a stage lower than 640 but does not move further down on a taller one.
    EXPECT_EQ(liteGearY(720), 20);
}

} // namespace
} // namespace velkor::dashboards
