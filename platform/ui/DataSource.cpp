/*
 * Puts signals and callbacks around a query's opening and row moves. Find scans the loaded rows
 * with SameKey and moves nothing; Locate hands the row it returns to MoveTo. Wherever both happen,
 * changed goes out before the callbacks, so directly connected listeners have caught up when the
 * owner's code runs.
 */
#include "platform/ui/DataSource.h"

#include <cmath>

namespace ui {

namespace {

bool numeric(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

} // namespace

bool SameKey(const QVariant& a, const QVariant& b)
{
    // A null equals nothing, not even another null, so looking for a null key finds no row.
    if (a.isNull() || b.isNull())
        return false;
    // One numeric side is enough: the integer 7 matches the text "7.0", while 7 against "abc"
    // fails to convert and is unequal.
    if (numeric(a) || numeric(b)) {
        bool okA = false;
        bool okB = false;
        const double x = a.toDouble(&okA);
        const double y = b.toDouble(&okB);
        return okA && okB && std::fabs(x - y) < 1e-9;
    }
    return a.toString() == b.toString();
}

DataSource::DataSource(db::Query& query, QObject* parent)
    : QObject(parent)
    , query_(query)
{
}

void DataSource::Reopen()
{
    query_.close();
    query_.open();
    emit changed();
    // An exception from here leaves the query open and AfterScroll not run.
    if (AfterOpen)
        AfterOpen();
    if (AfterScroll)
        AfterScroll();
}

bool DataSource::MoveTo(int row)
{
    if (!query_.active() || row < 0 || row >= query_.recordCount())
        return false;
    query_.moveTo(row);
    emit changed();
    if (AfterScroll)
        AfterScroll();
    return true;
}

int DataSource::Find(const QString& field, const QVariant& value) const
{
    if (!query_.active())
        return -1;
    const auto& columns = query_.columns();
    int index = -1;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(field, Qt::CaseInsensitive) == 0) {
            index = int(i);
            break;
        }
    }
    if (index < 0)
        return -1;
    const auto& rows = query_.rows();
    for (size_t r = 0; r < rows.size(); ++r)
        if (SameKey(rows[r][size_t(index)], value))
            return int(r);
    return -1;
}

bool DataSource::Locate(const QString& field, const QVariant& value)
{
    const int row = Find(field, value);
    return row >= 0 && MoveTo(row);
}

void DataSource::Refresh()
{
    emit changed();
}

} // namespace ui
