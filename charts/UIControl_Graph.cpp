/*
 * Draws throttle, brake and steering traces over a scrolling time axis. The rules object decides
 * what is recorded, faded, hidden or dropped, and this class mirrors its state on the display.
 * Telemetry passes through the rules, then `apply` changes the trace lines and `sync` refreshes
 * texts, marker and scroll offset; touches go through the rules and `sync` alone. Trace lines are
 * kept by lap number, and the `shown` members remember what is already displayed. After `destroy`
 * the display pointers are null, so the public entry points check the destroyed flag first.
 */
#include "charts/UIControl_Graph.h"

#include "base/Log.h"
#include "base/TimeTexts.h"
#include "charts/ChartTouchListener.h"
#include "model/Telemetry.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetSupport.h"

#include <string>

namespace velkor::charts {

using platform::Color;
using platform::DisplayLine;
using platform::DisplayText;

namespace {

constexpr double kHeaderLabelGap = 170;
constexpr double kLabelSize = 14;
constexpr double kAxisLabelSize = 12;
constexpr Color kGrid = Color::grey(0.25);
constexpr Color kAxis = Color::grey(0.6);

} // namespace

UIControl_Graph* UIControl_Graph::create(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double x,
                                         double y, double totalWidth, double totalHeight, std::string_view graphType)
{
    // Both checks come before the allocation, so a refused request adds nothing to the parent. The
    // type must be exactly "TBS".
    if (!widgets::hasParentGroup(parent, "UIControl_Graph"))
        return nullptr;
    if (graphType != "TBS") {
        logLine("[UIControl_Graph] unknown graph type \"" + std::string(graphType) + "\", nothing built");
        return nullptr;
    }
    auto* graph = new UIControl_Graph(parent, ctx, totalWidth, totalHeight);
    graph->setPosition(x, y);
    return graph;
}

UIControl_Graph::UIControl_Graph(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx, double totalWidth,
                                 double totalHeight)
    : DisplayGroup(parent), ctx_(ctx), frame_(totalWidth, totalHeight), rules_(frame_.width, frame_.height)
{
    // The order matters: the touch area goes beneath everything else, and `reset` ends in `sync`,
    // which writes to the texts, marker and surface that `buildAxes` makes. The listener comes
    // last, when the graph can already answer a touch.
    addTouchArea(this, totalWidth, totalHeight);
    buildAxes();
    reset();
    touchListener_ = addTouchListener([this](platform::TouchEvent& e) { return handleTouch(e); });
}

UIControl_Graph::~UIControl_Graph() = default;

void UIControl_Graph::buildAxes()
{
    const GraphFrame& f = frame_;
    const Color white = graphColor(palette::White);
    // The header: each label right-aligned, its value after it in the trace's colour.
    for (std::size_t i = 0; i < TraceGraphRules::kTraceCount; ++i) {
        // Labels end 56 units into the plot for the first trace, 226 for the second, and so on;
        // each value starts 6 units further right.
        const double right = f.plotLeft + 56 + kHeaderLabelGap * static_cast<double>(i);
        const double y = f.top + GraphFrame::kHeaderStrip / 2;
        addGraphText(this, ctx_.display, QString::fromLatin1(TraceGraphRules::kLabels[i]), ctx_.fonts.numeric,
                     kLabelSize, right, y, 1, white);
        values_[i] = addGraphText(this, ctx_.display, QString(), ctx_.fonts.numeric, kLabelSize, right + 6, y, 0,
                                  graphColor(TraceGraphRules::kColours[i]));
    }
    // The value axis: labels and grid lines.
    for (int v = 0; v <= 100; v += 25) {
        // Heights come from the rules, so the labels stay on the scale used there. The labels at 0
        // and 100 get no grid line.
        const double y = f.plotTop + rules_.heightOf(0, v);
        addGraphText(this, ctx_.display, QString::number(v), ctx_.fonts.numeric, kAxisLabelSize, f.plotLeft - 6, y, 1,
                     white);
        if (v > 0 && v < 100)
            addGraphLine(this, f.plotLeft, y, f.plotRight(), y, kGrid, 1);
    }
    // The time axis scrolls with the traces, inside the clipped plot and its lower strip.
    surface_ = std::make_unique<PlotSurface>(
        this, QRectF(f.plotLeft, f.plotTop, f.width, f.height + GraphFrame::kBottomStrip));
    platform::DisplayGroup* content = &surface_->content();
    const double base = f.plotBottom();
    const double last = static_cast<double>(TraceGraphRules::kLastMarkColumn);
    // The axis runs a full plot width past the last mark, so it still spans the plot when that
    // mark is at the left edge.
    addGraphLine(content, f.plotLeft, base, f.plotLeft + last + f.width, base, kAxis, 1);
    lapLabel_ = addGraphText(content, ctx_.display, QStringLiteral("Lap 1"), ctx_.fonts.numeric, kAxisLabelSize,
                             f.plotLeft + 3, base + 13, 0, white);
    for (int s = 10; s <= 180; s += 10) {
        // The result is used unchecked, so `columnOf` must yield a column for every tenth second
        // up to 180.
        const double x = f.plotLeft + static_cast<double>(*TraceGraphRules::columnOf(s));
        addGraphLine(content, x, base, x, base + 8, kAxis, 1);
        timeLabels_.push_back(addGraphText(content, ctx_.display,
                                           QString::fromStdString(GLOBALFUNC_msToTimeStr(static_cast<double>(s))),
                                           ctx_.fonts.numeric, kAxisLabelSize, x, base + 15, 0.5, white));
    }
    marker_ = addGraphLine(content, f.plotLeft, f.plotTop, f.plotLeft, base, Color::grey(0.8, 0.8), 1);
    // Placed in the graph itself, not in the scrolling content, so the message stays centred in
    // the plot.
    waiting_ = addGraphText(this, ctx_.display, QStringLiteral("Waiting for timed lap to start.."), ctx_.fonts.text, 18,
                            f.plotLeft + f.width / 2, f.plotTop + f.height / 2, 0.5, white);
}

void UIControl_Graph::update(const Telemetry* telemetry)
{
    if (telemetry == nullptr || destroyed_)
        return;
    const TraceSample s{telemetry->lap, telemetry->curTime, telemetry->throttle, telemetry->brake, telemetry->steering};
    // The rules take the sample first; the update they return tells `apply` which lines to touch,
    // and `sync` then reads the new state.
    apply(rules_.update(s), s.lap);
    sync();
}

void UIControl_Graph::apply(const TraceGraphRules::Update& u, int lapNum)
{
    // Handled before the early return below, because a lap can be dropped by an update that brings
    // no point. The display lines go first, as the map entry holds their pointers.
    if (u.droppedLap) {
        const auto it = lines_.find(*u.droppedLap);
        if (it != lines_.end()) {
            for (DisplayLine* line : it->second)
                line->removeSelf();
            lines_.erase(it);
        }
    }
    if (!u.pointAdded && !u.linesMade)
        return;
    const TraceGraphRules::LapRecord* record = rules_.lap(lapNum);
    if (record == nullptr)
        return;
    platform::DisplayGroup* content = &surface_->content();
    const GraphFrame& f = frame_;
    if (u.linesMade) {
        LapLines made{};
        for (std::size_t i = 0; i < made.size(); ++i) {
            // Needs two points in each trace when `linesMade` is set. Points count from the plot's
            // top left corner, hence the added frame edges.
            const auto& pts = record->traces[i].points();
            made[i] = addGraphLine(content, f.plotLeft + pts[0].x, f.plotTop + pts[0].y, f.plotLeft + pts[1].x,
                                   f.plotTop + pts[1].y, graphColor(TraceGraphRules::kColours[i]), 2);
            // Throttle over everything, brake and steering beneath.
            if (i == 0)
                made[i]->toFront();
            else
                made[i]->toBack();
        }
        // Raised again because the new throttle line has just been brought in front of it.
        marker_->toFront();
        lines_[lapNum] = made;
        // Only the laps named by the update can need a new look, so the other lines are left
        // alone. Either may be absent.
        for (const std::optional<int>& other : {u.fadedLap, u.hiddenLap}) {
            if (!other)
                continue;
            const auto it = lines_.find(*other);
            const TraceGraphRules::LapRecord* r = rules_.lap(*other);
            if (it == lines_.end() || r == nullptr)
                continue;
            for (DisplayLine* line : it->second) {
                line->setAlpha(r->look == TraceGraphRules::LapLook::Faint ? TraceGraphRules::kFaintAlpha : 1);
                line->setVisible(r->look != TraceGraphRules::LapLook::Hidden);
            }
        }
        return;
    }
    const auto it = lines_.find(lapNum);
    if (it == lines_.end())
        return;
    // Only the newest point is appended, so every added point needs its own call. With 5 points
    // recorded and 4 drawn the fifth is added; with 5 and 5 nothing happens.
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        const SeriesPoint& p = record->traces[i].points().back();
        const std::vector<QPointF>& drawn = it->second[i]->points();
        // A full trace adds nothing; its last point is already drawn.
        if (record->traces[i].size() > drawn.size())
            it->second[i]->append(f.plotLeft + p.x, f.plotTop + p.y);
    }
}

void UIControl_Graph::sync()
{
    // An unchanged revision means no rule state has moved, which makes it cheap to call this after
    // every sample and touch.
    if (rules_.revision() == shownRevision_)
        return;
    shownRevision_ = rules_.revision();
    if (shownLabel_ != rules_.lapLabel()) {
        shownLabel_ = rules_.lapLabel();
        lapLabel_->setText(QString::fromStdString(shownLabel_));
    }
    for (std::size_t i = 0; i < values_.size(); ++i) {
        if (shownValues_[i] != rules_.values()[i]) {
            shownValues_[i] = rules_.values()[i];
            values_[i]->setText(QString::fromStdString(shownValues_[i]));
        }
    }
    // The marker lives in the scrolling content, so it is placed by its column alone and the
    // offset carries it along.
    marker_->setPosition(frame_.plotLeft + rules_.markerColumn(), frame_.plotTop);
    waiting_->setVisible(rules_.waitingShown());
    if (shownOffset_ != rules_.offset()) {
        shownOffset_ = rules_.offset();
        surface_->setOffset(shownOffset_, 0);
    }
}

void UIControl_Graph::reset(const Telemetry*)
{
    if (destroyed_)
        return;
    // The rules are cleared before `sync`, so the texts, marker and offset return to the starting
    // state along with the removal of the lines. The telemetry argument is not used.
    rules_.reset();
    for (auto& [lap, lines] : lines_) {
        for (DisplayLine* line : lines)
            line->removeSelf();
    }
    lines_.clear();
    sync();
}

void UIControl_Graph::destroy()
{
    if (touchListener_ != 0) {
        removeTouchListener(touchListener_);
        touchListener_ = 0;
    }
    // This has to run before the flag is set, since `reset` does nothing afterwards, and before
    // the children go, since it still writes to them.
    reset();
    destroyed_ = true;
    for (platform::DisplayObject* child : children())
        child->removeSelf();
    surface_.reset();
    marker_ = nullptr;
    waiting_ = nullptr;
    lapLabel_ = nullptr;
    values_ = {};
    timeLabels_.clear();
}

bool UIControl_Graph::handleTouch(const platform::TouchEvent& event)
{
    const std::optional<GesturePhase> phase = gesturePhase(event.phase);
    if (!phase || destroyed_)
        return false;
    // The rules must see the touch first, because the check below asks which touch they follow
    // now.
    const bool handled = rules_.touch(*phase, event.id, event.x, event.y);
    // The followed touch stays with the graph when the finger leaves it; a tap still passes on unconsumed.
    if (*phase == GesturePhase::Began && rules_.gesture().followed() == event.id)
        event.capture();
    // Done even for an unconsumed touch; if the rules did not change, it returns at once.
    sync();
    return handled;
}

const DisplayLine* UIControl_Graph::traceLine(int lap, std::size_t trace) const
{
    // Gives null for a lap without lines or a trace index out of range. Do not keep the pointer
    // across an update, `reset` or `destroy`, which can remove the line.
    const auto it = lines_.find(lap);
    if (it == lines_.end() || trace >= it->second.size())
        return nullptr;
    return it->second[trace];
}

} // namespace velkor::charts
