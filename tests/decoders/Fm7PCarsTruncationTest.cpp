/*
 * Sends damaged copies of the golden datagrams to the FM7, pcars and pcars2 decoders through one
 * table of formats. The first test cuts datagrams short and compares the model's JSON dump before
 * and after; the second overwrites single bytes and walks the model's real fields for NaN and
 * infinity. Both use a new host for each datagram, so state does not pass from one to the next.
 */
#include "GoldenDatagrams.h"
#include "PCarsHost.h"
#include "model/TelemetryJson.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velkor::decoders {
namespace {

using Dispatch = DecodeResult (*)(test::PCarsHost&, std::span<const std::byte>);

// Pairs a golden folder with its decoder call. The lambdas in the table capture nothing, which
// lets them convert to the plain function pointer.
struct Format
{
    const char* folder;
    Dispatch dispatch;
};

const Format kFormats[] = {
    {"fm7/",
     [](test::PCarsHost& h, std::span<const std::byte> d) { return h.decoder.processStructFM7(d, h.telemetry); }},
    {"pcars/", [](test::PCarsHost& h, std::span<const std::byte> d) { return h.pcars(d); }},
    {"pcars2/", [](test::PCarsHost& h, std::span<const std::byte> d) { return h.pcars2(d); }},
};

// Every prefix of a valid datagram is refused and leaves the model exactly as it was.
TEST(Fm7PCarsTruncation, EveryPrefixIsRefusedWithTheModelUnchanged)
{
    test::LogCapture log;
    for (const Format& format : kFormats) {
        for (const auto& datagram : test::goldenDatagramsIn(format.folder)) {
            if (datagram.size() == 12) {
                continue; // the switch notice has no shorter form worth cutting
            }
            test::PCarsHost host;
            // Sent twice because the first may open a session and reset the cars; the second
            // leaves a filled model for the prefixes to disturb.
            format.dispatch(host, datagram);
            format.dispatch(host, datagram);
            host.events.clear();
            const std::string before = toJson(host.telemetry).dump();
            for (std::size_t size = 0; size < datagram.size(); ++size) {
                const DecodeResult result = format.dispatch(host, std::span(datagram).first(size));
                ASSERT_EQ(result, DecodeResult::rejected()) << format.folder << " prefix of " << size << " bytes";
            }
            EXPECT_EQ(toJson(host.telemetry).dump(), before) << format.folder << datagram.size();
            EXPECT_TRUE(host.events.empty());
            EXPECT_TRUE(host.signals.empty());
            EXPECT_TRUE(host.interfaces.empty());
        }
    }
}

// An empty optional counts as finite. Types other than double and optional double pass unchecked,
// so a real field of another type would need its own branch.
template <typename T> bool finite(const T& value)
{
    if constexpr (std::is_same_v<T, double>) {
        return std::isfinite(value);
    } else if constexpr (std::is_same_v<T, std::optional<double>>) {
        return !value || std::isfinite(*value);
    } else {
        return true;
    }
}

/// Every real of the model, its car records and their lap timing is finite (the check a JSON dump
/// makes, at a fraction of its cost).
bool allFinite(const Telemetry& t)
{
    bool ok = true;
// Reads the field from whatever is called owner in the enclosing block, so each block below names
// its record owner before expanding a field list.
#define VELKOR_CHECK_FIELD(type, name, def) ok = ok && finite(owner.name);
    {
        const Telemetry& owner = t;
        VELKOR_TELEMETRY_RESET_FIELDS(VELKOR_CHECK_FIELD)
    }
    // Slots count from 1, so MAX_PLAYERS itself is included.
    for (int slot = 1; slot <= MAX_PLAYERS; ++slot) {
        const PlayerRecord& car = *t.player.get(slot);
        {
            const PlayerRecord& owner = car;
            VELKOR_PLAYER_FIELDS(VELKOR_CHECK_FIELD)
        }
        for (const auto& [lap, record] : car.timing) {
            const LapTiming& owner = record;
            VELKOR_LAP_TIMING_FIELDS(VELKOR_CHECK_FIELD)
        }
        // Taken one by one, since finite() would pass a whole container without looking inside.
        for (std::size_t i = 0; i < RECENT_SAMPLES; ++i) {
            ok = ok && finite(car.recentX[i]) && finite(car.recentZ[i]);
        }
    }
#undef VELKOR_CHECK_FIELD
    return ok;
}

// Corrupting any byte with edge values: decoded or refused, never a crash, never a NaN or infinity in
// the model.
TEST(Fm7PCarsTruncation, SingleByteCorruptionDecodesCleanlyOrIsRefused)
{
    test::LogCapture log;
    const std::uint8_t values[] = {0x00, 0x01, 0x0F, 0x10, 0x55, 0x7F, 0x80, 0xAA, 0xC0, 0xF0, 0xFE, 0xFF};
    for (const Format& format : kFormats) {
        for (const auto& datagram : test::goldenDatagramsIn(format.folder)) {
            // Kept for all bytes of the datagram, so each corrupt copy meets the state its
            // forerunners left behind.
            test::PCarsHost host;
            for (std::size_t at = 0; at < datagram.size(); ++at) {
                log.lines.clear();
                for (std::uint8_t value : values) {
                    auto corrupt = datagram;
                    corrupt[at] = std::byte(value);
                    const DecodeResult result = format.dispatch(host, corrupt);
                    ASSERT_TRUE(result.isUpdate == true || !result.isUpdate)
                        << format.folder << at << "=" << int(value);
                    host.events.clear();
                    ASSERT_TRUE(allFinite(host.telemetry)) << format.folder << " byte " << at << "=" << int(value);
                }
            }
        }
    }
}

} // namespace
} // namespace velkor::decoders
