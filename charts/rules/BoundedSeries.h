#pragma once

#include <cstddef>
#include <vector>

namespace velkor::charts {

/// One point of a plotted series, in content units.
struct SeriesPoint
{
    double x = 0;
    double y = 0;

    friend bool operator==(const SeriesPoint&, const SeriesPoint&) = default;
};

/// The plot kit's bounded series: the points of one trace, at most one per whole column of x and never more than
/// `capacity`, so a stream of received samples, however long or wrong, grows a trace by a bounded amount.
class BoundedSeries
{
public:
    /// `reserve` caps the room taken up front (a series of many short laps need not hold a long one's room).
    explicit BoundedSeries(std::size_t capacity, std::size_t reserve = 4096) : capacity_(capacity)
    {
        points_.reserve(capacity < reserve ? capacity : reserve);
    }

    /// Adds a point; false (and nothing added) when the series is full or the point falls in the column of the
    /// last one.
    bool append(double x, double y, long column)
    {
        if (points_.size() >= capacity_ || (!points_.empty() && column == lastColumn_))
            return false;
        points_.push_back({x, y});
        lastColumn_ = column;
        return true;
    }

    void clear() { points_.clear(); }

    const std::vector<SeriesPoint>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }
    bool full() const { return points_.size() >= capacity_; }
    std::size_t capacity() const { return capacity_; }

private:
    std::size_t capacity_;
    std::vector<SeriesPoint> points_;
    long lastColumn_ = 0;
};

} // namespace velkor::charts
