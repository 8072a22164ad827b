#pragma once

#include "app/FrameInput.h"
#include "model/Constants.h"
#include "model/HubEvent.h"
#include "model/SettingsKeys.h"
#include "model/Telemetry.h"
#include "platform/Scene.h"
#include "screens/LayoutGestures.h"
#include "screens/ScreenServices.h"
#include "screens/Subscriptions.h"

#include <QPointer>

#include <optional>
#include <string>

namespace velkor::platform {
struct MouseEvent;
}

namespace velkor::screens {

/// When a page hears the hub: never, from create to destroy (pages that also work while hidden), or from show "did"
/// to hide "will".
enum class HubRegistration
{
    None,
    FromCreate,
    WhileShown,
};

/// When a page applies its game's view: at the end of create, at show "will" before the synchronous update, or
/// at show "will" after it. Every page also applies it on "InterfaceChange".
enum class ViewTiming
{
    AtCreate,
    ShowBeforeRedraw,
    ShowAfterRedraw,
};

/// How a page differs in the page contract's mechanics.
struct PageTraits
{
    std::string sceneName; ///< its entry in pageDisabled: "vehiclePage", "racePage", "liteHudPage" ...
    std::string logTag;    ///< the scene handlers log `logTag` ":create" ...
    int optionsPageHint = PAGE_CAR;
    bool logsConfigPressed = true;
    HubRegistration hub = HubRegistration::FromCreate;
    ViewTiming viewTiming = ViewTiming::ShowBeforeRedraw;
    /// Asks the hub for one synchronous "DataUpdate" at show "will".
    bool updateAtShow = true;
    /// Re-reads "halfTyreWear" (with its default, stored on the first read) with the other options.
    bool readsHalfTyreWear = false;
    /// Pages with layouts store the index here; they take swipes, signal functions 202 and 203 and the secondary
    /// mouse button while shown. Without one, every touch that misses the page's icons turns the page.
    std::optional<keys::Value> layoutKey;
    /// Fills the frame's touch hook while shown, also without layouts (the page's own touch rule decides).
    bool touchHook = false;
    /// Hears signal functions while shown, also without layouts.
    bool signalsWhileShown = false;
};

/// The page contract every screen of the cycle shares: its tie to the hub over its life, the dispatch of hub
/// events with the disabled gate, the options icon and overlay through the relay, the re-reading of settings (at
/// every show "will" and when an overlay ends), and for pages with layouts the swipe, signal and mouse steps.
/// Everything it hands out that may call back goes through its one subscriptions owner, released at hide or
/// destroy.
///
/// A page derives from it, builds its objects in buildPage() and fills the hooks; the kit runs the scene handlers
/// in the order the pages share and calls the hooks at their places.
class ScreenPage : public platform::Scene
{
public:
    ScreenPage(ScreenServices services, PageTraits traits);
    ~ScreenPage() override;

    void create(const nlohmann::json& params) final;
    void show(platform::ScenePhase phase) final;
    void hide(platform::ScenePhase phase) final;
    void destroy() final;
    void overlayBegan() override {}
    /// Every overlay of the options flow ends here; the page re-reads its settings.
    void overlayEnded(const nlohmann::json& result) override;

    /// The page's hub listener.
    void onDataCallback(const HubEvent& event);
    /// Re-reads the settings (readOptions, then applyOptions), then shows the stored layout.
    void updateOptions();
    /// Shows the options overlay through its relay scene, with the page hint.
    void openOptions();

    // Pages with layouts.
    void nextLayout();
    void prevLayout();
    /// Shows layout 0, 1 or 2 and stores it under the page's layout key.
    void setLayout(int layout);
    /// The touch callback handed to the frame while shown; true consumes the touch.
    bool runtimeTouchHandler(const TouchInput& event);
    void onMouseEvent(const platform::MouseEvent& event);
    /// 202 next layout, 203 previous; every other function is the frame's.
    virtual void processSignalFunc(int func);

    bool sceneVisible() const { return sceneVisible_; }
    int lastLayout() const { return lastLayout_; }
    const LayoutGestures& gestures() const { return gestures_; }
    const PageTraits& traits() const { return traits_; }
    /// True while the page's entry in pageDisabled is set: no telemetry work.
    bool disabled() const;
    const DataCallbackHandle& dataCallback() const { return callback_; }
    const SignalCallbackHandle& signalCallback() const { return signal_; }
    /// What the page holds now (tests count it).
    const Subscriptions& subscriptionsHeld() const { return subs_; }

    /// The session gate of the pages that draw only a running session: true while the model's session runs and
    /// has not ended.
    static bool validSession(const Telemetry& telemetry);

protected:
    /// Builds every object of the page inside view().
    virtual void buildPage() = 0;
    virtual void processUpdate(Telemetry& telemetry) { (void)telemetry; }
    virtual void processInit(Telemetry& telemetry) { (void)telemetry; }
    virtual void processSessionChange(Telemetry& telemetry) { (void)telemetry; }
    /// Applies the selected game's view; pages start from their baseline.
    virtual void setView() {}
    virtual void onInterfaceChange(int interfaceCode)
    {
        (void)interfaceCode;
        setView();
    }
    /// "ResumeFromSuspend".
    virtual void onResume() {}
    /// Re-reads the settings the page keeps; applyOptions follows.
    virtual void readOptions() {}
    /// The page's own effects of the settings, after readOptions.
    virtual void applyOptions() {}
    /// Shows one layout (pages with layouts).
    virtual void showLayout(int layout) { (void)layout; }
    /// The touch rule of a page without layouts that fills the frame's hook (traits().touchHook).
    virtual bool onPageTouch(const TouchInput& event)
    {
        (void)event;
        return false;
    }
    /// Show "will" after updateOptions and before the view step; the others at the end of their phase.
    virtual void willShow() {}
    /// Show "will" once the page counts as visible, right before its synchronous update.
    virtual void becameVisible() {}
    virtual void didShow() {}
    virtual void willHide() {}
    virtual void didHide() {}
    /// Destroys the page's widgets; the kit has left the hub already.
    virtual void destroyPage() {}

    /// The options icon: from show "did" to hide "will" it consumes every touch and opens the options when one ends.
    void setOptionsIcon(platform::DisplayObject* icon) { optionsIcon_ = icon; }

    ScreenServices& services() { return s_; }
    const ScreenServices& services() const { return s_; }
    const FrameContext& globals() const { return s_.globals; }
    Subscriptions& subscriptions() { return subs_; }
    int interfaceCode() const;

private:
    void installShownInput();
    int storedLayout() const;

    ScreenServices s_;
    PageTraits traits_;
    // Declared before the handles: their functions are trampolines of this owner.
    Subscriptions subs_;
    DataCallbackHandle callback_;
    SignalCallbackHandle signal_;
    bool sceneVisible_ = false;
    int lastLayout_ = 0;
    LayoutGestures gestures_;
    QPointer<platform::DisplayObject> optionsIcon_;
};

} // namespace velkor::screens
