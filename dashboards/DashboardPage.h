#pragma once

#include "app/AppContext.h"
#include "screens/ScreenPage.h"
#include "widgets/CornerRules.h"
#include "widgets/WidgetContext.h"

#include <string>

namespace velkor::dashboards {

using screens::HubRegistration;
using screens::LayoutGestures;
using screens::PageTraits;
using screens::ViewTiming;
/// What a dashboard page works with: a screen's services and the wall clock (seconds since the epoch) for the
/// time-of-day texts.
struct DashboardServices : screens::ScreenServices
{
    WallClock wallClockSeconds = systemWallClockSeconds;
};
using screens::screenServices;
/// What a dashboard page takes of the app's services.
DashboardServices dashboardServices(AppServices& services);

/// The settings every dashboard page re-reads in updateOptions, and what follows from them.
struct PageOptions
{
    bool useMph = false;
    bool useDegF = false;
    bool useBar = false;
    bool halfTyreWear = false;
    bool hideShiftIndicator = false;
    bool enableShiftBeep = false;
    bool shiftBeepSoundB = false;
    widgets::TempBand tyreBand = widgets::kDefaultTyreBand;
    widgets::TempBand brakeBand = widgets::kDefaultBrakeBand;
    std::string speedUnit = "km/h";
    /// The degree sign followed by "C" or "F".
    std::string tempSymbol = "\u00B0C";
};

/// What the dashboard pages share beyond the page contract: their options (units, temperature bands for the
/// selected game), the max-rpm offset of the game's view and the shift beep.
class DashboardPage : public screens::ScreenPage
{
public:
    DashboardPage(DashboardServices services, PageTraits traits);
    ~DashboardPage() override;

    int beepChannel() const { return lBeepChannel_; }
    platform::SoundId beepSound() const { return lAudio_Beep_; }
    int maxRPMOffset() const { return maxRPMOffset_; }
    const PageOptions& options() const { return options_; }

protected:
    void readOptions() final;
    void becameVisible() final { lBeepChannel_ = 0; }
    void onResume() final
    {
        lBeepChannel_ = 0;
        onResumeFromSuspend();
    }
    /// The hub announced a resume from a suspend (after the beep channel was freed).
    virtual void onResumeFromSuspend() {}

    void setMaxRPMOffset(int offset) { maxRPMOffset_ = offset; }
    /// Plays the beep when `redShift` holds and the page's gates are open (visible, enabled, nothing playing, and
    /// the model's speed, gear and race state).
    void shiftBeep(const Telemetry& telemetry, bool redShift);

    /// The context the page's widgets are made with.
    widgets::WidgetContext widgetContext() const;

private:
    void audioBeepComplete(int channel);

    int lBeepChannel_ = 0;
    platform::SoundId lAudio_Beep_ = 0;
    int maxRPMOffset_ = 0;
    PageOptions options_;
};

} // namespace velkor::dashboards
