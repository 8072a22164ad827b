/*
 * Pins the contents of the F1 2017 and F1 2018 name tables and the way they are chosen and read.
 * The first tests compare ids and texts row by row, the next ones check that f12017Names() and
 * f12018Names() pick the right tables for an era, and the last one covers assignName(), which
 * turns an id into a text even when the table has no such row. The tables are shared constants, so
 * the tests need no setup and can run in any order.
 */
#include "decoders/F1NameTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::decoders {
namespace {

// Tries every id below the table's capacity and keeps those with a row. The result is in rising
// order, so a list compared with it must be sorted too.
std::vector<int> idsOf(const NameTable& table)
{
    std::vector<int> ids;
    for (int id = 0; id < int(NameTable::capacity()); ++id) {
        if (table.contains(id)) {
            ids.push_back(id);
        }
    }
    return ids;
}

// Both ends are included: range(0, 8) gives nine ids. It is empty when from is greater than to.
std::vector<int> range(int from, int to)
{
    std::vector<int> ids;
    for (int id = from; id <= to; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Each table holds exactly the ids the games number, gaps included: a missing row would show a
// fallback text for a real car, an extra one a wrong name.
TEST(F1NameTables, EveryTableHoldsTheGamesIds)
{
    struct Case
    {
        const char* name;
        // A reference, so the test looks at the shared table itself and not at a copy.
        const NameTable& table;
        std::vector<int> ids;
    };
    const std::vector<int> drivers2017 = {0, 1, 2, 3, 5, 6, 7, 9, 10, 14, 15, 16, 18, 20, 22, 23, 31, 33, 34, 35};
    const std::vector<int> classic2017 = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 14,
                                          15, 16, 18, 20, 22, 23, 24, 31, 32, 33, 34, 68};
    const std::vector<int> drivers2018 = {0, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19, 58, 59, 60, 61};
    std::vector<int> classic2018 = range(20, 44);
    // The extra ids are higher than the range before them, which keeps the list in rising order;
    // the vectors are compared element by element.
    classic2018.insert(classic2018.end(), {69, 70, 71});
    std::vector<int> teams2017 = range(0, 8);
    teams2017.push_back(11);
    std::vector<int> classicTeams = range(0, 8);
    classicTeams.insert(classicTeams.end(), {10, 11, 12});

    const Case cases[] = {
        {"F12017 tracks", Strings_F12017_Tracks, range(0, 24)},
        {"F12018 tracks", Strings_F12018_Tracks, range(0, 24)},
        {"F12017 teams", Strings_F12017_Teams, teams2017},
        {"F12018 teams", Strings_F12018_Teams, range(0, 9)},
        {"F12017 classic teams", Strings_F12017_ClassicTeams, classicTeams},
        {"F12018 classic teams", Strings_F12018_ClassicTeams, classicTeams},
        {"F12017 drivers", Strings_F12017_Drivers, drivers2017},
        {"F12017 classic drivers", Strings_F12017_ClassicDrivers, classic2017},
        {"F12018 drivers", Strings_F12018_Drivers, drivers2018},
        {"F12018 classic drivers", Strings_F12018_ClassicDrivers, classic2018},
        {"F12017 tyres", Strings_F12017_Tyres, range(0, 6)},
        {"F12017 classic tyres", Strings_F12017_ClassicTyres, range(0, 6)},
        {"F12018 tyres", Strings_F12018_Tyres, range(0, 8)},
        {"F12018 classic tyres", Strings_F12018_ClassicTyres, range(0, 8)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(idsOf(c.table), c.ids) << c.name;
        // size() is the table's own count, so this also fails when it disagrees with the rows that
        // idsOf() can find.
        EXPECT_EQ(c.table.size(), c.ids.size()) << c.name;
        for (int id : c.ids) {
            // A row with an empty text would pass the id check but show nothing to the user.
            EXPECT_FALSE(c.table.find(id)->empty()) << c.name << " id " << id;
        }
    }
}

TEST(F1NameTables, TracksDifferOnlyAtId1)
{
    for (int id = 0; id <= 24; ++id) {
        // Id 1 is the slot that changed track between the two games; both of its texts are checked
        // after the loop.
        if (id != 1) {
            EXPECT_EQ(*Strings_F12017_Tracks.find(id), *Strings_F12018_Tracks.find(id)) << id;
        }
    }
    EXPECT_EQ(*Strings_F12017_Tracks.find(1), "Sepang (Malaysia)");
    EXPECT_EQ(*Strings_F12018_Tracks.find(1), "Paul Ricard (France)");
    EXPECT_EQ(*Strings_F12017_Tracks.find(24), "Suzuka Short (Japan)");
}

TEST(F1NameTables, ShownSpellingsStayAsTheyAre)
{
    // The texts are expected exactly as users see them, so tidying up a spelling in a table fails
    // here.
    EXPECT_EQ(*Strings_F12017_ClassicTeams.find(3), "2004 Ferarri F2004");
    EXPECT_EQ(*Strings_F12018_ClassicTeams.find(12), "1991 Mclaren MP4/6");
    EXPECT_EQ(*Strings_F12018_ClassicTeams.find(11), "2010 Redbull RB6");
    EXPECT_EQ(*Strings_F12017_Teams.find(11), "2017 Haas");
    EXPECT_EQ(*Strings_F12018_Teams.find(9), "2018 Sauber");
    EXPECT_EQ(*Strings_F12017_Drivers.find(6), "Kimi R\u00e4ikk\u00f6nen");
    EXPECT_EQ(*Strings_F12018_Drivers.find(58), "Charles Leclerc");
    EXPECT_EQ(*Strings_F12018_ClassicDrivers.find(71), "Jack Tremblay");
    EXPECT_EQ(*Strings_F12017_ClassicDrivers.find(68), "Lucas Roth");
}

TEST(F1NameTables, EraChoosesTheTables)
{
    // Compares addresses, not contents, because two tables may share rows and only the address
    // tells which one was chosen.
    EXPECT_EQ(&f12017Names(2017).teams, &Strings_F12017_Teams);
    // Only the game's own year selects the modern tables. 2016 is just one year off and already
    // gives the classic ones, and so does 0.
    EXPECT_EQ(&f12017Names(2016).teams, &Strings_F12017_ClassicTeams);
    EXPECT_EQ(&f12017Names(0).drivers, &Strings_F12017_ClassicDrivers);
    EXPECT_EQ(&f12018Names(2018).tyres, &Strings_F12018_Tyres);
    EXPECT_EQ(&f12018Names(1980).tyres, &Strings_F12018_ClassicTyres);
    EXPECT_EQ(&f12018Names(1980).tyreSymbols, &Strings_F12018_ClassicTyreSymbols);
    // Tracks do not depend on the era.
    EXPECT_EQ(&f12017Names(1).tracks, &Strings_F12017_Tracks);
    EXPECT_EQ(&f12018Names(1980).tracks, &Strings_F12018_Tracks);
}

TEST(F1NameTables, TyreCompoundsByEra)
{
    struct Case
    {
        int era;
        int compound;
        std::string_view name;
        TyreSymbol symbol;
    };
    // The same name can come with different colours: classic compounds 0 and 2 are both "Dry", but
    // their red parts are 0.8 and 0.9. The symbol is therefore checked along with the name.
    const Case cases[] = {
        {2018, 0, "Hyper Soft", {"H", 1, 0.7, 0.76}},     {1980, 0, "Dry", {"D", 0.8, 0.8, 0.8}},
        {2018, 5, "Hard", {"H", 0, 0.63, 0.95}},          {2018, 6, "Super Hard", {"H", 1, 0.5, 0.25}},
        {1980, 2, "Dry", {"D", 0.9, 0.8, 0.8}},           {1980, 8, "Wet", {"W", 0, 0.7, 1}},
        {2018, 7, "Intermediate", {"I", 0.3, 0.83, 0.3}},
    };
    for (const Case& c : cases) {
        const F1Names& names = f12018Names(c.era);
        // Stops the test before the lookup below is dereferenced, since find() gives a null
        // pointer for an id without a row.
        ASSERT_TRUE(names.tyres.contains(c.compound)) << c.era << "/" << c.compound;
        EXPECT_EQ(*names.tyres.find(c.compound), c.name);
        const TyreSymbol* symbol = names.tyreSymbols.find(c.compound);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(symbol->symbol, c.symbol.symbol);
        EXPECT_DOUBLE_EQ(symbol->r, c.symbol.r);
        EXPECT_DOUBLE_EQ(symbol->g, c.symbol.g);
        EXPECT_DOUBLE_EQ(symbol->b, c.symbol.b);
    }
    EXPECT_EQ(f12017Names(2017).tyreSymbols.find(4)->symbol, "H");
    EXPECT_DOUBLE_EQ(f12017Names(2017).tyreSymbols.find(4)->g, 0.6);
    // Compound 9 is in no table of either game or era.
    for (int era : {2017, 2018, 1980}) {
        EXPECT_FALSE(f12017Names(era).tyres.contains(9));
        EXPECT_FALSE(f12018Names(era).tyres.contains(9));
        EXPECT_EQ(f12018Names(era).tyreSymbols.find(9), nullptr);
    }
    // Ids outside the table, below zero or far above it, give a null pointer just like a gap
    // inside it.
    EXPECT_EQ(Strings_F12018_TyreSymbols.find(-1), nullptr);
    EXPECT_EQ(Strings_F12018_TyreSymbols.find(255), nullptr);
}

TEST(F1NameTables, AssignNameFallsBackToPrefixAndNumber)
{
    struct Case
    {
        const NameTable& table;
        // A double, so that the rows can hold values no integer id could have, such as 2.5 or
        // 3.4e38.
        double id;
        std::string_view prefix;
        std::string expected;
    };
    // The same id can be a hit in one table and a miss in another: driver 20 is "Arron Barnes"
    // among the classic drivers and "Player 20" among the modern ones. In the fallback, whole
    // numbers are written without a decimal part, while 2.5 keeps its fraction.
    const Case cases[] = {
        {Strings_F12017_Tracks, 13, kUnknownTrackPrefix, "Suzuka (Japan)"},
        {Strings_F12017_Tracks, 25, kUnknownTrackPrefix, "Unknown Track 25"},
        {Strings_F12018_Tracks, 255, kUnknownTrackPrefix, "Unknown Track 255"},
        {Strings_F12017_Teams, 9, kClassicTeamPrefix, "Classic Team 9"},
        {Strings_F12017_ClassicTeams, 9, kClassicTeamPrefix, "Classic Team 9"},
        {Strings_F12017_Teams, 12, kClassicTeamPrefix, "Classic Team 12"},
        {Strings_F12017_Drivers, 4, kDriverIdPrefix, "Driver ID 4"},
        {Strings_F12018_Drivers, 20, kPlayerIdPrefix, "Player 20"},
        {Strings_F12018_ClassicDrivers, 20, kPlayerIdPrefix, "Arron Barnes"},
        // Numbers that are no ids at all: negative, beyond every table, not whole, huge.
        {Strings_F12017_Tracks, -1, kUnknownTrackPrefix, "Unknown Track -1"},
        {Strings_F12017_Tracks, 1000, kUnknownTrackPrefix, "Unknown Track 1000"},
        {Strings_F12017_Tracks, 2.5, kUnknownTrackPrefix, "Unknown Track 2.5"},
        {Strings_F12017_Tracks, 3.4028236692094e38, kUnknownTrackPrefix, "Unknown Track 3.4028236692094e+38"},
    };
    for (const Case& c : cases) {
        // Starts with a text so that the check also proves the old value is replaced, not kept or
        // added to.
        std::string out = "previous value";
        assignName(out, c.table, c.id, c.prefix);
        EXPECT_EQ(out, c.expected) << c.id;
    }
}

} // namespace
} // namespace velkor::decoders
