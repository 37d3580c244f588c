#pragma once

// Stations that race for the plant file's write lock, as the plant meets it: each station runs on
// a thread of its own with its own connection to the file, bound to "Data_Base" for that thread,
// and gets ready (its screen's objects, the pallet in work); then another station takes the write
// lock, every station acts, and the lock is let go only once every station waits for it, so
// that their writes come one right after the other.

#include <QString>

#include <functional>
#include <vector>

class CorridaEstacoes {
public:
    // A station's whole turn on its thread: what it does before the start, then `largada()`
    // (which returns once the lock is held by the other station), then its action.
    using Estacao = std::function<void(const std::function<void()>& largada)>;

    // Runs the stations; true when every one of them waited for the lock (the race happened).
    // An exception of a station fails the calling test with its text.
    static bool Corre(const QString& arquivo, const std::vector<Estacao>& estacoes);
};
