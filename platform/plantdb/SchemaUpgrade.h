#pragma once

#include "platform/plantdb/Connection.h"

namespace plantdb {

// The plant file's schema version (SQLite's user_version in the file's header): the number of
// the last upgrade step it holds. A plant made by createSchema holds them all; a plant made by an
// earlier release holds fewer, and is brought up to date when it is opened.
//
// The steps are the files of the embedded folder ":/plantdb/upgrade", named NNNN_what.sql and run
// in the order of their numbers; the program's version is the highest number. Every change of
// the schema folder comes with its step there, written so that it may run on a file that has the
// change already (CREATE ... IF NOT EXISTS, a column added only when missing, rows recomputed).

// The schema version of this program.
PLANTDB_API int programSchemaVersion();

// The schema version written in the open file.
PLANTDB_API int fileSchemaVersion(Connection& connection);

// On every open: a file newer than the program is refused (ORA-00201, naming both versions),
// before anything is written to it; a plant file older than the program runs each missing step
// once, all in one transaction with the new version, so that a failing step leaves the file as it
// was and the open fails with the step's error. A file without the plant schema yet (being
// created) is left alone. `stepsFolder` is the embedded folder unless a test names another.
PLANTDB_API void upgradeSchema(Connection& connection);
PLANTDB_API void upgradeSchema(Connection& connection, const QString& stepsFolder);

// Marks the open file as holding every step (createSchema, inside its transaction).
void markSchemaCurrent(Connection& connection);

} // namespace plantdb
