/*
 * Keeps one QSoundEffect per load and gives a play a channel number until it ends. Natural ends,
 * errors, stop() and a repeated play() all pass through ended(), which clears the channel before
 * it calls back, so a second report of the same end does nothing.
 */
#include "platform/QtSoundService.h"

#include "base/Log.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace velkor::platform {

QtSoundService::QtSoundService() = default;

QtSoundService::~QtSoundService()
{
    // Cut off first, so that effects falling silent during destruction do not call ended() on a
    // map being torn down.
    for (auto& [id, s] : sounds_)
        QObject::disconnect(s.effect.get(), nullptr, nullptr, nullptr);
}

SoundId QtSoundService::load(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (!info.isFile() || !info.isReadable()) {
        logLine("[PLATFORM] cannot load sound '" + path + "'");
        return 0;
    }
    const SoundId id = nextId_++;
    auto effect = std::make_unique<QSoundEffect>();
    effect->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    QSoundEffect* raw = effect.get();
    QObject::connect(raw, &QSoundEffect::playingChanged, raw, [this, id, raw] {
        if (!raw->isPlaying())
            ended(id, true);
    });
    // An effect loads in the background, so an unusable file may show up only after load() has
    // returned an id.
    QObject::connect(raw, &QSoundEffect::statusChanged, raw, [this, id, raw, path] {
        if (raw->status() == QSoundEffect::Error) {
            logLine("[PLATFORM] cannot play sound '" + path + "'");
            ended(id, false);
        }
    });
    sounds_[id] = Sound{std::move(effect), 0, {}};
    return id;
}

int QtSoundService::play(SoundId sound, Done done)
{
    const auto it = sounds_.find(sound);
    if (it == sounds_.end())
        return 0;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        if (!warnedNoDevice_)
            logLine("[PLATFORM] no audio output device: sounds stay silent");
        warnedNoDevice_ = true;
        return 0;
    }
    Sound& s = it->second;
    if (s.effect->status() == QSoundEffect::Error)
        return 0;
    if (s.channel) { // the same sound again: the earlier play gives way
        // Reported before the effect stops: the other way round, playingChanged would report the
        // interrupted play as completed.
        ended(sound, false);
        s.effect->stop();
    }
    s.channel = nextChannel_++;
    if (nextChannel_ <= 0)
        nextChannel_ = 1;
    s.done = std::move(done);
    // Copied first, because a signal raised inside play() could reset s.channel to 0.
    const int channel = s.channel;
    s.effect->play();
    return channel;
}

void QtSoundService::stop(int channel)
{
    for (auto& [id, s] : sounds_) {
        // Idle sounds carry channel 0, so stop(0) must not match them.
        if (channel != 0 && s.channel == channel) {
            ended(id, false);
            s.effect->stop();
            return;
        }
    }
}

void QtSoundService::ended(SoundId id, bool completed)
{
    const auto it = sounds_.find(id);
    if (it == sounds_.end() || it->second.channel == 0)
        return;
    // Channel and callback are cleared before the call, so a play() made from the callback is not
    // overwritten here.
    it->second.channel = 0;
    auto done = std::move(it->second.done);
    it->second.done = {};
    if (done)
        done(completed);
}

} // namespace velkor::platform
