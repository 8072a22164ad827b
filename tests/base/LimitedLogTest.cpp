/*
 * Drives the log limiter with a hand-set clock and checks which lines come through, how the
 * left-out ones are counted, and how datagram text is made fit for a log line. The limiter keeps
 * time and count per reason, so the two reasons in the first test must not affect each other.
 */
#include "base/LimitedLog.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

TEST(LimitedLog, OneLinePerReasonPerSecondAndTheNextCountsWhatWasLeftOut)
{
    // The limiter reads now by reference, so assigning to it moves the limiter's time.
    std::int64_t now = 5000;
    LimitedLog limited([&now] { return now; });
    test::LogCapture log;
    int built = 0;
    for (int i = 0; i < 500; ++i) {
        limited.log("bad", [&built] {
            ++built;
            return std::string("bad datagram");
        });
        limited.log("other", "other reason");
        now += 1; // 500 of each within half a second
    }
    EXPECT_EQ(log.lines, (std::vector<std::string>{"bad datagram", "other reason"}));
    EXPECT_EQ(built, 1) << "a line left out is never built";
    // The line at 5000 is written and the 499 from 5001 to 5499 are counted.
    EXPECT_EQ(limited.leftOut("bad"), 499);

    // At 999 ms after the written line the reason is still held back, which makes 500 left out; at
    // exactly 1000 ms it passes and reports them.
    now = 5999;
    EXPECT_FALSE(limited.log("bad", "bad datagram"));
    now = 6000;
    EXPECT_TRUE(limited.log("bad", "bad datagram"));
    EXPECT_EQ(log.lines.back(), "bad datagram (500 more left out since the last)");
    EXPECT_EQ(limited.leftOut("bad"), 0);
    now = 7000;
    EXPECT_TRUE(limited.log("bad", "bad datagram"));
    EXPECT_EQ(log.lines.back(), "bad datagram") << "nothing left out since";

    now = 100; // a clock that went back does not silence the reason
    EXPECT_TRUE(limited.log("other", "other reason"));
}

TEST(LimitedLog, DatagramTextIsCutAndStrippedOfControlCharacters)
{
    struct Case
    {
        std::string in;
        std::string out;
    };
    // The limit of 80 applies after stripping: 100 newlines and "ok" give "ok" without dots. Of an
    // escape sequence only the control byte goes, so "[31m" stays.
    const Case cases[] = {
        {"r3eupdate", "r3eupdate"},
        {"", ""},
        {"a\nb\rc\td\x1b[31me\x7f", "abcd[31me"},
        {std::string(80, 'x'), std::string(80, 'x')},
        {std::string(81, 'x'), std::string(80, 'x') + "..."},
        {std::string(65000, 'y'), std::string(80, 'y') + "..."},
        {std::string(100, '\n') + "ok", "ok"},
        // UTF-8 counts by character and stays whole; C1 controls (U+0085) go too.
        {"N\xc3\xbcrburgring\xc2\x85!", "N\xc3\xbcrburgring!"},
        {std::string(79, 'x') + "\xc3\xbc\xc3\xbc", std::string(79, 'x') + "\xc3\xbc..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 20));
        EXPECT_EQ(logText(c.in), c.out);
    }
    EXPECT_EQ(logText("abcdef", 3), "abc...");
}

} // namespace
} // namespace velkor
