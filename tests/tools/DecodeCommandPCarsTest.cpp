/*
 * Runs the decode command over stored and generated datagrams of Forza, Project CARS and Project
 * CARS 2 and compares the JSON model it prints. The files named in one run feed one model in the
 * order given, so the order of the arguments is part of each case.
 */
#include "DecodeToModel.h"
#include "support/PCarsDatagram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace velkor::tools {
namespace {

TEST(DecodeCommandPCars, ForzaDatagrams)
{
    const auto model =
        decodeToModel({"--interface", "FM7", kGolden + "fm7/race_lap3.bin", kGolden + "fm7/race_lap3_best_lap.bin"});
    EXPECT_EQ(model["carName"], "Car 2215");
    EXPECT_EQ(model["speed"], 180);
    EXPECT_EQ(model["FLLock"], 1);
    EXPECT_EQ(model["player"][0]["bestLapTime"], 94.25);
}

TEST(DecodeCommandPCars, ProjectCarsNamesTheTrackFromItsLength)
{
    const auto model = decodeToModel({"--interface", "PCARS", kGolden + "pcars/telemetry_race.bin",
                                      kGolden + "pcars/strings.bin", kGolden + "pcars/additional_strings.bin"});
    EXPECT_EQ(model["trackName"], "Brands Hatch");
    EXPECT_EQ(model["trackVar"], "Grand Prix") << "the table's names, not the strings packet's";
    EXPECT_EQ(model["player"][1]["name"], "Bob");
    EXPECT_EQ(model["playerName"], "Bob");
}

TEST(DecodeCommandPCars, ProjectCars2SwitchNoticeLeavesTheModelReset)
{
    const auto before = decodeToModel({"--interface", "PCARS2", kGolden + "pcars2/telemetry_race.bin"});
    EXPECT_EQ(before["trackName"], "Brands Hatch");
    // The same telemetry stands before and after the notice. Had the second copy been decoded, the
    // track name and the car count would be filled again, so the empty values show that it had no
    // effect.
    const auto after = decodeToModel({"--interface", "PCARS2", kGolden + "pcars2/telemetry_race.bin",
                                      kGolden + "pcars2/switch_notice.bin", kGolden + "pcars2/telemetry_race.bin"});
    EXPECT_EQ(after["trackName"], "");
    EXPECT_EQ(after["numPlayers"], 0) << "the port hears nothing once the interface moved on";
}

TEST(DecodeCommandPCars, DriverNamesThatAreNotUtf8StillPrint)
{
    test::PCarsTelemetryFields telemetry;
    telemetry.numParticipants = 2;
    test::PCarsStringsFields strings;
    // The bytes FF and FE occur nowhere in valid UTF-8, which JSON text has to be. The name
    // expected below holds one replacement character, EF BF BD, for each of them.
    strings.names[0] = "J\xFF\xFEr";
    const auto dir = std::filesystem::temp_directory_path();
    const auto write = [&](const std::string& name, const std::vector<std::byte>& bytes) {
        const auto path = (dir / ("velkor_decode_pcars_" + name)).string();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the command opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    };
    const auto first = write("telemetry.bin", test::buildPCarsTelemetry(telemetry));
    const auto second = write("strings.bin", test::buildPCarsStrings(strings));
    const auto model = decodeToModel({"--interface", "PCARS", first, first, second});
    EXPECT_EQ(model["player"][0]["name"], "J\xEF\xBF\xBD\xEF\xBF\xBDr");
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

} // namespace
} // namespace velkor::tools
