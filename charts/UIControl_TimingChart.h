#pragma once

#include "charts/ChartContext.h"
#include "charts/ChartTouchListener.h"
#include "charts/ExportTarget.h"
#include "charts/PlotSurface.h"
#include "charts/TimingLineView.h"
#include "charts/rules/TimingChartRules.h"
#include "platform/DisplayGroup.h"
#include "platform/ListenerList.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayText;
struct TouchEvent;
} // namespace velkor::platform

namespace velkor::charts {

/// The live timing export's file name prefix and its log and alert lines.
inline constexpr ExportKind kTimingExport{"timing_", "Exported lap times to ", "Exported Lap Timings to ",
                                          "Could not open lapchart output file!"};

/// The timing page's live timing: the leaderboard of every car, one timing line per race position, under a fixed
/// header, in four display modes that follow the session. The chart is the first of three groups it inserts into
/// the parent (itself with the band behind the sectors, the clipped scrolling lines, the fixed header with the
/// column outlines); the owner shows and hides them through the parent. Its rules live in TimingChartRules; this
/// class draws them and wires the clock, the touch listener and the exports.
class UIControl_TimingChart : public platform::DisplayGroup
{
public:
    static constexpr double kLineHeight = TimingChartRules::kLineHeight;

    /// A chart over the area whose top-left corner is (baseX, baseY) in the parent's coordinates, with all 64
    /// timing lines built hidden. Null, with the log line "You must specify a display group", without a parent.
    static UIControl_TimingChart* create(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX,
                                         double baseY, double baseWidth, double baseHeight);
    ~UIControl_TimingChart() override;

    void setDisplayMode(int mode);
    int displayMode() const { return rules_.displayMode(); }
    /// The owner's callback for every mode change; an empty function removes it.
    void setDisplayModeChangedCallback(std::function<void(int)> callback);
    /// "DataInit": the next drawing rewrites every visible line.
    void processInit(Telemetry* telemetry);
    /// "DataUpdate", whether the chart is shown or not; null is ignored.
    void update(Telemetry* telemetry);
    void reset();
    /// reset(), cancels the delayed redraw and removes the timing lines' display objects; the owner disables the
    /// touch listener first.
    void destroy();

    bool isScrolling() const { return rules_.isScrolling(); }
    /// 1 when the finger moved left, -1 when it moved right, else 0; it lasts until the next touch begins.
    int isSwiping() const { return rules_.isSwiping(); }
    bool isRaceFinished() const { return rules_.isRaceFinished(); }
    void enableTouchHandler();
    void disableTouchHandler();
    bool touchHandlerOn() const { return touch_.on(); }
    bool handleTouch(const platform::TouchEvent& event) { return touch_.handle(event); }

    /// The session summary of the screenshot e-mail.
    std::string getSessionInfoForEmail() const;
    /// Exports the leaderboard ("csv" or "text"); nothing before the first model.
    void saveStatsToClipboard(std::string_view statsFormat);

    const TimingChartRules& rules() const { return rules_; }
    const TimingColumns& columns() const { return columns_; }
    const TimingLineView* lineView(int position) const;
    const platform::DisplayText* lineText(int position, TimingField field) const;
    /// The header title over a column; null for the status column.
    const platform::DisplayText* headerText(TimingColumn column) const;
    platform::DisplayGroup& timingLayer() { return surface_->content(); }
    platform::DisplayGroup& vLinesLayer() { return *vLinesLayer_; }

private:
    UIControl_TimingChart(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX, double baseY,
                          double baseWidth, double baseHeight);
    void buildHeader();
    void fitHeader(platform::DisplayText* title, TimingColumn column);
    double lineCentre(int position) const { return baseY_ + kLineHeight * 1.5 + kLineHeight * (position - 1); }
    void sync();
    std::string exportDate() const;

    ChartContext ctx_;
    ChartTouchListener touch_;
    double baseX_;
    double baseY_;
    double baseWidth_;
    double baseHeight_;
    TimingColumns columns_;
    TimingChartRules rules_;
    std::unique_ptr<PlotSurface> surface_;
    platform::DisplayGroup* vLinesLayer_ = nullptr;
    platform::ImageSheetPtr statusSheet_;
    std::array<std::unique_ptr<TimingLineView>, TimingChartRules::kLines> views_;
    std::array<platform::DisplayText*, kTimingColumnCount> headers_{};
};

} // namespace velkor::charts
