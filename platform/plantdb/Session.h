#pragma once

#include "platform/plantdb/Export.h"

#include <QHash>
#include <QString>
#include <QVariant>

namespace plantdb {

// The state that an Oracle session keeps between statements, one per connection: the user,
// the enabled role, the current company and the variables of stored packages.
class PLANTDB_API Session {
public:
    const QString& user() const { return user_; }
    void setUser(const QString& user) { user_ = user; }

    bool roleEnabled() const { return roleEnabled_; }
    void setRoleEnabled(bool on) { roleEnabled_ = on; }

    double company() const { return company_; }
    void setCompany(double company) { company_ = company; }

    // Package variables by qualified name ("schema.package.variable"), matched without case.
    QVariant packageVariable(const QString& qualifiedName) const;
    void setPackageVariable(const QString& qualifiedName, const QVariant& value);
    bool hasPackageVariable(const QString& qualifiedName) const;

private:
    QString user_;
    bool roleEnabled_ = false;
    double company_ = 1;
    QHash<QString, QVariant> packageVariables_;
};

} // namespace plantdb
