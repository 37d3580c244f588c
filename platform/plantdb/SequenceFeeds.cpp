#include "platform/plantdb/SequenceFeeds.h"

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Translator.h"

#include <sqlite3.h>

#include <cmath>

namespace plantdb {

namespace {

enum class Kind { Number, BoxNumber };

struct Feed {
    const char* sequence;
    const char* table; // the SQLite table
    const char* column;
    Kind kind;
};

// Beyond SCHEMA.SQ_NAME -> SCHEMA.NAME.ID_NAME.
constexpr Feed kFeeds[] = {
    // A box undone when its label failed, or reversed, keeps its id and number there.
    {"ZEFRA_PCP.SQ_LOTE_ENTRADA", "zefra_pcp__lote_entrada_nao_impresso", "ID_LOTE_ENTRADA", Kind::Number},
    {"ZEFRA_PCP.SQ_LOTE_ENTRADA", "zefra_pcp__lote_entrada_estorno", "ID_LOTE_ENTRADA", Kind::Number},
    {"ZEFRA_PCP.SQ_NUMERO_CAIXA", "zefra_pcp__lote_entrada", "NUMERO_CAIXA", Kind::BoxNumber},
    {"ZEFRA_PCP.SQ_NUMERO_CAIXA", "zefra_pcp__lote_entrada_nao_impresso", "NUMERO_CAIXA", Kind::BoxNumber},
    {"ZEFRA_PCP.SQ_NUMERO_CAIXA", "zefra_pcp__lote_entrada_estorno", "NUMERO_CAIXA", Kind::BoxNumber},
};

bool hasColumn(sqlite3* db, const QString& table, const QString& column)
{
    sqlite3_stmt* s = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pragma_table_info(?1) WHERE upper(name) = ?2", -1, &s, nullptr)
        == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        const QByteArray c = column.toUtf8();
        sqlite3_bind_text(s, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        found = sqlite3_step(s) == SQLITE_ROW;
    }
    sqlite3_finalize(s);
    return found;
}

// One number, or nothing for NULL; a failure to read the plant is not "nothing in use".
std::optional<qint64> highest(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &s, nullptr);
    std::optional<qint64> value;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(s);
        if (rc == SQLITE_ROW && sqlite3_column_type(s, 0) != SQLITE_NULL)
            value = qint64(std::ceil(sqlite3_column_double(s, 0)));
    }
    const QString error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(s);
    if (rc != SQLITE_ROW)
        throw DatabaseError(QStringLiteral("ORA-08004: cannot read the values in use of a sequence: %1").arg(error),
                            8004);
    return value;
}

// A box number is the sequence's value written by the company's mask (eight digits unless the
// company names another), followed by the three digits of the factory when the company prints
// them. Every reading that the plant's masks allow is taken, the highest wins: a value skipped
// is a gap, a value read too low would be handed out again.
QString boxNumberSql(sqlite3* db, const QString& table, const QString& column)
{
    const QString masks
        = hasColumn(db, QStringLiteral("zefra_pcp__parametro_numero_etiqueta"), QStringLiteral("FORMATO_NUMERO_CAIXA"))
        ? QStringLiteral("SELECT length(COALESCE(NULLIF(FORMATO_NUMERO_CAIXA, ''), '00000000')),"
                         " CASE WHEN IMPRIME_EMPRESA = 1 THEN 3 ELSE 0 END"
                         " FROM zefra_pcp__parametro_numero_etiqueta"
                         " UNION SELECT 8, 0 WHERE NOT EXISTS (SELECT 1 FROM zefra_pcp__parametro_numero_etiqueta)")
        : QStringLiteral("SELECT 8, 0");
    return QStringLiteral("WITH mascara(largura, fabrica) AS (%1)"
                          " SELECT MAX(CAST(substr(c.\"%3\", 1, length(c.\"%3\") - m.fabrica) AS INTEGER))"
                          "   FROM \"%2\" c, mascara m"
                          "  WHERE length(c.\"%3\") >= m.largura + m.fabrica AND length(c.\"%3\") - m.fabrica <= 18"
                          "    AND c.\"%3\" NOT GLOB '*[^0-9]*'")
        .arg(masks, table, column);
}

} // namespace

std::optional<qint64> highestValueFed(sqlite3* db, const QString& sequence)
{
    std::optional<qint64> top;
    auto take = [&](const QString& table, const QString& column, Kind kind) {
        if (!hasColumn(db, table, column))
            return;
        const std::optional<qint64> v
            = highest(db,
                      kind == Kind::Number ? QStringLiteral("SELECT MAX(\"%2\") FROM \"%1\"").arg(table, column)
                                           : boxNumberSql(db, table, column));
        if (v && (!top || *v > *top))
            top = v;
    };
    const QString schema = sequence.section(QLatin1Char('.'), 0, 0);
    const QString name = sequence.section(QLatin1Char('.'), 1);
    if (name.startsWith(QLatin1String("SQ_"), Qt::CaseInsensitive) && !schema.isEmpty()) {
        const QString fed = name.mid(3);
        take(sql::sqliteTableName(schema, fed), QStringLiteral("ID_") + fed.toUpper(), Kind::Number);
    }
    for (const Feed& f : kFeeds)
        if (sequence.compare(QLatin1String(f.sequence), Qt::CaseInsensitive) == 0)
            take(QLatin1String(f.table), QLatin1String(f.column), f.kind);
    return top;
}

} // namespace plantdb
