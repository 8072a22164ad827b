#pragma once

namespace velkor::charts {

/// A lap and its three sectors in seconds; 0 for none.
struct LapTimes
{
    double lap = 0;
    double s1 = 0;
    double s2 = 0;
    double s3 = 0;

    double part(int p) const { return p == 1 ? s1 : p == 2 ? s2 : p == 3 ? s3 : lap; }
};

} // namespace velkor::charts
