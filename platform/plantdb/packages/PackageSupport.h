#pragma once

#include "platform/plantdb/plsql/Errors.h"

#include <QVariant>

#include <vector>

namespace plantdb {

// The database's refusal of a call with the wrong number of arguments.
inline void requireArgs(const std::vector<QVariant>& args, size_t count, const char* routine)
{
    if (args.size() != count)
        throw plsql::oraError(6550, QStringLiteral("PLS-00306: wrong number or types of arguments in call to '%1'")
                                        .arg(QString::fromLatin1(routine)));
}

} // namespace plantdb
