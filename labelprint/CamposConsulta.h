#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// A column of a query's current row, read the way the production screen reads its rows: a
// closed or empty query, or a column the query does not have, reads as nothing (null, 0, "").

// The query is open on a row.
inline bool TemLinha(const db::Query& q)
{
    return q.active() && !q.isEmpty();
}

inline db::Field* CampoLinha(db::Query& q, const QString& nome)
{
    return TemLinha(q) ? q.findField(nome) : nullptr;
}

inline db::Field* CampoLinha(db::Query& q, const char* nome)
{
    return CampoLinha(q, QString::fromLatin1(nome));
}

inline QVariant CampoValor(db::Query& q, const char* nome)
{
    db::Field* f = CampoLinha(q, nome);
    return f && !f->isNull() ? f->value() : QVariant();
}

inline double CampoNumero(db::Query& q, const char* nome)
{
    db::Field* f = CampoLinha(q, nome);
    return f ? f->asFloat() : 0;
}

inline QString CampoTexto(db::Query& q, const QString& nome)
{
    db::Field* f = CampoLinha(q, nome);
    return f ? f->asString() : QString();
}

inline QString CampoTexto(db::Query& q, const char* nome)
{
    return CampoTexto(q, QString::fromLatin1(nome));
}
