#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <string>

namespace velkor::platform {

/// The system's own identifier of this machine (on Linux the machine id of systemd or D-Bus); empty when the
/// system has none. It is private to the machine: never send or show it, only what appDeviceId makes of it.
QByteArray machineId();

/// This app's identifier of the device with the raw id `rawId`: HMAC-SHA256 of the raw id under the app's key
/// `key`, its first 16 bytes as 32 lowercase hex digits. The same raw id always gives the same identifier, and the
/// raw id cannot be read back from it nor matched with what other programs derive from it.
std::string appDeviceId(QByteArrayView rawId, QByteArrayView key);

} // namespace velkor::platform
