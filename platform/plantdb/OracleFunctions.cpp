/*
 * Gives a SQLite connection the functions that Oracle SQL expects, from TO_CHAR and DECODE to the
 * conversions applied when a column is written. Each callback reads its arguments through a few
 * shared converters, works on Qt or C++ values, and hands the result back through shared setters
 * that turn empty text into NULL and whole numbers into integers. The Engine travels as SQLite's
 * user data and supplies the time, the session, sequences, stored routines and the row counters.
 * Bodies that can raise a DatabaseError run inside a guard, which leaves the error's text and code
 * with the Engine and fails the statement. Dates are plain day numbers throughout, so a function's
 * name or a mask has to say when a number is meant as a date.
 */
#include "platform/plantdb/OracleFunctions.h"

#include "platform/plantdb/ColumnTypes.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/OracleFormat.h"

#include <sqlite3.h>

#include <cmath>
#include <optional>

namespace plantdb {

namespace {

// The pointer is the one that registerOracleFunctions passed for the function.
Engine* engineOf(sqlite3_context* ctx)
{
    return static_cast<Engine*>(sqlite3_user_data(ctx));
}

// Throws, so it may be called only from code that runs under guarded; the exception must not reach
// SQLite's own frames.
[[noreturn]] void fail(const char* text, int code)
{
    throw DatabaseError(QString::fromUtf8(text), code);
}

// Tests for SQL NULL only. Empty text is not NULL here; callers that treat it as NULL check for it
// separately.
bool isNull(sqlite3_value* v)
{
    return sqlite3_value_type(v) == SQLITE_NULL;
}

// Goes by the stored type, so the text '5' is not numeric.
bool isNumeric(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// The length is passed along, so the text is not cut at a zero byte.
QString rawText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// Oracle's text form of any value; null for NULL.
QString text(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QString();
    // Integers are printed from 64 bits, without the rounding that a double would bring.
    case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: return rawText(v);
    }
}

// Oracle's implicit conversion to a number (ORA-01722 when the text is none).
std::optional<double> number(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return std::nullopt;
    // Integers beyond 2^53 can lose their last digits here. fnMod and truncOrRound therefore
    // handle integers before they call this.
    case SQLITE_INTEGER: return double(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    default: {
        const QString t = rawText(v);
        // Empty text counts as NULL, as Oracle treats it, rather than as an invalid number.
        if (t.isEmpty())
            return std::nullopt;
        if (auto d = parseNumber(t))
            return d;
        fail("ORA-01722: invalid number", 1722);
    }
    }
}

// A date argument: a day number, or text in the session's date forms.
std::optional<double> dateArg(Engine* e, sqlite3_value* v)
{
    if (isNull(v))
        return std::nullopt;
    // A number is taken as a day number, with the time of day as its fraction.
    if (isNumeric(v))
        return sqlite3_value_double(v);
    const QString t = rawText(v);
    if (t.isEmpty())
        return std::nullopt;
    // The empty mask selects the session's default forms; the server's time fills in what the text
    // leaves out.
    return parseDate(t, QString(), e->serverNow());
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    if (s.isEmpty()) {
        sqlite3_result_null(ctx); // Oracle has no empty text
        return;
    }
    const QByteArray u = s.toUtf8();
    // The byte array ends with this function, so SQLITE_TRANSIENT makes SQLite take its own copy.
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void resultNumber(sqlite3_context* ctx, double d)
{
    // A whole result becomes an integer, so 6.0 / 2 leaves as 3 and not 3.0. The limit lies just
    // below 2^53, where every whole double still converts exactly. Infinities fail the first test
    // and stay doubles.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

// The way back for stored routines. Dates become day numbers, the form the other functions take,
// and types not listed go out as text.
void resultVariant(sqlite3_context* ctx, const QVariant& v)
{
    if (v.isNull() || !v.isValid()) {
        sqlite3_result_null(ctx);
        return;
    }
    switch (v.typeId()) {
    case QMetaType::Bool: sqlite3_result_int(ctx, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long: sqlite3_result_int64(ctx, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: resultNumber(ctx, v.toDouble()); return;
    case QMetaType::QDateTime: sqlite3_result_double(ctx, toDayNumber(v.toDateTime())); return;
    case QMetaType::QDate: sqlite3_result_double(ctx, toDayNumber(v.toDate().startOfDay())); return;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_result_blob(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    default: resultText(ctx, v.toString());
    }
}

// Counterpart of resultVariant for arguments. SQLite has no date type, so a date reaches the
// routine as a number.
QVariant toVariant(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default: return QVariant(rawText(v));
    }
}

// Every function body runs through this guard: database errors become the statement's error
// with their own text.
template <typename F>
void guarded(sqlite3_context* ctx, F&& body)
{
    // SQLite calls these functions from C, which a C++ exception must not pass through. Other
    // functions in this namespace may throw because their callers stand under this try.
    try {
        body();
    } catch (const DatabaseError& e) {
        // sqlite3_result_error carries only the text, so the ORA code is left with the Engine as
        // well.
        engineOf(ctx)->setPendingError(e.text(), e.code());
        const QByteArray m = e.text().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    } catch (const std::exception& e) {
        // Errors from elsewhere have no Oracle code and are recorded with 0.
        engineOf(ctx)->setPendingError(QString::fromUtf8(e.what()), 0);
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// The signature SQLite requires of a callback. For functions registered with a fixed argument
// count SQLite has checked argc already; those registered with -1 have to cope with any count.
#define PLANTDB_FN(name) void name(sqlite3_context* ctx, int argc, sqlite3_value** argv)

// Takes the statement's time from the Engine rather than reading the clock here. Its table entry
// is not marked pure, because the answer differs between statements.
PLANTDB_FN(fnSysdate)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    guarded(ctx, [&] { sqlite3_result_double(ctx, engineOf(ctx)->statementNow()); });
}

PLANTDB_FN(fnUser)
{
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    guarded(ctx, [&] { resultText(ctx, engineOf(ctx)->session().user()); });
}

// Each call asks the Engine for a new value, so it must not be marked deterministic: SQLite could
// then use one result for several rows.
PLANTDB_FN(fnNextval)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] { sqlite3_result_int64(ctx, engineOf(ctx)->nextSequenceValue(rawText(argv[0]))); });
}

PLANTDB_FN(fnCurrval)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] { sqlite3_result_int64(ctx, engineOf(ctx)->currentSequenceValue(rawText(argv[0]))); });
}

// The first argument names the routine and the rest are passed on to it, in order.
PLANTDB_FN(fnCall)
{
    guarded(ctx, [&] {
        std::vector<QVariant> args;
        for (int i = 1; i < argc; ++i)
            args.push_back(toVariant(argv[i]));
        resultVariant(ctx, engineOf(ctx)->callStored(rawText(argv[0]), args));
    });
}

// The number the row under test would get if it were accepted. The counter is not changed here;
// only fnRownumAccept moves it. With a condition of at most 2, rows one and two see 1 and 2 and
// are accepted, and each later row sees 3 and is turned down.
PLANTDB_FN(fnRownum)
{
    Q_UNUSED(argc);
    sqlite3_result_int64(ctx, engineOf(ctx)->rownumCounter(sqlite3_value_int(argv[0])) + 1);
}

// Reads the counter without adding one: once a row has been accepted, this is that row's own
// number.
PLANTDB_FN(fnRownumValue)
{
    Q_UNUSED(argc);
    sqlite3_result_int64(ctx, engineOf(ctx)->rownumCounter(sqlite3_value_int(argv[0])));
}

// plantdb_rownum_accept(slot, condition, source...): the sources only tie the call to the
// complete joined row.
PLANTDB_FN(fnRownumAccept)
{
    if (argc < 2) {
        sqlite3_result_error(ctx, "plantdb_rownum_accept: slot and condition expected", -1);
        return;
    }
    // A NULL condition counts as false, as in a WHERE clause.
    const bool accepted = !isNull(argv[1]) && sqlite3_value_double(argv[1]) != 0;
    // A rejected row leaves the counter alone, so the next row is tried with the same number. The
    // slot keeps separate counters apart.
    if (accepted)
        ++engineOf(ctx)->rownumCounter(sqlite3_value_int(argv[0]));
    sqlite3_result_int(ctx, accepted ? 1 : 0);
}

// NULL adds nothing, so 'a' joined with NULL is 'a'. SQLite's own operator would give NULL. Only
// when every part is empty is the result NULL.
PLANTDB_FN(fnConcat)
{
    QString s;
    for (int i = 0; i < argc; ++i)
        s += text(argv[i]);
    resultText(ctx, s);
}

// Turns text in the session's date forms into a day number and lets numbers through.
PLANTDB_FN(fnDateIn)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        if (auto d = dateArg(engineOf(ctx), argv[0]))
            sqlite3_result_double(ctx, *d);
        else
            sqlite3_result_null(ctx);
    });
}

// The value an INSERT or UPDATE writes to a NUMBER column: plantdb_number_in(x, 'table.COLUMN')
// converts only; plantdb_number_in(x, precision, scale, 'table.COLUMN') also rounds and checks.
PLANTDB_FN(fnNumberIn)
{
    guarded(ctx, [&] {
        sqlite3_value* x = argv[0];
        // The column name is the last argument in both forms, so error texts can name the column
        // whichever form was called.
        sqlite3_value* column = argv[argc - 1];
        // Refused before number() is called, which would otherwise read the bytes as text.
        if (sqlite3_value_type(x) == SQLITE_BLOB)
            throw DatabaseError(QStringLiteral("ORA-00932: inconsistent datatypes: expected NUMBER got BLOB (%1)")
                                    .arg(oracleColumnName(rawText(column))),
                                932);
        std::optional<double> d;
        // Caught only to add the column's name to the message; the code stays the same and the
        // outer guard reports it.
        try {
            d = number(x);
        } catch (const DatabaseError& e) {
            throw DatabaseError(e.text() + QStringLiteral(" (") + oracleColumnName(rawText(column)) + QLatin1Char(')'),
                                e.code());
        }
        if (!d) {
            sqlite3_result_null(ctx);
            return;
        }
        // Without precision and scale, a value that is already a number is handed on as it is, so
        // a large integer does not pass through a double. Only text is replaced by its number.
        if (argc == 2) {
            if (sqlite3_value_type(x) == SQLITE_TEXT)
                resultNumber(ctx, numberForColumn(*d, ColumnRule{ColumnRule::Kind::Number}, rawText(column)));
            else
                sqlite3_result_value(ctx, x);
            return;
        }
        ColumnRule rule;
        rule.kind = ColumnRule::Kind::Number;
        rule.rounds = true;
        rule.precision = sqlite3_value_int(argv[1]);
        rule.scale = sqlite3_value_int(argv[2]);
        resultNumber(ctx, numberForColumn(*d, rule, rawText(column)));
    });
}

// The value an INSERT or UPDATE writes to a VARCHAR2(n)/CHAR(n) column:
// plantdb_text_in(x, n, 'table.COLUMN'). Numbers become text as the database prints them; an
// empty text is NULL.
PLANTDB_FN(fnTextIn)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        sqlite3_value* x = argv[0];
        // The limit counts characters, not bytes. Zero or less means no limit.
        const int maximum = sqlite3_value_int(argv[1]);
        switch (sqlite3_value_type(x)) {
        case SQLITE_NULL: sqlite3_result_null(ctx); return;
        case SQLITE_TEXT: {
            const int bytes = sqlite3_value_bytes(x);
            if (bytes == 0) {
                sqlite3_result_null(ctx);
                return;
            }
            // Characters never outnumber bytes: only a long text needs counting.
            if (maximum > 0 && bytes > maximum) {
                const unsigned char* t = sqlite3_value_text(x);
                qsizetype chars = 0;
                // In UTF-8 every byte after a character's first has the form 10xxxxxx. Leaving
                // those out counts the characters: "São" has 4 bytes but 3 characters and fits a
                // column of 3.
                for (int i = 0; i < bytes; ++i)
                    chars += (t[i] & 0xC0) != 0x80;
                if (chars > maximum)
                    raiseTooLong(rawText(argv[2]), chars, maximum);
            }
            sqlite3_result_value(ctx, x);
            return;
        }
        // Binary values are neither measured nor converted.
        case SQLITE_BLOB: sqlite3_result_value(ctx, x); return;
        default: {
            // The length is that of the printed form, so 0.5 is ".5" and takes two characters.
            const QString t = text(x);
            if (maximum > 0 && t.size() > maximum)
                raiseTooLong(rawText(argv[2]), t.size(), maximum);
            resultText(ctx, t);
        }
        }
    });
}

PLANTDB_FN(fnToCharDate)
{
    guarded(ctx, [&] {
        const auto d = dateArg(engineOf(ctx), argv[0]);
        if (!d) {
            sqlite3_result_null(ctx);
            return;
        }
        // A missing or NULL mask falls back to the plain date, which leaves out the time of day.
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QStringLiteral("DD/MM/YYYY");
        resultText(ctx, formatDate(*d, mask));
    });
}

PLANTDB_FN(fnToChar)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // Without a mask the value gets its plain text form. A date is only a number here and
        // would print as its day number; plantdb_to_char_date is the function that assumes a date.
        if (argc == 1 || isNull(argv[1])) {
            resultText(ctx, text(argv[0]));
            return;
        }
        const QString mask = rawText(argv[1]);
        // The mask alone decides how the value is read: a 9 or 0 outside quotes means a number,
        // anything else a date.
        if (!isNumberMask(mask)) {
            resultText(ctx, formatDate(*dateArg(engineOf(ctx), argv[0]), mask));
            return;
        }
        QChar dec = QLatin1Char('.'), grp = QLatin1Char(',');
        if (argc > 2 && !isNull(argv[2])) {
            const QString nls = rawText(argv[2]);
            // Takes what follows the equals sign and strips the quotes: NLS_NUMERIC_CHARACTERS =
            // ',.' makes the comma the decimal character and the point the group separator. Fewer
            // than two characters leave the defaults.
            const int eq = int(nls.indexOf(QLatin1Char('=')));
            QString chars = nls.mid(eq + 1).trimmed();
            chars.remove(QLatin1Char('\''));
            if (chars.size() >= 2) {
                dec = chars[0];
                grp = chars[1];
            }
        }
        resultText(ctx, formatNumber(*number(argv[0]), mask, dec, grp));
    });
}

PLANTDB_FN(fnToDate)
{
    guarded(ctx, [&] {
        if (isNull(argv[0])) {
            sqlite3_result_null(ctx);
            return;
        }
        // A value that is already a day number passes through and the mask is not looked at.
        if (isNumeric(argv[0])) {
            sqlite3_result_double(ctx, sqlite3_value_double(argv[0]));
            return;
        }
        const QString t = rawText(argv[0]);
        if (t.trimmed().isEmpty()) {
            sqlite3_result_null(ctx);
            return;
        }
        // An empty mask makes parseDate choose among the session's default forms. A third argument
        // is accepted by the registration but not read.
        const QString mask = argc > 1 && !isNull(argv[1]) ? rawText(argv[1]) : QString();
        sqlite3_result_double(ctx, parseDate(t, mask, engineOf(ctx)->serverNow()));
    });
}

// Text compared with a number: the number it reads as (TO_NUMBER's rules), or the text as it
// is, which equals no number, as text compared with a NUMBER column does here.
PLANTDB_FN(fnCompareNumber)
{
    Q_UNUSED(argc);
    // '1e3' comes back as 1000 and 'abc' as itself. NULL, numbers and binary values go through
    // untouched.
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        if (const auto d = parseNumber(rawText(argv[0]))) {
            resultNumber(ctx, *d);
            return;
        }
    }
    sqlite3_result_value(ctx, argv[0]);
}

PLANTDB_FN(fnToNumber)
{
    guarded(ctx, [&] {
        if (argc > 1 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
            QString t = rawText(argv[0]);
            const QString mask = rawText(argv[1]).toUpper();
            // The mask only tells whether commas are group separators: under 9G999D9, '1,234.5'
            // becomes 1234.5. The text is not checked against the mask's positions.
            if (mask.contains(QLatin1Char('G')) || mask.contains(QLatin1Char(',')))
                t.remove(QLatin1Char(','));
            auto d = parseNumber(t);
            if (!d)
                fail("ORA-01722: invalid number", 1722);
            resultNumber(ctx, *d);
            return;
        }
        if (auto d = number(argv[0]))
            resultNumber(ctx, *d);
        else
            sqlite3_result_null(ctx);
    });
}

// Finds the start of the period that holds the date. Where rounding applies, it moves to the next
// period once the halfway point is reached.
double truncDate(double day, const QString& fmtIn, bool round)
{
    const QString fmt = fmtIn.trimmed().toUpper();
    QDateTime dt = fromDayNumber(day);
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto dayOf = [](const QDate& q) { return toDayNumber(q.startOfDay()); };
    // The time of day is the fraction, so rounding turns at noon: 45000.5 becomes 45001, and
    // truncation gives 45000.
    if (fmt.isEmpty() || fmt == QLatin1String("DD") || fmt == QLatin1String("DDD") || fmt == QLatin1String("J"))
        return round ? std::floor(day + 0.5) : std::floor(day);
    if (fmt == QLatin1String("MM") || fmt == QLatin1String("MON") || fmt == QLatin1String("MONTH")) {
        QDate first(d.year(), d.month(), 1);
        // The 16th is the first day that rounds up to the next month, whatever the month's length.
        if (round && d.day() >= 16)
            first = first.addMonths(1);
        return dayOf(first);
    }
    if (fmt == QLatin1String("YYYY") || fmt == QLatin1String("YEAR") || fmt == QLatin1String("YY")
        || fmt == QLatin1String("Y") || fmt == QLatin1String("SYYYY") || fmt == QLatin1String("RRRR")) {
        QDate first(d.year(), 1, 1);
        // Rounding goes to the next year from July on.
        if (round && d.month() >= 7)
            first = first.addYears(1);
        return dayOf(first);
    }
    if (fmt == QLatin1String("Q")) {
        // Integer division finds the quarter: for August, (8 - 1) / 3 is 2, which gives month 7.
        QDate first(d.year(), ((d.month() - 1) / 3) * 3 + 1, 1);
        return dayOf(first);
    }
    // Goes back to Sunday, the first day of the week here. Wednesday 15 March 2023 has day number
    // 3 and becomes 12 March.
    if (fmt == QLatin1String("D") || fmt == QLatin1String("DAY") || fmt == QLatin1String("DY"))
        return dayOf(d.addDays(-(d.dayOfWeek() % 7)));
    if (fmt == QLatin1String("HH") || fmt == QLatin1String("HH24") || fmt == QLatin1String("HH12")) {
        QDateTime h(d, QTime(t.hour(), 0));
        if (round && t.minute() >= 30)
            h = h.addSecs(3600);
        return toDayNumber(h);
    }
    if (fmt == QLatin1String("MI")) {
        QDateTime m(d, QTime(t.hour(), t.minute()));
        if (round && t.second() >= 30)
            m = m.addSecs(60);
        return toDayNumber(m);
    }
    fail("ORA-01898: too many precision specifiers", 1898);
}

void truncOrRound(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool round)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
            sqlite3_result_null(ctx);
            return;
        }
        // A text as second argument marks the date form; a number there is a count of decimal
        // places. A date without a format takes the numeric path with 0 places, which has the same
        // effect: 45000.75 is cut to 45000, its midnight.
        if (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
            const auto d = dateArg(engineOf(ctx), argv[0]);
            resultNumber(ctx, truncDate(*d, rawText(argv[1]), round));
            return;
        }
        const int places = argc > 1 ? int(*number(argv[1])) : 0;
        // An integer has no decimals to drop, and returning it directly keeps all of its 64 bits.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && places >= 0) {
            sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
            return;
        }
        const double x = *number(argv[0]);
        resultNumber(ctx, round ? decimalRound(x, places) : decimalTrunc(x, places));
    });
}

PLANTDB_FN(fnTrunc)
{
    truncOrRound(ctx, argc, argv, false);
}
PLANTDB_FN(fnRound)
{
    truncOrRound(ctx, argc, argv, true);
}

// Oracle's comparison of DECODE: NULL matches NULL; a number and a text compare as numbers.
bool sameValue(sqlite3_value* a, sqlite3_value* b)
{
    // Two NULLs are equal here, unlike with SQL's own equals sign; this is what lets DECODE test
    // for NULL.
    if (isNull(a) || isNull(b))
        return isNull(a) && isNull(b);
    if (isNumeric(a) || isNumeric(b)) {
        // One numeric side is enough to try numbers, so 5 matches '5.0'. If the text is no number,
        // the printed forms are compared instead of raising an error.
        const auto x = isNumeric(a) ? std::optional<double>(sqlite3_value_double(a)) : parseNumber(rawText(a));
        const auto y = isNumeric(b) ? std::optional<double>(sqlite3_value_double(b)) : parseNumber(rawText(b));
        if (x && y)
            return *x == *y;
        return text(a) == text(b);
    }
    return rawText(a) == rawText(b);
}

PLANTDB_FN(fnDecode)
{
    // Registered for any number of arguments, so the minimum has to be checked here.
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return;
    }
    // Arguments from the second on come in pairs of search value and result, and the first match
    // wins. The bound leaves a last argument without a partner out of the pairs.
    for (int k = 1; k + 1 < argc; k += 2) {
        if (sameValue(argv[0], argv[k])) {
            sqlite3_result_value(ctx, argv[k + 1]);
            return;
        }
    }
    // An even count means that such a last argument exists, and it is the default: DECODE(x, 1,
    // 'a', 'b') has four arguments and falls back to 'b'.
    if (argc % 2 == 0)
        sqlite3_result_value(ctx, argv[argc - 1]);
    else
        sqlite3_result_null(ctx);
}

PLANTDB_FN(fnNvl2)
{
    Q_UNUSED(argc);
    // Both alternatives have been evaluated by the time this is called, so one with a side effect
    // takes place even when it is not chosen.
    sqlite3_result_value(ctx, isNull(argv[0]) ? argv[2] : argv[1]);
}

PLANTDB_FN(fnSubstr)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]);
        qint64 pos = qint64(std::trunc(*number(argv[1])));
        const qint64 len = s.size();
        if (pos == 0)
            pos = 1; // Oracle counts position 0 as 1
        // A negative position counts from the end: -3 in 'ABCDE' becomes 5 - 3 + 1 = 3 and gives
        // 'CDE'.
        if (pos < 0)
            pos = len + pos + 1;
        // A start outside the text gives NULL, also when a negative position reaches back past the
        // first character.
        if (pos < 1 || pos > len) {
            sqlite3_result_null(ctx);
            return;
        }
        qint64 count = len - pos + 1;
        if (argc > 2) {
            count = qint64(std::trunc(*number(argv[2])));
            if (count < 1) {
                sqlite3_result_null(ctx);
                return;
            }
        }
        // Positions count from 1, while mid counts from 0. A count that runs past the end gives
        // what is there.
        resultText(ctx, s.mid(pos - 1, count));
    });
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left)
{
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1]) || (argc > 2 && isNull(argv[2]))) {
            sqlite3_result_null(ctx);
            return;
        }
        const QString s = text(argv[0]);
        const qint64 n = qint64(std::trunc(*number(argv[1])));
        const QString p = argc > 2 ? text(argv[2]) : QStringLiteral(" ");
        if (n <= 0 || p.isEmpty()) {
            sqlite3_result_null(ctx);
            return;
        }
        // Text that is already long enough is cut to n from the left on both sides' versions:
        // LPAD('12345', 3) is '123'.
        if (s.size() >= n) {
            resultText(ctx, s.left(n));
            return;
        }
        QString fill;
        // The pattern is repeated until it covers the gap and then cut to fit: LPAD('7', 4, 'ab')
        // gives 'aba7'. An empty pattern was turned away above, or this loop would not end.
        while (fill.size() < n - s.size())
            fill += p;
        fill.truncate(n - s.size());
        resultText(ctx, left ? fill + s : s + fill);
    });
}

PLANTDB_FN(fnLpad)
{
    pad(ctx, argc, argv, true);
}
PLANTDB_FN(fnRpad)
{
    pad(ctx, argc, argv, false);
}

// Treats the second argument as a set of single characters, not as a word, so LTRIM('0012', '0')
// gives '12'. Text made up only of such characters becomes NULL through resultText.
void trimSet(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool leading, bool trailing)
{
    if (isNull(argv[0]) || (argc > 1 && isNull(argv[1]))) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]);
    const QString set = argc > 1 ? text(argv[1]) : QStringLiteral(" ");
    // Marks the remaining part as b up to, but not including, e. Each loop stops where the two
    // meet, so the length cannot become negative.
    int b = 0, e = int(s.size());
    if (leading)
        while (b < e && set.contains(s[b]))
            ++b;
    if (trailing)
        while (e > b && set.contains(s[e - 1]))
            --e;
    resultText(ctx, s.mid(b, e - b));
}

PLANTDB_FN(fnTrim)
{
    trimSet(ctx, argc, argv, true, true);
}
PLANTDB_FN(fnLtrim)
{
    trimSet(ctx, argc, argv, true, false);
}
PLANTDB_FN(fnRtrim)
{
    trimSet(ctx, argc, argv, false, true);
}

// Takes the place of SQLite's own function, which changes only ASCII letters; Qt also turns 'ção'
// into 'ÇÃO'.
PLANTDB_FN(fnUpper)
{
    Q_UNUSED(argc);
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, text(argv[0]).toUpper());
}

// Like fnUpper, it covers accented letters too.
PLANTDB_FN(fnLower)
{
    Q_UNUSED(argc);
    if (isNull(argv[0]))
        sqlite3_result_null(ctx);
    else
        resultText(ctx, text(argv[0]).toLower());
}

PLANTDB_FN(fnInitcap)
{
    Q_UNUSED(argc);
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]).toLower();
    bool start = true;
    // A letter or digit after any other character starts a word: 'ana-maria 2b' becomes 'Ana-Maria
    // 2b'. The b stays small because the digit has already started its word.
    for (QChar& c : s) {
        if (c.isLetterOrNumber()) {
            if (start)
                c = c.toUpper();
            start = false;
        } else {
            start = true;
        }
    }
    resultText(ctx, s);
}

PLANTDB_FN(fnLength)
{
    Q_UNUSED(argc);
    const QString s = text(argv[0]);
    // Empty text has no length in Oracle, so the answer is NULL rather than 0. Numbers are
    // measured as printed.
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int64(ctx, s.size());
}

PLANTDB_FN(fnInstr)
{
    guarded(ctx, [&] {
        for (int i = 0; i < argc; ++i)
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
        const QString s = text(argv[0]);
        const QString sub = text(argv[1]);
        qint64 pos = argc > 2 ? qint64(*number(argv[2])) : 1;
        qint64 occ = argc > 3 ? qint64(*number(argv[3])) : 1;
        // Position 0 and an occurrence below 1 cannot match, so the answer is 0, the same as for
        // not found.
        if (pos == 0 || occ < 1) {
            sqlite3_result_int(ctx, 0);
            return;
        }
        qint64 found = 0;
        if (pos > 0) {
            qint64 from = pos - 1;
            while (occ-- > 0) {
                found = s.indexOf(sub, from);
                if (found < 0)
                    break;
                // The next search starts one character further on, so overlapping matches count:
                // the second 'aa' in 'aaa' is at position 2.
                from = found + 1;
            }
        } else {
            // A negative position counts from the end and searches backwards: -1 starts at the
            // last character, so 'A' in 'ABCA' is found at 4.
            qint64 from = s.size() + pos;
            while (occ-- > 0) {
                found = s.lastIndexOf(sub, from);
                if (found < 0)
                    break;
                from = found - 1;
                // Qt reads a negative start as counted from the end, so going on from -1 would
                // find the last match again. The search ends as not found instead.
                if (from < 0 && occ > 0) {
                    found = -1;
                    break;
                }
            }
        }
        sqlite3_result_int64(ctx, found < 0 ? 0 : found + 1);
    });
}

PLANTDB_FN(fnReplace)
{
    if (isNull(argv[0])) {
        sqlite3_result_null(ctx);
        return;
    }
    QString s = text(argv[0]);
    const QString a = text(argv[1]);
    // An empty search text leaves the value as it is. A missing or NULL replacement removes the
    // matches.
    if (!a.isEmpty())
        s.replace(a, argc > 2 ? text(argv[2]) : QString());
    resultText(ctx, s);
}

PLANTDB_FN(fnTranslate)
{
    Q_UNUSED(argc);
    if (isNull(argv[0]) || isNull(argv[1]) || isNull(argv[2])) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = text(argv[0]), from = text(argv[1]), to = text(argv[2]);
    QString out;
    for (QChar c : s) {
        const int k = int(from.indexOf(c));
        if (k < 0)
            out += c;
        else if (k < to.size())
            out += to[k];
    }
    resultText(ctx, out);
}

PLANTDB_FN(fnMod)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        if (isNull(argv[0]) || isNull(argv[1])) {
            sqlite3_result_null(ctx);
            return;
        }
        // Integers are divided as integers, which keeps large values exact. A zero divisor returns
        // the first value instead of failing, and the sign follows the first value: MOD(-7, 3) is
        // -1.
        if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER && sqlite3_value_type(argv[1]) == SQLITE_INTEGER) {
            const qint64 a = sqlite3_value_int64(argv[0]), b = sqlite3_value_int64(argv[1]);
            sqlite3_result_int64(ctx, b == 0 ? a : a % b);
            return;
        }
        const double a = *number(argv[0]), b = *number(argv[1]);
        // The same rule for fractions: 7.5 and 2 give 7.5 - 2 * 3 = 1.5.
        resultNumber(ctx, b == 0 ? a : a - b * std::trunc(a / b));
    });
}

// The function to apply is a template argument, so each instance is a plain callback that fits the
// table. NULL and empty text give NULL without calling it.
template <double (*F)(double)>
void unaryMath(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    guarded(ctx, [&] {
        if (auto x = number(argv[0]))
            resultNumber(ctx, F(*x));
        else
            sqlite3_result_null(ctx);
    });
}

// This and the small functions after it each have a single signature, as the template argument of
// unaryMath needs.
double signOf(double x)
{
    return x > 0 ? 1 : x < 0 ? -1 : 0;
}
double floorOf(double x)
{
    return std::floor(x);
}
double ceilOf(double x)
{
    return std::ceil(x);
}
double sqrtOf(double x)
{
    return std::sqrt(x);
}
double absOf(double x)
{
    return std::fabs(x);
}

PLANTDB_FN(fnPower)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        const auto a = number(argv[0]), b = number(argv[1]);
        // Both arguments are converted first, so a text that is no number raises its error even
        // when the other argument is NULL.
        if (!a || !b)
            sqlite3_result_null(ctx);
        else
            resultNumber(ctx, std::pow(*a, *b));
    });
}

void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool greatest)
{
    guarded(ctx, [&] {
        int best = 0;
        bool allNumeric = true;
        for (int i = 0; i < argc; ++i) {
            // One NULL among the arguments makes the whole result NULL, so this is settled before
            // anything is compared.
            if (isNull(argv[i])) {
                sqlite3_result_null(ctx);
                return;
            }
            allNumeric = allNumeric && isNumeric(argv[i]);
        }
        for (int i = 1; i < argc; ++i) {
            bool better;
            // The first argument sets the kind of comparison. GREATEST(10, '9') compares numbers
            // and returns 10; GREATEST('10', 9) compares text and returns 9. In the numeric case a
            // text that is no number raises ORA-01722.
            if (allNumeric || isNumeric(argv[0])) {
                const double a = *number(argv[i]), b = *number(argv[best]);
                better = greatest ? a > b : a < b;
            } else {
                const int c = QString::compare(text(argv[i]), text(argv[best]));
                better = greatest ? c > 0 : c < 0;
            }
            if (better)
                best = i;
        }
        // Returns the original argument with its own type, not the converted one. Ties keep the
        // earlier argument, because only a strictly better one replaces it.
        sqlite3_result_value(ctx, argv[best]);
    });
}

PLANTDB_FN(fnGreatest)
{
    extreme(ctx, argc, argv, true);
}
PLANTDB_FN(fnLeast)
{
    extreme(ctx, argc, argv, false);
}

PLANTDB_FN(fnAddMonths)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        const auto d = dateArg(engineOf(ctx), argv[0]);
        const auto n = number(argv[1]);
        if (!d || !n) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime dt = fromDayNumber(*d);
        const QDate date = dt.date();
        QDate moved = date.addMonths(int(*n));
        // The last day of a month stays the last day: 28 February 2023 plus one month is 31 March.
        // In the other direction addMonths already shortens 31 January to the end of February.
        if (date.day() == date.daysInMonth())
            moved = QDate(moved.year(), moved.month(), moved.daysInMonth());
        // The time of day is carried over unchanged.
        sqlite3_result_double(ctx, toDayNumber(QDateTime(moved, dt.time())));
    });
}

PLANTDB_FN(fnMonthsBetween)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        const auto a = dateArg(engineOf(ctx), argv[0]);
        const auto b = dateArg(engineOf(ctx), argv[1]);
        if (!a || !b) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDate x = fromDayNumber(*a).date(), y = fromDayNumber(*b).date();
        const double months = (x.year() - y.year()) * 12 + (x.month() - y.month());
        // Equal days, or two month ends, give whole months and the time of day is ignored: 31
        // March and 28 February 2023 are exactly 1 apart.
        if (x.day() == y.day() || (x.day() == x.daysInMonth() && y.day() == y.daysInMonth())) {
            resultNumber(ctx, months);
            return;
        }
        const double fracA = *a - std::floor(*a), fracB = *b - std::floor(*b);
        // Otherwise the rest counts as a part of a 31-day month, whatever the real month: 15 March
        // to 1 March, both at midnight, is 14 / 31.
        sqlite3_result_double(ctx, months + ((x.day() - y.day()) + (fracA - fracB)) / 31.0);
    });
}

PLANTDB_FN(fnLastDay)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        const auto d = dateArg(engineOf(ctx), argv[0]);
        if (!d) {
            sqlite3_result_null(ctx);
            return;
        }
        const QDateTime dt = fromDayNumber(*d);
        // Only the day changes; the time of the argument is kept.
        const QDate last(dt.date().year(), dt.date().month(), dt.date().daysInMonth());
        sqlite3_result_double(ctx, toDayNumber(QDateTime(last, dt.time())));
    });
}

PLANTDB_FN(fnExtract)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        const auto d = dateArg(engineOf(ctx), argv[1]);
        if (!d) {
            sqlite3_result_null(ctx);
            return;
        }
        // The field name comes first and must be in upper case, as it is compared exactly.
        const QString f = rawText(argv[0]);
        const QDateTime dt = fromDayNumber(*d);
        int v = 0;
        if (f == QLatin1String("YEAR"))
            v = dt.date().year();
        else if (f == QLatin1String("MONTH"))
            v = dt.date().month();
        else if (f == QLatin1String("DAY"))
            v = dt.date().day();
        else if (f == QLatin1String("HOUR"))
            v = dt.time().hour();
        else if (f == QLatin1String("MINUTE"))
            v = dt.time().minute();
        else if (f == QLatin1String("SECOND"))
            v = dt.time().second();
        else
            fail("ORA-00907: missing right parenthesis", 907);
        sqlite3_result_int(ctx, v);
    });
}

PLANTDB_FN(fnChr)
{
    Q_UNUSED(argc);
    guarded(ctx, [&] {
        // The number is cut to 16 bits and taken as one UTF-16 unit, so 65 gives 'A'.
        if (auto n = number(argv[0]))
            resultText(ctx, QString(QChar(char16_t(qint64(*n) & 0xFFFF))));
        else
            sqlite3_result_null(ctx);
    });
}

PLANTDB_FN(fnAscii)
{
    Q_UNUSED(argc);
    const QString s = text(argv[0]);
    if (s.isEmpty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_int(ctx, s[0].unicode());
}

// One row of the registration table: a function under one name with one argument count.
struct Def {
    const char* name;
    // -1 accepts any number of arguments, and the callback then has to look at argc itself.
    int args;
    Fn fn;
    // Promises SQLite the same result for the same arguments within a statement, so that it may
    // reuse one. Functions that change or follow state in the Engine must have false here.
    bool pure;
};

} // namespace

// Has to run for each connection, as SQLite keeps functions per connection. A name and count that
// SQLite already has, such as upper with one argument, is replaced by the version here.
void registerOracleFunctions(sqlite3* db, Engine* engine)
{
    // A function with optional arguments has one row per count, so SQLite itself rejects a call
    // with any other number.
    static const Def defs[] = {
        {"plantdb_sysdate", 0, fnSysdate, false},
        {"plantdb_user", 0, fnUser, false},
        {"plantdb_nextval", 1, fnNextval, false},
        {"plantdb_currval", 1, fnCurrval, false},
        {"plantdb_call", -1, fnCall, false},
        {"plantdb_rownum", 1, fnRownum, false},
        {"plantdb_rownum_value", 1, fnRownumValue, false},
        {"plantdb_rownum_accept", -1, fnRownumAccept, false},
        {"plantdb_concat", -1, fnConcat, true},
        {"concat", 2, fnConcat, true},
        {"plantdb_date_in", 1, fnDateIn, true},
        {"plantdb_number_in", 2, fnNumberIn, true},
        {"plantdb_number_in", 4, fnNumberIn, true},
        {"plantdb_text_in", 3, fnTextIn, true},
        {"plantdb_to_char_date", 1, fnToCharDate, true},
        {"plantdb_to_char_date", 2, fnToCharDate, true},
        {"plantdb_extract", 2, fnExtract, true},
        {"to_char", 1, fnToChar, true},
        {"to_char", 2, fnToChar, true},
        {"to_char", 3, fnToChar, true},
        {"to_date", 1, fnToDate, true},
        {"to_date", 2, fnToDate, true},
        {"to_date", 3, fnToDate, true},
        {"to_timestamp", 1, fnToDate, true},
        {"to_timestamp", 2, fnToDate, true},
        {"plantdb_compare_number", 1, fnCompareNumber, true},
        {"to_number", 1, fnToNumber, true},
        {"to_number", 2, fnToNumber, true},
        {"trunc", 1, fnTrunc, true},
        {"trunc", 2, fnTrunc, true},
        {"round", 1, fnRound, true},
        {"round", 2, fnRound, true},
        {"decode", -1, fnDecode, true},
        {"nvl2", 3, fnNvl2, true},
        {"substr", 2, fnSubstr, true},
        {"substr", 3, fnSubstr, true},
        {"lpad", 2, fnLpad, true},
        {"lpad", 3, fnLpad, true},
        {"rpad", 2, fnRpad, true},
        {"rpad", 3, fnRpad, true},
        {"trim", 1, fnTrim, true},
        {"trim", 2, fnTrim, true},
        {"ltrim", 1, fnLtrim, true},
        {"ltrim", 2, fnLtrim, true},
        {"rtrim", 1, fnRtrim, true},
        {"rtrim", 2, fnRtrim, true},
        {"upper", 1, fnUpper, true},
        {"lower", 1, fnLower, true},
        {"initcap", 1, fnInitcap, true},
        {"length", 1, fnLength, true},
        {"instr", 2, fnInstr, true},
        {"instr", 3, fnInstr, true},
        {"instr", 4, fnInstr, true},
        {"replace", 2, fnReplace, true},
        {"replace", 3, fnReplace, true},
        {"translate", 3, fnTranslate, true},
        {"mod", 2, fnMod, true},
        {"sign", 1, unaryMath<signOf>, true},
        {"floor", 1, unaryMath<floorOf>, true},
        {"ceil", 1, unaryMath<ceilOf>, true},
        {"sqrt", 1, unaryMath<sqrtOf>, true},
        {"abs", 1, unaryMath<absOf>, true},
        {"power", 2, fnPower, true},
        {"greatest", -1, fnGreatest, true},
        {"least", -1, fnLeast, true},
        {"add_months", 2, fnAddMonths, true},
        {"months_between", 2, fnMonthsBetween, true},
        {"last_day", 1, fnLastDay, true},
        {"chr", 1, fnChr, true},
        {"ascii", 1, fnAscii, true},
    };
    for (const Def& d : defs) {
        // INNOCUOUS is set for both kinds, so that views and triggers can use the functions even
        // when the connection does not trust its schema.
        const int flags = SQLITE_UTF8 | (d.pure ? SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS : SQLITE_INNOCUOUS);
        // SQLite keeps the bare Engine pointer and is given no destructor for it, so the Engine
        // must outlive every use of these functions on the connection.
        sqlite3_create_function_v2(db, d.name, d.args, flags, engine, d.fn, nullptr, nullptr, nullptr);
    }
}

} // namespace plantdb
