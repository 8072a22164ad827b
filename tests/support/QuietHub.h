#pragma once

#include "model/NullHubServices.h"
#include "model/TelemetryHub.h"

namespace velkor::test {

/// The hub core without time or screen: timers never fire and screen sleep goes nowhere. For
/// benchmarks and fuzz targets, where nothing waits for the idle check.
class QuietHub
{
    NullHubServices services_;

public:
    QuietHub() { hub.initTelemetry(); }

    TelemetryHub hub{services_, services_};
};

} // namespace velkor::test
