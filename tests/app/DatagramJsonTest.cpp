/*
 * Checks the nesting limit on datagram JSON, first in the bracket counter alone and then through
 * the decoder that refuses text by it. The table pins the limit at 16 levels, with 17 refused, and
 * the rule that brackets inside a quoted text do not count. The decoder test then covers a text
 * that is too deep, two that are invalid and one that is accepted.
 */
#include "app/DatagramJson.h"

#include <gtest/gtest.h>

#include <string>

namespace velkor {
namespace {

std::string levels(int n)
{
    return std::string(static_cast<std::size_t>(n), '[') + std::string(static_cast<std::size_t>(n), ']');
}

TEST(DatagramJson, NestingCountsLevelsOutsideTextsOnly)
{
    struct Case
    {
        std::string text;
        bool tooDeep;
    };
    const Case cases[] = {
        {levels(16), false},
        {levels(17), true},
        {"[[[[[[[[[[[[[[[[[", true}, // unclosed: refused at the 17th
        {R"({"a":[{"b":[1]}]})", false},
        {R"({"t":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", false},
        {R"({"t":"\"[[[[[[[[[[[[[[[[[[[[[[[["})", false},             // an escaped quote stays in the text
        {R"({"t":"\\"})" + levels(17), true},                         // an escaped backslash ends before the quote
        {R"({"t":"\\\"[[[[[[[[[[[[[[[[[[[[[["})" + levels(2), false}, // three backslashes: the quote is escaped
        {"\"never closed " + levels(40), false},                      // all of it is text
        {std::string(60000, '1') + levels(17), true},
        {"", false},
        {"]]]]" + levels(16), false},
    };
    // Only the first 40 characters go into the trace, because one of the texts is over 60000
    // characters long.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(nestsDeeperThan(c.text, MaxDatagramJsonDepth), c.tooDeep);
    }
}

TEST(DatagramJson, DecodingRefusesDeepAndInvalidDatagrams)
{
    const auto decode = [](const std::string& text) {
        return decodeDatagramJson({reinterpret_cast<const std::byte*>(text.data()), text.size()});
    };
    EXPECT_EQ(decode(levels(64)).refusal, DatagramJsonRefusal::TooDeep);
    EXPECT_EQ(decode("{\"net\":").refusal, DatagramJsonRefusal::Invalid);
    EXPECT_EQ(decode("").refusal, DatagramJsonRefusal::Invalid);
    // The outer object is one level and levels(15) adds fifteen, so this text sits exactly on the
    // limit of 16 and must still decode.
    const DecodedDatagramJson ok = decode(R"({"net":["r3eupdate",6],"x":)" + levels(15) + "}");
    EXPECT_EQ(ok.refusal, DatagramJsonRefusal::None);
    EXPECT_EQ(ok.value["net"][0], "r3eupdate");
}

} // namespace
} // namespace velkor
