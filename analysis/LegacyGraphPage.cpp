/*
 * Draws a scrolling strip chart of telemetry with a legend, grid lines and lap marks. An update
 * that passes the checks in processUpdate goes to the rules object, which returns an x and one y
 * per trace; these are appended to line pieces, pieces that have aged out are dropped, and the
 * layer is then moved to the current offset. The traces are cut at the same points, so one pair of
 * shown indexes and trace 0 alone stand for them all. A reset removes the strip before starting a
 * new one, while the grid and legend stay.
 */
#include "analysis/LegacyGraphPage.h"

#include "app/ConfigManager.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayLine.h"
#include "platform/DisplayText.h"
#include "widgets/WidgetContext.h"
#include "widgets/WidgetSupport.h"

#include <algorithm>
#include <cmath>

namespace velkor::analysis {

using platform::Color;
using platform::DisplayGroup;
using platform::DisplayLine;
using platform::DisplayText;
using R = StripChartRules;

namespace {

// Indexed by trace number. Both the first piece and the later pieces of a trace take their colour
// from here, so the colour does not change where a piece ends.
constexpr Color kTraceColours[R::kTraceCount] = {
    {0, 1, 0, 1},          {1, 0, 0, 1},          {0.45, 0.27, 0.07, 1}, {0.15, 0.45, 0.76, 1}, {0.46, 0.51, 0.15, 1},
    {0.39, 0.39, 0.39, 1}, {0.46, 0.27, 0.07, 1}, {0.46, 0.27, 0.07, 1}, {0.46, 0.27, 0.07, 1}, {0.46, 0.27, 0.07, 1},
    {0.39, 0.39, 0.39, 1}, {0.39, 0.39, 0.39, 1}, {0.39, 0.39, 0.39, 1}, {0.39, 0.39, 0.39, 1},
};

struct Legend
{
    const char* text;
    Color colour;
};
// The order is fixed by setLabels, which writes to these slots by index: 2 is the gear and 5 the
// rpm.
constexpr Legend kLegend[6] = {
    {"Throttle: 0%", {0, 1, 0, 1}},         {"Brake: 0%", {1, 0, 0, 1}},         {"Gear: N", {0.39, 0.39, 0.39, 1}},
    {"Steering: 0", {0.45, 0.27, 0.07, 1}}, {"Speed: 0", {0.45, 0.51, 0.15, 1}}, {"RPM: 0", {0.15, 0.45, 0.76, 1}},
};

constexpr double kLabelSize = 20;

QString q(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

LegacyGraphPage::LegacyGraphPage(screens::ScreenServices services, screens::PageTraits traits)
    : ScreenPage(std::move(services), std::move(traits))
{}

LegacyGraphPage::~LegacyGraphPage() = default;

screens::PageTraits LegacyGraphPage::pageTraits()
{
    screens::PageTraits t;
    t.sceneName = std::string(scenes::GraphPageOrig);
    t.logTag = "[GRAPH]";
    t.optionsPageHint = PAGE_GRAPH;
    t.logsConfigPressed = false;
    t.hub = screens::HubRegistration::FromCreate;
    t.viewTiming = screens::ViewTiming::AtCreate;
    t.updateAtShow = false;
    t.touchHook = true;
    return t;
}

void LegacyGraphPage::buildPage()
{
    const FrameContext& g = globals();
    // Made before loadUIGraph runs, which reads the grid bands and the starting series from it.
    rules_ = std::make_unique<StripChartRules>(g.STAGE_WIDTH, g.STAGE_HEIGHT);
    bgLayer_ = new DisplayGroup(&view());
    layer_ = new DisplayGroup(&view());
    loadUIGraph();
}

void LegacyGraphPage::buildBackground()
{
    const FrameContext& g = globals();
    const screens::ScreenServices& s = services();
    const widgets::WidgetContext ctx{s.display, {}, g.STAGE_WIDTH, {}, nullptr};
    for (std::size_t i = 0; i < grid_.size(); ++i)
        grid_[i] = widgets::addImage(bgLayer_, ctx, "graphLine.png", 1920, 8, 0, rules_->bands().grid[i]);
    const platform::Font font = FrameContext::orDefault(g.FONT_TEXT);
    // On a stage 1920 wide each label gets 320 units and may fill 256 of them, so a text 320 wide
    // is scaled to 0.8. The third label starts at -960 + 12 + 640 = -308.
    const double sixth = g.STAGE_WIDTH / 6;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        auto* t = new DisplayText(bgLayer_, s.display, QString::fromLatin1(kLegend[i].text), font, kLabelSize);
        t->setAnchor(0, 0.5);
        t->setColor(kLegend[i].colour);
        t->setPosition(-g.HALF_WIDTH + 12 + sixth * static_cast<double>(i), -g.HALF_HEIGHT + 12);
        // Squeezed once, from the initial text, and kept for every later text.
        const double room = 0.8 * sixth;
        const double natural = t->naturalWidth();
        if (natural > room && natural > 0)
            t->setXScale(room / natural);
        labels_[i] = t;
    }
}

void LegacyGraphPage::loadUIGraph()
{
    // resetGraph comes through here again, and the grid and legend outlive a strip, so they are
    // built on the first pass and kept.
    if (!backgroundBuilt_) {
        buildBackground();
        backgroundBuilt_ = true;
    }
    // Must precede the loop: the first piece of each trace is drawn from the oldest to the newest
    // point of the series this call sets up.
    rules_->startStrip();
    for (std::size_t i = 0; i < R::kTraceCount; ++i) {
        const charts::RollingSeries& s = rules_->series(i);
        auto* line = new DisplayLine(layer_, s.oldest().x, s.oldest().y, s.newest().x, s.newest().y);
        line->setStrokeColor(kTraceColours[i]);
        line->setStrokeWidth(1);
        line->setOwnRaster(true);
        // Pieces start hidden and the shown range starts empty, so placeLayer finds a difference
        // and turns on those inside the stage.
        line->setVisible(false);
        traces_[i].push_back({line, s.oldest().x, s.newest().x, 2});
    }
    shownFrom_ = shownTo_ = 0;
    placeLayer();
}

// Leaves the piece queues empty. appendPoint reads the last piece without a check, so loadUIGraph
// has to run before another update is drawn.
void LegacyGraphPage::removeStrip()
{
    for (auto& pieces : traces_) {
        for (Piece& p : pieces)
            p.line->removeSelf();
        pieces.clear();
    }
    for (DrawnMark& m : marks_) {
        m.line->removeSelf();
        m.label->removeSelf();
    }
    marks_.clear();
}

void LegacyGraphPage::resetGraph()
{
    logLine("[GraphPage] - session change detected, resetting page");
    logLine("resetting graph");
    // The old strip goes first because loadUIGraph adds to the queues without clearing them.
    removeStrip();
    loadUIGraph();
}

void LegacyGraphPage::processSessionChange(Telemetry& telemetry)
{
    (void)telemetry;
    resetGraph();
}

void LegacyGraphPage::onInterfaceChange(int interfaceCode)
{
    (void)interfaceCode;
    logLine("[GraphPage] - setViewDefault");
}

void LegacyGraphPage::readOptions()
{
    ConfigManager& config = services().config;
    const bool useMph = config.isOn(keys::UseMph);
    const bool useDegF = config.isOn(keys::UseDegF);
    rules_->setUnits(StripChartRules::speedRatio(useMph), useDegF);
    // The log names the inverse of the stored flag: with mph on it prints useKph = false.
    logLine(std::string("[GraphPage] updateOptions - useKph = ") + (useMph ? "false" : "true") +
            ", useDegF = " + (useDegF ? "true" : "false"));
}

// Extends the newest piece up to kPiecePoints and then opens another. The queue must not be empty,
// and the rules must already hold the new point, since the point before it is read back from the
// series.
void LegacyGraphPage::appendPoint(std::size_t trace, double x, double y)
{
    std::deque<Piece>& pieces = traces_[trace];
    Piece& last = pieces.back();
    if (last.points < kPiecePoints) {
        last.line->append(x, y);
        last.lastX = x;
        ++last.points;
        return;
    }
    // A new piece starts at the last point of the one before, so the trace runs on without a gap.
    const charts::RollingSeries& s = rules_->series(trace);
    // The new point is the last of the series, so size - 2 is the one before. Point 129 of a strip
    // therefore opens a piece holding points 128 and 129, and each full piece after the first adds
    // 127 new points.
    const charts::SeriesPoint& before = s.at(s.size() - 2);
    auto* line = new DisplayLine(layer_, before.x, before.y, x, y);
    line->setStrokeColor(kTraceColours[trace]);
    line->setStrokeWidth(1);
    line->setOwnRaster(true);
    line->setVisible(false);
    pieces.push_back({line, before.x, x, 2});
}

void LegacyGraphPage::dropOldPieces()
{
    const double oldest = rules_->oldestX();
    // The traces are cut into pieces at the same points, so one count serves them all.
    std::size_t gone = 0;
    // Stopping at gone + 1 leaves at least one piece for appendPoint to extend. With last x values
    // of 100, 227 and 354 and an oldest x of 230, two pieces go.
    while (traces_[0].size() > gone + 1 && traces_[0][gone].lastX < oldest)
        ++gone;
    if (gone > 0) {
        for (auto& pieces : traces_) {
            for (std::size_t k = 0; k < gone; ++k) {
                pieces.front().line->removeSelf();
                pieces.pop_front();
            }
        }
        // The shown range counts from the front of the queue, so it moves down with the removal: 3
        // to 6 becomes 2 to 5 after one piece. The test stops the unsigned values from wrapping
        // below zero.
        shownFrom_ = shownFrom_ > gone ? shownFrom_ - gone : 0;
        shownTo_ = shownTo_ > gone ? shownTo_ - gone : 0;
    }
    // Marks are added in order of x, so looking at the front is enough.
    while (!marks_.empty() && marks_.front().x < oldest) {
        marks_.front().line->removeSelf();
        marks_.front().label->removeSelf();
        marks_.pop_front();
    }
}

// Takes a half-open range and does nothing when from is not below to, which placeLayer relies on
// for its hide calls.
void LegacyGraphPage::showPieces(std::size_t from, std::size_t to, bool shown)
{
    for (auto& pieces : traces_)
        for (std::size_t i = from; i < to && i < pieces.size(); ++i)
            pieces[i].line->setVisible(shown);
}

void LegacyGraphPage::placeLayer()
{
    const double offset = rules_->layerOffset();
    const double ppu = services().display.pixelsPerUnit();
    // At 1.5 pixels per unit an offset of 10.5 is 15.75 pixels, rounded to 16, which gives 10.667
    // units. Without a positive ratio the offset is used as it is.
    const double x = ppu > 0 ? std::round(offset * ppu) / ppu : offset;
    if (layer_->x() != x)
        layer_->setPosition(x, 0);
    // The pieces that reach into the stage, a unit of margin either side.
    const double half = globals().HALF_WIDTH;
    // The stage edges in the layer's own coordinates. With a half width of 960 and the layer at
    // -500 they are -462 and 1462.
    const double lo = -half - x - 2;
    const double hi = half - x + 2;
    const std::deque<Piece>& pieces = traces_[0];
    // The binary search needs pieces sorted by x, which holds because points are appended from
    // left to right.
    const auto first =
        std::partition_point(pieces.begin(), pieces.end(), [lo](const Piece& p) { return p.lastX < lo; });
    const auto last = std::partition_point(first, pieces.end(), [hi](const Piece& p) { return p.firstX <= hi; });
    const auto from = static_cast<std::size_t>(first - pieces.begin());
    const auto to = static_cast<std::size_t>(last - pieces.begin());
    if (from == shownFrom_ && to == shownTo_)
        return;
    // The parts of the old range outside the new one are hidden first. Going from 2..6 to 4..8
    // hides 2 and 3, leaves the second call empty and then shows 4 to 7.
    showPieces(shownFrom_, std::min(shownTo_, from), false);
    showPieces(std::max(shownFrom_, to), shownTo_, false);
    showPieces(from, to, true);
    shownFrom_ = from;
    shownTo_ = to;
}

void LegacyGraphPage::setLabels(const Telemetry& t)
{
    // Compares first, so a value that has not changed does not set the text again.
    const auto set = [this](std::size_t i, const QString& text) {
        if (labels_[i] != nullptr && labels_[i]->text() != text)
            labels_[i]->setText(text);
    };
    set(0, q("Throttle: " + numberText(t.throttle) + "%"));
    set(1, q("Brake: " + numberText(t.brake) + "%"));
    set(2, q(t.gear == 0    ? std::string("Gear: N")
             : t.gear == -1 ? std::string("Gear: R")
                            : "Gear: " + std::to_string(t.gear)));
    set(3, q("Steering: " + numberText(t.steering)));
    set(4, q("Speed: " + std::to_string(t.speed)));
    set(5, q("RPM: " + numberText(t.rpm)));
}

void LegacyGraphPage::processUpdate(Telemetry& t)
{
    // The graph page's flag gates this scene too.
    if (globals().isPageDisabled(std::string(scenes::GraphPage)) || !validSession(t))
        return;
    // A rejected update returns above without reaching the rules, so the strip does not advance
    // for it.
    const StripChartRules::Step step = rules_->accept(t);
    if (step.lapMark) {
        const FrameContext& g = globals();
        // The mark belongs to the trace layer and scrolls with it. It begins 28 units below the
        // top edge, clear of the legend centred at 12.
        auto* line = new DisplayLine(layer_, step.x, -g.HALF_HEIGHT + 28, step.x, g.HALF_HEIGHT);
        line->setStrokeColor({1, 1, 1, 0.2});
        line->setStrokeWidth(1);
        line->setOwnRaster(true);
        auto* label = new DisplayText(layer_, services().display, q("Lap " + std::to_string(*step.lapMark)),
                                      FrameContext::orDefault(g.FONT_NUMERIC), kLabelSize);
        label->setAnchor(0, 0.5);
        label->setPosition(step.x + 8, 40);
        label->setColor({1, 1, 1, 0.39});
        marks_.push_back({step.x, line, label});
        logLine("drawing lap " + std::to_string(*step.lapMark) + " line on graph");
    }
    // The legend waits until the scene is visible, while the traces below grow regardless, so the
    // history is there when the page is opened.
    if (sceneVisible())
        setLabels(t);
    for (std::size_t i = 0; i < R::kTraceCount; ++i)
        appendPoint(i, step.x, step.y[i]);
    // Dropping comes after the append, so a piece just opened counts as the one to keep, and
    // before placeLayer, which needs the final indexes.
    dropOldPieces();
    placeLayer();
}

bool LegacyGraphPage::onPageTouch(const TouchInput& event)
{
    // Comparing the offset before and after skips the layer work for touches that do not move the
    // strip.
    const double before = rules_->layerOffset();
    const bool consumed = rules_->touch(static_cast<int>(event.phase), event.id, event.x, event.y);
    if (rules_->layerOffset() != before)
        placeLayer();
    return consumed;
}

void LegacyGraphPage::didShow()
{
    // A drag begun in an earlier showing must not carry on with the first touch of this one.
    rules_->forgetTouch();
}

void LegacyGraphPage::destroyPage()
{
    // The lines and labels are children of the layer, so they are removed through their pointers
    // while the layer still exists.
    removeStrip();
    widgets::removeObjects(layer_, bgLayer_);
}

// A strip of 300 points lies in three pieces of 128, 128 and 46, so this returns 302.
std::size_t LegacyGraphPage::drawnPoints(std::size_t trace) const
{
    std::size_t n = 0;
    for (const Piece& p : traces_[trace])
        n += p.points;
    return n;
}

} // namespace velkor::analysis
