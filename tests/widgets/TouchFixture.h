#pragma once

// A stage for the touch controls: the platform's stage and touch routing over a fake clock, a page group centred
// on a stage rectangle that is deliberately not the plain 960 x 640 at the origin (so a control that forgets an
// offset misses its touches), and an application-level listener that records every touch no object consumed.

#include "platform/DisplayContext.h"
#include "platform/DisplayGroup.h"
#include "platform/DisplayRect.h"
#include "platform/DisplayText.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "widgets/StageGeometry.h"
#include "widgets/WidgetContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <string>
#include <utility>
#include <vector>

namespace velkor::widgets::testing {

using platform::TouchPhase;

/// One step of a synthetic touch: a phase at a stage-centred point.
struct Step
{
    TouchPhase phase;
    double x;
    double y;
};

class TouchTest : public ::testing::Test
{
protected:
    TouchTest()
    {
        page->setPos(kStageCentre);
        input.addTouchListener([this](platform::TouchEvent& e) {
            fellThrough.emplace_back(platform::touchPhaseName(e.phase));
            return false;
        });
    }
    ~TouchTest() override { flushDeletes(); }

    WidgetContext context() const { return WidgetContext{display, fonts, geometry.width, {}, nullptr}; }

    /// Delivers one touch at a stage-centred point through the platform's routing; true when an object consumed it.
    bool touch(TouchPhase phase, double x, double y, platform::TouchId id = 1)
    {
        const QPointF at = QPointF(x, y) + kStageCentre;
        return input.touch(phase, id, at);
    }
    bool touch(const Step& s, platform::TouchId id = 1) { return touch(s.phase, s.x, s.y, id); }
    /// A touch that begins and ends at one point.
    void tap(double x, double y)
    {
        touch(TouchPhase::Began, x, y);
        touch(TouchPhase::Ended, x, y);
    }

    /// Deletes what removeSelf() left for the event loop.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Left and top offsets as on a wide screen with a notch inset: the stage centre is (450, 310), not (480, 320).
    StageGeometry geometry{-100, -30, 1100, 680};
    /// Where a scene centres its group on that stage, in content units (kept apart from the code under test).
    static constexpr QPointF kStageCentre{450, 310};
    WidgetFonts fonts{};
    platform::FakeTimeSource time;
    platform::Stage stage;
    platform::Input input{stage, time};
    platform::DisplayContext display;
    platform::DisplayGroup* page = new platform::DisplayGroup(&stage.sceneLayer());
    /// Phases of the touches that reached the application level.
    std::vector<std::string> fellThrough;
};

inline std::string textIn(const platform::DisplayText* t)
{
    return t ? t->text().toStdString() : std::string("<null>");
}

} // namespace velkor::widgets::testing
