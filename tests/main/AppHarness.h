#pragma once

#include "app/ConfigManager.h"
#include "app/DeviceWindow.h"
#include "app/SceneNames.h"
#include "app/ScreenLoader.h"
#include "app/TapLabel.h"
#include "app/VelkorApp.h"
#include "cloud/LoginPage.h"
#include "cloud/VLCloudManager.h"
#include "main/AppAssembly.h"
#include "menu/MainMenuPage.h"
#include "model/ScreenSleepControl.h"
#include "platform/Application.h"
#include "platform/DisplayContext.h"
#include "platform/DisplayRect.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/QtHttpClient.h"
#include "platform/SceneManager.h"
#include "platform/SecretStore.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "support/FlushDeletes.h"
#include "support/LogCapture.h"
#include "widgets/UIControl_Button.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkor::test {

class NoScreenSleep : public ScreenSleepControl
{
public:
    void setSleepAllowed(bool allowed) override { calls.push_back(allowed); }
    std::vector<bool> calls;
};

/// Main's parts with the cloud account's credentials in memory: tests never reach the system keychain.
inline AppParts testParts()
{
    AppParts parts = appParts();
    parts.cloud = [](const CloudDeps& deps) {
        return std::make_unique<cloud::VLCloudManager>(deps, std::make_unique<platform::QtHttpClient>(),
                                                       QByteArray("test-machine"),
                                                       std::make_shared<platform::MemorySecretStore>());
    };
    return parts;
}

/// The assembled app (every scene of main registered) over a fake clock, fake native services and a stage
/// without a window. The receiver binds and probes on loopback only. One per test (or per table case).
class TestApp
{
public:
    TestApp() = default;
    ~TestApp()
    {
        app.reset();
        flushDeletes();
    }
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    /// Settings written here before start() are what the app finds on its first start.
    void storeSettings(const nlohmann::json& settings)
    {
        QFile file(QString::fromStdString((fakes.directories.documents() / "velkor.json").string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const std::string text = settings.dump();
        file.write(text.data(), static_cast<qint64>(text.size()));
    }

    /// Makes and starts the app on `platform` (desktop Linux unless told otherwise) with the subsystems' parts
    /// (main's with the credentials in memory unless a test brings its own, e.g. a cloud manager that is signed in).
    void start(PlatformInfo platform = {}, AppParts parts = testParts())
    {
        NetworkOptions network;
        network.bindAddress = "127.0.0.1";
        network.keepAliveAddress = "127.0.0.1";
        network.keepAlivePort = 9;
        network.probeAddress = "127.0.0.1";
        auto* application = dynamic_cast<platform::Application*>(QCoreApplication::instance());
        app =
            std::make_unique<VelkorApp>(AppPlatform{time, stage, input, transitions, scenes, display, fakes.services(),
                                                    window, screen, std::move(platform), "test 1.0", network,
                                                    [this] { return wallClock; }, [this] { ++exits; }, application},
                                        std::move(parts));
        registerScenes(*app);
        app->start();
    }

    std::string current() const { return scenes.currentSceneName(); }
    template <typename T> T* sceneAs(const std::string& name) const { return dynamic_cast<T*>(scenes.scene(name)); }

    /// A tap (began and ended) at a content position.
    void tap(const QPointF& at, platform::TouchId id = 1)
    {
        input.touch(platform::TouchPhase::Began, id, at);
        input.touch(platform::TouchPhase::Ended, id, at);
    }

    /// A tap on the middle of a button.
    void tapButton(const widgets::UIControl_Button* button, platform::TouchId id = 1)
    {
        ASSERT_NE(button, nullptr);
        const platform::DisplayRect* face = button->background();
        tap(face->localToContent(face->boundingRect().center()), id);
    }

    /// "Skip" on the login page; false without the page.
    bool skipLogin()
    {
        auto* login = sceneAs<cloud::LoginPage>("loginPage");
        if (login == nullptr)
            return false;
        tapButton(login->skipButton());
        return true;
    }

    /// From the desktop's login page to the menu ("Skip"), then a tap on the tile of `interfaceCode` with the game's
    /// port overridden to `port`; the selection itself follows on the menu's delays. Null without the menu.
    menu::MainMenuPage* skipLoginAndTapTile(int interfaceCode, std::uint16_t port)
    {
        if (!skipLogin())
            return nullptr;
        app->config().setValue("PortOverride_Interface" + std::to_string(interfaceCode), port);
        auto* menu = sceneAs<menu::MainMenuPage>("mainmenuPage");
        if (menu == nullptr || menu->screen().tile(interfaceCode) == nullptr)
            return nullptr;
        const platform::DisplayRect* face = menu->screen().tile(interfaceCode)->face;
        tap(face->localToContent(face->boundingRect().center())); // a tile selects on "began"
        return menu;
    }

    /// The tips a first start shows over the menu, marked as seen.
    void skipFirstStartTips()
    {
        storeSettings({{"notify_SwipeLiteHud", true},
                       {"notify_SwipeRacePage", true},
                       {"notify_ShiftBeep", true},
                       {"notify_WinAvailable", true}});
    }

    /// Lets the deferred deletes of removed scenes run.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    LogCapture log; // first, so it hears the whole run
    QTemporaryDir dir;
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::Transitions transitions{time};
    velkor::test::FlushDeletes flushDeletes_;
    platform::SceneManager scenes{stage, time, transitions};
    platform::DisplayContext display;
    platform::FakeNativeServices fakes{dir.path().toStdString()};
    FakeDeviceWindow window;
    NoScreenSleep screen;
    std::int64_t wallClock = 1000000;
    int exits = 0;
    std::unique_ptr<VelkorApp> app;
};

} // namespace velkor::test
