// The receiver's JSON decoding of one companion datagram: refusing a 64 KB datagram nested far deeper than any
// message of the games, against parsing it whole, and what the nesting check adds to a message that passes.
#include "app/DatagramJson.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <span>
#include <string>

namespace {

using namespace velkor;

constexpr std::size_t kDatagramBytes = 64 * 1024;

std::span<const std::byte> bytesOf(const std::string& text)
{
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

// 32 K arrays inside each other, then their ends: 64 KB.
const std::string& nestedArrays()
{
    static const std::string text = std::string(kDatagramBytes / 2, '[') + std::string(kDatagramBytes / 2, ']');
    return text;
}

// The worst case for the check: the nesting begins after a text that fills most of the datagram.
const std::string& nestingAfterLongText()
{
    static const std::string text = R"({"net":["r3eupdate",6],"name":")" + std::string(kDatagramBytes - 4200, 'a') +
                                    R"(","x":)" + std::string(2000, '[') + std::string(2000, ']') + "}";
    return text;
}

// The same for a datagram of numbers: no text to skip, every byte looked at.
const std::string& nestingAfterNumbers()
{
    static const std::string text =
        "[" + std::string(kDatagramBytes - 2100, '1') + "," + std::string(1000, '[') + std::string(1000, ']') + "]";
    return text;
}

// A companion update of 64 cars, nested as the games nest them (two levels).
const std::string& gameMessage()
{
    static const std::string text = [] {
        std::string t = R"({"net":["r3eupdate",6],"speed":123.5,"rpm":8000,"cars":[)";
        for (int car = 1; car <= 64; ++car) {
            t += R"({"name":"Driver )" + std::to_string(car) + R"(","lap":)" + std::to_string(car % 7) +
                 R"(,"pos":[1.5,2.5,3.5],"best":83.25,"sector":2})";
            t += car < 64 ? "," : "]}";
        }
        return t;
    }();
    return text;
}

void BM_RefuseNestedArrays64KB(benchmark::State& state)
{
    const auto bytes = bytesOf(nestedArrays());
    for (auto _ : state) {
        const DecodedDatagramJson decoded = decodeDatagramJson(bytes);
        benchmark::DoNotOptimize(decoded.refusal);
        if (decoded.refusal != DatagramJsonRefusal::TooDeep)
            state.SkipWithError("not refused");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RefuseNestedArrays64KB);

void BM_RefuseNestingAfterLongText64KB(benchmark::State& state)
{
    const auto bytes = bytesOf(nestingAfterLongText());
    for (auto _ : state) {
        const DecodedDatagramJson decoded = decodeDatagramJson(bytes);
        benchmark::DoNotOptimize(decoded.refusal);
        if (decoded.refusal != DatagramJsonRefusal::TooDeep)
            state.SkipWithError("not refused");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RefuseNestingAfterLongText64KB);

void BM_RefuseNestingAfterNumbers64KB(benchmark::State& state)
{
    const auto bytes = bytesOf(nestingAfterNumbers());
    for (auto _ : state) {
        const DecodedDatagramJson decoded = decodeDatagramJson(bytes);
        benchmark::DoNotOptimize(decoded.refusal);
        if (decoded.refusal != DatagramJsonRefusal::TooDeep)
            state.SkipWithError("not refused");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_RefuseNestingAfterNumbers64KB);

// What the same 64 KB datagram cost when it was parsed whole before being dropped.
void BM_FullParseNestedArrays64KB(benchmark::State& state)
{
    const std::string& text = nestedArrays();
    for (auto _ : state) {
        nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FullParseNestedArrays64KB);

void BM_NestingCheckOfAGameMessage(benchmark::State& state)
{
    const std::string& text = gameMessage();
    for (auto _ : state) {
        const bool deep = nestsDeeperThan(text, MaxDatagramJsonDepth);
        benchmark::DoNotOptimize(deep);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NestingCheckOfAGameMessage);

void BM_DecodeAGameMessage(benchmark::State& state)
{
    const auto bytes = bytesOf(gameMessage());
    for (auto _ : state) {
        DecodedDatagramJson decoded = decodeDatagramJson(bytes);
        benchmark::DoNotOptimize(decoded.value);
        if (decoded.refusal != DatagramJsonRefusal::None)
            state.SkipWithError("refused");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeAGameMessage);

} // namespace
