// Statement text, as the screens and the plant's layout rows send it, through the tokenizer, the
// parenthesis tree and the translation into SQLite over the plant schema. Bad text may only be
// refused with the database's own error.

#include "FuzzDatabase.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/SqlTokens.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::PlantDatabase();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        plantdb::sql::buildTree(plantdb::sql::tokenize(sql));
    } catch (const plantdb::DatabaseError&) {
    }
    try {
        fuzz::PlantDatabase().engine().translated(sql);
    } catch (const plantdb::DatabaseError&) {
    }
    return 0;
}
