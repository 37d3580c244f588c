#pragma once

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/OpenedFiles.h"
#include "platform/plantdb/Session.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace plantdb {

namespace sql {
struct Translation;
}
class Sequences;
class EngineCatalog;

// The SQLite stand-in of the plant's Oracle database, one per connection.
//
// Naming. The Oracle schemas (ZEFRA, ZEFRA_PCP, ZEFRA_VEN, ZEFRA_MAT, ZEFRA_PEC, ZEFRA_FIS,
// ZEFRA_FIN, ZEFRA_RH and any other ZEFRA_xxx) live in one SQLite file: SCHEMA.NAME is the table
// `schema__name` in lower case ("zefra_pcp.lote_entrada" -> zefra_pcp__lote_entrada). Column
// names are stored in upper case, so `SELECT *` reports them as Oracle does. An unqualified
// name that is no table of its own resolves like an Oracle synonym, to the first schema that
// has it, in the order ZEFRA, ZEFRA_PCP, ZEFRA_VEN, ZEFRA_MAT, ZEFRA_PEC, ZEFRA_FIS, ZEFRA_FIN,
// ZEFRA_RH, then the others alphabetically.
//
// Dates are day numbers from 1899-12-30 (REAL). Sequences live in a sidecar file
// (`<database>-seq`) so that drawing a value never waits for, nor rolls back with, the
// transaction that draws it. Tables created GLOBAL TEMPORARY are SQLite TEMP tables, created
// anew on every connection, so their rows stay private to it.
//
// Engine-owned tables in the file: plantdb_settings (name, value: clock offset, default user),
// plantdb_sequences (definitions), plantdb_session_tables (DDL of the per-connection tables),
// plantdb_view_dates (which view columns hold dates).
class PLANTDB_API Engine {
public:
    static std::unique_ptr<Engine> open(const QString& path, bool create);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void attach(Connection* connection) { connection_ = connection; }
    Connection& connection() { return *connection_; }
    Session& session() { return session_; }
    const QString& path() const { return path_; }

    // One statement that is not a block, translated and run in the connection's current
    // transaction state: no commit of its own and no savepoint (the block interpreter wraps
    // its own). Binds are matched by name without case; binds the statement does not use are
    // ignored. Also takes COMMIT, ROLLBACK, SAVEPOINT, DDL, CREATE SEQUENCE and SET ROLE.
    ResultSet run(const QString& oracleSql, const std::vector<BindValue>& binds);

    // Connection::execute for a statement that is not a block: outside the caller's
    // transaction it commits when it completes; a failing statement leaves nothing behind.
    // A query never takes the write lock, also when it calls stored functions: what they run
    // may read, and a write of theirs is refused as Oracle refuses it (ORA-14551).
    ResultSet execute(const QString& oracleSql, const std::vector<BindValue>& binds);

    // How long a statement waits for another connection's write lock before it fails with
    // ORA-00054, and who hears of a long wait: the observer is told (true) once a wait has
    // lasted kBusyNoticeMs, and (false) when the call that waited is over (endOfCall). Only the
    // owner that set an observer clears it.
    static constexpr int kBusyNoticeMs = 250;
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const { return busyTimeoutMs_; }
    void setBusyObserver(const void* owner, std::function<void(bool waiting)> observer);
    void clearBusyObserver(const void* owner);
    // The end of one call of the connection: a wait that was announced is over.
    void endOfCall();

    // The caller's transaction.
    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return explicitTxn_; }

    // Savepoints for the block interpreter. A savepoint taken outside any transaction opens
    // one, which its release commits. Names that are no longer there (after a COMMIT inside a
    // block) are ignored.
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);
    // COMMIT inside a block: commits the session's whole transaction; the caller's is over.
    void commitAll();

    // The server clock: local time plus the offset kept in the file's settings, or the
    // environment variable PLANTDB_CLOCK_OFFSET_SECONDS when set.
    QDateTime serverNow();
    qint64 clockOffsetSeconds();
    void setClockOffsetSeconds(qint64 seconds);

    // A setting of the file (plantdb_settings), empty when absent.
    QString setting(const QString& name);
    void setSetting(const QString& name, const QString& value);

    // What the query planner is told of a table instead of measuring it: its rows, and the rows
    // per value of the columns named (upper case); for the table's indexes, written over any
    // statistics it had.
    void setPlannerStatistics(const QString& table, qint64 rows, const QHash<QString, qint64>& rowsPerValue);

    // The SQLite text a statement translates to (for inspection and tests).
    QString translated(const QString& oracleSql);

    // Hook for SET ROLE ... IDENTIFIED BY: returns true when the password is the role's.
    // Without a hook every role is accepted.
    using RoleCheck = bool (*)(Engine&, const QString& role, const QString& password);
    static void setRoleCheck(RoleCheck check);

    sqlite3* handle() { return db_; }

    // Used by the SQL functions of the engine.
    double statementNow();
    QVariant callStored(const QString& name, std::vector<QVariant>& args);
    qint64 nextSequenceValue(const QString& name);
    qint64 currentSequenceValue(const QString& name);
    qint64& rownumCounter(int slot) { return rownum_[slot]; }
    void setPendingError(const QString& text, int code);

private:
    struct Prepared;
    Engine(sqlite3* db, const QString& path);
    void exec(const char* sql);
    void exec(const QString& sql);
    void execBound(const char* sql, const QStringList& values);
    void endTransaction(const char* sql);
    void ensureEngineTables();
    void createSessionTables();
    std::shared_ptr<Prepared> prepare(const QString& oracleSql);
    ResultSet runPrepared(Prepared& p, const std::vector<BindValue>& binds);
    ResultSet runSpecial(const sql::Translation& tr);
    [[noreturn]] void raise(int rc, const QString& context = QString());
    // Stored code run from a query may read only (ORA-14551 for DML, ORA-14552 for the rest).
    void refuseWriteInQuery(bool dml) const;
    // A write goes only into the file at the path the connection opened (ORA-01116 otherwise):
    // asked when a write transaction begins and again at its commit.
    void beginWrite();
    static int commitHook(void* self);
    static int busyHandler(void* self, int count);
    void notifyBusy(bool waiting) noexcept;
    void invalidateSchema();
    QString resolveSequence(const QString& name);

    sqlite3* db_ = nullptr;
    QString path_;
    Connection* connection_ = nullptr;
    Session session_;
    std::unique_ptr<EngineCatalog> catalog_;
    std::shared_ptr<Sequences> sequences_; // shared by the process's connections to the file
    QHash<QString, std::shared_ptr<Prepared>> cache_;
    bool explicitTxn_ = false;
    bool implicitTxn_ = false; // opened by a savepoint outside any transaction
    QStringList savepoints_;
    std::optional<double> now_; // SYSDATE of the running statement
    int depth_ = 0;             // nesting of statements (stored functions running SQL)
    QHash<int, qint64> rownum_;
    QHash<QString, qint64> currval_;
    std::optional<std::pair<QString, int>> pendingError_;
    int queryDepth_ = 0; // queries running (stored code inside them may only read)
    int busyTimeoutMs_ = 0;
    std::chrono::steady_clock::time_point busySince_;
    bool busyAnnounced_ = false;
    const void* busyOwner_ = nullptr;
    std::function<void(bool)> busyObserver_;
    sqlite3_stmt* offsetStmt_ = nullptr;
    qint64 schemaVersion_ = -1;
    OpenedFiles openedFiles_;
};

} // namespace plantdb
