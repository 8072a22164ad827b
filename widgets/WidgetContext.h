#pragma once

#include "platform/Font.h"

#include <functional>

namespace velkor {
class SettingsView;
}

namespace velkor::platform {
class DisplayContext;
class Input;
class TimeSource;
class Transitions;
} // namespace velkor::platform

namespace velkor::widgets {

/// The frame's four fonts (labels, numbers, lap times, the gear digit). A widget copies them when it is made, so
/// a font change reaches it only when its screen is rebuilt.
struct WidgetFonts
{
    platform::Font text;
    platform::Font numeric;
    platform::Font lapTimes;
    platform::Font gear;
};

/// What a widget takes from the frame when it is made. `display` and `settings` must outlive the widget.
struct WidgetContext
{
    const platform::DisplayContext& display;
    WidgetFonts fonts{};
    /// The usable stage width in content units (960 on the reference landscape screen).
    double stageWidth = 960;
    /// The selected game interface (INTERFACE_NONE when empty).
    std::function<int()> getInterface{};
    /// A read-only view of the settings; widgets that read settings fall back to the defaults without one.
    const SettingsView* settings = nullptr;
    /// The millisecond clock (the aids strip's blinkers); without one the clock stands at 0.
    platform::TimeSource* time = nullptr;
    /// Property transitions (the lap list's fades); without them a fade ends at once.
    platform::Transitions* transitions = nullptr;
    /// The application events; the dials redraw their cached scales on every resume. Optional.
    platform::Input* input = nullptr;

    int interfaceCode() const { return getInterface ? getInterface() : 0; }
};

} // namespace velkor::widgets
