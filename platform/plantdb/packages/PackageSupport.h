#pragma once

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/plsql/Errors.h"

#include <QString>
#include <QVariant>

#include <cmath>
#include <vector>

namespace plantdb {

// The database's refusal of a call with the wrong number of arguments.
inline void requireArgs(const std::vector<QVariant>& args, size_t count, const char* routine)
{
    if (args.size() != count)
        throw plsql::oraError(6550,
                              QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                                  .arg(QString::fromLatin1(routine)));
}

// An application error of a package ("ORA-20001: text"), which the screens show as it is.
[[noreturn]] inline void refuse(int code, const QString& text)
{
    throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code).arg(text), code);
}

// An id as the messages write it: a whole number.
inline QString idText(const QVariant& id)
{
    return QString::number(qlonglong(std::llround(id.toDouble())));
}

// A numeric bind of a package's own statement (a null value stays NULL).
inline BindValue numberBind(const char* name, const QVariant& v)
{
    return BindValue{QLatin1String(name), BindType::Float, v.isNull() ? QVariant() : QVariant(v.toDouble())};
}

} // namespace plantdb
