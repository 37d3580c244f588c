#pragma once

#include <QString>

namespace ui {

// The sound device: plays a wave file without waiting for it, or sounds the system beep.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when the file cannot be played here (no player, unreadable file); errors of the
    // player after it started are its own business.
    virtual bool playWave(const QString& path) = 0;
    virtual void beep() = 0;
};

// The device in use; never null. Passing nullptr restores the built-in one (Qt Multimedia
// when the build has it, else the beep only).
SoundOutput& Sound();
void SetSoundOutput(SoundOutput* output);

} // namespace ui
