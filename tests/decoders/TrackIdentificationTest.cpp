/*
 * Checks how a track length in metres is turned into a track and layout name, with a separate
 * table for each of the two games. Lengths are rounded to the millimetre before the lookup, and a
 * length one millimetre off a row finds nothing. Parameterised cases run the resolvers on a
 * telemetry model, while another test walks both tables row by row. The rest cover logging, a
 * length that is not a number, and the change check, which keeps the last length seen in the hub
 * state.
 */
#include "decoders/TrackIdentification.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <set>

namespace velkor::decoders {
namespace {

struct TrackCase
{
    bool pcars2;
    double length; // as a decoder stores it, or raw where the case says so
    const char* track;
    const char* layout;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case, so it has
// to stay in the namespace of TrackCase.
void PrintTo(const TrackCase& c, std::ostream* os)
{
    *os << (c.pcars2 ? "PCARS2 " : "PCARS ") << c.length << " m";
}

class TrackIdentificationTest : public ::testing::TestWithParam<TrackCase>
{
protected:
    TrackIdentificationTest() { initTelemetry(t, hub); }

    void resolve(bool pcars2) { pcars2 ? resolveTrackFromLengthPCARS2(t) : resolveTrackFromLengthPCARS(t); }

    Telemetry t;
    HubState hub;
};

TEST_P(TrackIdentificationTest, LengthResolvesToItsLayout)
{
    const TrackCase& c = GetParam();
    // Preset so that a resolver that leaves the names alone fails, also in the cases where no row
    // matches.
    t.trackName = "stale";
    t.trackVar = "stale";
    t.trackLen = c.length;
    resolve(c.pcars2);
    EXPECT_EQ(t.trackName, c.track);
    EXPECT_EQ(t.trackVar, c.layout);
}

// A row may hold several lengths: 1353.776 and 1353.777 both give Stage 3. Rounding comes first,
// so 5734.1739 is looked up as 5734.174. The last case, 3.4e38, is far beyond what an int can hold
// in millimetres and must still resolve to no row.
INSTANTIATE_TEST_SUITE_P(
    Rows, TrackIdentificationTest,
    ::testing::Values(
        // A received length a few millionths above the table's value, rounded as the decoders store it.
        TrackCase{true, roundTrackLength(871.260004), "Chesterfield Karting Circuit", ""},
        TrackCase{true, 1353.776, "Dirtfish", "Stage 3"}, TrackCase{true, 1353.777, "Dirtfish", "Stage 3"},
        TrackCase{true, roundTrackLength(5734.1739), "Daytona International Speedway", "Road Course"},
        TrackCase{true, 5783.229, "Monza", "Grand Prix"}, TrackCase{true, 25183.346, "Nurburgring", "Combined"},
        TrackCase{true, 4293.401, "Zhuhai", "International Circuit"}, TrackCase{true, 4146.727, "Zolder", "Grand Prix"},
        TrackCase{false, 871.259, "Chesterfield", "Grand Prix"}, TrackCase{false, 3, "Mojave", "Test Track"},
        TrackCase{false, 5782.521, "Autodromo Nazionale Monza", "Grand Prix"},
        TrackCase{false, 6238.047, "Bathurst", ""}, TrackCase{false, 4146.733, "Zolder", "Grand Prix"},
        TrackCase{false, 1171.309, "Ruapuna Park", "A_Circuit"},
        // The same circuit has other lengths in the other game, so each table refuses the other's.
        TrackCase{true, 871.259, "", ""}, TrackCase{false, 5783.229, "", ""},
        // One millimetre either side of a row, no length, a negative length.
        TrackCase{true, 871.261, "", ""}, TrackCase{false, 2.999, "", ""}, TrackCase{true, 0, "", ""},
        TrackCase{false, -3, "", ""}, TrackCase{true, 3.4e38, "", ""}));

TEST(TrackTables, EveryLengthResolvesToItsOwnRowAndNoneRepeats)
{
    struct Table
    {
        std::span<const TrackRow> rows;
        std::size_t tracks, layouts, lengths;
    };
    // The expected counts are fixed here, so adding or removing a row or length means updating
    // them. The first table has 171 lengths for 154 layouts because some rows carry more than one.
    for (const Table& table : {Table{pcars2TrackTable(), 63, 154, 171}, Table{pcarsTrackTable(), 37, 101, 101}}) {
        std::set<std::string_view> tracks;
        std::set<int> lengths;
        std::size_t lengthCount = 0;
        for (const TrackRow& row : table.rows) {
            tracks.insert(row.track);
            // Zero marks an unused place in a row and is not counted. For the others the lookup
            // must return the address of this very row, so it has to hand out table elements and
            // not copies. A length shared by two rows would fail for one of them, and would also
            // leave the set smaller than the count.
            for (int mm : row.lengthsMm) {
                if (mm == 0) {
                    continue;
                }
                ++lengthCount;
                lengths.insert(mm);
                // The length as a decoder stores it: rounded to three decimals.
                EXPECT_EQ(findTrackByLength(table.rows, roundTrackLength(mm * 0.001)), &row) << row.track << row.layout;
            }
        }
        EXPECT_EQ(tracks.size(), table.tracks);
        EXPECT_EQ(table.rows.size(), table.layouts);
        EXPECT_EQ(lengthCount, table.lengths);
        EXPECT_EQ(lengths.size(), table.lengths) << "a length occurs twice";
    }
}

TEST(TrackIdentification, LogsTheLookupAndEmptiesUnknownNames)
{
    Telemetry t;
    HubState hub;
    initTelemetry(t, hub);
    test::LogCapture log;
    t.trackLen = 6238.048;
    resolveTrackFromLengthPCARS2(t);
    EXPECT_TRUE(log.contains("---> Resolved TrackLen: 6238.048 to TrackName = Bathurst, TrackVar = Mount Panorama"));
    // No row has this length, yet the lookup is still logged.
    t.trackLen = 1234.5;
    resolveTrackFromLengthPCARS2(t);
    EXPECT_TRUE(log.contains("---> Resolved TrackLen: 1234.5 to TrackName = , TrackVar = "));
    EXPECT_EQ(t.trackName, "");
    EXPECT_EQ(t.trackVar, "");
}

TEST(TrackIdentification, NonFiniteLengthIsSkippedAndKeepsTheNames)
{
    Telemetry t;
    HubState hub;
    initTelemetry(t, hub);
    t.trackName = "Brno";
    // NaN takes a path of its own: an unknown finite length replaces the names, whereas this one
    // leaves "Brno" in place.
    t.trackLen = std::numeric_limits<double>::quiet_NaN();
    test::LogCapture log;
    resolveTrackFromLengthPCARS(t);
    EXPECT_TRUE(log.contains("---> Resolved TrackLen skipped, trackLen is nil!"));
    EXPECT_EQ(t.trackName, "Brno");
}

TEST(TrackIdentification, OnlyAChangedLengthIsLookedUpAgain)
{
    Telemetry t;
    HubState hub;
    initTelemetry(t, hub);
    EXPECT_FALSE(takeTrackLenChange(t, hub)); // 0 after a reset, as is lastTrackLen
    t.trackLen = 3890.407;
    // A true result also stores the length in the hub, which is why the same value returns false
    // two lines below.
    EXPECT_TRUE(takeTrackLenChange(t, hub));
    EXPECT_EQ(hub.lastTrackLen, 3890.407);
    EXPECT_FALSE(takeTrackLenChange(t, hub));
    t.trackLen = 0; // back to no length: looked up, which empties the names
    EXPECT_TRUE(takeTrackLenChange(t, hub));
    // Only the last length is remembered, so 3890.407 counts as new again after the 0 in between.
    t.trackLen = 3890.407;
    EXPECT_TRUE(takeTrackLenChange(t, hub));
    initTelemetry(t, hub); // an interface change: the first positive length is looked up again
    t.trackLen = 3890.407;
    EXPECT_TRUE(takeTrackLenChange(t, hub));
}

TEST(TrackIdentification, RoundsToThreeDecimals)
{
    EXPECT_DOUBLE_EQ(roundTrackLength(871.2604), 871.26);
    EXPECT_DOUBLE_EQ(roundTrackLength(871.2595), 871.26);
    // Rounding goes to the nearest millimetre for negative values too; rounding down would give
    // -1.001.
    EXPECT_DOUBLE_EQ(roundTrackLength(-1.0004), -1.0);
}

} // namespace
} // namespace velkor::decoders
