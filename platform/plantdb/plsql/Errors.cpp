/*
 * Builds DatabaseError values whose text starts with the ORA number they also carry as their code,
 * and reads the first five-digit ORA number back out of a text.
 */
#include "platform/plantdb/plsql/Errors.h"

#include <QRegularExpression>

namespace plantdb::plsql {

DatabaseError oraError(int code, const QString& message)
{
    return DatabaseError(QStringLiteral("ORA-%1: %2").arg(code, 5, 10, QLatin1Char('0')).arg(message), code);
}

DatabaseError compileError(int line, int column, const QString& plsMessage)
{
    // The message goes in last, so a "%1" inside it is not taken for a placeholder.
    return DatabaseError(QStringLiteral("ORA-06550: line %1, column %2:\n%3").arg(line).arg(column).arg(plsMessage),
                         6550);
}

int errorCodeOf(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("ORA-(\\d{5})"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

} // namespace plantdb::plsql
