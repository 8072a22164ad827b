#pragma once

// The timing page on the analysis rigs' shared services, with a fake mail dialog. Headless.

#include "AnalysisStack.h"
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

class TimingRig : public ::testing::Test, protected AnalysisStack
{
protected:
    TimingRig()
    {
        EXPECT_TRUE(dir.isValid());
        // Local times then read the same on any machine; tzset() makes the process take up the
        // changed variable.
        setenv("TZ", "UTC", 1);
        tzset();
        navigator.scenes = &scenes;
        scenes.registerScene("other", [] { return std::make_unique<OtherScene>(); });
        scenes.registerScene(std::string(scenes::LoadingOptionsPage),
                             [this] { return std::make_unique<RelayStandIn>(optionsOpened); });
        // The factory runs when the scene is loaded, not here, so it picks up the platform that
        // page() has stored in the globals by then.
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
    // The destructor body runs before any member is destroyed, so objects queued for deletion go
    // while the scenes and services still exist.
    ~TimingRig() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    using ScreenServices = screens::ScreenServices;

    /// The page, pre-loaded as the screen load does, for `platformName`.
    TimingPage& page(const std::string& platformName = "linux", bool simulator = false)
    {
        // Only the first call uses the arguments: after page(), a call of page("android", true)
        // returns the same Linux page. The platform is set before the load because the factory
        // reads it.
        if (page_ == nullptr) {
            globals.platform = PlatformInfo{platformName, simulator};
            page_ = static_cast<TimingPage*>(scenes.loadScene(std::string(scenes::TimingPage)));
        }
        return *page_;
    }
    void show()
    {
        scenes.gotoScene(std::string(scenes::TimingPage));
        // This millisecond also counts towards any fade the test is timing.
        time.advance(1);
    }
    void hide()
    {
        scenes.gotoScene("other");
        time.advance(1);
    }

    void dataInit() { core.triggerModelEvent(EVENT_DATA_INIT); }
    /// A race (or another session) seen by the page's state check.
    void session(int state, int raceState = RACESTATE_RACING)
    {
        model().sessionState = state;
        model().raceState = raceState;
        dataInit();
    }

    void drag(double x0, double y0, double x1, double y1)
    {
        // The travel comes in two moves: from x 100 to 300 they land at 200 and 300. With equal
        // end points neither move covers any distance, which is how tap() uses it.
        touch(platform::TouchPhase::Began, x0, y0);
        touch(platform::TouchPhase::Moved, (x0 + x1) / 2, (y0 + y1) / 2);
        touch(platform::TouchPhase::Moved, x1, y1);
        touch(platform::TouchPhase::Ended, x1, y1);
    }
    void tap(double x, double y) { drag(x, y, x, y); }

    platform::FakeMailDialog mail;
    std::vector<std::string> clipboard;
    int telemetryDumps = 0;
    std::vector<nlohmann::json> optionsOpened;
    // Not owned here: the factory hands the page to the scene manager. Null until page() is first
    // called.
    TimingPage* page_ = nullptr;
    // Last, so the scenes go first.
    velkor::test::FlushDeletes flushDeletes_;
    // Members are destroyed in reverse order, so the mail dialog and the records above outlive the
    // page that refers to them.
    platform::SceneManager scenes{stage, time, transitions};
};

} // namespace velkor::analysis::test
