#pragma once

struct sqlite3;

namespace plantdb {

class Engine;

// Registers on a connection the Oracle functions the dialect needs (TO_CHAR, TO_DATE, DECODE,
// SUBSTR, LPAD, TRUNC, ROUND, ...) with Oracle's semantics (an empty text is NULL, numbers print
// as Oracle prints them, UPPER/LOWER handle accented letters), and the engine's own helpers
// (plantdb_sysdate, plantdb_user, plantdb_nextval, plantdb_call, plantdb_concat, ...).
void registerOracleFunctions(sqlite3* db, Engine* engine);

} // namespace plantdb
