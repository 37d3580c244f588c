#pragma once

#include "platform/plantdb/Connection.h"

#include <QStringList>

namespace plantdb {

// The statements of a script: separated by lines that hold only "/" (blanks around it allowed);
// between two such lines, plain SQL may also end its statements with ";" (an anonymous block
// keeps its own). Blank statements are dropped.
PLANTDB_API QStringList splitScript(const QString& text);

// Runs every statement of a script on the connection, in order. A failure raises the
// database's text prefixed by `origin` and the statement's number ("schema/x.sql #3: ...").
PLANTDB_API void runScript(Connection& connection, const QString& text, const QString& origin);

// Creates the plant schema: every file of the embedded folder ":/plantdb/schema", in name order,
// in one transaction.
PLANTDB_API void createSchema(Connection& connection);

// Loads the demo plant: every file of ":/plantdb/seed", in name order, in one transaction.
PLANTDB_API void seedDemo(Connection& connection);

// True when the file holds the plant schema already (createSchema ran on it).
PLANTDB_API bool hasSchema(Connection& connection);

} // namespace plantdb
