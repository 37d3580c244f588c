#pragma once

#include "platform/plantdb/Connection.h"

#include <QString>

namespace plantdb::plsql {

// An error with the database's own numbering: "ORA-01403: no data found" is oraError(1403, "no data found").
DatabaseError oraError(int code, const QString& message);

// A block that cannot run at all: the text names the place, as the database does
// ("ORA-06550: line 3, column 5:\nPLS-00201: identifier 'X' must be declared").
DatabaseError compileError(int line, int column, const QString& plsMessage);

// The message for a value used where its type cannot go (a BOOLEAN in SQL, a number as a condition).
inline QString wrongTypeMessage()
{
    return QStringLiteral("PLS-00382: expression is of wrong type");
}

// The error number of a database text ("ORA-20001: ..." gives 20001), 0 when it carries none.
int errorCodeOf(const QString& text);

// A user-defined exception in flight. `id` tells two exceptions of the same name in different
// blocks apart; `mapped` is true when PRAGMA EXCEPTION_INIT gave it a database error number.
class UserException : public DatabaseError {
public:
    UserException(const QString& text, int code, QString id, bool mapped)
        : DatabaseError(text, code)
        , id_(std::move(id))
        , mapped_(mapped)
    {
    }
    const QString& id() const { return id_; }
    bool mapped() const { return mapped_; }

private:
    QString id_;
    bool mapped_;
};

} // namespace plantdb::plsql
