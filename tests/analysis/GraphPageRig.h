#pragma once

// The graph page and the legacy strip chart on the real hub, frame and scene manager over a fake clock and a
// settings store in a temporary folder, with a stand-in for the options relay. Headless.

#include "AnalysisStack.h"
#include "analysis/GraphPage.h"
#include "analysis/LegacyGraphPage.h"
#include "support/FlushDeletes.h"

namespace velkor::analysis::test {

class GraphRig : public ::testing::Test, protected AnalysisStack
{
protected:
    explicit GraphRig(double width = 960, double height = 640)
    {
        EXPECT_TRUE(dir.isValid());
        navigator.scenes = &scenes;
        scenes.registerScene("other", [] { return std::make_unique<OtherScene>(); });
        scenes.registerScene(std::string(scenes::LoadingOptionsPage),
                             [this] { return std::make_unique<RelayStandIn>(optionsOpened); });
        scenes.registerScene(std::string(scenes::GraphPage),
                             [this] { return std::make_unique<GraphPage>(services(), GraphPage::pageTraits()); });
        scenes.registerScene(std::string(scenes::GraphPageOrig), [this] {
            return std::make_unique<LegacyGraphPage>(services(), LegacyGraphPage::pageTraits());
        });
        input.addFrameTouchListener([this](platform::TouchEvent& e) { return frame.runtimeTouchHandler(toInput(e)); });
        globals.setStage(0, 0, width, height);
        globals.pageDisabled = &disabledPages;
        EXPECT_TRUE(hub.setUp());
    }
    ~GraphRig() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    screens::ScreenServices services()
    {
        return {config, core, frame, scenes, input, time, transitions, fakes.sounds, display, globals};
    }

    GraphPage& page()
    {
        if (page_ == nullptr)
            page_ = static_cast<GraphPage*>(scenes.loadScene(std::string(scenes::GraphPage)));
        return *page_;
    }
    LegacyGraphPage& legacy()
    {
        if (legacy_ == nullptr)
            legacy_ = static_cast<LegacyGraphPage*>(scenes.loadScene(std::string(scenes::GraphPageOrig)));
        return *legacy_;
    }
    void show(std::string_view scene = scenes::GraphPage)
    {
        scenes.gotoScene(std::string(scene));
        time.advance(1);
    }
    void hide()
    {
        scenes.gotoScene("other");
        time.advance(1);
    }

    void sessionChange() { core.triggerModelEvent(EVENT_SESSION_CHANGE); }
    /// A running race on lap `lap`.
    void racing(int lap, int raceState = RACESTATE_RACING)
    {
        Telemetry& m = model();
        m.sessionRunning = true;
        m.sessionEnded = false;
        m.sessionState = SESSION_RACE;
        m.raceState = raceState;
        m.lap = lap;
    }
    /// The options overlay closing after `settings` were written (the page re-reads at overlayEnded).
    void changeOptions(const nlohmann::json& settings)
    {
        for (const auto& [key, value] : settings.items())
            config.setValue(key, value);
        page().overlayEnded(nullptr);
    }

    std::vector<nlohmann::json> optionsOpened;
    GraphPage* page_ = nullptr;
    LegacyGraphPage* legacy_ = nullptr;
    // Last, so the scenes go first.
    velkor::test::FlushDeletes flushDeletes_;
    platform::SceneManager scenes{stage, time, transitions};
};

} // namespace velkor::analysis::test
