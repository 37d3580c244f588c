#pragma once

#include "platform/db/Database.h"

#include <memory>

namespace db {

// Connections of a worker thread's own to named databases of a session, so that its statements
// never run on another thread's connection: planned on the thread that creates the worker (the
// file, user, company and number settings of each database's connection), opened and bound to
// the database names on the worker's thread for its run, closed at its end. A name with no
// registered database is left alone (its queries fail with the layer's own error).
class PLANTDB_API ThreadConnections {
public:
    explicit ThreadConnections(Session& session);
    ~ThreadConnections();
    ThreadConnections(const ThreadConnections&) = delete;
    ThreadConnections& operator=(const ThreadConnections&) = delete;

    // On the creating thread.
    void plan(const QString& databaseName);
    // On the worker's thread: opens and binds every planned database. Raises DatabaseError for a
    // database that is registered but not connected (the run must not share it).
    void open();
    // How long each statement waits for a database that another connection holds busy.
    void setBusyTimeout(int ms);
    // Unbinds and closes (also done by the destructor, on whatever thread runs it).
    void close();

private:
    struct Plan;
    struct Open;
    Session& session_;
    std::unique_ptr<Plan> plan_;
    std::unique_ptr<Open> open_;
};

} // namespace db
