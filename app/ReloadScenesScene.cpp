/*
 * Runs a reload as two chained timers: the first discards the old pages, the second has the screen
 * loader build new ones. The chain starts only once the scene is fully on screen. loadStarted_
 * tells two kinds of leaving apart: before the load the chain is cancelled and the loader is told,
 * after it leaving is the normal end. In both cases the hidden scene arms its own removal, which a
 * new showing cancels.
 */
#include "app/ReloadScenesScene.h"

#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/SceneNames.h"
#include "app/ScreenLoader.h"
#include "base/Log.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor {

ReloadScenesScene::ReloadScenesScene(ScreenLoader& screens, Frame& frame, const FrameContext& globals,
                                     const platform::DisplayContext& display, platform::TimeSource& time)
    : screens_(screens), frame_(frame), globals_(globals), display_(display), time_(time)
{}

ReloadScenesScene::~ReloadScenesScene()
{
    cancelTimers();
}

void ReloadScenesScene::create(const nlohmann::json&)
{
    logLine("[RELOADSCENES]:create");
    text_ = new platform::DisplayText(&view(), display_, QStringLiteral("Loading App Pages.."),
                                      platform::Font::systemBold(), 24);
    text_->setPosition(0, 0);
    text_->setAlign(platform::DisplayText::Align::Center);
    text_->setColor({0.92, 0.78, 0.12, 1});
}

void ReloadScenesScene::show(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[RELOADSCENES]:willShow");
        // Shown again after it was left early: it stays, and the reload starts over.
        cancelTimers();
        loadStarted_ = false;
        // Stays invisible until the Did phase has centred it.
        view().setVisible(false);
        return;
    }
    logLine("[RELOADSCENES]:didShow");
    view().setPosition(globals_.centreX(), globals_.centreY());
    view().setVisible(true);
    // No tap may turn to a page that is about to go.
    frame_.SetRuntimeTouchCallback([](const TouchInput&) { return true; });
    time_.cancel(removeTimer_);
    removeTimer_ = time_.start(REMOVE_AFTER_MS, [this] {
        // Cleared first, so that cancelTimers() does not act on the id of a timer that has fired.
        removeTimer_ = 0;
        removePages();
        loadTimer_ = time_.start(LOAD_AFTER_MS, [this] {
            loadTimer_ = 0;
            // Set before the call, because LoadAppScreens goes to the main menu and may hide this
            // scene at once; hide() would then take the finished reload for an interrupted one.
            loadStarted_ = true;
            screens_.LoadAppScreens();
        });
    });
}

void ReloadScenesScene::removePages()
{
    // The main menu is not in DASHBOARD_SCENES, so it needs its own removal.
    manager().removeScene(std::string(scenes::MainMenuPage));
    for (std::string_view page : DASHBOARD_SCENES)
        manager().removeScene(std::string(page));
}

void ReloadScenesScene::hide(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[RELOADSCENES]:willHide");
        frame_.SetRuntimeTouchCallback({});
        if (!loadStarted_) {
            cancelTimers();
            screens_.reloadInterrupted();
        }
        return;
    }
    logLine("[RELOADSCENES]:didHide");
    selfRemoval_.arm(*this);
}

void ReloadScenesScene::destroy()
{
    logLine("[RELOADSCENES]:destroy");
    cancelTimers();
    if (text_ != nullptr) {
        // The pointer is cleared after this, so a second destroy() does not touch the removed
        // text.
        text_->removeSelf();
        text_ = nullptr;
    }
}

void ReloadScenesScene::cancelTimers()
{
    time_.cancel(removeTimer_);
    time_.cancel(loadTimer_);
    selfRemoval_.cancel();
    removeTimer_ = loadTimer_ = 0;
}

} // namespace velkor
