/*
 * Shows laps as a table that scrolls under a fixed header, with three best lines pinned below it.
 * Samples, options and touches go to rules_, and sync() then draws the lap lines, best lines and
 * scroll offset that differ. A change to rules_ without a sync() stays undrawn until the next one.
 * Lap views are made on first need and kept until destroy(), while the best views exist from
 * construction. The exports build their text from rules_ or the store of personal bests and pass
 * it to ctx_.delivery.
 */
#include "charts/UIControl_LapTimeChart.h"

#include "base/Log.h"
#include "charts/ExportTarget.h"
#include "charts/rules/LapChartExport.h"
#include "model/SettingsKeys.h"
#include "model/SettingsView.h"
#include "model/Telemetry.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/Input.h"
#include "platform/TimeSource.h"
#include "widgets/WidgetSupport.h"

#include <cmath>
#include <limits>

namespace velkor::charts {

using platform::Color;
using platform::DisplayRect;
using platform::DisplayText;

namespace {

/// The titles over the lap number, lap time, lap gap and sector-time columns; the sector gaps have none.
constexpr std::array<const char*, kLapFieldCount> kTitles{"Lap",      "Laptime", "Gap",      "Sector 1", "",
                                                          "Sector 2", "",        "Sector 3", ""};

/// The best-line panel's height above the stage's bottom: a 10-unit strip over three lines.
constexpr double kBestPanelHeight = 94;

// Turns a top-left corner into the centre that DisplayRect takes: left 10 and width 40 give a
// centre x of 30.
DisplayRect* addRect(platform::DisplayGroup* layer, double left, double top, double width, double height,
                     const Color& fill)
{
    auto* r = new DisplayRect(layer, left + width / 2, top + height / 2, width, height);
    r->setFillColor(fill);
    return r;
}

std::optional<GesturePhase> gesturePhase(platform::TouchPhase phase)
{
    switch (phase) {
    case platform::TouchPhase::Began:
        return GesturePhase::Began;
    case platform::TouchPhase::Moved:
        return GesturePhase::Moved;
    case platform::TouchPhase::Ended:
        return GesturePhase::Ended;
    case platform::TouchPhase::Cancelled:
        return GesturePhase::Cancelled;
    }
    return std::nullopt;
}

} // namespace

UIControl_LapTimeChart* UIControl_LapTimeChart::create(platform::DisplayGroup* parent, const ChartContext& ctx,
                                                       double baseX, double baseY, double baseWidth, double baseHeight)
{
    if (!widgets::hasParentGroup(parent, "UIControl_LapTimeChart"))
        return nullptr;
    return new UIControl_LapTimeChart(parent, ctx, baseX, baseY, baseWidth, baseHeight);
}

// storedGapMode() runs while members are still being initialised. That works because it reads only
// ctx_, so ctx_ must stay declared before rules_, and so must store_, which the rules receive.
UIControl_LapTimeChart::UIControl_LapTimeChart(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX,
                                               double baseY, double baseWidth, double baseHeight)
    : DisplayGroup(parent), ctx_(ctx), baseX_(baseX), baseY_(baseY), baseWidth_(baseWidth), baseHeight_(baseHeight),
      columns_(lapChartColumns(baseX, baseWidth)), store_(ctx.bests),
      rules_(LapChartDeps{store_, ctx.getInterface, [&time = ctx.time] { return time.nowMs(); }}, baseHeight,
             storedGapMode())
{
    // The translucent panel behind the sector columns lies in this, the lowest of the three groups.
    addRect(this, columns_[3].left, baseY_, columns_[8].right() - columns_[3].left, baseHeight_,
            {palette::Yellow.r, palette::Yellow.g, palette::Yellow.b, 0.1});
    // The scrolling surface is inserted before the fixed layer, which puts the header, column
    // frames and best lines above the laps passing beneath them.
    surface_ = std::make_unique<PlotSurface>(parent, QRectF(baseX_, baseY_, baseWidth_, baseHeight_));
    vLinesLayer_ = new platform::DisplayGroup(parent);
    buildHeader();
    buildBestLines();
    sync();
}

UIControl_LapTimeChart::~UIControl_LapTimeChart() = default;

void UIControl_LapTimeChart::buildHeader()
{
    auto* bar =
        new DisplayRect(vLinesLayer_, baseX_ + baseWidth_ / 2, baseY_ + kLineHeight / 2, baseWidth_, kLineHeight);
    bar->setFillGradient({Color::grey(0.42), Color::grey(0.16), platform::Gradient::Direction::Down});
    for (std::size_t i = 0; i < kTitles.size(); ++i) {
        if (*kTitles[i] == '\0')
            continue;
        auto* title = new DisplayText(vLinesLayer_, ctx_.display, QString::fromLatin1(kTitles[i]), ctx_.fonts.text, 20);
        title->setAnchor(1, 0.5);
        title->setPosition(columns_[i].right() - 4, baseY_ + kLineHeight / 2);
    }
    for (const ChartColumn& c : columns_) {
        auto* frame =
            new DisplayRect(vLinesLayer_, c.left + c.width / 2, baseY_ + baseHeight_ / 2, c.width, baseHeight_);
        // These frames lie over the lap lines, so the fill has to be transparent to leave just the
        // outline.
        frame->setFillColor({0, 0, 0, 0});
        frame->setStrokeColor({1, 1, 1, 0.3});
        frame->setStrokeWidth(1);
    }
}

void UIControl_LapTimeChart::buildBestLines()
{
    // The stage's origin is its centre, which puts the bottom edge at halfHeight and the left edge
    // at minus half the width. The three line centres come to 2.5, 1.5 and 0.5 line heights above
    // the bottom.
    const double bottom = ctx_.halfHeight;
    const double stageLeft = -ctx_.stageWidth / 2;
    addRect(vLinesLayer_, stageLeft, bottom - kBestPanelHeight, ctx_.stageWidth, kBestPanelHeight, {0, 0.1, 0.1, 1});
    addRect(vLinesLayer_, stageLeft, bottom - kBestPanelHeight, ctx_.stageWidth, 10, Color::grey(0.5));
    for (std::size_t i = 0; i < bestViews_.size(); ++i) {
        // "SB " and "TB " carry the band; the lower edge of "TB " is the stage's bottom.
        const double centre = bottom - kLineHeight * (2.5 - static_cast<double>(i));
        bestViews_[i] =
            std::make_unique<LapLineView>(vLinesLayer_, ctx_, columns_, centre, baseX_, baseWidth_, false, i != 1);
    }
}

// Builds the view on first use. Its place depends only on the lap number: lap 1 is centred at
// baseY_ + 42 and each further lap one kLineHeight lower, while scrolling moves the whole surface.
// Adding laps to a std::map leaves its elements where they are, so a returned reference holds
// until lines_ is cleared.
LapLineView& UIControl_LapTimeChart::viewOf(int lap)
{
    auto it = lines_.find(lap);
    if (it == lines_.end()) {
        it = lines_
                 .try_emplace(lap, &surface_->content(), ctx_, columns_, lineCentre(lap), baseX_, baseWidth_, true,
                              lap % 2 != 0)
                 .first;
    }
    return it->second;
}

void UIControl_LapTimeChart::sync()
{
    for (const int lap : rules_.takeChangedLines()) {
        // A changed lap for which the rules hold no line is skipped, so no view is created for it.
        if (const LapLine* line = rules_.line(lap))
            viewOf(lap).apply(*line);
    }
    if (rules_.takeBestLinesChanged()) {
        // The index doubles as the Best value, so bestViews_ must keep the order of that enum.
        for (std::size_t i = 0; i < bestViews_.size(); ++i)
            bestViews_[i]->apply(rules_.bestLine(static_cast<LapChartRules::Best>(i)));
    }
    if (surface_->offsetY() != rules_.scroll().offset())
        surface_->setOffset(0, rules_.scroll().offset());
}

void UIControl_LapTimeChart::update(Telemetry* telemetry)
{
    if (telemetry == nullptr)
        return;
    rules_.update(*telemetry);
    sync();
}

// Accepts whole numbers from -1000 to 1000: 2.0 gives 2, while 2.5, 5000 or a string gives -1. The
// checks come before the cast because converting a double that an int cannot hold is undefined.
int UIControl_LapTimeChart::storedGapMode() const
{
    const nlohmann::json v = ctx_.settings.getValue(keys::ShowGapRelativeTo);
    if (!v.is_number())
        return -1;
    const double mode = v.get<double>();
    // A stored mode that is no whole number counts as unknown: its gaps log and keep their texts.
    if (!std::isfinite(mode) || std::floor(mode) != mode || std::fabs(mode) > 1000)
        return -1;
    return static_cast<int>(mode);
}

void UIControl_LapTimeChart::updateOptions()
{
    rules_.setGapMode(storedGapMode());
    rules_.setReadPBsFromGame(ctx_.settings.toggle(keys::ReadPBsFromGame));
    sync();
}

void UIControl_LapTimeChart::reset()
{
    rules_.reset();
    sync();
}

void UIControl_LapTimeChart::destroy()
{
    // Goes first so that sync() can still update the existing views; with lines_ already empty,
    // viewOf() would build new ones for the changed laps.
    reset();
    for (auto& [lap, view] : lines_)
        view.remove();
    lines_.clear();
}

void UIControl_LapTimeChart::enableTouchHandler()
{
    if (touchListener_ != 0 || ctx_.input == nullptr)
        return;
    // The owner disables the listener before the chart goes; should it not, the listener outlives the chart
    // harmlessly: it no longer reaches it.
    touchListener_ = ctx_.input->addTouchListener([this, alive = std::weak_ptr<int>(alive_)](platform::TouchEvent& e) {
        return !alive.expired() && handleTouch(e);
    });
}

void UIControl_LapTimeChart::disableTouchHandler()
{
    if (touchListener_ == 0 || ctx_.input == nullptr)
        return;
    ctx_.input->removeTouchListener(touchListener_);
    touchListener_ = 0;
}

bool UIControl_LapTimeChart::handleTouch(const platform::TouchEvent& event)
{
    const std::optional<GesturePhase> phase = gesturePhase(event.phase);
    if (!phase)
        return false;
    const bool handled = rules_.touch(*phase, event.id, event.x, event.y);
    // A drag can move the scroll offset held by the rules, and this carries it to the surface
    // without waiting for a sample.
    sync();
    return handled;
}

std::string UIControl_LapTimeChart::exportDate() const
{
    return ctx_.delivery != nullptr ? ctx_.delivery->localTime("%c") : std::string();
}

std::string UIControl_LapTimeChart::getSessionInfoForEmail() const
{
    return sessionHeaderText(rules_.exportFacts(), exportDate());
}

void UIControl_LapTimeChart::saveStatsToClipboard(std::string_view statsFormat)
{
    const std::optional<ExportFormat> format = exportFormatFor(statsFormat, ctx_.delivery, "LapTimeChart");
    if (!format)
        return;
    // Reached only with a format, and delivery is used unchecked here, so exportFormatFor() must
    // return nothing when delivery is null.
    ctx_.delivery->deliver(kLapChartExport, lapChartExport(rules_, *format, exportDate()), extensionOf(*format));
}

void UIControl_LapTimeChart::saveAllPBsToClipboard(std::string_view statsFormat)
{
    const std::optional<ExportFormat> format = exportFormatFor(statsFormat, ctx_.delivery, "LapTimeChart");
    if (!format)
        return;
    // Reads the store directly, so the export does not depend on the laps of the running session.
    ctx_.delivery->deliver(kPersonalBestsExport, personalBestsExport(store_.getAllPBs(), *format),
                           extensionOf(*format));
}

const LapLineView* UIControl_LapTimeChart::lineView(int lap) const
{
    const auto it = lines_.find(lap);
    return it == lines_.end() ? nullptr : &it->second;
}

const DisplayText* UIControl_LapTimeChart::lapText(int lap, LapField field) const
{
    const LapLineView* v = lineView(lap);
    return v != nullptr ? v->text(field) : nullptr;
}

// Needs no null check on the view, unlike lapText(): the constructor fills all three entries and
// nothing here empties them.
const DisplayText* UIControl_LapTimeChart::bestText(LapChartRules::Best which, LapField field) const
{
    return bestViews_[static_cast<std::size_t>(which)]->text(field);
}

} // namespace velkor::charts
