#pragma once

// The widget stage with what the dials, the aids strip and the lap list take besides: a settings store in a
// temporary documents directory, a stepped clock with its transitions, and the application events.

#include "WidgetFixture.h"

#include "app/ConfigManager.h"
#include "platform/FakeTimeSource.h"
#include "platform/Input.h"
#include "platform/Stage.h"
#include "platform/Transitions.h"

#include <QTemporaryDir>

#include <limits>

namespace velkor::widgets::testing {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

class InstrumentTest : public WidgetTest
{
protected:
    WidgetContext instrumentContext()
    {
        WidgetContext ctx = context();
        ctx.settings = &config;
        ctx.time = &clock;
        ctx.transitions = &transitions;
        ctx.input = &input;
        return ctx;
    }

    /// The app goes to the background and comes back.
    void suspendAndResume()
    {
        input.system(platform::SystemEventType::ApplicationSuspend);
        input.system(platform::SystemEventType::ApplicationResume);
    }

    QTemporaryDir documents;
    ConfigManager config{documents.path(), [this] { return interfaceCode; }};
    platform::FakeTimeSource clock;
    platform::Transitions transitions{clock};
    platform::Stage stage;
    platform::Input input{stage, clock};
};

} // namespace velkor::widgets::testing
