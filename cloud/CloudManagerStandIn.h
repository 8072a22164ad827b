#pragma once

#include "app/CloudManager.h"
#include "app/VelkorApp.h"
#include "cloud/CloudWebClient.h"
#include "platform/HttpClient.h"

#include <QByteArray>

#include <memory>

namespace velkor::cloud {

/// Stands in for the cloud manager until the account and upload code lands: no one is ever signed in and nothing
/// is recorded; the version check is the web client's. With no web service address set (the default) it fails at
/// once, as when no connection could be made.
class CloudManagerStandIn : public CloudManager
{
public:
    /// `http`: how requests go out (main: over Qt's network access; tests: kept to loopback). `machineId`: the
    /// system's machine id, from which the device identifier is made.
    CloudManagerStandIn(const CloudDeps& deps, std::unique_ptr<platform::HttpClient> http, const QByteArray& machineId);
    ~CloudManagerStandIn() override;

    std::optional<std::string> loggedIn() const override { return std::nullopt; }
    void CheckForUpdates(UpdateReplyHandler handler) override;
    void logout() override;
    void startTelemetryMonitor() override;
    void stopTelemetryMonitor() override;

    bool monitoring() const { return monitoring_; }
    CloudWebClient& web() { return *web_; }

private:
    // Declared first, destroyed last: replies on their way are dropped after the client has gone.
    std::unique_ptr<platform::HttpClient> http_;
    std::unique_ptr<CloudWebClient> web_;
    bool monitoring_ = false;
};

} // namespace velkor::cloud
