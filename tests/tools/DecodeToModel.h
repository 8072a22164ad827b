#pragma once

#include "tools/decode/DecodeCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace velkor::tools {

/// The committed golden datagrams, one folder per game.
inline const std::string kGolden = std::string(VELKOR_SOURCE_DIR) + "/tests/decoders/golden/";

/// The model the decode command prints for `args`; a failing run fails the test and gives an empty object.
inline nlohmann::json decodeToModel(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = runDecodeCommand(args, out, err);
    EXPECT_EQ(code, 0) << err.str();
    return code == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json{};
}

} // namespace velkor::tools
