#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

namespace velkor {

/// Whole metre of the lap -> millisecond clock at which a car last passed it (the race gaps). A flat table indexed
/// by the metre, grown to the highest metre stamped: the gaps look up and clear metres on every update of every
/// car, which a tree made the largest cost of a race update. Metres outside 0..kMaxMetre are never stored, so a
/// bogus lap distance cannot grow it past kMaxMetre + 1 entries.
class SplitTable
{
public:
    static constexpr int kMaxMetre = 100'000;

    /// The stamp of `metre`, or null when it has none.
    const double* find(int metre) const
    {
        if (metre < 0 || static_cast<std::size_t>(metre) >= stamps_.size())
            return nullptr;
        const double* stamp = &stamps_[static_cast<std::size_t>(metre)];
        return std::isnan(*stamp) ? nullptr : stamp;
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

    /// Stamps `metre` (ignored outside 0..kMaxMetre or for a NaN stamp, which would read as none).
    void set(int metre, double stamp)
    {
        if (metre < 0 || metre > kMaxMetre || std::isnan(stamp))
            return;
        const auto index = static_cast<std::size_t>(metre);
        if (index >= stamps_.size())
            stamps_.resize(index + 1, kNone);
        stamps_[index] = stamp;
    }

    /// Clears the stamps of the metres first..last (compared as numbers, so `last` may be any real).
    void erase(long long first, double last)
    {
        if (!(last >= static_cast<double>(first)))
            return;
        const long long lo = std::max<long long>(first, 0);
        long long end = static_cast<long long>(stamps_.size());
        if (last < static_cast<double>(end))
            end = static_cast<long long>(std::floor(last)) + 1;
        for (long long i = lo; i < end; ++i)
            stamps_[static_cast<std::size_t>(i)] = kNone;
    }

    bool empty() const { return size() == 0; }
    std::size_t size() const
    {
        std::size_t n = 0;
        forEach([&n](int, double) { ++n; });
        return n;
    }

    /// Calls `fn(metre, stamp)` for every stamp, metres ascending.
    template <typename Fn> void forEach(Fn&& fn) const
    {
        for (std::size_t i = 0; i < stamps_.size(); ++i) {
            if (!std::isnan(stamps_[i]))
                fn(static_cast<int>(i), stamps_[i]);
        }
    }

private:
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> stamps_;
};

} // namespace velkor
