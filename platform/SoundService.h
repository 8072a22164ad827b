#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velkor::platform {

using SoundId = int;

/// Short sounds, loaded once and played on demand.
class SoundService
{
public:
    using Done = std::function<void(bool completed)>;

    virtual ~SoundService() = default;
    /// Loads a sound file; returns its id, or 0 (with a log line) when the file cannot be read.
    virtual SoundId load(const std::string& path) = 0;
    /// Plays a loaded sound once and returns the channel it plays on (1 and up), or 0 when nothing plays
    /// (unknown sound, no audio device). For a channel other than 0, `done` is called once: true when the
    /// sound ended, false when it was stopped or replaced by the same sound playing again.
    virtual int play(SoundId sound, Done done = {}) = 0;
    virtual void stop(int channel) = 0;
};

/// Plays nothing; tests end a sound with `finish`.
class FakeSoundService : public SoundService
{
public:
    SoundId load(const std::string& path) override
    {
        loaded.push_back(path);
        return static_cast<SoundId>(loaded.size());
    }
    int play(SoundId sound, Done done = {}) override
    {
        if (sound <= 0 || sound > static_cast<SoundId>(loaded.size()) || !audioDevice)
            return 0;
        played.push_back(sound);
        const int channel = nextChannel_++;
        playing_[channel] = std::move(done);
        return channel;
    }
    void stop(int channel) override { end(channel, false); }
    /// Ends the sound on `channel` as if it had played to its end.
    void finish(int channel) { end(channel, true); }
    bool isPlaying(int channel) const { return playing_.count(channel) > 0; }

    std::vector<std::string> loaded;
    std::vector<SoundId> played;
    bool audioDevice = true;

private:
    void end(int channel, bool completed)
    {
        const auto it = playing_.find(channel);
        if (it == playing_.end())
            return;
        auto done = std::move(it->second);
        playing_.erase(it);
        if (done)
            done(completed);
    }

    int nextChannel_ = 1;
    std::map<int, Done> playing_;
};

} // namespace velkor::platform
