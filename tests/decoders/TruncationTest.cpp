#include "FakeHost.h"
#include "GoldenDatagrams.h"
#include "decoders/F12016Layout.h"
#include "model/TelemetryJson.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

std::vector<std::vector<std::byte>> goldenF12016()
{
    std::vector<std::vector<std::byte>> out;
    for (const auto& golden : test::goldenDatagrams()) {
        if (golden.path.starts_with("f12016/") && golden.build().size() == f12016::kDatagramSize) {
            out.push_back(golden.build());
        }
    }
    return out;
}

// Every prefix of a valid datagram is refused and leaves the model exactly as it was.
TEST(Truncation, EveryPrefixIsRefusedWithTheModelUnchanged)
{
    for (const auto& datagram : goldenF12016()) {
        test::FakeHost host;
        host.f12016(datagram);
        host.f12016(datagram);
        host.events.clear();
        const std::string before = toJson(host.telemetry).dump();
        for (std::size_t size = 0; size < datagram.size(); ++size) {
            const DecodeResult result = host.f12016(std::span(datagram).first(size));
            ASSERT_EQ(result, DecodeResult::rejected()) << "prefix of " << size << " bytes";
        }
        EXPECT_EQ(toJson(host.telemetry).dump(), before);
        EXPECT_TRUE(host.events.empty());
        EXPECT_TRUE(host.signals.empty());
    }
}

// Every value of every byte: decoded or refused, never a crash, never a NaN or infinity in the model.
TEST(Truncation, EverySingleByteCorruptionDecodesCleanlyOrIsRefused)
{
    const auto datagram = test::buildF12016({});
    test::FakeHost host;
    test::LogCapture log;
    for (std::size_t at = 0; at < datagram.size(); ++at) {
        log.lines.clear();
        for (int value = 0; value < 256; ++value) {
            auto corrupt = datagram;
            corrupt[at] = std::byte(value);
            const DecodeResult result = host.f12016(corrupt);
            ASSERT_TRUE(result == DecodeResult::rejected() || result.isUpdate == true) << at << "=" << value;
            host.events.clear();
        }
        // The dump writes NaN and infinities as null; no field of the model is ever null otherwise.
        ASSERT_EQ(toJson(host.telemetry).dump().find("null"), std::string::npos) << "byte " << at;
    }
}

} // namespace
} // namespace velkor::decoders
