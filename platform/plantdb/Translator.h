#pragma once

#include "platform/plantdb/ColumnTypes.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace plantdb::sql {

// Schema names of the plant database: ZEFRA and every ZEFRA_xxx (ZEFRA_PCP, ZEFRA_VEN, ...).
bool isSchemaName(const QString& upperName);
// The SQLite table that stands for SCHEMA.NAME: "zefra_pcp__lote_entrada".
QString sqliteTableName(const QString& schema, const QString& name);

struct TableColumns {
    QStringList names;                // upper case, in table order
    QSet<QString> dates;              // the names declared DATE
    QHash<QString, ColumnRule> rules; // NUMBER and text columns: what a write must respect
    bool view = false;
};

// What translation needs to know of the schema: implemented by the engine over SQLite.
class Catalog {
public:
    virtual ~Catalog() = default;
    // The SQLite table or view for a name as written: `schema` empty when unqualified. An
    // unqualified name that is no table of its own resolves like an Oracle synonym, to the
    // first schema (in a fixed order) that has it. Unknown names come back as written.
    virtual QString resolveTable(const QString& schemaUpper, const QString& nameUpper) = 0;
    // Columns of a SQLite table or view; nullptr when it does not exist.
    virtual const TableColumns* columns(const QString& sqliteName) = 0;
};

enum class StatementKind {
    Query,
    Dml,
    Ddl,            // plain DDL: `sql` then `extraSql`
    CreateSequence, // objectName, startWith, incrementBy, cacheSize
    DropSequence,
    CreateSessionTable, // a GLOBAL TEMPORARY table: `sql` creates it on each connection
    CreateView,         // `extraSql` before `sql`; viewDates
    CreateIndex,        // objectName = table; session tables keep their indexes per connection
    DropTable,          // objectName = table
    Commit,
    Rollback,
    Savepoint,           // objectName
    RollbackToSavepoint, // objectName
    SetRole,             // objectName = role, rolePassword
    Ignored,             // accepted and without effect here (ALTER SESSION, GRANT, ...)
};

struct ColumnInfo {
    QString name;
    bool isDate = false;
    bool isNumber = false;
};

struct Translation {
    StatementKind kind = StatementKind::Query;
    QString sql;
    QStringList extraSql;
    QStringList params;                             // upper-case bind names: ?1, ?2, ...
    QList<int> textParams;                          // ?n written as they are to a text column
    std::optional<std::vector<ColumnInfo>> columns; // result columns when the shape is known
    bool storedCalls = false;                       // calls stored functions (which may write)
    std::vector<int> rownumSlots;                   // ROWNUM counters to reset per execution
    QString objectName;
    double startWith = 1;
    double incrementBy = 1;
    qint64 cacheSize = 1; // CREATE SEQUENCE ... CACHE n (NOCACHE: 1)
    QStringList viewDates;
    QString rolePassword;
};

// Translates one statement in the Oracle dialect into SQLite. Raises DatabaseError for what the
// stand-in cannot take, naming the construct.
Translation translate(const QString& oracleSql, Catalog& catalog);

} // namespace plantdb::sql
