#pragma once

// A plant database built once per test program and copied for each test: the schema and the
// slow steps (password hashes) run once, and every test still starts from the same clean file.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <stdexcept>

namespace plantdb::test {

class TemplateDatabase {
public:
    // `prepare` adds what every test of the program needs beyond the schema.
    explicit TemplateDatabase(const std::function<void(Connection&)>& prepare = {})
    {
        if (!dir_.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        ConnectOptions o;
        o.path = path();
        o.create = true;
        auto c = Connection::open(o);
        createSchema(*c);
        if (prepare)
            prepare(*c);
    }

    QString path() const { return dir_.filePath(QStringLiteral("template.db")); }

    // Copies the template (and its sequence file, when there is one) to `file` and opens it.
    std::unique_ptr<Connection> openCopy(const QString& file) const
    {
        if (!QFile::copy(path(), file))
            throw std::runtime_error("cannot copy the template database");
        const QString sequences = path() + QStringLiteral("-seq");
        if (QFile::exists(sequences))
            QFile::copy(sequences, file + QStringLiteral("-seq"));
        ConnectOptions o;
        o.path = file;
        return Connection::open(o);
    }

private:
    QTemporaryDir dir_;
};

// Points this process's station settings file and private folder into `dir` (made 0700, as the
// private folder must be), so tests never touch the user's own.
inline void UsePrivateStation(const QTemporaryDir& dir)
{
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(dir.filePath(QStringLiteral("station.ini"))));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
}

} // namespace plantdb::test
