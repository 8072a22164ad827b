#pragma once

#include "platform/Easing.h"
#include "platform/TimeSource.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace velkor::platform {

class DisplayObject;

using TransitionId = std::uint64_t;

/// What a transition animates: each property that is set moves from its value when the transition starts
/// (after the delay) to the value given here.
struct TransitionSpec
{
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> alpha;
    std::optional<double> rotation;
    std::optional<double> xScale;
    std::optional<double> yScale;
    std::int64_t timeMs = 500;
    std::int64_t delayMs = 0;
    Easing easing = Easing::Linear;
    /// Called once the target holds the end values; not called when cancelled or the target is removed.
    std::function<void()> onComplete;
};

/// Property transitions of display objects, stepped at 60 frames a second by the app's one time source
/// and ending exactly on time.
class Transitions
{
public:
    static constexpr std::int64_t kFrameMs = 16;

    explicit Transitions(TimeSource& time);
    ~Transitions();
    Transitions(const Transitions&) = delete;
    Transitions& operator=(const Transitions&) = delete;

    /// Starts a transition of `target`; returns its id (never 0), or 0 for a null target.
    TransitionId to(DisplayObject* target, TransitionSpec spec);
    /// Stops a transition where it is; unknown or finished ids are ignored.
    void cancel(TransitionId id);
    /// Stops every transition of `target`.
    void cancelAll(const DisplayObject* target);
    std::size_t running() const { return running_.size(); }

private:
    struct Property
    {
        double from = 0;
        double to = 0;
    };
    struct Running
    {
        QPointer<DisplayObject> target;
        TransitionSpec spec;
        std::int64_t startMs = 0;
        bool begun = false;
        std::map<int, Property> props; // by property index
        TimerId endTimer = 0;
    };

    void tick();
    void updateTicker();

    TimeSource& time_;
    TransitionId next_ = 1;
    std::map<TransitionId, Running> running_;
    TimerId ticker_ = 0;
};

} // namespace velkor::platform
