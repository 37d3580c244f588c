#pragma once

#include "platform/plantdb/Export.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace plantdb {

class Session;
class Engine;

// A failure reported by the plant database. `text()` is the database's own message, the
// one the screens show (for example "ORA-01017: invalid username/password; logon denied").
class PLANTDB_API DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& text, int code = 0);
    const QString& text() const { return text_; }
    // Oracle-style error number (1017 for a bad login, 20000..20999 for application errors), 0 when none.
    int code() const { return code_; }

private:
    QString text_;
    int code_;
};

// Dates travel inside the plant database as day numbers counted from 1899-12-30 00:00, the
// fraction being the time of day, as the plant's clients have always counted them.
PLANTDB_API double toDayNumber(const QDateTime& t);
PLANTDB_API QDateTime fromDayNumber(double days);

// Types of bound parameters, as the callers declare them.
enum class BindType { Unknown, Integer, Float, Text, Date, Blob };

struct BindValue {
    QString name; // without the colon; matched without case
    BindType type = BindType::Unknown;
    QVariant value; // null QVariant = SQL NULL; dates as QDateTime
};

// Types of result columns, as the plant database reports them.
enum class ColumnType { Unknown, Integer, Float, Text, Date, Blob };

struct ResultColumn {
    QString name; // upper case unless quoted in the statement; made unique
    ColumnType type = ColumnType::Unknown;
};

// A whole result: every row is fetched before execute() returns, so no statement stays open.
// Values: null QVariant for NULL, qlonglong or double for numbers, QString, QDateTime, QByteArray.
struct ResultSet {
    std::vector<ResultColumn> columns;
    std::vector<std::vector<QVariant>> rows;
    qint64 rowsAffected = 0;
    bool isQuery() const { return !columns.empty(); }
};

struct ConnectOptions {
    QString path; // the database file
    QString user; // empty: the file's default user, no password check
    QString password;
    bool create = false; // create the file when it does not exist (else ORA-12154)
};

// One session of the plant database: the handle that the host hands to the plug-ins.
// A connection is used by one thread at a time.
class PLANTDB_API Connection {
public:
    // Opens a session on the database file. With a user, the password is proven; a wrong one
    // raises DatabaseError code 1017 ("ORA-01017: invalid username/password; logon denied").
    static std::unique_ptr<Connection> open(const ConnectOptions& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement in the Oracle dialect (a query, DML, DDL or an anonymous block),
    // with parameters written ":name" in the text. Outside a transaction it commits by itself.
    ResultSet execute(const QString& sql, const std::vector<BindValue>& binds = {});

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // A number that changes whenever another connection has committed to the database since
    // it was last asked, and never for this connection's own changes: rows read earlier are
    // known to be current without reading them again. -1 when the database cannot tell.
    qint64 dataVersion();

    // How long a statement waits for another connection's write lock before it fails with
    // ORA-00054 (SQLite lets one connection write at a time). 5 s until set.
    void setBusyTimeout(int milliseconds);
    int busyTimeout() const;
    // Who hears that a call of this connection waits for the lock: `observer(true)` once a wait
    // has lasted a moment, `observer(false)` when that call is over. It runs on the thread of
    // the call and must not use the connection. One observer at a time; only its owner clears
    // it, and must before the observer's code goes away.
    void setBusyObserver(const void* owner, std::function<void(bool waiting)> observer);
    void clearBusyObserver(const void* owner);

    const QString& path() const;
    QString user() const;
    Session& session();

    // The server clock (SYSDATE), with the configured offset applied.
    QDateTime serverNow() const;
    // The offset of the server clock, a setting of the database file that every connection
    // (and the plantdb command) sees; the environment variable PLANTDB_CLOCK_OFFSET_SECONDS
    // overrides it.
    qint64 serverClockOffsetSeconds() const;
    void setServerClockOffsetSeconds(qint64 seconds);

    Engine& engine();

private:
    explicit Connection(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> engine_;
};

} // namespace plantdb
