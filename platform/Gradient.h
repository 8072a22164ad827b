#pragma once

#include "platform/Color.h"

#include <QLinearGradient>
#include <QRectF>

namespace velkor::platform {

/// A two-stop linear gradient across an object's box, from `from` at the start side to `to` at the end.
struct Gradient
{
    enum class Direction
    {
        Down,      ///< top to bottom
        Up,        ///< bottom to top
        Right,     ///< left to right
        Left,      ///< right to left
        DownRight, ///< top-left corner to bottom-right corner
        UpLeft,
        DownLeft, ///< top-right corner to bottom-left corner
        UpRight,
    };

    Color from;
    Color to;
    Direction direction = Direction::Down;

    /// The Qt gradient over `box`, each stop multiplied by `tint`.
    QLinearGradient toQGradient(const QRectF& box, const Color& tint) const
    {
        QPointF start;
        QPointF end;
        switch (direction) {
        case Direction::Down:
            start = {box.center().x(), box.top()}, end = {box.center().x(), box.bottom()};
            break;
        case Direction::Up:
            start = {box.center().x(), box.bottom()}, end = {box.center().x(), box.top()};
            break;
        case Direction::Right:
            start = {box.left(), box.center().y()}, end = {box.right(), box.center().y()};
            break;
        case Direction::Left:
            start = {box.right(), box.center().y()}, end = {box.left(), box.center().y()};
            break;
        case Direction::DownRight:
            start = box.topLeft(), end = box.bottomRight();
            break;
        case Direction::UpLeft:
            start = box.bottomRight(), end = box.topLeft();
            break;
        case Direction::DownLeft:
            start = box.topRight(), end = box.bottomLeft();
            break;
        case Direction::UpRight:
            start = box.bottomLeft(), end = box.topRight();
            break;
        }
        QLinearGradient g(start, end);
        g.setColorAt(0, from.times(tint).toQColor());
        g.setColorAt(1, to.times(tint).toQColor());
        return g;
    }

    friend bool operator==(const Gradient&, const Gradient&) = default;
};

} // namespace velkor::platform
