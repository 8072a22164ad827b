/*
 * Pins how loosely typed JSON values are read as numbers, text, fields and message envelopes. The
 * field lookup returns a pointer that is null when nothing is found, and both converters accept a
 * null pointer, so a failed lookup can be passed straight on. A value that is no number gives an
 * empty optional, while the envelope reader keeps the message and falls back to version 0 when
 * only the version is bad.
 */
#include "decoders/CompanionValue.h"

#include <gtest/gtest.h>

#include <optional>

namespace velkor::decoders {
namespace {

struct NumberCase
{
    const char* json; // the value as it appears in a message
    std::optional<double> expected;
};

TEST(CompanionValue, NumberRules)
{
    const NumberCase cases[] = {
        {"12", 12.0},
        {"-7.25", -7.25},
        {"\"12.5\"", 12.5}, // numeric text
        {"\" 7 \"", 7.0},   // blanks around a numeric text
        {"\"+3\"", 3.0},
        {"\"-3e2\"", -300.0},
        {"\".5\"", 0.5},
        {"123456789012345678901234567890", 1.2345678901234568e29}, // beyond 64 bits: a real
        {"1e308", 1e308},
        {"\"inf\"", std::nullopt},
        {"\"-infinity\"", std::nullopt},
        {"\"nan\"", std::nullopt},
        {"\"1e400\"", std::nullopt}, // a text outside the double range
        {"\"0x10\"", std::nullopt},
        {"\"12abc\"", std::nullopt},
        {"\"\"", std::nullopt},
        {"\"+-1\"", std::nullopt},
        {"\"1e\"", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
        {"[1]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& c : cases) {
        const Json value = Json::parse(c.json);
        // The comparison is exact, with no tolerance, so the text "-3e2" must give precisely the
        // double -300.
        EXPECT_EQ(companionNumber(&value), c.expected) << c.json;
    }
    EXPECT_EQ(companionNumber(nullptr), std::nullopt);
}

TEST(CompanionValue, TextRules)
{
    // JSON null and an absent field both read as nil, but arrays and objects have no text form and
    // give an empty optional.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"\"Alice\"", "Alice"}, {"3", "3"}, // a whole number without a fraction
        {"3.0", "3"},           {"-2.5", "-2.5"},   {"0.1", "0.1"},  {"1e20", "1e+20"},
        {"true", "true"},       {"false", "false"}, {"null", "nil"}, {"[\"a\"]", std::nullopt},
        {"{}", std::nullopt},
    };
    for (const auto& [json, expected] : cases) {
        const Json value = Json::parse(json);
        EXPECT_EQ(companionText(&value), expected) << json;
    }
    EXPECT_EQ(companionText(nullptr), "nil"); // an absent field
}

TEST(CompanionValue, PositionsCountFromOne)
{
    const Json m = Json::parse(R"({"lap": [10, 20, 30], "pos": 4, "names": []})");
    ASSERT_NE(companionField(m, "lap", 1), nullptr);
    EXPECT_EQ(*companionField(m, "lap", 1), 10);
    EXPECT_EQ(*companionField(m, "lap", 3), 30);
    EXPECT_EQ(companionField(m, "lap", 4), nullptr); // short array
    // Position 0 asks for the field as a whole, here the array with its three elements, which is
    // why it also works on the scalar below.
    EXPECT_EQ(companionField(m, "lap", 0)->size(), 3u);
    EXPECT_EQ(companionField(m, "pos", 1), nullptr); // a scalar has no positions
    EXPECT_EQ(*companionField(m, "pos", 0), 4);
    EXPECT_EQ(companionField(m, "names", 1), nullptr);
    EXPECT_EQ(companionField(m, "missing", 0), nullptr);
    EXPECT_EQ(companionField(Json::array({1, 2}), "lap", 1), nullptr); // not an object
}

TEST(CompanionValue, Envelope)
{
    auto env = readEnvelope(Json::parse(R"({"net": ["r3eupdate", 6]})"));
    ASSERT_TRUE(env);
    EXPECT_EQ(env->type, "r3eupdate");
    EXPECT_EQ(env->version, 6);

    env = readEnvelope(Json::parse(R"({"net": ["r3einit", "5"]})"));
    ASSERT_TRUE(env);
    EXPECT_EQ(env->version, 5);

    // An unreadable version does not reject the message; only the version falls back to 0.
    env = readEnvelope(Json::parse(R"({"net": ["r3einit", "six"]})"));
    ASSERT_TRUE(env);
    EXPECT_EQ(env->version, 0); // not a number

    // 1e300 is valid JSON but beyond every built-in integer type, and C++ leaves such a conversion
    // undefined, so the range has to be checked first.
    env = readEnvelope(Json::parse(R"({"net": ["r3einit", 1e300]})"));
    ASSERT_TRUE(env);
    EXPECT_EQ(env->version, 0); // no whole number

    // There is no envelope when net is not an array, when it is missing, or when the message
    // itself is not an object.
    EXPECT_FALSE(readEnvelope(Json::parse(R"({"net": "r3einit"})")));
    EXPECT_FALSE(readEnvelope(Json::parse(R"({"lap": [1]})")));
    EXPECT_FALSE(readEnvelope(Json::parse(R"(["net"])")));
}

} // namespace
} // namespace velkor::decoders
