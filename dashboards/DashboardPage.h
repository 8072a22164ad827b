#pragma once

#include "app/FrameInput.h"
#include "app/SettingsKeys.h"
#include "dashboards/LayoutGestures.h"
#include "dashboards/PageServices.h"
#include "model/Constants.h"
#include "model/HubEvent.h"
#include "platform/ListenerList.h"
#include "platform/Scene.h"
#include "widgets/CornerRules.h"
#include "widgets/WidgetContext.h"

#include <QPointer>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace velkor::platform {
struct MouseEvent;
}

namespace velkor::dashboards {

/// When a page hears the hub: from create to destroy (vehicle and race pages, which also work while hidden), or
/// from show "did" to hide "will" (light heads-up display).
enum class HubRegistration
{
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

/// How a page differs in the frame's mechanics.
struct PageTraits
{
    std::string sceneName; ///< its entry in pageDisabled: "vehiclePage", "racePage", "liteHudPage"
    std::string logTag;    ///< the scene handlers log `logTag` ":create" ...
    int optionsPageHint = PAGE_CAR;
    bool logsConfigPressed = true;
    HubRegistration hub = HubRegistration::FromCreate;
    ViewTiming viewTiming = ViewTiming::ShowBeforeRedraw;
    /// Asks the hub for one synchronous "DataUpdate" at show "will".
    bool updateAtShow = true;
    bool readsHalfTyreWear = false;
    /// Pages with layouts store the index here; they take swipes, signal functions 202 and 203 and the secondary
    /// mouse button while shown. Without one, every touch that misses the page's icons turns the page.
    std::optional<keys::Value> layoutKey;
};

/// The settings every page re-reads in updateOptions, and what follows from them.
struct PageOptions
{
    bool useMph = false;
    bool useDegF = false;
    bool useBar = false;
    bool halfTyreWear = false;
    bool hideShiftIndicator = false;
    bool enableShiftBeep = false;
    bool shiftBeepSoundB = false;
    widgets::TempBand tyreBand = widgets::kDefaultTyreBand;
    widgets::TempBand brakeBand = widgets::kDefaultBrakeBand;
    std::string speedUnit = "km/h";
    /// The degree sign followed by "C" or "F".
    std::string tempSymbol = "\u00B0C";
};

/// The frame every dashboard page is built on: its tie to the hub over its life, the dispatch of hub events with
/// the disabled gate, the options icon and overlay, the re-reading of settings (at every show "will" and when an
/// overlay ends), the shift beep, and for pages with layouts the swipe, signal and mouse steps.
///
/// A page derives from it, builds its objects in buildPage() and fills the hooks; the frame runs the scene
/// handlers in the order the pages share and calls the hooks at their places.
class DashboardPage : public platform::Scene
{
public:
    DashboardPage(DashboardServices services, PageTraits traits);
    ~DashboardPage() override;

    void create(const nlohmann::json& params) final;
    void show(platform::ScenePhase phase) final;
    void hide(platform::ScenePhase phase) final;
    void destroy() final;
    void overlayBegan() override {}
    /// Every overlay of the options flow ends here; the page re-reads its settings.
    void overlayEnded(const nlohmann::json& result) override;

    /// The page's hub listener.
    void onDataCallback(const HubEvent& event);
    /// Re-reads the shared settings, then the page's own (applyOptions), then shows the stored layout.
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
    void processSignalFunc(int func);

    bool sceneVisible() const { return sceneVisible_; }
    int beepChannel() const { return lBeepChannel_; }
    platform::SoundId beepSound() const { return lAudio_Beep_; }
    int maxRPMOffset() const { return maxRPMOffset_; }
    int lastLayout() const { return lastLayout_; }
    const PageOptions& options() const { return options_; }
    const LayoutGestures& gestures() const { return gestures_; }
    const PageTraits& traits() const { return traits_; }
    /// True while the page's entry in pageDisabled is set: no telemetry work.
    bool disabled() const;
    const DataCallbackHandle& dataCallback() const { return callback_; }
    const SignalCallbackHandle& signalCallback() const { return signal_; }

protected:
    /// Builds every object of the page inside view().
    virtual void buildPage() = 0;
    virtual void processUpdate(Telemetry& telemetry) { (void)telemetry; }
    virtual void processInit(Telemetry& telemetry) { (void)telemetry; }
    virtual void processSessionChange(Telemetry& telemetry) { (void)telemetry; }
    /// Applies the selected game's view; pages start from their baseline and set the max-rpm offset.
    virtual void setView() {}
    virtual void onInterfaceChange(int interfaceCode)
    {
        (void)interfaceCode;
        setView();
    }
    /// The page's own effects of the settings, after options() was re-read.
    virtual void applyOptions() {}
    /// Shows one layout (pages with layouts).
    virtual void showLayout(int layout) { (void)layout; }
    /// Show "will" after updateOptions and before the view step; the others at the end of their phase.
    virtual void willShow() {}
    virtual void didShow() {}
    virtual void willHide() {}
    virtual void didHide() {}
    /// Destroys the page's widgets; the frame has left the hub already.
    virtual void destroyPage() {}

    /// The options icon: from show "did" to hide "will" it consumes every touch and opens the options when one ends.
    void setOptionsIcon(platform::DisplayObject* icon) { optionsIcon_ = icon; }
    void setMaxRPMOffset(int offset) { maxRPMOffset_ = offset; }
    /// Plays the beep when `redShift` holds and the page's gates are open (visible, enabled, nothing playing, and
    /// the model's speed, gear and race state).
    void shiftBeep(const Telemetry& telemetry, bool redShift);

    DashboardServices& services() { return s_; }
    const DashboardServices& services() const { return s_; }
    const FrameContext& globals() const { return s_.globals; }
    /// The context the page's widgets are made with.
    widgets::WidgetContext widgetContext() const;
    int interfaceCode() const;

private:
    void audioBeepComplete(int channel);
    void installLayoutInput();
    void removeLayoutInput();
    void addOptionsListener();
    void removeOptionsListener();
    int storedLayout() const;
    std::weak_ptr<DashboardPage*> weakSelf() const { return alive_; }

    DashboardServices s_;
    PageTraits traits_;
    DataCallbackHandle callback_;
    SignalCallbackHandle signal_;
    bool sceneVisible_ = false;
    int lBeepChannel_ = 0;
    platform::SoundId lAudio_Beep_ = 0;
    int maxRPMOffset_ = 0;
    int lastLayout_ = 0;
    PageOptions options_;
    LayoutGestures gestures_;
    QPointer<platform::DisplayObject> optionsIcon_;
    platform::ListenerId optionsListener_ = 0;
    platform::ListenerId mouseListener_ = 0;
    bool layoutInputInstalled_ = false;
    // The hooks (hub, frame, input, a beep's completion) reach the page only while this lives.
    std::shared_ptr<DashboardPage*> alive_;
};

} // namespace velkor::dashboards
