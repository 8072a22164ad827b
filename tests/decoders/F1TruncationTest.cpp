#include "FakeHost.h"
#include "GoldenDatagrams.h"
#include "decoders/F12017Layout.h"
#include "model/TelemetryJson.h"
#include "support/LogCapture.h"
#include "support/ModelFinite.h"

#include <gtest/gtest.h>

namespace velkor::decoders {
namespace {

using Decode = DecodeResult (test::FakeHost::*)(std::span<const std::byte>);

/// Every prefix of every datagram that is not itself a length the format accepts is refused and
/// leaves the model exactly as it was.
void expectEveryPrefixRefused(const std::vector<std::vector<std::byte>>& datagrams, Decode decode,
                              bool (*accepted)(std::size_t size))
{
    test::FakeHost host;
    test::LogCapture log;
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& datagram : datagrams) {
            (host.*decode)(datagram);
        }
    }
    host.events.clear();
    const std::string before = toJson(host.telemetry).dump();
    for (const auto& datagram : datagrams) {
        for (std::size_t size = 0; size < datagram.size(); ++size) {
            if (accepted(size)) {
                continue;
            }
            const DecodeResult result = (host.*decode)(std::span(datagram).first(size));
            ASSERT_EQ(result, DecodeResult::rejected()) << "prefix of " << size << " of " << datagram.size();
        }
    }
    EXPECT_EQ(toJson(host.telemetry).dump(), before);
    EXPECT_TRUE(host.events.empty());
    EXPECT_TRUE(host.signals.empty());
}

TEST(F1Truncation, EveryF12017PrefixIsRefusedWithTheModelUnchanged)
{
    expectEveryPrefixRefused(test::goldenDatagramsIn("f12017/"), &test::FakeHost::f12017,
                             [](std::size_t size) { return f12017::versionOfLength(size) != 0; });
}

TEST(F1Truncation, EveryF12018PrefixIsRefusedWithTheModelUnchanged)
{
    expectEveryPrefixRefused(test::goldenDatagramsIn("f12018/"), &test::FakeHost::f12018,
                             [](std::size_t) { return false; });
}

/// Each byte of each datagram set to values that make edge cases of every field type (zero, sign
/// bits, NaN and infinity patterns in singles): decoded or refused, never a crash, and never a NaN
/// or infinity in the model.
void expectCorruptionHandled(const std::vector<std::vector<std::byte>>& datagrams, Decode decode)
{
    test::FakeHost host;
    test::LogCapture log;
    for (const auto& datagram : datagrams) {
        for (std::size_t at = 0; at < datagram.size(); ++at) {
            for (int value : {0x00, 0x01, 0x7F, 0x80, 0xC0, 0xFE, 0xFF}) {
                auto corrupt = datagram;
                corrupt[at] = std::byte(value);
                const DecodeResult result = (host.*decode)(corrupt);
                ASSERT_TRUE(result == DecodeResult::rejected() || result.buttonsDisabled.has_value())
                    << at << "=" << value;
            }
            host.events.clear();
            log.lines.clear();
            ASSERT_EQ(test::firstNonFiniteField(host.telemetry), "") << "byte " << at;
        }
    }
}

TEST(F1Truncation, F12017CorruptionDecodesCleanlyOrIsRefused)
{
    expectCorruptionHandled(test::goldenDatagramsIn("f12017/"), &test::FakeHost::f12017);
}

TEST(F1Truncation, F12018CorruptionDecodesCleanlyOrIsRefused)
{
    expectCorruptionHandled(test::goldenDatagramsIn("f12018/"), &test::FakeHost::f12018);
}

} // namespace
} // namespace velkor::decoders
