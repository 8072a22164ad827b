/*
 * Gives key phases and system events their fixed text names.
 */
#include "platform/InputEvents.h"

namespace velkor::platform {

std::string_view keyPhaseName(KeyPhase phase)
{
    return phase == KeyPhase::Down ? "down" : "up";
}

std::string_view systemEventName(SystemEventType type)
{
    switch (type) {
    case SystemEventType::ApplicationStart:
        return "applicationStart";
    case SystemEventType::ApplicationSuspend:
        return "applicationSuspend";
    case SystemEventType::ApplicationResume:
        return "applicationResume";
    case SystemEventType::ApplicationExit:
        return "applicationExit";
    }
    // Reached only by a value outside the enumerators, since each of them returns from the switch.
    return "applicationStart";
}

} // namespace velkor::platform
