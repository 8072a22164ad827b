#pragma once

#include "charts/rules/ChartTouchGesture.h"
#include "platform/InputEvents.h"
#include "platform/ListenerList.h"
#include "platform/TouchEvent.h"

#include <functional>
#include <memory>
#include <optional>

namespace velkor::platform {
class Input;
} // namespace velkor::platform

namespace velkor::charts {

/// The gesture's phase of a touch phase.
std::optional<GesturePhase> gesturePhase(platform::TouchPhase phase);

/// A chart's application touch listener: turned on and off by the chart's owner, it hands each touch with a known
/// phase to the chart's gesture. Should the owner leave it on, it outlives the chart harmlessly: it no longer reaches
/// it, and the chart's end does not reach into the input router.
class ChartTouchListener
{
public:
    /// `gesture` answers whether it consumed the touch.
    using Gesture = std::function<bool(GesturePhase phase, int id, double x, double y)>;

    ChartTouchListener(platform::Input* input, Gesture gesture) : input_(input), gesture_(std::move(gesture)) {}

    /// False when it was on already or there is no input.
    bool enable();
    /// False when it was off already or there is no input.
    bool disable();
    bool on() const { return listener_ != 0; }
    /// One touch as the listener hands it on.
    bool handle(const platform::TouchEvent& event) const;

private:
    platform::Input* input_;
    Gesture gesture_;
    platform::ListenerId listener_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

} // namespace velkor::charts
