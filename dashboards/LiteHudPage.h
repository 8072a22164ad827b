#pragma once

#include "dashboards/DashboardPage.h"
#include "dashboards/LiteHudParts.h"
#include "dashboards/PageRules.h"
#include "screens/Subscriptions.h"

namespace velkor::dashboards {

/// The third page of the cycle, read at a glance: a huge gear digit with speed, counters, gaps, fuel block and
/// lamps (layout 0), the analog cluster (layout 1) or gear and speedometer (layout 2); 13 shift lights over a
/// background that flashes with the shift stage, and a flag banner. It hears the hub only while shown.
class LiteHudPage : public DashboardPage
{
public:
    LiteHudPage(DashboardServices services, PageTraits traits);

    /// The page's traits in the cycle.
    static PageTraits pageTraits();

    void setView() override;
    /// Shows or hides the DRS, KERS and pit strip and moves the lamp row with it.
    void showKERS(bool visible);
    /// The page's gate: false while disabled or without a valid race state. A new race or session state empties
    /// the gap texts, sets the session label and hides the strip.
    bool validState(const Telemetry& telemetry);

    const LiteHud& hud() const { return hud_; }
    bool showDeltas() const { return bShowDeltas_; }
    bool kersVisible() const { return kersVisible_; }
    bool tyresVisible() const { return tyresVisible_; }
    double bgBrightness() const { return siBGBrightness_; }
    double fuelWarnLaps() const { return fuelWarnLaps_; }
    double fuelCritLaps() const { return fuelCritLaps_; }
    int lastFlag() const { return lastFlag_; }
    bool bgIsRed() const { return bgIsRed_; }
    bool bgIsYellow() const { return bgIsYellow_; }
    double nameWidth() const { return nameWidth_; }
    double lapPosWidth() const { return lapPosWidth_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void applyOptions() override;
    void showLayout(int layout) override;
    void willHide() override;
    void destroyPage() override;

private:
    void drawHud(const Telemetry& t, std::int64_t now);
    void drawGaps(const Telemetry& t, std::int64_t now);
    void drawFuel(const Telemetry& t);
    void drawLamps(const Telemetry& t);
    void drawFlag(int flag);
    /// The lights, the flash and the beep; answers whether the stage is yellow and red (for the tachometer).
    std::pair<bool, bool> drawShift(const Telemetry& t);
    void setFlash(std::optional<ShiftStage> stage);
    /// Shows one look of the carbon background (0 plain, 1 yellow, 2 red) and makes it `hud_.carbon`.
    void showCarbon(std::size_t look);
    void drawTacho(const Telemetry& t, bool yellow, bool red);
    void setBehindTextsDark(bool dark);
    void fadeBanner(double alpha, bool hideAtEnd);
    void cancelBannerFades();

    LiteHud hud_;
    bool bShowDeltas_ = false;
    bool kersVisible_ = false;
    bool tyresVisible_ = true;
    double siBGBrightness_ = 0.4;
    double fuelWarnLaps_ = 5;
    double fuelCritLaps_ = 2;
    int lastRaceState_ = -1;
    int lastSessionState_ = -1;
    int lastFlag_ = 0;
    bool lastAbs_ = false;
    bool lastTcs_ = false;
    bool lastEsc_ = false;
    bool bgIsRed_ = false;
    bool bgIsYellow_ = false;
    /// The gear digit and the car-behind texts were darkened for a yellow flash.
    bool textsDark_ = false;
    double nameWidth_ = 274;
    double lapPosWidth_ = 274;
    ClockThrottle tyres_{1000};
    ClockThrottle deltas_{500};
    screens::Subscriptions::Id bannerFade_ = 0;
    screens::Subscriptions::Id textFade_ = 0;
    bool bannerFadingOut_ = false;
};

} // namespace velkor::dashboards
