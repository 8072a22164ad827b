#include "charts/rules/Utf8Cut.h"

#include <gtest/gtest.h>

namespace velkor::charts {
namespace {

TEST(Utf8Cut, CutsAtACodePointBoundary)
{
    struct Case
    {
        std::string text;
        std::size_t bytes;
        std::string cut;
    };
    const Case cases[] = {
        {"Marianne Holberg \xC3\x98st", 18, "Marianne Holberg "},
        {"Marianne Holberg \xC3\x98st", 19, "Marianne Holberg \xC3\x98"},
        {"short", 18, "short"},
        {"", 3, ""},
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, "\xE2\x82\xAC"}, // two euro signs
        {"\xF0\x9F\x8F\x81x", 3, ""},                    // a flag emoji does not fit in 3
        {"ab\xC3", 3, "ab\xC3"},                         // a lone lead byte counts as one character
        {"ab\x80\x80\x80", 4, "ab\x80\x80"},             // so do stray continuation bytes
        {"ab\xC3(", 3, "ab\xC3"},                        // a broken pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(utf8Prefix(c.text, c.bytes), c.cut);
        EXPECT_LE(utf8Prefix(c.text, c.bytes).size(), c.bytes);
    }
    EXPECT_EQ(utf8FirstChars("\xC3\x98st", 1), "\xC3\x98");
    EXPECT_EQ(utf8FirstChars("Soft", 1), "S");
    EXPECT_EQ(utf8FirstChars("", 1), "");
}

} // namespace
} // namespace velkor::charts
