/*
 * Turns the declared types of plant columns into rules and applies them to numbers, raising errors
 * worded and numbered as Oracle's. The catalog calls columnRule for each column it reads; a type
 * that is not recognised gets the kind Any, which the catalog stores neither as a rule nor as a
 * date.
 */
#include "platform/plantdb/ColumnTypes.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/OracleFormat.h"

#include <QRegularExpression>

#include <cmath>

namespace plantdb {

ColumnRule columnRule(const QString& declaredType)
{
    // Captures the type's name, then an optional size and scale: "NUMBER(12,3)" gives NUMBER, 12
    // and 3. The type is upper-cased before the match, so the pattern and the comparisons below
    // need only capitals.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([A-Z_0-9 ]*?)\\s*(?:\\(\\s*(-?\\d+)\\s*(?:,\\s*(-?\\d+)\\s*)?\\))?\\s*$"));
    const QRegularExpressionMatch m = shape.match(declaredType.toUpper());
    ColumnRule rule;
    if (!m.hasMatch())
        return rule;
    const QString type = m.captured(1);
    const bool sized = m.hasCaptured(2) && !m.captured(2).isEmpty();
    const int first = sized ? m.captured(2).toInt() : 0;
    if (type == QLatin1String("NUMBER") || type == QLatin1String("NUMERIC") || type == QLatin1String("DECIMAL")) {
        rule.kind = ColumnRule::Kind::Number;
        // A bare NUMBER keeps its value unrounded, while NUMBER(12) has scale 0 and rounds to
        // whole numbers.
        if (sized) {
            rule.rounds = true;
            rule.precision = first;
            rule.scale = m.hasCaptured(3) && !m.captured(3).isEmpty() ? m.captured(3).toInt() : 0;
        }
    } else if (type == QLatin1String("INTEGER") || type == QLatin1String("INT") || type == QLatin1String("SMALLINT")) {
        rule.kind = ColumnRule::Kind::Number;
        rule.rounds = true;
        rule.precision = 38;
    } else if (type == QLatin1String("FLOAT") || type == QLatin1String("BINARY_DOUBLE")
               || type == QLatin1String("BINARY_FLOAT")) {
        rule.kind = ColumnRule::Kind::Number;
    } else if (type == QLatin1String("VARCHAR2") || type == QLatin1String("VARCHAR") || type == QLatin1String("CHAR")
               || type == QLatin1String("NVARCHAR2") || type == QLatin1String("NCHAR")) {
        rule.kind = ColumnRule::Kind::Text;
        // CHAR without a size holds one character, as the database declares it.
        rule.length = sized ? first : (type.endsWith(QLatin1String("CHAR")) ? 1 : 0);
    } else if (type == QLatin1String("DATE") || type.startsWith(QLatin1String("TIMESTAMP"))) {
        rule.kind = ColumnRule::Kind::Date;
    }
    return rule;
}

QString oracleColumnName(const QString& sqliteColumn)
{
    const qsizetype dot = sqliteColumn.lastIndexOf(QLatin1Char('.'));
    const QString table = sqliteColumn.left(dot).toUpper();
    const QString column = sqliteColumn.mid(dot + 1);
    // The first double underscore parts schema from table. A name without one, such as
    // "dual.DUMMY", becomes "DUAL"."DUMMY".
    const qsizetype sep = table.indexOf(QLatin1String("__"));
    QString name;
    if (sep > 0)
        name = QLatin1Char('"') + table.left(sep) + QStringLiteral("\".\"") + table.mid(sep + 2) + QLatin1Char('"');
    else
        name = QLatin1Char('"') + table + QLatin1Char('"');
    return name + QStringLiteral(".\"") + column + QLatin1Char('"');
}

double numberForColumn(double v, const ColumnRule& rule, const QString& sqliteColumn)
{
    // Tested first, for columns without a size too: a NaN would pass the range comparison below,
    // which is false for it.
    if (!std::isfinite(v))
        throw DatabaseError(QStringLiteral("ORA-01426: numeric overflow (%1)").arg(oracleColumnName(sqliteColumn)),
                            1426);
    if (!rule.rounds)
        return v;
    // A value already on the scale skips the decimal rounding (the common case: whole numbers,
    // weights with their three decimals).
    const double factor = std::pow(10.0, rule.scale);
    // With scale 3, 12.5 becomes 12500, a whole number, and is kept; 1.2345 becomes 1234.5 and is
    // rounded. The bound stays below 2^53, from where doubles have no fraction left and the test
    // would tell nothing.
    const double scaled = v * factor;
    double r = v;
    if (!(scaled == std::floor(scaled) && std::fabs(scaled) < 9.0e15))
        r = decimalRound(v, rule.scale);
    // Checked after rounding, which can add a digit: in a NUMBER(5,2), 999.996 rounds to 1000 and
    // reaches the limit of 10^3, while 999.99 fits.
    if (std::fabs(r) >= std::pow(10.0, rule.precision - rule.scale))
        throw DatabaseError(QStringLiteral(
                                "ORA-01438: value larger than specified precision allowed for this column (%1)")
                                .arg(oracleColumnName(sqliteColumn)),
                            1438);
    return r;
}

void raiseTooLong(const QString& sqliteColumn, qsizetype actual, int maximum)
{
    throw DatabaseError(QStringLiteral("ORA-12899: value too large for column %1 (actual: %2, maximum: %3)")
                            .arg(oracleColumnName(sqliteColumn))
                            .arg(actual)
                            .arg(maximum),
                        12899);
}

} // namespace plantdb
