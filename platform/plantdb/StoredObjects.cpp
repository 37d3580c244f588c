#include "platform/plantdb/StoredObjects.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/plsql/Errors.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <memory>

namespace plantdb {

namespace {

struct Registry {
    mutable QMutex mutex;
    // Objects are never freed while the library is loaded: callers keep the pointers find()
    // returned, also across a replacement of the same name.
    QHash<QString, StoredObject*> objects;
    std::vector<std::unique_ptr<StoredObject>> owned;
    QHash<QString, PackageVariable> variables;
    QHash<QString, QString> failures;
    QSet<QString> stubs; // hooked names that nothing registered
};

Registry& registry()
{
    static Registry r;
    return r;
}

template <typename T>
std::optional<T> lookup(const QHash<QString, T>& table, const QString& name)
{
    QMutexLocker lock(&registry().mutex);
    const auto it = table.constFind(name.toUpper());
    if (it == table.constEnd())
        return std::nullopt;
    return *it;
}

StoredObject* store(Registry& r, const QString& key, RoutineKind kind, StoredRoutine body)
{
    // The hook is looked up at call time, so it also reaches callers that found the routine before
    // a test set it.
    StoredRoutine guarded = [key, inner = std::move(body)](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        if (const auto text = StoredObjects::instance().failure(key))
            throw DatabaseError(*text, plsql::errorCodeOf(*text));
        if (!inner)
            throw plsql::oraError(6550, QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(key));
        return inner(ctx, args);
    };
    r.owned.push_back(std::make_unique<StoredObject>(StoredObject{key, kind, std::move(guarded)}));
    StoredObject* o = r.owned.back().get();
    r.objects.insert(key, o);
    return o;
}

} // namespace

StoredObjects& StoredObjects::instance()
{
    static StoredObjects objects;
    return objects;
}

void StoredObjects::add(const QString& qualifiedName, RoutineKind kind, StoredRoutine body)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.stubs.remove(qualifiedName.toUpper());
    store(r, qualifiedName.toUpper(), kind, std::move(body));
}

const StoredObject* StoredObjects::find(const QString& qualifiedName) const
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    const QString key = qualifiedName.toUpper();
    const bool hooked = r.failures.contains(key);
    if (r.stubs.contains(key) && !hooked)
        return nullptr; // the hook is gone: the name is unknown again
    if (StoredObject* o = r.objects.value(key))
        return o;
    if (!hooked)
        return nullptr;
    // A hooked name that nothing registered yet: a procedure that fails.
    r.stubs.insert(key);
    return store(r, key, RoutineKind::Procedure, {});
}

void StoredObjects::addVariable(const QString& qualifiedName, const QString& type, const QVariant& initial)
{
    const QString key = qualifiedName.toUpper();
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        r.variables.insert(key, PackageVariable{key, type, initial});
    }
    add(key, RoutineKind::Function,
        [key](CallContext& ctx, std::vector<QVariant>&) { return ctx.session.packageVariable(key); });
}

std::optional<PackageVariable> StoredObjects::variable(const QString& qualifiedName) const
{
    return lookup(registry().variables, qualifiedName);
}

void StoredObjects::failWith(const QString& qualifiedName, const QString& text)
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.failures.insert(qualifiedName.toUpper(), text);
}

void StoredObjects::clearFailures()
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.failures.clear();
}

std::optional<QString> StoredObjects::failure(const QString& qualifiedName) const
{
    return lookup(registry().failures, qualifiedName);
}

} // namespace plantdb
