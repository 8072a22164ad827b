/*
 * Compares each committed golden file byte for byte with what its build function makes now, or
 * rewrites the files first when asked to through the environment.
 */
#include "GoldenDatagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace velkor::test {
namespace {

const std::filesystem::path kGoldenDir = std::filesystem::path(VELKOR_SOURCE_DIR) / "tests/decoders/golden";

// A file that cannot be opened gives an empty vector, so a missing golden file shows up as a
// mismatch.
std::vector<std::byte> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::byte> bytes(chars.size());
    std::transform(chars.begin(), chars.end(), bytes.begin(), [](char c) { return std::byte(c); });
    return bytes;
}

// The committed files must be what the generator makes; VELKOR_UPDATE_GOLDEN=1 rewrites them.
TEST(GoldenDatagrams, CommittedFilesMatchTheirGenerator)
{
    // Being set is what counts, not the value: "0" rewrites the files too.
    const bool update = std::getenv("VELKOR_UPDATE_GOLDEN") != nullptr;
    for (const auto& golden : goldenDatagrams()) {
        const auto path = kGoldenDir / golden.path;
        const auto bytes = golden.build();
        if (update) {
            std::filesystem::create_directories(path.parent_path());
            // Closed at the end of this block, so the bytes are written out before the file is
            // read back below.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        EXPECT_EQ(readFile(path), bytes) << golden.path << " differs from its generator";
    }
}

} // namespace
} // namespace velkor::test
