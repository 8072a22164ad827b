#pragma once

#include <QByteArray>
#include <QDir>

namespace velkor::artwork {

/// A tone burst: `pulses` beeps of `pulseMs` at `frequency`, `gapMs` apart.
struct Beep
{
    double frequency;
    int pulseMs;
    int pulses;
    int gapMs;
};

/// 16-bit mono PCM WAV data of the beep at 22050 Hz.
QByteArray synthesiseBeep(const Beep& beep);

/// Writes "beep.wav" and "beepfast.wav"; false when a file cannot be written.
bool writeSounds(const QDir& out);

} // namespace velkor::artwork
