// Anonymous blocks as the screens send them: what each leaves in the tables, or the error the
// caller gets, on a fresh plant database.

#include "PlsqlTestSupport.h"
#include "support/PlantDbFixture.h"

#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>

using namespace plsqltest;
using plantdb::BindValue;
using plantdb::CallContext;
using plantdb::RoutineKind;

namespace {

// A procedure with an OUT argument: dobra(n, out) sets out := n * 2.
const plantdb::RegisterRoutine dobra(QStringLiteral("ZEFRA_TST.PKG_TESTE.DOBRA"), RoutineKind::Procedure,
                                     [](CallContext&, std::vector<QVariant>& args) -> QVariant {
                                         // The result is written into the vector itself, which is
                                         // how an OUT argument gets back to the calling block; the
                                         // returned QVariant stays empty because a procedure has
                                         // no value. In the case that calls it, 21 arrives in
                                         // args[0], 42 is written to args[1], and the block's
                                         // UPDATE then stores that in PESO.
                                         args.at(1) = args.at(0).toDouble() * 2;
                                         return {};
                                     });
// The counter starts at 0. The case that adds 5 and expects exactly 5 relies on that start, so no
// other case may leave a different value in the session it runs on.
const plantdb::RegisterPackageVariable contador(QStringLiteral("ZEFRA_TST.PKG_TESTE.V_CONTADOR"),
                                                QStringLiteral("NUMBER"), 0);

// The result is compared as an ordered list, so the ORDER BY is part of the check and the column
// order fixes the places between the bars in each expected row.
const char* const kBoxes = "SELECT ID, NUMERO, PESO, OBS FROM ZEFRA_TST.CAIXA ORDER BY ID";
// What kBoxes returns straight after SetUp: each weight is ten times the id, and OBS was never
// inserted, so it reads as NULL. Cases whose block must be undone compare against this. It has to
// stay above kCases, which copies it during static initialization; defined below, it would be
// copied before it was constructed.
const QStringList kUntouched = {"1|C1|10|NULL", "2|C2|20|NULL", "3|C3|30|NULL"};

// The entries of kCases fill this by position, so a field added or moved here shifts the meaning
// of every entry. The char pointers refer to string literals, which live as long as the program,
// so the copies GoogleTest makes of a case stay valid.
struct BlockCase {
    const char* name;
    const char* block;
    // Names are given without the colon, and one entry serves each use of the name: the first case
    // binds id once and its block uses :id four times. Letter case does not matter either, since
    // QUANTIDADE_PECA fills :quantidade_peca.
    std::vector<BindValue> binds;
    // Run after the block whether or not an error was expected, so a failing case checks both its
    // message and what was undone.
    const char* query; // what the block must leave behind
    // One string for each row, with columns joined by a bar and a null shown as NULL. Numbers
    // carry no padding zeros: 1.25 * 2 stored in a NUMBER(10,3) column is expected as 2.5.
    QStringList rows;
    // Only the beginning is compared, so a case can give just the code, as "ORA-00001" does.
    // nullptr demands that there be no error at all; an empty string would accept any outcome,
    // because every text starts with it.
    const char* error; // the start of the error text the caller gets; nullptr: none
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the same namespace
// as BlockCase. Without it a failing case would be reported as the raw bytes of the struct instead
// of its name.
void PrintTo(const BlockCase& c, std::ostream* os)
{
    *os << c.name;
}

// Some results need working out. Boxes 2 and 3 weigh at least 20, so SQL%ROWCOUNT is 2 and box 1
// gets 'two'. REVERSE 1..2 appends 2 and then 1 to an empty OBS, giving 21, and the WHILE loop
// leaves at i = 4. The cursor loop adds 20 + 30 = 50; the last FETCH finds nothing, so v_id keeps
// 3 and the row count is 3. TO_CHAR(7, '000') keeps a leading blank for the sign, hence the space
// in 'padrão 007/1'.
const BlockCase kCases[] = {
    {"variables, DML with binds and SELECT INTO",
     "DECLARE\n"
     "  v_peso NUMBER(10,3) := :peso;\n"
     "  v_numero VARCHAR2(20);\n"
     "BEGIN\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO, PESO) VALUES (:id, 'C' || :id, v_peso * 2);\n"
     "  SELECT NUMERO INTO v_numero FROM ZEFRA_TST.CAIXA WHERE ID = :id;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = v_numero || '-ok' WHERE ID = :id;\n"
     "END;",
     {num("id", 4), num("peso", 1.25)},
     "SELECT ID, NUMERO, PESO, OBS FROM ZEFRA_TST.CAIXA WHERE ID = 4",
     {"4|C4|2.5|C4-ok"},
     nullptr},

    {"UPDATE, and INSERT when SQL%NOTFOUND: a new lot",
     "begin\n"
     "update zefra_tst.lote_peca\n"
     "set quantidade_peca = quantidade_peca + :quantidade_peca\n"
     "where id_caixa = :id_caixa\n"
     "and id_lote = :id_lote;\n"
     "if sql%notfound then\n"
     "insert into  zefra_tst.lote_peca\n"
     "(quantidade_peca ,\nid_lote_peca ,\nid_caixa ,\nid_lote )\nvalues\n"
     "(:quantidade_peca ,\n:id_lote_peca ,\n:id_caixa ,\n:id_lote ) ;\n"
     "end if;\n"
     "end;",
     {num("QUANTIDADE_PECA", 3), num("ID_LOTE_PECA", 50), num("ID_CAIXA", 1), num("ID_LOTE", 8)},
     "SELECT ID_LOTE_PECA, ID_CAIXA, ID_LOTE, QUANTIDADE_PECA FROM ZEFRA_TST.LOTE_PECA ORDER BY ID_LOTE_PECA",
     {"10|1|7|2", "50|1|8|3"},
     nullptr},

    {"UPDATE, and INSERT when SQL%NOTFOUND: a lot already there grows",
     "begin\n"
     "update zefra_tst.lote_peca set quantidade_peca = quantidade_peca + :quantidade_peca\n"
     "where id_caixa = :id_caixa and id_lote = :id_lote;\n"
     "if sql%notfound then\n"
     "insert into zefra_tst.lote_peca (quantidade_peca, id_lote_peca, id_caixa, id_lote)\n"
     "values (:quantidade_peca, :id_lote_peca, :id_caixa, :id_lote);\n"
     "end if;\n"
     "end;",
     {num("QUANTIDADE_PECA", 3), num("ID_LOTE_PECA", 51), num("ID_CAIXA", 1), num("ID_LOTE", 7)},
     "SELECT ID_LOTE_PECA, ID_CAIXA, ID_LOTE, QUANTIDADE_PECA FROM ZEFRA_TST.LOTE_PECA ORDER BY ID_LOTE_PECA",
     {"10|1|7|5"},
     nullptr},

    {"DELETE without FROM, and with an alias",
     "BEGIN\n  DELETE ZEFRA_TST.CAIXA WHERE ID = 1;\n  DELETE ZEFRA_TST.CAIXA c WHERE c.ID = :id;\nEND;",
     {num("id", 2)},
     kBoxes,
     {"3|C3|30|NULL"},
     nullptr},

    {"IF / ELSIF / ELSE on SQL%ROWCOUNT",
     "DECLARE n NUMBER;\n"
     "BEGIN\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x' WHERE PESO >= 20;\n"
     "  n := SQL%ROWCOUNT;\n"
     "  IF n = 1 THEN UPDATE ZEFRA_TST.CAIXA SET OBS = 'one' WHERE ID = 1;\n"
     "  ELSIF n = 2 THEN UPDATE ZEFRA_TST.CAIXA SET OBS = 'two' WHERE ID = 1;\n"
     "  ELSE UPDATE ZEFRA_TST.CAIXA SET OBS = 'many' WHERE ID = 1;\n"
     "  END IF;\n"
     "END;",
     {},
     kBoxes,
     {"1|C1|10|two", "2|C2|20|x", "3|C3|30|x"},
     nullptr},

    {"NO_DATA_FOUND caught by its handler",
     "DECLARE v VARCHAR2(20);\n"
     "BEGIN\n"
     "  SELECT NUMERO INTO v FROM ZEFRA_TST.CAIXA WHERE ID = 99;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'found' WHERE ID = 1;\n"
     "EXCEPTION\n"
     "  WHEN TOO_MANY_ROWS THEN UPDATE ZEFRA_TST.CAIXA SET OBS = 'many' WHERE ID = 1;\n"
     "  WHEN NO_DATA_FOUND THEN UPDATE ZEFRA_TST.CAIXA SET OBS = 'none' WHERE ID = 1;\n"
     "END;",
     {},
     "SELECT OBS FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"none"},
     nullptr},

    {"SELECT INTO of several rows reaches the caller, and the block leaves nothing",
     "DECLARE v VARCHAR2(20);\n"
     "BEGIN\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'touched';\n"
     "  SELECT NUMERO INTO v FROM ZEFRA_TST.CAIXA;\n"
     "END;",
     {},
     kBoxes,
     kUntouched,
     "ORA-01422: exact fetch returns more than requested number of rows"},

    {"a block that fails halfway leaves nothing behind",
     "BEGIN\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (10, 'C10');\n"
     "  UPDATE ZEFRA_TST.CAIXA SET PESO = PESO + 1;\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (1, 'again');\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'never';\n"
     "END;",
     {},
     kBoxes,
     kUntouched,
     "ORA-00001"},

    {"RAISE_APPLICATION_ERROR gives its text and undoes the block",
     "BEGIN\n"
     "  DELETE ZEFRA_TST.CAIXA WHERE ID = 1;\n"
     "  IF SQL%FOUND THEN\n"
     "    RAISE_APPLICATION_ERROR(-20001, 'Pallet encerrado!');\n"
     "  END IF;\n"
     "END;",
     {},
     kBoxes,
     kUntouched,
     "ORA-20001: Pallet encerrado!"},

    {"a handled error keeps the work done before it",
     "BEGIN\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (10, 'C10');\n"
     "  BEGIN\n"
     "    INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (1, 'again');\n"
     "  EXCEPTION WHEN DUP_VAL_ON_INDEX THEN\n"
     "    INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (11, 'C11');\n"
     "  END;\n"
     "END;",
     {},
     "SELECT ID FROM ZEFRA_TST.CAIXA ORDER BY ID",
     {"1", "2", "3", "10", "11"},
     nullptr},

    {"WHEN OTHERS THEN ... RAISE passes the original error on and undoes everything",
     "BEGIN\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (10, 'C10');\n"
     "  INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (1, 'again');\n"
     "EXCEPTION WHEN OTHERS THEN\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'handler';\n"
     "  RAISE;\n"
     "END;",
     {},
     kBoxes,
     kUntouched,
     "ORA-00001"},

    {"a declared exception tied to an error number catches it",
     "DECLARE\n"
     "  e_fechado EXCEPTION;\n"
     "  PRAGMA EXCEPTION_INIT(e_fechado, -20010);\n"
     "  v VARCHAR2(40);\n"
     "BEGIN\n"
     "  RAISE_APPLICATION_ERROR(-20010, 'fechado');\n"
     "EXCEPTION WHEN e_fechado THEN\n"
     "  v := SQLERRM || ' ' || SQLCODE;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = v WHERE ID = 1;\n"
     "END;",
     {},
     "SELECT OBS FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"ORA-20010: fechado -20010"},
     nullptr},

    {"a user exception that nobody handles",
     "DECLARE e EXCEPTION;\nBEGIN\n  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x';\n  RAISE e;\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06510: PL/SQL: unhandled user-defined exception"},

    {"numeric loops, WHILE and EXIT WHEN",
     "DECLARE i NUMBER := 0;\n"
     "BEGIN\n"
     "  FOR k IN 1 .. 3 LOOP\n"
     "    INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO) VALUES (10 + k, 'F' || k);\n"
     "  END LOOP;\n"
     "  FOR k IN REVERSE 1..2 LOOP\n"
     "    UPDATE ZEFRA_TST.CAIXA SET OBS = OBS || k WHERE ID = 11;\n"
     "  END LOOP;\n"
     "  WHILE i < 10 LOOP\n"
     "    i := i + 1;\n"
     "    EXIT WHEN i = 4;\n"
     "  END LOOP;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET PESO = i WHERE ID = 11;\n"
     "END;",
     {},
     "SELECT ID, NUMERO, PESO, OBS FROM ZEFRA_TST.CAIXA WHERE ID > 10 ORDER BY ID",
     {"11|F1|4|21", "12|F2|NULL|NULL", "13|F3|NULL|NULL"},
     nullptr},

    {"cursors: a FOR loop with a parameter, and OPEN / FETCH / CLOSE",
     "DECLARE\n"
     "  CURSOR c_caixa(p_min NUMBER) IS SELECT ID, PESO FROM ZEFRA_TST.CAIXA WHERE PESO >= p_min ORDER BY ID;\n"
     "  CURSOR c_todas IS SELECT ID FROM ZEFRA_TST.CAIXA ORDER BY ID;\n"
     "  v_id NUMBER;\n"
     "  v_total NUMBER := 0;\n"
     "  v_lidas NUMBER;\n"
     "BEGIN\n"
     "  FOR r IN c_caixa(20) LOOP\n"
     "    v_total := v_total + r.PESO;\n"
     "  END LOOP;\n"
     "  OPEN c_todas;\n"
     "  LOOP\n"
     "    FETCH c_todas INTO v_id;\n"
     "    EXIT WHEN c_todas%NOTFOUND;\n"
     "  END LOOP;\n"
     "  v_lidas := c_todas%ROWCOUNT;\n"
     "  CLOSE c_todas;\n"
     "  FOR r IN (SELECT ID FROM ZEFRA_TST.CAIXA WHERE ID = v_id) LOOP\n"
     "    UPDATE ZEFRA_TST.CAIXA SET PESO = v_total, OBS = v_lidas WHERE ID = r.ID;\n"
     "  END LOOP;\n"
     "END;",
     {},
     "SELECT ID, PESO, OBS FROM ZEFRA_TST.CAIXA WHERE ID = 3",
     {"3|50|3"},
     nullptr},

    {"types anchored to columns and rows, and a CASE statement",
     "DECLARE\n"
     "  r ZEFRA_TST.CAIXA%ROWTYPE;\n"
     "  v ZEFRA_TST.CAIXA.OBS%TYPE;\n"
     "BEGIN\n"
     "  SELECT * INTO r FROM ZEFRA_TST.CAIXA WHERE ID = 2;\n"
     "  CASE r.PESO\n"
     "    WHEN 10 THEN v := 'leve';\n"
     "    WHEN 20 THEN v := r.NUMERO || ' médio';\n"
     "    ELSE v := 'pesado';\n"
     "  END CASE;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = v WHERE ID = r.ID;\n"
     "END;",
     {},
     "SELECT OBS FROM ZEFRA_TST.CAIXA WHERE ID = 2",
     {"C2 médio"},
     nullptr},

    {"a CASE statement without a matching branch",
     "BEGIN\n  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x';\n  CASE WHEN 1 = 2 THEN NULL; END CASE;\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06592: CASE not found while executing CASE statement"},

    {"more columns than INTO targets",
     "DECLARE a NUMBER;\nBEGIN\n  SELECT ID, PESO INTO a FROM ZEFRA_TST.CAIXA WHERE ID = 1;\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06550: line 3, column 3:\nPL/SQL: ORA-00913: too many values"},

    {"values keep the database's rules: '' is NULL, exact division, || skips NULL",
     "DECLARE\n"
     "  v_vazio VARCHAR2(10) := '';\n"
     "  v_texto VARCHAR2(20);\n"
     "BEGIN\n"
     "  IF v_vazio IS NULL AND :nada IS NULL THEN\n"
     "    v_texto := NULL || 'a' || NULL || 5 / 2;\n"
     "  END IF;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = v_texto WHERE ID = 1;\n"
     "END;",
     {text("nada", QString(""))},
     "SELECT OBS FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"a2.5"},
     nullptr},

    {"a text too long for its variable",
     "DECLARE v VARCHAR2(3);\nBEGIN\n  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x';\n  v := 'abcd';\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06502: PL/SQL: numeric or value error: character string buffer too small"},

    {"functions of SQL and stored functions inside expressions",
     "DECLARE v VARCHAR2(40);\n"
     "BEGIN\n"
     "  v := NVL(:vazio, 'padrão') || TO_CHAR(7, '000') || '/' || ZEFRA.PKG_ZEFRA.GET_EMPRESA;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = v WHERE ID = 1;\n"
     "END;",
     {text("vazio", QVariant())},
     "SELECT OBS FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"padrão 007/1"},
     nullptr},

    {"a procedure's OUT argument comes back into the variable",
     "DECLARE v NUMBER;\n"
     "BEGIN\n"
     "  ZEFRA_TST.PKG_TESTE.DOBRA(21, v);\n"
     "  UPDATE ZEFRA_TST.CAIXA SET PESO = v WHERE ID = 1;\n"
     "END;",
     {},
     "SELECT PESO FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"42"},
     nullptr},

    {"package variables are assigned, read, and bound into SQL",
     "BEGIN\n"
     "  zefra_tst.pkg_teste.v_contador := zefra_tst.pkg_teste.v_contador + 5;\n"
     "  UPDATE ZEFRA_TST.CAIXA SET PESO = zefra_tst.pkg_teste.v_contador WHERE ID = 1;\n"
     "END;",
     {},
     "SELECT PESO FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"5"},
     nullptr},

    {"free spacing, comments, lower case and a labelled block",
     "  -- a leading comment\n"
     "<<principal>>\n"
     "declare /* the weight */ v number:=:peso;begin\n"
     "update zefra_tst.caixa   set peso=v -- inline\n"
     "  where id=1;   /* done */ end principal ;  ",
     {num("peso", 7)},
     "SELECT PESO FROM ZEFRA_TST.CAIXA WHERE ID = 1",
     {"7"},
     nullptr},

    {"a syntax error runs nothing",
     "BEGIN\n  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x';\n  IF THEN NULL; END IF;\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06550: line 3, column 6:\nPLS-00103: Encountered the symbol \"THEN\""},

    {"an unknown procedure fails the block before it runs, even on a road never taken",
     "BEGIN\n"
     "  UPDATE ZEFRA_TST.CAIXA SET OBS = 'x';\n"
     "  COMMIT;\n"
     "  IF 1 = 0 THEN\n"
     "    zefra_tst.pkg_nenhum.procedimento(1);\n"
     "  END IF;\n"
     "END;",
     {},
     kBoxes,
     kUntouched,
     "ORA-06550: line 5, column 5:\nPLS-00201: identifier 'ZEFRA_TST.PKG_NENHUM.PROCEDIMENTO' must be declared"},

    {"a bind the caller did not give",
     "BEGIN\n  UPDATE ZEFRA_TST.CAIXA SET OBS = :falta;\nEND;",
     {},
     kBoxes,
     kUntouched,
     "ORA-01008: not all variables bound"},
};

// GoogleTest builds a new object of this class for each entry of kCases, so each has its own
// fixture. That is why cases can reuse ids such as 10 and 11, or delete box 1, without regard to
// their order.
class Blocks : public ::testing::TestWithParam<BlockCase> {
protected:
    void SetUp() override
    {
        // The primary key is what makes a second ID 1 fail with ORA-00001, or reach a
        // DUP_VAL_ON_INDEX handler. OBS must hold text, because cases store strings as well as a
        // row count in it, and PESO needs its decimals for the 2.5 of the first case.
        fx.sql(
            "CREATE TABLE ZEFRA_TST.CAIXA (ID NUMBER(10) PRIMARY KEY, NUMERO VARCHAR2(20), PESO NUMBER(10,3), OBS VARCHAR2(40))");
        // Nothing here makes the pair of box and lot unique. The update-then-insert blocks
        // therefore depend on SQL%NOTFOUND alone to avoid a second row for a pair already present.
        fx.sql("CREATE TABLE ZEFRA_TST.LOTE_PECA (ID_LOTE_PECA NUMBER(10) PRIMARY KEY, ID_CAIXA NUMBER(10), "
               "ID_LOTE NUMBER(10), QUANTIDADE_PECA NUMBER(10))");
        // arg() replaces both places marked %1, so i = 2 gives VALUES (2, 'C2', 20). The even
        // steps in weight let a case pick boxes by a threshold: PESO >= 20 selects two of the
        // three. Changing these rows means changing kUntouched too.
        for (int i = 1; i <= 3; ++i)
            fx.sql(QStringLiteral("INSERT INTO ZEFRA_TST.CAIXA (ID, NUMERO, PESO) VALUES (%1, 'C%1', %2)")
                       .arg(i)
                       .arg(i * 10));
        // The one lot both update-then-insert cases start from: box 1, lot 7, quantity 2. Adding 3
        // to lot 7 finds it and gives 5, while lot 8 finds no row and is inserted as row 50 beside
        // this one.
        fx.sql(
            "INSERT INTO ZEFRA_TST.LOTE_PECA (ID_LOTE_PECA, ID_CAIXA, ID_LOTE, QUANTIDADE_PECA) VALUES (10, 1, 7, 2)");
    }

    // As a member it is constructed before SetUp runs and destroyed after the test body, so the
    // connection outlives each statement of a case.
    plantdb::test::PlantDbFixture fx;
};

// The checks are EXPECT rather than ASSERT, so a case with the wrong message still goes on to show
// which rows it left behind and whether a transaction stayed open.
TEST_P(Blocks, LeaveTheirEffectsOrTheDatabaseError)
{
    const BlockCase& c = GetParam();
    // errorOf gives the error text as a string, empty when the block succeeds, so both outcomes
    // can be compared in the same way. The conversion from UTF-8 keeps accented literals such as
    // 'médio' intact on their way into the database.
    const QString error = errorOf(fx.db(), QString::fromUtf8(c.block), c.binds);
    if (c.error)
        EXPECT_TRUE(error.startsWith(QString::fromUtf8(c.error))) << "error: " << error.toStdString();
    else
        EXPECT_EQ(error, QString()) << error.toStdString();
    // This reads through the connection that ran the block, which would also see rows not yet
    // committed. Matching rows alone therefore do not prove that the work is final; the next check
    // covers that.
    EXPECT_EQ(rows(fx.db(), QString::fromUtf8(c.query)), c.rows);
    // No case opens a transaction before its block, so whatever the block started must be closed
    // by the time it returns, after success and after an error alike.
    EXPECT_FALSE(fx.db().inTransaction());
}

// ValuesIn copies the table, and the generated tests are numbered by position. Inserting a case in
// the middle shifts the numbers of those after it, which matters to anyone who filters by test
// name.
INSTANTIATE_TEST_SUITE_P(Table, Blocks, ::testing::ValuesIn(kCases));

} // namespace
