#include "platform/plantdb/plsql/Interpreter.h"

namespace plantdb::plsql {

bool isAnonymousBlock(const QString& sql)
{
    const QString t = sql.trimmed().toUpper();
    return t.startsWith(QLatin1String("BEGIN")) || t.startsWith(QLatin1String("DECLARE"));
}

ResultSet runBlock(Connection&, const QString&, const std::vector<BindValue>&)
{
    throw DatabaseError(QStringLiteral("ORA-06550: anonymous blocks are not available yet"), 6550);
}

} // namespace plantdb::plsql
