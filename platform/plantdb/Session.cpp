#include "platform/plantdb/Session.h"

namespace plantdb {

QVariant Session::packageVariable(const QString& qualifiedName) const
{
    return packageVariables_.value(qualifiedName.toUpper());
}

void Session::setPackageVariable(const QString& qualifiedName, const QVariant& value)
{
    packageVariables_.insert(qualifiedName.toUpper(), value);
}

bool Session::hasPackageVariable(const QString& qualifiedName) const
{
    return packageVariables_.contains(qualifiedName.toUpper());
}

} // namespace plantdb
