/*
 * Checks tables of times against the texts shown for laps, events and plain numbers. Lap times
 * take a printf-style format for the seconds and go through rounding, minute splitting and zero
 * padding; event times are cut to whole seconds and gain hours when needed. Times that can't be
 * shown give a dashed placeholder instead of a number.
 */
#include "base/TimeTexts.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkor {
namespace {

TEST(TimeTexts, LapTimes)
{
    struct Case
    {
        std::optional<double> seconds;
        const char* format;
        const char* text;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Splitting 119.9996 before rounding would leave 59.9996 seconds and print "1:60.000". Minutes
    // are not folded into hours, so 3725.5 is 62 minutes and 5.5 seconds. Negative zero counts as
    // zero, and 1e300, though finite, gets the placeholder.
    const Case cases[] = {
        {83.456, "%.3f", "1:23.456"},
        {65.24, "%.1f", "1:05.2"},
        {65.5, "%.3f", "1:05.500"},
        {59.5, "%.3f", "59.500"},
        {0, "%.3f", "0.000"},
        {-0.0, "%.3f", "0.000"},
        {3725.5, "%.3f", "62:05.500"},
        {600, "%.3f", "10:00.000"},
        // The rest is rounded before the minutes are split off.
        {69.9996, "%.3f", "1:10.000"},
        {119.9996, "%.3f", "2:00.000"},
        {59.9996, "%.3f", "1:00.000"},
        {9.96, "%.1f", "10.0"},
        {69.96, "%.1f", "1:10.0"},
        // None, negative and non-finite times.
        {std::nullopt, "%.3f", "-:--.---"},
        {-1, "%.3f", "-:--.---"},
        {-0.5, "%.3f", "-:--.---"},
        {-125.25, "%.3f", "-:--.---"},
        {std::nan(""), "%.3f", "-:--.---"},
        {inf, "%.3f", "-:--.---"},
        {1e300, "%.3f", "-:--.---"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GLOBALFUNC_msToTimeStr(c.seconds, c.format), c.text) << (c.seconds ? *c.seconds : -99);
    EXPECT_EQ(GLOBALFUNC_msToTimeStr(83.456), "1:23.456"); // the default format
}

TEST(TimeTexts, AFormatThatIsNotOneRealConversionFallsBackToTheDefault)
{
    test::LogCapture log;
    // Each of these would make a printf call read an argument of the wrong type, read one that was
    // not passed, or print no seconds at all.
    for (const char* bad : {"%s", "%d", "%.3f %s", "", "%n", "%.3f%.3f", "%*.3f"})
        EXPECT_EQ(GLOBALFUNC_msToTimeStr(83.456, bad), "1:23.456") << bad;
    EXPECT_TRUE(log.contains("[MAIN] msToTimeStr - unusable seconds format '%s', using %.3f"));
    // Text after the conversion is kept, and "%%" is a literal percent sign that does not count as
    // a second conversion.
    EXPECT_EQ(GLOBALFUNC_msToTimeStr(5.25, "%.2fs"), "5.25s");
    EXPECT_EQ(GLOBALFUNC_msToTimeStr(65.25, "%.2f%%"), "1:05.25%");
}

TEST(TimeTexts, EventTimes)
{
    // Fractions are dropped, not rounded: 3725.9 is 1 hour, 2 minutes and 5 seconds. Seconds are
    // padded only behind a minute, so 7 stays "7".
    const std::pair<std::optional<double>, const char*> cases[] = {
        {3725.9, "1:02:05"},    {125, "2:05"},   {59.9, "59"}, {7, "7"},     {0, "0"},
        {3600, "1:00:00"},      {60, "1:00"},    {-1, "-:--"}, {-5, "-:--"}, {std::nullopt, "-:--"},
        {std::nan(""), "-:--"}, {1e300, "-:--"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(GLOBALFUNC_msToEventTimeStr(seconds), text) << (seconds ? *seconds : -99);
}

TEST(TimeTexts, NumberTexts)
{
    EXPECT_EQ(numberText(56), "56");
    EXPECT_EQ(numberText(85.432), "85.432");
    EXPECT_EQ(numberText(-1), "-1");
    // The sum is 0.30000000000000004 as a double; fourteen digits hide the error.
    EXPECT_EQ(numberText(0.1 + 0.2), "0.3");
}

} // namespace
} // namespace velkor
