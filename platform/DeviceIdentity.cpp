/*
 * Fetches the machine id and hashes a given raw id under a key.
 */
#include "platform/DeviceIdentity.h"

#include <QMessageAuthenticationCode>
#include <QSysInfo>

namespace velkor::platform {

QByteArray machineId()
{
    return QSysInfo::machineUniqueId();
}

std::string appDeviceId(QByteArrayView rawId, QByteArrayView key)
{
    // An empty raw id still yields 32 digits, the same ones each time under one key.
    const QByteArray mac =
        QMessageAuthenticationCode::hash(rawId.toByteArray(), key.toByteArray(), QCryptographicHash::Sha256);
    return mac.left(16).toHex().toStdString();
}

} // namespace velkor::platform
