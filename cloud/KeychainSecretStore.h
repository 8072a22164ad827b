#pragma once

#include "platform/SecretStore.h"

#include <QObject>
#include <QString>

namespace velkor::cloud {

/// The system keychain through QtKeychain (on Linux the Secret Service of the desktop session: GNOME Keyring,
/// KWallet). Its plain-file fallback is never used: without a keychain every read and write reports Unavailable.
class KeychainSecretStore : public platform::SecretStore
{
public:
    /// `service`: the name the entries are filed under.
    explicit KeychainSecretStore(QString service);
    ~KeychainSecretStore() override;
    KeychainSecretStore(const KeychainSecretStore&) = delete;
    KeychainSecretStore& operator=(const KeychainSecretStore&) = delete;

    void read(const std::string& key, ReadDone done) override;
    void write(const std::string& key, const std::string& value, WriteDone done) override;

private:
    QString service_;
    /// Context of the jobs' answers: a job that ends after the store has gone tells nobody.
    QObject guard_;
};

} // namespace velkor::cloud
