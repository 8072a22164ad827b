#pragma once

#include "app/CloudManager.h"
#include "platform/SecretStore.h"

#include <memory>
#include <string>

namespace velkor {
class ConfigManager;
}

namespace velkor::cloud {

/// The cloud account's stored e-mail and password. They live in the system keychain as two entries; the
/// settings "VLCLU" and "VLCLP" of earlier versions are moved there when the object is made and then emptied.
/// Both entries are read once, at construction (waiting at most `readBoundMs`), and answered from memory after
/// that; every store updates memory at once and writes the keychain behind it. Without a keychain (a read that
/// fails or gives no answer in time) the credentials last for this run only. Neither is ever logged or written to
/// a file of the app.
class CloudCredentials
{
public:
    static constexpr int READ_BOUND_MS = 2000;
    static constexpr const char* EMAIL_ENTRY = "cloud-account-email";
    static constexpr const char* PASSWORD_ENTRY = "cloud-account-password";

    CloudCredentials(ConfigManager& config, std::shared_ptr<platform::SecretStore> store,
                     int readBoundMs = READ_BOUND_MS);
    ~CloudCredentials();
    CloudCredentials(const CloudCredentials&) = delete;
    CloudCredentials& operator=(const CloudCredentials&) = delete;

    /// The e-mail and the password, "" for each that is not stored.
    StoredCredentials get() const;
    /// Stores both (the empty text counts as stored).
    void store(const std::string& email, const std::string& password);
    /// True when no keychain answered at construction: nothing outlives this run.
    bool inMemoryOnly() const { return memoryOnly_; }

private:
    struct Entry
    {
        bool present = false;
        std::string value;
    };

    void readKeychain(int boundMs);
    void moveOldForm();
    void write(const char* entry, const std::string& value);

    ConfigManager& config_;
    std::shared_ptr<platform::SecretStore> store_;
    Entry email_;
    Entry password_;
    bool memoryOnly_ = false;
};

} // namespace velkor::cloud
