#pragma once

#include "charts/GraphFrame.h"
#include "charts/PlotSurface.h"
#include "charts/rules/TraceGraphRules.h"
#include "platform/DisplayGroup.h"
#include "platform/ListenerList.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayLine;
class DisplayText;
struct TouchEvent;
} // namespace velkor::platform

namespace velkor::charts {

/// The graph page's trace graph (kind "TBS"): throttle, brake and steering of the running lap against lap time,
/// the previous lap faintly behind, scrolling to follow the newest sample and draggable sideways by touch. The
/// group is centred on (x, y) of its parent; its rules live in TraceGraphRules.
class UIControl_Graph : public platform::DisplayGroup
{
public:
    /// Null, with the log line "You must specify a display group", without a parent; null with a log line for
    /// a kind other than "TBS".
    static UIControl_Graph* create(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double x,
                                   double y, double totalWidth, double totalHeight, std::string_view graphType);
    ~UIControl_Graph() override;

    /// One sample of the model; null is ignored.
    void update(const Telemetry* telemetry);
    /// Empties the graph for a new session; the model is not read.
    void reset(const Telemetry* telemetry = nullptr);
    /// Stops listening for touches, resets and removes the display objects; the owner removes the group.
    void destroy();

    /// The control's own touch listener.
    bool handleTouch(const platform::TouchEvent& event);

    const TraceGraphRules& rules() const { return rules_; }
    const GraphFrame& frame() const { return frame_; }
    PlotSurface& surface() { return *surface_; }
    /// The polyline of trace `trace` of lap `lap`, or null.
    const platform::DisplayLine* traceLine(int lap, std::size_t trace) const;
    const platform::DisplayLine* markerLine() const { return marker_; }
    const platform::DisplayText* waitingText() const { return waiting_; }
    const platform::DisplayText* lapLabel() const { return lapLabel_; }
    const platform::DisplayText* valueText(std::size_t trace) const { return values_[trace]; }
    /// The time axis's labels at 10 to 180 seconds.
    const std::vector<platform::DisplayText*>& timeLabels() const { return timeLabels_; }

private:
    UIControl_Graph(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double totalWidth,
                    double totalHeight);
    void buildAxes();
    void apply(const TraceGraphRules::Update& u, int lapNum);
    void sync();

    using LapLines = std::array<platform::DisplayLine*, TraceGraphRules::kTraceCount>;

    widgets::WidgetContext ctx_;
    GraphFrame frame_;
    TraceGraphRules rules_;
    std::unique_ptr<PlotSurface> surface_;
    std::map<int, LapLines> lines_;
    platform::DisplayLine* marker_ = nullptr;
    platform::DisplayText* waiting_ = nullptr;
    platform::DisplayText* lapLabel_ = nullptr;
    std::array<platform::DisplayText*, TraceGraphRules::kTraceCount> values_{};
    std::vector<platform::DisplayText*> timeLabels_;
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    std::string shownLabel_ = "Lap 1";
    std::array<std::string, TraceGraphRules::kTraceCount> shownValues_{};
    double shownOffset_ = 0;
    platform::ListenerId touchListener_ = 0;
    bool destroyed_ = false;
};

} // namespace velkor::charts
