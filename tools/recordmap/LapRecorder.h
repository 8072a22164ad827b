#pragma once

#include "analysis/mapfiles/TrackIdentity.h"
#include "analysis/mapfiles/VectorMap.h"
#include "model/HubEvent.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velkor::tools {

/// One clean lap of the player's car: the points kept from the line round, the line first.
struct RecordedLap
{
    int lap = 0;                            ///< the lap number while it was driven
    mapfiles::TrackIdentity track;          ///< the model's track when the lap was accepted
    std::vector<mapfiles::MapPoint> points; ///< points[0] is the car at the lap's first update (the line)
};

/// Follows the player's car through the hub's events and keeps the first clean lap. From a lap change it keeps
/// the car's position each time the car is `spacing` world units from the last point kept; at the next lap
/// change the lap is accepted when no update in it was invalid, in the pits, rewound (the lap time fell) or
/// jumped more than kMaxStep units, no session change came and the model names a track; otherwise the lap that
/// has just begun is tried.
class LapRecorder
{
public:
    /// A move between two updates longer than this is a jump (a restart, a teleport to the pits, a lost stretch).
    static constexpr double kMaxStep = 50;
    /// Fewer points than this cannot give the line's direction.
    static constexpr std::size_t kMinPoints = 3;

    /// `note` hears a line for each lap begun and each lap refused.
    explicit LapRecorder(double spacing, std::function<void(const std::string&)> note = {});

    /// Takes "DataUpdate" and "SessionChange"; other events are ignored.
    void onEvent(const HubEvent& event);

    /// The accepted lap; none until one is complete. Later events change nothing.
    const std::optional<RecordedLap>& result() const { return result_; }

private:
    struct Sample
    {
        mapfiles::MapPoint position;
        int lap = 0;
        double lapTime = 0;
    };

    void update(const Telemetry& telemetry);
    void refuse(const std::string& reason);
    void endLap(const Telemetry& telemetry, const Sample& crossing, bool jumped);
    void say(const std::string& line) const;

    double spacing_;
    std::function<void(const std::string&)> note_;
    std::optional<Sample> previous_;
    bool recording_ = false;
    std::string refusal_; ///< the first reason the lap in progress cannot be used; empty while it is clean
    RecordedLap lap_;
    std::optional<RecordedLap> result_;
};

} // namespace velkor::tools
