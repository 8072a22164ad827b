/*
 * Checks the decode command from its argument list to its exit code, output text and error text,
 * without starting a process. Stored F1 2016 datagrams go in as single files or are packed by a
 * helper into length-prefixed stream files, and companion messages go in as JSON lines. A good run
 * exits with 0 and prints the model as JSON, once at the end or once per datagram with --each. Bad
 * usage or input exits with 2 and leaves the output empty.
 */
#include "tools/decode/DecodeCommand.h"
#include "model/Constants.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace velkor::tools {
namespace {

const std::string kGolden = std::string(VELKOR_SOURCE_DIR) + "/tests/decoders/golden/f12016/";

struct Outcome
{
    int code;
    std::string out;
    std::string err;
};

// Gives the command string streams in place of the console, so that a case can look at the model
// and the log text separately.
Outcome decode(std::vector<std::string> args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = runDecodeCommand(args, out, err);
    return {code, out.str(), err.str()};
}

// A path that cannot be opened gives an empty vector and no error, so a missing golden file shows
// up later as a wrong size or a failed decode.
std::vector<char> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A stream file of the given datagrams, each preceded by its 32-bit little-endian length.
std::string writeStream(const std::string& name, const std::vector<std::vector<char>>& datagrams,
                        std::size_t cutLastBy = 0)
{
    const auto path = (std::filesystem::temp_directory_path() / ("velkor_decode_" + name)).string();
    std::string bytes;
    for (const auto& d : datagrams) {
        const auto n = static_cast<std::uint32_t>(d.size());
        // Low byte first: a datagram of 280 bytes, 0x118, gets the prefix 18 01 00 00.
        bytes += {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
        bytes.append(d.begin(), d.end());
    }
    // The cut comes off the end after the prefixes are written, so the last prefix still claims
    // the full length. cutLastBy must not exceed the bytes written, because the unsigned
    // difference would wrap round to a huge size.
    bytes.resize(bytes.size() - cutLastBy);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(DecodeCommand, PrintsTheModelAfterTheLastDatagram)
{
    // The first datagram opens the session (the car records are replaced), the second fills them.
    const Outcome run =
        decode({"--interface", "F12016", kGolden + "race_lap3_sector1.bin", kGolden + "race_lap3_sector2.bin"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto model = nlohmann::json::parse(run.out);
    EXPECT_EQ(model["trackName"], "Monza (Italy)");
    EXPECT_EQ(model["sessionState"], 5);
    EXPECT_EQ(model["sector"], 2);
    EXPECT_EQ(model["speed"], 180);
    // The size is asserted before the elements are read, because indexing a const JSON array past
    // its end is undefined.
    ASSERT_EQ(model["player"].size(), 64u);
    EXPECT_EQ(model["player"][0]["name"], "Player");
    EXPECT_EQ(model["player"][0]["lap"], 3);
    EXPECT_EQ(model["raceOrder"].size(), 64u);
    EXPECT_EQ(model["raceOrder"][0], 1);
    EXPECT_NE(run.err.find("dataProcessorRawStruct, resetting string data for new session."), std::string::npos)
        << "the decoders' log lines go to the error stream";
}

TEST(DecodeCommand, EachAndStreamPrintOneDocumentPerDatagram)
{
    const auto a = fileBytes(kGolden + "race_lap3_sector1.bin");
    const auto b = fileBytes(kGolden + "race_lap3_sector2.bin");
    const auto button = fileBytes(kGolden + "button_next_layout.bin");
    // The button datagram sits between the two laps' data to show that it gets a document of its
    // own too, which is why sector 2 is looked for in the third document and not in the second.
    const std::string stream = writeStream("each.stream", {a, button, b});
    const Outcome run = decode({"--each", "--stream", "--interface", "F12016", stream});
    ASSERT_EQ(run.code, 0) << run.err;
    std::istringstream lines(run.out);
    std::vector<nlohmann::json> docs;
    // Each line is parsed by itself, so a document spread over several lines would throw here.
    for (std::string line; std::getline(lines, line);) {
        docs.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(docs.size(), 3u);
    EXPECT_EQ(docs[0]["sector"], 1);
    EXPECT_EQ(docs[2]["sector"], 2);
    std::filesystem::remove(stream);
}

TEST(DecodeCommand, BadUsageAndUnreadableInputExitWithTwo)
{
    const auto a = fileBytes(kGolden + "race_lap3_sector1.bin");
    // Two records of 4 + 280 bytes make 568, and the cut leaves 567. The first record takes 284
    // and the second prefix 4, so 279 bytes are left for a datagram of 280.
    const std::string cut = writeStream("cut.stream", {a, a}, 1);
    const std::string shortLength = writeStream("short.stream", {}, 0);
    // Replaces the empty file with half a length prefix. The explicit count of 2 is needed because
    // the zero byte would otherwise end the string after one character.
    std::ofstream(shortLength, std::ios::binary) << std::string("\x05\x00", 2);
    struct Case
    {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--interface", "F12016", "--verbose", kGolden + "race_lap3_sector1.bin"}, "unknown option '--verbose'"},
        {{"--interface", "F12016", "/nonexistent/datagram.bin"}, "cannot read '/nonexistent/datagram.bin'"},
        {{"--interface", "GT7", kGolden + "race_lap3_sector1.bin"}, "unknown interface code 'GT7'"},
        {{"--interface", "ACC", kGolden + "race_lap3_sector1.bin"}, "unknown interface code 'ACC'"},
        {{kGolden + "race_lap3_sector1.bin"}, "--interface is required"},
        {{"--interface", "F12016"}, "no FILE given"},
        {{"--interface"}, "--interface needs a code"},
        {{"--stream", "--interface", "F12016", cut}, "datagram 2 needs 280 bytes, 279 left"},
        {{"--stream", "--interface", "F12016", shortLength}, "length of datagram 1 is cut short"},
    };
    for (const auto& c : cases) {
        const Outcome run = decode(c.args);
        EXPECT_EQ(run.code, 2) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        // In the cut stream the first datagram is whole, yet nothing may be printed for it: a
        // failing run leaves the output empty.
        EXPECT_TRUE(run.out.empty()) << c.message;
    }
    std::filesystem::remove(cut);
    std::filesystem::remove(shortLength);
}

TEST(DecodeCommand, FilesThatAreNotPlainFiles)
{
    // A device gives its bytes to its end, here none; an empty stream is no datagram at all.
    const std::string empty = writeStream("empty.stream", {});
    // Both elements have to be std::string for the type of the braced list to be deduced.
    for (const std::string& path : {std::string("/dev/null"), empty}) {
        const Outcome run = decode({"--stream", "--interface", "F12016", path});
        EXPECT_EQ(run.code, 0) << path << ": " << run.err;
        // A run without any datagram still succeeds and prints one document.
        EXPECT_EQ(nlohmann::json::parse(run.out)["sessionState"], SESSION_PRACTICE) << "the model as reset";
    }
    std::filesystem::remove(empty);
    const std::string folder = std::filesystem::temp_directory_path().string();
    const Outcome run = decode({"--interface", "F12016", folder});
    EXPECT_EQ(run.code, 2);
    EXPECT_NE(run.err.find("cannot read '" + folder + "'"), std::string::npos) << run.err;
}

TEST(DecodeCommand, CompanionMessagesOneALine)
{
    const std::string r3e = std::string(VELKOR_SOURCE_DIR) + "/tests/decoders/golden/r3e/";
    const Outcome run = decode({"--interface", "R3E", "--resources", std::string(VELKOR_SOURCE_DIR) + "/assets",
                                r3e + "race_lap_crossing.jsonl"});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto model = nlohmann::json::parse(run.out);
    EXPECT_EQ(model["trackName"], "RaceRoom Raceway"); // from the shipped lookup file
    EXPECT_EQ(model["carName"], "Car_5678");
    EXPECT_EQ(model["lap"], 5);
    // Lap times are kept under the lap's number as a string key. The car is now on lap 5, so the
    // lap just finished is under "4".
    EXPECT_EQ(model["player"][0]["timing"]["4"]["curLapTime"], 92.5);
    EXPECT_EQ(model["player"][0]["name"], "Pat Player");
    EXPECT_EQ(run.err.find("processUpdateR3E signalFunc"), std::string::npos)
        << "the tool registers no signal callback";

    // This run passes no --resources. The log reports that the string data could not be read, but
    // the exit code stays 0 and both messages get their line.
    const Outcome each = decode({"--each", "--interface", "R3E", r3e + "init_v6.jsonl", r3e + "update_v6.jsonl"});
    ASSERT_EQ(each.code, 0) << each.err;
    EXPECT_EQ(std::count(each.out.begin(), each.out.end(), '\n'), 2);
    EXPECT_NE(each.err.find("Failed to read R3E json string data"), std::string::npos);
}

// "PCARS2" stays the game's UDP datagrams; its shared-memory messages have a code of their own. The
// player's lap is booked on the player's own car slot.
TEST(DecodeCommand, PCars2SharedMemoryMessages)
{
    const std::string file = std::string(VELKOR_SOURCE_DIR) + "/tests/decoders/golden/pcars2sm/race_lap_crossing.jsonl";
    const Outcome run = decode({"--interface", "PCARS2SM", file});
    ASSERT_EQ(run.code, 0) << run.err;
    const auto model = nlohmann::json::parse(run.out);
    EXPECT_EQ(model["trackName"], "Chesterfield Karting Circuit");
    EXPECT_EQ(model["lap"], 5);
    EXPECT_EQ(model["carID"], 3);
    // carID counts from 1 and the player array from 0, so car 3 is element 2.
    const auto& player = model["player"][2];
    EXPECT_EQ(player["isPlayer"], true);
    EXPECT_EQ(player["name"], "Pat Player");
    EXPECT_EQ(player["timing"]["4"]["curLapTime"], 92.5);
    EXPECT_EQ(model["player"][0]["name"], "Driver 1");
}

TEST(DecodeCommand, CompanionFilesWithABadLine)
{
    const auto path = (std::filesystem::temp_directory_path() / "velkor_decode_bad.jsonl").string();
    std::ofstream(path) << "{\"net\": [\"r3einit\", 6]}\n\n{\"net\": [\"r3eupdate\", 6], \n";
    const Outcome bad = decode({"--interface", "R3E", path});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find(path + ":3: not a JSON message"), std::string::npos) << bad.err;
    EXPECT_TRUE(bad.out.empty());
    // The same file again, but here the complaint must be about the option, since --stream does
    // not go with an interface that reads JSON lines.
    const Outcome stream = decode({"--stream", "--interface", "R3E", path});
    EXPECT_EQ(stream.code, 2);
    EXPECT_NE(stream.err.find("--stream is for binary datagrams"), std::string::npos) << stream.err;
    std::filesystem::remove(path);
}

} // namespace
} // namespace velkor::tools
