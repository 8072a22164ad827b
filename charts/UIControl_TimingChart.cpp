/*
 * Connects TimingChartRules, which holds the chart's state, to the display objects that show it.
 * Calls for new data, touches, mode changes and resets go to rules_ first, and sync() then brings
 * the line views, the three changing titles and the scroll offset into step with it. Callbacks
 * that the rules start on the clock end in sync() too. A new method that changes what the rules
 * would show must do the same, or the screen stays behind until the next sync.
 */
#include "charts/UIControl_TimingChart.h"

#include "base/Log.h"
#include "charts/rules/TimingExport.h"
#include "model/Telemetry.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/Input.h"
#include "platform/TimeSource.h"
#include "widgets/WidgetSupport.h"

namespace velkor::charts {

using platform::Color;
using platform::DisplayRect;
using platform::DisplayText;

namespace {

// Gap between a column's edge and its title, and also the amount by which fitHeader() narrows the
// room for a title.
constexpr double kInset = 8;

/// The titles of construction; the status column has none.
constexpr std::array<const char*, kTimingColumnCount> kTitles{"Pos",      "Name",     "Lap",      "Best", "Gap",
                                                              "Sector 1", "Sector 2", "Sector 3", ""};

// Translates the platform's touch phase into the one the rules understand. A value outside the
// four cases gives nothing, and handleTouch() then reports the touch as not handled without
// involving the rules.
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

// Decides both the anchor and the edge a title is placed from. buildHeader() asks it for both,
// since a left anchor at the right edge would push the title out of its column.
bool leftAligned(TimingColumn c)
{
    return c == TimingColumn::Name || c == TimingColumn::Laps;
}

} // namespace

UIControl_TimingChart* UIControl_TimingChart::create(platform::DisplayGroup* parent, const ChartContext& ctx,
                                                     double baseX, double baseY, double baseWidth, double baseHeight)
{
    if (!widgets::hasParentGroup(parent, "UIControl_TimingChart"))
        return nullptr;
    return new UIControl_TimingChart(parent, ctx, baseX, baseY, baseWidth, baseHeight);
}

UIControl_TimingChart::UIControl_TimingChart(platform::DisplayGroup* parent, const ChartContext& ctx, double baseX,
                                             double baseY, double baseWidth, double baseHeight)
    : DisplayGroup(parent), ctx_(ctx), baseX_(baseX), baseY_(baseY), baseWidth_(baseWidth), baseHeight_(baseHeight),
      columns_(timingChartColumns(baseX, baseWidth)),
      rules_(TimingChartDeps{[&time = ctx.time] { return time.nowMs(); },
                             [this](std::int64_t delayMs, std::function<void()> fn) -> std::uint64_t {
                                 // The rules know nothing of the display, so their delayed
                                 // function is wrapped to redraw after it has run. The wrapper
                                 // uses this chart, so it must not fire once the chart is gone.
                                 return ctx_.time.start(delayMs, [this, fn = std::move(fn)] {
                                     fn();
                                     sync();
                                 });
                             },
                             [&time = ctx.time](std::uint64_t id) { time.cancel(id); }},
             baseHeight, maxNameChars(columns_[static_cast<std::size_t>(TimingColumn::Name)].width))
{
    // The faint band behind the sectors and the status lies in this, the lowest of the three groups.
    const TimingColumnSpan& s1 = columns_[static_cast<std::size_t>(TimingColumn::S1)];
    const TimingColumnSpan& status = columns_[static_cast<std::size_t>(TimingColumn::Status)];
    // The rectangle is given by its centre and size: with the first sector starting at 500 and the
    // status column ending at 800, the centre is 650 and the width 300.
    auto* band = new DisplayRect(this, (s1.left + status.right()) / 2, baseY_ + baseHeight_ / 2,
                                 status.right() - s1.left, baseHeight_);
    band->setFillColor({palette::Yellow.r, palette::Yellow.g, palette::Yellow.b, 0.1});
    // The order from here on matters. The surface joins the parent before the header layer, which
    // keeps the header above the scrolling lines. The surface, the icon sheet and the header
    // titles must all exist before sync(), which uses them.
    surface_ = std::make_unique<PlotSurface>(parent, QRectF(baseX_, baseY_, baseWidth_, baseHeight_));
    vLinesLayer_ = new platform::DisplayGroup(parent);
    statusSheet_ = ctx_.display.loadSheet(QStringLiteral("statusIcons.png"));
    buildHeader();
    sync();
}

UIControl_TimingChart::~UIControl_TimingChart() = default;

// Fills the fixed top strip, one line height tall; lineCentre() starts the first timing line just
// below it.
void UIControl_TimingChart::buildHeader()
{
    auto* bar =
        new DisplayRect(vLinesLayer_, baseX_ + baseWidth_ / 2, baseY_ + kLineHeight / 2, baseWidth_, kLineHeight);
    bar->setFillGradient({Color::grey(0.42), Color::grey(0.16), platform::Gradient::Direction::Down});
    for (std::size_t i = 0; i < kTitles.size(); ++i) {
        // The skipped column keeps a null entry in headers_, which headerText() hands on to its
        // caller.
        if (*kTitles[i] == '\0')
            continue;
        const auto column = static_cast<TimingColumn>(i);
        const TimingColumnSpan& c = columns_[i];
        auto* title = new DisplayText(vLinesLayer_, ctx_.display, QString::fromLatin1(kTitles[i]), ctx_.fonts.text, 20);
        title->setAnchor(leftAligned(column) ? 0 : 1, 0.5);
        title->setPosition(leftAligned(column) ? c.left + kInset : c.right() - kInset, baseY_ + kLineHeight / 2);
        headers_[i] = title;
        fitHeader(title, column);
    }
    for (const TimingColumnSpan& c : columns_) {
        auto* frame =
            new DisplayRect(vLinesLayer_, c.left + c.width / 2, baseY_ + baseHeight_ / 2, c.width, baseHeight_);
        // The fill is fully transparent because the frames lie above the timing lines and would
        // otherwise cover them.
        frame->setFillColor({0, 0, 0, 0});
        frame->setStrokeColor({0.5, 0.5, 0.5, 0.6});
        frame->setStrokeWidth(1);
    }
}

// Squeezes a title horizontally when it is too wide for its column, and never stretches it. In a
// column 80 wide the room is 72, so a title 90 wide is scaled to 0.8, while one 60 wide stays at
// 1.
void UIControl_TimingChart::fitHeader(DisplayText* title, TimingColumn column)
{
    const double fit = columns_[static_cast<std::size_t>(column)].width - kInset;
    // Clears the scale left by an earlier, longer title, so a shorter one returns to its normal
    // width.
    title->setXScale(1);
    const double natural = title->naturalWidth();
    // Without the test on fit, a column of 8 or less would give a zero or negative scale.
    if (natural > fit && fit > 0)
        title->setXScale(fit / natural);
}

// Makes the display match the rules and can be called at any time after construction. A view is
// built the first time the rules have a line for its position, updated on later passes, and
// removed when the rules have none.
void UIControl_TimingChart::sync()
{
    for (int p = 1; p <= TimingChartRules::kLines; ++p) {
        std::unique_ptr<TimingLineView>& view = views_[static_cast<std::size_t>(p - 1)];
        const TimingLine* line = rules_.line(p);
        if (line == nullptr) {
            if (view) {
                // The view is told to remove its display objects before the view itself is
                // deleted.
                view->remove();
                view.reset();
            }
            continue;
        }
        if (!view)
            view =
                std::make_unique<TimingLineView>(&surface_->content(), ctx_, statusSheet_, columns_, p, lineCentre(p));
        view->apply(*line);
    }
    if (rules_.takeTitlesChanged()) {
        // The order must match modeTitles(), as the same index reads both. Each of these columns
        // also needs a title in kTitles, because its headers_ entry is used without a null check.
        const std::array<TimingColumn, 3> columns{TimingColumn::Laps, TimingColumn::LapTime, TimingColumn::Gap};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            DisplayText* title = headers_[static_cast<std::size_t>(columns[i])];
            title->setText(QString::fromStdString(rules_.modeTitles()[i]));
            // The new text may be wider or narrower than the old one, so its scale is worked out
            // again.
            fitHeader(title, columns[i]);
        }
    }
    if (surface_->offsetY() != rules_.scrollOffset())
        surface_->setOffset(0, rules_.scrollOffset());
}

void UIControl_TimingChart::setDisplayMode(int mode)
{
    rules_.setDisplayMode(mode);
    sync();
}

void UIControl_TimingChart::setDisplayModeChangedCallback(std::function<void(int)> callback)
{
    rules_.setDisplayModeChangedCallback(std::move(callback));
}

// Does not sync, so the screen stays as it is until a later call draws. The telemetry argument is
// not used.
void UIControl_TimingChart::processInit(Telemetry* /*telemetry*/)
{
    rules_.processInit();
}

void UIControl_TimingChart::update(Telemetry* telemetry)
{
    if (telemetry == nullptr)
        return;
    rules_.update(*telemetry);
    sync();
}

void UIControl_TimingChart::reset()
{
    rules_.reset();
    sync();
}

// The line views are taken down by sync(), once the rules no longer give any lines. The header
// layer and the surface are not touched here.
void UIControl_TimingChart::destroy()
{
    rules_.destroy();
    sync();
}

void UIControl_TimingChart::enableTouchHandler()
{
    if (touchListener_ != 0 || ctx_.input == nullptr)
        return;
    touchListener_ = ctx_.input->addTouchListener([this, alive = std::weak_ptr<int>(alive_)](platform::TouchEvent& e) {
        return !alive.expired() && handleTouch(e);
    });
    logLine("[TIMING PAGE] LiveTimingChart - touch handler ENABLED");
}

void UIControl_TimingChart::disableTouchHandler()
{
    if (touchListener_ == 0 || ctx_.input == nullptr)
        return;
    ctx_.input->removeTouchListener(touchListener_);
    touchListener_ = 0;
    logLine("[TIMING PAGE] LiveTimingChart - touch handler DISABLED");
}

bool UIControl_TimingChart::handleTouch(const platform::TouchEvent& event)
{
    const std::optional<GesturePhase> phase = gesturePhase(event.phase);
    if (!phase)
        return false;
    const bool handled = rules_.touch(*phase, event.id, event.x, event.y);
    // Runs even when the touch was not handled, since the rules may have changed their state while
    // looking at it.
    sync();
    return handled;
}

// Gives an empty date when there is no delivery, so the e-mail summary can still be built without
// one.
std::string UIControl_TimingChart::exportDate() const
{
    return ctx_.delivery != nullptr ? ctx_.delivery->localTime("%c") : std::string();
}

std::string UIControl_TimingChart::getSessionInfoForEmail() const
{
    return timingSessionSummary(rules_.exportFacts(), exportDate());
}

void UIControl_TimingChart::saveStatsToClipboard(std::string_view statsFormat)
{
    // This also covers a missing delivery: ctx_.delivery is used further down without another
    // check, so the call must give no format when it is null.
    const std::optional<ExportFormat> format = exportFormatFor(statsFormat, ctx_.delivery, "LiveTimingChart");
    if (!format)
        return;
    Telemetry* telemetry = rules_.lastTelemetry();
    if (telemetry == nullptr)
        return;
    const std::string text =
        timingLeaderboardExport(rules_.exportFacts(), rules_.sessionBest().lap, *telemetry, *format, exportDate());
    // Asked once and kept, so the log lines before and after the delivery appear as a pair or not
    // at all.
    const bool clipboard = ctx_.delivery->deliversToClipboard();
    if (clipboard)
        logLine("LiveTimingChart -> BEFORE Exporting results to Clipboard");
    ctx_.delivery->deliver(kTimingExport, text, extensionOf(*format));
    if (clipboard)
        logLine("LiveTimingChart -> AFTER Exporting results to Clipboard");
}

// Positions count from 1. Null means a position out of range or one that has no view at the
// moment.
const TimingLineView* UIControl_TimingChart::lineView(int position) const
{
    if (position < 1 || position > TimingChartRules::kLines)
        return nullptr;
    return views_[static_cast<std::size_t>(position - 1)].get();
}

const DisplayText* UIControl_TimingChart::lineText(int position, TimingField field) const
{
    const TimingLineView* v = lineView(position);
    return v != nullptr ? v->text(field) : nullptr;
}

const DisplayText* UIControl_TimingChart::headerText(TimingColumn column) const
{
    return headers_[static_cast<std::size_t>(column)];
}

} // namespace velkor::charts
