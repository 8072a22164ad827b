#pragma once

#include <map>
#include <string>
#include <string_view>

namespace velkor::charts {

/// One stored personal-best lap in seconds; all 0 when nothing is stored.
struct StoredLap
{
    double laptime = 0;
    double s1 = 0;
    double s2 = 0;
    double s3 = 0;

    friend bool operator==(const StoredLap&, const StoredLap&) = default;
};

/// Track key -> car name -> lap, in the order of the keys.
using StoredLapTable = std::map<std::string, std::map<std::string, StoredLap>>;

/// The personal bests of the interface selected at each call, as the settings store keeps them.
class PersonalBestStore
{
public:
    virtual ~PersonalBestStore() = default;
    /// All 0 when an argument is empty or nothing is stored.
    virtual StoredLap getPB(std::string_view track, std::string_view car) = 0;
    /// Stores the lap unless a faster one is stored or a time is not above 0; true when stored.
    virtual bool setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2,
                       double s3) = 0;
    virtual StoredLapTable getAllPBs() = 0;
};

} // namespace velkor::charts
