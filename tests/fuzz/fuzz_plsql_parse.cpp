// Anonymous blocks, as the screens and the label worker send them, through the PL/SQL lexer and
// parser. A text that is no block may only be refused with the database's compile error.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/plsql/Lexer.h"
#include "platform/plantdb/plsql/Parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        plantdb::plsql::tokenize(source);
    } catch (const plantdb::DatabaseError&) {
    }
    try {
        plantdb::plsql::parseProgram(source);
    } catch (const plantdb::DatabaseError&) {
    }
    try {
        plantdb::plsql::parseType(source);
    } catch (const plantdb::DatabaseError&) {
    }
    return 0;
}
