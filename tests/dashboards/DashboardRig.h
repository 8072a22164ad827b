#pragma once

// The real hub, frame and scene manager over a fake clock, fake receiver and decoders, fake sounds and the
// generated artwork, with the dashboard pages registered under their scene names. Headless.

#include "app/AppRig.h"
#include "app/SceneNames.h"
#include "dashboards/DashboardPage.h"
#include "dashboards/VehiclePage.h"
#include "main/PageTable.h"
#include "platform/DisplayContext.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "support/FlushDeletes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velkor::dashboards::test {

/// The frame's scene changes carried out by the real scene manager.
class ManagerNavigator : public SceneNavigator
{
public:
    void gotoScene(const std::string& name, int crossFadeMs) override
    {
        platform::GotoOptions options;
        if (crossFadeMs > 0) {
            options.effect = platform::SceneEffect::CrossFade;
            options.timeMs = crossFadeMs;
        }
        scenes->gotoScene(name, options);
    }
    std::string currentSceneName() const override { return scenes->currentSceneName(); }

    platform::SceneManager* scenes = nullptr;
};

/// The options relay as the pages see it: shown as a modal overlay, it tells its parent that an overlay began;
/// closing it tells the parent that it ended.
class RelayStandIn : public platform::Scene
{
public:
    explicit RelayStandIn(std::vector<nlohmann::json>& opened) : opened_(opened) {}

    void show(platform::ScenePhase phase) override
    {
        if (phase == platform::ScenePhase::Will) {
            opened_.push_back(params());
            if (parent() != nullptr)
                parent()->overlayBegan();
        }
    }
    void hide(platform::ScenePhase phase) override
    {
        if (phase == platform::ScenePhase::Did && parent() != nullptr)
            parent()->overlayEnded(nullptr);
    }

private:
    std::vector<nlohmann::json>& opened_;
};

/// A page of the cycle that is not under test.
class OtherPage : public platform::Scene
{
};

class DashboardRig : public ::testing::Test
{
protected:
    DashboardRig()
    {
        EXPECT_TRUE(dir.isValid());
        navigator.scenes = &scenes;
        for (std::string_view page : {scenes::RacePage, scenes::LiteHudPage, scenes::TimingPage, scenes::GraphPage,
                                      scenes::MapPage, scenes::MainMenuPage})
            scenes.registerScene(std::string(page), [] { return std::make_unique<OtherPage>(); });
        scenes.registerScene(std::string(scenes::LoadingOptionsPage),
                             [this] { return std::make_unique<RelayStandIn>(optionsOpened); });
        scenes.registerScene(std::string(scenes::VehiclePage), [this] {
            return std::make_unique<VehiclePage>(services(), pageRow(scenes::VehiclePage)->traits);
        });
        input.addTouchListener([this](platform::TouchEvent& e) { return frame.runtimeTouchHandler(toInput(e)); });
        globals.setStage(0, 0, 960, 640);
        globals.pageDisabled = &frame.pageDisabled();
        globals.AUDIO_HANDLES = {sounds.load("beep.wav"), sounds.load("beepfast.wav")};
        EXPECT_TRUE(hub.setUp());
    }

    DashboardServices services()
    {
        return DashboardServices{config, core, frame, scenes, input, time, transitions, sounds, display, globals};
    }

    static TouchInput toInput(const platform::TouchEvent& e)
    {
        return {static_cast<velkor::TouchPhase>(e.phase), e.id, e.x, e.y, e.xStart, e.yStart, e.timeMs};
    }

    /// Selects a game as the main menu does.
    void selectGame(int code) { frame.SetInterface(code); }

    /// The vehicle page, pre-loaded as the screen load does.
    VehiclePage& vehicle() { return *static_cast<VehiclePage*>(scenes.loadScene(std::string(scenes::VehiclePage))); }
    /// Jumps to a page as its signal function does (no transition).
    void showVehicle() { frame.processSignalFunc(SIGNAL_VEHICLE_PAGE); }
    void showRacePage() { frame.processSignalFunc(SIGNAL_RACE_PAGE); }

    Telemetry& model() { return core.telemetry(); }
    void dataUpdate() { core.triggerModelEvent(EVENT_DATA_UPDATE); }
    void dataInit() { core.triggerModelEvent(EVENT_DATA_INIT); }

    /// A touch of one finger from (x0, y0) to (x1, y1), in stage content units.
    bool touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        return input.touch(phase, id, QPointF(x, y));
    }
    void drag(double x0, double y0, double x1, double y1, platform::TouchId id = 1)
    {
        touch(platform::TouchPhase::Began, x0, y0, id);
        touch(platform::TouchPhase::Moved, x1, y1, id);
        touch(platform::TouchPhase::Ended, x1, y1, id);
    }
    void tap(double x, double y) { drag(x, y, x, y); }
    /// Lets the frame's deferred page turn and a cross-fade run.
    void settle() { time.advance(200); }

    QTemporaryDir dir;
    ConfigManager config{dir.path(), [this] { return frame.GetInterface(); }};
    platform::FakeTimeSource time;
    PlatformTimers timers{time};
    platform::FakeAlertService alerts;
    velkor::test::RecordingScreen screen;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::Transitions transitions{time};
    ManagerNavigator navigator;
    AppContext app{time, timers, alerts, screen, config, navigator, PlatformInfo{}, dir.path(), systemWallClockSeconds,
                   {}};
    TelemetryHub core{timers, screen};
    velkor::test::FakeReceiver receiver;
    velkor::test::FakePacketDecoder packets;
    velkor::test::FakeCompanion companion;
    DataProcessor hub{app, HubParts{core, receiver, packets, companion, {}}};
    Frame frame{app, hub};
    platform::FakeSoundService sounds;
    platform::DisplayContext display;
    FrameContext globals;
    std::vector<nlohmann::json> optionsOpened;
    // Last, so the scenes go first: the pages unregister from the hub and the frame as they are freed.
    velkor::test::FlushDeletes flushDeletes_;
    platform::SceneManager scenes{stage, time, transitions};
};

} // namespace velkor::dashboards::test
