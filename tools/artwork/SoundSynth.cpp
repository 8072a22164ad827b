/*
 * Builds short tone bursts sample by sample and stores them as WAV files. writeSounds walks a
 * small table of beeps and hands each one to synthesiseBeep, which computes the samples first
 * because the header in front of them states their byte count. Header fields and samples go
 * through put16 and put32, so the bytes are little-endian on any host.
 */
#include "tools/artwork/SoundSynth.h"

#include <QFile>
#include <QtEndian>
#include <QtMath>

#include <cstdint>
#include <cstdio>

namespace velkor::artwork {

namespace {

constexpr int kSampleRate = 22050;

void put16(QByteArray& out, std::uint16_t v)
{
    const std::uint16_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, std::uint32_t v)
{
    const std::uint32_t le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

} // namespace

QByteArray synthesiseBeep(const Beep& beep)
{
    // Integer division rounds down: 55 ms gives 1212 samples and 45 ms gives 992, so three pips
    // with two gaps make 5620.
    const int pulseSamples = kSampleRate * beep.pulseMs / 1000;
    const int gapSamples = kSampleRate * beep.gapMs / 1000;
    const int total = beep.pulses * pulseSamples + (beep.pulses - 1) * gapSamples;
    const int ramp = kSampleRate * 4 / 1000; // 4 ms fades keep the edges click-free

    QByteArray pcm;
    pcm.reserve(total * 2);
    for (int i = 0; i < total; ++i) {
        // Position within the current pulse and its gap. If both lengths round to zero, total is
        // zero too and this modulo is not reached.
        const int inPulse = i % (pulseSamples + gapSamples);
        double v = 0;
        if (inPulse < pulseSamples) {
            const double t = double(i) / kSampleRate;
            // With a ramp of 88 samples the envelope climbs from 0 to 1 over the first 88 and
            // falls again over the last 88.
            const double envelope = qMin(1.0, qMin(double(inPulse) / ramp, double(pulseSamples - inPulse) / ramp));
            // A square-ish tone (fundamental plus odd harmonics) carries over engine noise.
            v = envelope * (std::sin(2 * M_PI * beep.frequency * t) + std::sin(6 * M_PI * beep.frequency * t) / 4 +
                            std::sin(10 * M_PI * beep.frequency * t) / 9);
            v *= 0.55;
        }
        put16(pcm, std::uint16_t(std::int16_t(qBound(-1.0, v, 1.0) * 32767)));
    }

    QByteArray wav("RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 24 for the format chunk and
    // 8 for the data chunk header make 36.
    put32(wav, std::uint32_t(36 + pcm.size()));
    wav.append("WAVEfmt ");
    put32(wav, 16);
    put16(wav, 1); // PCM
    put16(wav, 1); // mono
    put32(wav, kSampleRate);
    put32(wav, kSampleRate * 2);
    put16(wav, 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, std::uint32_t(pcm.size()));
    wav.append(pcm);
    return wav;
}

bool writeSounds(const QDir& out)
{
    const struct
    {
        const char* file;
        Beep beep;
    } sounds[] = {
        {"beep.wav", {1046.5, 180, 1, 0}},     // one clear C6 beep
        {"beepfast.wav", {1396.9, 55, 3, 45}}, // three quick F6 pips
    };
    bool ok = true;
    for (const auto& sound : sounds) {
        QFile file(out.filePath(sound.file));
        if (!file.open(QIODevice::WriteOnly) || file.write(synthesiseBeep(sound.beep)) < 0) {
            std::fprintf(stderr, "[ARTWORK] cannot write %s\n", sound.file);
            ok = false;
        }
    }
    return ok;
}

} // namespace velkor::artwork
