#pragma once

#include "app/CloudManager.h"
#include "app/VelkorApp.h"

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace velkor::cloud {

/// Stands in for the cloud manager until the account and upload code lands: no one is ever signed in, nothing is
/// recorded, and the version check asks the web service only when its address is set (empty by default: the check
/// fails at once, as when no connection could be made).
class CloudManagerStandIn : public CloudManager
{
public:
    static constexpr const char* VERSION_PATH = "/api/v1/Utils/GetVersion";

    explicit CloudManagerStandIn(const CloudDeps& deps);
    ~CloudManagerStandIn() override;

    std::optional<std::string> loggedIn() const override { return std::nullopt; }
    void CheckForUpdates(UpdateReplyHandler handler) override;
    void logout() override;
    void startTelemetryMonitor() override;
    void stopTelemetryMonitor() override;

    bool monitoring() const { return monitoring_; }

private:
    void finished(QNetworkReply* reply);

    AppContext& app_;
    UpdateReplyHandler updateHandler_;
    std::unique_ptr<QNetworkAccessManager> http_;
    bool monitoring_ = false;
};

} // namespace velkor::cloud
