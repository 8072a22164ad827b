/*
 * Runs one table of stored lap crossings through the decode command for four companion games and
 * expects the same lap, driver and car values from each, with only the track name differing. Every
 * case has its own streams, so no text carries over from one game to the next.
 */
#include "tools/decode/DecodeCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace velkor::tools {
namespace {

// The golden lap of each companion game through the decode command: the player's lap 4 booked at
// the line, the init's names in the model.
TEST(DecodeCommand, CompanionGamesLapCrossing)
{
    struct Case
    {
        const char* code;
        const char* folder;
        const char* trackName;
    };
    const Case cases[] = {
        {"AC", "ac", "Old Mill Gp"},
        {"RF2", "rf2", "Portland International Raceway"},
        {"AMS", "ams", "Interlagos"},
        {"IR", "ir", "Spa-Francorchamps"},
    };
    for (const Case& c : cases) {
        const std::string file =
            std::string(VELKOR_SOURCE_DIR) + "/tests/decoders/golden/" + c.folder + "/race_lap_crossing.jsonl";
        std::ostringstream out;
        std::ostringstream err;
        const std::vector<std::string> args{"--interface", c.code, file};
        // An assertion here ends the whole test at the first game that fails, because its output
        // could not be parsed as a model.
        ASSERT_EQ(runDecodeCommand(args, out, err), 0) << c.code << ": " << err.str();
        const auto model = nlohmann::json::parse(out.str());
        EXPECT_EQ(model["trackName"], c.trackName) << c.code;
        EXPECT_EQ(model["lap"], 5) << c.code;
        EXPECT_EQ(model["player"][0]["name"], "Pat the Player") << c.code;
        EXPECT_EQ(model["player"][0]["timing"]["4"]["curLapTime"], 92.5) << c.code;
        EXPECT_EQ(model["player"][0]["lastLapTime"], 92.5) << c.code;
        // The model's own car number is 1, matching player element 0, while the index used by the
        // game is 7. Mixing up the two numberings would fail one of these checks.
        EXPECT_EQ(model["carID"], 1) << c.code;
        EXPECT_EQ(model["gameCarIndex"], 7) << c.code;
    }
}

} // namespace
} // namespace velkor::tools
