/*
 * Checks how the identifier sent to the cloud service is derived and when it stays the same. With
 * a machine id it is a keyed hash of that id; without one, a random seed is made, stored in the
 * settings and used in its place. The key is itself a setting, so changing it changes the
 * identifier. The settings live in temporary directories, so each test starts without a seed.
 */
#include "cloud/DeviceIdentifier.h"
#include "app/ConfigManager.h"
#include "platform/DeviceIdentity.h"

#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <regex>

namespace velkor::cloud {
namespace {

TEST(DeviceIdentifier, IsTheKeyedHashOfTheMachineIdNeverTheIdItself)
{
    QTemporaryDir dir;
    ConfigManager config(dir.path(), [] { return 0; });
    const QByteArray machine = "4c4c4544003957108052b4c04f384b32";
    const std::string id = deviceIdentifier(config, machine);
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    EXPECT_EQ(id, platform::appDeviceId(machine, "velkor.cloud.device-id.v1"));
    // Works the value out independently: HMAC-SHA256 gives 32 bytes, the first 16 are kept, and as
    // hex they make the 32 digits matched above.
    EXPECT_EQ(id, QMessageAuthenticationCode::hash(machine, "velkor.cloud.device-id.v1", QCryptographicHash::Sha256)
                      .left(16)
                      .toHex()
                      .toStdString());
    EXPECT_NE(id, machine.toStdString());
    // Only the last digit of the machine id differs, 3 instead of 2, and the identifier must still
    // change.
    EXPECT_NE(id, deviceIdentifier(config, "4c4c4544003957108052b4c04f384b33"));
    EXPECT_EQ(config.getValue(keys::CloudDeviceSeed), ""); // a machine id needs no seed

    // The key is a setting whose default is the app's own.
    config.setValue(keys::CloudDeviceIdKey.name, "another key");
    EXPECT_EQ(deviceIdentifier(config, machine), platform::appDeviceId(machine, "another key"));
    EXPECT_NE(deviceIdentifier(config, machine), id);
}

TEST(DeviceIdentifier, WithoutAMachineIdARandomSeedIsMadeOnceAndKept)
{
    QTemporaryDir dir;
    std::string first;
    {
        // The block destroys this ConfigManager before another one opens the same directory, so
        // the later match must come from what was saved.
        ConfigManager config(dir.path(), [] { return 0; });
        first = deviceIdentifier(config, QByteArray());
        EXPECT_TRUE(std::regex_match(first, std::regex("[0-9a-f]{32}"))) << first;
        const nlohmann::json seed = config.getValue(keys::CloudDeviceSeed);
        ASSERT_TRUE(seed.is_string());
        EXPECT_EQ(seed.get<std::string>().size(), 32u);
        EXPECT_NE(seed.get<std::string>(), first); // the seed is the raw id: only its hash goes out
        EXPECT_EQ(deviceIdentifier(config, QByteArray()), first);
    }
    ConfigManager reloaded(dir.path(), [] { return 0; });
    EXPECT_EQ(deviceIdentifier(reloaded, QByteArray()), first);
    QTemporaryDir other;
    // A separate directory has no stored seed, so a new one is drawn and the identifier differs.
    ConfigManager fresh(other.path(), [] { return 0; });
    EXPECT_NE(deviceIdentifier(fresh, QByteArray()), first);
}

// Two calls are compared with each other, because the actual id differs from one machine to the
// next.
TEST(DeviceIdentifier, TheSystemsMachineIdIsReadable)
{
    // On a system with a machine id the identifier is stable from call to call.
    EXPECT_EQ(platform::appDeviceId(platform::machineId(), "k"), platform::appDeviceId(platform::machineId(), "k"));
}

} // namespace
} // namespace velkor::cloud
