// Decoding vector map files: what makes a file a map, and how broken parts are left out.

#include "MapFilesFixture.h"

#include "analysis/mapfiles/TrackCaption.h"
#include "analysis/mapfiles/VectorMap.h"
#include "analysis/mapfiles/VectorMapReader.h"
#include "model/Constants.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::mapfiles {
namespace {

using testing::mapText;

// Feeds JSON texts to parseVectorMap and checks the split between required and optional parts: a
// faulty outline rejects the whole file, while a faulty joker lap, finish line or option costs
// only that part. Later tests go through readVectorMap, which builds the file name, fetches the
// text from a source and parses it, and check the caption made from a track identity. The second
// argument of parseVectorMap is the name used in log lines; the text is passed in directly.
TEST(VectorMap, BrokenFilesAreNoMapWithALogLineNamingTheFile)
{
    const struct
    {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"bad JSON", "{\"map\":{\"x\":[0,1],\"z\":[0,1]"},
        {"top-level array", "[{\"map\":{\"x\":[0,1],\"z\":[0,1]}}]"},
        {"no map", "{\"finishLine\":{\"x\":0,\"z\":0,\"rotation\":0}}"},
        {"map not an object", "{\"map\":[0,1]}"},
        {"x missing", "{\"map\":{\"z\":[0,1]}}"},
        {"z not an array", mapText("[0,1]", "5")},
        {"unequal lengths", mapText("[0,1,2]", "[0,1]")},
        {"one point", mapText("[0]", "[0]")},
        {"no points", mapText("[]", "[]")},
        {"a number written as a text", mapText("[0,\"1\"]", "[0,1]")},
        {"a boolean", mapText("[0,true]", "[0,1]")},
        {"a null", mapText("[0,1]", "[0,null]")},
        {"an overflowing number", mapText("[0,1e400]", "[0,1]")},
    };
    // Each case gets its own capture, so a log line from an earlier case cannot satisfy the check
    // for a later one.
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_FALSE(parseVectorMap(c.text, "maps/f12016/broken.vmap")) << c.what;
        EXPECT_TRUE(log.contains("maps/f12016/broken.vmap")) << c.what;
    }
}

TEST(VectorMap, WellFormedFileWithEveryPart)
{
    const auto map = parseVectorMap(
        mapText("[0,10.5,-3]", "[1,2,3]",
                ",\"finishLine\":{\"x\":5,\"z\":-6,\"rotation\":30},\"options\":{\"flipX\":true,\"flipY\":false,"
                "\"trackWidth\":12},\"joker\":{\"map\":{\"x\":[1,2],\"z\":[3,4]}},\"unknown\":[1]"),
        "f");
    ASSERT_TRUE(map);
    // The x and z arrays are paired by index, so 10.5 goes with 2. The points keep the file's
    // signs although flipX is true, because mirroring belongs to layoutVectorMap; doing it here as
    // well would cancel it out.
    EXPECT_EQ(map->outline, (std::vector<MapPoint>{{0, 1}, {10.5, 2}, {-3, 3}}));
    EXPECT_EQ(map->joker, (std::vector<MapPoint>{{1, 3}, {2, 4}}));
    ASSERT_TRUE(map->finishLine);
    EXPECT_EQ(map->finishLine->x, 5);
    EXPECT_EQ(map->finishLine->z, -6);
    // The rotation is also kept as written; its sign is settled in the layout.
    EXPECT_EQ(map->finishLine->rotation, 30);
    EXPECT_TRUE(map->flipX);
    EXPECT_FALSE(map->flipY);
    EXPECT_EQ(map->trackWidth, 12);
}

TEST(VectorMap, BrokenOptionalPartsAreLeftOut)
{
    // The extra text lands directly after the map object, so it must be empty or start with a
    // comma to keep the JSON valid.
    const auto withExtra = [](const std::string& extra) { return mapText("[0,1]", "[0,1]", extra); };

    // Joker laps failing the outline's test are skipped with a log line; the map stays.
    for (const char* joker : {"{}", "{\"map\":{\"x\":[0,1],\"z\":[0]}}", "{\"map\":{\"x\":[0],\"z\":[0]}}",
                              "{\"map\":{\"x\":[0,\"a\"],\"z\":[0,1]}}", "[1,2]"}) {
        test::LogCapture log;
        const auto map = parseVectorMap(withExtra(std::string(",\"joker\":") + joker), "maps/pcars2/j.vmap");
        ASSERT_TRUE(map) << joker;
        // An empty vector is how a map without a joker lap looks, so a skipped lap and an absent
        // one give the same value here.
        EXPECT_TRUE(map->joker.empty()) << joker;
        EXPECT_TRUE(log.contains("maps/pcars2/j.vmap")) << joker;
    }

    // A finish line without x is no finish line; one with x but a broken z or rotation draws no bar either.
    for (const char* finish : {"{}", "{\"z\":1,\"rotation\":2}", "{\"x\":1,\"rotation\":2}", "{\"x\":1,\"z\":2}",
                               "{\"x\":1,\"z\":\"2\",\"rotation\":3}", "{\"x\":1,\"z\":2,\"rotation\":null}", "7"}) {
        const auto map = parseVectorMap(withExtra(std::string(",\"finishLine\":") + finish), "f");
        ASSERT_TRUE(map) << finish;
        // All three members have to be numbers; the bar is dropped whole and no missing value is
        // replaced by 0.
        EXPECT_FALSE(map->finishLine) << finish;
    }

    // Widths that are not a finite number above 0 read 16; flips that are not true booleans do not mirror.
    const struct
    {
        const char* options;
        double width;
        bool flipX;
        bool flipY;
    } options[] = {
        {"", 16, false, false},
        {",\"options\":{}", 16, false, false},
        {",\"options\":{\"trackWidth\":0}", 16, false, false},
        {",\"options\":{\"trackWidth\":-4}", 16, false, false},
        {",\"options\":{\"trackWidth\":\"20\"}", 16, false, false},
        {",\"options\":{\"trackWidth\":2.5,\"flipY\":true}", 2.5, false, true},
        {",\"options\":{\"flipX\":1,\"flipY\":\"true\"}", 16, false, false},
        {",\"options\":{\"flipX\":true,\"flipY\":true}", 16, true, true},
        {",\"options\":[true]", 16, false, false},
    };
    // Options are judged one by one: a width of 2.5 is kept beside an absent flipX, and the text
    // \"20\" falls back to 16 instead of being converted.
    for (const auto& o : options) {
        const auto map = parseVectorMap(withExtra(o.options), "f");
        ASSERT_TRUE(map) << o.options;
        EXPECT_EQ(map->trackWidth, o.width) << o.options;
        EXPECT_EQ(map->flipX, o.flipX) << o.options;
        EXPECT_EQ(map->flipY, o.flipY) << o.options;
    }
}

TEST(VectorMapReader, ReadsFromTheFirstRootThatHasTheFile)
{
    testing::TempResources first;
    testing::TempResources second;
    // Only the second root holds this file, so the read below succeeds only if the search goes on
    // after a miss in the first.
    second.write("maps/pcars2/oval_short_800.vmap", mapText("[0,800]", "[0,400]"));
    first.write("maps/f12016/broken.vmap", "[1,2]");
    const DirectoryMapSource files({first.root(), second.root()});

    // The length 800.7 is cut to 800 in the file name, which is why the file above ends in _800.
    const auto map = readVectorMap(INTERFACE_PCARS2, {"Oval", "Short", 800.7}, files);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->outline.size(), 2u);

    test::LogCapture log;
    // This file is found and is valid JSON, but its top level is an array, so the failure comes
    // from parsing and not from the search.
    EXPECT_FALSE(readVectorMap(INTERFACE_F12016, {"Broken", "", 1}, files));
    EXPECT_TRUE(log.contains("maps/f12016/broken.vmap"));
}

// The layout is joined with a blank even when empty, which leaves two blanks before the bracket.
// Metres drop trailing zeros and stop at 14 significant digits, as 1/3 shows, while miles get two
// decimals. A length of 0 or below gives an empty caption, without even the name.
TEST(TrackCaption, MetresMilesAndNone)
{
    const TrackIdentity glencairn{"Glencairn Karting Circuit", "East", 497.885};
    EXPECT_EQ(trackCaption(glencairn, false), "Glencairn Karting Circuit East (497.885m)");
    EXPECT_EQ(trackCaption(glencairn, true), "Glencairn Karting Circuit East (0.31mi)");
    EXPECT_EQ(trackCaption({"Abu Dhabi", "", 5554}, false), "Abu Dhabi  (5554m)");
    EXPECT_EQ(trackCaption({"Abu Dhabi", "", 5554}, true), "Abu Dhabi  (3.47mi)");
    EXPECT_EQ(trackCaption({"Ring", "GP", 1.0 / 3}, false), "Ring GP (0.33333333333333m)");
    EXPECT_EQ(trackCaption({"Oval", "", 0}, false), "");
    EXPECT_EQ(trackCaption({"Oval", "", -5}, true), "");
}

} // namespace
} // namespace velkor::mapfiles
