#pragma once

#include "platform/plantdb/Export.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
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

// Arguments by position. A procedure may write OUT arguments back into the vector: the block
// that called it copies them into the variables it passed.
using StoredRoutine = std::function<QVariant(CallContext&, std::vector<QVariant>& args)>;

enum class RoutineKind { Procedure, Function };

struct StoredObject {
    QString name; // "schema.package.name" or "schema.name", upper case
    RoutineKind kind;
    StoredRoutine body; // honours failWith: call it, never a copy taken before the hook was set
};

// A variable of a stored package: one value per session, starting at `initial`.
struct PackageVariable {
    QString name; // "schema.package.variable", upper case
    QString type; // as declared: "NUMBER", "VARCHAR2(4000)", "DATE"
    QVariant initial;
};

// The stored procedures, functions and package variables of the plant database, by qualified
// name (matched without case). Implemented in C++; each schema area registers its own at library
// load. A package variable can also be read from SQL as a function of the same name, so that the
// triggers of a session see that session's value.
class PLANTDB_API StoredObjects {
public:
    static StoredObjects& instance();
    // Registers a routine; a later registration of the same name replaces it.
    void add(const QString& qualifiedName, RoutineKind kind, StoredRoutine body);
    const StoredObject* find(const QString& qualifiedName) const;

    void addVariable(const QString& qualifiedName, const QString& type, const QVariant& initial = {});
    std::optional<PackageVariable> variable(const QString& qualifiedName) const;

    // Test hook: the named routine raises `text` (as a database error, with the number the text
    // starts with) until cleared, whether or not a routine of that name is registered.
    void failWith(const QString& qualifiedName, const QString& text);
    void clearFailures();
    std::optional<QString> failure(const QString& qualifiedName) const;
};

// Registers routines at load time: `static plantdb::RegisterRoutine r("ZEFRA.PKG_X.Y", ...);`
struct PLANTDB_API RegisterRoutine {
    RegisterRoutine(const QString& qualifiedName, RoutineKind kind, StoredRoutine body)
    {
        StoredObjects::instance().add(qualifiedName, kind, std::move(body));
    }
};

// Declares a package variable at load time:
// `static plantdb::RegisterPackageVariable v("ZEFRA_PCP.PKG_X.V_FLAG", "NUMBER", 0);`
struct PLANTDB_API RegisterPackageVariable {
    RegisterPackageVariable(const QString& qualifiedName, const QString& type, const QVariant& initial = {})
    {
        StoredObjects::instance().addVariable(qualifiedName, type, initial);
    }
};

} // namespace plantdb
