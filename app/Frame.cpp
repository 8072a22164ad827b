/*
 * Turns taps, keys, signal functions and system events into page and scene changes. A mapped key
 * goes out through the hub's signal callbacks and comes back in processSignalFunc, while a
 * finished touch steps the page from a short timer. Page turns pass through ignoredDuringReload
 * first, so a reload in progress keeps control of the scene. These paths share interface_: while
 * it is INTERFACE_NONE, signals and mapped keys have no effect.
 */
#include "app/Frame.h"

#include "app/DataProcessor.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "model/Constants.h"

#include <memory>

namespace velkor {
namespace {

constexpr std::int64_t kTouchTurnDelayMs = 1;
const std::string kStars(52, '*');

} // namespace

Frame::Frame(AppContext& app, DataProcessor& hub) : app_(app), hub_(hub), cycle_(app.config, app.scenes)
{
    cycle_.updateDisabledPages(interface_);
    signalCallback_ = makeSignalCallback([this](int func) { processSignalFunc(func); });
    hub_.core().addSignalCallback(signalCallback_);
    hub_.attachFrame(this);
}

Frame::~Frame()
{
    // Detaching leaves the hub no pointer to a frame being destroyed. The signal callback and the
    // pending timers capture this, so they have to go as well.
    hub_.attachFrame(nullptr);
    hub_.core().removeSignalCallback(signalCallback_);
    for (platform::TimerId id : pendingTurns_) {
        app_.time.cancel(id);
    }
}

void Frame::SetInterface(int newInterface)
{
    cycle_.rebuild(newInterface);
    interface_ = newInterface;
    logLine("   - Interface Changed, " + std::to_string(cycle_.pages().size()) + " pages available");
    // interface_ must already hold the new value: the page flags are computed from it, and the hub
    // can read it back through GetInterface.
    cycle_.updateDisabledPages(interface_);
    hub_.refreshInterface();
}

std::string Frame::GetInterfaceCode() const
{
    const std::string_view code = interfaceCodeText(interface_);
    if (code.empty()) {
        logLine(kStars);
        logLine(kStars);
        logLine("*** Interface code missing in GetInterfaceCode ***");
        logLine("--> " + std::to_string(interface_) + " <--");
        logLine(kStars);
        logLine(kStars);
    }
    return std::string(code);
}

void Frame::addKeyToKeyMap(std::string_view keyName, int func)
{
    if (keyName.empty()) {
        return;
    }
    // A later mapping of the same key replaces the earlier function; a plain insert would keep the
    // old one.
    keyMap_.insert_or_assign(std::string(keyName), func);
    logLine("Added KEYBOARD MAPPING for key " + std::string(keyName) + ", func: " + std::to_string(func));
}

// Call it only when a turn is about to happen, because a true result also writes the log line.
// With no reloading check set, nothing is ignored.
bool Frame::ignoredDuringReload(const std::string& turn) const
{
    if (!reloading_ || !reloading_()) {
        return false;
    }
    logLine("[MAIN] screens are reloading, ignoring " + turn);
    return true;
}

void Frame::gotoNextPage()
{
    if (!ignoredDuringReload("the next-page step")) {
        cycle_.gotoNextPage();
    }
}

void Frame::gotoPrevPage()
{
    if (!ignoredDuringReload("the previous-page step")) {
        cycle_.gotoPrevPage();
    }
}

void Frame::processSignalFunc(int func)
{
    if (interface_ == INTERFACE_NONE) {
        return;
    }
    // Page functions are 1-based: with four pages, 4 counts as a turn and 5 does not. The reload
    // test has to precede jumpTo, which would turn the page; other functions skip it, so they are
    // not logged as ignored turns.
    const bool turns = (func >= 1 && func <= static_cast<int>(cycle_.pages().size())) || func == SIGNAL_NEXT_PAGE ||
                       func == SIGNAL_PREV_PAGE;
    if (turns && ignoredDuringReload("signal function " + std::to_string(func))) {
        return;
    }
    if (cycle_.jumpTo(func)) {
        return;
    }
    if (func == SIGNAL_NEXT_PAGE) {
        logLine("[MAIN] processSignalFunc, changing to NEXT page");
        cycle_.gotoNextPage();
    } else if (func == SIGNAL_PREV_PAGE) {
        logLine("[MAIN] processSignalFunc, changing to PREV page");
        cycle_.gotoPrevPage();
    }
}

bool Frame::runtimeTouchHandler(const TouchInput& event)
{
    // A copy: the hook may clear or replace itself while it runs.
    if (const TouchHook hook = touchHook_; hook && hook(event)) {
        return true;
    }
    if (event.phase == TouchPhase::Ended) {
        // Deferred, so the page turns after this touch has been dispatched everywhere.
        auto id = std::make_shared<platform::TimerId>(0);
        *id = app_.time.start(kTouchTurnDelayMs, [this, id] {
            // The timer's id is known only after start returns, so the lambda reads it through a
            // shared pointer. Erasing it leaves the destructor only timers that have not fired.
            // The reload test is made here and not at the touch, since a reload may begin in
            // between.
            pendingTurns_.erase(*id);
            if (!ignoredDuringReload("a tap")) {
                cycle_.gotoNextPage();
            }
        });
        pendingTurns_.insert(*id);
    }
    return false;
}

bool Frame::onKeyEvent(const KeyInput& event)
{
    // Tested before the key hook and the key map, so on Android neither of them sees the back key.
    if (app_.platform.isAndroid() && event.name == "back") {
        const std::string scene = app_.scenes.currentSceneName();
        if (scene == scenes::MainMenuPage || scene == scenes::LoginPage) {
            return false; // the platform's own handling of the back key
        }
        if (reloading_ && reloading_()) {
            // Consumed in both phases, logged once per press.
            if (event.phase == KeyPhase::Down) {
                ignoredDuringReload("the back key");
            }
            return true;
        }
        returnToMenu("Android [BACK Button], returning to main menu page");
        return true;
    }
    if (const KeyHook hook = keyHook_; hook && hook(event)) {
        return true;
    }
    const auto mapped = keyMap_.find(event.name);
    if (mapped == keyMap_.end() || interface_ == INTERFACE_NONE) {
        return false;
    }
    if (event.phase == KeyPhase::Down) {
        const int func = mapped->second;
        hub_.core().triggerSignalCallbacks(func);
    }
    // A mapped key's release is consumed too, though only the press triggers the function.
    return true;
}

void Frame::onSystemEvent(std::string_view type)
{
    if (type == SYSTEM_APPLICATION_EXIT) {
        if (app_.platform.isAndroid() && app_.exitApp) {
            app_.exitApp();
        }
    } else if (type == SYSTEM_APPLICATION_SUSPEND) {
        lastSuspendTime_ = app_.wallClockSeconds();
        hub_.processSystemEvent(type);
    } else if (type == SYSTEM_APPLICATION_RESUME) {
        hub_.processSystemEvent(type);
        hub_.flushReceiveBuffer();
        hub_.resetSocket();
        if (app_.platform.isAndroid()) {
            return;
        }
        // The limit is exclusive: 900 seconds away keeps the page, 901 returns to the menu. The
        // simulator returns after any absence.
        const bool longAway = app_.wallClockSeconds() - lastSuspendTime_ > RESUME_TO_MENU_AFTER_S;
        const std::string scene = app_.scenes.currentSceneName();
        // The login page stays: the menu is reached through it, after the screens have been loaded.
        if ((longAway || app_.platform.simulator) && scene != scenes::MainMenuPage && scene != scenes::LoginPage &&
            !ignoredDuringReload("the return to the main menu")) {
            returnToMenu("Application Resuming, returning to main menu page");
        }
    }
}

void Frame::returnToMenu(const char* why)
{
    logLine(why);
    app_.scenes.gotoScene(std::string(scenes::MainMenuPage), 0);
    cycle_.resetIndex();
}

} // namespace velkor
