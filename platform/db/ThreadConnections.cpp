/*
 * Copies the settings of a session's shared connections into a plan, then replays that plan as
 * separate connections. Keeping values rather than handles means open() does not have to touch the
 * shared connections.
 */
#include "platform/db/ThreadConnections.h"

#include "platform/plantdb/Session.h"

#include <vector>

namespace db {

struct ThreadConnections::Plan {
    struct Entry {
        QString name;
        QString path;
        QString user;
        double company = 0;
        bool nls = false;
    };
    std::vector<Entry> entries;
    QString unconnected; // a database the worker would have to share
};

struct ThreadConnections::Open {
    // Declared before the bindings, so implicit destruction in reverse order drops the bindings
    // first.
    std::vector<std::unique_ptr<plantdb::Connection>> connections;
    std::vector<std::unique_ptr<Session::ThreadBinding>> bindings;
};

ThreadConnections::ThreadConnections(Session& session)
    : session_(session)
    , plan_(std::make_unique<Plan>())
    , open_(std::make_unique<Open>())
{
}

ThreadConnections::~ThreadConnections()
{
    close();
}

void ThreadConnections::plan(const QString& databaseName)
{
    for (const Plan::Entry& e : plan_->entries)
        if (e.name.compare(databaseName, Qt::CaseInsensitive) == 0)
            return;
    Database* base = session_.findDatabase(databaseName);
    if (!base)
        return;
    plantdb::Connection* c = base->handle();
    if (!c) {
        // Only noted here; open() raises it before opening any connection.
        plan_->unconnected = databaseName;
        return;
    }
    plan_->entries.push_back(
        {databaseName, c->path(), c->session().user(), c->session().company(), c->session().nlsParametersSet()});
}

void ThreadConnections::open()
{
    if (!plan_->unconnected.isEmpty())
        throw DatabaseError(QStringLiteral("the database %1 is not connected").arg(plan_->unconnected));
    for (const Plan::Entry& e : plan_->entries) {
        plantdb::ConnectOptions options;
        options.path = e.path;
        std::unique_ptr<plantdb::Connection> c = plantdb::Connection::open(options);
        c->session().setUser(e.user);
        c->session().setCompany(e.company);
        c->session().setNlsParametersSet(e.nls);
        // The binding receives the connection by reference; moving the unique_ptr afterwards
        // leaves the object in place.
        open_->bindings.push_back(std::make_unique<Session::ThreadBinding>(session_, e.name, *c));
        open_->connections.push_back(std::move(c));
    }
}

void ThreadConnections::setBusyTimeout(int ms)
{
    // Reaches only connections that open() has already made.
    for (const std::unique_ptr<plantdb::Connection>& c : open_->connections)
        c->setBusyTimeout(ms);
}

void ThreadConnections::close()
{
    // Bindings go before the connections they were given. The plan is kept, so open() can run
    // again.
    open_->bindings.clear();
    open_->connections.clear();
}

} // namespace db
