#pragma once

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/plsql/Errors.h"

#include <sqlite3.h>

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

// Runs SQLite's own DDL on the session's file: the stand-in's triggers are SQLite triggers (the
// dialect refuses CREATE TRIGGER), created by an installer routine that a schema script calls.
inline void runNativeDdl(Connection& c, const QString& ddl)
{
    char* erro = nullptr;
    if (sqlite3_exec(c.engine().handle(), ddl.toUtf8().constData(), nullptr, nullptr, &erro) != SQLITE_OK) {
        const QString texto = QString::fromUtf8(erro ? erro : "unknown error");
        sqlite3_free(erro);
        throw DatabaseError(QStringLiteral("ORA-00604: error in the plant database (%1)").arg(texto), 604);
    }
}

} // namespace plantdb
