#pragma once

// Colours the touch controls share. Red, green, blue and opacity from 0 to 1.

#include "platform/Color.h"

namespace velkor::widgets {

/// The face of buttons, menu items and list rows at rest, and their 1-unit border.
inline constexpr platform::Color kControlFace = platform::Color::grey(0.1);
inline constexpr platform::Color kControlBorder = platform::Color::grey(0.2);
/// The face while a finger is down on it.
inline constexpr platform::Color kControlPressed{0, 0.3, 0, 1};
/// Captions of buttons, items and rows.
inline constexpr platform::Color kControlLabel = platform::Color::grey(0.85);
/// Headers of the modal boxes.
inline constexpr platform::Color kHeaderYellow{0.98, 0.94, 0.2, 1};
/// The outline of the modal windows and the drop-down header.
inline constexpr platform::Color kFaintWhite{1, 1, 1, 0.2};

} // namespace velkor::widgets
