#include "dashboards/DashboardPage.h"

#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/Units.h"
#include "dashboards/PageRules.h"
#include "model/TelemetryHub.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"

namespace velkor::dashboards {

using platform::ScenePhase;

DashboardPage::DashboardPage(DashboardServices services, PageTraits traits)
    : s_(std::move(services)), traits_(std::move(traits)), lAudio_Beep_(s_.globals.AUDIO_HANDLES.beepSoundA),
      alive_(std::make_shared<DashboardPage*>(this))
{
    // Every hook handed out reaches the page only while it lives: the app's parts may be gone before the scene
    // manager frees its scenes, so the page never reaches back into them from its destructor.
    callback_ = makeDataCallback([alive = weakSelf()](const HubEvent& event) {
        if (const auto page = alive.lock())
            (*page)->onDataCallback(event);
    });
    signal_ = makeSignalCallback([alive = weakSelf()](int func) {
        if (const auto page = alive.lock())
            (*page)->processSignalFunc(func);
    });
}

DashboardPage::~DashboardPage() = default;

void DashboardPage::create(const nlohmann::json& params)
{
    (void)params;
    logLine(traits_.logTag + ":create");
    buildPage();
    if (traits_.viewTiming == ViewTiming::AtCreate)
        setView();
    if (traits_.hub == HubRegistration::FromCreate)
        s_.hub.addCallback(callback_, traits_.sceneName);
}

void DashboardPage::show(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine(traits_.logTag + ":willShow");
        view().setPosition(globals().centreX(), globals().centreY());
        updateOptions();
        willShow();
        if (traits_.viewTiming == ViewTiming::ShowBeforeRedraw)
            setView();
        sceneVisible_ = true;
        lBeepChannel_ = 0;
        if (traits_.updateAtShow)
            s_.hub.getTelemetryUpdate(callback_);
        if (traits_.viewTiming == ViewTiming::ShowAfterRedraw)
            setView();
        return;
    }
    logLine(traits_.logTag + ":didShow");
    addOptionsListener();
    didShow();
    if (traits_.layoutKey)
        installLayoutInput();
    if (traits_.hub == HubRegistration::WhileShown)
        s_.hub.addCallback(callback_, traits_.sceneName);
}

void DashboardPage::hide(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine(traits_.logTag + ":willHide");
        removeOptionsListener();
        removeLayoutInput();
        willHide();
        if (traits_.hub == HubRegistration::WhileShown && s_.hub.dataCallbacks().contains(callback_))
            s_.hub.removeCallback(callback_, traits_.sceneName);
        return;
    }
    logLine(traits_.logTag + ":didHide");
    sceneVisible_ = false;
    didHide();
}

void DashboardPage::destroy()
{
    logLine(traits_.logTag + ":destroy");
    if (s_.hub.dataCallbacks().contains(callback_))
        s_.hub.removeCallback(callback_, traits_.sceneName);
    removeOptionsListener();
    removeLayoutInput();
    destroyPage();
}

void DashboardPage::overlayEnded(const nlohmann::json& result)
{
    (void)result;
    updateOptions();
}

bool DashboardPage::disabled() const
{
    return globals().isPageDisabled(traits_.sceneName);
}

int DashboardPage::interfaceCode() const
{
    return s_.frame.GetInterface();
}

widgets::WidgetContext DashboardPage::widgetContext() const
{
    const FrameContext& g = globals();
    const widgets::WidgetFonts fonts{FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
                                     FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
    return widgets::WidgetContext{s_.display, fonts, g.STAGE_WIDTH,
                                  [&frame = s_.frame] { return frame.GetInterface(); }, &s_.config};
}

void DashboardPage::onDataCallback(const HubEvent& event)
{
    if (event.is(EVENT_RESUME_FROM_SUSPEND)) {
        lBeepChannel_ = 0;
        return;
    }
    if (event.is(EVENT_INTERFACE_CHANGE)) {
        if (const std::optional<int> code = event.number())
            onInterfaceChange(*code);
        return;
    }
    Telemetry* telemetry = event.telemetry();
    if (telemetry == nullptr)
        return;
    if (event.is(EVENT_DATA_UPDATE)) {
        if (!disabled())
            processUpdate(*telemetry);
    } else if (event.is(EVENT_DATA_INIT)) {
        if (!disabled())
            processInit(*telemetry);
    } else if (event.is(EVENT_SESSION_CHANGE)) {
        processSessionChange(*telemetry);
    }
}

void DashboardPage::updateOptions()
{
    ConfigManager& config = s_.config;
    PageOptions o;
    o.useMph = config.isOn(keys::UseMph);
    o.useDegF = config.isOn(keys::UseDegF);
    o.useBar = config.isOn(keys::UseBar);
    if (traits_.readsHalfTyreWear)
        o.halfTyreWear = config.isOn(keys::HalfTyreWear);
    o.hideShiftIndicator = config.isOn(keys::HideShiftIndicator);
    o.enableShiftBeep = config.isOn(keys::EnableShiftBeep);
    o.shiftBeepSoundB = config.isOn(keys::ShiftBeepSoundB);
    o.tyreBand = tyreBand(o.useDegF);
    o.brakeBand = brakeBand(interfaceCode(), o.useDegF);
    o.speedUnit = speedUnitText(o.useMph);
    o.tempSymbol = globals().degreeSymbol + (o.useDegF ? "F" : "C");
    options_ = std::move(o);
    const AudioHandles& beeps = globals().AUDIO_HANDLES;
    lAudio_Beep_ = options_.shiftBeepSoundB ? beeps.beepSoundB : beeps.beepSoundA;
    applyOptions();
    if (traits_.layoutKey)
        setLayout(storedLayout());
}

void DashboardPage::openOptions()
{
    if (traits_.logsConfigPressed)
        logLine("config pressed");
    platform::OverlayOptions overlay;
    overlay.modal = true;
    overlay.params = {{"page", traits_.optionsPageHint}};
    s_.scenes.showOverlay(std::string(scenes::LoadingOptionsPage), std::move(overlay));
}

void DashboardPage::shiftBeep(const Telemetry& telemetry, bool redShift)
{
    if (!redShift || !sceneVisible_ || !options_.enableShiftBeep || lBeepChannel_ != 0 ||
        !beepAllowedByModel(telemetry))
        return;
    auto channel = std::make_shared<int>(0);
    *channel = s_.sounds.play(lAudio_Beep_, [alive = weakSelf(), channel](bool) {
        if (const auto page = alive.lock())
            (*page)->audioBeepComplete(*channel);
    });
    lBeepChannel_ = *channel;
}

void DashboardPage::audioBeepComplete(int channel)
{
    // Only the beep now playing frees the channel: a late completion of a beep from before a show or a resume
    // would otherwise let two beeps overlap.
    if (channel == lBeepChannel_)
        lBeepChannel_ = 0;
}

void DashboardPage::nextLayout()
{
    setLayout(LayoutGestures::nextLayout(lastLayout_));
}

void DashboardPage::prevLayout()
{
    setLayout(LayoutGestures::prevLayout(lastLayout_));
}

void DashboardPage::setLayout(int layout)
{
    if (!traits_.layoutKey || layout < 0 || layout > 2)
        return;
    showLayout(layout);
    lastLayout_ = layout;
    if (s_.config.getValue(*traits_.layoutKey) != nlohmann::json(layout))
        s_.config.setValue(*traits_.layoutKey, layout);
}

int DashboardPage::storedLayout() const
{
    const keys::Value& key = *traits_.layoutKey;
    const nlohmann::json value = s_.config.getValue(key);
    const int fallback = key.fallback.get<int>();
    const std::optional<int> layout = value.is_number() ? checkedFloor(value.get<double>()) : std::nullopt;
    if (!layout || *layout < 0 || *layout > 2) {
        logLine("[" + traits_.sceneName + "] stored layout " + value.dump() + " is not 0 to 2; showing " +
                std::to_string(fallback));
        return fallback;
    }
    return *layout;
}

bool DashboardPage::runtimeTouchHandler(const TouchInput& event)
{
    const GestureResult result = gestures_.onTouch(event);
    if (result.step == LayoutStep::Next)
        nextLayout();
    else if (result.step == LayoutStep::Previous)
        prevLayout();
    return result.consumed;
}

void DashboardPage::onMouseEvent(const platform::MouseEvent& event)
{
    if (gestures_.onMouse(event.secondaryDown) == LayoutStep::Next)
        nextLayout();
}

void DashboardPage::processSignalFunc(int func)
{
    if (func == SIGNAL_NEXT_LAYOUT)
        nextLayout();
    else if (func == SIGNAL_PREV_LAYOUT)
        prevLayout();
}

void DashboardPage::installLayoutInput()
{
    s_.frame.SetRuntimeTouchCallback([alive = weakSelf()](const TouchInput& event) {
        const auto page = alive.lock();
        return page && (*page)->runtimeTouchHandler(event);
    });
    if (globals().platform.isDesktop()) {
        mouseListener_ = s_.input.addMouseListener([alive = weakSelf()](const platform::MouseEvent& event) {
            if (const auto page = alive.lock())
                (*page)->onMouseEvent(event);
        });
    }
    s_.hub.addSignalCallback(signal_);
    layoutInputInstalled_ = true;
}

void DashboardPage::removeLayoutInput()
{
    if (!layoutInputInstalled_)
        return;
    s_.frame.SetRuntimeTouchCallback({});
    if (mouseListener_ != 0)
        s_.input.removeMouseListener(mouseListener_);
    mouseListener_ = 0;
    s_.hub.removeSignalCallback(signal_);
    layoutInputInstalled_ = false;
}

void DashboardPage::addOptionsListener()
{
    if (!optionsIcon_ || optionsListener_ != 0)
        return;
    optionsListener_ = optionsIcon_->addTouchListener([this](platform::TouchEvent& event) {
        if (event.phase == platform::TouchPhase::Ended)
            openOptions();
        return true;
    });
}

void DashboardPage::removeOptionsListener()
{
    if (optionsIcon_ && optionsListener_ != 0)
        optionsIcon_->removeTouchListener(optionsListener_);
    optionsListener_ = 0;
}

} // namespace velkor::dashboards
