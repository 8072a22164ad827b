#pragma once

#include "analysis/GraphStats.h"
#include "analysis/PageHeader.h"
#include "screens/ScreenPage.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkor::platform {
class DisplayRect;
}

namespace velkor::widgets {
class UIControl_FuelBar;
class UIControl_GMeter;
class UIControl_Steering;
class UIControl_Tires;
} // namespace velkor::widgets

namespace velkor::charts {
class UIControl_Graph;
class UIControl_LapDeltaGraph;
class UIControl_StatsTable;
} // namespace velkor::charts

namespace velkor::analysis {

/// Where the graph page puts its parts on a stage of `width` x `height` (content units, centred on the stage).
struct GraphLayout
{
    struct Box
    {
        double x = 0; ///< centre
        double y = 0;
        double width = 0;
        double height = 0;
    };
    Box tyreTable;
    Box tires;
    Box steering;
    Box fuel;
    Box stats;
    Box gMeter;
    Box lapDelta;
    Box traceGraph;

    static constexpr double kPanelHeight = 126;
    /// `tyreTableWidth` and `statsSize` are the two tables' boxes once their rows are made.
    static GraphLayout compute(double width, double height, double tyreTableWidth, double statsWidth,
                               double statsHeight);
};

/// The fifth page of the cycle: under the page header the session's statistics, the tyre temperatures with their
/// extremes, panels for the tyres, the steering and the fuel, a G meter, the lap delta graph and the trace graph.
/// Statistics, G meter and graphs are fed also while the page is hidden; header, panels and tables redraw only
/// while it is shown. The header's menu opens the options and works the lap delta graph's reference lap.
class GraphPage : public screens::ScreenPage
{
public:
    GraphPage(screens::ScreenServices services, screens::PageTraits traits);
    ~GraphPage() override;

    static screens::PageTraits pageTraits();

    void overlayBegan() override;
    void overlayEnded(const nlohmann::json& result) override;
    /// The menu's choice by entry name.
    void onPopupSelection(const std::string& name);

    const GraphStats& stats() const { return stats_; }
    const GraphUnits& units() const { return units_; }
    double lowTireTemp() const { return lowTireTemp_; }
    double highTireTemp() const { return highTireTemp_; }
    const QString& tempSymbol() const { return tempSymbol_; }
    const GraphLayout& layout() const { return layout_; }
    PageHeader& header() { return *header_; }
    platform::DisplayGroup* graphLayer() const { return graphLayer_; }
    charts::UIControl_StatsTable* tyreTable() const { return tbl_; }
    charts::UIControl_StatsTable* statsTable() const { return statsTable_; }
    widgets::UIControl_Tires* tires() const { return tires_; }
    widgets::UIControl_Steering* steering() const { return steering_; }
    widgets::UIControl_FuelBar* fuel() const { return fuel_; }
    widgets::UIControl_GMeter* gMeter() const { return gMeter_; }
    charts::UIControl_LapDeltaGraph* lapDelta() const { return lapDelta_; }
    charts::UIControl_Graph* traceGraph() const { return tbsGraph_; }
    const std::vector<std::string>& menuEntries() const { return entries_; }

protected:
    void buildPage() override;
    void processUpdate(Telemetry& telemetry) override;
    void processInit(Telemetry& telemetry) override;
    void processSessionChange(Telemetry& telemetry) override;
    void setView() override;
    void readOptions() override;
    void applyOptions() override;
    bool onPageTouch(const TouchInput& event) override;
    void didShow() override;
    void willHide() override;
    void destroyPage() override;

private:
    bool validState(const Telemetry& telemetry) const;
    void refreshTables(const Telemetry& telemetry);

    std::unique_ptr<PageHeader> header_;
    platform::DisplayGroup* graphLayer_ = nullptr;
    platform::DisplayGroup* fgLayer_ = nullptr;
    charts::UIControl_StatsTable* tbl_ = nullptr;
    charts::UIControl_StatsTable* statsTable_ = nullptr;
    platform::DisplayRect* tiresBox_ = nullptr;
    widgets::UIControl_Tires* tires_ = nullptr;
    widgets::UIControl_Steering* steering_ = nullptr;
    widgets::UIControl_FuelBar* fuel_ = nullptr;
    widgets::UIControl_GMeter* gMeter_ = nullptr;
    charts::UIControl_LapDeltaGraph* lapDelta_ = nullptr;
    charts::UIControl_Graph* tbsGraph_ = nullptr;
    std::vector<std::string> entries_;
    GraphLayout layout_;

    GraphStats stats_;
    GraphUnits units_;
    double lowTireTemp_ = 70;
    double highTireTemp_ = 110;
    QString tempSymbol_;
    std::optional<std::int64_t> followedTouch_;
};

} // namespace velkor::analysis
