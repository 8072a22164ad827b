/*
 * Runs the decode command on F1 2017 and F1 2018 datagrams and checks the JSON model it prints.
 * Two tests take recorded packets from the golden folder; the other two build their packets with
 * the support builders and write them to the temporary folder first. Most go through
 * decodeToModel(), while the DRS test calls runDecodeCommand() itself to use the stream options
 * and reads the last line of output.
 */
#include "DecodeToModel.h"
#include "model/Constants.h"
#include "support/F12018Datagram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velkor::tools {
namespace {

// A race as the game streams it, one packet of every kind: the whole field reaches the model.
TEST(DecodeCommandF1, F12018StreamOfAllEightKindsGivesTheWholeField)
{
    const std::string g = kGolden + "f12018/";
    const nlohmann::json model = decodeToModel({
        "--interface",
        "F12018",
        g + "4_participants.bin",
        g + "1_session_race.bin",
        g + "2_lap_data.bin",
        g + "4_participants.bin",
        g + "0_motion.bin",
        g + "5_car_setups.bin",
        g + "6_car_telemetry.bin",
        g + "7_car_status.bin",
        g + "2_lap_data.bin",
        g + "3_event_session_start.bin",
    });
    // Must hold before the checks below, because looking up a key in a constant null JSON value
    // throws.
    ASSERT_FALSE(model.is_null());
    EXPECT_EQ(model["trackName"], "Monza (Italy)");
    EXPECT_EQ(model["sessionState"], 5);
    EXPECT_EQ(model["raceState"], 2);
    EXPECT_EQ(model["numPlayers"], 20);
    EXPECT_EQ(model["numLaps"], 5);
    EXPECT_EQ(model["carName"], "2018 Mercedes");
    EXPECT_EQ(model["speed"], 300);
    EXPECT_EQ(model["gear"], 7);
    EXPECT_EQ(model["fWing"], 5);
    EXPECT_EQ(model["tyreName"], "Ultra Soft");
    EXPECT_EQ(model["JoyPad"], 8);
    EXPECT_EQ(model["timingCount"], 20);
    // The array has 64 slots whatever the size of the field. The 20 cars fill slots 0 to 19 in
    // race order, so slot i holds position i + 1 and slot 20 is the first empty one.
    const auto& cars = model["player"];
    ASSERT_EQ(cars.size(), 64u);
    for (int i = 0; i < 20; ++i) {
        // Adds the slot number to any failure message inside the loop.
        SCOPED_TRACE(i);
        EXPECT_FALSE(cars[i]["name"].get<std::string>().empty());
        EXPECT_FALSE(cars[i]["carName"].get<std::string>().empty());
        EXPECT_FALSE(cars[i]["tyreName"].get<std::string>().empty());
        EXPECT_EQ(cars[i]["rp"], i + 1);
        EXPECT_EQ(cars[i]["lap"], 3);
        EXPECT_EQ(model["raceOrder"][i], i + 1);
    }
    EXPECT_EQ(cars[0]["name"], "HAMILTON");
    EXPECT_EQ(cars[19]["name"], "LECLERC");
    EXPECT_EQ(cars[5]["x"], 50);
    EXPECT_EQ(cars[20]["name"], "") << "slots past the field stay empty";
}

TEST(DecodeCommandF1, F12017DatagramGivesTheWholeField)
{
    const std::string v3 = kGolden + "f12017/v3_race_lap3_sector1.bin";
    // The same datagram is passed twice, so the model is checked after a repeated packet.
    const nlohmann::json model = decodeToModel({"--interface", "F12017", v3, v3});
    ASSERT_FALSE(model.is_null());
    EXPECT_EQ(model["trackName"], "Monza (Italy)");
    EXPECT_EQ(model["carName"], "2017 Ferrari");
    EXPECT_EQ(model["numPlayers"], 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(model["player"][i]["name"].get<std::string>().empty()) << i;
        EXPECT_EQ(model["player"][i]["rp"], i + 1);
    }
    EXPECT_EQ(model["player"][0]["name"], "Sebastian Vettel");
}

/// A stream file (each datagram after its 32-bit little-endian length) in the temporary folder.
std::string writeStreamFile(const std::string& name, const std::vector<std::vector<std::byte>>& datagrams)
{
    // The caller removes the file. The stream closes when the function returns, so the data is
    // complete on disk before the decoder opens it.
    const auto path = (std::filesystem::temp_directory_path() / ("velkor_decode_" + name)).string();
    std::ofstream file(path, std::ios::binary);
    for (const auto& d : datagrams) {
        const auto n = static_cast<std::uint32_t>(d.size());
        // Shifts give the same byte order on every host: a datagram of 1341 bytes, 0x053D, gets
        // the prefix 3D 05 00 00.
        const char length[4] = {char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char(n >> 24)};
        file.write(length, 4);
        file.write(reinterpret_cast<const char*>(d.data()), std::streamsize(d.size()));
    }
    return path;
}

// With DRS open (the Car Telemetry packet before), the Car Status record still reads at its own places.
TEST(DecodeCommandF1, CarStatusWhileDrsIsOpenPrintsItsRecordAsSent)
{
    test::F12018CarTelemetry drsOpen;
    drsOpen.drs = 1;
    test::F12018CarStatus status;
    // Four different values, so that a swapped wheel shows: in this order they must come out as
    // rlWear, rrWear, flWear and frWear.
    status.wear = {40, 41, 42, 43};
    status.wingFL = 90;
    status.wingFR = 60;
    status.wingRear = 30;
    status.engine = 80;
    status.gearbox = 70;
    status.exhaust = 50;
    status.flag = 3;
    status.ersStore = 3000000.0f;
    std::array<std::uint8_t, 20> compounds{};
    compounds[0] = 2; // the player's
    // The order of the packets is the point of the test: the telemetry that opens DRS must be
    // decoded before the status record. Participants, session and laps come first to set up the
    // field.
    const std::string path =
        writeStreamFile("drs_open_status.stream",
                        {test::buildF12018Participants(test::defaultF12018Participants()), test::buildF12018Session({}),
                         test::buildF12018LapData(test::defaultF12018Laps()), test::buildF12018CarTelemetry(1, drsOpen),
                         test::buildF12018CarStatus(1, status, compounds)});
    std::ostringstream out;
    std::ostringstream err;
    // The error output is added to the failure message, so a refused option or file explains
    // itself.
    ASSERT_EQ(runDecodeCommand(std::vector<std::string>{"--interface", "F12018", "--stream", "--each", path}, out, err),
              0)
        << err.str();
    std::filesystem::remove(path);
    std::istringstream lines(out.str());
    std::string line;
    std::string last;
    // Keeps only the last line, which holds the model after the final packet, the car status.
    while (std::getline(lines, line)) {
        last = line;
    }
    const nlohmann::json model = nlohmann::json::parse(last);
    EXPECT_EQ(model["drsEngaged"], true);
    EXPECT_EQ(model["drsAllowed"], true);
    EXPECT_EQ(model["rlWear"], 40);
    EXPECT_EQ(model["rrWear"], 41);
    EXPECT_EQ(model["flWear"], 42);
    EXPECT_EQ(model["frWear"], 43);
    EXPECT_EQ(model["tyreName"], "Super Soft");
    EXPECT_EQ(model["dmgAero"], 60);         // (90 + 60 + 30) / 3
    // 80 x 0.7 is 56 and 50 x 0.3 is 15; half of their sum is 35.5, and the fraction is dropped.
    EXPECT_EQ(model["dmgEngine"], 35);       // (80 x 0.7 + 50 x 0.3) / 2
    EXPECT_EQ(model["dmgTransmission"], 70); // the gearbox, as sent
    EXPECT_EQ(model["flag"], FLAG_COLOUR_YELLOW);
    EXPECT_EQ(model["boostAmount"], 75); // 3 MJ of the 4 MJ store
}

// Names are passed on as the game sends them; bytes that are not UTF-8 must not stop the output.
TEST(DecodeCommandF1, NamesThatAreNotUtf8StillPrint)
{
    auto participants = test::defaultF12018Participants();
    // The bytes 0xFF and 0xFE occur nowhere in valid UTF-8. The second escape ends before the "T",
    // which is not a hex digit.
    participants[1].name = "BOT\xff\xfeTAS";
    const auto bytes = test::buildF12018Participants(participants);
    const auto path = (std::filesystem::temp_directory_path() / "velkor_decode_not_utf8.bin").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is decoded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    const nlohmann::json model = decodeToModel({"--interface", "F12018", path, path});
    ASSERT_FALSE(model.is_null());
    // Each bad byte becomes one replacement character, U+FFFD, and the letters around them stay as
    // they were.
    EXPECT_EQ(model["player"][1]["name"], "BOT\ufffd\ufffdTAS");
    std::filesystem::remove(path);
}

} // namespace
} // namespace velkor::tools
