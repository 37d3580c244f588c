#pragma once

#include "platform/plantdb/plsql/Ast.h"

#include <QDateTime>
#include <QVariant>

#include <optional>

// Values of the block language with the database's rules. A value is a QVariant: null for NULL,
// qlonglong or double for numbers, QString (never empty: '' is NULL), QDateTime, QByteArray,
// and bool for BOOLEAN (never stored in a table).
namespace plantdb::plsql {

bool isNumber(const QVariant& v);
bool isText(const QVariant& v);
bool isDate(const QVariant& v);
bool isBoolean(const QVariant& v);

// A number as the smallest fitting kind: whole values become qlonglong.
QVariant numberValue(double d);

// Conversions that raise the database's errors ("ORA-06502: PL/SQL: numeric or value error: ...").
QVariant toNumber(const QVariant& v);
QVariant toText(const QVariant& v);
QVariant toDate(const QVariant& v);
double toDouble(const QVariant& v);

// The text of a number as the database writes it: "12", "2.5", ".5", "-.25".
QString numberText(const QVariant& number);

// NULL when either side is NULL; numbers compare as numbers, dates as dates, texts as texts.
std::optional<int> compare(const QVariant& a, const QVariant& b);

// Arithmetic: "+", "-", "*", "/", "**"; a date plus or minus days, date minus date in days.
QVariant arithmetic(const QString& op, const QVariant& a, const QVariant& b);
QVariant negate(const QVariant& v);
// "||": NULL counts as no text; the empty result is NULL.
QVariant concat(const QVariant& a, const QVariant& b);
// LIKE with "%" and "_", case-sensitive; `escape` is an empty QChar when none.
bool like(const QString& text, const QString& pattern, QChar escape);

// A value made fit for a variable of the given type: converted, rounded to the scale, checked
// against the length and precision. Types anchored to columns or variables must be resolved first.
QVariant coerce(const TypeSpec& type, const QVariant& v);

} // namespace plantdb::plsql
