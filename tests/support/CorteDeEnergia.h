#pragma once

// A power cut without root: a layer under SQLite that passes every file call through to the
// system's own, but keeps, for each file of one folder, what the disk holds for certain, the
// file as of its last sync. While it lives every connection the process opens goes through it
// (the plant file, its -wal, the sequences' sidecar); `cortar` writes the folder's files as a
// power cut at that instant leaves them: each as of its last sync, whatever was written since
// lost. The shared-memory index (-shm) is never kept, as a cut never leaves it usable.
//
// Open the connections under test after it, and give it a folder no other test writes.

#include <QString>

namespace plantdb::test {

class CorteDeEnergia {
public:
    explicit CorteDeEnergia(const QString& pasta);
    ~CorteDeEnergia();
    CorteDeEnergia(const CorteDeEnergia&) = delete;
    CorteDeEnergia& operator=(const CorteDeEnergia&) = delete;

    // The folder's files, as the disk holds them after a power cut now, written into `destino`
    // under their own names. Connections keep running meanwhile, as the plant would up to the cut.
    void cortar(const QString& destino) const;
};

} // namespace plantdb::test
