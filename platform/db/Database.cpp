/*
 * Implements number and date formatting, named databases and the session that looks them up. A
 * Database registers with its Session on construction and holds a connection that it either opened
 * from its parameters or borrowed through a handle. Transactions go through
 * connectionForThisThread, which prefers a connection bound to the calling thread and otherwise
 * opens the database's own on demand. The session also supplies the busy wait for those
 * connections and the formats, which a thread may override.
 */
#include "platform/db/Database.h"

#include "platform/db/Query.h"

#include <QThread>

#include <algorithm>
#include <cmath>

namespace db {

namespace {

// Key of a thread's binding, such as 1234/data_base. Lowering the name makes the lookup ignore
// case, as findDatabase does.
QString threadKey(const QString& name)
{
    return QString::number(quintptr(QThread::currentThreadId())) + QLatin1Char('/') + name.toLower();
}

// The formats the calling thread bound, and for which session.
thread_local const Session* boundFormatsSession = nullptr;
thread_local const FormatSettings* boundFormats = nullptr;

QString lineName(const QString& line)
{
    const int eq = line.indexOf(QLatin1Char('='));
    return (eq < 0 ? line : line.left(eq)).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FormatSettings

QString FormatSettings::formatFloat(double v) const
{
    if (std::isnan(v) || std::isinf(v))
        return QString::number(v);
    QString text;
    const double a = std::fabs(v);
    if (a != 0 && (a < 1e-5 || a >= 1e15)) {
        // Exponent form "1,5E-7": mantissa without trailing zeros, exponent without sign or
        // padding when positive.
        text = QString::number(v, 'e', 14);
        // For 1.5e-7 the text is 1.50000000000000e-07: the mantissa shrinks to 1.5, toInt turns
        // -07 into -7, and the result is 1.5E-7 before the separator is swapped.
        const int e = text.indexOf(QLatin1Char('e'));
        QString mantissa = text.left(e);
        const int exponent = text.mid(e + 1).toInt();
        while (mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    } else {
        // Digits before the point count towards the 15: 1234.5 has lead 4, so 11 decimals are
        // written and the trailing zeros cut. Below 1 the logarithm is skipped, which also covers
        // zero.
        const int lead = a >= 1 ? int(std::floor(std::log10(a))) + 1 : 0;
        text = QString::number(v, 'f', std::max(0, 15 - lead));
        // Without a point the zeros belong to the number: 1e14 has lead 15 and no decimals, and
        // cutting would leave 1.
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        if (text == QLatin1String("-0"))
            text = QStringLiteral("0");
    }
    if (decimalSeparator != QLatin1Char('.'))
        text.replace(QLatin1Char('.'), decimalSeparator);
    return text;
}

QString FormatSettings::formatDateTime(const QDateTime& v) const
{
    if (!v.isValid())
        return QString();
    QString text = v.date().toString(shortDateFormat);
    if (v.time().msecsSinceStartOfDay() != 0)
        text += QLatin1Char(' ') + v.time().toString(longTimeFormat);
    return text;
}

double FormatSettings::parseFloat(const QString& text, bool* ok) const
{
    QString t = text.trimmed();
    if (decimalSeparator != QLatin1Char('.')) {
        // A point is refused, not read as a thousands mark: with a decimal comma, 1234,5 gives
        // 1234.5 but 1.234,5 fails.
        if (t.contains(QLatin1Char('.'))) {
            if (ok)
                *ok = false;
            return 0;
        }
        t.replace(decimalSeparator, QLatin1Char('.'));
    }
    // Qt reads "inf" and "nan" as numbers; here they are none.
    bool converted = false;
    const double v = t.toDouble(&converted);
    converted = converted && std::isfinite(v);
    if (ok)
        *ok = converted;
    return converted ? v : 0;
}

// ---------------------------------------------------------------------------------------------
// Database

Database::Database(Session& session, const QString& databaseName)
    : session_(session)
    , name_(databaseName)
{
    session_.add(this);
}

Database::~Database()
{
    closeDatasets();
    // Queries still attached may outlive this object, so their pointers back to it are cleared
    // before it goes.
    for (Query* q : queries_)
        q->attached_ = nullptr;
    queries_.clear();
    close();
    session_.remove(this);
}

void Database::setParams(const QStringList& lines)
{
    if (connected())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an open database"));
    params_ = lines;
}

QString Database::paramValue(const QString& name) const
{
    for (const QString& line : params_) {
        // The first matching line wins. The name is trimmed but the value is not, so blanks after
        // the equals sign belong to it.
        if (lineName(line).compare(name, Qt::CaseInsensitive) == 0) {
            const int eq = line.indexOf(QLatin1Char('='));
            return eq < 0 ? QString() : line.mid(eq + 1);
        }
    }
    return QString();
}

void Database::open()
{
    open(paramValue(QStringLiteral("PASSWORD")));
}

void Database::open(const QString& password)
{
    // With a connection already held, own or adopted, the password is not used.
    if (connected())
        return;
    plantdb::ConnectOptions options;
    options.path = paramValue(QStringLiteral("DATABASE FILE"));
    if (options.path.isEmpty())
        options.path = paramValue(QStringLiteral("SERVER NAME"));
    if (options.path.isEmpty())
        throw DatabaseError(QStringLiteral("No database file is set for the database \"%1\"").arg(name_));
    options.user = paramValue(QStringLiteral("USER NAME"));
    options.password = password;
    owned_ = plantdb::Connection::open(options);
    handle_ = owned_.get();
    // Applied before the hook so that the hook's own statements already wait by the session's
    // rule.
    applyBusyWait();
    if (afterConnect) {
        try {
            afterConnect(*this);
        } catch (...) {
            // After a failed hook connected() is false again, so a later open starts afresh and
            // runs the hook again.
            close();
            throw;
        }
    }
}

// Queries and the wait observer go while the connection still exists, and the pointer is cleared
// before the connection is destroyed. For an adopted connection owned_ is empty, so it is
// forgotten but not destroyed.
void Database::close()
{
    closeDatasets();
    releaseBusyWait();
    handle_ = nullptr;
    owned_.reset();
}

void Database::adoptHandle(plantdb::Connection* handle)
{
    if (!handle)
        throw DatabaseError(QStringLiteral("Invalid database handle"));
    if (connected() && handle_ != handle)
        close();
    // Adopting the same handle again must not save the wait again: the connection may by then
    // carry the session's 5000 ms, and its own 500 ms would be lost.
    if (handle_ != handle)
        adoptedBusyTimeout_ = handle->busyTimeout();
    handle_ = handle;
    applyBusyWait();
}

void Database::detachHandle()
{
    if (owned_)
        return; // only an adopted handle can be detached
    closeDatasets();
    releaseBusyWait();
    handle_ = nullptr;
}

void Database::applyBusyWait()
{
    if (!handle_)
        return;
    if (session_.busyWaitMs() >= 0)
        handle_->setBusyTimeout(session_.busyWaitMs());
    if (session_.busyObserver())
        handle_->setBusyObserver(this, session_.busyObserver());
    else
        handle_->clearBusyObserver(this);
}

void Database::releaseBusyWait()
{
    if (!handle_)
        return;
    handle_->clearBusyObserver(this);
    // An owned connection is about to be destroyed, so its wait needs no restoring.
    if (!owned_ && adoptedBusyTimeout_ >= 0)
        handle_->setBusyTimeout(adoptedBusyTimeout_);
    adoptedBusyTimeout_ = -1;
}

void Database::closeDatasets()
{
    // Closing detaches the query from this list, so work on a copy.
    const std::vector<Query*> open = queries_;
    for (Query* q : open)
        q->close();
}

void Database::startTransaction()
{
    connectionForThisThread().beginTransaction();
}
void Database::commit()
{
    connectionForThisThread().commit();
}
void Database::rollback()
{
    connectionForThisThread().rollback();
}

// Unlike connectionForThisThread, this does not open the database just to answer; with no
// connection the result is false.
bool Database::inTransaction() const
{
    if (plantdb::Connection* c = session_.threadConnection(name_))
        return c->inTransaction();
    return handle_ && handle_->inTransaction();
}

qint64 Database::dataVersion()
{
    return connectionForThisThread().dataVersion();
}

plantdb::Connection& Database::connectionForThisThread()
{
    if (plantdb::Connection* c = session_.threadConnection(name_))
        return *c;
    // open either sets handle_ or throws, so the dereference below has a connection.
    if (!handle_)
        open();
    return *handle_;
}

void Database::registerQuery(Query* q)
{
    if (std::find(queries_.begin(), queries_.end(), q) == queries_.end())
        queries_.push_back(q);
}

void Database::unregisterQuery(Query* q)
{
    queries_.erase(std::remove(queries_.begin(), queries_.end(), q), queries_.end());
}

// ---------------------------------------------------------------------------------------------
// Session

Session::Session() = default;

// Closes connections but deletes no Database; the list holds plain pointers.
Session::~Session()
{
    std::shared_lock<std::shared_mutex> lock(databasesMutex_);
    for (Database* d : databases_)
        d->close();
}

Database* Session::findDatabase(const QString& name) const
{
    std::shared_lock<std::shared_mutex> lock(databasesMutex_);
    for (Database* d : databases_)
        if (d->databaseName().compare(name, Qt::CaseInsensitive) == 0)
            return d;
    return nullptr;
}

Database& Session::database(const QString& name) const
{
    if (Database* d = findDatabase(name))
        return *d;
    throw DatabaseError(QStringLiteral("Unknown database: %1").arg(name));
}

void Session::add(Database* d)
{
    std::unique_lock<std::shared_mutex> lock(databasesMutex_);
    databases_.push_back(d);
}

void Session::setBusyWait(int milliseconds, std::function<void(bool)> observer)
{
    // Both values are stored before the loop because applyBusyWait reads them back from the
    // session, as it does for connections opened later.
    busyWaitMs_ = milliseconds;
    busyObserver_ = std::move(observer);
    std::shared_lock<std::shared_mutex> lock(databasesMutex_);
    for (Database* d : databases_)
        d->applyBusyWait();
}

void Session::remove(Database* d)
{
    std::unique_lock<std::shared_mutex> lock(databasesMutex_);
    databases_.erase(std::remove(databases_.begin(), databases_.end(), d), databases_.end());
}

// Format bindings nest: the previous pair is kept here and put back on destruction, so they must
// end in reverse order on the thread that made them.
Session::FormatBinding::FormatBinding(const Session& session, const FormatSettings& settings)
    : previousSession_(boundFormatsSession)
    , previousSettings_(boundFormats)
{
    boundFormatsSession = &session;
    boundFormats = &settings;
}

Session::FormatBinding::~FormatBinding()
{
    boundFormatsSession = previousSession_;
    boundFormats = previousSettings_;
}

const FormatSettings& Session::threadFormats() const
{
    // A thread has one current pair, so while a binding for another session is innermost, this
    // session uses formats.
    return boundFormatsSession == this ? *boundFormats : formats;
}

plantdb::Connection* Session::threadConnection(const QString& name) const
{
    QMutexLocker lock(&mutex_);
    if (threadConnections_.isEmpty())
        return nullptr;
    return threadConnections_.value(threadKey(name), nullptr);
}

// Connection bindings do not nest: a second one for the same thread and name replaces the first,
// and ending either removes the entry.
Session::ThreadBinding::ThreadBinding(Session& session, const QString& name, plantdb::Connection& connection)
    : session_(session)
    , key_(threadKey(name))
{
    QMutexLocker lock(&session_.mutex_);
    session_.threadConnections_.insert(key_, &connection);
}

Session::ThreadBinding::~ThreadBinding()
{
    QMutexLocker lock(&session_.mutex_);
    // Uses the key built at construction, so the entry removed is the one for the thread that made
    // the binding.
    session_.threadConnections_.remove(key_);
}

} // namespace db
