/*
 * Pins the text form of doubles: at most fourteen significant digits, no trailing zeros, and a
 * decimal point under any locale tried here.
 */
#include "base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

TEST(NumberText, MatchesShortestFourteenDigitForm)
{
    // 0.56 * 100 lies slightly above 56 in binary, and fourteen digits round that away.
    const std::pair<double, const char*> cases[] = {
        {56, "56"},
        {0.56 * 100, "56"},
        {57.5, "57.5"},
        {-1, "-1"},
        {0, "0"},
        {1e20, "1e+20"},
        {1.0 / 3, "0.33333333333333"},
        {123456789012345.0, "1.2345678901234e+14"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {std::nan(""), "nan"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(velkor::numberText(value), text) << value;
}

TEST(NumberText, IgnoresTheSystemLocale)
{
    // A locale with a decimal comma, where one is installed; the text must not change either way.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the string the pointer refers to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(velkor::numberText(57.5), "57.5");
    std::setlocale(LC_NUMERIC, saved.c_str());
}
