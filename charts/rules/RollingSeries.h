#pragma once

#include "charts/rules/BoundedSeries.h"

#include <cstddef>
#include <vector>

namespace velkor::charts {

/// The plot kit's rolling series: the newest `capacity` points of a trace that grows without end (a strip chart
/// over a whole session). Each point past the capacity pushes the oldest one out, so the room taken stays fixed.
class RollingSeries
{
public:
    explicit RollingSeries(std::size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

    void push(double x, double y)
    {
        if (points_.size() < capacity_) {
            points_.push_back({x, y});
            return;
        }
        points_[head_] = {x, y};
        head_ = (head_ + 1) % capacity_;
    }

    void clear()
    {
        points_.clear();
        head_ = 0;
    }

    std::size_t size() const { return points_.size(); }
    bool empty() const { return points_.empty(); }
    std::size_t capacity() const { return capacity_; }
    /// Point `i`, the oldest kept being 0.
    const SeriesPoint& at(std::size_t i) const { return points_[(head_ + i) % points_.size()]; }
    const SeriesPoint& oldest() const { return at(0); }
    const SeriesPoint& newest() const { return at(points_.size() - 1); }

private:
    std::size_t capacity_;
    std::vector<SeriesPoint> points_;
    std::size_t head_ = 0; ///< the oldest point once the series is full
};

} // namespace velkor::charts
