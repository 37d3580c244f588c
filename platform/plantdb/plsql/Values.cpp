/*
 * Every operation of the block language on its values goes through here, with NULL tested before
 * the kinds. The predicates sort a QVariant into number, text, date or boolean, and the
 * conversions raise an ORA error where a value has no sensible reading. Comparison and arithmetic
 * convert their operands first, so mixed kinds follow one order of precedence. Numeric results
 * computed as doubles leave through one function that rejects overflow and turns whole values back
 * into integers. That lets later code tell exact integers from doubles by the type id alone. The
 * functions keep no state between calls.
 */
#include "platform/plantdb/plsql/Values.h"

#include "platform/plantdb/OracleFormat.h"
#include "platform/plantdb/plsql/Errors.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace plantdb::plsql {

namespace {

// Builds the error without throwing it, so that the throw stays visible where the flow ends.
DatabaseError valueError(const QString& detail)
{
    return oraError(6502, QStringLiteral("PL/SQL: numeric or value error: ") + detail);
}

// The limit lies just under 2^53 (about 9.007e15), up to which a double holds each whole number
// exactly, so the cast to qlonglong loses nothing.
bool fitsInteger(double d)
{
    return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15;
}

// Whole seconds, as the DATE type keeps them.
QDateTime roundToSecond(const QDateTime& d)
{
    // The fraction is cut off first and then decides the carry: 10:00:00.500 becomes 10:00:01, and
    // 10:00:00.499 becomes 10:00:00.
    const qint64 ms = d.time().msec();
    QDateTime r = d.addMSecs(-ms);
    return ms >= 500 ? r.addSecs(1) : r;
}

} // namespace

bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return !v.isNull()
        && (t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::UInt
            || t == QMetaType::ULongLong || t == QMetaType::Float || t == QMetaType::Long);
}

bool isText(const QVariant& v)
{
    return !v.isNull() && v.typeId() == QMetaType::QString;
}

bool isDate(const QVariant& v)
{
    return !v.isNull() && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate);
}

bool isBoolean(const QVariant& v)
{
    return !v.isNull() && v.typeId() == QMetaType::Bool;
}

// 4.0 comes back as the integer 4, while 2.5 and 1e16 stay doubles. Infinity and NaN end here as
// an error, so callers can compute first and check afterwards.
QVariant numberValue(double d)
{
    if (!std::isfinite(d))
        throw valueError(QStringLiteral("numeric overflow"));
    if (fitsInteger(d))
        return qlonglong(d);
    return d;
}

// The result is null, a qlonglong or a double. The narrower integer kinds are widened here, and
// compare and arithmetic rely on that when they test for LongLong only.
QVariant toNumber(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (isNumber(v)) {
        if (v.typeId() == QMetaType::LongLong)
            return v;
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return numberValue(v.toDouble());
        return v.toLongLong();
    }
    if (isText(v)) {
        static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*$"));
        const QString s = v.toString();
        if (!re.match(s).hasMatch())
            throw valueError(QStringLiteral("character to number conversion error"));
        bool ok = false;
        // Integers are tried first because a detour through double would lose digits above 2^53.
        // "1e3" fails here and becomes 1000 through numberValue, while "1e400" turns infinite
        // there and raises the overflow error.
        const qlonglong n = s.trimmed().toLongLong(&ok);
        if (ok)
            return n;
        return numberValue(s.trimmed().toDouble());
    }
    if (isBoolean(v))
        throw oraError(6550, wrongTypeMessage());
    throw valueError(QStringLiteral("character to number conversion error"));
}

// NULL would come out as 0, so callers that must keep NULL test for it first, as arithmetic and
// coerce do.
double toDouble(const QVariant& v)
{
    return toNumber(v).toDouble();
}

QString numberText(const QVariant& number)
{
    if (number.typeId() == QMetaType::LongLong || number.typeId() == QMetaType::Int)
        return QString::number(number.toLongLong());
    // The same text as the SQL side writes, so that a block and a query agree.
    return plantdb::numberText(number.toDouble());
}

QVariant toText(const QVariant& v)
{
    if (v.isNull())
        return {};
    // Empty text is NULL in this language, so it must not leave as a string.
    if (isText(v))
        return v.toString().isEmpty() ? QVariant() : v;
    // Going through toNumber first makes a double that holds 3.0 print as "3".
    if (isNumber(v))
        return numberText(toNumber(v));
    if (isDate(v)) {
        const QDateTime d = v.toDateTime();
        // Midnight drops the time part. toDate reads both forms, so a date survives the way to
        // text and back, down to the second.
        return d.time() == QTime(0, 0) ? d.toString(QStringLiteral("dd/MM/yyyy"))
                                       : d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    if (isBoolean(v))
        throw oraError(6550, wrongTypeMessage());
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromLatin1(v.toByteArray().toHex().toUpper());
    return v.toString();
}

QVariant toDate(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v;
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    if (isText(v)) {
        const QString s = v.toString().trimmed();
        for (const char* f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yyyy", "yyyy-MM-dd hh:mm:ss",
                              "yyyy-MM-ddThh:mm:ss", "yyyy-MM-dd"}) {
            // A format has to cover the whole text: "05/03/2024 14:30" fails the first one and
            // matches the second. Forms without a time give midnight.
            const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(f));
            if (d.isValid())
                return d;
        }
        throw oraError(1861, QStringLiteral("literal does not match format string"));
    }
    throw oraError(932, QStringLiteral("inconsistent datatypes: expected DATE got NUMBER"));
}

// The stronger kind decides how both sides are read: boolean, then date, then number, then bytes,
// then text. So the number 9 is less than the text "10", but the text "9" is greater than the text
// "10". No value means the outcome is unknown, which differs from 0 for equal.
std::optional<int> compare(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return std::nullopt;
    if (isBoolean(a) || isBoolean(b)) {
        if (!isBoolean(a) || !isBoolean(b))
            throw oraError(6550, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '='"));
        return int(a.toBool()) - int(b.toBool());
    }
    if (isDate(a) || isDate(b)) {
        const QDateTime x = toDate(a).toDateTime(), y = toDate(b).toDateTime();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (isNumber(a) || isNumber(b)) {
        const QVariant x = toNumber(a), y = toNumber(b);
        // Two integers are compared as integers, since as doubles 9007199254740993 and
        // 9007199254740992 would look equal.
        if (x.typeId() == QMetaType::LongLong && y.typeId() == QMetaType::LongLong) {
            const qlonglong p = x.toLongLong(), q = y.toLongLong();
            return p < q ? -1 : (p > q ? 1 : 0);
        }
        const double p = x.toDouble(), q = y.toDouble();
        return p < q ? -1 : (p > q ? 1 : 0);
    }
    // Here the sign alone carries the meaning; the size of the result is not fixed to one.
    if (a.typeId() == QMetaType::QByteArray && b.typeId() == QMetaType::QByteArray)
        return a.toByteArray().compare(b.toByteArray());
    const int c = QString::compare(toText(a).toString(), toText(b).toString(), Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QVariant arithmetic(const QString& op, const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return {};
    const QChar o = op.at(0);
    if (isDate(a) && (o == QLatin1Char('+') || o == QLatin1Char('-'))) {
        const QDateTime d = a.toDateTime();
        if (isDate(b)) {
            if (o == QLatin1Char('+'))
                throw oraError(975, QStringLiteral("date + date not allowed"));
            // Milliseconds over a day's 86400000 give days with a fraction: 36 hours are 1.5.
            return numberValue(double(b.toDateTime().msecsTo(d)) / 86400000.0);
        }
        const double days = toDouble(b) * (o == QLatin1Char('-') ? -1 : 1);
        // Half a day adds 43200000 ms. A fraction such as 1/86400 has no exact double, so the
        // result is rounded to the millisecond and then to the second.
        return roundToSecond(d.addMSecs(qint64(std::llround(days * 86400000.0))));
    }
    // A date on the left has already been handled for "+", so the swapped call goes only one level
    // deep.
    if (isDate(b) && o == QLatin1Char('+'))
        return arithmetic(op, b, a);
    if (isDate(a) || isDate(b))
        throw oraError(932, QStringLiteral("inconsistent datatypes: expected NUMBER got DATE"));
    const QVariant x = toNumber(a), y = toNumber(b);
    // Division is left out so that 7 / 2 gives 3.5, and the power because its first character
    // would pass for a multiplication below.
    if (x.typeId() == QMetaType::LongLong && y.typeId() == QMetaType::LongLong && op != QLatin1String("/")
        && op != QLatin1String("**")) {
        const qlonglong p = x.toLongLong(), q = y.toLongLong();
        qlonglong r = 0;
        const bool overflow = o == QLatin1Char('+') ? __builtin_add_overflow(p, q, &r)
            : o == QLatin1Char('-')                 ? __builtin_sub_overflow(p, q, &r)
                                                    : __builtin_mul_overflow(p, q, &r);
        // On overflow the sum, difference or product is computed again as a double, which gives up
        // digits but keeps the magnitude.
        if (!overflow)
            return r;
    }
    const double p = x.toDouble(), q = y.toDouble();
    if (op == QLatin1String("+"))
        return numberValue(p + q);
    if (op == QLatin1String("-"))
        return numberValue(p - q);
    if (op == QLatin1String("*"))
        return numberValue(p * q);
    if (op == QLatin1String("/")) {
        if (q == 0)
            throw oraError(1476, QStringLiteral("divisor is equal to zero"));
        return numberValue(p / q);
    }
    // What remains is "**". A result that is not a finite number, such as a negative base with a
    // fractional exponent, is refused by numberValue.
    return numberValue(std::pow(p, q));
}

QVariant negate(const QVariant& v)
{
    if (v.isNull())
        return {};
    const QVariant n = toNumber(v);
    // Integers are negated without a double in between, which keeps all their digits.
    if (n.typeId() == QMetaType::LongLong)
        return -n.toLongLong();
    return numberValue(-n.toDouble());
}

QVariant concat(const QVariant& a, const QVariant& b)
{
    const QString s = toText(a).toString() + toText(b).toString();
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Text "abab" against "%ab": the "%" first takes nothing and "ab" matches, but text is left over.
// The "%" then takes one character more at a time, until "ab" matches at the end. Going back to
// the last "%" is enough, because an earlier one taking more could only leave less text for the
// rest.
bool like(const QString& text, const QString& pattern, QChar escape)
{
    // Iterative matching with backtracking on the last "%".
    int t = 0, p = 0, starP = -1, starT = 0;
    auto litAt = [&](int i, bool* escaped) {
        *escaped = !escape.isNull() && pattern.at(i) == escape && i + 1 < pattern.size();
        return *escaped ? pattern.at(i + 1) : pattern.at(i);
    };
    while (t < text.size()) {
        if (p < pattern.size()) {
            bool escaped = false;
            const QChar c = litAt(p, &escaped);
            if (!escaped && c == QLatin1Char('%')) {
                starP = ++p;
                starT = t;
                continue;
            }
            if ((!escaped && c == QLatin1Char('_')) || c == text.at(t)) {
                p += escaped ? 2 : 1;
                ++t;
                continue;
            }
        }
        if (starP < 0)
            return false;
        p = starP;
        t = ++starT;
    }
    // The loop above ends with the text, so trailing "%" signs, which may match nothing, are still
    // to be skipped.
    while (p < pattern.size() && pattern.at(p) == QLatin1Char('%'))
        ++p;
    return p == pattern.size();
}

QVariant coerce(const TypeSpec& type, const QVariant& v)
{
    if (v.isNull())
        return {};
    switch (type.base) {
    case TypeSpec::Base::Number: {
        QVariant n = toNumber(v);
        if (type.scale >= 0) {
            const double f = std::pow(10.0, type.scale);
            const double rounded = std::round(n.toDouble() * f) / f;
            // An integer has no decimals to round and keeps its exact digits. A double at scale 0
            // turns 2.5 into 3; a negative scale leaves the value unrounded.
            n = n.typeId() == QMetaType::LongLong && type.scale >= 0 ? n : numberValue(rounded);
        }
        if (type.precision > 0 && type.precision < 38) {
            const int scale = std::max(0, type.scale);
            // Precision 5 with scale 2 leaves three whole digits: 999.99 passes and 1000 does not.
            // The test follows the rounding, so 999.999 becomes 1000 and is refused.
            if (std::fabs(n.toDouble()) >= std::pow(10.0, type.precision - scale))
                throw valueError(QStringLiteral("number precision too large"));
        }
        return n;
    }
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    case TypeSpec::Base::Integer: return numberValue(std::round(toDouble(v)));
    case TypeSpec::Base::Text: {
        const QVariant s = toText(v);
        // A length of zero or less sets no limit. The size counts QString's UTF-16 units, not
        // bytes.
        if (type.length > 0 && s.toString().size() > type.length)
            throw valueError(QStringLiteral("character string buffer too small"));
        return s;
    }
    case TypeSpec::Base::Date: return toDate(v);
    case TypeSpec::Base::Boolean:
        if (!isBoolean(v))
            throw oraError(6550, wrongTypeMessage());
        return v;
    case TypeSpec::Base::Blob:
        if (v.typeId() == QMetaType::QByteArray)
            return v;
        // Text is read as hexadecimal, the form toText writes for bytes: "0AFF" gives two bytes.
        if (isText(v))
            return QByteArray::fromHex(v.toString().toLatin1());
        throw valueError(QStringLiteral("invalid raw value"));
    default:
        // Other types take the value unchanged, apart from the rule that empty text is NULL.
        if (isText(v) && v.toString().isEmpty())
            return {};
        return v;
    }
}

} // namespace plantdb::plsql
