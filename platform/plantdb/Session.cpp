/*
 * Keeps package variables under upper-cased names, so lookups ignore case; a value assigned in the
 * session hides the initial one declared in StoredObjects.
 */
#include "platform/plantdb/Session.h"

#include "platform/plantdb/StoredObjects.h"

namespace plantdb {

QVariant Session::packageVariable(const QString& qualifiedName) const
{
    const QString key = qualifiedName.toUpper();
    const auto it = packageVariables_.constFind(key);
    if (it != packageVariables_.constEnd())
        return *it;
    if (const auto declared = StoredObjects::instance().variable(key))
        return declared->initial;
    // An unknown name gives an invalid QVariant and no error; hasPackageVariable tells whether the
    // name exists.
    return {};
}

void Session::setPackageVariable(const QString& qualifiedName, const QVariant& value)
{
    packageVariables_.insert(qualifiedName.toUpper(), value);
}

bool Session::hasPackageVariable(const QString& qualifiedName) const
{
    const QString key = qualifiedName.toUpper();
    return packageVariables_.contains(key) || StoredObjects::instance().variable(key).has_value();
}

} // namespace plantdb
