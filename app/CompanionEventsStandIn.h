#pragma once

#include "app/CompanionDecoders.h"

namespace velkor {

class TelemetryHub;

/// Stands in for the companion's message decoders until they are wired in: it reads no field, and fires the event
/// a decoder fires after each message ("DataInit" for an init message, "DataUpdate" for an update), so the main
/// menu's hand-over and the pages run for the companion games too.
class CompanionEventsStandIn : public CompanionDecoders
{
public:
    explicit CompanionEventsStandIn(TelemetryHub& hub) : hub_(hub) {}

    void process(CompanionMessage which, const nlohmann::json& message, double netVer) override;

private:
    TelemetryHub& hub_;
};

} // namespace velkor
