#pragma once

#include <QString>

namespace ui {

// Why the wave file at `path` cannot be played (unreadable, not a RIFF/WAVE file, samples in a
// coding other than integer or float PCM, no sound in it), or an empty text when a player of
// PCM waves can play it. Reads only the file's chunk headers.
QString WaveFileProblem(const QString& path);

} // namespace ui
