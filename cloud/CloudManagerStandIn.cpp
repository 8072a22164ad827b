#include "cloud/CloudManagerStandIn.h"

#include "app/ConfigManager.h"
#include "app/FrameServices.h"
#include "base/Log.h"
#include "model/Constants.h"
#include "model/SettingsKeys.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

namespace velkor::cloud {

CloudManagerStandIn::CloudManagerStandIn(const CloudDeps& deps) : app_(deps.app)
{}

CloudManagerStandIn::~CloudManagerStandIn()
{
    // Replies still on their way are aborted with the network manager and finish on the spot: nobody hears them.
    updateHandler_ = {};
}

void CloudManagerStandIn::CheckForUpdates(UpdateReplyHandler handler)
{
    updateHandler_ = std::move(handler);
    const nlohmann::json endpoint = app_.config.getValue(keys::CloudServiceEndpoint);
    const std::string base = endpoint.is_string() ? endpoint.get<std::string>() : std::string();
    if (!isWebAddress(base)) {
        logLine("VLCloud: no web service address set, version check not sent");
        if (const UpdateReplyHandler h = updateHandler_)
            h(false, std::nullopt, "no connection (status -1)");
        return;
    }
    QUrl url(QString::fromStdString(base));
    url.setPath(url.path().chopped(url.path().endsWith('/') ? 1 : 0) + QLatin1String(VERSION_PATH));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("appName"),
                       QString::fromUtf8(APPLICATION_NAME.data(), static_cast<qsizetype>(APPLICATION_NAME.size())));
    query.addQueryItem(QStringLiteral("platform"), QString::fromStdString(app_.platform.name));
    url.setQuery(query);
    if (!http_)
        http_ = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = http_->get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finished(reply); });
}

void CloudManagerStandIn::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int code = status.isValid() ? status.toInt() : -1;
    const UpdateReplyHandler handler = updateHandler_;
    if (!handler)
        return;
    if (reply->error() != QNetworkReply::NoError && code != 200) {
        handler(false, std::nullopt, reply->errorString().toStdString());
        return;
    }
    if (code != 200) {
        handler(false, std::nullopt, "status " + std::to_string(code));
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty()) {
        handler(false, std::nullopt, "the reply has no body");
        return;
    }
    nlohmann::json decoded = nlohmann::json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    if (decoded.is_discarded()) {
        handler(true, std::nullopt, "");
        return;
    }
    handler(true, std::move(decoded), "");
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
