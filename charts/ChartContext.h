#pragma once

#include "widgets/WidgetContext.h"

#include <functional>

namespace velkor {
class ConfigManager;
}

namespace velkor::platform {
class DisplayContext;
class Input;
class TimeSource;
} // namespace velkor::platform

namespace velkor::charts {

class ExportDelivery;

/// What a chart takes from its page when it is made; every reference must outlive the chart.
struct ChartContext
{
    const platform::DisplayContext& display;
    ConfigManager& config;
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
    ExportDelivery* delivery = nullptr;
};

} // namespace velkor::charts
