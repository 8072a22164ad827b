#pragma once

#include "app/FrameInput.h"

#include <cstdint>
#include <map>
#include <optional>

namespace velkor::analysis {

/// The map page's two-finger pinch. A gesture lives from the first finger down to the first finger up; the zoom
/// is the map layer's scale at the pinch start times the distance between two fingers over their start distance.
/// Only a zoom from kMinZoom to kMaxZoom that differs from the present one is handed out.
class MapPinch
{
public:
    static constexpr double kMinZoom = 0.15;
    static constexpr double kMaxZoom = 4;

    struct Result
    {
        bool consumed = true;
        std::optional<double> zoom; ///< a zoom step to apply
    };

    /// One touch that no control took; `layerScale` is the map layer's present x scale, `zoom` the manual zoom.
    Result onTouch(const TouchInput& event, double layerScale, double zoom);

    bool active() const { return active_; }
    bool pinching() const { return startDistance_.has_value(); }
    void reset();

private:
    struct Point
    {
        double x = 0;
        double y = 0;
    };
    /// The distance from the event's touch to another tracked touch; none without one.
    std::optional<double> distanceToOther(const TouchInput& event) const;

    std::map<std::int64_t, Point> touches_;
    bool active_ = false;
    std::optional<double> startDistance_;
    double startScale_ = 1;
};

} // namespace velkor::analysis
