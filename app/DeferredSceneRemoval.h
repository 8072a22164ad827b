#pragma once

#include "platform/TimeSource.h"

#include <cstdint>

namespace velkor {

namespace platform {
class Scene;
}

/// Removes a scene from its scene manager a while after it was hidden, for the screens that are built anew on every
/// visit (login page, main menu, relay and reload scenes). Arm it from hide "did"; it cancels itself when the scene
/// goes first, and must live in the scene object (the time source outlives every scene).
class DeferredSceneRemoval
{
public:
    DeferredSceneRemoval(platform::TimeSource& time, std::int64_t delayMs) : time_(time), delayMs_(delayMs) {}
    ~DeferredSceneRemoval() { cancel(); }
    DeferredSceneRemoval(const DeferredSceneRemoval&) = delete;
    DeferredSceneRemoval& operator=(const DeferredSceneRemoval&) = delete;

    /// Removes `scene` after the delay (a running countdown starts again).
    void arm(platform::Scene& scene);
    void cancel();
    bool pending() const { return timer_ != 0; }

private:
    platform::TimeSource& time_;
    std::int64_t delayMs_;
    platform::TimerId timer_ = 0;
};

} // namespace velkor
