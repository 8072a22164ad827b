#pragma once

#include "charts/ExportTarget.h"
#include "charts/rules/PersonalBestStore.h"
#include "widgets/WidgetContext.h"

#include <functional>

namespace velkor {
class SettingsView;
}

namespace velkor::platform {
class DisplayContext;
class Input;
class TimeSource;
} // namespace velkor::platform

namespace velkor::charts {

/// What a chart takes from its page when it is made; every reference must outlive the chart.
struct ChartContext
{
    const platform::DisplayContext& display;
    /// The settings, read only (the lap chart's gap reference and whether the game's bests are taken).
    const SettingsView& settings;
    /// Where the lap chart keeps and reads personal bests.
    PersonalBestStore& bests;
    /// The millisecond clock (the settle period after a new session).
    platform::TimeSource& time;
    /// The frame's four fonts, copied when the chart is made.
    widgets::WidgetFonts fonts{};
    /// The stage's width and half height (`STAGE_WIDTH`, `HALF_HEIGHT`): the best lines sit at the stage's bottom.
    double stageWidth = 960;
    double halfHeight = 320;
    /// The selected game interface.
    std::function<int()> getInterface{};
    /// The application touch events; without them the chart does not scroll by touch.
    platform::Input* input = nullptr;
    /// Where exports go; without one an export only logs.
    ExportTarget* delivery = nullptr;
};

} // namespace velkor::charts
