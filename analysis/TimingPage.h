#pragma once

#include "analysis/ConfigPersonalBests.h"
#include "analysis/ExportDelivery.h"
#include "analysis/PageHeader.h"
#include "screens/ScreenPage.h"

#include <QImage>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velkor::platform {
class DisplayRect;
class MailDialog;
class Stage;
} // namespace velkor::platform

namespace velkor::charts {
class UIControl_LapTimeChart;
class UIControl_TimingChart;
} // namespace velkor::charts

namespace velkor::analysis {

/// The timing page's display modes; 0 to 3 are the live timing chart's own.
enum DisplayMode
{
    DISPLAY_PRACQUAL = 0,
    DISPLAY_RACE_GAPAHEAD = 1,
    DISPLAY_RACE_GAPLEADER = 2,
    DISPLAY_RACE_FASTEST = 3,
    DISPLAY_LAP_CHART = 4,
};

/// What the timing page works with beyond the screen kit; every reference must outlive the page.
struct TimingPageServices
{
    screens::ScreenServices screen;
    ExportDeliveryParts exports;
    const platform::Stage& stage;
    /// The system's compose-mail dialog; none: the device has no mail.
    platform::MailDialog* mail = nullptr;
    /// The hub's model dump to "telemetry.json" (the simulator's "Options" writes it first).
    std::function<void()> saveTelemetryToJSON{};
};

/// The fourth page of the cycle: the page header over the lap time chart, which every game has, or the live
/// timing chart of all cars, which some games have, in five display modes stepped by swipes, the layout signals
/// and the secondary mouse button, each step named by a banner for 3.5 s. The header's menu opens the options,
/// saves a screenshot, mails one (phones) and exports the charts. Both charts are fed while the page is hidden.
class TimingPage : public screens::ScreenPage
{
public:
    static constexpr std::int64_t kBannerMs = 3500;
    static constexpr std::int64_t kBannerInMs = 350;
    static constexpr std::int64_t kBannerOutMs = 250;
    static constexpr double kBannerHeight = 64;

    TimingPage(TimingPageServices services, screens::PageTraits traits);
    ~TimingPage() override;

    static screens::PageTraits pageTraits();
    /// Whether a game interface has live timing.
    static bool supportsLiveTiming(int interfaceCode);
    /// The banner text of a mode; mode 2 after the winner finished reads the race time.
    static QString modeText(int mode, bool raceFinished);
    /// One mode step from `mode` by `offset` (+1 or -1), in or outside races.
    static int stepMode(int mode, int offset, bool inRace);

    void processSignalFunc(int func) override;

    void nextDisplayMode(int offset);
    void changeLayout(int direction);
    void showDisplayMode();
    void onDisplayModeChanged(int newMode);
    void showLiveTiming();
    void showLapChart();
    /// The menu's choice by entry name.
    void onPopupSelection(const std::string& name);
    /// The secondary mouse button (desktop).
    void onPageMouse(const platform::MouseEvent& event);

    int displayMode() const { return displayMode_; }
    int lastRaceDisplayMode() const { return lastRaceDisplayMode_; }
    bool leaderboardActive() const { return bLeaderboardActive_; }
    int lastSessionType() const { return lastSessionType_; }
    bool shown() const { return shown_; }
    PageHeader& header() { return *header_; }
    charts::UIControl_LapTimeChart* lapTimeChart() const { return lapTimeChart_; }
    charts::UIControl_TimingChart* liveTimingChart() const { return liveTimingChart_; }
    platform::DisplayGroup* lapChartLayer() const { return lapChartLayer_; }
    platform::DisplayGroup* leaderboardLayer() const { return leaderboardLayer_; }
    platform::DisplayGroup* modeLayer() const { return modeLayer_; }
    platform::DisplayText* bannerText() const { return modeText_; }
    bool bannerTimerRunning() const { return bannerTimer_ != 0 && subscriptionsHeld().holds(bannerTimer_); }
    /// The menu's entry names in order.
    const std::vector<std::string>& menuEntries() const { return entries_; }
    /// The file the last screenshot went to ("" when none was written).
    const std::string& lastScreenshot() const { return lastScreenshot_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void setView() override;
    void applyOptions() override;
    bool onPageTouch(const TouchInput& event) override;
    void didShow() override;
    void willHide() override;
    void destroyPage() override;

private:
    void addMenu();
    bool validState(const Telemetry& telemetry);
    void switchView(bool live);
    void restBanner();
    QImage captureScreen();
    void saveScreenshot();
    void emailScreenshot();
    bool inRace() const;

    TimingPageServices t_;
    std::unique_ptr<ExportDelivery> delivery_;
    std::unique_ptr<ConfigPersonalBests> bests_;
    std::unique_ptr<PageHeader> header_;
    platform::DisplayGroup* lapChartLayer_ = nullptr;
    platform::DisplayGroup* leaderboardLayer_ = nullptr;
    platform::DisplayGroup* fgLayer_ = nullptr;
    platform::DisplayGroup* modeLayer_ = nullptr;
    platform::DisplayText* modeText_ = nullptr;
    charts::UIControl_LapTimeChart* lapTimeChart_ = nullptr;
    charts::UIControl_TimingChart* liveTimingChart_ = nullptr;
    std::vector<std::string> entries_;
    std::string lastScreenshot_;

    int displayMode_ = DISPLAY_LAP_CHART;
    int lastRaceDisplayMode_ = DISPLAY_PRACQUAL;
    bool bLeaderboardActive_ = false;
    int lastSessionType_ = -1;
    int lastRaceState_ = -1;
    int lastSessionState_ = -1;
    bool bRightMouseDown_ = false;
    bool shown_ = false;
    screens::Subscriptions::Id bannerSlide_ = 0;
    screens::Subscriptions::Id bannerTimer_ = 0;
};

} // namespace velkor::analysis
