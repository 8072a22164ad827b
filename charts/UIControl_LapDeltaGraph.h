#pragma once

#include "charts/GraphFrame.h"
#include "charts/PlotSurface.h"
#include "charts/rules/LapDeltaRules.h"
#include "platform/DisplayGroup.h"
#include "widgets/WidgetContext.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace velkor {
struct Telemetry;
}

namespace velkor::platform {
class DisplayImage;
class DisplayLine;
class DisplayRect;
class DisplayText;
} // namespace velkor::platform

namespace velkor::charts {

/// The graph page's lap delta graph: time gained (green, up) or lost (red, down) along the running lap against a
/// reference lap the graph picks itself, which the user can lock or clear; for Assetto Corsa the game's own delta.
/// The group is centred on (x, y) of its parent; its rules live in LapDeltaRules.
class UIControl_LapDeltaGraph : public platform::DisplayGroup
{
public:
    /// Null, with the log line "You must specify a display group", without a parent. `graphType` is not read.
    static UIControl_LapDeltaGraph* create(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double x,
                                           double y, double totalWidth, double totalHeight,
                                           std::string_view graphType = {});
    ~UIControl_LapDeltaGraph() override;

    /// One sample of the model; null is ignored.
    void update(const Telemetry* telemetry);
    /// The mode from the selected interface: the game's delta for Assetto Corsa, else the graph's own.
    void setView();
    void toggleReferenceLock();
    void clearReferenceTime();
    /// A new session; with a model, another track length, car or class drops the reference.
    void reset(const Telemetry* telemetry);
    /// reset(nullptr), then removes the display objects; the owner removes the group.
    void destroy();

    const LapDeltaRules& rules() const { return rules_; }
    const GraphFrame& frame() const { return frame_; }
    const platform::DisplayLine* gainLine() const { return gain_; }
    const platform::DisplayLine* lossLine() const { return loss_; }
    const platform::DisplayGroup* lineLayer() const { return lineLayer_; }
    const platform::DisplayLine* markerLine() const { return marker_; }
    const platform::DisplayImage* padlock() const { return padlock_; }
    const platform::DisplayText* waitingText() const { return waiting_; }
    const platform::DisplayText* referenceValue() const { return values_[0]; }
    const platform::DisplayText* thisLapValue() const { return values_[1]; }
    const platform::DisplayText* deltaValue() const { return values_[2]; }
    const std::array<platform::DisplayText*, 5>& yLabels() const { return yLabels_; }

private:
    UIControl_LapDeltaGraph(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double totalWidth,
                            double totalHeight);
    void build();
    void apply(const LapDeltaRules::Update& u);
    void drawPoint(const LapDeltaRules::Point& p);
    void removeLines();
    void placePadlock();
    void sync();
    void updateYAxis();
    double lineWidth() const { return rules_.view() > LapDeltaRules::kViewDefault ? 2 : 1; }

    widgets::WidgetContext ctx_;
    GraphFrame frame_;
    LapDeltaRules rules_;
    std::unique_ptr<PlotSurface> surface_;
    platform::DisplayGroup* lineLayer_ = nullptr;
    platform::DisplayLine* gain_ = nullptr;
    platform::DisplayLine* loss_ = nullptr;
    platform::DisplayRect* zeroLine_ = nullptr;
    platform::DisplayLine* marker_ = nullptr;
    platform::DisplayImage* padlock_ = nullptr;
    platform::DisplayText* waiting_ = nullptr;
    std::array<platform::DisplayText*, 3> values_{};
    std::array<std::string, 3> shownTexts_{};
    std::array<platform::DisplayText*, 5> yLabels_{};
    std::uint64_t shownRevision_ = ~std::uint64_t{0};
    std::uint64_t shownView_ = ~std::uint64_t{0};
    bool destroyed_ = false;
};

} // namespace velkor::charts
