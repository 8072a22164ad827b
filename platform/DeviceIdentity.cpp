#include "platform/DeviceIdentity.h"

#include <QMessageAuthenticationCode>
#include <QSysInfo>

namespace velkor::platform {

namespace {

/// The app's key for its device identifiers. Fixed: changing it gives every device a new identifier.
constexpr char DEVICE_ID_KEY[] = "velkor.cloud.device-id.v1";

} // namespace

QByteArray machineId()
{
    return QSysInfo::machineUniqueId();
}

std::string appDeviceId(QByteArrayView rawId)
{
    const QByteArray mac =
        QMessageAuthenticationCode::hash(rawId.toByteArray(), QByteArray(DEVICE_ID_KEY), QCryptographicHash::Sha256);
    return mac.left(16).toHex().toStdString();
}

} // namespace velkor::platform
