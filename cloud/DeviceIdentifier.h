#pragma once

#include <QByteArray>

#include <string>

namespace velkor {
class ConfigManager;
}

namespace velkor::cloud {

/// The device identifier the web service knows this device by ("X-Device", `deviceID`, the session records):
/// the app's hash of `machineId` (platform::appDeviceId). On a system without a machine id, a random one is made
/// once and kept in the settings ("CloudDeviceSeed"), so the identifier stays the same from run to run.
std::string deviceIdentifier(ConfigManager& config, const QByteArray& machineId);

} // namespace velkor::cloud
