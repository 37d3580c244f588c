#pragma once

#include "platform/plantdb/Export.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace plantdb {

class Connection;
class Session;

// What a stored procedure or function sees of its caller: the session's connection (to run
// further statements in the Oracle dialect, inside the caller's transaction) and its state.
struct CallContext {
    Connection& connection;
    Session& session;
};

// Arguments by position. A procedure may write OUT arguments back into the vector.
using StoredRoutine = std::function<QVariant(CallContext&, std::vector<QVariant>& args)>;

enum class RoutineKind { Procedure, Function };

struct StoredObject {
    QString name;            // "schema.package.name" or "schema.name", upper case
    RoutineKind kind;
    StoredRoutine body;
};

// The stored procedures and functions of the plant database, by qualified name (matched without
// case). Implemented in C++; each schema area registers its own at library load.
class PLANTDB_API StoredObjects {
public:
    static StoredObjects& instance();
    void add(const QString& qualifiedName, RoutineKind kind, StoredRoutine body);
    const StoredObject* find(const QString& qualifiedName) const;
    // Test hook: the named routine raises `text` (as a database error) until cleared.
    void failWith(const QString& qualifiedName, const QString& text);
    void clearFailures();
};

// Registers routines at load time: `static plantdb::RegisterRoutine r("ZEFRA.PKG_X.Y", ...);`
struct PLANTDB_API RegisterRoutine {
    RegisterRoutine(const QString& qualifiedName, RoutineKind kind, StoredRoutine body)
    {
        StoredObjects::instance().add(qualifiedName, kind, std::move(body));
    }
};

} // namespace plantdb
