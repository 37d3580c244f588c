#include "platform/plantdb/StoredObjects.h"

#include "platform/plantdb/Connection.h"

#include <QHash>
#include <QMutex>

namespace plantdb {

namespace {
struct Registry {
    QMutex mutex;
    QHash<QString, StoredObject> objects;
    QHash<QString, QString> failures;
};
Registry& registry()
{
    static Registry r;
    return r;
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
    const QString key = qualifiedName.toUpper();
    r.objects.insert(key, StoredObject{key, kind, std::move(body)});
}

const StoredObject* StoredObjects::find(const QString& qualifiedName) const
{
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.objects.constFind(qualifiedName.toUpper());
    return it == r.objects.constEnd() ? nullptr : &it.value();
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

} // namespace plantdb
