#pragma once

#include <QString>

#include <sys/types.h>

#include <vector>

struct sqlite3;

namespace plantdb {

// The plant file and its WAL companions (-wal, -shm) as one connection opened them. A file
// moved, replaced or deleted under running stations (a backup copied over it, the file or a
// companion removed) leaves the connection writing where no other connection reads, or mixing
// two files' pages: before it writes, the connection asks whether its files are still the ones
// at their paths. A few stat calls, cheap beside a commit's sync.
class OpenedFiles {
public:
    // Once the connection has read the file (its WAL is open then).
    void take(sqlite3* db);
    // The first of the connection's files that is no longer the one at its path (gone, or
    // another file there), or empty when all are; empty before `take`.
    QString replaced(sqlite3* db) const;

private:
    struct Identity {
        QString path;
        dev_t device = 0;
        ino_t inode = 0;
    };
    std::vector<Identity> files_;
};

} // namespace plantdb
