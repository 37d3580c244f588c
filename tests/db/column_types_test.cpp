// What the plant's columns accept, written through the client layer as the screens write: every
// way a value reaches a column (literal, bind, expression, block, stored routine) is held to the
// column's type, and a refused statement leaves the rows as they were.

#include "platform/db/Query.h"
#include "platform/plantdb/StoredObjects.h"
#include "support/PlantDbFixture.h"
#include "support/PrintTo.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A namespace-scope object, so the routine is registered before any test runs. It stands for
// stored code that writes to the table: the cases call it from a block, in lower case, to show
// that this road meets the same column rules.
const plantdb::RegisterRoutine
    gravaPeso(QStringLiteral("ZEFRA_TST.PKG_TIPOS.GRAVA_PESO"), plantdb::RoutineKind::Procedure,
              [](plantdb::CallContext& ctx, std::vector<QVariant>& args) {
                  // The argument is passed on as text, unconverted, so ' 3.5' or 'abc' is accepted
                  // or refused by the peso column and not by the routine.
                  ctx.connection.execute(QStringLiteral("UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1"),
                                         {{QStringLiteral("p"), plantdb::BindType::Text, args.at(0)}});
                  return QVariant();
              });

// Sets one small table with a column for each kind of rule against statements run through
// db::Query. Set-up SQL goes through `fx` and the tested statements through `session`; both reach
// the same connection because `database` adopts the fixture's handle. Tests call resetRows first,
// since SetUp creates the table empty.
class ColumnTypes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The limits are kept small so that short values cross them: fator holds three integer
        // digits and two decimals, nome five characters, flag one. livre has no precision or scale
        // and so takes numbers unrounded.
        fx.sql("CREATE TABLE zefra_pcp.tipos (id NUMBER(5) PRIMARY KEY, peso NUMBER(10,3), caixas NUMBER(10), "
               "fator NUMBER(5,2), inteiro INTEGER, livre NUMBER, nome VARCHAR2(5), flag CHAR(1), "
               "obrigatorio VARCHAR2(10) NOT NULL, dia DATE)");
        database.adoptHandle(&fx.db());
    }
    // The connection belongs to `fx`, so `database` only lets go of it, before the members are
    // destroyed.
    void TearDown() override { database.detachHandle(); }

    // Restores two known rows. Columns not named here stay NULL, which is why expectations on
    // fator, livre, inteiro or dia show ~ for an untouched row.
    void resetRows()
    {
        fx.sql("DELETE FROM zefra_pcp.tipos");
        fx.sql("INSERT INTO zefra_pcp.tipos (id, peso, caixas, nome, obrigatorio) VALUES (1, 10, 4, 'abc', 'x')");
        fx.sql("INSERT INTO zefra_pcp.tipos (id, peso, caixas, nome, obrigatorio) VALUES (2, 20, 5, 'de', 'y')");
    }

    // The column over every row, in id order: numbers plain, text quoted, NULL as ~.
    QString column(const QString& expression)
    {
        // The expression is pasted into the SELECT, so a case may read a computation such as peso
        // * 2 or a TO_CHAR and not just a column. Ordering by id fixes the place of each row in
        // the joined text.
        db::Query q(session, QStringLiteral("Data_Base"));
        q.setSql(QStringLiteral("SELECT ") + expression + QStringLiteral(" FROM zefra_pcp.tipos ORDER BY id"));
        q.open();
        QStringList cells;
        for (const auto& row : q.rows()) {
            const QVariant& v = row[0];
            // NULL is tested before the type, because a null QVariant can still carry a number or
            // text type and would then print as 0 or ''.
            if (v.isNull())
                cells << QStringLiteral("~");
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double)
                cells << QString::number(v.toDouble(), 'g', 15);
            else
                cells << QLatin1Char('\'') + v.toString() + QLatin1Char('\'');
        }
        return cells.join(QLatin1Char(','));
    }

    // Declared before `database`, which is built on it and must be destroyed before it.
    db::Session session;
    plantdb::test::PlantDbFixture fx{plantdb::test::PlantDbFixture::Options{false, false}};
    db::Database database{session};
};

using Bind = std::function<void(db::Query&)>;

// The three makers return a step to be run later on a query, so a case can list its binds as data.
// `name` is captured as a bare pointer and must outlive the step, which the string literals used
// here do.
Bind text(const char* name, const QString& v)
{
    return [=](db::Query& q) { q.paramByName(QString::fromLatin1(name)).setAsString(v); };
}
// Whole numbers are bound as floating point too, including the id in a WHERE clause.
Bind number(const char* name, double v)
{
    return [=](db::Query& q) { q.paramByName(QString::fromLatin1(name)).setAsFloat(v); };
}
// Binds a real date-time, so the target column decides whether it is stored as a date or printed
// as text.
Bind date(const char* name, const QDateTime& v)
{
    return [=](db::Query& q) { q.paramByName(QString::fromLatin1(name)).setAsDateTime(v); };
}

// `expected` has two meanings, told apart by its first characters: "ORA-" marks an error prefix,
// anything else the output of column(). They cannot clash, since column() starts a text with a
// quote and a number with a digit, sign or point.
struct TypeCase {
    const char* what;
    const char* sql;
    std::vector<Bind> binds;
    const char* read; // the column read back after the statement
    QString expected; // the column's values, or the start of the error's text
};

TEST_F(ColumnTypes, ValuesAreConvertedRoundedOrRefusedAsTheColumnsDeclare)
{
    // The time of day is there on purpose: the DATE column must keep 10:30, while a text column
    // receives only 17/12/2024.
    const QDateTime when(QDate(2024, 12, 17), QTime(10, 30));
    // Rounding comes before the precision check. For NUMBER(5,2), 999.994 becomes 999.99 and fits,
    // but 999.995 becomes 1000.00, whose four integer digits exceed 5 - 2 = 3. Halves go away from
    // zero, so 2.5 gives 3, -2.5 gives -3 and 7.0005 gives 7.001. A number going into a text
    // column is printed first and then measured: 12345.6 takes 7 characters where nome has 5. In
    // the copied rows 10 / 7 and 20 / 7 end as 1.429 and 2.857, listed after the originals because
    // their ids are 11 and 12.
    const std::vector<TypeCase> cases = {
        // NUMBER(p,s): text converts, the value is rounded to the scale
        {"bound text with a point",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {text("p", "12.5")},
         "peso",
         "12.5,20"},
        {"bound text with blanks around",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {text("p", " 12.5 ")},
         "peso",
         "12.5,20"},
        {"bound text with a comma",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {text("p", "12,5")},
         "peso",
         "ORA-01722"},
        {"bound letters into a number",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {text("p", "abc")},
         "peso",
         "ORA-01722"},
        {"an exponent without digits",
         "UPDATE zefra_pcp.tipos SET livre = '1e' WHERE id = 1",
         {},
         "livre",
         "ORA-01722"},
        {"an exponent", "UPDATE zefra_pcp.tipos SET livre = '1e3' WHERE id = 1", {}, "livre", "1000,~"},
        {"rounded to three decimals",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {number("p", 1.23456)},
         "peso",
         "1.235,20"},
        {"NUMBER(10) rounds half away from zero",
         "UPDATE zefra_pcp.tipos SET caixas = :c",
         {number("c", 2.5)},
         "caixas",
         "3,3"},
        {"negative halves too", "UPDATE zefra_pcp.tipos SET caixas = -2.5 WHERE id = 2", {}, "caixas", "4,-3"},
        {"INTEGER rounds", "UPDATE zefra_pcp.tipos SET inteiro = '7.6' WHERE id = 1", {}, "inteiro", "8,~"},
        {"computed values are rounded", "UPDATE zefra_pcp.tipos SET peso = peso / 3", {}, "peso", "3.333,6.667"},
        {"stored numbers compute as numbers",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 1",
         {text("p", "12.5")},
         "peso * 2",
         "25,40"},
        // precision: integer digits beyond p - s are refused, after rounding
        {"NUMBER(5,2) takes 999.994",
         "UPDATE zefra_pcp.tipos SET fator = 999.994 WHERE id = 1",
         {},
         "fator",
         "999.99,~"},
        {"NUMBER(5,2) refuses 999.995",
         "UPDATE zefra_pcp.tipos SET fator = 999.995 WHERE id = 1",
         {},
         "fator",
         "ORA-01438: value larger than specified precision allowed for this column (\"ZEFRA_PCP\".\"TIPOS\".\"FATOR\")"},
        {"NUMBER(5,2) refuses 1000",
         "INSERT INTO zefra_pcp.tipos (id, fator, obrigatorio) VALUES (3, :f, 'z')",
         {number("f", 1000)},
         "fator",
         "ORA-01438"},
        // VARCHAR2(n) and CHAR(n)
        {"text as long as the column",
         "UPDATE zefra_pcp.tipos SET nome = :n WHERE id = 1",
         {text("n", "abcde")},
         "nome",
         "'abcde','de'"},
        {"letters, not bytes, are counted",
         "UPDATE zefra_pcp.tipos SET nome = 'ação!' WHERE id = 1",
         {},
         "nome",
         "'ação!','de'"},
        {"longer text names the column",
         "UPDATE zefra_pcp.tipos SET nome = :n WHERE id = 1",
         {text("n", "abcdef")},
         "nome",
         "ORA-12899: value too large for column \"ZEFRA_PCP\".\"TIPOS\".\"NOME\" (actual: 6, maximum: 5)"},
        {"CHAR(1) holds one", "UPDATE zefra_pcp.tipos SET flag = 'SN'", {}, "flag", "ORA-12899"},
        {"a number is printed as the database prints it",
         "UPDATE zefra_pcp.tipos SET nome = 0.5 WHERE id = 1",
         {},
         "nome",
         "'.5','de'"},
        {"a bound number too",
         "UPDATE zefra_pcp.tipos SET nome = :n WHERE id = 1",
         {number("n", 12)},
         "nome",
         "'12','de'"},
        {"a printed number may not fit",
         "UPDATE zefra_pcp.tipos SET nome = 12345.6 WHERE id = 1",
         {},
         "nome",
         "ORA-12899"},
        {"a date is printed in the session's form",
         "UPDATE zefra_pcp.tipos SET obrigatorio = TO_DATE('17/12/2024 10:30', 'DD/MM/YYYY HH24:MI') WHERE id = 1",
         {},
         "obrigatorio",
         "'17/12/2024','y'"},
        {"a bound date too",
         "UPDATE zefra_pcp.tipos SET obrigatorio = :d WHERE id = 1",
         {date("d", when)},
         "obrigatorio",
         "'17/12/2024','y'"},
        {"a date column still takes bound dates",
         "UPDATE zefra_pcp.tipos SET dia = :d WHERE id = 1",
         {date("d", when)},
         "TO_CHAR(dia, 'DD/MM/YYYY HH24:MI')",
         "'17/12/2024 10:30',~"},
        // NOT NULL: an empty text is NULL
        {"empty literal into NOT NULL",
         "UPDATE zefra_pcp.tipos SET obrigatorio = '' WHERE id = 1",
         {},
         "obrigatorio",
         "ORA-01400: cannot insert NULL into (\"ZEFRA_PCP\".\"TIPOS\".\"OBRIGATORIO\")"},
        {"empty bound text into NOT NULL",
         "INSERT INTO zefra_pcp.tipos (id, obrigatorio) VALUES (3, :o)",
         {text("o", "")},
         "obrigatorio",
         "ORA-01400: cannot insert NULL into (\"ZEFRA_PCP\".\"TIPOS\".\"OBRIGATORIO\")"},
        {"an empty computed text into NOT NULL",
         "UPDATE zefra_pcp.tipos SET obrigatorio = TRIM('  ')",
         {},
         "obrigatorio",
         "ORA-01400"},
        {"a NOT NULL column left out", "INSERT INTO zefra_pcp.tipos (id) VALUES (3)", {}, "obrigatorio", "ORA-01400"},
        // one refused row refuses the statement
        {"the second row does not fit", "UPDATE zefra_pcp.tipos SET nome = nome || 'xyz'", {}, "nome", "ORA-12899"},
        {"rows copied by a query are held too",
         "INSERT INTO zefra_pcp.tipos (id, nome, obrigatorio) SELECT id + 10, nome || 'xyz', obrigatorio FROM zefra_pcp.tipos",
         {},
         "nome",
         "ORA-12899"},
        {"rows copied by a query are converted",
         "INSERT INTO zefra_pcp.tipos (id, peso, obrigatorio) SELECT id + 10, TO_CHAR(peso / 7), nome FROM zefra_pcp.tipos",
         {},
         "peso",
         "10,20,1.429,2.857"},
        // blocks and stored code write through the same columns
        {"a block writing text to a number column",
         "DECLARE v VARCHAR2(10) := '7,5'; BEGIN UPDATE zefra_pcp.tipos SET peso = v WHERE id = 1; END;",
         {},
         "peso",
         "ORA-01722"},
        {"a block's bound value is rounded",
         "BEGIN UPDATE zefra_pcp.tipos SET peso = :p WHERE id = 2; END;",
         {text("p", "7.0005")},
         "peso",
         "10,7.001"},
        {"a stored routine writing text to a number column",
         "BEGIN zefra_tst.pkg_tipos.grava_peso('abc'); END;",
         {},
         "peso",
         "ORA-01722"},
        {"a stored routine's text that is a number",
         "BEGIN zefra_tst.pkg_tipos.grava_peso(' 3.5'); END;",
         {},
         "peso",
         "3.5,20"},
        // a parameter the statement uses and nobody set
        {"an unbound parameter",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = :id",
         {number("id", 1)},
         "peso",
         "ORA-01008: not all variables bound"},
        {"a parameter set to NULL is bound",
         "UPDATE zefra_pcp.tipos SET peso = :p WHERE id = :id",
         {number("id", 1), [](db::Query& q) { q.paramByName(QStringLiteral("p")).clear(); }},
         "peso",
         "~,20"},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the same two rows, so the order of the table does not matter and
        // a case can be added anywhere.
        resetRows();
        const QString read = QString::fromUtf8(c.read);
        // Read through the same expression as the final check, so a refused statement can be
        // compared with what the rows held just before it.
        const QString before = column(read);
        db::Query q(session, QStringLiteral("Data_Base"));
        q.setSql(QString::fromUtf8(c.sql));
        QString error;
        // The binds run after setSql because they look parameters up by name in that statement.
        // Only DatabaseError is caught: any other exception fails the test instead of passing for
        // a refusal.
        try {
            for (const Bind& b : c.binds)
                b(q);
            q.execSql();
        } catch (const plantdb::DatabaseError& e) {
            error = e.text();
        }
        if (c.expected.startsWith(QLatin1String("ORA-"))) {
            // Comparing the start lets a case give the bare code, such as ORA-12899, or the whole
            // text when the column name and sizes in it matter.
            EXPECT_TRUE(error.startsWith(c.expected)) << "error: " << error.toStdString();
            // Covers refused inserts as well, since an extra row would add a cell to the list.
            EXPECT_EQ(column(read), before) << "a refused statement changed the rows";
        } else {
            // Reported apart from the values, so an unexpected refusal shows the database's own
            // text and not just a wrong column.
            EXPECT_EQ(error, QString());
            EXPECT_EQ(column(read), c.expected);
        }
    }
}

// Separates the two scopes of undoing: the refused statement loses all its own changes, the
// transaction around it loses nothing.
TEST_F(ColumnTypes, ARefusedStatementInsideATransactionKeepsTheTransactionsEarlierWork)
{
    resetRows();
    database.startTransaction();
    db::Query q(session, QStringLiteral("Data_Base"));
    // Takes caixas from 4 and 5 to 5 and 6, the work that must survive the failure that follows.
    q.setSql(QStringLiteral("UPDATE zefra_pcp.tipos SET caixas = caixas + 1"));
    q.execSql();
    // Only row 1 is too long: 'abcxyz' has 6 characters for a limit of 5, while 'dexyz' has
    // exactly 5.
    q.setSql(QStringLiteral("UPDATE zefra_pcp.tipos SET nome = nome || 'xyz'"));
    EXPECT_THROW(q.execSql(), plantdb::DatabaseError);
    database.commit();
    // If the refusal had rolled back the transaction, this would read 4,5.
    EXPECT_EQ(column(QStringLiteral("caixas")), "5,6");
    // Row 2 would have fitted, so finding 'de' shows that the statement was undone as a whole and
    // not row by row.
    EXPECT_EQ(column(QStringLiteral("nome")), "'abc','de'");
}

// Guards against column rules remembered from an earlier statement.
TEST_F(ColumnTypes, RulesFollowTheSchemaWhenItChanges)
{
    resetRows();
    // Added after resetRows has already written to the table, so rules read at that time know
    // nothing of sigla and its limit of two characters.
    fx.sql("ALTER TABLE zefra_pcp.tipos ADD (sigla VARCHAR2(2))");
    db::Query q(session, QStringLiteral("Data_Base"));
    q.setSql(QStringLiteral("UPDATE zefra_pcp.tipos SET sigla = :s"));
    q.paramByName(QStringLiteral("s")).setAsString(QStringLiteral("abc"));
    EXPECT_THROW(q.execSql(), plantdb::DatabaseError);
    // The same query object is run again with only the value changed, which also shows that a
    // refusal leaves it usable.
    q.paramByName(QStringLiteral("s")).setAsString(QStringLiteral("ab"));
    q.execSql();
    // The statement has no WHERE, so both rows take the new value.
    EXPECT_EQ(column(QStringLiteral("sigla")), "'ab','ab'");
}

} // namespace
