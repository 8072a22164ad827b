#pragma once

// What the analysis pages' rigs share: the real hub and frame over a fake clock, a settings store in a temporary
// folder and fake native services, with a navigator over the rig's scene manager and a stand-in for the options
// relay. Headless.

#include "app/AppRig.h"
#include "app/FrameContext.h"
#include "app/PageCycle.h"
#include "app/SceneNames.h"
#include "platform/DisplayContext.h"
#include "platform/Input.h"
#include "platform/NativeServices.h"
#include "platform/SceneManager.h"
#include "platform/SoundService.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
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

/// The services every analysis page rig builds, in the order they are made; a rig adds its own, then a
/// `FlushDeletes` and its scene manager last, so the scenes go first.
struct AnalysisStack
{
    static TouchInput toInput(const platform::TouchEvent& e)
    {
        return {static_cast<velkor::TouchPhase>(e.phase), e.id, e.x, e.y, e.xStart, e.yStart, e.timeMs};
    }
    Telemetry& model() { return core.telemetry(); }
    void dataUpdate() { core.triggerModelEvent(EVENT_DATA_UPDATE); }
    bool touch(platform::TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        return input.touch(phase, id, QPointF(x, y));
    }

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
};

} // namespace velkor::analysis::test
