#pragma once

#include "platform/plantdb/Export.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace plantdb {

// The state that an Oracle session keeps between statements, one per connection: the user,
// the enabled roles, the current company and the variables of stored packages. Package state
// is not transactional: a rollback leaves it as it is.
class PLANTDB_API Session {
public:
    // The database user, upper case (what USER returns).
    const QString& user() const { return user_; }
    void setUser(const QString& user) { user_ = user.toUpper(); }

    // Roles enabled by SET ROLE, upper case.
    bool roleEnabled() const { return !roles_.isEmpty(); }
    bool roleEnabled(const QString& role) const { return roles_.contains(role.toUpper()); }
    void enableRole(const QString& role) { roles_.insert(role.toUpper()); }
    void disableRoles() { roles_.clear(); }

    double company() const { return company_; }
    void setCompany(double company) { company_ = company; }

    // Set once ZEFRA.SET_NLS_PARAMETERS has run on the session.
    bool nlsParametersSet() const { return nlsParametersSet_; }
    void setNlsParametersSet(bool on) { nlsParametersSet_ = on; }

    // Package variables by qualified name ("schema.package.variable"), matched without case.
    // A variable never assigned in this session has the initial value that its package declared.
    QVariant packageVariable(const QString& qualifiedName) const;
    void setPackageVariable(const QString& qualifiedName, const QVariant& value);
    bool hasPackageVariable(const QString& qualifiedName) const;

    // Per-session lists kept by stored packages in their memory (not in tables), by package and name.
    QVariantList& packageList(const QString& qualifiedName) { return packageLists_[qualifiedName.toUpper()]; }

private:
    QString user_;
    QSet<QString> roles_;
    double company_ = 1;
    bool nlsParametersSet_ = false;
    QHash<QString, QVariant> packageVariables_;
    QHash<QString, QVariantList> packageLists_;
};

} // namespace plantdb
