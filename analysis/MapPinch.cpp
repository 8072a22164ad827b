/*
 * Turns the touches of one gesture into zoom values. The second finger down fixes a start distance
 * and a start scale, and later moves are measured against that start, so errors do not add up from
 * step to step. The first finger lifted clears everything.
 */
#include "analysis/MapPinch.h"

#include <cmath>

namespace velkor::analysis {

void MapPinch::reset()
{
    touches_.clear();
    active_ = false;
    startDistance_.reset();
    startScale_ = 1;
}

std::optional<double> MapPinch::distanceToOther(const TouchInput& event) const
{
    for (const auto& [id, point] : touches_) {
        if (id != event.id)
            return std::hypot(event.x - point.x, event.y - point.y);
    }
    return std::nullopt;
}

MapPinch::Result MapPinch::onTouch(const TouchInput& event, double layerScale, double zoom)
{
    const std::size_t counted = touches_.size() + (touches_.contains(event.id) ? 0 : 1);
    Result result;
    switch (event.phase) {
    case TouchPhase::Began:
        if (!active_) {
            touches_.clear();
            active_ = true;
        } else if (!startDistance_ && counted >= 2) {
            // The arriving touch is not stored yet, so the distance is to a finger already down.
            // Two touches on one spot give 0 and start no pinch, which keeps the division in Moved
            // valid.
            if (const std::optional<double> d = distanceToOther(event); d && *d > 0) {
                startDistance_ = *d;
                startScale_ = layerScale;
            }
        }
        touches_[event.id] = {event.x, event.y};
        break;
    case TouchPhase::Moved:
        if (!active_)
            break;
        if (startDistance_ && counted >= 2) {
            if (const std::optional<double> d = distanceToOther(event)) {
                // With a start scale of 0.5, fingers going from 100 to 300 apart give 1.5.
                const double next = startScale_ * (*d / *startDistance_);
                if (next != zoom && next >= kMinZoom && next <= kMaxZoom)
                    result.zoom = next;
            }
        }
        touches_[event.id] = {event.x, event.y};
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        if (!active_)
            break;
        // The first finger up ends the gesture; a touch that never became a pinch is left to the frame.
        result.consumed = startDistance_.has_value();
        reset();
        break;
    }
    return result;
}

} // namespace velkor::analysis
