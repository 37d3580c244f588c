#pragma once

#include "platform/db/Query.h"

#include <QString>

// A number of the query's current row: 0 when the query is closed or empty, or has no such
// column (the columns of a row that another behaviour's statement provides).
inline double NumeroCampo(db::Query& q, const char* campo)
{
    if (!q.active() || q.isEmpty())
        return 0;
    db::Field* f = q.findField(QString::fromLatin1(campo));
    return f ? f->asFloat() : 0;
}
