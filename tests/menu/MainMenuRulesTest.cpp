/*
 * Checks the rules behind the main menu as plain functions, without a menu, clock or receiver:
 * where tiles sit, which texts a game gets, how typed and stored values are read, and which
 * entries the cog offers. Tables pair an input with its expected result and lean on the edges of
 * each rule. Stored values are passed as null, text and numbers out of range too, since a settings
 * value can have any of these forms and must still give a usable result.
 */
#include "menu/MainMenuRules.h"

#include "model/Constants.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkor::menu {
namespace {

TEST(MainMenuRules, TilesAlternateRowsInTableOrder)
{
    struct Case
    {
        int code;
        double x;
        double y;
    };
    // Upper row AC, F1 2016, F1 2018, Project CARS 2, RaceRoom; lower row 60 further right.
    const Case cases[] = {
        {INTERFACE_AC, -270, -50},    {INTERFACE_AMS, -210, 110},   {INTERFACE_F12016, -150, -50},
        {INTERFACE_F12017, -90, 110}, {INTERFACE_F12018, -30, -50}, {INTERFACE_FM7, 30, 110},
        {INTERFACE_PCARS2, 90, -50},  {INTERFACE_IR, 150, 110},     {INTERFACE_R3E, 210, -50},
        {INTERFACE_RF2, 270, 110},
    };
    // Fatal on a mismatch, because the loop uses the tile index for the expected table as well and
    // would read past its end.
    ASSERT_EQ(GAME_TILES.size(), std::size(cases));
    for (std::size_t i = 0; i < GAME_TILES.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GAME_TILES[i].interfaceCode, cases[i].code);
        // Tiles are 60 apart, starting at -270, with even indices in the upper row and odd ones in
        // the lower. Index 3 gives -270 + 3 * 60 = -90 at y 110, which is F1 2017.
        EXPECT_EQ(tileCentre(i), QPointF(cases[i].x, cases[i].y));
    }
}

TEST(MainMenuRules, TileLookupCountsSharedMemoryAsProjectCars2ForTheCurrentInterfaceOnly)
{
    for (int code : {INTERFACE_NONE, INTERFACE_PCARS, INTERFACE_PCARS2_SHAREDMEM, INTERFACE_ACC, 14, -1})
        EXPECT_EQ(findTile(code), nullptr) << code;
    EXPECT_EQ(tileForCurrentInterface(INTERFACE_PCARS2_SHAREDMEM), findTile(INTERFACE_PCARS2));
    EXPECT_EQ(tileForCurrentInterface(INTERFACE_PCARS), nullptr);
    EXPECT_EQ(findTile(INTERFACE_F12017)->setupPath, "/velkor-f1201x");
    EXPECT_EQ(findTile(INTERFACE_FM7)->platformText, "PC  XB1");
    EXPECT_EQ(findTile(INTERFACE_RF2)->logoFrame, 1);
}

TEST(MainMenuRules, TileLayerTargetFollowsTheStageHeight)
{
    // Both values fit half the stage height less 30: 320 / 2 - 30 = 130 and 384 / 2 - 30 = 162.
    EXPECT_EQ(tileLayerTargetY(320), 130);
    EXPECT_EQ(tileLayerTargetY(384), 162);
    // The scale jumps between 349 and 350 instead of growing with the height, and below the jump
    // the tiles are flattened more than they are narrowed.
    EXPECT_EQ(tileLayerTargetScale(349), QPointF(0.85, 0.75));
    EXPECT_EQ(tileLayerTargetScale(350), QPointF(0.9, 0.9));
}

TEST(MainMenuRules, WaitingTextsOfASelectionAndOfTheHubsWaitingEvent)
{
    struct Case
    {
        int code;
        const char* onSelection;
        // Kept apart from the text, as the two do not go together: rFactor 2, Auto Mobilista and
        // Project CARS 2 wait for a session but show the device group too.
        bool deviceGroup;
        // Null means that the event gives the same text as the selection.
        const char* onWaitingTelemetry;
    };
    const Case cases[] = {
        {INTERFACE_R3E, "Waiting for VL Transmitter Signal...", true, "Waiting for Transmitter Signal..."},
        {INTERFACE_AC, "Waiting for VL Transmitter Signal...", true, "Waiting for Transmitter Signal..."},
        {INTERFACE_IR, "Waiting for VL Transmitter Signal...", true, "Waiting for Transmitter Signal..."},
        {INTERFACE_ACC, "Waiting for VL Transmitter Signal...", true, "Waiting for Transmitter Signal..."},
        {INTERFACE_PCARS2_SHAREDMEM, "Waiting for VL Transmitter Signal...", true,
         "Waiting for Project CARS 2 (Shared Memory) session to Start..."},
        {INTERFACE_F12016, "Waiting for F1 2016 session to Start...", false, nullptr},
        {INTERFACE_F12017, "Waiting for F1 2017 session to Start...", false, nullptr},
        {INTERFACE_F12018, "Waiting for F1 2018 session to Start...", false, nullptr},
        {INTERFACE_RF2, "Waiting for rFactor 2 session to Start...", true, nullptr},
        {INTERFACE_AMS, "Waiting for Auto Mobilista session to Start...", true, nullptr},
        {INTERFACE_PCARS, "Waiting for Project CARS session to Start...", false, nullptr},
        {INTERFACE_PCARS2, "Waiting for Project CARS 2 session to Start...", true, nullptr},
        {INTERFACE_FM7, "Waiting for Forza Motorsport 7 session to Start...", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(selectionTexts(c.code).waiting, c.onSelection);
        EXPECT_EQ(selectionTexts(c.code).showDeviceGroup, c.deviceGroup);
        // Starts as true, so the false expected for most games has to be written by the function.
        bool logged = true;
        EXPECT_EQ(waitingTelemetryText(c.code, &logged), c.onWaitingTelemetry ? c.onWaitingTelemetry : c.onSelection);
        // Just the general transmitter text asks for a log line. Shared memory has an event text
        // of its own but is not logged.
        EXPECT_EQ(logged, c.onWaitingTelemetry != nullptr && c.code != INTERFACE_PCARS2_SHAREDMEM);
    }
    EXPECT_EQ(waitingTelemetryText(INTERFACE_NONE), "Waiting for Transmitter Signal...");
}

TEST(MainMenuRules, PortAnswers)
{
    struct Case
    {
        const char* answer;
        int port;
    };
    // Blanks around a number are ignored and exponents are read, so "2e3" gives 2000. Fractions,
    // trailing letters, infinities and values too large for a double give 0, as does anything
    // outside 2000 to 65000.
    const Case cases[] = {
        {"", 0},       {"   ", 0},   {"0", 0},   {"1999", 0},  {"2000", 2000},     {"65000", 65000},
        {"65001", 0},  {"-3000", 0}, {"abc", 0}, {"20x", 0},   {" 20777 ", 20777}, {"2000.5", 0},
        {"2e3", 2000}, {"inf", 0},   {"nan", 0}, {"1e400", 0}, {"99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(portFromAnswer(QString::fromLatin1(c.answer)), c.port) << '"' << c.answer << '"';
}

TEST(MainMenuRules, OfflineAddresses)
{
    for (const char* offline : {"", "0.0.0.0", "127.0.0.1"})
        EXPECT_TRUE(isOffline(offline)) << offline;
    // Only the exact addresses above count as offline; others from the loopback range are taken as
    // a connection.
    for (const char* online : {"127.1.1.20", "127.0.0.2"})
        EXPECT_FALSE(isOffline(online)) << online;
}

TEST(MainMenuRules, StoredNumbersRead)
{
    EXPECT_EQ(deviceGroupText(nullptr), "Device Group: 1");
    EXPECT_EQ(deviceGroupText(-2), "Device Group: 1");
    EXPECT_EQ(deviceGroupText("2"), "Device Group: 1");
    // The stored group counts from 0 and the text from 1, so 2 reads as group 3. Null, negative,
    // textual and NaN values fall back to the first group.
    EXPECT_EQ(deviceGroupText(2), "Device Group: 3");
    EXPECT_EQ(deviceGroupText(std::numeric_limits<double>::quiet_NaN()), "Device Group: 1");

    EXPECT_EQ(announcedPortOverride(0), std::nullopt);
    // A port stored as text is not converted, even when its digits would make a valid port.
    EXPECT_EQ(announcedPortOverride("3000"), std::nullopt);
    EXPECT_EQ(announcedPortOverride(1999), 1999) << "announced though the receiver ignores it";
    EXPECT_EQ(announcedPortOverride(2000), 2000);

    EXPECT_EQ(storedCount(nullptr), 0);
    EXPECT_EQ(storedCount("7"), 0);
    EXPECT_EQ(storedCount(-4), 0);
    EXPECT_EQ(storedCount(6.7), 6);
    // Converting a double that does not fit the integer type is undefined in C++, so such a count
    // has to be caught before the conversion. Smaller fractions are cut off, as 6.7 becomes 6.
    EXPECT_EQ(storedCount(1e300), 0);
}

TEST(MainMenuRules, WebAddressesNeedTheirBase)
{
    EXPECT_EQ(webAddress(nullptr, "/velkor-support"), "");
    EXPECT_EQ(webAddress("", "/velkor-support"), "");
    // A lone slash leaves nothing once the trailing slash is taken off, so it counts as no
    // address. The empty result tells the caller that there is nothing to open.
    EXPECT_EQ(webAddress("/", "/velkor-support"), "");
    EXPECT_EQ(webAddress(5, "/velkor-support"), "");
    EXPECT_EQ(webAddress("https://www.example.com", "/velkor-support"), "https://www.example.com/velkor-support");
    EXPECT_EQ(webAddress("https://www.example.com/", "/contact-us"), "https://www.example.com/contact-us");
}

TEST(MainMenuRules, CogMenuEntriesByInterface)
{
    // Runs over the whole range of codes, so a game added inside it is expected to offer neither
    // prompt until it is named here.
    for (int code = INTERFACE_NONE; code <= INTERFACE_MAX; ++code) {
        const bool port =
            code == INTERFACE_F12016 || code == INTERFACE_F12017 || code == INTERFACE_F12018 || code == INTERFACE_FM7;
        EXPECT_EQ(offersPortPrompt(code), port) << code;
        EXPECT_EQ(offersIPFilter(code), code == INTERFACE_PCARS || code == INTERFACE_PCARS2) << code;
    }
}

} // namespace
} // namespace velkor::menu
