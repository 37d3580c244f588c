#pragma once

// A plant database for the fuzz targets that need the schema: a temporary file created once per
// process, with the plant schema, open on one connection.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

inline plantdb::Connection& PlantDatabase()
{
    static QTemporaryDir dir;
    static std::unique_ptr<plantdb::Connection> connection = [] {
        if (!dir.isValid()) {
            std::fprintf(stderr, "cannot create a temporary folder\n");
            std::abort();
        }
        plantdb::ConnectOptions o;
        o.path = dir.filePath(QStringLiteral("plant.db"));
        o.create = true;
        auto c = plantdb::Connection::open(o);
        plantdb::createSchema(*c);
        return c;
    }();
    return *connection;
}

} // namespace fuzz
