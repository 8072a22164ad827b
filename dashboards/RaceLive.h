#pragma once

#include "dashboards/FuelEstimator.h"
#include "dashboards/PageRules.h"
#include "dashboards/RaceRules.h"
#include "model/Telemetry.h"
#include "platform/Transitions.h"
#include "screens/Subscriptions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace velkor {
struct FrameContext;
}

namespace velkor::dashboards {

struct PageOptions;
struct RaceCar;

/// The race page's settings copies that shape what an update draws.
struct RaceLiveOptions
{
    bool clockVisible = false;
    bool clock24Hour = false;
    bool showDeltas = false;
    int maxRpmOffset = 0;
    std::string tempSymbol = "\u00B0C";
};

/// How the race page draws the model into its elements on each update: the clock, session, gaps, temperatures,
/// speed, rpm and gear, lap and position, pedal and bias bars, DRS strip, shift lights, flag and its fades with the
/// clock, compound, oil and water, the car block by layout and the damage bars; with the fuel step inside.
class RaceLive
{
public:
    static constexpr std::int64_t kFadeMs = 250;

    /// `car` must stay in place while this lives. Fades are made through `subscriptions` (released at destroy);
    /// `wallClock` gives the seconds since the epoch for the clock text.
    RaceLive(RaceCar& car, const FrameContext& globals, screens::Subscriptions& subscriptions,
             platform::TimeSource& time, platform::Transitions& transitions, std::function<std::int64_t()> wallClock);

    /// The update after the page's disabled gate. Answers whether the red shift light is lit (the page then tries
    /// its beep).
    bool processUpdate(Telemetry& telemetry, const RaceLiveOptions& options, int layout);
    void processInit(const Telemetry& telemetry);
    /// The gap block's visibility and the scroller's height for the new session, the estimator's reset and the
    /// scroller's.
    void processSessionChange(const Telemetry& telemetry, bool showDeltas);
    /// Hide "will": both fades stop, the flag goes and is forgotten, the clock is opaque again.
    void resetFlag();
    /// Stops every fade (destroy).
    void cancel();

    const FuelEstimator& fuel() const { return fuel_; }
    int lastFlag() const { return lastFlag_; }
    bool tyreUpdate() const { return tyreUpdate_; }

private:
    void refreshClock(const RaceLiveOptions& options);
    void drawGaps(const Telemetry& t, const RaceLiveOptions& options);
    void drawFuel(Telemetry& t);
    bool drawShiftLights(const Telemetry& t, int rpmOffset);
    void drawFlag(int flag);
    void cancelFades();
    void fade(platform::DisplayObject* target, double alpha, screens::Subscriptions::Id& id,
              std::function<void()> done = {});

    RaceCar& car_;
    const FrameContext& g_;
    screens::Subscriptions& subs_;
    platform::TimeSource& time_;
    platform::Transitions& transitions_;
    std::function<std::int64_t()> wallClock_;
    ClockThrottle tyres_{1000};
    ClockThrottle deltas_{500};
    bool tyreUpdate_ = false;
    int lastFlag_ = 0;
    screens::Subscriptions::Id flagFade_ = 0;
    screens::Subscriptions::Id clockFade_ = 0;
    /// The session badge fades out under a flag (a flag shrunk to a short stage leaves part of it uncovered).
    screens::Subscriptions::Id badgeFade_ = 0;
    bool flagFadingOut_ = false;
    FuelEstimator fuel_;
};

} // namespace velkor::dashboards
