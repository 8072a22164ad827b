/*
 * Draws the time gained and lost along a lap as two polylines around a zero line, under a header
 * of three readouts. A sample goes to rules_, which decides what changes; apply() then edits the
 * polylines, and sync() brings the axis, texts, marker and padlock into line. sync() compares
 * revision numbers, so a sample that alters nothing shown costs little. It uses the display
 * objects unchecked, the padlock excepted, so build() must run first. Once destroy() has nulled
 * them, destroyed_ makes the drawing calls return at once.
 */
#include "charts/UIControl_LapDeltaGraph.h"

#include "base/Log.h"
#include "base/NumberText.h"
#include "model/Constants.h"
#include "model/Telemetry.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetSupport.h"

namespace velkor::charts {

using platform::Color;
using platform::DisplayLine;
using platform::DisplayText;

namespace {

constexpr double kHeaderLabelGap = 180;
constexpr double kLabelSize = 12;
constexpr double kValueSize = 14;
constexpr double kAxisLabelSize = 12;
constexpr Color kReferenceYellow{0.78, 0.78, 0, 1};
constexpr std::array<const char*, 3> kLabels{"Reference Tme:", "This Lap:", "Delta:"};

// The fields are filled by position, so this list must keep the order in which DeltaSample
// declares them.
DeltaSample sampleOf(const Telemetry& t)
{
    return DeltaSample{t.lap,         t.trackLen, t.lastLap,  t.sbLapTime, t.curTime,
                       t.lapProgress, t.invalid,  t.lapDelta, t.carName,   t.carClass};
}

} // namespace

UIControl_LapDeltaGraph* UIControl_LapDeltaGraph::create(platform::DisplayGroup* parent,
                                                         const widgets::WidgetContext& ctx, double x, double y,
                                                         double totalWidth, double totalHeight, std::string_view)
{
    if (!widgets::hasParentGroup(parent, "UIControl_LapDeltaGraph"))
        return nullptr;
    auto* graph = new UIControl_LapDeltaGraph(parent, ctx, totalWidth, totalHeight);
    graph->setPosition(x, y);
    return graph;
}

// rules_ takes the plot width from frame_, so frame_ must stay declared before it. The x values
// the rules give back are offsets from the plot's left edge.
UIControl_LapDeltaGraph::UIControl_LapDeltaGraph(platform::DisplayGroup* parent, const widgets::WidgetContext& ctx,
                                                 double totalWidth, double totalHeight)
    : DisplayGroup(parent), ctx_(ctx), frame_(totalWidth, totalHeight), rules_(frame_.width)
{
    build();
    sync();
}

UIControl_LapDeltaGraph::~UIControl_LapDeltaGraph() = default;

void UIControl_LapDeltaGraph::build()
{
    const GraphFrame& f = frame_;
    const double centre = f.plotTop + f.height / 2;
    const Color white = graphColor(palette::White);
    const double headerY = f.top + GraphFrame::kHeaderStrip / 2;
    for (std::size_t i = 0; i < kLabels.size(); ++i) {
        const double right = f.plotLeft + 96 + kHeaderLabelGap * static_cast<double>(i);
        addGraphText(this, ctx_.display, QString::fromLatin1(kLabels[i]), ctx_.fonts.text, kLabelSize, right, headerY,
                     1, white);
        values_[i] = addGraphText(this, ctx_.display, QString(), ctx_.fonts.lapTimes, kValueSize, right + 4, headerY, 0,
                                  i == 0 ? kReferenceYellow : white);
    }
    padlock_ = widgets::addImage(this, ctx_, "padlock.png", 24, 24, 0, headerY);
    if (padlock_ != nullptr)
        padlock_->setVisible(false);
    placePadlock();

    // The value axis beside the plot, top to bottom: -v, -v/2, 0, v/2, v.
    const std::array<Color, 5> labelColours{graphColor(palette::Green), graphColor(palette::Green), white,
                                            graphColor(palette::Red), graphColor(palette::Red)};
    for (std::size_t i = 0; i < yLabels_.size(); ++i) {
        // Row i lies i quarters down the plot, so rows 1 and 3 meet the two grid lines and row 2
        // the zero line.
        const double y = f.plotTop + f.height * static_cast<double>(i) / 4;
        yLabels_[i] = addGraphText(this, ctx_.display, QString(), ctx_.fonts.numeric, kAxisLabelSize, f.plotLeft - 4, y,
                                   1, labelColours[i]);
    }
    // The lap progress axis under the plot.
    const double base = f.plotBottom();
    addGraphLine(this, f.plotLeft, base, f.plotRight(), base, Color::grey(0.6), 1);
    for (int k = 0; k <= 10; ++k) {
        const double x = f.plotLeft + f.width * k / 10;
        addGraphLine(this, x, base, x, base + (k == 0 || k == 10 ? 1 : 8), Color::grey(0.6), 1);
        if (k > 0 && k < 10)
            addGraphText(this, ctx_.display, QString::number(k * 10) + QLatin1Char('%'), ctx_.fonts.numeric,
                         kAxisLabelSize, x, base + 15, 0.5, white);
    }

    // The plot: grid lines, the polylines' layer, the zero line above it and the marker line.
    surface_ = std::make_unique<PlotSurface>(this, QRectF(f.plotLeft, f.plotTop, f.width, f.height));
    platform::DisplayGroup* content = &surface_->content();
    for (const double y : {centre - f.height / 4, centre + f.height / 4})
        addGraphLine(content, f.plotLeft, y, f.plotRight(), y, Color::grey(0.25), 1);
    lineLayer_ = new platform::DisplayGroup(content);
    // The layer's origin is the left end of the zero line, so scaling the layer vertically
    // stretches both polylines while zero stays in place.
    lineLayer_->setPosition(f.plotLeft, centre);
    zeroLine_ = new platform::DisplayRect(content, f.plotLeft + f.width / 2, centre, f.width, 2);
    zeroLine_->setFillColor(Color::grey(0.75));
    marker_ = addGraphLine(content, f.plotLeft, f.plotTop, f.plotLeft, f.plotBottom(), Color::grey(0.8, 0.8), 1);
    waiting_ = addGraphText(this, ctx_.display, QStringLiteral("Waiting for reference lap to be completed.."),
                            ctx_.fonts.text, 18, f.plotLeft + f.width / 2, f.plotTop + f.height / 4, 0.5, white);
    // Comes last because it needs lineLayer_ and the five axis labels.
    updateYAxis();
}

// Changes the range by rescaling the layer, so the points already drawn need no recalculation.
// With a plot height of 200 and v = 4, a loss of 2 s is stored at y = 100 and scaled by 0.5 to 50
// below the centre, just where the v / 2 label reads 2 s.
void UIControl_LapDeltaGraph::updateYAxis()
{
    const double v = rules_.view();
    shownView_ = rules_.viewRevision();
    // Deltas are put into the layer at the scale of +-2 s; the layer's scale brings them onto the range.
    lineLayer_->setYScale(2 / v);
    const std::array<double, 5> values{-v, -v / 2, 0, v / 2, v};
    for (std::size_t i = 0; i < values.size(); ++i)
        yLabels_[i]->setText(QString::fromStdString(numberText(values[i]) + "s"));
    for (DisplayLine* line : {gain_, loss_}) {
        if (line != nullptr)
            line->setStrokeWidth(lineWidth());
    }
}

// drawPoint() takes a null gain_ as the sign to start a new pair, so both pointers have to be null
// after this.
void UIControl_LapDeltaGraph::removeLines()
{
    widgets::removeObjects(gain_, loss_);
}

void UIControl_LapDeltaGraph::placePadlock()
{
    if (padlock_ == nullptr)
        return;
    const DisplayText* ref = values_[0];
    padlock_->setPosition(ref->x() + ref->naturalWidth() + 16 + 12, ref->y());
}

// A quarter of the plot height stands for one second whatever the current range, as the layer's
// scale does the rest. y grows downwards, so negative values rise above zero. The first point
// after a clear starts both lines with a zero-length segment; later ones extend them.
void UIControl_LapDeltaGraph::drawPoint(const LapDeltaRules::Point& p)
{
    const double unitsPerSecond = frame_.height / 4;
    const double gy = p.gain * unitsPerSecond;
    const double ly = p.loss * unitsPerSecond;
    if (gain_ == nullptr) {
        gain_ = addGraphLine(lineLayer_, p.x, gy, p.x, gy, graphColor(palette::Green), lineWidth());
        loss_ = addGraphLine(lineLayer_, p.x, ly, p.x, ly, graphColor(palette::Red), lineWidth());
        return;
    }
    gain_->append(p.x, gy);
    loss_->append(p.x, ly);
}

void UIControl_LapDeltaGraph::apply(const LapDeltaRules::Update& u)
{
    // Clearing comes first so that an update asking for both starts a fresh pair; the other way
    // round would delete the point just drawn.
    if (u.linesCleared)
        removeLines();
    if (u.point)
        drawPoint(*u.point);
}

void UIControl_LapDeltaGraph::sync()
{
    // The range has its own revision and is checked before the early return below, so a change of
    // range alone is still drawn.
    if (rules_.viewRevision() != shownView_)
        updateYAxis();
    if (rules_.revision() == shownRevision_)
        return;
    shownRevision_ = rules_.revision();
    const std::array<const std::string*, 3> texts{&rules_.referenceText(), &rules_.thisLapText(), &rules_.deltaText()};
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (shownTexts_[i] != *texts[i]) {
            shownTexts_[i] = *texts[i];
            values_[i]->setText(QString::fromStdString(shownTexts_[i]));
        }
    }
    const Color delta = graphColor(rules_.deltaColour());
    if (!(values_[2]->color() == delta))
        values_[2]->setColor(delta);
    marker_->setPosition(frame_.plotLeft + rules_.markerX(), frame_.plotTop);
    waiting_->setVisible(rules_.waitingShown());
    if (padlock_ != nullptr)
        padlock_->setVisible(rules_.locked());
}

void UIControl_LapDeltaGraph::update(const Telemetry* telemetry)
{
    if (telemetry == nullptr || destroyed_)
        return;
    const LapDeltaRules::Update u = rules_.update(sampleOf(*telemetry));
    apply(u);
    sync();
    // Placed after sync() because the position depends on the width of the reference text that
    // sync() may just have replaced.
    if (u.placePadlock)
        placePadlock();
}

// Only the rules change here; whatever this alters on screen appears with the next sync(), for
// instance from update().
void UIControl_LapDeltaGraph::setView()
{
    const bool own = ctx_.interfaceCode() != INTERFACE_AC;
    rules_.setCalculateDelta(own);
    logLine(std::string("[GRAPH] - LapDeltaGraph manual delta calc = ") + (own ? "true" : "false"));
}

void UIControl_LapDeltaGraph::toggleReferenceLock()
{
    if (destroyed_)
        return;
    rules_.toggleReferenceLock();
    sync();
}

void UIControl_LapDeltaGraph::clearReferenceTime()
{
    if (destroyed_)
        return;
    removeLines();
    rules_.clearReferenceTime();
    sync();
}

void UIControl_LapDeltaGraph::reset(const Telemetry* telemetry)
{
    if (destroyed_)
        return;
    removeLines();
    if (telemetry != nullptr) {
        const DeltaSample s = sampleOf(*telemetry);
        rules_.reset(&s);
    } else {
        rules_.reset(nullptr);
    }
    sync();
}

void UIControl_LapDeltaGraph::destroy()
{
    // Has to precede the flag, since reset() does nothing once destroyed_ is set.
    reset(nullptr);
    destroyed_ = true;
    for (platform::DisplayObject* child : children())
        child->removeSelf();
    surface_.reset();
    lineLayer_ = nullptr;
    zeroLine_ = nullptr;
    marker_ = nullptr;
    padlock_ = nullptr;
    waiting_ = nullptr;
    values_ = {};
    yLabels_ = {};
}

} // namespace velkor::charts
