#pragma once

#include <QString>

namespace plantdb {

// What a column of a plant table accepts, read once from the type it was declared with.
//
// SQLite stores any value in any column; the plant's database does not. A value written to a
// NUMBER column is a number (text converts or the statement fails), rounded to the column's
// scale and refused when it has more integer digits than the precision leaves; text written to
// a VARCHAR2/CHAR column is refused when longer than the column; numbers and dates written to
// text columns become text the way the database prints them. The translator wraps every value
// an INSERT or UPDATE writes in the SQL function of its column's rule (plantdb_number_in,
// plantdb_text_in), so literals, binds, expressions, blocks and stored code are held alike.
struct ColumnRule {
    enum class Kind : unsigned char { Any, Number, Text, Date };
    Kind kind = Kind::Any;
    bool rounds = false; // NUMBER(p), NUMBER(p,s), INTEGER: rounded to `scale`, at most `precision` digits
    int precision = 0;
    int scale = 0;  // decimals kept; negative rounds to tens, hundreds, ...
    int length = 0; // VARCHAR2(n), CHAR(n): characters at most
};

// The rule of a declared type as SQLite keeps it ("NUMBER(12,3)", "VARCHAR2(60)", "DATE", ...).
ColumnRule columnRule(const QString& declaredType);

// A column as the plant's database names it in its errors, from the SQLite "table.COLUMN":
// "zefra_pcp__lote_entrada.PESO" is "ZEFRA_PCP"."LOTE_ENTRADA"."PESO".
QString oracleColumnName(const QString& sqliteColumn);

// A number for a NUMBER column with `rule`: rounded half away from zero to the scale; raises
// ORA-01438 when its integer digits exceed precision - scale.
double numberForColumn(double v, const ColumnRule& rule, const QString& sqliteColumn);

// ORA-12899 for text of `actual` characters written to a column of `maximum`.
[[noreturn]] void raiseTooLong(const QString& sqliteColumn, qsizetype actual, int maximum);

} // namespace plantdb
