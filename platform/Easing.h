#pragma once

namespace velkor::platform {

/// Easing curves for transitions: progress 0..1 in, eased progress out (the back curves leave 0..1).
enum class Easing
{
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InExpo,
    OutExpo,
    InOutExpo,
    InBack,
    OutBack,
};

/// The eased value of `t` (clamped to 0..1) on `curve`; every curve gives 0 at 0 and 1 at 1.
double ease(Easing curve, double t);

} // namespace velkor::platform
