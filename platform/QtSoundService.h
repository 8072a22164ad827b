#pragma once

#include "platform/SoundService.h"

#include <memory>

class QSoundEffect;

namespace velkor::platform {

/// Sounds through QSoundEffect, one effect per loaded file. Without an audio output device nothing plays
/// and play() answers 0; that is logged once.
class QtSoundService : public SoundService
{
public:
    QtSoundService();
    ~QtSoundService() override;
    QtSoundService(const QtSoundService&) = delete;
    QtSoundService& operator=(const QtSoundService&) = delete;

    SoundId load(const std::string& path) override;
    int play(SoundId sound, Done done = {}) override;
    void stop(int channel) override;

private:
    struct Sound
    {
        std::unique_ptr<QSoundEffect> effect;
        int channel = 0; // the channel now playing, 0 when idle
        Done done;
    };

    void ended(SoundId id, bool completed);

    std::map<SoundId, Sound> sounds_;
    SoundId nextId_ = 1;
    int nextChannel_ = 1;
    bool warnedNoDevice_ = false;
};

} // namespace velkor::platform
