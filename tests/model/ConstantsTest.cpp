/*
 * Pins the texts made from the numeric codes for logs and interfaces. State texts join the
 * constant's name and its number, and fall back to "nil" for an unknown code. Interface texts fall
 * back to an empty string, which the loop over the valid codes relies on to find a gap.
 */
#include "model/Constants.h"

#include <gtest/gtest.h>

namespace velkor {
namespace {

TEST(Constants, StateLogTextsNameTheCodeOrNil)
{
    EXPECT_EQ(gameStateText(GAME_INGAME_PLAYING), "GAME_INGAME_PLAYING (2)");
    EXPECT_EQ(gameStateText(GAME_FRONT_END_REPLAY), "GAME_FRONT_END_REPLAY (6)");
    EXPECT_EQ(sessionStateText(SESSION_TIME_ATTACK), "SESSION_TIME_ATTACK (6)");
    EXPECT_EQ(sessionStateText(SESSION_RACE), "SESSION_RACE (5)");
    EXPECT_EQ(raceStateText(RACESTATE_FINISHED), "RACESTATE_FINISHED (3)");
    EXPECT_EQ(raceStateText(RACESTATE_INVALID), "RACESTATE_INVALID (0)");
    // One below the range, one past the highest code of 6, and the top of a byte.
    for (int bad : {-1, 7, 255}) {
        EXPECT_EQ(gameStateText(bad), "nil");
        EXPECT_EQ(sessionStateText(bad), "nil");
        EXPECT_EQ(raceStateText(bad), "nil");
    }
}

TEST(Constants, EveryInterfaceUpToTheMaximumHasATextCode)
{
    for (int code = 1; code <= INTERFACE_MAX; ++code) {
        EXPECT_FALSE(interfaceCodeText(code).empty()) << code;
    }
    EXPECT_EQ(interfaceCodeText(INTERFACE_PCARS2), "PCARS2");
    // Two interfaces share one text, so the text can't be turned back into a code.
    EXPECT_EQ(interfaceCodeText(INTERFACE_PCARS2_SHAREDMEM), "PCARS2");
    EXPECT_EQ(interfaceCodeText(INTERFACE_F12016), "F12016");
    EXPECT_EQ(interfaceCodeText(INTERFACE_NONE), "");
    EXPECT_EQ(interfaceCodeText(INTERFACE_MAX + 1), "");
}

} // namespace
} // namespace velkor
