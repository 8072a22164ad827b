/*
 * Builds the app's screens and drives the reload that rebuilds them. ReLoadAppScreens raises
 * reloading_ and, after a short delay, goes to the interstitial; that scene calls LoadAppScreens,
 * which clears the flag. Further requests are dropped while the flag is up, so an interrupted
 * reload has to be led back to LoadAppScreens or no later one could start. On desktop the resize
 * listener is taken off when a reload starts and put back by the load.
 */
#include "app/ScreenLoader.h"

#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/DeviceWindow.h"
#include "app/FrameContext.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "model/SettingsKeys.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"

namespace velkor {
namespace {

// Indexed together with DASHBOARD_SCENES, so both need the same order and length. The leading
// space separates the text from the milliseconds that log() puts in front.
constexpr std::array<std::string_view, 6> kLoadingLogs = {
    " - Loading vehicle page..", " - Loading race page..",  " - Loading lite Hud page..",
    " - Loading timing page..",  " - Loading graph page..", " - Loading map page..",
};

platform::Font fontSetting(const ConfigManager& config, const keys::Value& key)
{
    const nlohmann::json value = config.getValue(key);
    // get<std::string>() would throw on another JSON type, so such a setting is caught here.
    if (!value.is_string()) {
        logLine("[MAIN] getFonts - " + key.name + " is not a font name, using the bold system font");
        return platform::Font::systemBold();
    }
    return platform::Font::fromSetting(QString::fromStdString(value.get<std::string>()));
}

} // namespace

ScreenLoader::ScreenLoader(ScreenLoaderParts parts) : p_(std::move(parts))
{}

ScreenLoader::~ScreenLoader()
{
    // The listener and both timers capture this, so none may outlive the object.
    stopResizeListener();
    p_.time.cancel(recheck_);
    p_.time.cancel(reloadTimer_);
}

bool ScreenLoader::desktop() const
{
    // The simulator does not count as desktop even under a desktop name, which skips the window,
    // cursor and resize steps.
    return p_.frame.platform.isDesktop() && !p_.frame.platform.simulator;
}

void ScreenLoader::log(std::string_view what) const
{
    logLine(std::to_string(p_.msSinceStart()) + std::string(what));
}

void ScreenLoader::getFonts()
{
    p_.frame.FONT_TEXT = fontSetting(p_.config, keys::FontText);
    p_.frame.FONT_NUMERIC = fontSetting(p_.config, keys::FontNumeric);
    p_.frame.FONT_LAPTIMES = fontSetting(p_.config, keys::FontLapTimes);
    p_.frame.FONT_GEAR = fontSetting(p_.config, keys::FontGear);
}

void ScreenLoader::LoadAppScreens()
{
    fullScreen_ = false;
    if (desktop()) {
        if (!p_.config.isOn(keys::WindowedMode)) {
            logLine("Win32 - Launching in FULLSCREEN mode");
            p_.window.setFullScreen(true);
            fullScreen_ = true;
        }
        // Runs after the window mode is chosen and before the pages are loaded, because they take
        // the stage as they are made.
        p_.computeStage();
        p_.cursor.setAutoHide(true);
        p_.cursor.setCountdown(1);
    }
    getFonts();
    for (std::size_t i = 0; i < DASHBOARD_SCENES.size(); ++i) {
        log(kLoadingLogs[i]);
        p_.scenes.loadScene(std::string(DASHBOARD_SCENES[i]));
    }
    log(" - Loading starting scene: " + std::string(scenes::MainMenuPage) + "..");
    p_.scenes.gotoScene(std::string(scenes::MainMenuPage));
    if (desktop()) {
        if (!fullScreen_)
            logLine("Win32 - Launching in WINDOWED mode");
        // In full screen too: a window manager may apply full screen only after the stage was computed.
        if (resizeListener_ == 0)
            resizeListener_ = p_.input.addResizeListener([this](const platform::ResizeEvent&) { onResize(); });
    }
    reloading_ = false;
}

void ScreenLoader::ReLoadAppScreens(bool bForceReload)
{
    if (reloading_)
        return;
    if (desktop() && !bForceReload && p_.scenes.currentSceneName() == scenes::LoginPage)
        return;
    reloading_ = true;
    if (desktop())
        stopResizeListener();
    p_.time.cancel(reloadTimer_);
    reloadTimer_ = p_.time.start(RELOAD_DELAY_MS, [this] {
        reloadTimer_ = 0;
        p_.scenes.gotoScene(std::string(RELOAD_SCENE));
    });
}

void ScreenLoader::reloadInterrupted()
{
    if (!reloading_)
        return;
    logLine("[MAIN] reload interrupted before the screens were loaded, showing the reload scene again");
    // Out of the scene change that left the interstitial; the flag stays set, so nothing else reloads meanwhile.
    p_.time.cancel(reloadTimer_);
    reloadTimer_ = p_.time.start(0, [this] {
        reloadTimer_ = 0;
        if (reloading_)
            p_.scenes.gotoScene(std::string(RELOAD_SCENE));
    });
}

bool ScreenLoader::fullScreenFits() const
{
    // Without a stageMatchesScreen function, full screen counts as fitting. A windowed app never
    // does, so its size changes go on to the timing check.
    return fullScreen_ && (!p_.stageMatchesScreen || p_.stageMatchesScreen());
}

void ScreenLoader::onResize()
{
    if (fullScreenFits())
        return; // the screens are laid out for this size already
    const std::int64_t now = p_.msSinceStart();
    // With the last re-layout at 10000 and an event at 10300, 300 is under 2000, so d = 300 + 250
    // = 550 and the recheck comes at about 10850. That is still too early, so it waits another 850
    // + 250 = 1100, and so on until 2000 ms have passed.
    if (now - lastResizeTime_ < RESIZE_QUIET_MS) {
        // One pending recheck stands for all events that arrive meanwhile, since onResize() judges
        // size and time afresh when it runs.
        if (recheck_ == 0) {
            const std::int64_t d = now - lastResizeTime_ + RESIZE_RECHECK_EXTRA_MS;
            logLine("trigger resize event in " + std::to_string(d) + " ms");
            recheck_ = p_.time.start(d, [this] {
                recheck_ = 0;
                onResize();
            });
        }
        return;
    }
    logLine("Size has changed, re-layout app window");
    lastResizeTime_ = now;
    ReLoadAppScreens();
}

void ScreenLoader::stopResizeListener()
{
    p_.input.removeResizeListener(resizeListener_);
    // Zero is also what lets LoadAppScreens register the listener again.
    resizeListener_ = 0;
}

} // namespace velkor
