#include "platform/plantdb/OpenedFiles.h"

#include <QFile>

#include <sqlite3.h>

#include <sys/stat.h>

namespace plantdb {

namespace {

bool identify(const QString& path, dev_t* device, ino_t* inode)
{
    struct stat st { };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    *device = st.st_dev;
    *inode = st.st_ino;
    return true;
}

} // namespace

void OpenedFiles::take(sqlite3* db)
{
    files_.clear();
    // The names SQLite itself uses (the database's full path, symbolic links resolved).
    const sqlite3_filename main = sqlite3_db_filename(db, "main");
    if (!main || !*main)
        return;
    const QString path = QFile::decodeName(main);
    for (const QString& name : {path, QFile::decodeName(sqlite3_filename_wal(main)), path + QStringLiteral("-shm")}) {
        Identity id{name};
        if (identify(name, &id.device, &id.inode))
            files_.push_back(id);
    }
}

QString OpenedFiles::replaced(sqlite3* db) const
{
    if (files_.empty())
        return QString();
    // The database's own handle knows the file it holds, also if it was swapped before `take`.
    int moved = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved)
        return files_.front().path;
    for (const Identity& id : files_) {
        dev_t device = 0;
        ino_t inode = 0;
        if (!identify(id.path, &device, &inode) || device != id.device || inode != id.inode)
            return id.path;
    }
    return QString();
}

} // namespace plantdb
