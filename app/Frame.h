#pragma once

#include "app/AppContext.h"
#include "app/FrameInput.h"
#include "app/FrameLink.h"
#include "app/PageCycle.h"
#include "model/HubEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace velkor {

class DataProcessor;

/// A scene's touch callback; true consumes the touch.
using TouchHook = std::function<bool(const TouchInput&)>;
/// The options overlay's key capture; true consumes the key.
using KeyHook = std::function<bool(const KeyInput&)>;
/// Key name -> signal function.
using KeyMap = std::map<std::string, int, std::less<>>;

/// Seconds away after which a resume returns to the main menu (the login page stays).
inline constexpr std::int64_t RESUME_TO_MENU_AFTER_S = 900;

/// The application frame after start-up: it owns the selected game interface and its page cycle, turns signal
/// functions, mapped keys and unconsumed taps into page changes, and routes the application's touch, key and
/// system events. It registers itself with the hub, its signal callback first of all.
class Frame : public FrameLink
{
public:
    Frame(AppContext& app, DataProcessor& hub);
    ~Frame() override;
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    /// Selects a game: rebuilds the page cycle, recomputes the disabled pages and has the hub adopt it (model
    /// reset on a change, listener on the game's port). Also for the code already selected.
    void SetInterface(int newInterface);
    int GetInterface() const override { return interface_; }
    /// "F12016", "PCARS2" ...; "" with a log warning for none or an unknown code.
    std::string GetInterfaceCode() const;

    void addKeyToKeyMap(std::string_view keyName, int func) override;
    void resetKeyMap() override { keyMap_.clear(); }

    /// The next-page step (the main menu's hand-over to the first page).
    void GOTONEXTPAGE() { gotoNextPage(); }
    /// The page steps; ignored (with a log line) while the screens reload.
    void gotoNextPage();
    void gotoPrevPage();
    bool validatePage(std::string_view pageName) const { return cycle_.validatePage(pageName); }
    /// Also run by the options overlay after it stored its settings.
    void updateDisabledPages() { cycle_.updateDisabledPages(interface_); }

    /// Fills (or, with an empty function, clears) the one touch hook; the scene on screen owns it.
    void SetRuntimeTouchCallback(TouchHook hook) { touchHook_ = std::move(hook); }
    void SetRuntimeKeyboardCallback(KeyHook hook) { keyHook_ = std::move(hook); }

    /// The frame's signal callback: 1..6 jump to a page, 200 and 201 step; the rest is for the pages.
    void processSignalFunc(int func);

    /// Answers whether the screens are being reloaded: the reload's own scene change is the only one then, so
    /// page turns (taps, keys, buttons, signals, the back key, the return after a long absence) are ignored.
    void setReloadingCheck(std::function<bool()> reloading) { reloading_ = std::move(reloading); }

    /// Application-level listeners. The touch and key handlers return whether they consumed the event.
    bool runtimeTouchHandler(const TouchInput& event);
    bool onKeyEvent(const KeyInput& event);
    void onSystemEvent(std::string_view type);

    const PageFlags& pageDisabled() const { return cycle_.pageDisabled(); }
    const std::vector<std::string>& pages() const { return cycle_.pages(); }
    int pageIndex() const { return cycle_.pageIndex(); }
    const KeyMap& keyMap() const { return keyMap_; }

private:
    void returnToMenu(const char* why);
    /// True while the screens reload, after logging that `turn` is ignored.
    bool ignoredDuringReload(const std::string& turn) const;

    AppContext& app_;
    DataProcessor& hub_;
    PageCycle cycle_;
    int interface_ = 0;
    KeyMap keyMap_;
    TouchHook touchHook_;
    KeyHook keyHook_;
    std::int64_t lastSuspendTime_ = 0;
    SignalCallbackHandle signalCallback_;
    std::function<bool()> reloading_;
    std::set<platform::TimerId> pendingTurns_; // page turns of ended touches, 1 ms after the touch
};

} // namespace velkor
