/*
 * Keeps secrets in a plain map and answers through callbacks that run before the call returns,
 * except for reads being held, which wait in a list and are looked up only when answered.
 */
#include "platform/SecretStore.h"

namespace velkor::platform {

SecretStore::ReadResult MemorySecretStore::lookup(const std::string& key) const
{
    if (unavailable)
        return {Status::Unavailable, {}, "No keychain service available"};
    const auto it = entries.find(key);
    if (it == entries.end())
        return {Status::NotFound, {}, "Entry not found"};
    return {Status::Found, it->second, {}};
}

void MemorySecretStore::read(const std::string& key, ReadDone done)
{
    if (holdReads) {
        held_.emplace_back(key, std::move(done));
        return;
    }
    if (done)
        done(lookup(key));
}

void MemorySecretStore::answerHeld()
{
    // The list is emptied before any callback runs, so a read held from inside one joins a fresh
    // list instead of changing the one being walked.
    std::vector<std::pair<std::string, ReadDone>> held;
    held.swap(held_);
    for (auto& [key, done] : held) {
        if (done)
            done(lookup(key));
    }
}

void MemorySecretStore::write(const std::string& key, const std::string& value, WriteDone done)
{
    // Recorded ahead of the checks, so a refused write is listed too.
    writes.emplace_back(key, value);
    if (unavailable || refuseWrites) {
        if (done)
            done(false, unavailable ? "No keychain service available" : "Access denied");
        return;
    }
    entries[key] = value;
    if (done)
        done(true, {});
}

} // namespace velkor::platform
