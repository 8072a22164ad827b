#pragma once

#include <QColor>

#include <algorithm>

namespace velkor::platform {

/// A colour as the app writes it: red, green, blue and alpha from 0 to 1 (clamped when used).
struct Color
{
    double r = 1;
    double g = 1;
    double b = 1;
    double a = 1;

    static constexpr Color grey(double v, double alpha = 1) { return {v, v, v, alpha}; }

    QColor toQColor() const
    {
        auto c = [](double v) { return float(std::clamp(v, 0.0, 1.0)); };
        return QColor::fromRgbF(c(r), c(g), c(b), c(a));
    }

    /// Component-wise product (a tint applied to this colour).
    constexpr Color times(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }

    bool isWhite() const { return r == 1 && g == 1 && b == 1 && a == 1; }
    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace velkor::platform
