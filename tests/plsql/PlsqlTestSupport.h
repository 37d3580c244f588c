#pragma once

// Small helpers of the block tests: rows as text, binds in one line.

#include "platform/plantdb/Connection.h"
#include "support/PrintTo.h"

#include <QDateTime>
#include <QStringList>

namespace plsqltest {

inline plantdb::BindValue num(const char* name, double v)
{
    return plantdb::BindValue{QString::fromLatin1(name), plantdb::BindType::Float, v};
}

inline plantdb::BindValue text(const char* name, const QVariant& v)
{
    return plantdb::BindValue{QString::fromLatin1(name), plantdb::BindType::Text, v};
}

inline QString cell(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("NULL");
    switch (v.typeId()) {
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case QMetaType::QByteArray: return QString::fromLatin1(v.toByteArray().toHex());
    default: return v.toString();
    }
}

// Each row as its cells joined by "|".
inline QStringList rows(plantdb::Connection& c, const QString& sql, const std::vector<plantdb::BindValue>& binds = {})
{
    QStringList out;
    for (const auto& row : c.execute(sql, binds).rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << cell(v);
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The text of the error a statement raises, empty when it succeeds.
inline QString errorOf(plantdb::Connection& c, const QString& sql, const std::vector<plantdb::BindValue>& binds = {})
{
    try {
        c.execute(sql, binds);
    } catch (const plantdb::DatabaseError& e) {
        return e.text();
    }
    return QString();
}

} // namespace plsqltest
