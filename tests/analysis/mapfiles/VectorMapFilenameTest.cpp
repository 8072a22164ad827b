// The map file-name rule and the reader's refusals before any file is opened.

#include "analysis/mapfiles/VectorMapFilename.h"
#include "analysis/mapfiles/VectorMapReader.h"
#include "model/Constants.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::mapfiles {
namespace {

// Checks how an interface code and a track identity turn into a relative map path, and when the
// reader gives up before asking its file source for anything. The reader reports a failure as an
// empty result plus a log line, so the tests look at both, and a counting source shows whether a
// read was attempted.
constexpr const char* kNoPath = "NO VALID PATH HAS BEEN SPECIFIED FOR THIS INTERFACE IN getVectorMapFilename";

// The F1 codes share one folder and use the track name alone, so layout and length have no effect
// there. The PCARS2 codes join name, layout and length with underscores and cut the length to
// whole metres: 497.885 becomes 497.
TEST(VectorMapFilename, NamesOfTheGamesWithMapFiles)
{
    struct Case
    {
        int interfaceCode;
        TrackIdentity track;
        const char* expected;
    };
    const Case cases[] = {
        {INTERFACE_F12016, {"Abu Dhabi", "", 5554}, "maps/f12016/abu_dhabi.vmap"},
        {INTERFACE_F12017, {"Baku (Azerbaijan)", "", 6003}, "maps/f12016/baku_(azerbaijan).vmap"},
        {INTERFACE_F12018, {"Abu Dhabi", "ignored", 1}, "maps/f12016/abu_dhabi.vmap"},
        {INTERFACE_PCARS2,
         {"Glencairn Karting Circuit", "East", 497.885},
         "maps/pcars2/glencairn_karting_circuit_east_497.vmap"},
        {INTERFACE_PCARS2_SHAREDMEM,
         {"Glencairn Karting Circuit", "East", 497.885},
         "maps/pcars2/glencairn_karting_circuit_east_497.vmap"},
        // An empty layout leaves both separators; a length of 0 is written as the digit.
        {INTERFACE_PCARS2, {"Oval", "", 1200.9}, "maps/pcars2/oval__1200.vmap"},
        {INTERFACE_PCARS2, {"Oval", "Short", 0}, "maps/pcars2/oval_short_0.vmap"},
        // Only blanks are replaced and only the name is lower-cased; tabs, dots and dashes stay.
        {INTERFACE_PCARS2, {"St. Mary-Ring", "GP\tLong", 2000}, "maps/pcars2/st._mary-ring_gp\tlong_2000.vmap"},
    };
    for (const Case& c : cases) {
        const auto path = getVectorMapFilename(c.interfaceCode, c.track);
        ASSERT_TRUE(path) << c.expected;
        EXPECT_EQ(path->relative(), c.expected);
    }
}

TEST(VectorMapFilename, OtherInterfacesHaveNoMapFiles)
{
    for (int code : {INTERFACE_NONE, INTERFACE_R3E, INTERFACE_AC, INTERFACE_RF2, INTERFACE_IR, INTERFACE_AMS,
                     INTERFACE_PCARS, INTERFACE_FM7, INTERFACE_ACC}) {
        // A fresh capture for each code keeps the count of 1 from adding up over the loop.
        test::LogCapture log;
        EXPECT_FALSE(getVectorMapFilename(code, {"Abu Dhabi", "", 5554})) << code;
        EXPECT_EQ(log.count(kNoPath), 1) << code;
    }
}

class NoFiles : public MapFileSource
{
public:
    std::optional<std::string> read(const std::string&) const override
    {
        ++reads;
        return std::nullopt;
    }
    // Mutable because read() is const in the interface, yet the tests need to count its calls.
    mutable int reads = 0;
};

TEST(VectorMapReader, BlankNameAndUnsafeNamesOpenNothing)
{
    NoFiles files;
    {
        test::LogCapture log;
        EXPECT_FALSE(readVectorMap(INTERFACE_F12016, {"", "East", 100}, files));
        EXPECT_TRUE(log.contains("Read Vector Map failed, track name is blank!"));
        EXPECT_FALSE(log.contains(kNoPath));
    }
    {
        test::LogCapture log;
        EXPECT_FALSE(readVectorMap(INTERFACE_PCARS, {"Brands Hatch", "", 100}, files));
        EXPECT_TRUE(log.contains(kNoPath));
    }
    // A track name from the network that would leave the map folder never reaches the files.
    for (const char* name : {"../../../etc/passwd", "sub/dir", "a\\b"}) {
        // The refusal covers more than parent folders: \"sub/dir\" holds no dots, but its
        // separator would still add a folder level. It is logged with the same opening words as a
        // missing file.
        test::LogCapture log;
        EXPECT_FALSE(readVectorMap(INTERFACE_F12016, {name, "", 100}, files)) << name;
        EXPECT_TRUE(log.contains("Could not open vector map ")) << name;
    }
    EXPECT_EQ(files.reads, 0);

    test::LogCapture log;
    EXPECT_FALSE(readVectorMap(INTERFACE_F12016, {"Nowhere Ring", "", 100}, files));
    // An ordinary name does reach the source, which shows that the zero above comes from the
    // refusals and not from a reader that never asks.
    EXPECT_EQ(files.reads, 1);
    EXPECT_TRUE(log.contains("Could not open vector map maps/f12016/nowhere_ring.vmap for load!"));
}

TEST(VectorMapReader, PlainRelativePaths)
{
    EXPECT_TRUE(isPlainRelativePath("maps/f12016/abu_dhabi.vmap"));
    // Two dots are refused only as a whole segment; a file name may begin with them.
    EXPECT_TRUE(isPlainRelativePath("maps/f12016/..a.vmap"));
    for (const char* bad : {"", "/etc/passwd", "maps//x", "maps/./x", "maps/../x", "maps/x/", "a\\b"})
        EXPECT_FALSE(isPlainRelativePath(bad)) << bad;
    // The explicit length 8 keeps the embedded null and the b after it; without it the string
    // would end at \"maps/a\", which has nothing to refuse.
    EXPECT_FALSE(isPlainRelativePath(std::string("maps/a\0b", 8)));
}

} // namespace
} // namespace velkor::mapfiles
