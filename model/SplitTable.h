#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velkor {

/// Whole metre of the lap -> millisecond clock at which a car last passed it (the race gaps). The race gaps look up
/// and clear metres on every update of every car, which a tree made the largest cost of a race update, so the
/// stamps sit in flat chunks of 1024 metres indexed by the metre, each with a bit set of the metres it holds. A chunk
/// is made when one of its metres is first stamped, so a bogus lap distance costs one chunk, and clearing a range of
/// metres costs a word of the bit set per 64 metres, never a step per metre. Metres outside 0..kMaxMetre are never
/// stored.
class SplitTable
{
public:
    static constexpr int kMaxMetre = 100'000;

    SplitTable() = default;
    SplitTable(const SplitTable& other) { *this = other; }
    SplitTable& operator=(const SplitTable& other)
    {
        if (this == &other)
            return *this;
        chunks_.clear();
        chunks_.reserve(other.chunks_.size());
        for (const std::unique_ptr<Chunk>& chunk : other.chunks_)
            chunks_.push_back(chunk ? std::make_unique<Chunk>(*chunk) : nullptr);
        return *this;
    }
    SplitTable(SplitTable&&) noexcept = default;
    SplitTable& operator=(SplitTable&&) noexcept = default;

    /// The stamp of `metre`, or null when it has none.
    const double* find(int metre) const
    {
        if (metre < 0 || metre > kMaxMetre)
            return nullptr;
        const Chunk* chunk = chunkOf(metre);
        const int i = metre % kChunkMetres;
        return chunk != nullptr && chunk->holds(i) ? &chunk->stamp[static_cast<std::size_t>(i)] : nullptr;
    }
    std::size_t count(int metre) const { return find(metre) != nullptr ? 1 : 0; }
    /// The stamp of `metre`; std::out_of_range when it has none.
    double at(int metre) const
    {
        const double* stamp = find(metre);
        if (stamp == nullptr)
            throw std::out_of_range("no split stamp at this metre");
        return *stamp;
    }

    /// Stamps `metre` (ignored outside 0..kMaxMetre).
    void set(int metre, double stamp)
    {
        if (metre < 0 || metre > kMaxMetre)
            return;
        const auto c = static_cast<std::size_t>(metre / kChunkMetres);
        if (c >= chunks_.size())
            chunks_.resize(c + 1);
        if (!chunks_[c])
            chunks_[c] = std::make_unique<Chunk>();
        Chunk& chunk = *chunks_[c];
        const int i = metre % kChunkMetres;
        chunk.present[static_cast<std::size_t>(i / 64)] |= std::uint64_t{1} << (i % 64);
        chunk.stamp[static_cast<std::size_t>(i)] = stamp;
    }

    /// Clears the stamps of the metres first..last (compared as numbers, so `last` may be any real; a NaN end
    /// clears nothing).
    void erase(long long first, double last)
    {
        if (!(last >= static_cast<double>(first)) || first > kMaxMetre)
            return;
        const long long lo = first < 0 ? 0 : first;
        const long long hi = last >= kMaxMetre ? kMaxMetre : static_cast<long long>(std::floor(last));
        for (long long c = lo / kChunkMetres; c <= hi / kChunkMetres && c < static_cast<long long>(chunks_.size());
             ++c) {
            Chunk* chunk = chunks_[static_cast<std::size_t>(c)].get();
            if (chunk == nullptr)
                continue;
            const long long base = c * kChunkMetres;
            const long long from = std::max(lo, base) - base;
            const long long to = std::min(hi, base + kChunkMetres - 1) - base;
            chunk->clear(static_cast<int>(from), static_cast<int>(to));
        }
    }

    bool empty() const { return size() == 0; }
    std::size_t size() const
    {
        std::size_t n = 0;
        for (const std::unique_ptr<Chunk>& chunk : chunks_)
            if (chunk)
                for (std::uint64_t word : chunk->present)
                    n += static_cast<std::size_t>(std::popcount(word));
        return n;
    }

    /// Calls `fn(metre, stamp)` for every stamp, metres ascending.
    template <typename Fn> void forEach(Fn&& fn) const
    {
        for (std::size_t c = 0; c < chunks_.size(); ++c) {
            const Chunk* chunk = chunks_[c].get();
            if (chunk == nullptr)
                continue;
            for (std::size_t w = 0; w < chunk->present.size(); ++w) {
                for (std::uint64_t bits = chunk->present[w]; bits != 0; bits &= bits - 1) {
                    const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
                    fn(static_cast<int>(c * kChunkMetres + i), chunk->stamp[i]);
                }
            }
        }
    }

private:
    static constexpr int kChunkMetres = 1024;

    struct Chunk
    {
        std::array<double, kChunkMetres> stamp{};
        std::array<std::uint64_t, kChunkMetres / 64> present{};

        bool holds(int i) const { return (present[static_cast<std::size_t>(i / 64)] >> (i % 64) & 1) != 0; }
        /// Clears the metres from..to of the chunk (both within it), a word at a time.
        void clear(int from, int to)
        {
            for (int w = from / 64; w <= to / 64; ++w) {
                const int a = std::max(from, w * 64) - w * 64;
                const int b = std::min(to, w * 64 + 63) - w * 64;
                const std::uint64_t span = b - a == 63 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (b - a + 1)) - 1);
                present[static_cast<std::size_t>(w)] &= ~(span << a);
            }
        }
    };

    const Chunk* chunkOf(int metre) const
    {
        const auto c = static_cast<std::size_t>(metre / kChunkMetres);
        return c < chunks_.size() ? chunks_[c].get() : nullptr;
    }

    std::vector<std::unique_ptr<Chunk>> chunks_;
};

} // namespace velkor
