/*
 * Turns statement text with named parameters into a bound call and keeps the whole result in
 * memory behind a cursor. Changing the text closes the query and rebuilds the parameter list;
 * run() sends the text with the bound values, takes over the columns and rows, and first() points
 * the fields at row 0. Fields own no data: each reads through a pointer into the current row and
 * converts at read time, so a cursor move has to end in bindCurrentRow(), and close() drops rows
 * and fields together.
 */
#include "platform/db/Query.h"

#include <QCache>
#include <QMutex>

#include <cmath>

namespace db {

const QVariant Query::nullValue_;

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

QString conversionError(const QString& text, const char* what)
{
    return QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what));
}

} // namespace

// Walks the text once, stepping over literals, quoted names and comments as whole pieces. For
// example, select '::x', a::b, :Id, :id gives the single name Id and the text select '::x', a:b,
// :Id, :id.
ParsedSql parseParams(const QString& sql)
{
    ParsedSql out;
    out.text.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted identifier: copied as it is, '' and "" stay inside.
            const int start = i++;
            // A doubled quote is skipped as a pair, so 'it''s :x' is one literal; an unclosed
            // literal runs to the end of the text.
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.text += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int start = i;
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
            out.text += QStringView(sql).mid(start, i - start);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            // The search starts past the opening mark, so its star cannot also serve as the
            // closing one. An unclosed comment takes the rest of the text.
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n : end + 2;
            out.text += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char(':')) {
            // Both colons are consumed here, so :::x gives a plain colon followed by the parameter
            // x.
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out.text += QLatin1Char(':'); // escaped colon
                i += 2;
            } else if (i + 1 < n && isNameChar(sql[i + 1])) {
                int j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                const QString name = sql.mid(i + 1, j - i - 1);
                // Names match without case and the first spelling is kept, while the text keeps
                // each occurrence as written.
                bool seen = false;
                for (const QString& p : out.paramNames)
                    if (p.compare(name, Qt::CaseInsensitive) == 0) {
                        seen = true;
                        break;
                    }
                if (!seen)
                    out.paramNames << name;
                out.text += QStringView(sql).mid(i, j - i);
                i = j;
            } else {
                // A colon with no name after it, as in :=, is plain text.
                out.text += c;
                ++i;
            }
        } else {
            out.text += c;
            ++i;
        }
    }
    return out;
}

namespace {

// The statements of the screens and the workers are a few texts run again and again (a label
// job runs its own once per label): each is read for its parameters once. A program that builds
// texts without end keeps the most recent ones.
ParsedSql parsedOnce(const QString& sql)
{
    static QMutex mutex;
    static QCache<QString, ParsedSql> parsed(4096);
    {
        QMutexLocker lock(&mutex);
        // The hit is copied while the lock is held, because an insert from another thread may
        // delete the cached object.
        if (const ParsedSql* hit = parsed.object(sql))
            return *hit;
    }
    // Parsing runs outside the lock, so two threads may both parse a new text; the later insert
    // then replaces the entry with an equal one.
    ParsedSql p = parseParams(sql);
    QMutexLocker lock(&mutex);
    parsed.insert(sql, new ParsedSql(p));
    return p;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Param

void Param::setAsInteger(qlonglong v)
{
    bound_ = true;
    type_ = ParamType::Integer;
    value_ = v;
}

void Param::setAsFloat(double v)
{
    bound_ = true;
    type_ = ParamType::Float;
    value_ = v;
}

void Param::setAsString(const QString& v)
{
    bound_ = true;
    type_ = ParamType::Text;
    value_ = v;
}

void Param::setAsDateTime(const QDateTime& v)
{
    bound_ = true;
    type_ = ParamType::Date;
    // An invalid date is bound as NULL but still typed as a date.
    value_ = v.isValid() ? QVariant(v) : QVariant();
}

void Param::setAsBlob(const QByteArray& v)
{
    bound_ = true;
    type_ = ParamType::Blob;
    value_ = v;
}

void Param::setValue(const QVariant& v)
{
    value_ = v;
    bound_ = true;
    // A declared type wins over the value's own. A NULL says nothing about the type, so an Unknown
    // one stays open for a later value to settle.
    if (type_ != ParamType::Unknown || v.isNull())
        return;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool: type_ = ParamType::Integer; break;
    case QMetaType::Double:
    case QMetaType::Float: type_ = ParamType::Float; break;
    case QMetaType::QDateTime:
    case QMetaType::QDate: type_ = ParamType::Date; break;
    case QMetaType::QByteArray: type_ = ParamType::Blob; break;
    default: type_ = ParamType::Text;
    }
}

void Param::clear()
{
    value_ = QVariant();
    // NULL counts as given, so binds() still sends the parameter, with the type it had.
    bound_ = true;
}

// ---------------------------------------------------------------------------------------------
// Field

QString Field::asString() const
{
    if (isNull())
        return QString();
    const QVariant& v = *value_;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return formats_->formatFloat(v.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int: return QString::number(v.toLongLong());
    case QMetaType::QDateTime: return formats_->formatDateTime(v.toDateTime());
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray());
    default: return v.toString();
    }
}

double Field::asFloat() const
{
    if (isNull())
        return 0;
    const QVariant& v = *value_;
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::LongLong:
    case QMetaType::Int: return v.toDouble();
    // Days since the epoch with the time as a fraction: one day and twelve hours after it reads as
    // 1.5.
    case QMetaType::QDateTime: return plantdb::toDayNumber(v.toDateTime());
    default: {
        bool ok = false;
        const double d = formats_->parseFloat(v.toString(), &ok);
        if (!ok)
            throw DatabaseError(conversionError(v.toString(), "floating point value"));
        return d;
    }
    }
}

qlonglong Field::asInteger() const
{
    if (isNull())
        return 0;
    const QVariant& v = *value_;
    // Returned directly, since a trip through double would lose digits above 2 to the power 53.
    if (v.metaType().id() == QMetaType::LongLong || v.metaType().id() == QMetaType::Int)
        return v.toLongLong();
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // Text must be a whole number: " 42 " reads as 42, while "1.5" raises the error instead of
        // being rounded.
        const qlonglong i = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw DatabaseError(conversionError(v.toString(), "integer value"));
        return i;
    }
    // Round half to even, as the old conversion of a float field did.
    return qlonglong(std::nearbyint(asFloat()));
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return QDateTime();
    const QVariant& v = *value_;
    switch (v.metaType().id()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int: return plantdb::fromDayNumber(v.toDouble());
    default: {
        const QString t = v.toString().trimmed();
        // The full pattern is tried first, then a date alone, which reads as midnight. If the date
        // does not parse either, the second QDateTime is invalid too and the error follows.
        QDateTime d = QDateTime::fromString(t, formats_->shortDateFormat + QLatin1Char(' ') + formats_->longTimeFormat);
        if (!d.isValid())
            d = QDateTime(QDate::fromString(t, formats_->shortDateFormat), QTime(0, 0));
        if (!d.isValid())
            throw DatabaseError(conversionError(t, "date and time"));
        return d;
    }
    }
}

QByteArray Field::asBlob() const
{
    if (isNull())
        return QByteArray();
    const QVariant& v = *value_;
    if (v.metaType().id() == QMetaType::QByteArray)
        return v.toByteArray();
    // Other types go through their text form, so the integer 42 becomes the two bytes of "42".
    return asString().toUtf8();
}

bool Field::asBoolean() const
{
    if (isNull())
        return false;
    const QVariant& v = *value_;
    // Text that is not recognised reads as false rather than raising: "t" and "TRUE" are true,
    // "yes" and "2" are false.
    if (v.metaType().id() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("1")
            || t.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    }
    return asFloat() != 0;
}

// ---------------------------------------------------------------------------------------------
// Query

Query::Query(Session& session, const QString& databaseName)
    : session_(session)
    , databaseName_(databaseName)
{
}

// Closing takes back the pointer that run() registered with the Database, which would otherwise
// outlive this object.
Query::~Query()
{
    close();
}

void Query::setDatabaseName(const QString& name)
{
    close();
    databaseName_ = name;
}

void Query::setSql(const QStringList& lines)
{
    close();
    sql_ = lines;
    reparse();
}

void Query::setSql(const QString& text)
{
    setSql(text.split(QLatin1Char('\n')));
}

void Query::addSql(const QString& line)
{
    close();
    sql_ << line;
    reparse();
}

void Query::clearSql()
{
    setSql(QStringList());
}

// Builds the new list while params_ still holds the old one, so findParam() can look up earlier
// values. A name missing from the new text loses its value, even if a later addSql() brings it
// back. Replacing params_ invalidates references obtained from paramByName() or findParam().
void Query::reparse()
{
    const ParsedSql parsed = parsedOnce(sqlText());
    preparedText_ = parsed.text;
    std::vector<Param> next;
    next.reserve(size_t(parsed.paramNames.size()));
    for (const QString& name : parsed.paramNames) {
        Param p(name);
        if (Param* old = findParam(name)) {
            // The type goes first so that setValue() keeps it. An unbound parameter is not given a
            // value, as that would mark it bound.
            p.setDataType(old->dataType());
            if (old->isBound())
                p.setValue(old->value());
        }
        next.push_back(std::move(p));
    }
    params_ = std::move(next);
}

Param* Query::findParam(const QString& name)
{
    for (Param& p : params_)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Param& Query::paramByName(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

std::vector<plantdb::BindValue> Query::binds() const
{
    std::vector<plantdb::BindValue> out;
    out.reserve(params_.size());
    for (const Param& p : params_)
        if (p.isBound())
            out.push_back(plantdb::BindValue{p.name(), p.dataType(), p.value()});
    return out;
}

// Closes before executing, so a failing statement leaves the query closed with no rows of the
// previous run. Without wantRows only the affected count is kept and the query stays inactive.
void Query::run(bool wantRows)
{
    close();
    Database& database = session_.database(databaseName_);
    const bool ownThreadConnection = session_.threadConnection(databaseName_) != nullptr;
    plantdb::Connection& connection = database.connectionForThisThread();
    plantdb::ResultSet result = connection.execute(preparedText_, binds());
    rowsAffected_ = int(result.rowsAffected);
    if (!wantRows)
        return;
    // Whether rows come back is known only from the result, so the statement has already run when
    // this is raised.
    if (!result.isQuery())
        throw DatabaseError(QStringLiteral("Error creating cursor handle"));
    columns_ = std::move(result.columns);
    rows_ = std::move(result.rows);
    fields_.clear();
    fields_.reserve(columns_.size());
    // Each field keeps the address of the format settings, which must outlive it; its value
    // pointer stays null until first() binds it.
    for (const plantdb::ResultColumn& c : columns_)
        fields_.emplace_back(c.name, c.type, session_.threadFormats());
    active_ = true;
    // A worker's queries run on its own connection and are not the shared database's datasets.
    if (!ownThreadConnection) {
        attached_ = &database;
        database.registerQuery(this);
    }
    first();
}

void Query::open()
{
    run(true);
}

int Query::execSql()
{
    run(false);
    return rowsAffected_;
}

// May be called repeatedly, since attached_ is reset after unregistering. The text, parameters and
// affected count survive for another run, but Field references handed out earlier become invalid.
void Query::close()
{
    if (attached_) {
        attached_->unregisterQuery(this);
        attached_ = nullptr;
    }
    active_ = false;
    columns_.clear();
    rows_.clear();
    fields_.clear();
    row_ = 0;
    eof_ = true;
    bof_ = true;
}

// With no current row the fields point at a shared null value and read as NULL. Otherwise each row
// must hold at least as many values as there are columns, because the index is not checked.
void Query::bindCurrentRow()
{
    const bool valid = row_ >= 0 && row_ < int(rows_.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        fields_[i].value_ = valid ? &rows_[size_t(row_)][i] : &nullValue_;
}

void Query::first()
{
    row_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    bindCurrentRow();
}

// Lands on the last row with eof_ still false, so a loop that tests eof() handles that row before
// next() ends it.
void Query::last()
{
    row_ = rows_.empty() ? 0 : int(rows_.size()) - 1;
    eof_ = rows_.empty();
    bof_ = rows_.empty();
    bindCurrentRow();
}

// At the last row only eof_ changes and the fields keep showing that row. With three rows, the
// calls go to rows 1 and 2, and the third sets eof_ with row_ still 2.
void Query::next()
{
    if (row_ + 1 < int(rows_.size())) {
        ++row_;
        bof_ = false;
        bindCurrentRow();
    } else {
        eof_ = true;
    }
}

void Query::prior()
{
    if (row_ > 0) {
        --row_;
        eof_ = false;
        bindCurrentRow();
    } else {
        bof_ = true;
    }
}

// An index out of range returns false and leaves the cursor and its flags as they were.
bool Query::moveTo(int row)
{
    if (row < 0 || row >= int(rows_.size()))
        return false;
    row_ = row;
    bof_ = row == 0;
    eof_ = false;
    bindCurrentRow();
    return true;
}

// A bad index raises std::out_of_range, not DatabaseError; a negative one becomes a huge size_t
// and fails the same check.
Field& Query::field(int i)
{
    return fields_.at(size_t(i));
}

// If several columns share a name, ignoring case, the leftmost is returned.
Field* Query::findField(const QString& name)
{
    for (Field& f : fields_)
        if (f.fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

Field& Query::fieldByName(const QString& name)
{
    if (Field* f = findField(name))
        return *f;
    throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}

QStringList Query::fieldNames() const
{
    QStringList names;
    for (const Field& f : fields_)
        names << f.fieldName();
    return names;
}

} // namespace db
