#pragma once

#include "dashboards/DashboardPage.h"
#include "dashboards/RaceCar.h"
#include "dashboards/RaceLive.h"

namespace velkor::dashboards {

/// The second page of the cycle: the car block in three layouts (corner panels, or the tyre diagram with its brake
/// and suspension panels), shift lights, session, flag and clock, lap times, the cars ahead and behind, gear, speed,
/// pedals, damage and the fuel column. It works while hidden, so the fuel figures see every lap.
class RacePage : public DashboardPage
{
public:
    RacePage(DashboardServices services, PageTraits traits);

    void setView() override;

    const RaceCar& car() const { return car_; }
    const RaceLive& live() const { return live_; }
    const RaceView& gameView() const { return view_; }
    const RaceLiveOptions& liveOptions() const { return liveOptions_; }
    /// True while layout 0 is shown.
    bool legacyLayout() const { return bLegacyLayout_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void applyOptions() override;
    void showLayout(int layout) override;
    void willHide() override;
    void destroyPage() override;

private:
    void setViewOptions(const RaceView& view);

    RaceCar car_;
    RaceLive live_;
    RaceView view_;
    RaceLiveOptions liveOptions_;
    bool bLegacyLayout_ = false;
};

} // namespace velkor::dashboards
