#pragma once

// The timing page on the real hub, frame and scene manager over a fake clock, a settings store in a temporary
// folder, fake native services (alerts, opener, clipboard, directories) and a fake mail dialog. Headless.

#include "analysis/TimingPage.h"
#include "app/AppRig.h"
#include "app/SceneNames.h"
#include "charts/UIControl_LapTimeChart.h"
#include "charts/UIControl_TimingChart.h"
#include "platform/DisplayContext.h"
#include "platform/Input.h"
#include "platform/MailDialog.h"
#include "platform/NativeServices.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "support/FlushDeletes.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkor::analysis::test {

class Navigator : public SceneNavigator
{
public:
    void gotoScene(const std::string& name, int) override { scenes->gotoScene(name); }
    std::string currentSceneName() const override { return scenes->currentSceneName(); }
    platform::SceneManager* scenes = nullptr;
};

class OtherScene : public platform::Scene
{
};

/// Visible within its parent (the page's view is hidden while the page is).
inline bool shown(const platform::DisplayObject* object)
{
    return object != nullptr && object->isVisibleTo(object->parentItem());
}

/// Records the options overlay's parameters.
class RelayStandIn : public platform::Scene
{
public:
    explicit RelayStandIn(std::vector<nlohmann::json>& opened) : opened_(opened) {}
    void show(platform::ScenePhase phase) override
    {
        if (phase == platform::ScenePhase::Will)
            opened_.push_back(params());
    }

private:
    std::vector<nlohmann::json>& opened_;
};

class TimingRig : public ::testing::Test
{
protected:
    TimingRig()
    {
        EXPECT_TRUE(dir.isValid());
        setenv("TZ", "UTC", 1);
        tzset();
        navigator.scenes = &scenes;
        scenes.registerScene("other", [] { return std::make_unique<OtherScene>(); });
        scenes.registerScene(std::string(scenes::LoadingOptionsPage),
                             [this] { return std::make_unique<RelayStandIn>(optionsOpened); });
        scenes.registerScene(std::string(scenes::TimingPage), [this] {
            TimingPageServices s{
                ScreenServices{config, core, frame, scenes, input, time, transitions, fakes.sounds, display, globals},
                analysis::ExportDeliveryParts{globals.platform, fakes.directories, fakes.alerts, fakes.opener,
                                              [this](const std::string& text) { clipboard.push_back(text); },
                                              [] { return std::int64_t{1798369920}; }},
                stage, &mail, [this] { ++telemetryDumps; }};
            return std::make_unique<TimingPage>(s, TimingPage::pageTraits());
        });
        input.addFrameTouchListener([this](platform::TouchEvent& e) { return frame.runtimeTouchHandler(toInput(e)); });
        globals.setStage(0, 0, 960, 640);
        globals.pageDisabled = &disabledPages;
        EXPECT_TRUE(hub.setUp());
    }
    ~TimingRig() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    using ScreenServices = screens::ScreenServices;

    /// The page, pre-loaded as the screen load does, for `platformName`.
    TimingPage& page(const std::string& platformName = "linux", bool simulator = false)
    {
        if (page_ == nullptr) {
            globals.platform = PlatformInfo{platformName, simulator};
            page_ = static_cast<TimingPage*>(scenes.loadScene(std::string(scenes::TimingPage)));
        }
        return *page_;
    }
    void show()
    {
        scenes.gotoScene(std::string(scenes::TimingPage));
        time.advance(1);
    }
    void hide()
    {
        scenes.gotoScene("other");
        time.advance(1);
    }
    static TouchInput toInput(const platform::TouchEvent& e)
    {
        return {static_cast<velkor::TouchPhase>(e.phase), e.id, e.x, e.y, e.xStart, e.yStart, e.timeMs};
    }

    Telemetry& model() { return core.telemetry(); }
    void dataUpdate() { core.triggerModelEvent(EVENT_DATA_UPDATE); }
    void dataInit() { core.triggerModelEvent(EVENT_DATA_INIT); }
    /// A race (or another session) seen by the page's state check.
    void session(int state, int raceState = RACESTATE_RACING)
    {
        model().sessionState = state;
        model().raceState = raceState;
        dataInit();
    }

    bool touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        return input.touch(phase, id, QPointF(x, y));
    }
    void drag(double x0, double y0, double x1, double y1)
    {
        touch(platform::TouchPhase::Began, x0, y0);
        touch(platform::TouchPhase::Moved, (x0 + x1) / 2, (y0 + y1) / 2);
        touch(platform::TouchPhase::Moved, x1, y1);
        touch(platform::TouchPhase::Ended, x1, y1);
    }
    void tap(double x, double y) { drag(x, y, x, y); }

    QTemporaryDir dir;
    velkor::test::LogCapture log;
    ConfigManager config{dir.path(), [this] { return frame.GetInterface(); }};
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    platform::FakeNativeServices fakes{dir.path().toStdString()};
    velkor::test::RecordingScreen screen;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::Transitions transitions{time};
    Navigator navigator;
    AppContext app{time,           timers,     fakes.alerts,           screen, config, navigator,
                   PlatformInfo{}, dir.path(), systemWallClockSeconds, {}};
    TelemetryHub core{timers, screen};
    velkor::test::FakeReceiver receiver;
    velkor::test::FakePacketDecoder packets;
    velkor::test::FakeCompanion companion;
    DataProcessor hub{app, HubParts{core, receiver, packets, companion, {}}};
    Frame frame{app, hub};
    platform::DisplayContext display;
    FrameContext globals;
    PageFlags disabledPages;
    platform::FakeMailDialog mail;
    std::vector<std::string> clipboard;
    int telemetryDumps = 0;
    std::vector<nlohmann::json> optionsOpened;
    TimingPage* page_ = nullptr;
    // Last, so the scenes go first.
    velkor::test::FlushDeletes flushDeletes_;
    platform::SceneManager scenes{stage, time, transitions};
};

} // namespace velkor::analysis::test
