/*
 * Forwards the charts' personal best calls to the settings store and copies its records into the
 * charts' own lap types, keeping no state beyond the reference to that store.
 */
#include "analysis/ConfigPersonalBests.h"

#include "app/ConfigManager.h"

namespace velkor::analysis {

StoredLap ConfigPersonalBests::getPB(std::string_view track, std::string_view car)
{
    const PersonalBest pb = config_.getPB(track, car);
    return {pb.laptime, pb.s1, pb.s2, pb.s3};
}

bool ConfigPersonalBests::setPB(std::string_view track, std::string_view car, double laptime, double s1, double s2,
                                double s3)
{
    return config_.setPB(track, car, laptime, s1, s2, s3);
}

StoredLapTable ConfigPersonalBests::getAllPBs()
{
    StoredLapTable out;
    for (const auto& [track, cars] : config_.getAllPBs()) {
        // Makes the track's row before its cars are copied, so a track without cars still appears.
        auto& row = out[track];
        for (const auto& [car, pb] : cars)
            row[car] = {pb.laptime, pb.s1, pb.s2, pb.s3};
    }
    return out;
}

} // namespace velkor::analysis
