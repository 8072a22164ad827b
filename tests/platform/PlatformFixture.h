#pragma once

#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"
#include "support/FlushDeletes.h"

#include <string>
#include <vector>

namespace velkor::platform::test {

/// The platform core over a fake clock, without a window.
struct PlatformCore
{
    FakeTimeSource time;
    Stage stage;
    Input input{stage, time};
    Transitions transitions{time};
    velkor::test::FlushDeletes flushDeletes_;
    SceneManager scenes{stage, time, transitions};
};

/// A scene that writes every handler call into a shared log as "<name>:<handler>[:<phase>]".
class LoggingScene : public Scene
{
public:
    explicit LoggingScene(std::vector<std::string>& log) : log_(log) {}

    void create(const nlohmann::json& params) override
    {
        log_.push_back(name() + ":create" + (params.is_null() ? "" : " " + params.dump()));
    }
    void show(ScenePhase phase) override
    {
        if (phase == ScenePhase::Will)
            ++visits_;
        log_.push_back(name() + ":show:" + std::string(scenePhaseName(phase)) + "#" + std::to_string(visits_));
        if (onShow)
            onShow(phase);
    }
    void hide(ScenePhase phase) override { log_.push_back(name() + ":hide:" + std::string(scenePhaseName(phase))); }
    void destroy() override { log_.push_back(name() + ":destroy"); }

    std::function<void(ScenePhase)> onShow;

private:
    std::vector<std::string>& log_;
    int visits_ = 0; // lives in the scene object, so a re-created scene counts from 1 again
};

} // namespace velkor::platform::test
