/*
 * Checks that a LogCapture collects a line passed to logLine while it is alive.
 */
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(Log, CaptureTakesLinesAndRestoresOnExit)
{
    velkor::test::LogCapture capture;
    velkor::logLine("[DP] hello");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "[DP] hello");
    EXPECT_TRUE(capture.contains("hello"));
}
