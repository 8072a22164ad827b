#pragma once

#include <QPointF>
#include <QSizeF>

#include <cstdint>
#include <string>
#include <string_view>

namespace velkor::platform {

enum class KeyPhase
{
    Down,
    Up,
};

/// "down" or "up".
std::string_view keyPhaseName(KeyPhase phase);

/// One key press or release. `name` comes from the one key-name map (KeyNames.h), so a stored key
/// always matches a later press of the same key.
struct KeyEvent
{
    KeyPhase phase = KeyPhase::Down;
    std::string name;
    int qtKey = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
};

enum class MouseEventType
{
    Move,
    Down,
    Up,
};

/// Mouse movement or a button change, with the state of the buttons after it. Positions in content units.
struct MouseEvent
{
    MouseEventType type = MouseEventType::Move;
    double x = 0;
    double y = 0;
    bool primaryDown = false;
    bool secondaryDown = false;
    bool middleDown = false;
};

enum class SystemEventType
{
    ApplicationStart,
    ApplicationSuspend,
    ApplicationResume,
    ApplicationExit,
};

/// "applicationStart", "applicationSuspend", "applicationResume" or "applicationExit".
std::string_view systemEventName(SystemEventType type);

struct SystemEvent
{
    SystemEventType type = SystemEventType::ApplicationStart;
    std::string_view name() const { return systemEventName(type); }
};

/// The window's drawing area changed; the stage's letterbox already follows it.
struct ResizeEvent
{
    double scale = 1;
    QPointF screenOrigin;
    QSizeF actualContentSize;
};

} // namespace velkor::platform
