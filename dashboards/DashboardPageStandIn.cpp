#include "dashboards/DashboardPageStandIn.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/SettingsKeys.h"
#include "app/TapLabel.h"
#include "app/TimeTexts.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

#include <array>
#include <cmath>

namespace velkor::dashboards {
namespace {

constexpr int kLayouts = 3;

constexpr std::array<PageStandInSpec, 6> kSpecs = {{
    {"vehiclePage", "Vehicle", PAGE_CAR, false, false, false},
    {"racePage", "Race", PAGE_CAR, false, true, true},
    {"liteHudPage", "Lite HUD", PAGE_LITEHUD, true, true, true},
    {"timingPage", "Timing", PAGE_TIMING, false, true, true},
    {"graphPage", "Graphs", PAGE_GRAPH, false, true, false},
    {"mapPage", "Track Map", PAGE_MAP, false, true, true},
}};

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

} // namespace

const PageStandInSpec* pageStandInSpec(std::string_view scene)
{
    for (const PageStandInSpec& spec : kSpecs) {
        if (spec.scene == scene)
            return &spec;
    }
    return nullptr;
}

DashboardPageStandIn::DashboardPageStandIn(AppServices& services, const PageStandInSpec& spec)
    : s_(services), spec_(spec), textFont_(FrameContext::orDefault(services.globals.FONT_TEXT)),
      numericFont_(FrameContext::orDefault(services.globals.FONT_NUMERIC)),
      lapTimesFont_(FrameContext::orDefault(services.globals.FONT_LAPTIMES))
{
    callback_ = makeDataCallback([this](const HubEvent& event) { onHubEvent(event); });
    signal_ = makeSignalCallback([this](int func) { onSignal(func); });
}

DashboardPageStandIn::~DashboardPageStandIn() = default;

void DashboardPageStandIn::create(const nlohmann::json&)
{
    logLine("[" + name() + "]:create");
    const double w = s_.globals.HALF_WIDTH;
    const double h = s_.globals.HALF_HEIGHT;
    auto* title = new platform::DisplayText(
        &view(), s_.display, QString::fromUtf8(spec_.title.data(), qsizetype(spec_.title.size())), textFont_, 40);
    title->setPosition(0, -h + 50);
    title->setColor({0.98, 0.94, 0.2, 1});
    values_ = new platform::DisplayText(&view(), s_.display, QString(), numericFont_, 56);
    values_->setPosition(0, -40);
    values_->setColor({0.96, 0.18, 0.16, 1});
    times_ = new platform::DisplayText(&view(), s_.display, QString(), lapTimesFont_, 36);
    times_->setPosition(0, 50);
    times_->setColor({0.98, 0.94, 0.2, 1});
    layoutText_ = new platform::DisplayText(&view(), s_.display, QString(), textFont_, 22);
    layoutText_->setPosition(0, h - 40);
    options_ = new TapLabel(&view(), s_.display, QStringLiteral("Options"), textFont_, 160, 56, [this] {
        platform::OverlayOptions overlay;
        overlay.modal = true;
        overlay.params = {{"page", spec_.pageHint}};
        manager().showOverlay("loadingOptionsPage", std::move(overlay));
    });
    options_->setPosition(w - 100, -h + 50);
    readSettings();
    redraw(s_.hub.telemetry());
    if (!spec_.callbackWhileShown)
        registerCallback();
}

void DashboardPageStandIn::show(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        view().setPosition(s_.globals.centreX(), s_.globals.centreY());
        return;
    }
    if (spec_.swipeHook) {
        s_.frame.SetRuntimeTouchCallback(
            [](const TouchInput& t) { return std::hypot(t.x - t.xStart, t.y - t.yStart) > SWIPE_DISTANCE; });
    }
    if (spec_.layoutSignals)
        s_.hub.core().addSignalCallback(signal_);
    if (spec_.callbackWhileShown)
        registerCallback();
}

void DashboardPageStandIn::hide(platform::ScenePhase phase)
{
    if (phase != platform::ScenePhase::Will)
        return;
    if (spec_.swipeHook)
        s_.frame.SetRuntimeTouchCallback({});
    if (spec_.layoutSignals)
        s_.hub.core().removeSignalCallback(signal_);
    if (spec_.callbackWhileShown)
        unregisterCallback();
}

void DashboardPageStandIn::destroy()
{
    logLine("[" + name() + "]:destroy");
    s_.hub.core().removeSignalCallback(signal_);
    unregisterCallback();
}

void DashboardPageStandIn::registerCallback()
{
    if (!s_.hub.core().dataCallbacks().contains(callback_))
        s_.hub.core().addCallback(callback_, name());
}

void DashboardPageStandIn::unregisterCallback()
{
    if (s_.hub.core().dataCallbacks().contains(callback_))
        s_.hub.core().removeCallback(callback_, name());
}

void DashboardPageStandIn::overlayBegan()
{
    logLine("[" + name() + "]:overlayBegan");
}

void DashboardPageStandIn::overlayEnded(const nlohmann::json&)
{
    logLine("[" + name() + "]:overlayEnded");
    readSettings();
}

void DashboardPageStandIn::readSettings()
{
    useMph_ = s_.app.config.isOn(keys::UseMph);
}

void DashboardPageStandIn::onSignal(int func)
{
    if (func != SIGNAL_NEXT_LAYOUT && func != SIGNAL_PREV_LAYOUT)
        return;
    layout_ = func == SIGNAL_NEXT_LAYOUT ? layout_ % kLayouts + 1 : (layout_ + kLayouts - 2) % kLayouts + 1;
    layoutText_->setText(QStringLiteral("Layout %1").arg(layout_));
}

void DashboardPageStandIn::onHubEvent(const HubEvent& event)
{
    const Telemetry* t = event.telemetry();
    if (t == nullptr || !(event.is(EVENT_DATA_INIT) || event.is(EVENT_DATA_UPDATE)))
        return;
    if (s_.globals.isPageDisabled(name()))
        return;
    ++updates_;
    redraw(*t);
}

void DashboardPageStandIn::redraw(const Telemetry& telemetry)
{
    const Telemetry* t = &telemetry;
    const std::string gear = t->gear < 0 ? "R" : t->gear == 0 ? "N" : std::to_string(t->gear);
    values_->setText(text(std::to_string(t->speed) + (useMph_ ? " mph  " : " km/h  ") + gear));
    times_->setText(text("Lap " + std::to_string(t->lap) + "  " + GLOBALFUNC_msToTimeStr(t->curTime) + "  Last " +
                         GLOBALFUNC_msToTimeStr(t->lastLap) + "  Left " + GLOBALFUNC_msToEventTimeStr(t->timeLeft)));
    layoutText_->setText(spec_.layoutSignals ? QStringLiteral("Layout %1").arg(layout_) : QString());
}

} // namespace velkor::dashboards
