/*
 * Runs a game-choice menu as a scene, driven by timers and hub events. create builds the widgets,
 * show prepares the hub callback and registers it after a delay, and a tapped tile passes through
 * two chained timers before the frame is given its interface. After that, the first data event
 * counts an app start and turns to the next page. Pending timers and the registered callback
 * capture this, so both are withdrawn when the scene is destroyed.
 */
#include "menu/MainMenuStandIn.h"

#include "app/ConfigManager.h"
#include "app/DataProcessor.h"
#include "app/Frame.h"
#include "app/FrameContext.h"
#include "app/FrameServices.h"
#include "app/GameInterfaces.h"
#include "app/SceneNames.h"
#include "app/SettingsKeys.h"
#include "app/TapLabel.h"
#include "app/model/Constants.h"
#include "app/model/Log.h"
#include "app/model/Units.h"
#include "menu/OptionsRelayScene.h"
#include "platform/DisplayText.h"
#include "platform/SceneManager.h"

namespace velkor::menu {
namespace {

constexpr int kColumns = 4;
constexpr double kTileWidth = 200;
constexpr double kTileHeight = 64;
constexpr double kTilePitchX = 220;
constexpr double kTilePitchY = 80;

QString codeText(int interfaceCode)
{
    // Both Project CARS 2 codes share a text code; the tile of the companion's reading says so.
    if (interfaceCode == INTERFACE_PCARS2_SHAREDMEM)
        return QStringLiteral("PCARS2 SM");
    // The length is passed along because a string_view need not end in a null character.
    const std::string_view code = interfaceCodeText(interfaceCode);
    return QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size()));
}

} // namespace

// Pending timer lambdas hold this, so they are cancelled here too in case destroy did not run
// first.
MainMenuStandIn::~MainMenuStandIn()
{
    cancelTimers();
}

void MainMenuStandIn::create(const nlohmann::json&)
{
    logLine("[MAINMENU]: create");
    const platform::Font font = FrameContext::orDefault(s_.globals.FONT_TEXT);
    auto* title = new platform::DisplayText(&view(), s_.display, QStringLiteral("VELKOR"), font, 48);
    title->setPosition(0, -250);
    title->setColor({0.98, 0.94, 0.2, 1});
    auto* version = new platform::DisplayText(
        &view(), s_.display, QString::fromUtf8(VERSION_STRING.data(), static_cast<qsizetype>(VERSION_STRING.size())),
        font, 20);
    version->setPosition(0, -210);
    account_ = new platform::DisplayText(&view(), s_.display, QString(), font, 20);
    account_->setPosition(0, -180);

    // index counts placed tiles and code counts interface codes, so a skipped code leaves no hole
    // in the grid.
    int index = 0;
    for (int code = 1; code <= INTERFACE_MAX; ++code) {
        if (findGameInterface(code) == nullptr)
            continue; // a code without a decoder gets no tile
        auto* tile = new TapLabel(
            &view(), s_.display, codeText(code), font, kTileWidth, kTileHeight, [this, code] { selectGame(code); },
            TapLabel::ActOn::Began);
        const int row = index / kColumns;
        const int column = index % kColumns;
        // Columns are centred around x = 0: column 0 gives (0 - 1.5) * 220 = -330 and column 3
        // gives 330. The fifth tile has index 4, so it starts row 1 at y = -100 + 80 = -20.
        tile->setPosition((column - (kColumns - 1) / 2.0) * kTilePitchX, -100 + row * kTilePitchY);
        tiles_[code] = tile;
        ++index;
    }
    status_ = new platform::DisplayText(&view(), s_.display, QStringLiteral("Choose a game"), font, 24);
    status_->setPosition(0, 170);
    auto* options = new TapLabel(&view(), s_.display, QStringLiteral("Options"), font, kTileWidth, kTileHeight, [this] {
        platform::OverlayOptions overlay;
        overlay.modal = true;
        manager().showOverlay(std::string(OptionsRelayScene::NAME), overlay);
    });
    options->setPosition(0, 250);
}

void MainMenuStandIn::show(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[MAINMENU]: willShow");
        view().setPosition(s_.globals.centreX(), s_.globals.centreY());
        s_.hub.stopUDPListener();
        // The name is read again on every show, not just in create, so the line follows a login or
        // logout made in between.
        const std::optional<std::string> user = s_.functions.GLOBALFUNC_getLoggedInUserName();
        account_->setText(user ? QString::fromStdString(*user) : QStringLiteral("Not Logged In"));
        return;
    }
    logLine("[MAINMENU]: didShow");
    // Stays in force until hide replaces it with an empty callback in its Will phase.
    s_.frame.SetRuntimeTouchCallback([](const TouchInput&) { return true; });
    if (manager().scene(std::string(scenes::DataProcessor)) == nullptr)
        manager().loadScene(std::string(scenes::DataProcessor));
    // The callback exists from here on, but the hub learns of it only when the timer below fires.
    callback_ = makeDataCallback([this](const HubEvent& event) { onHubEvent(event); });
    // Cancelling first keeps a repeated show from leaving two registrations pending.
    time_.cancel(registerTimer_);
    registerTimer_ = time_.start(REGISTER_AFTER_MS, [this] {
        registerTimer_ = 0;
        s_.hub.core().addCallback(callback_, "mainmenuPage");
    });
}

void MainMenuStandIn::hide(platform::ScenePhase phase)
{
    if (phase == platform::ScenePhase::Will) {
        logLine("[MAINMENU]: willHide");
        s_.frame.SetRuntimeTouchCallback({});
        return;
    }
    logLine("[MAINMENU]: didHide");
    removal_.arm(*this);
}

void MainMenuStandIn::destroy()
{
    logLine("[MAINMENU]: destroy");
    cancelTimers();
    // A scene destroyed before the registration timer fired has a callback the hub never received,
    // so membership is checked before removal.
    if (callback_ && s_.hub.core().dataCallbacks().contains(callback_))
        s_.hub.core().removeCallback(callback_, "mainmenuPage");
    callback_.reset();
}

void MainMenuStandIn::cancelTimers()
{
    removal_.cancel();
    for (platform::TimerId* id : {&waitingTimer_, &selectTimer_, &registerTimer_}) {
        time_.cancel(*id);
        *id = 0;
    }
}

// Each tap restarts the whole sequence. Both timers are cancelled because an earlier tap may be in
// either stage. On a device SetInterface follows 500 + 2000 = 2500 ms after the last tap, in the
// simulator 500 + 500 = 1000 ms.
void MainMenuStandIn::selectGame(int interfaceCode)
{
    logLine("[MAINMENU]: game selected " + std::to_string(interfaceCode));
    time_.cancel(waitingTimer_);
    time_.cancel(selectTimer_);
    selectTimer_ = 0;
    waitingTimer_ = time_.start(WAITING_TEXT_AFTER_MS, [this, interfaceCode] {
        waitingTimer_ = 0;
        setStatus(QStringLiteral("Waiting for %1 telemetry..").arg(codeText(interfaceCode)));
        const std::int64_t delay = s_.app.platform.simulator ? SELECT_AFTER_MS_SIMULATOR : SELECT_AFTER_MS;
        selectTimer_ = time_.start(delay, [this, interfaceCode] {
            selectTimer_ = 0;
            // The selection is recorded before SetInterface, so events that follow from it are
            // already judged against the new game.
            selected_ = interfaceCode;
            handedOver_ = false;
            s_.frame.SetInterface(interfaceCode);
            s_.hub.resetView();
        });
    });
}

void MainMenuStandIn::onHubEvent(const HubEvent& event)
{
    if (event.is(EVENT_WAITING_TELEMETRY)) {
        setStatus(QStringLiteral("Waiting for telemetry.."));
    } else if (event.is(EVENT_WAITING_PCARS_START)) {
        setStatus(QStringLiteral("Waiting for Project CARS 2.."));
    } else if (event.is(EVENT_START_UDP_LISTENER) && event.text() != nullptr) {
        setStatus(QString::fromStdString(*event.text()));
    } else if ((event.is(EVENT_DATA_INIT) || event.is(EVENT_DATA_UPDATE)) && selected_ != INTERFACE_NONE &&
               !handedOver_) {
        // Set before anything else, so later data events neither count another start nor turn
        // another page.
        handedOver_ = true;
        const nlohmann::json count = s_.app.config.getValue(keys::AppStartCount);
        // A missing or non-numeric count is taken as 0 and becomes 1; a stored 4.0 becomes 5.
        s_.app.config.setValue(keys::AppStartCount, (count.is_number() ? floorToInt(count.get<double>()) : 0) + 1);
        s_.hub.flushReceiveBuffer();
        s_.frame.GOTONEXTPAGE();
    }
}

void MainMenuStandIn::setStatus(const QString& text)
{
    // status_ is null until create has run.
    if (status_ != nullptr)
        status_->setText(text);
}

QString MainMenuStandIn::statusText() const
{
    return status_ != nullptr ? status_->text() : QString();
}

TapLabel* MainMenuStandIn::tile(int interfaceCode) const
{
    const auto it = tiles_.find(interfaceCode);
    return it == tiles_.end() ? nullptr : it->second;
}

} // namespace velkor::menu
