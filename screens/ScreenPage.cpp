/*
 * Runs the shared life of a page and calls the derived page's hooks at fixed points. Create builds
 * the objects, each show re-reads the settings and may pull one telemetry update before input is
 * installed at "did", and hide "will" drops that input again. Hub events enter through
 * onDataCallback, which picks the hook; swipes, signals and mouse releases end in setLayout, which
 * shows and stores the index. The traits decide which of these steps a page takes.
 */
#include "screens/ScreenPage.h"

#include "app/ConfigManager.h"
#include "app/Frame.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/Units.h"
#include "model/TelemetryHub.h"
#include "platform/DisplayObject.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"

namespace velkor::screens {

using platform::ScenePhase;

ScreenPage::ScreenPage(ScreenServices services, PageTraits traits) : s_(std::move(services)), traits_(std::move(traits))
{
    // The handles stay the same over the page's life, so the hub recognises them; what they call is the owner's
    // trampoline, which goes quiet at destroy.
    callback_ = makeDataCallback(
        subs_.guard<void(const HubEvent&)>(Until::Destroy, [this](const HubEvent& event) { onDataCallback(event); }));
    signal_ = makeSignalCallback(subs_.guard<void(int)>(Until::Destroy, [this](int func) { processSignalFunc(func); }));
}

ScreenPage::~ScreenPage() = default;

void ScreenPage::create(const nlohmann::json& params)
{
    (void)params;
    logLine(traits_.logTag + ":create");
    buildPage();
    if (traits_.viewTiming == ViewTiming::AtCreate)
        setView();
    // Registered last, so the hub cannot call into a page whose objects are not built yet.
    if (traits_.hub == HubRegistration::FromCreate)
        subs_.hub(Until::Destroy, s_.hub, callback_, traits_.sceneName);
}

void ScreenPage::show(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine(traits_.logTag + ":willShow");
        view().setPosition(globals().centreX(), globals().centreY());
        // The settings may have changed while the page was hidden, so they are read before the
        // hooks and the update that follow.
        updateOptions();
        willShow();
        if (traits_.viewTiming == ViewTiming::ShowBeforeRedraw)
            setView();
        sceneVisible_ = true;
        becameVisible();
        // Passing the callback directly fills a WhileShown page here, although it joins the hub
        // only at "did".
        if (traits_.updateAtShow)
            s_.hub.getTelemetryUpdate(callback_);
        if (traits_.viewTiming == ViewTiming::ShowAfterRedraw)
            setView();
        return;
    }
    logLine(traits_.logTag + ":didShow");
    if (optionsIcon_) {
        subs_.touch(Until::Hide, optionsIcon_, [this](platform::TouchEvent& event) {
            if (event.phase == platform::TouchPhase::Ended)
                openOptions();
            return true;
        });
    }
    didShow();
    installShownInput();
    if (traits_.hub == HubRegistration::WhileShown)
        subs_.hub(Until::Hide, s_.hub, callback_, traits_.sceneName);
}

void ScreenPage::hide(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine(traits_.logTag + ":willHide");
        // Input and WhileShown hub events stop before willHide runs, while sceneVisible_ stays
        // true until "did".
        subs_.releaseShown();
        willHide();
        return;
    }
    logLine(traits_.logTag + ":didHide");
    sceneVisible_ = false;
    didHide();
}

void ScreenPage::destroy()
{
    logLine(traits_.logTag + ":destroy");
    // Entries go in ascending id order, so the two guarded callbacks made in the constructor fall
    // silent before the hub registration is removed. destroyPage comes after that, so no hub event
    // reaches widgets that are being destroyed.
    subs_.releaseAll();
    destroyPage();
}

void ScreenPage::overlayEnded(const nlohmann::json& result)
{
    (void)result;
    updateOptions();
}

bool ScreenPage::disabled() const
{
    return globals().isPageDisabled(traits_.sceneName);
}

int ScreenPage::interfaceCode() const
{
    return s_.frame.GetInterface();
}

bool ScreenPage::validSession(const Telemetry& telemetry)
{
    return telemetry.sessionRunning && !telemetry.sessionEnded;
}

void ScreenPage::onDataCallback(const HubEvent& event)
{
    // Resume and interface changes need no telemetry and pass the disabled gate, so a disabled
    // page still follows the selected interface.
    if (event.is(EVENT_RESUME_FROM_SUSPEND)) {
        onResume();
        return;
    }
    if (event.is(EVENT_INTERFACE_CHANGE)) {
        if (const std::optional<int> code = event.number())
            onInterfaceChange(*code);
        return;
    }
    // The events below need telemetry. The disabled gate holds back update and init but not a
    // session change.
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

void ScreenPage::updateOptions()
{
    readOptions();
    applyOptions();
    // Comes last so that showLayout finds the new settings applied. setLayout writes the value
    // back, which also replaces an invalid stored one with 0.
    if (traits_.layoutKey)
        setLayout(storedLayout());
}

void ScreenPage::openOptions()
{
    if (traits_.logsConfigPressed)
        logLine("config pressed");
    platform::OverlayOptions overlay;
    overlay.modal = true;
    overlay.params = {{"page", traits_.optionsPageHint}};
    s_.scenes.showOverlay(std::string(scenes::LoadingOptionsPage), std::move(overlay));
}

void ScreenPage::nextLayout()
{
    setLayout(LayoutGestures::nextLayout(lastLayout_));
}

void ScreenPage::prevLayout()
{
    setLayout(LayoutGestures::prevLayout(lastLayout_));
}

void ScreenPage::setLayout(int layout)
{
    // Without a layout key a step has no effect, so a page that hears signals but has no layouts
    // can leave processSignalFunc as it is.
    if (!traits_.layoutKey || layout < 0 || layout > 2)
        return;
    showLayout(layout);
    lastLayout_ = layout;
    // Stored at every call, also when unchanged: the setting always holds what is shown.
    s_.config.setValue(*traits_.layoutKey, layout);
}

int ScreenPage::storedLayout() const
{
    // Unset reads the key's default; any stored value other than 1 or 2 shows layout 0.
    const nlohmann::json value = s_.config.getValue(*traits_.layoutKey);
    // Compared as a double, so 2.0 gives 2, while 1.5, 7 or the text "1" fall through to the log
    // line and 0.
    if (value.is_number()) {
        const double layout = value.get<double>();
        if (layout == 1 || layout == 2)
            return static_cast<int>(layout);
        if (layout == 0)
            return 0;
    }
    logLine("[" + traits_.sceneName + "] stored layout " + value.dump() + " is not 0 to 2; showing 0");
    return 0;
}

bool ScreenPage::runtimeTouchHandler(const TouchInput& event)
{
    // onPageTouch is asked only on pages without layouts; with layouts the gesture result alone
    // decides what is consumed.
    if (!traits_.layoutKey)
        return onPageTouch(event);
    const GestureResult result = gestures_.onTouch(event);
    if (result.step == LayoutStep::Next)
        nextLayout();
    else if (result.step == LayoutStep::Previous)
        prevLayout();
    return result.consumed;
}

void ScreenPage::onMouseEvent(const platform::MouseEvent& event)
{
    if (gestures_.onMouse(event.secondaryDown) == LayoutStep::Next)
        nextLayout();
}

void ScreenPage::processSignalFunc(int func)
{
    if (func == SIGNAL_NEXT_LAYOUT)
        nextLayout();
    else if (func == SIGNAL_PREV_LAYOUT)
        prevLayout();
}

// Everything installed here lasts until hide "will", so each show "did" has to install it again.
void ScreenPage::installShownInput()
{
    const bool layouts = traits_.layoutKey.has_value();
    if (layouts || traits_.touchHook) {
        subs_.touchHook(Until::Hide, s_.frame, [this](const TouchInput& event) { return runtimeTouchHandler(event); });
    }
    if (layouts && globals().platform.isDesktop()) {
        subs_.mouse(Until::Hide, s_.input, [this](const platform::MouseEvent& event) { onMouseEvent(event); });
    }
    if (layouts || traits_.signalsWhileShown)
        subs_.signal(Until::Hide, s_.hub, signal_);
}

} // namespace velkor::screens
