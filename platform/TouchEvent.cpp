/*
 * Turns a touch phase into its lowercase name; a value outside the four enumerators falls past the
 * switch to "cancelled".
 */
#include "platform/TouchEvent.h"

namespace velkor::platform {

std::string_view touchPhaseName(TouchPhase phase)
{
    switch (phase) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Cancelled:
        return "cancelled";
    }
    return "cancelled";
}

} // namespace velkor::platform
