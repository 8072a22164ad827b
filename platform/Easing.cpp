/*
 * Maps transition progress to eased progress with one stateless formula per curve.
 */
#include "platform/Easing.h"

#include <cmath>

namespace velkor::platform {
namespace {

// Sets how far the back curves leave 0..1: InBack dips to about -0.1 near t = 0.42.
constexpr double kBackOvershoot = 1.70158;

} // namespace

double ease(Easing curve, double t)
{
    // Exact ends, since the exponential formulas miss them: InExpo at 0 would give 2^-10, about
    // 0.001.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (curve) {
    case Easing::Linear:
        return t;
    case Easing::InQuad:
        return t * t;
    case Easing::OutQuad:
        return t * (2 - t);
    case Easing::InOutQuad:
        return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Easing::InExpo:
        return std::pow(2, 10 * (t - 1));
    case Easing::OutExpo:
        return 1 - std::pow(2, -10 * t);
    case Easing::InOutExpo:
        return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2;
    case Easing::InBack:
        return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
    case Easing::OutBack: {
        // With u in -1..0 this is InBack mirrored: 1 - InBack(1 - t).
        const double u = t - 1;
        return u * u * ((kBackOvershoot + 1) * u + kBackOvershoot) + 1;
    }
    }
    // Reached only by a value outside the enumerators.
    return t;
}

} // namespace velkor::platform
