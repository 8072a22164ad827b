#pragma once

#include "dashboards/PageRules.h"
#include "dashboards/WheelLockTimer.h"
#include "model/Telemetry.h"

#include <array>
#include <memory>

namespace velkor {
struct FrameContext;
}

namespace velkor::dashboards {

struct PageOptions;
struct VehicleCar;

/// How the vehicle page draws the model into its elements: the lap board, gear, speed and rpm, steering, spinning
/// and locked wheels with their lock timers, lamps, names, tyre pressures or grip, tyre and brake temperatures and
/// what it hands to its dials, pedal bars and bias bar.
class VehicleLive
{
public:
    /// Pointer travel per unit of steering: the ruler's width (350) over 200.
    static constexpr double kSteeringGaugeRatio = 350.0 / 200.0;
    /// Degrees the front wheels turn per unit of steering.
    static constexpr double kWheelTurnRatio = 0.4;
    /// Names are squeezed to this width plus the stage's left margin.
    static constexpr double kNameWidth = 280;

    /// `car` must stay in place while this lives (its elements may be replaced by an empty car on destroy).
    /// The lock timers' delays and fades are made through `subscriptions`, the page's owner.
    VehicleLive(VehicleCar& car, const FrameContext& globals, screens::Subscriptions& subscriptions,
                platform::TimeSource& time, platform::Transitions& transitions);

    /// Ties the lock timers to the car's overlays and texts; after the car is built.
    void attach();

    /// The car and track names.
    void processInit(const Telemetry& telemetry);
    /// The drawing block while `visible`; the tyre and brake parts on every update.
    void processUpdate(const Telemetry& telemetry, bool visible, const PageOptions& options);
    /// The page was hidden or the app resumes: lock-ups in progress end.
    void endLockUps();
    /// Stops every lock-timer delay and fade.
    void cancel();

    const WheelLockTimer& lockTimer(widgets::Corner corner) const;
    const ClockThrottle& tyreThrottle() const { return tyres_; }

private:
    void drawLapBoard(const Telemetry& t);
    void drawSteering(const Telemetry& t);
    void drawSpin(const Telemetry& t);
    void drawLamps(const Telemetry& t);
    void drawTyres(const Telemetry& t, const PageOptions& options);
    void drawBrakes(const Telemetry& t, const PageOptions& options);

    VehicleCar& car_;
    const FrameContext& g_;
    platform::TimeSource& time_;
    bool lastAbs_ = false;
    bool lastTcs_ = false;
    bool lastEsc_ = false;
    ClockThrottle tyres_{1000};
    std::array<std::unique_ptr<WheelLockTimer>, 4> locks_;
};

} // namespace velkor::dashboards
