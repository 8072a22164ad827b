#include "LapChartRig.h"

#include "support/LogCapture.h"

namespace velkor::charts::testing {
namespace {

struct GapResult
{
    std::string text;
    ChartColour colour;
};

constexpr double kNone = -1; // no reference at all

/// The gap one line shows against a reference of `reference` seconds in `mode`; `own` is the line's time.
GapResult gapOf(int mode, double reference, double own, bool invalid)
{
    LapChartRig rig(mode);
    const bool hasReference = reference != kNone;
    if (mode == 2 || mode == 3) {
        if (hasReference) {
            // Mode 3 compares the lap with the sum of the stored sectors; a stored 0 leaves no theoretical lap.
            rig.store.table["Silverstone_Grand Prix"]["Sport GT"] =
                mode == 2 ? StoredLap{90, reference, 30, 30}
                          : StoredLap{90, reference / 3, reference / 3, reference - 2 * (reference / 3)};
        }
    }
    rig.start();
    int checked = 1;
    if (mode == 0 || mode == 1) {
        if (hasReference) {
            rig.lap(1, reference, 30, 30, reference + 60);
            checked = 2;
        }
    }
    if (mode == 3) {
        // A lap without sector times: only its lap time counts.
        rig.t.invalid = invalid;
        rig.at(checked, 1, 1);
        rig.at(checked + 1, 1, 0.1, 0, 0, 0, own);
        const LapLine& l = rig.line(checked);
        return {l.text(LapField::CurGap), l.colour(LapField::CurGap)};
    }
    rig.t.invalid = invalid;
    rig.at(checked, 1, 1);
    rig.at(checked, 2, own + 0.1, own);
    const LapLine& l = rig.line(checked);
    return {l.text(LapField::S1Gap), l.colour(LapField::S1Gap)};
}

TEST(LapChartGaps, EveryModeAgainstEveryKindOfReference)
{
    using namespace palette;
    struct Case
    {
        const char* name;
        double reference;
        double own;
        bool invalid;
        const char* text;
        ChartColour colour;
    };
    // The checked line's colour stays white where its gap is blank.
    const Case cases[] = {
        {"no reference", kNone, 28, false, "", White},
        {"reference 0", 0, 28, false, "", White},
        {"slower by 0.25", 28, 28.25, false, "+0.250", Red},
        {"equal", 28, 28, false, "0.000", Green},
        {"faster by 0.25", 28, 27.75, false, "-0.250", Green},
        {"slower by 59.999", 28, 87.999, false, "+59.999", Red},
        {"slower by 60", 28, 88, false, "", White},
        {"invalid and faster", 28, 27.75, true, "-0.250", Red},
    };
    for (int mode = 0; mode <= 3; ++mode) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string("mode ") + std::to_string(mode) + ", " + c.name);
            // Modes 0-2 read sector 1 of the line; mode 3 reads the lap against the theoretical lap (a faster
            // valid sector would become the theoretical best before its own gap is taken).
            double reference = c.reference;
            double own = c.own;
            if (mode == 3 && reference > 0) {
                reference *= 3;
                own = reference + (c.own - c.reference);
            }
            const GapResult r = gapOf(mode, reference, own, c.invalid);
            EXPECT_EQ(r.text, c.text);
            if (*c.text != '\0') {
                EXPECT_EQ(r.colour, c.colour);
            }
        }
    }
}

TEST(LapChartGaps, RoundedToWholeMillisecondsBeforeTheSign)
{
    // 27.900 + 27.456 + 27.600 is a hair above 82.956 in binary: the gap still reads equal, in green.
    LapChartRig rig(3);
    rig.store.table["Silverstone_Grand Prix"]["Sport GT"] = {83.1, 27.9, 27.456, 27.6};
    rig.start();
    rig.at(1, 1, 1);
    rig.at(2, 1, 0.1, 0, 0, 0, 82.956);
    EXPECT_EQ(rig.line(1).text(LapField::CurGap), "0.000");
    EXPECT_EQ(rig.line(1).colour(LapField::CurGap), palette::Green);
}

TEST(LapChartGaps, UnknownModeLogsAndLeavesTheText)
{
    LapChartRig rig(7);
    test::LogCapture log;
    rig.start();
    rig.lap(1, 28, 29, 30, 87);
    EXPECT_TRUE(log.contains("unknown gap calculation mode!"));
    EXPECT_EQ(rig.line(1).text(LapField::CurGap), "");
    EXPECT_EQ(rig.line(1).text(LapField::S1Gap), "");
}

TEST(LapChartGaps, ModeChangeRefreshesEveryLineButTheRunningLapsBlanks)
{
    LapChartRig rig(0);
    rig.start();
    rig.lap(1, 28, 29, 30, 87);
    rig.lap(2, 28.5, 29, 29, 86.5);
    rig.at(3, 2, 28.2, 27.9);
    EXPECT_EQ(rig.line(2).text(LapField::CurGap), "-0.500");
    EXPECT_EQ(rig.line(3).text(LapField::S1Gap), "-0.600");
    rig.chart->setGapMode(1); // against the session best, lap 2
    EXPECT_EQ(rig.line(1).text(LapField::CurGap), "+0.500");
    EXPECT_EQ(rig.line(2).text(LapField::CurGap), "0.000");
    EXPECT_EQ(rig.line(3).text(LapField::S1Gap), "-0.600");
    EXPECT_EQ(rig.line(3).text(LapField::S2Gap), "") << "a running lap shows no gap for a part still to come";
    EXPECT_EQ(rig.line(3).text(LapField::CurGap), "");
}

} // namespace
} // namespace velkor::charts::testing
