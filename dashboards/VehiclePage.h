#pragma once

#include "dashboards/DashboardPage.h"
#include "dashboards/VehicleCar.h"
#include "dashboards/VehicleLive.h"

namespace velkor::dashboards {

/// The first page of the cycle: the player's car seen from above with its wheels, lock and spin overlays, tyre
/// texts, pedal bars, steering, gear, speed and rpm; around it the oil, water and fuel dials, the ABS, TCS and ESC
/// lamps, the names, the lap board, the brake discs, the air and track temperatures, the compound and the brake
/// bias. It has no layouts: a tap anywhere but on its two icons turns the page. The rotate icon lays it out for
/// a device held upright.
class VehiclePage : public DashboardPage
{
public:
    VehiclePage(DashboardServices services, PageTraits traits);

    /// Lays the page out for portrait (true) or landscape, then applies the game's view.
    void setUICarOrientation(bool portrait);
    /// The selected game's view for the orientation the settings give.
    void setView() override;

    const VehicleCar& car() const { return car_; }
    const VehicleLive& live() const { return live_; }
    /// The orientation the page is laid out in now.
    bool portrait() const { return portrait_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void onInterfaceChange(int interfaceCode) override;
    void applyOptions() override;
    void willShow() override;
    void didShow() override;
    void didHide() override;
    void onResumeFromSuspend() override;
    void destroyPage() override;

private:
    bool onRotateTouch(const platform::TouchEvent& event);

    VehicleCar car_;
    VehicleLive live_;
    bool portrait_ = false;
};

} // namespace velkor::dashboards
