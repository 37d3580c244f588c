#pragma once

// Helpers shared by the files of the label worker (not part of its interface).

#include "devices/PrinterTransport.h"
#include "platform/db/Query.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <exception>

Q_DECLARE_LOGGING_CATEGORY(lcEtiqueta)

namespace geraetiqueta {

// The text an operator is shown for an error: the database's or the printer's own text.
inline QString textoErro(const std::exception& erro)
{
    if (const auto* e = dynamic_cast<const db::DatabaseError*>(&erro))
        return e->text();
    if (const auto* e = dynamic_cast<const PrinterError*>(&erro))
        return e->text();
    return QString::fromLocal8Bit(erro.what());
}

// A variant that is neither unassigned nor null.
inline bool dado(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

inline QVariant dadoOuNulo(const QVariant& v)
{
    return dado(v) ? v : QVariant();
}

// A date variant as a date-time (midnight for a date).
inline QVariant comoData(const QVariant& v)
{
    if (!dado(v))
        return QVariant();
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return v;
}

inline QVariant data(const QDateTime& d)
{
    return d.isValid() ? QVariant(d) : QVariant();
}

inline QVariant apenasData(const QDateTime& d)
{
    return d.isValid() ? QVariant(QDateTime(d.date(), QTime(0, 0))) : QVariant();
}

} // namespace geraetiqueta
