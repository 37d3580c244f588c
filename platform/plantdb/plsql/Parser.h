#pragma once

#include "platform/plantdb/plsql/Ast.h"

#include <memory>

namespace plantdb::plsql {

// Parses an anonymous block. A text that is not a well-formed block raises the database's
// compile error (ORA-06550 with a PLS- line). Parsed programs are kept in a small shared cache,
// since the screens send the same few blocks again and again.
std::shared_ptr<const Program> parseProgram(const QString& source);

// Parses a PL/SQL type written as text ("NUMBER", "VARCHAR2(4000)", "DATE").
TypeSpec parseType(const QString& text);

} // namespace plantdb::plsql
