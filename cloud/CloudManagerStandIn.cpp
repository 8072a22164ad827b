/*
 * Passes version checks on to a web client and answers the other cloud calls without an account:
 * logging out only writes a log line, and telemetry monitoring is just a flag.
 */
#include "cloud/CloudManagerStandIn.h"

#include "app/FrameContext.h"
#include "base/Log.h"
#include "cloud/DeviceIdentifier.h"

namespace velkor::cloud {

CloudManagerStandIn::CloudManagerStandIn(const CloudDeps& deps, std::unique_ptr<platform::HttpClient> http,
                                         const QByteArray& machineId)
    : http_(std::move(http))
{
    // The client refers to `*http_`, which is therefore set first, and to the configuration, which
    // must outlive it. The machine id is copied into the device id function. The token function
    // gives nothing, as no one is signed in.
    web_ = std::make_unique<CloudWebClient>(
        CloudClientDeps{deps.app.config, *http_, deps.app.platform.name, deps.globals.platformVersion,
                        [&config = deps.app.config, machineId] { return deviceIdentifier(config, machineId); },
                        [] { return std::optional<std::string>(); }, deps.app.wallClockSeconds});
}

CloudManagerStandIn::~CloudManagerStandIn() = default;

void CloudManagerStandIn::CheckForUpdates(UpdateReplyHandler handler)
{
    web_->CheckForUpdates(std::move(handler));
}

void CloudManagerStandIn::logout()
{
    logLine("VLCloud: logout (no account in this build)");
}

void CloudManagerStandIn::startTelemetryMonitor()
{
    monitoring_ = true;
}

void CloudManagerStandIn::stopTelemetryMonitor()
{
    monitoring_ = false;
}

} // namespace velkor::cloud
