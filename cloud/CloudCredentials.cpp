/*
 * Loads the account's e-mail and password when the object is made and serves them from memory
 * afterwards. The keychain is read before the old settings are moved, because an entry found there
 * wins over an old value and because the read decides whether moved values are written back. Later
 * changes go to memory first and then to the keychain, whose failures are only logged.
 */
#include "cloud/CloudCredentials.h"

#include "app/ConfigManager.h"
#include "base/Log.h"
#include "cloud/OldCredentialForm.h"
#include "model/SettingsKeys.h"

#include <QEventLoop>
#include <QTimer>

#include <array>

namespace velkor::cloud {

namespace {

using platform::SecretStore;

/// The two reads of the start, shared with their callbacks: an answer after the wait has ended finds `over` set.
struct StartReads
{
    std::array<SecretStore::ReadResult, 2> results;
    std::array<bool, 2> answered{false, false};
    bool over = false;
    // Set only while the wait runs, since the loop lives on the stack of `readKeychain`.
    QEventLoop* loop = nullptr;

    bool complete() const { return answered[0] && answered[1]; }
};

// A keychain that answers without having the entry still counts as usable, so a first run with
// nothing stored does not fall back to memory.
bool usable(const SecretStore::ReadResult& r)
{
    return r.status != SecretStore::Status::Unavailable;
}

} // namespace

CloudCredentials::CloudCredentials(ConfigManager& config, std::shared_ptr<platform::SecretStore> store, int readBoundMs)
    : config_(config), store_(std::move(store))
{
    readKeychain(readBoundMs);
    moveOldForm();
}

CloudCredentials::~CloudCredentials() = default;

void CloudCredentials::readKeychain(int boundMs)
{
    if (!store_) {
        memoryOnly_ = true;
        logLine("VLCloud: no keychain in this build, the cloud credentials are kept in memory for this run only");
        return;
    }
    // Shared, because a callback may still arrive after the wait has run out and this function has
    // returned.
    auto reads = std::make_shared<StartReads>();
    const std::array<const char*, 2> entries{EMAIL_ENTRY, PASSWORD_ENTRY};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        store_->read(entries[i], [reads, i](const SecretStore::ReadResult& result) {
            if (reads->over)
                return;
            reads->results[i] = result;
            reads->answered[i] = true;
            // The loop is null when the store answers inside `read` itself; once both answers have
            // come that way, the wait below is skipped.
            if (reads->complete() && reads->loop != nullptr)
                reads->loop->quit();
        });
    }
    if (!reads->complete()) {
        // The keychain answers on the event loop; the start waits for it, but not for ever.
        QEventLoop loop;
        reads->loop = &loop;
        // The loop is the timer's context, so a timer still pending when the answers come first
        // goes away with the loop.
        QTimer::singleShot(boundMs, &loop, &QEventLoop::quit);
        // User input is held back here, so that no click or key press is handled while the
        // constructor is still running.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        reads->loop = nullptr;
    }
    reads->over = true;

    std::string reason;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const SecretStore::ReadResult& r = reads->results[i];
        Entry& entry = i == 0 ? email_ : password_;
        if (reads->answered[i] && r.status == SecretStore::Status::Found)
            entry = Entry{true, r.value};
        if (!reads->answered[i]) {
            // A missing answer replaces an error noted for the other entry, while an error is
            // noted only when no reason stands yet. Either one makes both entries memory only, but
            // a value that was found is still used for this run.
            reason = "no answer within " + std::to_string(boundMs) + " ms";
        } else if (!usable(r) && reason.empty()) {
            reason = r.error.empty() ? std::string("unavailable") : r.error;
        }
    }
    if (!reason.empty()) {
        memoryOnly_ = true;
        logLine("VLCloud: no keychain (" + reason + "), the cloud credentials are kept in memory for this run only");
    }
}

void CloudCredentials::moveOldForm()
{
    const nlohmann::json oldEmail = config_.getValue(keys::OldCredentialEmail);
    const nlohmann::json oldPassword = config_.getValue(keys::OldCredentialPassword);
    // Null and the empty text both count as unset. The move leaves empty texts behind, so the next
    // start returns just below.
    const auto isSet = [](const nlohmann::json& v) { return !v.is_null() && v != nlohmann::json(""); };
    if (!isSet(oldEmail) && !isSet(oldPassword))
        return;

    const std::optional<CredentialOffsets> offsets = credentialOffsets(config_.getValue(keys::OldCredentialOffsets));
    if (!offsets)
        logLine("VLCloud: the setting " + keys::OldCredentialOffsets.name +
                " is not 16 byte offsets, the credentials of an earlier version are dropped");
    bool dropped = false;
    const auto take = [&](const nlohmann::json& old, Entry& entry, const char* name) {
        // An entry already read from the keychain is kept, even when its value is empty.
        if (!isSet(old) || entry.present)
            return;
        // Without valid offsets nothing can be decoded, so each old value that is still wanted
        // ends up as dropped.
        const std::optional<std::string> plain = offsets ? decodeOldCredential(old, *offsets) : std::nullopt;
        if (!plain) {
            dropped = true;
            return;
        }
        entry = Entry{true, *plain};
        if (!memoryOnly_)
            write(name, *plain);
    };
    take(oldEmail, email_, EMAIL_ENTRY);
    take(oldPassword, password_, PASSWORD_ENTRY);
    // Emptied at once, so an old value can never come back.
    config_.setValue(keys::OldCredentialEmail, "");
    config_.setValue(keys::OldCredentialPassword, "");
    if (dropped)
        logLine("VLCloud: a credential of an earlier version does not decode, it reads as empty");
    logLine(memoryOnly_ ? "VLCloud: credentials of an earlier version moved to memory for this run"
                        : "VLCloud: credentials of an earlier version moved to the keychain");
}

StoredCredentials CloudCredentials::get() const
{
    return {email_.present ? email_.value : std::string(), password_.present ? password_.value : std::string()};
}

void CloudCredentials::store(const std::string& email, const std::string& password)
{
    email_ = Entry{true, email};
    password_ = Entry{true, password};
    if (memoryOnly_)
        return;
    write(EMAIL_ENTRY, email);
    write(PASSWORD_ENTRY, password);
}

void CloudCredentials::write(const char* entry, const std::string& value)
{
    // The callback owns a copy of the entry's name and does not capture the object, so it can run
    // after the object has gone.
    store_->write(entry, value, [entry = std::string(entry)](bool ok, const std::string& error) {
        if (!ok)
            logLine("VLCloud: the keychain did not store " + entry + ": " + error);
    });
}

} // namespace velkor::cloud
