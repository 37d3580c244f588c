/*
 * Runs SQL written in the Oracle dialect through the plantdb engine, which carries it out on
 * SQLite, and compares the rows, column types or errors with what Oracle would give. Before a test
 * body starts, SetUp builds a small set of tables whose exact rows the expected values depend on.
 * Most tests walk a table of cases: a statement goes through q, its result becomes text in
 * rowsText, and that text is compared while a trace names the case. Three stored functions are
 * registered during static initialization, so statements in the tests can call them by name.
 * Failures arrive as DatabaseError exceptions, which the loops catch so that the remaining cases
 * still run.
 */
#include "support/PlantDbFixture.h"
#include "support/PrintTo.h"

#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>

using plantdb::BindType;
using plantdb::BindValue;
using plantdb::ColumnType;
using plantdb::ResultSet;

namespace {

// A small plant: the tables the statements below read, in the Oracle dialect.
const char* const kFixture[] = {
    "CREATE TABLE zefra_ven.produto (sequencial_produto NUMBER(10) PRIMARY KEY, codigo_produto NUMBER(8), "
    "descricao VARCHAR2(100 BYTE), quantidade_caixa_pallet NUMBER, sequencial_linha NUMBER)",
    "CREATE TABLE zefra_ven.linha (sequencial_linha NUMBER, origem VARCHAR2(1))",
    "CREATE TABLE zefra_fin.cliente (codigo_cliente NUMBER, razao_social VARCHAR2(60))",
    "CREATE TABLE zefra_pcp.pallet (id_pallet NUMBER PRIMARY KEY, tipo CHAR(1), situacao CHAR(1), "
    "sequencial_produto NUMBER, codigo_cliente NUMBER, id_ordem_venda NUMBER, id_camara NUMBER, "
    "data_abertura DATE DEFAULT SYSDATE)",
    "CREATE TABLE zefra_pcp.lote_entrada (id_lote_entrada NUMBER PRIMARY KEY, numero_caixa VARCHAR2(20) NOT NULL, "
    "data_producao DATE, sequencial_produto NUMBER, peso NUMBER(12,3), tara_total NUMBER(12,3), id_pallet NUMBER, "
    "id_item_pedido_lote NUMBER, cancelado NUMBER DEFAULT 0, expedido NUMBER DEFAULT 0, usuario VARCHAR2(30) DEFAULT USER)",
    "CREATE TABLE zefra.zefra_session (name VARCHAR2(60), c_value VARCHAR2(200), n_value NUMBER)",
    "CREATE GLOBAL TEMPORARY TABLE zefra.clausula_in (chave NUMBER, numero NUMBER, data DATE, caracter VARCHAR2(100)) "
    "ON COMMIT PRESERVE ROWS",
    "CREATE SEQUENCE zefra_pcp.sq_lote_entrada START WITH 100 INCREMENT BY 1 NOCACHE",
    "CREATE TABLE zefra_pcp.conta_corrente_lote (id_conta_corrente_lote NUMBER, id_lote_entrada NUMBER, data_criacao DATE)",
    "CREATE OR REPLACE VIEW zefra_pcp.v_caixa AS SELECT l.numero_caixa, trunc(l.data_producao) dia, l.peso FROM zefra_pcp.lote_entrada l",
    "INSERT INTO zefra_ven.linha VALUES (1, 'D')",
    "INSERT INTO zefra_ven.linha VALUES (2, 'T')",
    "INSERT INTO zefra_ven.produto VALUES (10, 1234, 'PICANHA', 40, 1)",
    "INSERT INTO zefra_ven.produto VALUES (11, 777, 'Ação especial', 0, 2)",
    "INSERT INTO zefra_fin.cliente VALUES (5, 'FRIGORIFICO SUL')",
    "INSERT INTO zefra_pcp.pallet (id_pallet, tipo, situacao, sequencial_produto) VALUES (1, 'N', 'I', 10)",
    "INSERT INTO zefra_pcp.pallet (id_pallet, tipo, situacao, codigo_cliente) VALUES (2, 'M', 'A', 5)",
    "INSERT INTO zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tara_total, "
    "id_pallet, id_item_pedido_lote, expedido) VALUES (1, '123', TO_DATE('16/12/2024 10:30:00','DD/MM/YYYY HH24:MI:SS'), 10, 20.5, 1.25, 1, 7, 1)",
    "INSERT INTO zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tara_total, "
    "id_pallet) VALUES (2, '123', TO_DATE('17/12/2024','DD/MM/YYYY'), 10, 19.75, 1.25, NULL)",
    "INSERT INTO zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tara_total, "
    "id_pallet) VALUES (3, '456', TO_DATE('17/12/2024','DD/MM/YYYY'), 11, 5, 0.5, 1)",
};

// gtest makes a new object of this class for each TEST_F and runs SetUp on it. Since SetUp uses
// plain CREATE TABLE statements, the database behind fx must not already hold these tables when it
// starts.
class PlantDb : public ::testing::Test {
protected:
    // The array order matters: the tables come before the view that reads them and before the
    // inserts that fill them. A statement that throws here fails the test before its body runs.
    void SetUp() override
    {
        // The literals hold accented letters such as 'Ação especial', so they are read as UTF-8.
        // Changing a row here changes expected values throughout the tests: the three boxes weigh
        // 20.5, 19.75 and 5, which is where the total of 45.25 comes from, and boxes 1 and 3 are
        // the two on pallet 1.
        for (const char* s : kFixture)
            fx.sql(QString::fromUtf8(s));
    }

    // A refused or failing statement comes out as a DatabaseError, so a test that expects one must
    // wrap this call itself.
    ResultSet q(const QString& sql, const std::vector<BindValue>& binds = {}) { return fx.sql(sql, binds); }
    // For statements that give a single value. It returns a value, and gtest's ASSERT macros work
    // only in void functions, so a wrong row count is recorded with EXPECT and the method carries
    // on.
    QVariant one(const QString& sql, const std::vector<BindValue>& binds = {})
    {
        const ResultSet rs = q(sql, binds);
        EXPECT_EQ(rs.rows.size(), 1u) << sql.toStdString();
        // Still reached after the row count check has failed, so an empty result must not be
        // indexed. It gives a null QVariant, which toInt turns into 0.
        return rs.rows.empty() || rs.rows[0].empty() ? QVariant() : rs.rows[0][0];
    }
    // Rows as text: cells joined by '|', NULL as "~".
    static QStringList rowsText(const ResultSet& rs)
    {
        // Cells are compared as text so that one list can hold numbers, dates and NULLs. Doubles
        // use up to 12 significant digits without trailing zeros: 40.0 becomes "40" and 20.5 stays
        // "20.5", so a count reads the same whether it arrives as an integer or a double. Dates
        // always show their time, so a day alone reads "16/12/2024 00:00:00".
        QStringList out;
        for (const auto& row : rs.rows) {
            QStringList cells;
            for (const QVariant& v : row) {
                // Tested before the type, because a null variant may still carry a type and would
                // then turn into an empty text, which could not be told from a real one.
                if (v.isNull())
                    cells << QStringLiteral("~");
                else if (v.typeId() == QMetaType::QDateTime)
                    cells << v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
                else if (v.typeId() == QMetaType::Double)
                    cells << QString::number(v.toDouble(), 'g', 12);
                else
                    cells << v.toString();
            }
            // The separator is not escaped, so a cell containing '|' would read as two cells.
            // Expected rows must be written with that in mind.
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Each statement gives the rows it must give, or the failure names it with its translation.
    template <typename Cases>
    void expectRows(const Cases& cases)
    {
        // Works on any case type with the members what, sql, binds and rows. The try block sits
        // inside the loop so that one refused statement costs only its own case.
        for (const auto& c : cases) {
            // Adds the case's description to every failure reported until the end of this pass of
            // the loop, including failures raised further down.
            SCOPED_TRACE(c.what);
            const QString sql = QString::fromUtf8(c.sql);
            ResultSet rs;
            try {
                rs = q(sql, c.binds);
            } catch (const plantdb::DatabaseError& e) {
                ADD_FAILURE() << e.text().toStdString() << "\n" << fx.db().engine().translated(sql).toStdString();
                continue;
            }
            // The lists are compared position by position, so row order counts too. A statement
            // without ORDER BY therefore fixes the order in which the engine reads the rows.
            EXPECT_EQ(rowsText(rs), c.rows) << fx.db().engine().translated(sql).toStdString();
        }
    }

    // As a member it is built before SetUp runs and destroyed after the test body ends, so results
    // and the connection can be used anywhere in a test.
    plantdb::test::PlantDbFixture fx{plantdb::test::PlantDbFixture::Options{false, false}};
};

// The name is given without its colon: text("1", "11") fills :1. An empty value is legal and must
// act as NULL in the statement, as in Oracle.
BindValue text(const char* name, const QString& v)
{
    return BindValue{QString::fromLatin1(name), BindType::Text, v};
}
// Also used for whole numbers such as ids, so the tests cover a key that arrives as 1.0 and has to
// match an integer column, or the text '456' in a text column.
BindValue flt(const char* name, double v)
{
    return BindValue{QString::fromLatin1(name), BindType::Float, v};
}
// The qlonglong parameter makes the QVariant hold a 64-bit integer, which keeps this path apart
// from the double that flt binds.
BindValue integer(const char* name, qlonglong v)
{
    return BindValue{QString::fromLatin1(name), BindType::Integer, v};
}

// Statements as the screens send them, each with the rows it must give on the fixture.
struct StatementCase {
    // Shown in the failure trace, so it should tell the cases apart.
    const char* what;
    // Only a pointer is kept. String literals live for the whole run, but a statement assembled at
    // run time must stay in a variable that outlives the case list.
    const char* sql;
    std::vector<BindValue> binds;
    // The expected rows in order, in the form rowsText produces: "1|2|40|~|I|38" is one row of six
    // cells whose fourth is NULL.
    QStringList rows;
};

// The expected texts can be worked out from the fixture rows. For box 123, box 2 has no
// id_item_pedido_lote and box 1 has 7. Oracle puts NULLs first in a descending sort, so box 2
// leads, whereas SQLite on its own would put it last. For pallet 1, 40 boxes are wanted and boxes
// 1 and 3 are there, so restante is 40 - 2 = 38. The blank in " 00001234" is the place the number
// mask keeps for the sign.
TEST_F(PlantDb, StatementsOfTheScreensGiveTheirRows)
{
    // The ROWNUM cases depend on when rows are numbered. In the history, ids 1, 2, 3 and 13 are
    // sorted first and numbered after, so 13 gets 4 and leads once the outer sort turns the list
    // round. In the case of the inner numbering, n is given in reading order before the sort, so
    // box 3 keeps n = 3 while the outer counter calls it 1. Sorted by weight the boxes run 3, 2,
    // 1, so a first row taken after the sort is box 3.
    const std::vector<StatementCase> cases = {
        {"box read: outer joins, masks, live box first (nulls first going down)",
         "SELECT /*PRG# 6312*/ l.numero_caixa, to_char(p.codigo_produto,'00000000') codigo_produto, "
         "trim(p.codigo_produto) cod_produto, p.descricao, l.id_lote_entrada, l.id_pallet, nvl(l.cancelado,0) cancelado, "
         "l.expedido, li.origem "
         "FROM zefra_ven.produto p, zefra_pcp.lote_entrada l, zefra_ven.linha li "
         "WHERE l.sequencial_produto = p.sequencial_produto AND li.sequencial_linha(+) = p.sequencial_linha "
         "AND l.numero_caixa = :numero_caixa "
         "ORDER BY l.id_item_pedido_lote DESC /*NÃO REMOVER ESSA ORDENAÇÃO*/",
         {text("numero_caixa", "123")},
         {"123| 00001234|1234|PICANHA|2|~|0|0|D", "123| 00001234|1234|PICANHA|1|1|0|1|D"}},
        {"pallet in work: inner select, decode against NULL",
         "SELECT tmp.*, DECODE(tmp.codigo_cliente, NULL, quantidade_minima - quantidade_caixas, 0) restante FROM ("
         " SELECT p.id_pallet, DECODE(p.tipo, 'N', (SELECT COUNT(*) FROM zefra_pcp.lote_entrada le WHERE le.id_pallet = p.id_pallet), 0) quantidade_caixas,"
         " DECODE(p.tipo, 'N', nvl(pr.quantidade_caixa_pallet,0), 0) quantidade_minima, c.codigo_cliente, p.situacao"
         " FROM zefra_pcp.pallet p, zefra_ven.produto pr, zefra_fin.cliente c"
         " WHERE pr.sequencial_produto(+) = p.sequencial_produto AND c.codigo_cliente(+) = p.codigo_cliente"
         " AND p.id_pallet = :id_pallet) tmp",
         {flt("id_pallet", 1)},
         {"1|2|40|~|I|38"}},
        {"mixed pallet with a customer: restante 0",
         "SELECT DECODE(c.codigo_cliente, NULL, 1, 0) restante, substr(TO_CHAR(c.codigo_cliente,'00000000')||' - '||c.razao_social,1,100) cliente "
         "FROM zefra_pcp.pallet p, zefra_fin.cliente c WHERE c.codigo_cliente(+) = p.codigo_cliente AND p.id_pallet = :id",
         {flt("id", 2)},
         {"0| 00000005 - FRIGORIFICO SUL"}},
        {"single-value lookup with the key bound as text",
         "SELECT descricao FROM zefra_ven.produto WHERE sequencial_produto = :1",
         {text("1", "11")},
         {"Ação especial"}},
        {"unqualified name resolves like a synonym", "select count(*) from produto", {}, {"2"}},
        {"view of a schema, date column of an expression",
         "SELECT numero_caixa, dia FROM zefra_pcp.v_caixa WHERE peso > 19 ORDER BY dia",
         {},
         {"123|16/12/2024 00:00:00", "123|17/12/2024 00:00:00"}},
        {"history numbered by ROWNUM in order, returned newest first",
         "SELECT * FROM (SELECT ROWNUM SEQUENCIA_OPERACAO, X.* FROM (SELECT numero_caixa, id_lote_entrada FROM zefra_pcp.lote_entrada "
         "UNION SELECT numero_caixa, id_lote_entrada + 10 FROM zefra_pcp.lote_entrada WHERE id_lote_entrada = 3 "
         "ORDER BY 2) X) ORDER BY SEQUENCIA_OPERACAO DESC",
         {},
         {"4|456|13", "3|456|3", "2|123|2", "1|123|1"}},
        {"first row only (rownum = 1) when the line does not let the operator choose",
         "SELECT id_lote_entrada FROM (SELECT id_lote_entrada FROM zefra_pcp.lote_entrada ORDER BY peso) "
         "WHERE (rownum = 1 OR :permite = 1)",
         {flt("permite", 0)},
         {"3"}},
        {"all rows when it does",
         "SELECT id_lote_entrada FROM (SELECT id_lote_entrada FROM zefra_pcp.lote_entrada ORDER BY peso) "
         "WHERE (rownum = 1 OR :permite = 1)",
         {flt("permite", 1)},
         {"3", "2", "1"}},
        {"rows numbered by the counter that chose them",
         "SELECT ROWNUM, id_lote_entrada FROM zefra_pcp.lote_entrada WHERE id_lote_entrada > 1 AND (ROWNUM < 2 OR :todos = 1)",
         {flt("todos", 1)},
         {"1|2", "2|3"}},
        {"an inner numbering is its own, under an outer counter",
         "SELECT n, ROWNUM FROM (SELECT ROWNUM n, id_lote_entrada FROM zefra_pcp.lote_entrada ORDER BY id_lote_entrada DESC) "
         "WHERE ROWNUM = 2 OR :todos = 1",
         {flt("todos", 1)},
         {"3|1", "2|2", "1|3"}},
        {"rownum <= n",
         "SELECT id_lote_entrada FROM zefra_pcp.lote_entrada WHERE ROWNUM <= 2 ORDER BY id_lote_entrada",
         {},
         {"1", "2"}},
        {"devices numbered from 0 over a grouped, ordered list",
         "SELECT ROWNUM - 1 INDICE, PORTA FROM (SELECT NVL(numero_caixa, 'x' || ':' || id_lote_entrada) PORTA "
         "FROM zefra_pcp.lote_entrada GROUP BY numero_caixa ORDER BY 1)",
         {},
         {"0|123", "1|456"}},
        {"MINUS",
         "SELECT id_pallet FROM zefra_pcp.pallet MINUS SELECT id_pallet FROM zefra_pcp.lote_entrada WHERE id_pallet IS NOT NULL",
         {},
         {"2"}},
        {"decode of an empty text selects every column",
         "SELECT sequencial_linha FROM zefra_ven.linha i WHERE i.origem = decode(:coluna, '', i.origem, :coluna) ORDER BY 1",
         {text("coluna", "")},
         {"1", "2"}},
        {"weights with NLS masks",
         "SELECT to_char(sum(peso),'FM999G990D0') || ' / ' || TO_CHAR(1234.56,'FM999G990D0') || ' KG' FROM zefra_pcp.lote_entrada",
         {},
         {"45.3 / 1,234.6 KG"}},
        {"layout field with its own NLS characters",
         "SELECT RPAD(TRIM(TO_CHAR(\"PESO\", 'FM99990D000', 'NLS_NUMERIC_CHARACTERS='',.''')), 10) AS X1 FROM zefra_pcp.lote_entrada WHERE id_lote_entrada = 1",
         {},
         {"20,500    "}},
        {"badge prefix compared with SUBSTR",
         "SELECT count(*) FROM zefra_pcp.lote_entrada WHERE SUBSTR(numero_caixa,1,2) = SUBSTR(:CRACHA,1,2)",
         {text("CRACHA", "12999")},
         {"2"}},
        {"packaged function with parentheses",
         "select zefra_test.pkg_t.dobro(:1) mensagem from dual",
         {flt("1", 21)},
         {"42"}},
        {"packaged function without parentheses",
         "SELECT count(*) FROM zefra_pcp.lote_entrada WHERE id_lote_entrada = ZEFRA_TEST.PKG_T.UM",
         {},
         {"1"}},
        {"date formats",
         "SELECT to_char(data_producao, 'DD/MM/YYYY HH24:MI:SS'), to_char(data_producao,'HH24:MI'), to_char(data_producao) "
         "FROM zefra_pcp.lote_entrada WHERE id_lote_entrada = 1",
         {},
         {"16/12/2024 10:30:00|10:30|16/12/2024"}},
    };
    expectRows(cases);
}

// A counted ROWNUM numbers whole rows of its block: joined, outer-joined, read from a sub-select
// or a view, in a member of a UNION. Pallet 3 is the only closed one, and only box 4 is on it:
// the first rows SQLite reads fail the join, which a counter taken too early would miss.
TEST_F(PlantDb, RownumCountsOnlyTheRowsTheWholeBlockAccepts)
{
    // These rows are added here and not in the shared fixture because other tests count on its
    // contents: the MINUS case expects pallet 2 alone, and the SYSDATE case expects exactly two
    // pallets.
    q("INSERT INTO zefra_pcp.pallet (id_pallet, tipo, situacao, sequencial_produto) VALUES (3, 'N', 'F', 11)");
    q("INSERT INTO zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, id_pallet) "
      "VALUES (4, '789', 11, 7, 3)");
    // The text has to end inside its WHERE clause, because one of the statements below appends
    // another AND condition to it. It gives rows only when :tipo is 'OP', and then a single one:
    // box 789, with caixas 1 because no other box is on pallet 3.
    const char* const boxOfClosedPallet
        = "SELECT l.numero_caixa, (SELECT COUNT(*) FROM zefra_pcp.lote_entrada x WHERE x.id_pallet = p.id_pallet) caixas "
          "FROM zefra_pcp.lote_entrada l, zefra_pcp.pallet p "
          "WHERE :tipo = 'OP' AND p.id_pallet = l.id_pallet AND p.situacao = 'F' "
          "AND EXISTS (SELECT 1 FROM zefra_ven.produto pr WHERE pr.sequencial_produto = l.sequencial_produto)";
    // The two branches exclude each other through :tipo: 'X' takes the plain branch and gives
    // "123|0", 'OP' takes the other and gives "789|1". NVL sends a NULL :tipo to the plain branch,
    // since a bare NULL <> 'OP' would not be true. The array is a named local because the cases
    // keep only a pointer into it.
    const QByteArray plainThenFirst = QByteArray("SELECT numero_caixa, 0 caixas FROM zefra_pcp.lote_entrada "
                                                 "WHERE NVL(:tipo, ' ') <> 'OP' AND id_lote_entrada = 1 UNION ALL "
                                                 "SELECT * FROM (")
        + boxOfClosedPallet + ") WHERE ROWNUM = 1";
    // Here ROWNUM stands in the WHERE clause of the joined block itself instead of around it as a
    // sub-select, yet it must still count only rows that passed the join and the other conditions.
    const QByteArray firstInBranch = QByteArray("SELECT numero_caixa, 0 caixas FROM zefra_pcp.lote_entrada "
                                                "WHERE NVL(:tipo, ' ') <> 'OP' AND id_lote_entrada = 1 UNION ALL ")
        + boxOfClosedPallet + " AND ROWNUM <= 1";
    // Two cases show the order of steps best. With ROWNUM < 3 and ORDER BY peso, boxes 1 and 2 are
    // taken in reading order and then sorted by 20.5 and 19.75, giving 2, 1; sorting first would
    // have given boxes 3 and 4. In the correlated sub-query the count must start again for each
    // pallet: pallet 1 gives 456, pallet 2 has no box and gives NULL, pallet 3 gives 789. A count
    // carried over from pallet 1 would leave pallet 3 empty.
    const std::vector<StatementCase> cases = {
        {"a union's second branch: the first row of a joined sub-select",
         plainThenFirst.constData(),
         {text("tipo", "OP")},
         {"789|1"}},
        {"the same union for the plain branch", plainThenFirst.constData(), {text("tipo", "X")}, {"123|0"}},
        {"ROWNUM <= 1 inside a union's branch", firstInBranch.constData(), {text("tipo", "OP")}, {"789|1"}},
        {"a counted first row of a joined sub-select",
         "SELECT caixa FROM (SELECT l.numero_caixa caixa FROM zefra_pcp.lote_entrada l, zefra_pcp.pallet p "
         "WHERE p.id_pallet = l.id_pallet AND p.situacao = 'F') WHERE ROWNUM = 1 OR :todos = 1",
         {flt("todos", 0)},
         {"789"}},
        {"a counted first row of an outer join with two matches",
         "SELECT p.id_pallet FROM zefra_pcp.pallet p, zefra_pcp.lote_entrada l "
         "WHERE l.id_pallet(+) = p.id_pallet AND p.id_pallet = 1 AND (ROWNUM = 1 OR :todos = 1)",
         {flt("todos", 0)},
         {"1"}},
        {"a counted view joined to a table",
         "SELECT v.numero_caixa FROM zefra_pcp.v_caixa v, zefra_pcp.pallet p "
         "WHERE p.id_pallet = 3 AND v.peso = 7 AND (ROWNUM = 1 OR :todos = 1)",
         {flt("todos", 0)},
         {"789"}},
        {"ROWNUM < 3 takes the first two rows, then sorts them",
         "SELECT id_lote_entrada FROM zefra_pcp.lote_entrada WHERE ROWNUM < 3 ORDER BY peso",
         {},
         {"2", "1"}},
        {"a sorted first row of a correlated sub-query, for each row",
         "SELECT p.id_pallet, (SELECT l.numero_caixa FROM zefra_pcp.lote_entrada l WHERE l.id_pallet = p.id_pallet "
         "AND l.peso < 10 AND ROWNUM = 1 ORDER BY l.peso) caixa FROM zefra_pcp.pallet p ORDER BY p.id_pallet",
         {},
         {"1|456", "2|~", "3|789"}},
        {"a sub-select with a LIMIT of its own under a counter",
         "SELECT n FROM (SELECT id_lote_entrada n FROM zefra_pcp.lote_entrada WHERE ROWNUM <= 2) WHERE ROWNUM = 1 OR :todos = 1",
         {flt("todos", 1)},
         {"1", "2"}},
        {"a sorted sub-select with a ROWNUM of its own under a counter",
         "SELECT n FROM (SELECT id_lote_entrada n FROM zefra_pcp.lote_entrada WHERE ROWNUM <= 2 ORDER BY peso) "
         "WHERE ROWNUM = 1 OR :todos = 1",
         {flt("todos", 1)},
         {"2", "1"}},
    };
    expectRows(cases);

    // A view is read by many statements: every reading gives its row.
    q("CREATE VIEW zefra_pcp.v_primeira AS SELECT numero_caixa FROM zefra_pcp.lote_entrada WHERE ROWNUM <= 1 ORDER BY peso");
    // The same text is run twice on purpose: a row counter that kept its value after the first
    // reading would leave the second one empty. Which box comes back is not checked, only that
    // there is one and that both readings agree.
    const QStringList primeira = rowsText(q("SELECT * FROM zefra_pcp.v_primeira"));
    EXPECT_EQ(primeira.size(), 1);
    EXPECT_EQ(rowsText(q("SELECT * FROM zefra_pcp.v_primeira")), primeira);
}

// At namespace scope the object is constructed during static initialization, before a test runs.
// The name is given in upper case while the statement calls it in lower case, so the lookup has to
// ignore case.
const plantdb::RegisterRoutine dobro(QStringLiteral("ZEFRA_TEST.PKG_T.DOBRO"), plantdb::RoutineKind::Function,
                                     [](plantdb::CallContext&, std::vector<QVariant>& args) {
                                         // The first argument is at index 0, and at() throws if
                                         // the call passed none. With 21 bound to :1 the result is
                                         // 42.
                                         return QVariant(args.at(0).toDouble() * 2);
                                     });
// Called without parentheses and without arguments, so the engine must recognise the bare dotted
// name as a function rather than a column. Its value 1 matches the id of exactly one box, hence
// the expected count of 1. Row 0 can be read directly because dual has one row.
const plantdb::RegisterRoutine um(QStringLiteral("ZEFRA_TEST.PKG_T.UM"), plantdb::RoutineKind::Function,
                                  [](plantdb::CallContext& ctx, std::vector<QVariant>&) {
                                      // Stored code runs SQL of its own on the caller's connection.
                                      return ctx.connection.execute(QStringLiteral("SELECT 1 FROM dual")).rows[0][0];
                                  });
// The return type is spelled out because the body has no return statement, and the lambda would
// otherwise be deduced to return void.
const plantdb::RegisterRoutine
    falha(QStringLiteral("ZEFRA_TEST.PKG_T.FALHA"), plantdb::RoutineKind::Function,
          [](plantdb::CallContext& ctx, std::vector<QVariant>&) -> QVariant {
              // Written before the throw so that there is something to undo. Row 99 must not be
              // found afterwards.
              ctx.connection.execute(QStringLiteral("INSERT INTO zefra_fin.cliente VALUES (99, 'X')"));
              // The message and the number are passed separately, and the test checks that both
              // reach the caller unchanged.
              throw plantdb::DatabaseError(QStringLiteral("ORA-20001: Pallet encerrado"), 20001);
          });

// Like StatementCase but with a single expected value. Only the first row is looked at even when a
// statement gives several, which lets the two NULL ordering cases check simply which row leads.
struct TrapCase {
    const char* what;
    const char* sql;
    std::vector<BindValue> binds;
    QString expected; // the first column of the single row, "~" for NULL
};

// These are places where the same text means something else to SQLite. There 5/2 is the integer 2,
// and 3 * 5 / 2 - 1 / 4 would be 7 - 0 = 7 instead of 7.5 - 0.25 = 7.25. A NULL operand makes a
// whole || chain NULL, LIKE ignores the case of ASCII letters, and '' is not NULL. As a binary
// double, 2.675 lies slightly below that value, so it rounds to 2.67 unless the rounding is
// decimal.
TEST_F(PlantDb, OracleSemanticsWhereSqliteDiffers)
{
    // Some values need a short calculation. The mask '9999' has four digits plus a place for the
    // sign, so an overflow prints five '#'. 0.99999 of a day is 86399.136 seconds, which shows as
    // 23:59:59. Doubling the weights gives 41, 39.5 and 10, and two of these are not above the
    // bound text "39.5". For nvl(id_pallet, 0) the boxes give 1, 0 and 1, so two equal "1" and one
    // is below it, which holds only if the text is compared as a number.
    const std::vector<TrapCase> cases = {
        {"'' is NULL", "select count(*) from dual where '' is null", {}, "1"},
        {"bound empty text is NULL", "select nvl(:x, 'null') from dual", {text("x", "")}, "null"},
        {"a control character in a literal beside JOIN conditions",
         "select count(*) from zefra_pcp.lote_entrada l join (select '\x01' x from dual) d on d.x <> l.numero_caixa "
         "join zefra_pcp.pallet p on p.id_pallet = l.id_pallet",
         {},
         "2"},
        {"exact division", "select 5/2 from dual", {}, "2.5"},
        {"division inside a product", "select 3 * 5 / 2 - 1 / 4 from dual", {}, "7.25"},
        {"LIKE is case-sensitive", "select count(*) from zefra_ven.produto where descricao like 'pic%'", {}, "0"},
        {"UPPER of accented letters",
         "select upper(descricao) from zefra_ven.produto where sequencial_produto = 11",
         {},
         "AÇÃO ESPECIAL"},
        {"LOWER of accented letters", "select lower('AÇÃO') from dual", {}, "ação"},
        {"DECODE matches NULL to NULL", "select decode(null, null, 'y', 'n') from dual", {}, "y"},
        {"|| skips NULL", "select 'a' || null || 'b' from dual", {}, "ab"},
        {"|| of NULLs is NULL", "select nvl(null || '', 'z') from dual", {}, "z"},
        {"|| prints numbers as Oracle does",
         "select 'p' || 0.5 || '/' || 2.0 || '/' || (10/4) from dual",
         {},
         "p.5/2/2.5"},
        {"|| joined to a CASE whose branches hold ||",
         "SELECT 'I' || CASE WHEN 1 < 2 THEN 'sum' ELSE 'a' || 'c' END FROM DUAL",
         {},
         "Isum"},
        {"|| over nested CASE, DECODE, a sub-query and parentheses",
         "select 'a' || case 1 when 1 then case when 'x' || 'y' = 'xy' then 'b' || null end end || decode(1, 1, 'c' || 'd') "
         "|| (select 'e' || 'f' from dual) || ('g' || 1.5) from dual",
         {},
         "abcdefg1.5"},
        {"|| binds tighter than an alias",
         "select id_lote_entrada || '-' || numero_caixa caixa from zefra_pcp.lote_entrada where id_lote_entrada = 3",
         {},
         "3-456"},
        {"NULLs first going down", "select id_pallet from zefra_pcp.lote_entrada order by id_pallet desc", {}, "~"},
        {"NULLs last going up", "select nvl(id_pallet, -1) from zefra_pcp.lote_entrada order by id_pallet", {}, "1"},
        {"a whole float bound against a text column",
         "select count(*) from zefra_pcp.lote_entrada where numero_caixa = :n",
         {flt("n", 456)},
         "1"},
        {"text bound against a number column",
         "select count(*) from zefra_pcp.lote_entrada where id_lote_entrada = :n",
         {text("n", "3")},
         "1"},
        {"SUBSTR from position 0", "select substr('abcdef', 0, 2) from dual", {}, "ab"},
        {"SUBSTR from the end", "select substr('abcdef', -3) from dual", {}, "def"},
        {"SUBSTR past the end is NULL", "select nvl(substr('abc', 5), 'null') from dual", {}, "null"},
        {"LPAD of a number", "select lpad(5, 3, '0') from dual", {}, "005"},
        {"LPAD truncates", "select lpad('abcdef', 3) from dual", {}, "abc"},
        {"TRIM of a number", "select trim(123) || 'x' from dual", {}, "123x"},
        {"sign blank of a number mask", "select to_char(123, '00000000') from dual", {}, " 00000123"},
        {"negative with a number mask", "select to_char(-123, '00000000') from dual", {}, "-00000123"},
        {"FM mask keeps its zeros", "select to_char(1234.5, 'FM9999.00') from dual", {}, "1234.50"},
        {"mask overflow", "select to_char(123456, '9999') from dual", {}, "#####"},
        {"text of a fraction", "select to_char(0.5) from dual", {}, ".5"},
        {"ROUND is decimal", "select round(2.675, 2) from dual", {}, "2.68"},
        {"TRUNC of a number", "select trunc(-2.7) from dual", {}, "-2"},
        {"date - date is days",
         "select to_date('17/12/2024 12:00','DD/MM/YYYY HH24:MI') - to_date('16/12/2024','DD/MM/YYYY') from dual",
         {},
         "1.5"},
        {"trunc(date) + 0.99999 closes the day",
         "select to_char(trunc(to_date('17/12/2024 08:00','DD/MM/YYYY HH24:MI')) + 0.99999, 'HH24:MI:SS') from dual",
         {},
         "23:59:59"},
        {"TRUNC of a date to the month",
         "select to_char(trunc(to_date('17/12/2024','DD/MM/YYYY'), 'MM'), 'DD/MM/YYYY') from dual",
         {},
         "01/12/2024"},
        {"ADD_MONTHS keeps the month's end",
         "select to_char(add_months(to_date('30/11/2024','DD/MM/YYYY'), 1), 'DD/MM/YYYY') from dual",
         {},
         "31/12/2024"},
        {"a date column compared with bound text",
         "select count(*) from zefra_pcp.lote_entrada where data_producao = :d",
         {text("d", "17/12/2024")},
         "2"},
        {"BETWEEN dates",
         "select count(*) from zefra_pcp.lote_entrada where data_producao between :a and :b",
         {text("a", "16/12/2024"), text("b", "16/12/2024 23:59:59")},
         "1"},
        {"NVL of dates is a date",
         "select to_char(nvl(null, data_producao), 'YYYY') from zefra_pcp.lote_entrada where id_lote_entrada = 1",
         {},
         "2024"},
        {"UPPER of a date is its text in the session's date format",
         "select upper(data_producao) from zefra_pcp.lote_entrada where id_lote_entrada = 1",
         {},
         "16/12/2024"},
        {"LOWER of a date column of a sub-query",
         "select count(*) from (select data_producao \"Data\" from zefra_pcp.lote_entrada) where lower(\"Data\") like :t",
         {text("t", "%17/12%")},
         "2"},
        {"a date on the left of LIKE",
         "select count(*) from zefra_pcp.lote_entrada where data_producao like '16/12%'",
         {},
         "1"},
        {"a date in ||",
         "select 'd:' || data_producao from zefra_pcp.lote_entrada where id_lote_entrada = 2",
         {},
         "d:17/12/2024"},
        {"SUBSTR and LENGTH of a date",
         "select substr(data_producao, 4, 2) || '/' || length(data_producao) from zefra_pcp.lote_entrada "
         "where id_lote_entrada = 1",
         {},
         "12/10"},
        {"a computed number of a sub-query equal to bound text",
         "select count(*) from (select nvl(id_pallet, 0) p from zefra_pcp.lote_entrada) where p = :v",
         {text("v", "1")},
         "2"},
        {"a computed number of a sub-query below bound text",
         "select count(*) from (select nvl(id_pallet, 0) p from zefra_pcp.lote_entrada) where p < :v",
         {text("v", "1")},
         "1"},
        {"bound text on the left of a computed number",
         "select count(*) from (select peso * 2 dobro from zefra_pcp.lote_entrada) where :v >= dobro",
         {text("v", "39.5")},
         "2"},
        {"a computed number equal to a text literal",
         "select count(*) from (select sum(peso) total from zefra_pcp.lote_entrada) where total = '45.25'",
         {},
         "1"},
        {"a number on the left of LIKE as Oracle writes it",
         "select count(*) from (select tara_total / 2.5 f from zefra_pcp.lote_entrada where id_lote_entrada = 3) "
         "where f like '.2'",
         {},
         "1"},
        {"text that is no number equals no computed number, as with a NUMBER column",
         "select count(*) from (select nvl(id_pallet, 0) p from zefra_pcp.lote_entrada) where p = :v or p = 'x1'",
         {text("v", "abc")},
         "0"},
        {"NVL of a text column stays text",
         "select count(*) from zefra_pcp.lote_entrada where nvl(numero_caixa, 0) = :v",
         {text("v", "abc")},
         "0"},
        {"GREATEST", "select greatest(3, 7, 5) from dual", {}, "7"},
        {"MOD by zero", "select mod(7, 0) from dual", {}, "7"},
        {"INSTR", "select instr('a-b-c', '-', 1, 2) from dual", {}, "4"},
        {"repeated bind names share one value", "select :a + :A from dual", {integer("a", 2)}, "4"},
        {"USER as a default", "select usuario from zefra_pcp.lote_entrada where id_lote_entrada = 1", {}, "ZEFRA"},
        {"SYSDATE as a default", "select count(*) from zefra_pcp.pallet where data_abertura > sysdate - 1", {}, "2"},
        {"comment glued to a keyword",
         "update/*prg #8214*/ zefra_pcp.lote_entrada set peso = peso where numero_caixa = '999'",
         {},
         QString()},
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept inside the loop so that a refused statement is reported under its own trace and the
        // next case still runs.
        try {
            const ResultSet rs = q(QString::fromUtf8(c.sql), c.binds);
            // A null QString marks a statement that returns no result set, which is different from
            // "~", a row holding NULL. The update matches no box, so all that is checked is that
            // it was accepted despite the comment glued to its first word, and was not taken for a
            // query.
            if (c.expected.isNull()) {
                EXPECT_FALSE(rs.isQuery());
                continue;
            }
            const QStringList rows = rowsText(rs);
            // first() below needs at least one row. Unlike EXPECT, this leaves the whole test, so
            // the cases after an empty result are not run.
            ASSERT_FALSE(rows.isEmpty());
            // Takes the text before the first '|', that is the first cell, so further columns in a
            // statement are ignored.
            EXPECT_EQ(rows.first().section(QLatin1Char('|'), 0, 0), c.expected)
                << fx.db().engine().translated(QString::fromUtf8(c.sql)).toStdString();
        } catch (const plantdb::DatabaseError& e) {
            ADD_FAILURE() << e.text().toStdString();
        }
    }
}

TEST_F(PlantDb, ResultColumnsCarryOracleNamesAndTypes)
{
    // The columns are chosen for their naming and typing rules. An unquoted name comes back in
    // upper case, a quoted one keeps its spelling, and the second x becomes X_1 so that names stay
    // distinct. A date plus or minus a number is still a date, but one date minus another is a
    // number of days and so is Float.
    const ResultSet rs
        = q("select l.numero_caixa, l.data_producao, trunc(l.data_producao) dia, l.peso \"Peso\", "
            "count(*) over () total, 1 x, 2 x, sysdate + 1 amanha, l.data_producao - 1 ontem, "
            "l.data_producao - l.data_producao dif from zefra_pcp.lote_entrada l where id_lote_entrada = 1");
    std::vector<std::pair<QString, ColumnType>> expected
        = {{"NUMERO_CAIXA", ColumnType::Text}, {"DATA_PRODUCAO", ColumnType::Date}, {"DIA", ColumnType::Date},
           {"Peso", ColumnType::Float},        {"TOTAL", ColumnType::Float},        {"X", ColumnType::Float},
           {"X_1", ColumnType::Float},         {"AMANHA", ColumnType::Date},        {"ONTEM", ColumnType::Date},
           {"DIF", ColumnType::Float}};
    // The loop indexes both lists with the same i, so a different length has to stop the test
    // here.
    ASSERT_EQ(rs.columns.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rs.columns[i].name, expected[i].first) << i;
        EXPECT_EQ(rs.columns[i].type, expected[i].second) << i;
    }
    // Besides the declared type, the value itself must be a real date with its time of day and not
    // just text that looks like one.
    EXPECT_EQ(rs.rows[0][1].toDateTime(), QDateTime(QDate(2024, 12, 16), QTime(10, 30)));
    EXPECT_EQ(rs.rows[0][3].toDouble(), 20.5);
    // SELECT * reports the table's names in upper case.
    const ResultSet star = q("select * from zefra_ven.linha where sequencial_linha = 1");
    // Stops the test before columns 0 and 1 are read if the star expanded to a different number of
    // columns.
    ASSERT_EQ(star.columns.size(), 2u);
    EXPECT_EQ(star.columns[0].name, "SEQUENCIAL_LINHA");
    EXPECT_EQ(star.columns[1].name, "ORIGEM");
}

TEST_F(PlantDb, BoundDatesAndIdListRoundTrip)
{
    // Hours, minutes and seconds are all non-zero so that a binding which dropped or rounded the
    // time would show up.
    const QDateTime when(QDate(2024, 12, 17), QTime(6, 45, 10));
    // The line breaks and loose blanks inside the statement are part of what is tested, as is DATA
    // used as a column name.
    q("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )",
      {integer("CHAVE", 4), BindValue{"DADOS", BindType::Date, when}});
    // Text converted by the database to the column's type, as the id-list writer relies on.
    q("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )",
      {integer("CHAVE", 0), text("DADOS", "2")});
    // Bound as text without a time, so the conversion for the DATE column must use day/month/year
    // order and give midnight, which is read back below.
    q("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )",
      {integer("CHAVE", 5), text("DADOS", "18/12/2024")});
    EXPECT_EQ(one("SELECT DATA FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 4").toDateTime(), when);
    EXPECT_EQ(one("SELECT DATA FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 5").toDateTime(),
              QDateTime(QDate(2024, 12, 18), QTime(0, 0)));
    // NUMERO was bound as the text "2". It has to be stored as a number to match id_pallet, and
    // then pallet 2 is the one hit.
    EXPECT_EQ(
        one("SELECT count(*) FROM zefra_pcp.pallet WHERE id_pallet IN (SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0)")
            .toInt(),
        1);
    // Oracle allows DELETE without FROM. The statement removes the row with CHAVE 0 and leaves
    // those with 4 and 5, hence the count of 2.
    q("DELETE ZEFRA.CLAUSULA_IN WHERE CHAVE = :Chave", {integer("Chave", 0)});
    EXPECT_EQ(one("SELECT count(*) FROM ZEFRA.CLAUSULA_IN").toInt(), 2);
}

TEST_F(PlantDb, ConstructsItCannotTakeAreRefusedByName)
{
    // Each pair holds a statement and a text that its error must contain. Unsupported constructs
    // are named in words, while an unknown table, an unknown column and a missing bind value carry
    // the Oracle error number. The last statement fails because q is called here without binds.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"select level from dual connect by level < 3", "CONNECT BY"},
        {"merge into zefra_ven.linha l using dual on (1 = 1) when matched then update set origem = 'X'", "MERGE"},
        {"create trigger zefra.trg before insert on zefra_ven.linha begin null; end;", "CREATE TRIGGER"},
        {"select * from zefra_ven.nao_existe", "ORA-00942"},
        {"select nao_existe from zefra_ven.linha", "ORA-00904"},
        {"select :a from dual", "ORA-01008"},
    };
    for (const auto& [sql, name] : cases) {
        try {
            q(QString::fromUtf8(sql));
            // Reached only when the statement did not throw, so silent acceptance counts as a
            // failure.
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const plantdb::DatabaseError& e) {
            // Looks for the text anywhere in the message, which leaves the rest of the wording
            // free to change.
            EXPECT_TRUE(e.text().contains(QLatin1String(name))) << e.text().toStdString();
        }
    }
}

// The function writes before it fails: called from DML (a query may not write at all), its
// error keeps its text and its write goes with the statement that called it.
TEST_F(PlantDb, StoredFunctionErrorsKeepTheirTextAndUndoTheirWrites)
{
    // Two writes are at stake: row 99, inserted by the function itself, and row 97, which the
    // outer insert would add from the function's result. A single failure must leave neither.
    const QString chama = QStringLiteral("insert into zefra_fin.cliente select 97, zefra_test.pkg_t.falha() from dual");
    try {
        q(chama);
        ADD_FAILURE() << "no error";
    } catch (const plantdb::DatabaseError& e) {
        // Compared as a whole, so nothing may be put before or after the message the function
        // threw.
        EXPECT_EQ(e.text(), "ORA-20001: Pallet encerrado");
        EXPECT_EQ(e.code(), 20001);
    }
    // Checked with no transaction opened by the test, so the failed statement must have cleaned up
    // by itself without a rollback call.
    EXPECT_EQ(one("select count(*) from zefra_fin.cliente where codigo_cliente in (97, 99)").toInt(), 0);
    // The same failure now happens inside an open transaction that already holds row 98. The
    // failed statement may undo only its own work and must leave the transaction open, so that the
    // commit still has something to keep.
    fx.db().beginTransaction();
    q("INSERT INTO zefra_fin.cliente VALUES (98, 'Y')");
    EXPECT_THROW(q(chama), plantdb::DatabaseError);
    fx.db().commit();
    // Only row 98 remains, so the count is 1. A result of 0 would mean that the failure had rolled
    // back the whole transaction, and 2 that the function's row 99 had survived.
    EXPECT_EQ(one("select count(*) from zefra_fin.cliente where codigo_cliente in (97, 98, 99)").toInt(), 1);
}

} // namespace
