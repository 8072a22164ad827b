/*
 * Draws a small page of live telemetry texts and steps through three numbered layouts. `buildPage`
 * makes the texts that `redraw` later fills, so it has to run before an update or a layout signal
 * arrives. Updates and inits take the same path: count, then rewrite the texts from the telemetry
 * passed in.
 */
#include "dashboards/DashboardPageStandIn.h"

#include "app/ConfigManager.h"
#include "app/FrameContext.h"
#include "app/TapLabel.h"
#include "base/Log.h"
#include "base/TimeTexts.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayText.h"

#include <cmath>

namespace velkor::dashboards {
namespace {

constexpr int kLayouts = 3;

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

DashboardPageStandIn::DashboardPageStandIn(AppServices& services, const screens::PageTraits& traits, std::string title)
    : ScreenPage(screens::screenServices(services), traits), title_(std::move(title)),
      textFont_(FrameContext::orDefault(services.globals.FONT_TEXT)),
      numericFont_(FrameContext::orDefault(services.globals.FONT_NUMERIC)),
      lapTimesFont_(FrameContext::orDefault(services.globals.FONT_LAPTIMES))
{}

DashboardPageStandIn::~DashboardPageStandIn() = default;

void DashboardPageStandIn::buildPage()
{
    // Positions are measured from the middle of the stage, with y growing downwards: `-h + 50` is
    // 50 below the top edge and `h - 40` is 40 above the bottom one.
    const double w = globals().HALF_WIDTH;
    const double h = globals().HALF_HEIGHT;
    const platform::DisplayContext& display = services().display;
    auto* title = new platform::DisplayText(&view(), display, QString::fromStdString(title_), textFont_, 40);
    title->setPosition(0, -h + 50);
    title->setColor({0.98, 0.94, 0.2, 1});
    values_ = new platform::DisplayText(&view(), display, QString(), numericFont_, 56);
    values_->setPosition(0, -40);
    values_->setColor({0.96, 0.18, 0.16, 1});
    times_ = new platform::DisplayText(&view(), display, QString(), lapTimesFont_, 36);
    times_->setPosition(0, 50);
    times_->setColor({0.98, 0.94, 0.2, 1});
    layoutText_ = new platform::DisplayText(&view(), display, QString(), textFont_, 22);
    layoutText_->setPosition(0, h - 40);
    options_ = new TapLabel(&view(), display, QStringLiteral("Options"), textFont_, 160, 56, [this] { openOptions(); });
    options_->setPosition(w - 100, -h + 50);
    // The unit must be read before the first redraw, or the speed would be labelled km/h whatever
    // the setting says.
    readOptions();
    redraw(services().hub.telemetry());
}

void DashboardPageStandIn::overlayBegan()
{
    logLine("[" + name() + "]:overlayBegan");
}

void DashboardPageStandIn::overlayEnded(const nlohmann::json& result)
{
    logLine("[" + name() + "]:overlayEnded");
    ScreenPage::overlayEnded(result);
}

void DashboardPageStandIn::readOptions()
{
    useMph_ = services().config.isOn(keys::UseMph);
}

bool DashboardPageStandIn::onPageTouch(const TouchInput& t)
{
    // Reports whether the touch is a swipe, by straight-line distance. A move of 30 by 30 is about
    // 42.4 and counts; 24 by 32 is exactly 40 and does not.
    return std::hypot(t.x - t.xStart, t.y - t.yStart) > SWIPE_DISTANCE;
}

void DashboardPageStandIn::processSignalFunc(int func)
{
    if (func != SIGNAL_NEXT_LAYOUT && func != SIGNAL_PREV_LAYOUT)
        return;
    // Layouts run from 1 to 3 and wrap both ways. Next from 3 gives 3 % 3 + 1 = 1; previous from 1
    // gives (1 + 3 - 2) % 3 + 1 = 3. Adding `kLayouts` before the subtraction keeps the remainder
    // from going negative.
    layout_ = func == SIGNAL_NEXT_LAYOUT ? layout_ % kLayouts + 1 : (layout_ + kLayouts - 2) % kLayouts + 1;
    layoutText_->setText(QStringLiteral("Layout %1").arg(layout_));
}

void DashboardPageStandIn::processUpdate(Telemetry& telemetry)
{
    ++updates_;
    redraw(telemetry);
}

void DashboardPageStandIn::processInit(Telemetry& telemetry)
{
    ++updates_;
    redraw(telemetry);
}

void DashboardPageStandIn::redraw(const Telemetry& telemetry)
{
    const Telemetry* t = &telemetry;
    // A negative gear is reverse and 0 is neutral.
    const std::string gear = t->gear < 0 ? "R" : t->gear == 0 ? "N" : std::to_string(t->gear);
    values_->setText(text(std::to_string(t->speed) + (useMph_ ? " mph  " : " km/h  ") + gear));
    times_->setText(text("Lap " + std::to_string(t->lap) + "  " + GLOBALFUNC_msToTimeStr(t->curTime) + "  Last " +
                         GLOBALFUNC_msToTimeStr(t->lastLap) + "  Left " + GLOBALFUNC_msToEventTimeStr(t->timeLeft)));
    // Pages that take no signals while shown cannot step layouts, so their layout line stays
    // empty.
    layoutText_->setText(traits().signalsWhileShown ? QStringLiteral("Layout %1").arg(layout_) : QString());
}

} // namespace velkor::dashboards
