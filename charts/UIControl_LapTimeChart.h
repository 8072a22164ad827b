#pragma once

#include "charts/ChartContext.h"
#include "charts/ChartTouchListener.h"
#include "charts/LapLineView.h"
#include "charts/PlotSurface.h"
#include "charts/rules/LapChartRules.h"
#include "charts/rules/PersonalBestStore.h"
#include "platform/DisplayGroup.h"
#include "platform/ListenerList.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
struct TouchEvent;
}

namespace velkor::charts {

/// The timing page's lap chart: the player's laps of the session with sectors and gaps, scrolling under a fixed
/// header, with the session, personal and theoretical bests pinned at the bottom of the stage. The chart is the
/// first of three groups it inserts into the parent (itself, the clipped scrolling lines, the fixed header and
/// best lines); the owner shows and hides them through the parent. Its rules live in LapChartRules; this class
/// draws them and wires the settings, the touch listener and the exports.
class UIControl_LapTimeChart : public platform::DisplayGroup
{
public:
    static constexpr double kLineHeight = LapChartRules::kLineHeight;

    /// A chart over the area whose top-left corner is (baseX, baseY) in the parent's coordinates; reads
    /// "ShowGapRelativeTo". Null, with the log line "You must specify a display group", without a parent.
    static UIControl_LapTimeChart* create(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX,
                                          double baseY, double baseWidth, double baseHeight);
    ~UIControl_LapTimeChart() override;

    /// One model update, whether the chart is shown or not; null is ignored.
    void update(Telemetry* telemetry);
    /// Re-reads the gap mode (refreshing every gap when it changed) and "ReadPBsFromGame".
    void updateOptions();
    /// A new session: the lap lines hidden and cleared, the bests forgotten.
    void reset();
    /// reset(), then removes the lap lines' texts and underlines; the owner disables the touch listener first.
    void destroy();

    double getLapLineHeight() const { return kLineHeight; }
    bool isScrolling() const { return rules_.gesture().isScrolling(); }
    /// 1 when the finger moved left, -1 when it moved right, else 0; it lasts until the next touch begins.
    int isSwiping() const { return rules_.gesture().isSwiping(); }
    void enableTouchHandler();
    void disableTouchHandler();
    bool touchHandlerOn() const { return touch_.on(); }
    /// The chart's application-wide touch listener.
    bool handleTouch(const platform::TouchEvent& event) { return touch_.handle(event); }

    /// The session header of the screenshot e-mail.
    std::string getSessionInfoForEmail() const;
    /// Exports the lap chart ("csv" or "text").
    void saveStatsToClipboard(std::string_view statsFormat);
    /// Exports every stored personal best of the selected interface ("csv" or "text").
    void saveAllPBsToClipboard(std::string_view statsFormat);

    const LapChartRules& rules() const { return rules_; }
    /// The drawn text of a lap line's field, or null when the line has no display objects.
    const platform::DisplayText* lapText(int lap, LapField field) const;
    const platform::DisplayText* bestText(LapChartRules::Best which, LapField field) const;
    const LapLineView* lineView(int lap) const;
    platform::DisplayGroup& timingLayer() { return surface_->content(); }
    platform::DisplayGroup& vLinesLayer() { return *vLinesLayer_; }

private:
    UIControl_LapTimeChart(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX, double baseY,
                           double baseWidth, double baseHeight);
    void buildHeader();
    void buildBestLines();
    LapLineView& viewOf(int lap);
    double lineCentre(int lap) const { return baseY_ + 42 + kLineHeight * (lap - 1); }
    void sync();
    int storedGapMode() const;
    std::string exportDate() const;

    ChartContext ctx_;
    ChartTouchListener touch_;
    double baseX_;
    double baseY_;
    double baseWidth_;
    double baseHeight_;
    LapChartColumns columns_;
    PersonalBestStore& store_;
    LapChartRules rules_;
    std::unique_ptr<PlotSurface> surface_;
    platform::DisplayGroup* vLinesLayer_ = nullptr;
    std::map<int, LapLineView> lines_;
    std::array<std::unique_ptr<LapLineView>, 3> bestViews_;
};

} // namespace velkor::charts
