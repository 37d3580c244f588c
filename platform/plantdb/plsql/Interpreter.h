#pragma once

#include "platform/plantdb/Connection.h"

namespace plantdb::plsql {

// True when the statement is an anonymous block (BEGIN ... END; or DECLARE ... END;), after
// leading blanks and comments.
bool isAnonymousBlock(const QString& sql);

// Runs an anonymous block on the connection. A block that raises undoes its own effects.
ResultSet runBlock(Connection& connection, const QString& sql, const std::vector<BindValue>& binds);

} // namespace plantdb::plsql
