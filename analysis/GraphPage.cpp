/*
 * Builds the graph page once and then feeds it from telemetry. The tables are made and measured
 * first, the layout is computed from their boxes, and the panels and graphs are created in the
 * places it gives. Each update passes a series of gates: a valid state, then the visible panels,
 * then the statistics' own decision whether it is a sample, then racing for the G meter and
 * graphs. The statistics object is the shared state: updates fill it, the tables read it and a
 * session change clears it.
 */
#include "analysis/GraphPage.h"

#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "charts/GraphFrame.h"
#include "charts/UIControl_Graph.h"
#include "charts/UIControl_LapDeltaGraph.h"
#include "charts/UIControl_StatsTable.h"
#include "model/Constants.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "widgets/UIControl_FuelBar.h"
#include "widgets/UIControl_GMeter.h"
#include "widgets/UIControl_Steering.h"
#include "widgets/UIControl_Tires.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>

namespace velkor::analysis {

using charts::StatsValue;
using charts::UIControl_StatsTable;
using platform::DisplayGroup;
using Align = UIControl_StatsTable::Align;

namespace {

// Indexed by wheel in the order GraphStats uses, so names and temperatures share one index.
constexpr const char* kLocations[GraphStats::kWheels] = {"Front Left", "Front Right", "Rear Left", "Rear Right"};
constexpr double kTiresScale = 0.4;

} // namespace

// The origin is the stage's centre with y growing downward, and boxes are stored by their centre.
// On a 960 x 640 stage left is -480 and top is -320, so the tyre table is centred at (-320, -192).
GraphLayout GraphLayout::compute(double width, double height, double tyreTableWidth, double statsWidth,
                                 double statsHeight)
{
    GraphLayout l;
    const double left = -width / 2;
    const double top = -height / 2;
    const double right = width / 2;
    const double bottom = height / 2;

    l.tyreTable = {left + 160, top + 128, tyreTableWidth, kPanelHeight};
    // Width beyond 960 is shared by the three panels, and the fuel panel takes what rounding
    // leaves. At 1060 the extra is 100 and a third is 33: tyres and steering get 143 each, fuel
    // gets 96 + 100 - 66 = 130, so the whole 100 is used.
    const double extra = std::max(0.0, width - 960);
    const double third = std::floor(extra / 3);
    const double tiresW = 110 + third;
    const double steeringW = 110 + third;
    const double fuelW = 96 + extra - 2 * third;
    const double panelY = l.tyreTable.y;
    // From here x is the left edge of the next panel, and each centre is that edge plus half the
    // panel's width. The first panel starts 5 units right of the table, the others 6 units after
    // their neighbour.
    double x = l.tyreTable.x + tyreTableWidth / 2 + 5;
    l.tires = {x + tiresW / 2, panelY, tiresW, kPanelHeight};
    x += tiresW + 6;
    l.steering = {x + steeringW / 2, panelY, steeringW, kPanelHeight};
    x += steeringW + 6;
    l.fuel = {x + fuelW / 2, panelY, fuelW, kPanelHeight};

    // The statistics box hangs from a fixed top edge, 63 units below the stage's, so more rows
    // make it grow downward only.
    l.stats = {right - 152, top + 63 + statsHeight / 2, statsWidth, statsHeight};
    const double gW = statsWidth - 2;
    // The G meter starts 9 units under the statistics box and takes up all stage height beyond
    // 640.
    const double gH = 262 + std::max(0.0, height - 640);
    l.gMeter = {right - 152, top + 63 + statsHeight + 9 + gH / 2, gW, gH};

    const double graphW = width - gW - 14;
    // Both graphs have the same height. At a stage height of 640 it is (640 - 126 - 100) / 2 + 14
    // = 221, so the trace graph spans y 99 to 320 and the lap delta graph, 10 units above it,
    // spans -132 to 89.
    const double graphH = (height - kPanelHeight - 100) / 2 + 14;
    // The two graphs fill the stage's lower part, the trace graph's lower edge on the stage's.
    l.traceGraph = {left + graphW / 2, bottom - graphH / 2, graphW, graphH};
    l.lapDelta = {left + graphW / 2, bottom - graphH - 10 - graphH / 2, graphW, graphH};
    return l;
}

GraphPage::GraphPage(screens::ScreenServices services, screens::PageTraits traits)
    : ScreenPage(std::move(services), std::move(traits))
{}

GraphPage::~GraphPage() = default;

screens::PageTraits GraphPage::pageTraits()
{
    screens::PageTraits t;
    t.sceneName = std::string(scenes::GraphPage);
    t.logTag = "[GraphV2Page]";
    t.optionsPageHint = PAGE_GRAPH;
    t.logsConfigPressed = true;
    t.hub = screens::HubRegistration::FromCreate;
    t.viewTiming = screens::ViewTiming::AtCreate;
    t.updateAtShow = false;
    t.touchHook = true;
    t.signalsWhileShown = false;
    return t;
}

void GraphPage::buildPage()
{
    const FrameContext& g = globals();
    screens::ScreenServices& s = services();
    const widgets::WidgetFonts fonts{FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
                                     FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
    // The interface is fetched on each call instead of being stored here; the frame must outlive
    // the widgets that hold this function.
    const auto getInterface = [&frame = s.frame] { return frame.GetInterface(); };
    const widgets::WidgetContext ctx{s.display, fonts, g.STAGE_WIDTH, getInterface, &s.config};
    const widgets::StageGeometry stage{g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};

    graphLayer_ = new DisplayGroup(&view());
    fgLayer_ = new DisplayGroup(&view());
    header_ = std::make_unique<PageHeader>(fgLayer_, PageHeader::Parts{ctx, stage, s.transitions, subscriptions()},
                                           PageHeader::Variant::Graph,
                                           [this](const std::string& name) { onPopupSelection(name); });
    // The entry name is what the menu reports back, so each name added here needs its branch in
    // onPopupSelection.
    const auto add = [this](const char* text, const char* name) {
        header_->addEntry(QString::fromUtf8(text), name);
        entries_.emplace_back(name);
    };
    add("Options", "Config");
    add("Clear Reference Time", "ClearReferenceTime");
    add("Toggle Reference Lock", "ToggleReferenceLock");

    // The tables first, so their boxes (which follow their rows) place everything else.
    tbl_ = UIControl_StatsTable::create(graphLayer_, ctx, "Tyre Temperatures", 0, 0);
    tbl_->addColumn("Location", 92, Align::Left, fonts.text, platform::Color::grey(0.8));
    tbl_->addColumn("Current", 64, Align::Right, fonts.numeric, charts::graphColor(charts::palette::Green));
    tbl_->addColumn("Min", 64, Align::Right, fonts.numeric, {0.4, 0.6, 1, 1});
    tbl_->addColumn("Max", 64, Align::Right, fonts.numeric, charts::graphColor(charts::palette::Red));
    for (int r = 1; r <= GraphStats::kWheels; ++r) {
        const std::optional<StatsValue> row[] = {std::string(kLocations[r - 1]), std::string("--"), std::string("--"),
                                                 std::string("--")};
        tbl_->updateRow(r, row);
    }
    statsTable_ = UIControl_StatsTable::create(graphLayer_, ctx, "Statistics", 0, 0, 20);
    statsTable_->setHeaderVisible(false);
    statsTable_->addColumn("Statistic", 160, Align::Left, fonts.text, platform::Color::grey(0.8));
    statsTable_->addColumn("Value", 100, Align::Right, fonts.numeric, charts::graphColor(charts::palette::Green));
    // An empty telemetry and default units serve only to get the labels; the values are replaced
    // by "--" until the first refresh.
    const std::array<GraphStats::Row, GraphStats::kRows> first = stats_.rows(Telemetry{}, GraphUnits{});
    for (int r = 1; r <= GraphStats::kRows; ++r) {
        std::string label = first[static_cast<std::size_t>(r - 1)].label;
        // Row 7 starts as "Session (kms)"; refreshTables later writes the label from the
        // statistics, "Distance (km)" or "Distance (mi)".
        if (r == 7)
            label = "Session (kms)";
        if (r == 11)
            label = "Peak Torque (Nm)";
        const std::optional<StatsValue> row[] = {label, std::string("--")};
        statsTable_->updateRow(r, row);
    }

    layout_ = GraphLayout::compute(g.STAGE_WIDTH, g.STAGE_HEIGHT, tbl_->box()->width(), statsTable_->box()->width(),
                                   statsTable_->box()->height());
    const GraphLayout& l = layout_;
    tbl_->setPosition(l.tyreTable.x, l.tyreTable.y);
    statsTable_->setPosition(l.stats.x, l.stats.y);

    tiresBox_ = widgets::addPanelBackground(graphLayer_, l.tires.width, l.tires.height);
    tiresBox_->setPosition(l.tires.x, l.tires.y);
    tires_ = widgets::UIControl_Tires::create(graphLayer_, ctx, true);
    if (tires_ != nullptr) {
        tires_->setPosition(l.tires.x, l.tires.y);
        // The scale is fixed, so on a wide stage the panel behind the diagram grows but the
        // diagram does not.
        tires_->setScales(kTiresScale, kTiresScale);
    }
    steering_ = widgets::UIControl_Steering::create(graphLayer_, ctx, l.steering.x, l.steering.y, l.steering.width,
                                                    l.steering.height);
    fuel_ = widgets::UIControl_FuelBar::create(graphLayer_, ctx, l.fuel.x, l.fuel.y, l.fuel.width, l.fuel.height);
    gMeter_ =
        widgets::UIControl_GMeter::create(graphLayer_, ctx, l.gMeter.x, l.gMeter.y, l.gMeter.width, l.gMeter.height);
    lapDelta_ = charts::UIControl_LapDeltaGraph::create(graphLayer_, ctx, l.lapDelta.x, l.lapDelta.y, l.lapDelta.width,
                                                        l.lapDelta.height);
    tbsGraph_ = charts::UIControl_Graph::create(graphLayer_, ctx, l.traceGraph.x, l.traceGraph.y, l.traceGraph.width,
                                                l.traceGraph.height, "TBS");
    // Runs last because applyOptions passes the values readOptions has stored to the tyre diagram,
    // which must exist by then.
    readOptions();
    applyOptions();
}

void GraphPage::overlayBegan()
{
    logLine("********** OVERLAY STARTED *************");
}

void GraphPage::overlayEnded(const nlohmann::json& result)
{
    logLine("********** OVERLAY ENDED *************");
    ScreenPage::overlayEnded(result);
}

void GraphPage::readOptions()
{
    ConfigManager& config = services().config;
    units_.useKph = !config.isOn(keys::UseMph);
    units_.useDegF = config.isOn(keys::UseDegF);
    // Both limits are the same temperatures in either unit: 70 C is 158 F and 110 C is 230 F.
    lowTireTemp_ = units_.useDegF ? 158 : 70;
    highTireTemp_ = units_.useDegF ? 230 : 110;
    tempSymbol_ =
        QString::fromStdString(globals().degreeSymbol) + (units_.useDegF ? QStringLiteral("F") : QStringLiteral("C"));
}

void GraphPage::applyOptions()
{
    // The statistics are kept in km/h and degrees C: a unit change converts nothing, the texts follow it.
    ConfigManager& config = services().config;
    const bool useBar = config.isOn(keys::UseBar);
    const bool halfWear = config.isOn(keys::HalfTyreWear);
    if (tires_ != nullptr) {
        tires_->setOptions(units_.useDegF, useBar, halfWear);
        tires_->setTireTempRange(lowTireTemp_, highTireTemp_, tempSymbol_);
    }
}

void GraphPage::setView()
{
    if (lapDelta_ != nullptr)
        lapDelta_->setView();
    if (gMeter_ != nullptr)
        gMeter_->setView();
}

// An update refused here changes nothing on the page, neither the header nor the statistics.
bool GraphPage::validState(const Telemetry& t) const
{
    return !disabled() && t.raceState != RACESTATE_INVALID && t.sessionState != SESSION_INVALID;
}

// The order of the steps matters: the visible parts follow every valid update, while the steps
// after the sample check run only for updates the statistics have counted.
void GraphPage::processUpdate(Telemetry& t)
{
    if (!validState(t))
        return;
    const bool visible = sceneVisible();
    if (visible) {
        header_->refresh(t);
        if (tires_ != nullptr)
            tires_->update(t);
        if (fuel_ != nullptr)
            fuel_->update(t);
        if (steering_ != nullptr)
            steering_->update(t);
    }
    // Sampling happens even while hidden and before the tables are refreshed, so they show figures
    // that include this update.
    if (!stats_.sample(t))
        return;
    if (visible)
        refreshTables(t);
    // A sample can also come from the start phase or from a lap change outside racing; those reach
    // the tables but not the G meter or the graphs.
    if (t.raceState != RACESTATE_RACING)
        return;
    if (gMeter_ != nullptr)
        gMeter_->update(t);
    // On lap 1 the graphs wait until the lap clock runs: with curTime 0 the G meter is already
    // fed, but the graphs are not.
    if (t.lap > 1 || (t.lap == 1 && t.curTime > 0)) {
        if (tbsGraph_ != nullptr)
            tbsGraph_->update(&t);
        if (lapDelta_ != nullptr)
            lapDelta_->update(&t);
    }
}

void GraphPage::refreshTables(const Telemetry& t)
{
    const double current[GraphStats::kWheels] = {t.flTemp, t.frTemp, t.rlTemp, t.rrTemp};
    for (int w = 0; w < GraphStats::kWheels; ++w) {
        // Stays empty for a wheel without a positive reading so far, so the table gets no value
        // instead of a false 0.
        std::optional<StatsValue> lo;
        std::optional<StatsValue> hi;
        if (const std::optional<double> v = stats_.minTemp(w, units_.useDegF))
            lo = *v;
        if (const std::optional<double> v = stats_.maxTemp(w, units_.useDegF))
            hi = *v;
        const std::optional<StatsValue> row[] = {std::string(kLocations[w]), current[w], lo, hi};
        // Table rows count from 1, wheels from 0.
        tbl_->updateRow(w + 1, row);
    }
    const std::array<GraphStats::Row, GraphStats::kRows> rows = stats_.rows(t, units_);
    for (int r = 1; r <= GraphStats::kRows; ++r) {
        const GraphStats::Row& row = rows[static_cast<std::size_t>(r - 1)];
        const std::optional<StatsValue> cells[] = {row.label, row.value};
        statsTable_->updateRow(r, cells);
    }
}

void GraphPage::processInit(Telemetry& telemetry)
{
    (void)validState(telemetry);
}

void GraphPage::processSessionChange(Telemetry& telemetry)
{
    logLine("[GraphV2Page] - session change detected..");
    // This also sets the remembered lap back to 0, so the first update with another lap number is
    // a sample whatever its race state.
    stats_.clear();
    // The tyre diagram and the fuel panel keep their drawing; the tables keep their texts until the next refresh.
    tbl_->reset(&telemetry);
    statsTable_->reset(&telemetry);
    if (tbsGraph_ != nullptr)
        tbsGraph_->reset(&telemetry);
    if (steering_ != nullptr)
        steering_->reset();
    if (gMeter_ != nullptr)
        gMeter_->reset();
    if (lapDelta_ != nullptr)
        lapDelta_->reset(&telemetry);
}

// Returns true to keep the event and false to let it go on. With touch 5 followed, an event from
// touch 7 ends the following and is kept; after that, events of either touch return false until
// one of them is a new Began.
bool GraphPage::onPageTouch(const TouchInput& event)
{
    // One touch at a time; a touch that ends on the page goes on to the frame, which turns the page.
    if (followedTouch_ && event.id != *followedTouch_) {
        followedTouch_.reset();
        return true;
    }
    if (!followedTouch_) {
        if (event.phase != TouchPhase::Began)
            return false;
        followedTouch_ = event.id;
        return true;
    }
    if (event.phase == TouchPhase::Ended) {
        followedTouch_.reset();
        return false;
    }
    return true;
}

void GraphPage::didShow()
{
    // An id left from an earlier showing would make the next touch look like a second finger and
    // drop it.
    followedTouch_.reset();
    header_->attachIcons({});
}

void GraphPage::willHide()
{
    // The kit has released the touch hook and the icon listeners.
    header_->resetFlag();
    followedTouch_.reset();
}

// The header is used unchecked, so buildPage must have run before; the other parts are skipped
// when they were not made.
void GraphPage::destroyPage()
{
    header_->destroy();
    for (UIControl_StatsTable* t : {tbl_, statsTable_})
        if (t != nullptr)
            t->destroy();
    if (tbsGraph_ != nullptr)
        tbsGraph_->destroy();
    if (steering_ != nullptr)
        steering_->destroy();
    if (gMeter_ != nullptr)
        gMeter_->destroy();
    if (lapDelta_ != nullptr)
        lapDelta_->destroy();
    if (tires_ != nullptr)
        tires_->destroy();
    if (fuel_ != nullptr)
        fuel_->destroy();
}

// Matches the names given in buildPage exactly. The two reference entries do nothing without a lap
// delta graph, and an unknown name is only logged.
void GraphPage::onPopupSelection(const std::string& name)
{
    if (name == "Config") {
        openOptions();
    } else if (name == "ClearReferenceTime") {
        if (lapDelta_ != nullptr)
            lapDelta_->clearReferenceTime();
    } else if (name == "ToggleReferenceLock") {
        if (lapDelta_ != nullptr)
            lapDelta_->toggleReferenceLock();
    } else {
        logLine("[GRAPH PAGE] onPopupSelection - unhandled button " + name);
    }
}

} // namespace velkor::analysis
