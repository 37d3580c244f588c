#pragma once

#include "platform/db/Query.h"

#include <QString>
#include <QVariant>

// A column of a query's current row, read the way the production screen reads its rows: a
// closed or empty query, or a column the query does not have, reads as nothing (null, 0, "").

inline db::Field* CampoLinha(db::Query& q, const char* nome)
{
    return q.active() && !q.isEmpty() ? q.findField(QLatin1String(nome)) : nullptr;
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

inline QString CampoTexto(db::Query& q, const char* nome)
{
    db::Field* f = CampoLinha(q, nome);
    return f ? f->asString() : QString();
}
