/*
 * Drives the menu's life from building the view to removing the scene, and turns a choice of game
 * into a running interface. A tile touch, the auto-select timer and the actions' hook lead to
 * selectInterface(), whose timer runs textsStep() and then applyStep(), where the frame and the
 * hub take the game. From there hub events come back through onDataCallback() until telemetry
 * reaches handOver(), which turns the page. The ids of running timers and moves are kept in
 * members, with 0 for none, so that a new choice or a hide can stop them. create() has to run
 * before show(), because the view and the actions are made there.
 */
#include "menu/MainMenuPage.h"

#include "app/AppServices.h"
#include "app/CloudManager.h"
#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/SceneNames.h"
#include "base/Log.h"
#include "base/NumberText.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"
#include "platform/DisplayImage.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"
#include "widgets/WidgetSupport.h"

#include <initializer_list>

namespace velkor::menu {

using platform::Easing;
using platform::ScenePhase;
using platform::TouchEvent;
using platform::TouchPhase;
using platform::TransitionSpec;
using screens::Until;
using widgets::toQString;

namespace {

widgets::StageGeometry stageOf(const FrameContext& g)
{
    return {g.STAGE_LEFT, g.STAGE_TOP, g.STAGE_WIDTH, g.STAGE_HEIGHT};
}

widgets::WidgetFonts fontsOf(const FrameContext& g)
{
    return {FrameContext::orDefault(g.FONT_TEXT), FrameContext::orDefault(g.FONT_NUMERIC),
            FrameContext::orDefault(g.FONT_LAPTIMES), FrameContext::orDefault(g.FONT_GEAR)};
}

constexpr double kPlatformTextAlpha = 0.8;

} // namespace

// The context's interface lambda asks the frame at the time of the call, so the widgets see a game
// applied after they were built. It holds the frame by reference and the config by pointer, so
// both must outlive this page.
MainMenuPage::MainMenuPage(AppServices& services)
    : s_(services), time_(services.app.time), transitions_(services.transitions),
      stage_(stageOf(services.globals)), ctx_{services.display, fontsOf(services.globals), services.globals.STAGE_WIDTH,
                                              [&frame = services.frame] { return frame.GetInterface(); },
                                              &services.app.config}
{}

// What refers to this object was made through the subscriptions owner, which drops it; the display objects go
// with the view.
MainMenuPage::~MainMenuPage() = default;

void MainMenuPage::create(const nlohmann::json&)
{
    logLine("[MAINMENU]:create");
    // The view comes first because the actions take view_ by reference. The button callback needs
    // actions_ only at a click, so it can be handed over before the actions exist.
    view_ = buildMainMenuView(view(), ctx_, stage_, s_.app.config.getValue(keys::DeviceGroup),
                              [this](widgets::UIControl_Button& button) { onButtonClick(button); });
    actions_ = std::make_unique<MainMenuActions>(
        s_, subs_, view_, ctx_, stage_,
        MainMenuHooks{[this](int code) { selectInterface(code); }, [this](const QString& text) { setNotice(text); }});
    // The callback is made once and guarded until destroy. Its registration with the hub is
    // separate: show() makes it, and it ends at hide.
    callback_ = makeDataCallback(
        subs_.guard<void(const HubEvent&)>(Until::Destroy, [this](const HubEvent& event) { onDataCallback(event); }));
}

// "Will" resets what is seen and "did" starts what runs. What the "did" part attaches is tied to
// Until::Hide, so hide() can drop it in one call.
void MainMenuPage::show(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine("[MAINMENU]:willShow");
        view().setPosition(s_.globals.centreX(), s_.globals.centreY());
        s_.hub.stopUDPListener();
        for (const TileView& tile : view_.tiles) {
            if (tile.logo != nullptr)
                tile.logo->setAlpha(1);
            tile.platformText->setAlpha(kPlatformTextAlpha);
        }
        actions_->closeInfoBox();
        actions_->willShow();
        // Hidden so that fadeTo() in textsStep() finds them invisible and brings them in from
        // alpha 0.
        view_.uploadLabel->setVisible(false);
        view_.uploadValue->setVisible(false);
        return;
    }

    logLine("[MAINMENU]:didShow");
    subs_.touchHook(Until::Hide, s_.frame, [this](const TouchInput& event) { return runtimeTouchHandler(event); });
    actions_->queueTips();
    const std::string hubScene(scenes::DataProcessor);
    // The hub's scene is loaded only when the manager does not have it yet, so a later visit to
    // the menu does not load it again.
    if (manager().scene(hubScene) == nullptr)
        manager().loadScene(hubScene);
    // The hub's first "WaitingTelemetry" of its set-up comes before this registration and is not heard.
    subs_.release(registrationTimer_);
    registrationTimer_ = subs_.timer(Until::Hide, time_, REGISTER_AFTER_MS, [this] {
        // The timer callbacks clear their own id first, so a later release is never given the id
        // of a timer that has already fired.
        registrationTimer_ = 0;
        subs_.hub(Until::Hide, s_.hub.core(), callback_, std::string(CALLBACK_SOURCE));
    });
    // Only a starting text: the hub's EVENT_START_UDP_LISTENER replaces it once the listener runs.
    if (!wifiOnline())
        view_.addressLine->setText(toQString(OFFLINE_TEXT));
    attachTileTouches();
    actions_->attachTouches();
    // A first hint for the user; selectInterface() takes it away again, whoever makes the choice.
    showArrow(view_.tile(INTERFACE_AMS));
    // Brings back the game the frame already has, without a touch. Counted from the "did" show,
    // the choice is made at 500 ms, the texts change at 1000 ms and the game is applied at 3000
    // ms, or at 1500 ms on the simulator. With INTERFACE_NONE the menu waits for a touch.
    autoSelectTimer_ = subs_.timer(Until::Hide, time_, AUTO_SELECT_AFTER_MS, [this] {
        autoSelectTimer_ = 0;
        const int current = s_.frame.GetInterface();
        if (current == INTERFACE_NONE)
            return;
        logLine("[MainMenuPage] auto selecting last interface id " + std::to_string(current));
        selectInterface(current);
    });
    // The overlay is for a signed-in user whose device is not confirmed yet; otherwise no timer is
    // started.
    if (s_.cloud.loggedIn() && !s_.app.config.isOn(keys::DeviceConfirmed)) {
        deviceOverlayTimer_ = subs_.timer(Until::Hide, time_, DEVICE_OVERLAY_AFTER_MS, [this] {
            deviceOverlayTimer_ = 0;
            actions_->showDeviceOverlay();
        });
    }
}

void MainMenuPage::hide(ScenePhase phase)
{
    if (phase == ScenePhase::Will) {
        logLine("[MAINMENU]:willHide");
        // The timers, the hub callback, the touch hook and listeners, the arrow and the tile move.
        subs_.releaseShown();
        // The subscriptions are gone by now, but the members still hold their ids. The calls from
        // here on set these back to 0 and also cancel the fades by object, as fadeTo() keeps no
        // ids for them.
        cancelTimers();
        detachTileTouches();
        actions_->detachTouches();
        hideArrow();
        stopFadesAndMoves();
        return;
    }
    logLine("[MAINMENU]:didHide");
    subs_.release(removal_);
    // Tied to Until::Destroy, because a timer made with Until::Hide belongs to the shown time that
    // has just ended. The release before it keeps a single removal pending.
    removal_ = subs_.timer(Until::Destroy, time_, REMOVE_AFTER_MS, [this] {
        // A copy: the scene goes during the call.
        const std::string self = name();
        manager().removeScene(self);
    });
}

// Also works on a page whose create() never ran: the helpers test the view's pointers, and
// actions_ is tested here.
void MainMenuPage::destroy()
{
    logLine("[MAINMENU]:destroy");
    subs_.releaseAll();
    cancelTimers();
    detachTileTouches();
    hideArrow();
    stopFadesAndMoves();
    if (actions_)
        actions_->destroy();
}

void MainMenuPage::overlayEnded(const nlohmann::json&)
{
    actions_->overlayEnded();
}

// Covers the timers of a choice and of the show. The arrow's repeat timer is left to hideArrow(),
// and removal_ must stay out, since it has to survive the hide.
void MainMenuPage::cancelTimers()
{
    for (screens::Subscriptions::Id* id :
         {&selectionTimer_, &autoSelectTimer_, &deviceOverlayTimer_, &registrationTimer_}) {
        subs_.release(*id);
        *id = 0;
    }
}

void MainMenuPage::stopFadesAndMoves()
{
    // A null tile layer means that the view was not built, and then actions_ is null as well. This
    // test must stay ahead of the infoBox() call.
    if (view_.layers.tiles == nullptr)
        return;
    actions_->infoBox().stopFade();
    subs_.release(tileMove_);
    tileMove_ = 0;
    for (const TileView& tile : view_.tiles)
        transitions_.cancelAll(tile.logo);
    // These are the objects textsStep() fades. An object newly passed to fadeTo() belongs in this
    // list too, since its fade can only be found through the object.
    for (platform::DisplayObject* o : std::initializer_list<platform::DisplayObject*>{
             view_.addressLine, view_.waitingLine, view_.noticeLine, view_.deviceGroupLine, view_.uploadLabel,
             view_.uploadValue, view_.setupButton}) {
        transitions_.cancelAll(o);
    }
}

// First step of a choice: it changes only what is seen and starts the timer. The frame and the hub
// still have the previous game until applyStep().
void MainMenuPage::selectInterface(int interfaceCode)
{
    hideArrow();

    subs_.release(tileMove_);
    tileMove_ = 0;
    const double targetY = tileLayerTargetY(stage_.halfHeight());
    // The first choice moves and shrinks the tile layer to make room for the texts. Later choices
    // find it at targetY and start no move; one made halfway drops the running move and starts a
    // new one from the current place.
    if (view_.layers.tiles->y() != targetY) {
        const QPointF scale = tileLayerTargetScale(stage_.halfHeight());
        TransitionSpec move;
        move.y = targetY;
        move.xScale = scale.x();
        move.yScale = scale.y();
        move.timeMs = MOVE_MS;
        move.easing = Easing::OutQuad;
        tileMove_ = subs_.transition(Until::Hide, transitions_, view_.layers.tiles, std::move(move));
    }

    for (const TileView& tile : view_.tiles) {
        // Compares the exact code, so an interface without a tile, such as Project CARS,
        // highlights none and leaves setupPage_ as it was.
        const bool selected = tile.tile->interfaceCode == interfaceCode;
        tile.face->setFillColor(selected ? colours::TILE_SELECTED : colours::TILE);
        if (selected)
            setupPage_ = tile.tile->setupPath;
    }

    // textsStep() reuses this id for its own timer, so one release cancels whichever step is
    // pending. With a choice at 0 ms and another at 1000 ms, the first game is never applied; the
    // second shows its texts at 1500 ms and is applied at 3500 ms.
    subs_.release(selectionTimer_);
    selectionTimer_ = subs_.timer(Until::Hide, time_, TEXTS_AFTER_MS, [this, interfaceCode] {
        selectionTimer_ = 0;
        textsStep(interfaceCode);
    });
}

// Second step: reads the settings at this moment, sets the sender filter and fades the lines in,
// then waits again before the game is applied.
void MainMenuPage::textsStep(int interfaceCode)
{
    ConfigManager& config = s_.app.config;
    const SelectionTexts texts = selectionTexts(interfaceCode);

    QString notice;
    if (const std::optional<double> port = announcedPortOverride(config.getValue(keys::portOverride(interfaceCode))))
        notice = QStringLiteral("Using Alternate Port ") + QString::fromStdString(numberText(*port));
    // The filter notice replaces a port notice, since there is one line for both. A stored value
    // that is not a string counts as no filter.
    if (interfaceCode == INTERFACE_PCARS || interfaceCode == INTERFACE_PCARS2) {
        const nlohmann::json stored = config.getValue(keys::IPFilter);
        const std::string filter = stored.is_string() ? stored.get<std::string>() : std::string();
        s_.hub.setIPAddressFilter(filter);
        if (!filter.empty())
            notice = QStringLiteral("Using IP Filter: ") + QString::fromStdString(filter);
    } else {
        // Clears a filter that an earlier Project CARS choice may have set, so that it does not
        // apply to this game.
        s_.hub.setIPAddressFilter("");
    }
    view_.noticeLine->setText(notice);

    view_.waitingLine->setText(toQString(texts.waiting));
    fadeTo(view_.addressLine, 1);
    fadeTo(view_.waitingLine, 1);
    fadeTo(view_.noticeLine, 1);
    fadeTo(view_.setupButton, 1);
    fadeTo(view_.deviceGroupLine, texts.showDeviceGroup ? 1 : 0);
    // The status text is set before its line fades in, so the user does not see an old value.
    actions_->updateSyncStatus();
    fadeTo(view_.uploadLabel, 1);
    fadeTo(view_.uploadValue, 1);

    const std::int64_t delay = s_.app.platform.simulator ? APPLY_AFTER_MS_SIMULATOR : APPLY_AFTER_MS;
    selectionTimer_ = subs_.timer(Until::Hide, time_, delay, [this, interfaceCode] {
        selectionTimer_ = 0;
        applyStep(interfaceCode);
    });
}

void MainMenuPage::applyStep(int interfaceCode)
{
    // Cleared before the new game is set, so that its telemetry can hand over once. Without this,
    // a second choice after a hand-over would never turn the page.
    handedOver_ = false;
    s_.frame.SetInterface(interfaceCode);
    s_.hub.resetView();
}

void MainMenuPage::setNotice(const QString& text)
{
    view_.noticeLine->setText(text);
}

// Cancels earlier transitions on the object first, so that two fades do not pull at the same
// alpha. A visible object fades from the alpha it has; an invisible one starts at 0. Fading to 0
// leaves the object visible with alpha 0.
void MainMenuPage::fadeTo(platform::DisplayObject* object, double alpha)
{
    if (object == nullptr)
        return;
    transitions_.cancelAll(object);
    if (!object->isVisible()) {
        object->setAlpha(0);
        object->setVisible(true);
    }
    TransitionSpec fade;
    fade.alpha = alpha;
    fade.timeMs = FADE_MS;
    fade.easing = Easing::OutQuad;
    subs_.transition(Until::Hide, transitions_, object, std::move(fade));
}

// The waiting text depends on the frame's interface, which stays the previous one until
// applyStep() has run. Telemetry events without data are ignored and do not hand over.
void MainMenuPage::onDataCallback(const HubEvent& event)
{
    if (event.is(EVENT_WAITING_TELEMETRY)) {
        bool logged = false;
        const std::string_view text = waitingTelemetryText(s_.frame.GetInterface(), &logged);
        view_.waitingLine->setText(toQString(text));
        if (logged)
            logLine(std::string(text));
    } else if (event.is(EVENT_WAITING_PCARS_START)) {
        view_.waitingLine->setText(toQString(WAITING_FOR_GAME_START));
        logLine(std::string(WAITING_FOR_GAME_START));
    } else if (event.is(EVENT_START_UDP_LISTENER)) {
        if (const std::string* text = event.text())
            view_.addressLine->setText(QString::fromStdString(*text));
    } else if ((event.is(EVENT_DATA_INIT) || event.is(EVENT_DATA_UPDATE)) && event.telemetry() != nullptr) {
        handOver();
    }
}

void MainMenuPage::handOver()
{
    // Once per applied choice: the menu normally hears no more once the page turn has hidden it, but a turn
    // asked for while a scene change runs is carried out later, and telemetry meanwhile must not count again.
    if (handedOver_ || tileForCurrentInterface(s_.frame.GetInterface()) == nullptr)
        return;
    handedOver_ = true;
    ConfigManager& config = s_.app.config;
    // A missing count reads as 0, so the first hand-over stores 1. It is written before the page
    // turn, which leads to this scene's removal.
    config.setValue(keys::AppStartCount, storedCount(config.getValue(keys::AppStartCount)) + 1);
    s_.hub.flushReceiveBuffer();
    s_.frame.GOTONEXTPAGE();
}

bool MainMenuPage::runtimeTouchHandler(const TouchInput&)
{
    return true;
}

bool MainMenuPage::wifiOnline() const
{
    return !isOffline(s_.hub.net().myNetworkDetails().address);
}

void MainMenuPage::onButtonClick(const widgets::UIControl_Button& button)
{
    const nlohmann::json& tag = button.tag();
    // Before a tile was chosen there is no setup page and the support page opens instead. Other
    // tags do nothing.
    if (tag == "ViewSetupInstructions")
        actions_->openMakerPage(setupPage_.value_or(SUPPORT_PAGE));
    else if (tag == "CompareInterfaces")
        actions_->openMakerPage(FEATURES_PAGE);
}

bool MainMenuPage::hintShown() const
{
    return view_.layers.hint != nullptr && view_.layers.hint->isVisible();
}

void MainMenuPage::showArrow(const TileView* tile)
{
    if (tile == nullptr || view_.arrow == nullptr)
        return;
    const double x = tile->group->x();
    // Already pointing at this tile: returning here keeps the running animation from starting
    // over.
    if (hintShown() && view_.arrow->x() == x)
        return;
    hideArrow();
    // The arrow takes its x straight from the tile's group, so the hint layer has to sit at the
    // same height as the tile layer, which moves after a choice.
    view_.layers.hint->setY(view_.layers.tiles->y());
    view_.arrow->setPosition(x, HINT_ARROW_Y);
    view_.arrow->setScales(1, 1);
    // The text goes to the side with room: left of an arrow at x 270, right of one at x -210.
    view_.hintText->setPosition(x > 100 ? x - HINT_TEXT_OFFSET : x + HINT_TEXT_OFFSET, HINT_TEXT_Y);
    view_.layers.hint->setVisible(true);
    view_.compareButton->setVisible(true);
    animateArrow();
}

// Two moves of 500 ms make one round. hideArrow() can stop it at any point, because either
// arrowMove_ or arrowRepeatTimer_ holds the id of what runs.
void MainMenuPage::animateArrow()
{
    // Up and stretched, then back down at its own scale, again and again while the hint is shown.
    moveArrow(HINT_TEXT_Y - 9, {0.85, 1.2}, Easing::OutQuad, [this] {
        moveArrow(HINT_TEXT_Y - 2, {1, 1}, Easing::InQuad, [this] {
            arrowMove_ = 0;
            // The next round starts from a timer and not inside the move's completion, so the
            // rounds do not nest calls.
            arrowRepeatTimer_ = subs_.timer(Until::Hide, time_, 1, [this] {
                arrowRepeatTimer_ = 0;
                animateArrow();
            });
        });
    });
}

void MainMenuPage::moveArrow(double y, QPointF scale, Easing easing, std::function<void()> done)
{
    TransitionSpec move;
    move.y = y;
    move.xScale = scale.x();
    move.yScale = scale.y();
    move.timeMs = ARROW_STEP_MS;
    move.easing = easing;
    move.onComplete = std::move(done);
    arrowMove_ = subs_.transition(Until::Hide, transitions_, view_.arrow, std::move(move));
}

// Can be called at any time, also when no hint is shown or before the view is built. Releasing
// both ids matters: one left over would start the next round on a hidden arrow.
void MainMenuPage::hideArrow()
{
    subs_.release(arrowMove_);
    subs_.release(arrowRepeatTimer_);
    arrowMove_ = 0;
    arrowRepeatTimer_ = 0;
    if (view_.layers.hint != nullptr)
        view_.layers.hint->setVisible(false);
    if (view_.compareButton != nullptr)
        view_.compareButton->setVisible(false);
}

void MainMenuPage::attachTileTouches()
{
    // Keeps a second call from leaving two listeners on a tile, which would select the game twice
    // for one touch.
    detachTileTouches();
    for (const TileView& tile : view_.tiles) {
        const int code = tile.tile->interfaceCode;
        // Only the start of a touch selects, but the other phases are consumed as well. The code
        // is captured by value because the listener outlives the loop.
        tileListeners_.push_back(subs_.touch(Until::Hide, tile.group, [this, code](TouchEvent& e) {
            if (e.phase == TouchPhase::Began)
                selectInterface(code);
            return true;
        }));
    }
}

void MainMenuPage::detachTileTouches()
{
    for (const screens::Subscriptions::Id id : tileListeners_)
        subs_.release(id);
    tileListeners_.clear();
}

} // namespace velkor::menu
