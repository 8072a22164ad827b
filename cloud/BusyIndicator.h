#pragma once

#include "screens/Subscriptions.h"

#include <cstdint>

namespace velkor::platform {
class DisplayContext;
class DisplayGroup;
class DisplayImage;
class TimeSource;
class Transitions;
} // namespace velkor::platform

namespace velkor::cloud {

/// The cloud screens' busy indicator: a brake disc turning under its calliper while a web request runs. The disc
/// turns by 45 degrees in 500 ms with linear easing, twice in a row, then a 1 ms timer starts the cycle again from
/// the angle reached, so it turns without a pause. Its transitions and timer are made through the screen's
/// subscriptions owner, so a hidden screen holds none.
class BusyIndicator
{
public:
    static constexpr double STEP_DEGREES = 45;
    static constexpr std::int64_t STEP_MS = 500;
    static constexpr std::int64_t RESTART_MS = 1;
    static constexpr double SIZE = 128;

    /// Hidden, at (x, y) of `parent`.
    BusyIndicator(platform::DisplayGroup* parent, const platform::DisplayContext& display,
                  screens::Subscriptions& subscriptions, platform::Transitions& transitions, platform::TimeSource& time,
                  double x, double y);

    /// Shows both images and starts turning (a running indicator keeps its cycle).
    void show();
    /// Stops turning and hides both images.
    void hide();

    bool running() const { return running_; }
    /// The disc's angle in degrees.
    double angle() const;
    /// Whether a transition or the restart timer is held now.
    bool holdsAnimation() const;
    platform::DisplayImage* disc() const { return disc_; }
    platform::DisplayImage* rotor() const { return rotor_; }

private:
    void cycle();
    void step(bool second);
    void release();

    screens::Subscriptions& subs_;
    platform::Transitions& transitions_;
    platform::TimeSource& time_;
    platform::DisplayImage* disc_ = nullptr;
    platform::DisplayImage* rotor_ = nullptr;
    bool running_ = false;
    screens::Subscriptions::Id transition_ = 0;
    screens::Subscriptions::Id restart_ = 0;
};

} // namespace velkor::cloud
