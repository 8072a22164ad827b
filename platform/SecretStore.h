#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkor::platform {

/// The system's store for secrets (a keychain): named text entries kept between runs, outside every file of the
/// app. Both operations answer later through their callback, on the event loop.
class SecretStore
{
public:
    enum class Status
    {
        Found,       ///< the entry exists (also when its text is empty)
        NotFound,    ///< the store works and holds no such entry
        Unavailable, ///< no store to ask, access refused, or any other failure
    };

    struct ReadResult
    {
        Status status = Status::Unavailable;
        std::string value; ///< the entry's text when found
        std::string error; ///< the store's words when not found or unavailable; never a secret
    };

    using ReadDone = std::function<void(const ReadResult& result)>;
    /// (stored, the store's words when not).
    using WriteDone = std::function<void(bool ok, const std::string& error)>;

    virtual ~SecretStore() = default;

    virtual void read(const std::string& key, ReadDone done) = 0;
    /// Writes (or replaces) the entry `key` with `value`.
    virtual void write(const std::string& key, const std::string& value, WriteDone done) = 0;
};

/// A secret store in memory, for tests: a test keeps it and hands it to one object after another, which then find
/// what the earlier ones wrote. It answers at once unless told to hold its answers.
class MemorySecretStore : public SecretStore
{
public:
    void read(const std::string& key, ReadDone done) override;
    void write(const std::string& key, const std::string& value, WriteDone done) override;

    /// Answers every read and write as Unavailable, like a system without a keychain.
    bool unavailable = false;
    /// Refuses writes (reads still work).
    bool refuseWrites = false;
    /// Keeps the reads' callbacks instead of answering them, like a keychain that hangs; `answerHeld` answers.
    bool holdReads = false;
    /// Answers the held reads now.
    void answerHeld();

    std::map<std::string, std::string> entries;
    /// Every write asked for, in order (key, value).
    std::vector<std::pair<std::string, std::string>> writes;

private:
    ReadResult lookup(const std::string& key) const;

    std::vector<std::pair<std::string, ReadDone>> held_;
};

} // namespace velkor::platform
