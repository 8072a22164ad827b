/*
 * Runs ConfigManager against real files in a temporary directory and checks both what its getters
 * return and what lands on disk: settings in velkor.json, personal bests in laptimes.json. A
 * typical test writes a starting file, calls open() to load it, changes something and reads the
 * files back, sometimes through a second open() that plays a restart. The replace hook that open()
 * installs counts file replacements and can refuse them. Other failures are real ones: a folder or
 * a plain file in the way, or a process-wide file size limit.
 */
#include "app/ConfigManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace velkor {
namespace {

using nlohmann::json;

// A documents directory per test, the selected interface code and a count of file replacements.
class ConfigStore : public ::testing::Test
{
protected:
    QString path(const char* name) const { return QDir(dir.path()).filePath(QString::fromLatin1(name)); }

    void writeFile(const char* name, const std::string& text) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), static_cast<qsizetype>(text.size()));
    }

    // Gives nullopt when the file cannot be opened, so a missing file stays distinct from an empty
    // one, which reads as "".
    std::optional<std::string> readFile(const char* name) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
        return file.readAll().toStdString();
    }

    // Parses with exceptions off: a missing file gives null and broken text gives a discarded
    // value, so a later comparison fails instead of throwing out of the test.
    json fileJson(const char* name) const
    {
        const auto text = readFile(name);
        return text ? json::parse(*text, nullptr, false) : json();
    }

    // Loads a new store from the same directory. The new one is built before the assignment
    // destroys the old, and any reference returned by an earlier open() is dead afterwards.
    ConfigManager& open()
    {
        store = std::make_unique<ConfigManager>(
            dir.path(), [this] { return selected; },
            [this](const QString&) {
                // Counted before the answer is given, so a refused replacement raises the count as
                // well.
                ++writes;
                return allowReplace;
            });
        return *store;
    }

    QTemporaryDir dir;
    int selected = 7;
    int writes = 0;
    bool allowReplace = true;
    // Declared last so that it is destroyed first: its callbacks use selected, writes and
    // allowReplace through this.
    std::unique_ptr<ConfigManager> store;
};

// One row: the file before loading, one call on the store, the value it must return and the file
// it must leave.
struct SettingCase
{
    const char* name;
    const char* storedFile; // content of velkor.json before the store loads, nullptr for none
    std::function<json(ConfigManager&)> call;
    json expected;
    json expectedFile; // null: the file must be untouched
};

// The rows pin down how the getters differ: getToggle with a default stores that default as a bool
// when the key is absent or null, while getValue returns its default and writes nothing. Only the
// bool true as a default stores true; 5 and "true" both store false.
TEST_F(ConfigStore, TogglesAndValuesReadStoreAndWriteAsTheTableSays)
{
    const SettingCase cases[] = {
        {"toggle without default on empty store", nullptr, [](ConfigManager& c) { return c.getToggle("HidePageMap"); },
         false, nullptr},
        {"keyed toggle without default", nullptr, [](ConfigManager& c) { return c.getToggle(keys::UseMph); }, false,
         nullptr},
        {"toggle default false stores false",
         nullptr,
         [](ConfigManager& c) { return c.getToggle("halfTyreWear", false); },
         false,
         {{"halfTyreWear", false}}},
        {"toggle default true stores true",
         nullptr,
         [](ConfigManager& c) { return c.getToggle("beep", true); },
         true,
         {{"beep", true}}},
        {"toggle default 5 stores false",
         nullptr,
         [](ConfigManager& c) { return c.getToggle("x", 5); },
         false,
         {{"x", false}}},
        {"toggle default text stores false",
         nullptr,
         [](ConfigManager& c) { return c.getToggle("x", "true"); },
         false,
         {{"x", false}}},
        {"keyed toggle with default",
         nullptr,
         [](ConfigManager& c) {
             return c.getToggle(keys::Toggle{"tips", true});
         },
         true,
         {{"tips", true}}},
        {"stored number read as toggle is unchanged", R"({"RacePageLayout": 2})",
         [](ConfigManager& c) { return c.getToggle("RacePageLayout"); }, 2, nullptr},
        {"stored false beats a true default", R"({"useMph": false})",
         [](ConfigManager& c) { return c.getToggle("useMph", true); }, false, nullptr},
        {"stored null counts as absent",
         R"({"x": null})",
         [](ConfigManager& c) { return c.getToggle("x", true); },
         true,
         {{"x", true}}},
        {"value default on empty store", nullptr,
         [](ConfigManager& c) { return c.getValue("DefaultPlayerName", "Player"); }, "Player", nullptr},
        {"keyed value default", R"({"other": 1})", [](ConfigManager& c) { return c.getValue(keys::FontGear); },
         "systemFontBold", nullptr},
        {"value without default reads null", nullptr, [](ConfigManager& c) { return c.getValue("AnalogGaugeColor"); },
         nullptr, nullptr},
        {"stored list", R"({"AnalogGaugeColor": [0.1, 0.5, 1, 1]})",
         [](ConfigManager& c) { return c.getValue("AnalogGaugeColor", 0); }, json::array({0.1, 0.5, 1, 1}), nullptr},
        {"port override key", R"({"PortOverride_Interface11": 20778})",
         [](ConfigManager& c) { return c.getValue(keys::portOverride(11)); }, 20778, nullptr},
        {"setValue stores and writes",
         R"({"a": 1})",
         [](ConfigManager& c) {
             // The set is written at once and the read after it finds the key, so the row counts
             // one replacement. getToggle hands back the number 2, not a bool.
             c.setValue("RacePageLayout", 2);
             return c.getToggle("RacePageLayout");
         },
         2,
         {{"a", 1}, {"RacePageLayout", 2}}},
        {"setToggle stores the value unchanged",
         nullptr,
         [](ConfigManager& c) {
             // setToggle does not turn its value into a bool: the text "yes" is stored and read
             // back as text.
             c.setToggle(keys::HidePageMap, "yes");
             return c.getValue("HidePageMap");
         },
         "yes",
         {{"HidePageMap", "yes"}}},
        {"setValue null removes",
         R"({"a": 1, "b": 2})",
         [](ConfigManager& c) {
             // Setting null erases the key, so the getValue below falls back to "gone". That
             // default is not stored, which leaves only b in the file.
             c.setValue("a", nullptr);
             return c.getValue("a", "gone");
         },
         "gone",
         {{"b", 2}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // This removes the directory itself, not just its contents, so it has to be made again
        // before a file can be written.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        if (tc.storedFile)
            writeFile("velkor.json", tc.storedFile);
        // Stays nullopt for rows without a stored file, so the comparison below also proves that a
        // pure read creates no file.
        const auto before = readFile("velkor.json");
        // The counter belongs to the fixture and would otherwise carry over from the row before.
        writes = 0;
        auto& config = open();
        EXPECT_EQ(tc.call(config), tc.expected);
        // A nullptr in the table becomes a JSON null here, which marks rows that must not write.
        if (tc.expectedFile.is_null()) {
            EXPECT_EQ(writes, 0);
            EXPECT_EQ(readFile("velkor.json"), before);
        } else {
            EXPECT_EQ(writes, 1);
            EXPECT_EQ(fileJson("velkor.json"), tc.expectedFile);
        }
        // Settings and personal bests are saved separately: no settings call may create the lap
        // time file.
        EXPECT_FALSE(readFile("laptimes.json"));
    }
}

// Only null and false are off. Zero, the empty string and empty containers are on, so C++ truth
// rules must not be applied to stored values.
TEST(ToggleTruth, OneRuleForEveryStoredType)
{
    const std::pair<json, bool> cases[] = {
        {nullptr, false}, {false, false},        {true, true},           {0, true}, {-1, true}, {0.0, true}, {"", true},
        {"no", true},     {json::array(), true}, {json::object(), true},
    };
    for (const auto& [value, on] : cases)
        EXPECT_EQ(isOn(value), on) << value.dump();
}

// Without a stored record the row starts with no laptimes.json at all. The numbers in lap are the
// lap time followed by the three sectors.
struct PBCase
{
    const char* name;
    std::optional<PersonalBest> stored;
    std::string track;
    std::string car;
    PersonalBest lap;
    bool accepted;
};

// A lap is taken when it is at least as fast as the stored one. The rows refuse a zero sector, a
// negative, infinite or not-a-number time, and an empty track or car name, even when nothing is
// stored to compare with.
TEST_F(ConfigStore, SetPBKeepsTheFastestLap)
{
    const PersonalBest old{83.5, 28.0, 30.0, 25.5};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const PBCase cases[] = {
        {"slower", old, "Spa", "F2", {84.0, 28.0, 30.5, 25.5}, false},
        {"equal replaces sectors", old, "Spa", "F2", {83.5, 27.0, 31.0, 25.5}, true},
        {"faster", old, "Spa", "F2", {83.2, 27.9, 30.0, 25.3}, true},
        {"zero sector", std::nullopt, "Spa", "F2", {83.2, 27.9, 0.0, 25.3}, false},
        {"negative lap", std::nullopt, "Spa", "F2", {-83.2, 27.9, 30.0, 25.3}, false},
        {"not a number", std::nullopt, "Spa", "F2", {83.2, nan, 30.0, 25.3}, false},
        {"infinite lap", std::nullopt, "Spa", "F2", {inf, 27.9, 30.0, 25.3}, false},
        {"missing track", std::nullopt, "", "F2", {83.2, 27.9, 30.0, 25.3}, false},
        {"missing car", std::nullopt, "Spa", "", {83.2, 27.9, 30.0, 25.3}, false},
        {"nothing stored yet", std::nullopt, "Spa", "F2", {90.0, 30.0, 30.0, 30.0}, true},
        {"stored lap of 0 is no lap", PersonalBest{0, 0, 0, 0}, "Spa", "F2", {95.0, 30.0, 35.0, 30.0}, true},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Only the lap file needs clearing between rows, since no call in this test writes
        // settings.
        QFile::remove(path("laptimes.json"));
        if (tc.stored) {
            const json record = {
                {"laptime", tc.stored->laptime}, {"s1", tc.stored->s1}, {"s2", tc.stored->s2}, {"s3", tc.stored->s3}};
            // The file nests interface code, track, car and record. The code is a decimal string,
            // and "7" matches the fixture's default selection; under another key getPB would not
            // find the record.
            writeFile("laptimes.json", json{{"7", {{"Spa", {{"F2", record}}}}}}.dump());
        }
        const auto before = readFile("laptimes.json");
        writes = 0;
        auto& config = open();
        EXPECT_EQ(config.setPB(tc.track, tc.car, tc.lap.laptime, tc.lap.s1, tc.lap.s2, tc.lap.s3), tc.accepted);
        // A refused lap must leave the stored record as it was, or an all-zero PersonalBest when
        // there was none.
        const PersonalBest expected = tc.accepted ? tc.lap : tc.stored.value_or(PersonalBest{});
        EXPECT_EQ(config.getPB("Spa", "F2"), expected);
        EXPECT_EQ(writes, tc.accepted ? 1 : 0);
        // In the equal row the lap time is 83.5 before and after, so s2 going from 30.0 to 31.0 is
        // what shows that the whole record was replaced.
        if (tc.accepted)
            EXPECT_EQ(fileJson("laptimes.json")["7"]["Spa"]["F2"]["s2"], tc.lap.s2);
        else
            EXPECT_EQ(readFile("laptimes.json"), before);
    }
}

// Laps are filed under the interface code that is current when each call is made, so one open
// store serves several games and keeps their records apart.
TEST_F(ConfigStore, PersonalBestsBelongToTheInterfaceSelectedAtTheCall)
{
    auto& config = open();
    EXPECT_EQ(config.getPB("Monza", "Williams"), PersonalBest{});

    selected = 7; // F1 2017
    ASSERT_TRUE(config.setPB("Monza", "Williams", 81.0, 27.0, 28.0, 26.0));
    ASSERT_TRUE(config.setPB("Spa_GP", "Williams", 105.0, 31.0, 45.0, 29.0));

    // No reopening is needed: the store asks its callback for the code again, and the Monza lap
    // stored under 7 is not visible under 11.
    selected = 11; // F1 2018
    EXPECT_EQ(config.getPB("Monza", "Williams"), PersonalBest{});
    writes = 0;
    EXPECT_TRUE(config.getAllPBs().empty());
    EXPECT_EQ(writes, 0) << "an empty entry is made in memory only";
    EXPECT_FALSE(fileJson("laptimes.json").contains("11"));

    ASSERT_TRUE(config.setPB("Monza", "Mercedes", 80.0, 26.5, 28.0, 25.5));
    // Clears the laps of interface 11 only; the two tracks stored under 7 must survive, as the
    // checks after the next switch show.
    config.resetAllPBs();
    EXPECT_TRUE(config.getAllPBs().empty());

    selected = 7;
    const PersonalBests kept = config.getAllPBs();
    ASSERT_EQ(kept.size(), 2u);
    // The added parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(kept.at("Monza").at("Williams"), (PersonalBest{81.0, 27.0, 28.0, 26.0}));
    EXPECT_EQ(kept.at("Spa_GP").at("Williams").laptime, 105.0);

    const json file = fileJson("laptimes.json");
    // After a reset the code keeps its key in the file, with an empty object in place of the laps.
    EXPECT_EQ(file["11"], json::object());
    EXPECT_EQ(file["7"]["Monza"]["Williams"]["laptime"], 81.0);
}

// Gives each code from 0 to 13 a lap of its own, so two codes sharing a key or being swapped would
// show up as a wrong time. Code 13, for example, stores 73.0 with a last sector of 33.0.
TEST_F(ConfigStore, EveryInterfaceCodeRoundTripsThroughTheFile)
{
    auto& first = open();
    // The loop variable is the fixture member that the store's callback reads, so each pass also
    // switches the interface.
    for (selected = 0; selected <= 13; ++selected)
        ASSERT_TRUE(first.setPB("Track", "Car", 60.0 + selected, 20.0, 20.0, 20.0 + selected));

    const json file = fileJson("laptimes.json");
    ASSERT_TRUE(file.is_object());
    EXPECT_EQ(file.size(), 14u);

    // A second store knows only what reached the disk, which makes the loop below a check of the
    // file and not of memory.
    auto& reloaded = open();
    for (selected = 0; selected <= 13; ++selected) {
        EXPECT_EQ(reloaded.getPB("Track", "Car"), (PersonalBest{60.0 + selected, 20.0, 20.0, 20.0 + selected}))
            << "interface " << selected;
    }
}

TEST_F(ConfigStore, LoadLogsWhatItFound)
{
    writeFile("velkor.json", R"({"useMph": true})");
    // The store loads and logs in its constructor, so the capture has to exist before open().
    test::LogCapture log;
    auto& config = open();
    EXPECT_TRUE(config.isOn(keys::UseMph));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Existing Config table loaded", "No Laptimes table found"}));
}

// The content serves twice: it is written before loading, and it must be found unchanged in the
// .bad copy.
struct DamagedCase
{
    const char* name;
    const char* file;
    const char* content;
};

// Damage covers more than broken JSON. A document of the wrong shape counts too, such as an array
// at the top, a track that is no object, or a code not in plain decimal like "07". One such entry
// makes the whole table start empty.
TEST_F(ConfigStore, DamagedFileGivesAnEmptyTableAndIsKeptBeforeItIsReplaced)
{
    const DamagedCase cases[] = {
        {"settings not JSON", "velkor.json", R"({"useMph": tru)"},
        {"settings empty file", "velkor.json", ""},
        {"settings an array", "velkor.json", R"([1, 2])"},
        {"laptimes not JSON", "laptimes.json", R"({"7": {)"},
        {"laptimes an array", "laptimes.json", R"([{"Spa": {}}])"},
        {"laptimes track not an object", "laptimes.json", R"({"7": {"Spa": 3}})"},
        {"laptimes code not decimal", "laptimes.json", R"({"F12017": {}})"},
        {"laptimes code with leading zero", "laptimes.json", R"({"07": {}})"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        writeFile(tc.file, tc.content);
        const bool settings = std::string(tc.file) == "velkor.json";
        const std::string bad = std::string(tc.file) + ".bad";

        test::LogCapture log;
        auto& config = open();
        // The loaded line only says that a file was there; the line checked next tells that its
        // content was not used.
        EXPECT_TRUE(log.contains(settings ? "Existing Config table loaded" : "Existing Laptimes table loaded"));
        EXPECT_TRUE(
            log.contains(settings ? "starting with an empty Config table" : "starting with an empty Laptimes table"));
        EXPECT_EQ(config.getValue("useMph", "absent"), "absent");
        EXPECT_TRUE(config.getAllPBs().empty());
        EXPECT_EQ(readFile(tc.file), tc.content) << "reading alone changes nothing";
        EXPECT_FALSE(readFile(bad.c_str()));

        // Writes both tables, so whichever file the row damaged is now replaced. The copy must be
        // made before that, as the replacement would destroy the original.
        config.setValue("useMph", true);
        ASSERT_TRUE(config.setPB("Spa", "F2", 100.0, 30.0, 40.0, 30.0));
        EXPECT_EQ(readFile(bad.c_str()), tc.content);
        EXPECT_EQ(fileJson("velkor.json"), (json{{"useMph", true}}));
        EXPECT_EQ(fileJson("laptimes.json")["7"]["Spa"]["F2"]["laptime"], 100.0);

        // Kept once: a later write leaves the copy alone.
        config.setValue("useMph", false);
        EXPECT_EQ(readFile(bad.c_str()), tc.content);
    }
}

// When the folder cannot be used, the store still works for the length of the run: getters see
// each change, while the setters return false to say that nothing was saved.
TEST_F(ConfigStore, UnwritableDirectoryKeepsChangesInMemory)
{
    // A plain file as the parent directory makes creating the folder fail for every user,
    // including root, which a permission bit would not stop.
    writeFile("blocker", "a file where the documents folder should be");
    test::LogCapture log;
    // Built directly because open() is tied to the fixture's own directory. No replace hook is
    // passed here.
    ConfigManager config(QDir(path("blocker")).filePath("docs"), [] { return 7; });
    EXPECT_TRUE(log.contains("No Config table found"));
    EXPECT_TRUE(log.contains("No Laptimes table found"));
    EXPECT_EQ(log.count("will not be saved"), 1) << "one line at start names the folder";
    EXPECT_TRUE(log.contains("blocker is not a folder: settings and personal bests will not be saved"));

    EXPECT_FALSE(config.setValue("DefaultPlayerName", "Lena"));
    EXPECT_FALSE(config.setToggle("useMph", true));
    EXPECT_EQ(log.count("Could not open Config for update"), 1) << "a run of failures is logged once";
    EXPECT_EQ(config.getValue(keys::DefaultPlayerName), "Lena");

    EXPECT_FALSE(config.setPB("Spa", "F2", 100.0, 30.0, 40.0, 30.0)) << "not stored in the file";
    EXPECT_TRUE(log.contains("Could not open Laptimes for update"));
    EXPECT_EQ(config.getPB("Spa", "F2").laptime, 100.0) << "kept in memory for this run";
    EXPECT_FALSE(config.resetAllPBs());
}

// A folder that takes the place of one file blocks that file alone: settings stay in memory, while
// laps go on being saved next to it.
TEST_F(ConfigStore, SettingsPathThatIsAFolderSavesNothingAndSaysSoOnce)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("velkor.json"));
    test::LogCapture log;
    auto& config = open();
    EXPECT_EQ(log.count("settings will not be saved"), 1);
    EXPECT_TRUE(log.contains("velkor.json is a folder"));
    EXPECT_FALSE(log.contains("personal bests will not be saved"));

    EXPECT_FALSE(config.setValue("DefaultPlayerName", "Lena"));
    EXPECT_EQ(config.getValue(keys::DefaultPlayerName), "Lena");
    // The folder in the way is left as it is, neither removed nor replaced by a file.
    EXPECT_TRUE(QFileInfo(path("velkor.json")).isDir());
    EXPECT_TRUE(config.setPB("Spa", "F2", 100.0, 30.0, 40.0, 30.0)) << "the personal bests still save";
    EXPECT_EQ(fileJson("laptimes.json")["7"]["Spa"]["F2"]["laptime"], 100.0);
}

// Makes the kernel cut every write of this process at `limit` bytes into a file, as a full disk does: the write that
// crosses the limit is short and the next one fails (EFBIG; the signal that would end the process is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        // Ignored before the limit drops, since the default action of this signal ends the process
        // at the first write beyond the limit.
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit cut = previous_;
        // Only the soft limit is lowered. With the hard limit unchanged, the destructor can raise
        // it again without special rights.
        cut.rlim_cur = limit;
        active_ = setrlimit(RLIMIT_FSIZE, &cut) == 0;
    }
    ~FileSizeLimit()
    {
        // Undone in reverse order: the limit goes back up while the signal is still ignored.
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the limit and the handler a second time, possibly in the middle of
    // another test.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False when the system refused the limit. Tests must check it, or writes that were never cut
    // would look like a wrong result of the store.
    bool active() const { return active_; }

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool active_ = false;
};

// A save that fails partway must not touch the old file. The changes remain in memory and reach
// the disk with the next save that succeeds.
TEST_F(ConfigStore, ShortWriteKeepsTheOldFileLogsOnceAndReportsFailure)
{
    const std::string settings = R"({"DefaultPlayerName": "Lena", "useMph": true})";
    const std::string laptimes = R"({"7": {"Spa": {"F2": {"laptime": 100, "s1": 30, "s2": 40, "s3": 30}}}})";
    writeFile("velkor.json", settings);
    writeFile("laptimes.json", laptimes);
    auto& config = open();
    // Well below Qt's 16 KB write buffer: a buffered write reports success and fails only when it is flushed.
    const std::string longText(6000, 'x');

    test::LogCapture log;
    {
        // 1024 bytes leave room for both starting files but not for a table with 6000 more
        // characters. The limit holds for the whole process, so the block ends before the files
        // are checked.
        FileSizeLimit full(1024);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(config.setValue("Bio", longText));
        EXPECT_FALSE(config.setValue("Bio2", longText));
        // The long text is in the car name because a record holds only numbers, which would never
        // make the file exceed the limit.
        EXPECT_FALSE(config.setPB("Spa", "F2 " + longText, 99.0, 29.0, 40.0, 30.0));
    }
    EXPECT_EQ(readFile("velkor.json"), settings) << "byte-identical";
    EXPECT_EQ(readFile("laptimes.json"), laptimes);
    EXPECT_EQ(log.count("Could not write Config update"), 1);
    EXPECT_EQ(log.count("Could not write Laptimes update"), 1);
    // Three calls failed but two lines were logged, one per table: the second settings failure
    // belongs to the same run as the first.
    EXPECT_EQ(log.lines.size(), 2u) << "nothing else is logged about the failures";
    // Hidden files are listed too, so a temporary with a leading dot would not escape the check.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"laptimes.json", "velkor.json"}))
        << "no temporary is left behind";

    // Space again: the next change writes everything kept in memory.
    EXPECT_TRUE(config.setValue("useMph", false));
    EXPECT_TRUE(log.contains("[CONFIG] Config saved again"));
    EXPECT_EQ(fileJson("velkor.json")["Bio2"], longText);
    auto& reloaded = open();
    EXPECT_EQ(reloaded.getValue(keys::DefaultPlayerName), "Lena");
    EXPECT_EQ(reloaded.getPB("Spa", "F2").laptime, 100.0) << "the lap that failed to save was not in the file";
}

TEST_F(ConfigStore, EveryDamagedOriginalIsKeptUpToTheBound)
{
    // Seven damaged starts in a row: the first four originals stay, the fifth slot holds the latest.
    for (int start = 1; start <= 7; ++start) {
        SCOPED_TRACE(start);
        // Overwrites the valid file that the previous pass saved, so each start meets a newly
        // damaged original.
        writeFile("velkor.json", "{damaged " + std::to_string(start));
        auto& config = open();
        // The copy is taken at the first write after loading, not by open() itself, so a start
        // without a change would keep nothing.
        ASSERT_TRUE(config.setValue("useMph", true));
    }
    for (int copy = 1; copy <= 4; ++copy) {
        // badPath works on full paths, while readFile puts the directory in front itself, so only
        // the file name is handed on.
        const QString name = AtomicFile::badPath(path("velkor.json"), copy);
        EXPECT_EQ(readFile(QFileInfo(name).fileName().toUtf8().constData()), "{damaged " + std::to_string(copy));
    }
    // Starts 5, 6 and 7 all used the last slot, each replacing the copy before it, so the text of
    // start 7 remains.
    EXPECT_EQ(readFile("velkor.json.bad.5"), "{damaged 7");
    EXPECT_FALSE(readFile("velkor.json.bad.6"));
    EXPECT_EQ(fileJson("velkor.json"), (json{{"useMph", true}}));
}

TEST_F(ConfigStore, TemporariesOfAnUnfinishedWriteAreRemovedAtStart)
{
    writeFile("velkor.json", R"({"useMph": true})");
    // Only the first two are leftovers to remove: the name of one of the store's own files, a dot
    // and six letters or digits. Five characters, a further suffix, a .bad copy or another file's
    // name must all be kept.
    for (const char* name : {"velkor.json.Ab12Cd", "laptimes.json.x9Y8z7", "velkor.json.bad", "velkor.json.bad.2",
                             "velkor.json.Ab12C", "velkor.json.Ab12Cd.x", "other.json.Ab12Cd"})
        writeFile(name, "left over");
    test::LogCapture log;
    auto& config = open();
    EXPECT_EQ(log.count("left by an unfinished write"), 2);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"other.json.Ab12Cd", "velkor.json", "velkor.json.Ab12C", "velkor.json.Ab12Cd.x",
                           "velkor.json.bad", "velkor.json.bad.2"}));
    EXPECT_TRUE(config.isOn(keys::UseMph));
}

TEST_F(ConfigStore, WriteInterruptedBeforeTheRenameLeavesTheOldFileWhole)
{
    const std::string settings = R"({"DefaultPlayerName": "Lena", "useMph": true})";
    const std::string laptimes = R"({"7": {"Spa": {"F2": {"laptime": 100, "s1": 30, "s2": 40, "s3": 30}}}})";
    writeFile("velkor.json", settings);
    writeFile("laptimes.json", laptimes);
    auto& config = open();

    // Makes the hook refuse the last step, so the save stops after the new content was prepared
    // and before it takes the old file's place.
    allowReplace = false;
    test::LogCapture log;
    EXPECT_FALSE(config.setValue("DefaultPlayerName", "Sam"));
    EXPECT_FALSE(config.setPB("Spa", "F2", 99.0, 29.0, 40.0, 30.0));
    EXPECT_TRUE(log.contains("Could not write Config update"));
    EXPECT_TRUE(log.contains("Could not write Laptimes update"));
    EXPECT_EQ(config.getValue(keys::DefaultPlayerName), "Sam") << "the change lives on in memory";

    EXPECT_EQ(readFile("velkor.json"), settings);
    EXPECT_EQ(readFile("laptimes.json"), laptimes);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"laptimes.json", "velkor.json"}))
        << "no temporary is left behind";

    allowReplace = true;
    // A new store sees only the disk, so the name Sam and the 99.0 lap, which lived in memory, are
    // gone.
    auto& reloaded = open();
    EXPECT_EQ(reloaded.getValue(keys::DefaultPlayerName), "Lena");
    EXPECT_EQ(reloaded.getPB("Spa", "F2").laptime, 100.0);
}

TEST_F(ConfigStore, NamesThatAreNotUtf8AreStillWritten)
{
    auto& config = open();
    // The byte \xe9 is a Latin-1 letter and not valid UTF-8 at this position. The JSON library
    // throws by default when asked to write such a string, so the store has to handle it for the
    // save to succeed.
    ASSERT_TRUE(config.setPB("Spa", "Caf\xe9 Racer", 100.0, 30.0, 40.0, 30.0));
    const json file = fileJson("laptimes.json");
    ASSERT_TRUE(file.is_object());
    // Checks only that one car was stored, not how its name is spelled after the conversion.
    EXPECT_EQ(file["7"]["Spa"].size(), 1u);
}

} // namespace
} // namespace velkor

namespace velkor {
namespace {

using nlohmann::json;

class ConfigTypes : public ::testing::Test
{
protected:
    QTemporaryDir dir;
};

// A setting of the wrong type is reported but never refused, so code that reads a setting cannot
// rely on the type its key declares.
TEST_F(ConfigTypes, AWriteOfAnotherTypeIsLoggedAndStoredAllTheSame)
{
    ConfigManager config(dir.path(), [] { return 0; });
    test::LogCapture log;
    config.setValue(keys::FontText, 12);
    EXPECT_TRUE(log.contains("[CONFIG] FontText takes text, not 12"));
    EXPECT_EQ(config.getValue(keys::FontText), 12) << "readers test what they read; nothing is lost";
    // Drops the line about FontText, so that the check at the end sees only what the following
    // calls log.
    log.lines.clear();
    config.setValue(keys::AnalogGaugeColor, json::array({0.1, 0.1, 0.1, 1}));
    config.setValue("PortOverride_Interface7", 30000);
    config.setToggle(keys::UseMph, true);
    config.setValue(keys::NextPagePadValue, "space");
    EXPECT_TRUE(log.lines.empty()) << "values of their type, and names outside the table, pass quietly";
}

} // namespace
} // namespace velkor
