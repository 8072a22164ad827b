/*
 * Derives the device identifier by hashing a source text with a key from the settings. The source
 * is the machine id when there is one, then the stored seed, then a new random seed that is stored
 * for the next run.
 */
#include "cloud/DeviceIdentifier.h"

#include "app/ConfigManager.h"
#include "base/Log.h"
#include "model/SettingsKeys.h"
#include "platform/DeviceIdentity.h"

#include <QRandomGenerator>

#include <array>

namespace velkor::cloud {

std::string deviceIdentifier(ConfigManager& config, const QByteArray& machineId)
{
    const nlohmann::json storedKey = config.getValue(keys::CloudDeviceIdKey);
    const QByteArray key = QByteArray::fromStdString(
        storedKey.is_string() ? storedKey.get<std::string>() : keys::CloudDeviceIdKey.fallback.get<std::string>());
    if (!machineId.isEmpty())
        return platform::appDeviceId(machineId, key);
    const nlohmann::json stored = config.getValue(keys::CloudDeviceSeed);
    if (stored.is_string() && !stored.get<std::string>().empty())
        return platform::appDeviceId(QByteArray::fromStdString(stored.get<std::string>()), key);
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    QByteArray seed;
    // Padding to 8 digits keeps the seed at 32 characters: the word 0x1a2b adds "00001a2b", not
    // "1a2b".
    for (const quint32 word : words)
        seed += QByteArray::number(word, 16).rightJustified(8, '0');
    config.setValue(keys::CloudDeviceSeed.name, seed.toStdString());
    logLine("VLCloud: the system has no machine id, a random one is kept in the settings");
    return platform::appDeviceId(seed, key);
}

} // namespace velkor::cloud
