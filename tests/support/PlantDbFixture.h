#pragma once

// A fresh plant database for a test: a temporary file with the plant schema (and the demo seed
// when asked), and a connection open on it. Header-only; link the test with `plantdb`.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace plantdb::test {

class PlantDbFixture {
public:
    struct Options {
        bool schema = true; // run the embedded schema files
        bool seed = false;  // then the demo seed
    };

    PlantDbFixture()
        : PlantDbFixture(Options{})
    {
    }
    explicit PlantDbFixture(Options options)
    {
        if (!dir_.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        connection_ = open(true);
        if (options.schema)
            plantdb::createSchema(*connection_);
        if (options.seed)
            plantdb::seedDemo(*connection_);
    }

    plantdb::Connection& db() { return *connection_; }
    QString path() const { return dir_.filePath(QStringLiteral("plant.db")); }

    // A further connection to the same file (a worker's, a second login).
    std::unique_ptr<plantdb::Connection> openAnother() const { return open(false); }

    // Runs one statement on the fixture's connection.
    plantdb::ResultSet sql(const QString& statement, const std::vector<plantdb::BindValue>& binds = {})
    {
        return connection_->execute(statement, binds);
    }

private:
    std::unique_ptr<plantdb::Connection> open(bool create) const
    {
        plantdb::ConnectOptions o;
        o.path = path();
        o.create = create;
        return plantdb::Connection::open(o);
    }

    QTemporaryDir dir_;
    std::unique_ptr<plantdb::Connection> connection_;
};

} // namespace plantdb::test
