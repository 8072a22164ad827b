/*
 * Builds the app's long-lived objects in dependency order, bundles them into services_ and
 * connects platform input, errors and scenes to them. start() drives the sequence and the private
 * helpers are its steps; the screen loader also gets callbacks that recompute and check the stage
 * rectangle. Platform events are converted to the app's own structs and passed to the frame, whose
 * touch and key results go back to the input layer. Values shared between the parts, such as the
 * stage rectangle and the player name, live in globals_.
 */
#include "app/VelkorApp.h"

#include "app/CompanionEventsStandIn.h"
#include "app/ConfigManager.h"
#include "app/CursorAutoHide.h"
#include "app/DataProcessor.h"
#include "app/DeviceWindow.h"
#include "app/Frame.h"
#include "app/FrameServices.h"
#include "app/HubScene.h"
#include "app/RawStructPacketDecoder.h"
#include "app/Receiver.h"
#include "app/ReloadScenesScene.h"
#include "app/SceneNames.h"
#include "app/ScreenLoader.h"
#include "app/StageGeometry.h"
#include "app/UnhandledError.h"
#include "base/Log.h"
#include "base/TimeTexts.h"
#include "decoders/TrackIdentification.h"
#include "model/SettingsKeys.h"
#include "model/TelemetryHub.h"
#include "platform/Application.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"

#include <cmath>
#include <stdexcept>

namespace velkor {
namespace {

// Thickness, in content units, of each black bar laid around the stage on iOS.
constexpr double kBorderThickness = 512;

TouchPhase touchPhase(platform::TouchPhase phase)
{
    switch (phase) {
    case platform::TouchPhase::Began:
        return TouchPhase::Began;
    case platform::TouchPhase::Moved:
        return TouchPhase::Moved;
    case platform::TouchPhase::Ended:
        return TouchPhase::Ended;
    case platform::TouchPhase::Cancelled:
        break;
    }
    // Cancelled leaves the switch by break, so a value outside the four cases also ends up as a
    // cancelled touch.
    return TouchPhase::Cancelled;
}

TouchInput touchInput(const platform::TouchEvent& e)
{
    return {touchPhase(e.phase), e.id, e.x, e.y, e.xStart, e.yStart, e.timeMs};
}

KeyInput keyInput(const platform::KeyEvent& e)
{
    // There are only two outcomes: whatever is not Down is reported as Up.
    return {e.phase == platform::KeyPhase::Down ? KeyPhase::Down : KeyPhase::Up, e.name};
}

} // namespace

// timers_ and navigator_ are initialised from p_, so p_ must stay declared before them. The
// factory check reads parts_ because the parameter has already been moved from.
VelkorApp::VelkorApp(AppPlatform platform, AppParts parts)
    : p_(std::move(platform)), parts_(std::move(parts)), timers_(p_.time), navigator_(p_.scenes)
{
    if (!parts_.cloud)
        throw std::invalid_argument("VelkorApp needs a cloud manager factory");
}

VelkorApp::~VelkorApp()
{
    if (p_.application != nullptr && started())
        p_.application->setUnhandledErrorHandler({});
    // The listener lambdas capture this and use frame_ and cursor_, so they are withdrawn before
    // the members are destroyed.
    p_.input.removeFrameTouchListener(touchListener_);
    p_.input.removeKeyListener(keyListener_);
    p_.input.removeSystemListener(systemListener_);
    p_.input.removeMouseListener(mouseListener_);
    // The scenes outlive the app in the scene manager: their factories must no longer reach it.
    services_.reset();
}

// Wraps the factory so that the services are looked up when the scene is made, not when it is
// registered. That is what allows registration before start(); a scene requested too early, or
// with an empty factory, yields null.
void VelkorApp::registerScene(const std::string& name, SceneFactory factory)
{
    p_.scenes.registerScene(name, [this, factory = std::move(factory)]() -> std::unique_ptr<platform::Scene> {
        if (!services_ || !factory)
            return nullptr;
        return factory(*services_);
    });
}

std::int64_t VelkorApp::msSinceStart() const
{
    // Before start() the base is 0, so this returns the plain clock reading.
    return p_.time.nowMs() - startMs_;
}

void VelkorApp::start()
{
    // services_ is filled only near the end of the sequence, and from then on a repeated call does
    // nothing.
    if (started())
        return;
    // Taken first, because the packet decoder's clock and the closing log line both measure from
    // it.
    startMs_ = p_.time.nowMs();

    // The device: status bar hidden, multi-touch on. Name and version are this build's constants.
    p_.window.setStatusBarHidden(true);
    p_.window.setMultiTouch(true);
    globals_.platform = p_.info;
    globals_.platformVersion = p_.version;
    logLine("PLATFORM: " + p_.info.name + ", Version: " + p_.version);

    // The hub before the settings store; its own data callback is the first of all.
    createHub();
    // The settings store is built before the frame, so its callback checks frame_ and answers
    // INTERFACE_NONE until the frame exists.
    config_ = std::make_unique<ConfigManager>(QString::fromStdString(p_.services.directories.documents().string()),
                                              [this] { return frame_ ? frame_->GetInterface() : INTERFACE_NONE; });
    app_ = std::make_unique<AppContext>(AppContext{
        p_.time, timers_, p_.services.alerts, p_.screen, *config_, navigator_, p_.info,
        QString::fromStdString(p_.services.directories.documents().string()), p_.wallClockSeconds, p_.exitApp});
    // Needs the context and everything createHub() made, so it cannot move above either.
    hub_ = std::make_unique<DataProcessor>(
        *app_, HubParts{*core_, *receiver_, *packets_, *companion_,
                        TrackLookups{decoders::resolveTrackFromLengthPCARS, decoders::resolveTrackFromLengthPCARS2}});

    globals_.bCursorHidden = false;
    cursor_ = std::make_unique<CursorAutoHide>(p_.time, p_.window, globals_);
    cloud_ = parts_.cloud(CloudDeps{*app_, *hub_, globals_, p_.services});

    // desktop() is false in the simulator, which therefore keeps its window mode and gets no
    // cursor hiding here.
    if (desktop()) {
        p_.window.setFullScreen(false);
        cursor_->setAutoHide(true);
    }

    const nlohmann::json player = config_->getValue(keys::DefaultPlayerName);
    // Only a JSON string is taken as the name; a missing value or one of another type gives
    // "Player".
    globals_.DEFAULT_PLAYER_NAME = player.is_string() ? player.get<std::string>() : "Player";
    computeStage();

    logLine("Velkor.. Booting..");
    const QSizeF content = p_.stage.actualContentSize();
    const double pixelWidth = content.width() * p_.stage.devicePixelsPerContentUnit();
    // Pixel width over content height: 480 x 320 content at 2 pixels per unit gives 960 / 320 = 3.
    // A zero height logs 0 instead of dividing.
    logLine("Display Resolution Scale Factor: " + numberText(content.height() > 0 ? pixelWidth / content.height() : 0));

    if (p_.application != nullptr) {
        p_.application->setUnhandledErrorHandler([this](const std::string& message, const std::string& trace) {
            showUnhandledErrorAlert(p_.services.alerts, message, trace);
        });
    }
    loadSounds();

    // The page table and the disabled pages; the frame's signal callback goes first of all signal callbacks.
    frame_ = std::make_unique<Frame>(*app_, *hub_);
    // The binary decoders' notices are plain "OK" alerts; the Project CARS 2 switch notice selects the
    // shared-memory interface through the frame, as the menu would.
    packets_->decoder().setServices(
        {.alert = [this](const std::string& title,
                         const std::string& message) { p_.services.alerts.showAlert(title, message, {"OK"}); },
         .setInterface = [this](int code) { frame_->SetInterface(code); }});
    // globals_ holds a pointer into the frame, so replacing frame_ would leave it dangling.
    globals_.pageDisabled = &frame_->pageDisabled();
    functions_ = std::make_unique<FrameServices>(FrameServicesParts{
        p_.info, *config_, p_.services.alerts, p_.services.clipboard, p_.services.opener, *cloud_, *frame_});
    screens_ = std::make_unique<ScreenLoader>(ScreenLoaderParts{
        p_.time, *config_, globals_, p_.scenes, p_.input, p_.window, *cursor_, [this] { computeStage(); },
        [this] { return msSinceStart(); }, [this] { return stageMatchesScreen(); }});
    frame_->setReloadingCheck([this] { return screens_ && screens_->reloading(); });
    // From here started() is true and registered factories receive real services, so this must
    // come before chooseFirstScene() asks for a scene.
    services_ = std::make_unique<AppServices>(AppServices{*app_, globals_, *hub_, *frame_, *cloud_, *screens_, *cursor_,
                                                          *functions_, p_.window, p_.scenes, p_.stage, p_.input,
                                                          p_.transitions, p_.display, p_.services});
    registerScene(std::string(scenes::DataProcessor), [](AppServices& s) { return std::make_unique<HubScene>(s.hub); });
    registerScene(std::string(RELOAD_SCENE), [](AppServices& s) {
        return std::make_unique<ReloadScenesScene>(s.screens, s.frame, s.globals, s.display, s.app.time);
    });

    // The handlers use frame_ and cursor_ without a check, so both must exist before the listeners
    // are added.
    listen();
    globals_.degreeSymbol = "\u00B0";
    chooseFirstScene();
    logLine(std::to_string(msSinceStart()) + " - DONE");
    functions_->checkForUpdates();
    if (p_.info.isIos())
        placeIosBorders();
}

// Builds the receiving side from the inside out: the receiver needs the network manager, and both
// decoders need the core hub.
void VelkorApp::createHub()
{
    core_ = std::make_unique<TelemetryHub>(timers_, p_.screen);
    net_ = std::make_unique<NetworkManager>("UDP", p_.time, p_.services.alerts, p_.network);
    receiver_ = std::make_unique<NetworkReceiver>(*net_);
    // Start time and player name are passed as functions, since the name is read from the settings
    // only after this object is built.
    packets_ = std::make_unique<RawStructPacketDecoder>(
        *core_, [this] { return static_cast<double>(msSinceStart()); }, [this] { return globals_.DEFAULT_PLAYER_NAME; },
        p_.info.simulator);
    companion_ = parts_.companion ? parts_.companion(*core_) : nullptr;
    // Covers both a missing companion factory and one that returns null, so companion_ is set in
    // either case.
    if (!companion_)
        companion_ = std::make_unique<CompanionEventsStandIn>(*core_);
}

void VelkorApp::computeStage()
{
    computeStageRect(globals_, {p_.stage.canvasSize(), p_.stage.screenOrigin(), p_.stage.actualContentSize()},
                     p_.window);
}

bool VelkorApp::stageMatchesScreen() const
{
    // The stage rectangle of the screen as it is now, worked out aside (off iOS nothing else is touched).
    FrameContext now;
    // The platform has to be copied in, because computeStageRect chooses between the inset and the
    // canvas calculation by it.
    now.platform = globals_.platform;
    computeStageRect(now, {p_.stage.canvasSize(), p_.stage.screenOrigin(), p_.stage.actualContentSize()}, p_.window);
    // Differences below a millionth of a unit count as equal, so rounding in the calculation is
    // not taken for a changed screen.
    constexpr double kTolerance = 1e-6;
    const auto same = [](double a, double b) { return std::abs(a - b) < kTolerance; };
    return same(now.STAGE_LEFT, globals_.STAGE_LEFT) && same(now.STAGE_TOP, globals_.STAGE_TOP) &&
           same(now.STAGE_WIDTH, globals_.STAGE_WIDTH) && same(now.STAGE_HEIGHT, globals_.STAGE_HEIGHT);
}

void VelkorApp::loadSounds()
{
    // No sound file or no audio device: the pages play nothing.
    auto load = [this](const char* file) -> platform::SoundId {
        const QString path = p_.display.assets().find(QString::fromLatin1(file));
        if (path.isEmpty()) {
            logLine(std::string("[MAIN] sound ") + file + " not found, the shift beep stays silent");
            // 0 stands for no sound; start-up carries on without the file.
            return 0;
        }
        return p_.services.sounds.load(path.toStdString());
    };
    globals_.AUDIO_HANDLES.beepSoundA = load("beep.wav");
    globals_.AUDIO_HANDLES.beepSoundB = load("beepfast.wav");
}

void VelkorApp::listen()
{
    touchListener_ = p_.input.addFrameTouchListener(
        [this](platform::TouchEvent& e) { return frame_->runtimeTouchHandler(touchInput(e)); });
    keyListener_ =
        p_.input.addKeyListener([this](const platform::KeyEvent& e) { return frame_->onKeyEvent(keyInput(e)); });
    systemListener_ =
        p_.input.addSystemListener([this](const platform::SystemEvent& e) { frame_->onSystemEvent(e.name()); });
    if (desktop()) {
        mouseListener_ = p_.input.addMouseListener([this](const platform::MouseEvent&) { cursor_->onMouseEvent(); });
        // The countdown is set before the timer starts, so the first run uses the start-up value.
        cursor_->setCountdown(CursorAutoHide::COUNTDOWN_AT_START);
        cursor_->startTimer();
    }
}

void VelkorApp::chooseFirstScene()
{
    const nlohmann::json email = config_->getValue(keys::LoginEmail);
    // An empty string or null counts as no email, while a value of any other type counts as
    // stored.
    const bool storedEmail = email.is_string() ? !email.get<std::string>().empty() : !email.is_null();
    // This asks isDesktop() directly, not desktop(), so the simulator flag plays no part. A phone
    // without a stored email skips the login page.
    if (cloud_ && (p_.info.isDesktop() || storedEmail)) {
        p_.scenes.gotoScene(std::string(scenes::LoginPage));
    } else {
        screens_->LoadAppScreens();
    }
}

void VelkorApp::placeIosBorders()
{
    const double l = globals_.STAGE_LEFT;
    const double t = globals_.STAGE_TOP;
    const double w = globals_.STAGE_WIDTH;
    const double h = globals_.STAGE_HEIGHT;
    const double k = kBorderThickness;
    // Each entry gives a bar's centre and size. For a stage at 0,0 of 480 x 320, the left bar is
    // centred at x = -256 and spans -512 to 0. The side bars are 320 + 1024 = 1344 high and so
    // cover the corners, which is why the top and bottom bars need only the stage's width.
    const struct
    {
        double x, y, width, height;
    } borders[] = {
        {l - k / 2, t + h / 2, k, h + 2 * k},
        {l + w + k / 2, t + h / 2, k, h + 2 * k},
        {l + w / 2, t - k / 2, w, k},
        {l + w / 2, t + h + k / 2, w, k},
    };
    for (const auto& b : borders) {
        auto* rect = new platform::DisplayRect(&p_.stage.topLayer(), b.x, b.y, b.width, b.height);
        rect->setFillColor({0, 0, 0, 1});
    }
}

} // namespace velkor
