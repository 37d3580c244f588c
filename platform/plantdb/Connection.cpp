#include "platform/plantdb/Connection.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/SchemaUpgrade.h"
#include "platform/plantdb/Users.h"
#include "platform/plantdb/plsql/Interpreter.h"

#include <sqlite3.h>

namespace plantdb {

DatabaseError::DatabaseError(const QString& text, int code)
    : std::runtime_error(text.toStdString())
    , text_(text)
    , code_(code)
{
}

Connection::Connection(std::unique_ptr<Engine> engine)
    : engine_(std::move(engine))
{
    engine_->attach(this);
}

Connection::~Connection() = default;

std::unique_ptr<Connection> Connection::open(const ConnectOptions& options)
{
    std::unique_ptr<Connection> c(new Connection(Engine::open(options.path, options.create)));
    // A plant file of an earlier release is brought up to date before anyone uses it; a newer
    // one is refused.
    upgradeSchema(*c);
    if (!options.user.isEmpty()) {
        // The user's password is proven here (database users, Users.h) before the session
        // takes the user's name.
        verifyLogin(*c, options.user, options.password);
    }
    return c;
}

namespace {

// Cheap pre-test: a block starts (after blanks) with BEGIN, DECLARE or a comment.
bool mayBeBlock(const QString& sql)
{
    for (QChar c : sql) {
        if (c.isSpace())
            continue;
        const char16_t u = c.toUpper().unicode();
        return u == u'B' || u == u'D' || u == u'/' || u == u'-';
    }
    return false;
}

// A wait of the call that was announced ends with the call.
struct EndOfCall {
    Engine& engine;
    ~EndOfCall() { engine.endOfCall(); }
};

} // namespace

ResultSet Connection::execute(const QString& sql, const std::vector<BindValue>& binds)
{
    const EndOfCall end{*engine_};
    if (mayBeBlock(sql) && plsql::isAnonymousBlock(sql))
        return plsql::runBlock(*this, sql, binds);
    return engine_->execute(sql, binds);
}

void Connection::beginTransaction()
{
    const EndOfCall end{*engine_};
    engine_->beginTransaction();
}

void Connection::commit()
{
    const EndOfCall end{*engine_};
    engine_->commit();
}

void Connection::rollback()
{
    const EndOfCall end{*engine_};
    engine_->rollback();
}

bool Connection::inTransaction() const
{
    return engine_->inTransaction();
}

void Connection::setBusyTimeout(int milliseconds)
{
    engine_->setBusyTimeout(milliseconds);
}

int Connection::busyTimeout() const
{
    return engine_->busyTimeout();
}

void Connection::setBusyObserver(const void* owner, std::function<void(bool)> observer)
{
    engine_->setBusyObserver(owner, std::move(observer));
}

void Connection::clearBusyObserver(const void* owner)
{
    engine_->clearBusyObserver(owner);
}

qint64 Connection::dataVersion()
{
    sqlite3_stmt* s = nullptr;
    qint64 version = -1;
    if (sqlite3_prepare_v2(engine_->handle(), "PRAGMA data_version", -1, &s, nullptr) == SQLITE_OK
        && sqlite3_step(s) == SQLITE_ROW)
        version = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return version;
}

const QString& Connection::path() const
{
    return engine_->path();
}

QString Connection::user() const
{
    return engine_->session().user();
}

Session& Connection::session()
{
    return engine_->session();
}

QDateTime Connection::serverNow() const
{
    return engine_->serverNow();
}

qint64 Connection::serverClockOffsetSeconds() const
{
    return engine_->clockOffsetSeconds();
}

void Connection::setServerClockOffsetSeconds(qint64 seconds)
{
    engine_->setClockOffsetSeconds(seconds);
}

Engine& Connection::engine()
{
    return *engine_;
}

} // namespace plantdb
