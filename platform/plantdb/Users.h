#pragma once

#include "platform/plantdb/Export.h"

#include <QString>

namespace plantdb {

class Connection;
class Engine;

// Database users and password-protected roles. Their passwords live in the settings of the
// database file only as salted, slow hashes (PBKDF2-HMAC-SHA256): "USER_PASSWORD_HASH.NAME" and
// "ROLE_PASSWORD_HASH.ROLE". No clear password is ever stored, logged or put into an error text.
// Names are matched in upper case, as Oracle keeps unquoted names; passwords are case-sensitive.

// Proves a user's password on a freshly opened connection and makes that user the session's
// user. A wrong password, an unknown user and an empty password all raise DatabaseError code
// 1017 ("ORA-01017: invalid username/password; logon denied").
PLANTDB_API void verifyLogin(Connection& connection, const QString& user, const QString& password);

// Creates the user or changes its password. Raises DatabaseError for an empty name or password.
PLANTDB_API void setUserPassword(Connection& connection, const QString& user, const QString& password);

// Creates the role or changes its password. Raises DatabaseError for an empty name or password.
PLANTDB_API void setRolePassword(Connection& connection, const QString& role, const QString& password);

// The check behind SET ROLE role IDENTIFIED BY password (installed into the engine when the
// library loads): true when the password is the role's; an unknown role raises
// "ORA-01919: role 'ROLE' does not exist".
bool roleCheck(Engine& engine, const QString& role, const QString& password);

// The stored form of a password: "pbkdf2-sha256$iterations$salt$hash" (base64), with a fresh
// random salt each time.
PLANTDB_API QString hashPassword(const QString& password);
// Checks a password against its stored form in constant time; false for a malformed form.
PLANTDB_API bool passwordMatches(const QString& password, const QString& stored);

} // namespace plantdb
