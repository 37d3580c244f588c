#pragma once

#include "platform/plantdb/Connection.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace db {

using plantdb::DatabaseError;
// The engine's connection, as the host hands it over (an opaque handle to subsystem code).
using Connection = plantdb::Connection;
// Dates as day numbers (days since 30/12/1899 with the time as a fraction).
using plantdb::fromDayNumber;
using plantdb::toDayNumber;

class Session;
class Query;

// Number and date formats of one module, in the role of the old run-time format settings.
// Each plug-in has its own (its module session's), so switching one never touches the host
// or the other plug-in.
struct PLANTDB_API FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy"); // Qt pattern
    QString longTimeFormat = QStringLiteral("hh:mm:ss");

    // The old general float-to-text conversion: up to 15 significant digits, no exponent for
    // ordinary magnitudes, the current decimal separator, no thousands separator.
    QString formatFloat(double v) const;
    // Date, plus the time when it is not midnight.
    QString formatDateTime(const QDateTime& v) const;
    // Text to number under these settings; ok=false when it is not a number.
    double parseFloat(const QString& text, bool* ok) const;
};

// A named database, in the role of the old database component: a name that queries use
// ("Data_Base", matched without case), an ordered parameter list of "name=value" lines, and a
// connection that is either its own (opened from the parameters) or adopted from a handle.
class PLANTDB_API Database {
public:
    explicit Database(Session& session, const QString& databaseName = QStringLiteral("Data_Base"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& databaseName() const { return name_; }
    Session& session() const { return session_; }

    // Ordered "name=value" lines. Cannot change while connected.
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    // The value of one parameter (matched without case), empty when absent.
    QString paramValue(const QString& name) const;

    // Opens a connection of its own from the parameters ("DATABASE FILE" or "SERVER NAME" for
    // the file, "USER NAME", "PASSWORD") and runs the after-connect hook.
    void open();
    // The same with a password given to the connection only: it stays in no parameter list.
    void open(const QString& password);
    void close();
    bool connected() const { return handle_ != nullptr; }

    // Shares a connection owned elsewhere (the host's). Adopting runs no hook.
    void adoptHandle(plantdb::Connection* handle);
    void detachHandle();
    plantdb::Connection* handle() const { return handle_; }

    // Runs after open() connected; a failure propagates to whoever opened the database.
    std::function<void(Database&)> afterConnect;

    // Closes every open query on this database.
    void closeDatasets();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Changes whenever another connection has committed since it was last asked on this
    // thread's connection (see plantdb::Connection::dataVersion); -1 when it cannot tell.
    qint64 dataVersion();

    // The connection a query on this database uses on the calling thread: a connection that
    // the thread registered for this name (a worker's own), else this database's.
    plantdb::Connection& connectionForThisThread();

    // Gives the connection held the session's wait for a busy database (Session::setBusyWait).
    void applyBusyWait();

private:
    friend class Query;
    void registerQuery(Query* q);
    void unregisterQuery(Query* q);
    // Before the connection is let go: the wait observer goes, and an adopted connection gets
    // back the wait it had.
    void releaseBusyWait();

    Session& session_;
    QString name_;
    QStringList params_;
    plantdb::Connection* handle_ = nullptr;
    std::unique_ptr<plantdb::Connection> owned_;
    std::vector<Query*> queries_;
    int adoptedBusyTimeout_ = -1; // the adopted connection's own wait, given back on release
};

// The set of named databases of one module, in the role of the old default session. Each
// plug-in has its own (see moduleSession()), so two plug-ins in one process never share a
// "Data_Base".
class PLANTDB_API Session {
public:
    Session();
    ~Session();

    // Any thread may look a database up while the user-interface thread creates and destroys
    // others (a dialog's own database); the database found must outlive the caller's use.
    Database* findDatabase(const QString& name) const;
    // The database of that name; raises DatabaseError when none is registered.
    Database& database(const QString& name) const;

    // Registers, for the calling thread only, a connection that queries on `name` use instead of
    // the named database's (the label worker's own connection). Undone by the returned guard.
    class ThreadBinding {
    public:
        ThreadBinding(Session& session, const QString& name, plantdb::Connection& connection);
        ~ThreadBinding();
        ThreadBinding(const ThreadBinding&) = delete;
        ThreadBinding& operator=(const ThreadBinding&) = delete;

    private:
        Session& session_;
        QString key_;
    };
    plantdb::Connection* threadConnection(const QString& name) const;

    // How long the statements of this session's databases wait for a database that another
    // connection keeps busy (ms; < 0 leaves each connection's own), and who hears that a call
    // waits (observer(true) after a moment, observer(false) when the call is over; it runs on
    // the calling thread). Given to every connection a database of the session holds now,
    // opens or adopts later. An empty observer removes the one set.
    void setBusyWait(int milliseconds, std::function<void(bool waiting)> observer);
    int busyWaitMs() const { return busyWaitMs_; }
    const std::function<void(bool)>& busyObserver() const { return busyObserver_; }

    // This module's number and date formats. Changed by the user-interface thread only (a
    // screen switches the separators while it lives); other threads format with the settings
    // they bound (FormatBinding).
    FormatSettings formats;

    // Formats that the calling thread uses for this session instead of `formats` while the
    // object lives: a label job keeps the separators it started with, whatever the screens
    // switch meanwhile. The settings must outlive the object.
    class FormatBinding {
    public:
        FormatBinding(const Session& session, const FormatSettings& settings);
        ~FormatBinding();
        FormatBinding(const FormatBinding&) = delete;
        FormatBinding& operator=(const FormatBinding&) = delete;

    private:
        const Session* previousSession_;
        const FormatSettings* previousSettings_;
    };
    // The formats of the calling thread: the ones it bound, else `formats`.
    const FormatSettings& threadFormats() const;

private:
    friend class Database;
    void add(Database* d);
    void remove(Database* d);

    // Walked by every query on any thread; written when a database is created or destroyed.
    mutable std::shared_mutex databasesMutex_;
    std::vector<Database*> databases_;
    int busyWaitMs_ = -1;
    std::function<void(bool)> busyObserver_;
    mutable QMutex mutex_;
    QHash<QString, plantdb::Connection*> threadConnections_; // key: thread id + "/" + lower name
};

// The default session of the module that compiles this call: every plug-in and program gets
// its own, because the function is inline and hidden.
__attribute__((visibility("hidden"))) inline Session& moduleSession()
{
    static Session session;
    return session;
}

} // namespace db
