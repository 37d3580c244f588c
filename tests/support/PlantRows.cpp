/*
 * Turns small structs into INSERT statements run on the caller's connection. The row methods list
 * their columns as cells and hand them to insert(), which builds the column list, the placeholders
 * and the binds together. Cells are bound under their column's name, while SQL fragments bring
 * their own binds. Ids of barcode pieces and layout fields come from counters in the object, so
 * use one PlantRows per database.
 */
#include "support/PlantRows.h"

#include <QStringList>

namespace plantdb::test {

namespace {

// Picks the bind type from the variant's stored type. Anything not listed binds as text, including
// bool, so flags must be turned into integers before they get here.
BindType bindTypeOf(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return BindType::Integer;
    case QMetaType::Double: return BindType::Float;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return BindType::Date;
    default: return BindType::Text;
    }
}

// Holds its own single quotes because it is pasted into the SQL text, not bound.
const QString kDateMask = QStringLiteral("'DD/MM/YYYY HH24:MI:SS'");

} // namespace

void PlantRows::insert(const QString& table, const std::vector<Cell>& cells,
                       const std::vector<std::pair<QString, SqlText>>& sql)
{
    QStringList columns;
    QStringList values;
    std::vector<BindValue> binds;
    for (const auto& [column, value] : cells) {
        // Only an invalid QVariant drops the column. A QVariant made from an empty QString is
        // still valid, so plain QString members are bound even when empty.
        if (!value.isValid())
            continue;
        columns << column;
        // The column name doubles as the bind name: PESO becomes :PESO. A column may therefore
        // appear only once, and the binds of a SQL fragment need names that differ from the cell
        // columns.
        values << QLatin1Char(':') + column;
        binds.push_back({column, bindTypeOf(value), value});
    }
    for (const auto& [column, text] : sql) {
        columns << column;
        values << text.text;
        binds.insert(binds.end(), text.binds.begin(), text.binds.end());
    }
    // The three parts are substituted in one pass, so a percent sign with a digit inside a SQL
    // fragment is not taken for a placeholder. Names and fragments go in unescaped.
    connection_.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                        binds);
}

// CHAVE is the only value bound, so the assignments must be written out as literals or SQL
// expressions. Every row whose key column matches is changed.
void PlantRows::update(const QString& table, const QString& assignments, const QString& keyColumn, const QVariant& key)
{
    connection_.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :CHAVE").arg(table, assignments, keyColumn),
                        {{QStringLiteral("CHAVE"), bindTypeOf(key), key}});
}

void PlantRows::product(const Product& p)
{
    insert(QStringLiteral("ZEFRA_VEN.PRODUTO"),
           {{QStringLiteral("SEQUENCIAL_PRODUTO"), p.seq},
            {QStringLiteral("CODIGO_PRODUTO"), p.code},
            {QStringLiteral("DESCRICAO"),
             p.description.isEmpty() ? QStringLiteral("PRODUTO %1").arg(p.code) : p.description},
            {QStringLiteral("SEQUENCIAL_LINHA"), p.line},
            {QStringLiteral("QUANTIDADE_CAIXA_PALLET"), p.boxesPerPallet},
            {QStringLiteral("CODIGO_MATERIAL"), p.material}});
}

void PlantRows::pallet(const Pallet& p)
{
    // Product 0 becomes an invalid QVariant, which makes insert() leave the column out instead of
    // writing a 0.
    insert(QStringLiteral("ZEFRA_PCP.PALLET"),
           {{QStringLiteral("ID_PALLET"), p.id},
            {QStringLiteral("SEQUENCIAL_PRODUTO"), p.product ? QVariant(p.product) : QVariant()},
            {QStringLiteral("SITUACAO"), p.state},
            {QStringLiteral("TIPO"), p.type},
            {QStringLiteral("ORIGEM"), QStringLiteral("E")},
            {QStringLiteral("ID_CAMARA"), 3},
            {QStringLiteral("PESO"), 0}},
           {{QStringLiteral("DATA_ABERTURA"), {QStringLiteral("SYSDATE")}}});
}

void PlantRows::box(const Box& b)
{
    std::vector<Cell> cells{{QStringLiteral("ID_LOTE_ENTRADA"), b.id},
                            {QStringLiteral("NUMERO_CAIXA"), b.number},
                            {QStringLiteral("SEQUENCIAL_PRODUTO"), b.product},
                            {QStringLiteral("PESO"), b.weight},
                            {QStringLiteral("TARA_TOTAL"), b.tare},
                            {QStringLiteral("QUANTIDADE"), b.quantity}};
    std::vector<std::pair<QString, SqlText>> sql;
    // Without a label time both date columns are left out.
    if (!b.printedAt.isEmpty()) {
        // TRUNC drops the time of day: "15/03/2024 10:30:00" gives 15/03/2024 as the production
        // day, while the label date below keeps 10:30.
        sql.push_back({QStringLiteral("DATA_PRODUCAO"),
                       {QStringLiteral("TRUNC(TO_DATE(:EMISSAO, %1))").arg(kDateMask),
                        {{QStringLiteral("EMISSAO"), BindType::Text, b.printedAt}}}});
        // Reuses :EMISSAO, which the entry above already binds, so it carries no binds of its own
        // and depends on that entry being present.
        sql.push_back({QStringLiteral("DATA_ETIQUETA"), {QStringLiteral("TO_DATE(:EMISSAO, %1)").arg(kDateMask)}});
    }
    // When not live, the two columns are omitted rather than set to 1, so they take the table's
    // defaults.
    if (b.live) {
        cells.push_back({QStringLiteral("CANCELADO"), 0});
        cells.push_back({QStringLiteral("EXPEDIDO"), 0});
    }
    insert(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"), cells, sql);
}

void PlantRows::barcodeLayout(int id, int length)
{
    insert(QStringLiteral("ZEFRA_PCP.PARAMETRO_CODIGO_BARRAS"),
           {{QStringLiteral("ID_PARAMETRO_CODIGO_BARRAS"), id}, {QStringLiteral("CAMPO_CHAVE"), length}});
}

void PlantRows::barcodePiece(int layout, const QString& column, int position, int digits)
{
    // The counter is raised before use, so the first piece gets id 1, and numbering runs on across
    // layouts.
    insert(QStringLiteral("ZEFRA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS"),
           {{QStringLiteral("ID_ITEM_PARAMETRO_CODIGO_BARRAS"), ++pieces_},
            {QStringLiteral("ID_PARAMETRO_CODIGO_BARRAS"), layout},
            {QStringLiteral("COLUNA_RELACIONADA"), column},
            {QStringLiteral("POSICAO"), position},
            {QStringLiteral("QTD_DIGITOS"), digits}});
}

void PlantRows::labelLayout(const LabelLayout& l)
{
    // The active flag is written as 1 or 0 because a bool would be bound as text.
    insert(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP"),
           {{QStringLiteral("ID_LAYOUT_EXP"), l.id},
            {QStringLiteral("DESCRICAO"), l.description},
            {QStringLiteral("TIPO"), l.kind},
            {QStringLiteral("ATIVO"), l.active ? 1 : 0},
            {QStringLiteral("NOVO_LAYOUT"), l.newLayout},
            {QStringLiteral("SQL"), l.sql},
            {QStringLiteral("LAYOUT_ETIQUETA"), l.zpl}});
}

void PlantRows::layoutRegister(double layout, int id, int order, int fixed)
{
    // The layout id is a double and so binds as a float, unlike the integer register id.
    insert(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP_REGISTRO"),
           {{QStringLiteral("ID_LAYOUT_EXP_REGISTRO"), id},
            {QStringLiteral("ID_LAYOUT_EXP"), layout},
            {QStringLiteral("ORDEM"), order},
            {QStringLiteral("FIXO"), fixed}});
}

void PlantRows::layoutField(const LayoutField& f)
{
    // Fields are numbered from 1 across all registers, so ids stay unique whichever register a
    // field belongs to.
    insert(QStringLiteral("ZEFRA_VEN.LAYOUT_EXP_CAMPO"),
           {{QStringLiteral("ID_LAYOUT_EXP_CAMPO"), ++fields_},
            {QStringLiteral("ID_LAYOUT_EXP_REGISTRO"), f.layoutRegister},
            {QStringLiteral("ORDEM"), f.order},
            {QStringLiteral("TIPO"), f.kind},
            {QStringLiteral("FORMATO"), f.format},
            {QStringLiteral("TAMANHO"), f.size},
            {QStringLiteral("CONTEUDO"), f.content},
            {QStringLiteral("ELIMINA_ESPACO_VAZIO"), f.dropBlanks}});
}

} // namespace plantdb::test
