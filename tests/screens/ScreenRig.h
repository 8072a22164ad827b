/*
 * Wires a complete app together inside a test fixture, so that a test can drive a screen by
 * touches and scene changes. A touch enters through input, whose listener converts it and hands it
 * to the frame's runtime handler; scene changes go through the navigator to the scene manager. The
 * members receive one another as constructor arguments, so their declaration order is also the
 * order of construction, and the constructor body closes the links which that order leaves open.
 */
#pragma once

// The real hub, frame and scene manager over a fake clock, fake receiver, decoders and sounds, for screens built on
// the kit. Headless.

#include "app/AppRig.h"
#include "app/SceneNames.h"
#include "platform/DisplayContext.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "screens/ScreenServices.h"
#include "support/FlushDeletes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace velkor::screens::test {

/// The frame's scene changes carried out by the real scene manager.
class ManagerNavigator : public SceneNavigator
{
public:
    void gotoScene(const std::string& name, int crossFadeMs) override
    {
        (void)crossFadeMs;
        scenes->gotoScene(name);
    }
    std::string currentSceneName() const override { return scenes->currentSceneName(); }

    // Null until the rig's constructor body sets it, because the scene manager is constructed
    // after the navigator; neither method may run before that.
    platform::SceneManager* scenes = nullptr;
};

/// A scene that is not under test.
class OtherScene : public platform::Scene
{
};

class ScreenRig : public ::testing::Test
{
protected:
    ScreenRig()
    {
        EXPECT_TRUE(dir.isValid());
        navigator.scenes = &scenes;
        scenes.registerScene("other", [] { return std::make_unique<OtherScene>(); });
        scenes.registerScene(std::string(scenes::LoadingOptionsPage), [] { return std::make_unique<OtherScene>(); });
        input.addTouchListener([this](platform::TouchEvent& e) { return frame.runtimeTouchHandler(toInput(e)); });
        globals.setStage(0, 0, 960, 640);
        globals.pageDisabled = &frame.pageDisabled();
        EXPECT_TRUE(hub.setUp());
    }

    ScreenServices services()
    {
        return ScreenServices{config, core, frame, scenes, input, time, transitions, sounds, display, globals};
    }

    static TouchInput toInput(const platform::TouchEvent& e)
    {
        // The cast carries the phase over by number, so both TouchPhase enums must give the same
        // phases the same values.
        return {static_cast<velkor::TouchPhase>(e.phase), e.id, e.x, e.y, e.xStart, e.yStart, e.timeMs};
    }

    // The id defaults to 1, so a press, a move and a release sent by separate calls belong to one
    // finger.
    bool touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        return input.touch(phase, id, QPointF(x, y));
    }

    QTemporaryDir dir;
    // The lambda reads frame only when it is called; frame is constructed after config, so nothing
    // may call it earlier.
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
    // Last, so the scenes go first.
    velkor::test::FlushDeletes flushDeletes_;
    platform::SceneManager scenes{stage, time, transitions};
};

} // namespace velkor::screens::test
