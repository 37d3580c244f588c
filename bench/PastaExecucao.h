#pragma once

// The station's runtime folder for a benchmark (XDG_RUNTIME_DIR: print files, locks): on a
// memory file system when the machine has one, as a session's runtime folder is on a station.
// In the benchmark's own folder on disk, every label's print file would cost a disk write and,
// on file systems that discard freed blocks at once, a wait on the disk when it is removed.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct PastaExecucao {
    PastaExecucao() { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path())); }
    ~PastaExecucao() { qunsetenv("XDG_RUNTIME_DIR"); }

    static QString modelo()
    {
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        return base + QStringLiteral("/plantfloor-bench-XXXXXX");
    }

    QTemporaryDir pasta{modelo()};
};
