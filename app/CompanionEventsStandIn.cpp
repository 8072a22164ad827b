/*
 * Turns each companion message into one model event on the hub, chosen by the message kind alone:
 * InitAC fires EVENT_DATA_INIT, UpdateAC fires EVENT_DATA_UPDATE.
 */
#include "app/CompanionEventsStandIn.h"

#include "model/TelemetryHub.h"

namespace velkor {
namespace {

bool isInitMessage(CompanionMessage which)
{
    switch (which) {
    case CompanionMessage::InitR3E:
    case CompanionMessage::InitAC:
    case CompanionMessage::InitRF2:
    case CompanionMessage::InitPCARS2:
    case CompanionMessage::InitIR:
    case CompanionMessage::InitAMS:
        return true;
    // A new init message needs its own case above, or it fires the update event.
    default:
        return false;
    }
}

} // namespace

void CompanionEventsStandIn::process(CompanionMessage which, const nlohmann::json&, double)
{
    hub_.triggerModelEvent(isInitMessage(which) ? EVENT_DATA_INIT : EVENT_DATA_UPDATE);
}

} // namespace velkor
