#pragma once

#include <QString>

namespace ui {

// The sound device: plays a wave file without waiting for it, or sounds the system beep.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // False when the file cannot be played here (no audio device, not a playable wave file),
    // said once in the log; errors of the player after it started are its own business.
    virtual bool playWave(const QString& path) = 0;
    virtual void beep() = 0;
};

// The device in use; never null. Passing nullptr restores the built-in one: the system's
// default audio output through Qt Multimedia.
SoundOutput& Sound();
void SetSoundOutput(SoundOutput* output);

} // namespace ui
