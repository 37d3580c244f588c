/*
 * Brings an open plant file up to the highest-numbered SQL script embedded in the program. The
 * scripts are read into a map ordered by number, and the file's own number comes from SQLite's
 * user_version. Scripts above that number go through runScript in one transaction, which also
 * stores the new number. The number is read twice: once to turn away files that need no work, and
 * again inside the transaction, where the answer decides what runs. Failures surface as
 * DatabaseError with the transaction rolled back.
 */
#include "platform/plantdb/SchemaUpgrade.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <map>

namespace plantdb {

namespace {

const QString kStepsFolder = QStringLiteral(":/plantdb/upgrade");

// The steps of a folder by number. A file named otherwise is a mistake of the build, not a step
// to skip quietly.
std::map<int, QString> steps(const QString& folder)
{
    static const QRegularExpression name(QStringLiteral("^(\\d+)_[^/]*\\.sql$"));
    std::map<int, QString> out;
    const QDir dir(folder);
    for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
        const QRegularExpressionMatch m = name.match(file);
        if (!m.hasMatch())
            throw DatabaseError(QStringLiteral("ORA-00201: %1 is no upgrade step (NNNN_what.sql)").arg(file), 201);
        // Leading zeros vanish here, so 0007_a.sql and 7_b.sql are both step 7 and the second one
        // raises the error below.
        const int number = m.captured(1).toInt();
        if (!out.emplace(number, dir.filePath(file)).second)
            throw DatabaseError(QStringLiteral("ORA-00201: two upgrade steps numbered %1").arg(number), 201);
    }
    return out;
}

int highestStep(const std::map<int, QString>& s)
{
    // An empty folder counts as version 0, which is also what SQLite reports for a file whose
    // user_version was never set.
    return s.empty() ? 0 : s.rbegin()->first;
}

void writeVersion(Connection& connection, int version)
{
    const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(version);
    char* err = nullptr;
    const int rc = sqlite3_exec(connection.engine().handle(), sql.constData(), nullptr, nullptr, &err);
    // The message must be copied before sqlite3_free releases it.
    const QString text = QString::fromUtf8(err ? err : sqlite3_errstr(rc));
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("ORA-00201: cannot write the schema version: %1").arg(text), 201);
}

QString newerText(const QString& path, int file, int program)
{
    return QStringLiteral("ORA-00201: the plant database %1 is of schema version %2, newer than this "
                          "program's %3: open it with the release that wrote it, or a later one")
        .arg(path)
        .arg(file)
        .arg(program);
}

} // namespace

int programSchemaVersion()
{
    // The folder is read on the first call only; if that throws, the next call tries again.
    static const int version = highestStep(steps(kStepsFolder));
    return version;
}

int fileSchemaVersion(Connection& connection)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(connection.engine().handle(), "PRAGMA user_version", -1, &s, nullptr);
    int version = 0;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW)
            version = sqlite3_column_int(s, 0);
    }
    sqlite3_finalize(s);
    // rc holds the code of the prepare or of the step, so this one test covers both failures.
    if (rc != SQLITE_ROW)
        throw DatabaseError(QStringLiteral("ORA-00201: cannot read the schema version of %1: %2")
                                .arg(connection.path(), QString::fromUtf8(sqlite3_errstr(rc))),
                            201);
    return version;
}

void upgradeSchema(Connection& connection)
{
    upgradeSchema(connection, kStepsFolder);
}

void upgradeSchema(Connection& connection, const QString& stepsFolder)
{
    const std::map<int, QString> all = steps(stepsFolder);
    const int program = highestStep(all);
    int version = fileSchemaVersion(connection);
    if (version > program)
        throw DatabaseError(newerText(connection.path(), version, program), 201);
    if (version == program || !hasSchema(connection))
        return;
    // Several stations may open the old file at once: the first to take the write lock upgrades
    // it, the others find it done.
    connection.beginTransaction();
    version = fileSchemaVersion(connection);
    if (version >= program) {
        connection.rollback();
        if (version > program)
            throw DatabaseError(newerText(connection.path(), version, program), 201);
        return;
    }
    try {
        // Starts at the first step above the file's number, and gaps do no harm: at version 3 with
        // steps 2, 4 and 7, it runs 4 and 7.
        for (auto it = all.upper_bound(version); it != all.end(); ++it) {
            QFile f(it->second);
            if (!f.open(QIODevice::ReadOnly))
                throw DatabaseError(QStringLiteral("ORA-00201: cannot read %1").arg(f.fileName()), 201);
            runScript(connection, QString::fromUtf8(f.readAll()),
                      QStringLiteral("upgrade/") + QFileInfo(f.fileName()).fileName());
        }
        // user_version is part of the database file, so a rollback takes this write back along
        // with the steps.
        writeVersion(connection, program);
        connection.commit();
    } catch (const DatabaseError& e) {
        // SQLite ends the transaction by itself on some errors, and a rollback without one would
        // raise an error that hides the first.
        if (connection.inTransaction())
            connection.rollback();
        throw DatabaseError(QStringLiteral("the plant database %1 cannot be brought from schema version %2 to %3: %4")
                                .arg(connection.path())
                                .arg(version)
                                .arg(program)
                                .arg(e.text()),
                            e.code());
    } catch (...) {
        if (connection.inTransaction())
            connection.rollback();
        throw;
    }
}

void markSchemaCurrent(Connection& connection)
{
    writeVersion(connection, programSchemaVersion());
}

} // namespace plantdb
