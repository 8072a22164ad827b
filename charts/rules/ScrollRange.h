#pragma once

namespace velkor::charts {

/// The vertical offset of a chart's scrolling lines: 0 shows the first line at the top, `minimum` (0 or below) the
/// newest line above the fixed lines at the bottom. While following, the offset jumps to each new minimum; a drag
/// stops following until it runs past either end.
class ScrollRange
{
public:
    double offset() const { return offset_; }
    double minimum() const { return minimum_; }
    bool following() const { return following_; }

    /// A new lowest offset; a following range jumps to it when the lines no longer fit.
    void setMinimum(double minimum)
    {
        minimum_ = minimum;
        if (following_ && minimum_ < 0)
            offset_ = minimum_;
    }

    /// Moves the lines by `dy`; the offset stays within the range, and running past an end (or everything fitting)
    /// restores following.
    void dragBy(double dy)
    {
        offset_ += dy;
        following_ = false;
        if (offset_ > 0) {
            offset_ = 0;
            if (minimum_ >= 0)
                following_ = true;
        }
        if (offset_ < minimum_) {
            offset_ = minimum_ < 0 ? minimum_ : 0;
            following_ = true;
        }
    }

    /// Back to the top with nothing to scroll; following stays as it was.
    void clear()
    {
        minimum_ = 0;
        offset_ = 0;
    }

private:
    double offset_ = 0;
    double minimum_ = 0;
    bool following_ = true;
};

} // namespace velkor::charts
