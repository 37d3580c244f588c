// Blocks and sessions: transactions around a block, the label cancellation block with the
// trigger that reads its package variables, per-session state on two threads, the id lists of
// two connections, and the hook that makes a stored routine fail.

#include "PlsqlTestSupport.h"
#include "support/PlantDbFixture.h"

#include "platform/db/Query.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <thread>

using namespace plsqltest;
using plantdb::Connection;

namespace {

// ---------------------------------------------------------------- transactions

class BlockTransactions : public ::testing::Test {
protected:
    // The primary key gives the tests a simple way to make a block fail halfway: inserting an ID
    // that is already there.
    void SetUp() override { fx.sql("CREATE TABLE ZEFRA_TST.T (ID NUMBER(10) PRIMARY KEY)"); }

    // Reads through the second connection, which sees only what the first has committed. A row
    // found here is therefore final, while one found only through fx.db() is still pending.
    QStringList seenByOthers() { return rows(*other, "SELECT ID FROM ZEFRA_TST.T ORDER BY ID"); }

    // Must be declared before the second connection, whose initializer calls openAnother on it.
    // Members are destroyed in reverse order, so the second connection closes first.
    plantdb::test::PlantDbFixture fx;
    std::unique_ptr<Connection> other = fx.openAnother();
};

TEST_F(BlockTransactions, OutsideTheCallersTransactionABlockCommitsWhenItCompletes)
{
    // The block contains no COMMIT, so both rows becoming visible to the other connection shows
    // that completing the block is what committed them.
    fx.sql("BEGIN INSERT INTO ZEFRA_TST.T (ID) VALUES (1); INSERT INTO ZEFRA_TST.T (ID) VALUES (2); END;");
    EXPECT_EQ(seenByOthers(), (QStringList{"1", "2"}));
    EXPECT_FALSE(fx.db().inTransaction());
}

TEST_F(BlockTransactions, InsideTheCallersTransactionItsEffectsWaitForTheCaller)
{
    fx.db().beginTransaction();
    fx.sql("BEGIN INSERT INTO ZEFRA_TST.T (ID) VALUES (1); END;");
    // The session sees its own pending row at once, while the other connection must still see an
    // empty table. The pair shows that the block ran but did not commit.
    EXPECT_EQ(rows(fx.db(), "SELECT ID FROM ZEFRA_TST.T"), QStringList{"1"});
    EXPECT_EQ(seenByOthers(), QStringList());
    fx.db().rollback();
    EXPECT_EQ(rows(fx.db(), "SELECT ID FROM ZEFRA_TST.T"), QStringList());
}

TEST_F(BlockTransactions, AFailingBlockUndoesOnlyItsOwnPartOfTheCallersTransaction)
{
    fx.db().beginTransaction();
    fx.sql("INSERT INTO ZEFRA_TST.T (ID) VALUES (1)");
    // Row 2 goes in first and then the repeated 1 collides with the caller's row. The block has to
    // take back row 2 but leave row 1, which was inserted before it began.
    EXPECT_TRUE(
        errorOf(fx.db(), "BEGIN INSERT INTO ZEFRA_TST.T (ID) VALUES (2); INSERT INTO ZEFRA_TST.T (ID) VALUES (1); END;")
            .startsWith("ORA-00001"));
    // The failure must not close the caller's transaction, since the commit below still has to
    // save row 1.
    EXPECT_TRUE(fx.db().inTransaction());
    fx.db().commit();
    EXPECT_EQ(seenByOthers(), QStringList{"1"});
}

TEST_F(BlockTransactions, CommitInsideABlockCommitsTheSessionsWholeTransaction)
{
    fx.db().beginTransaction();
    fx.sql("INSERT INTO ZEFRA_TST.T (ID) VALUES (1)");
    // COMMIT makes rows 1 and 2 final and ends the caller's transaction. Row 3 comes after it, so
    // it is committed when the block completes, as for a block started outside a transaction.
    fx.sql("BEGIN INSERT INTO ZEFRA_TST.T (ID) VALUES (2); COMMIT; INSERT INTO ZEFRA_TST.T (ID) VALUES (3); END;");
    EXPECT_FALSE(fx.db().inTransaction());
    fx.db().rollback(); // the caller's transaction is over: nothing left to undo
    EXPECT_EQ(seenByOthers(), (QStringList{"1", "2", "3"}));
}

TEST_F(BlockTransactions, AFailureAfterACommitInsideTheBlockUndoesOnlyWhatCameAfter)
{
    // Row 1 is final once COMMIT runs, so the raise at the end can undo only row 2.
    EXPECT_TRUE(errorOf(fx.db(),
                        "BEGIN INSERT INTO ZEFRA_TST.T (ID) VALUES (1); COMMIT;"
                        " INSERT INTO ZEFRA_TST.T (ID) VALUES (2);"
                        " RAISE_APPLICATION_ERROR(-20000, 'depois'); END;")
                    .startsWith("ORA-20000: depois"));
    EXPECT_EQ(seenByOthers(), QStringList{"1"});
}

// ---------------------------------------------------------------- the label cancellation

const plantdb::RegisterPackageVariable cancelando(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO"),
                                                  QStringLiteral("NUMBER"), 0);
// Registered without a starting value. The cancellation block assigns it before its delete, so the
// trigger finds the motive already in place.
const plantdb::RegisterPackageVariable motivo(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO"),
                                              QStringLiteral("VARCHAR2(4000)"));

// As the label worker writes it, with "::=" for the assignments.
const QStringList kCancelamento = {"begin",
                                   "begin",
                                   "zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;",
                                   "zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;",
                                   "delete zefra_pcp.lote_entrada",
                                   "where id_lote_entrada = :id_lote_entrada ;",
                                   "zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;",
                                   "exception when others then",
                                   "zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;",
                                   "raise;",
                                   "end;",
                                   "end;"};

// The box table's guard, as the plant has it: a box leaves only through a cancellation, which
// records its motive; the motive "bloqueado" is refused.
void installBoxGuard(Connection& c)
{
    // This is SQLite's own trigger language, where the schema and table names are joined by two
    // underscores, and plantdb_call reads a package variable. IS NOT 1 also holds for NULL, so an
    // unset flag refuses the delete as well. RAISE(ABORT) ends the statement, so the checks must
    // come before the INSERT: a refused box then leaves no cancellation record.
    const char* ddl
        = "CREATE TRIGGER IF NOT EXISTS tst_lote_entrada_excluida BEFORE DELETE ON zefra_pcp__lote_entrada BEGIN "
          "SELECT RAISE(ABORT, 'ORA-20100: Caixa só pode ser excluída com motivo') "
          "  WHERE plantdb_call('ZEFRA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO') IS NOT 1; "
          "SELECT RAISE(ABORT, 'ORA-20101: Motivo bloqueado') "
          "  WHERE plantdb_call('ZEFRA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO') = 'bloqueado'; "
          "INSERT INTO zefra_tst__caixa_cancelada (ID_LOTE_ENTRADA, MOTIVO) "
          "  VALUES (old.ID_LOTE_ENTRADA, plantdb_call('ZEFRA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO')); END";
    // sqlite3_exec puts its message here on failure. The ASSERT leaves only this helper, not the
    // SetUp that called it, and it needs the function to return void.
    char* err = nullptr;
    ASSERT_EQ(sqlite3_exec(c.engine().handle(), ddl, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
}

class Cancellation : public ::testing::Test {
protected:
    // The boxes and the table for cancelled ones are in place before the guard is installed, and
    // the connection is lent to the database object last, when there is something to cancel.
    void SetUp() override
    {
        fx.sql("CREATE TABLE ZEFRA_TST.CAIXA_CANCELADA (ID_LOTE_ENTRADA NUMBER(15), MOTIVO VARCHAR2(4000))");
        for (int id : {501, 502, 503, 504})
            fx.sql(
                QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA) VALUES (%1, '%1')")
                    .arg(id));
        installBoxGuard(fx.db());
        // Makes query objects run on the very connection the tests inspect. Package variables
        // belong to a session, so on another connection the flag read afterwards would not be the
        // one the block had set.
        database.adoptHandle(&fx.db());
    }
    // Gives the connection borrowed from fx back before the members are destroyed.
    void TearDown() override { database.detachHandle(); }

    // Cancels a box the way the label worker does: a query object on its database name.
    void cancel(double id, const QString& why)
    {
        db::Query q(session, QStringLiteral("data_base"));
        // The lines keep their "::=" here because they go through a query object. The test with
        // two threads calls execute on the connection directly and rewrites them to ":=" first.
        q.setSql(kCancelamento);
        q.paramByName(QStringLiteral("id_lote_entrada")).setAsFloat(id);
        q.paramByName(QStringLiteral("motivo")).setAsString(why);
        q.execSql();
    }

    // Reads the flag through a SELECT, the way SQL sees it, on whichever session is passed in.
    // Inside the fixture this name hides the registration object of the same name.
    QVariant cancelando(Connection& c)
    {
        return c.execute("SELECT zefra_pcp.pkg_lote_entrada.v_cancelando_impressao V FROM DUAL").rows.at(0).at(0);
    }

    plantdb::test::PlantDbFixture fx;
    // Declared before the database object, which is constructed from it.
    db::Session session;
    db::Database database{session};
};

TEST_F(Cancellation, TheTriggerSeesTheMotiveAndTheFlagIsDownAfterwards)
{
    cancel(501, QStringLiteral("05-Problemas ao gerar Etiqueta Testeira!"));
    EXPECT_EQ(rows(fx.db(), "SELECT ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA ORDER BY 1"),
              (QStringList{"502", "503", "504"}));
    EXPECT_EQ(rows(fx.db(), "SELECT ID_LOTE_ENTRADA, MOTIVO FROM ZEFRA_TST.CAIXA_CANCELADA"),
              QStringList{"501|05-Problemas ao gerar Etiqueta Testeira!"});
    // The block lowers the flag after its delete. Left at 1, it would let a later plain delete in
    // this session pass the guard's first check.
    EXPECT_EQ(cancelando(fx.db()).toInt(), 0);
}

TEST_F(Cancellation, ARefusedDeleteReachesTheCallerWithTheFlagDownAndNothingDeleted)
{
    try {
        // The block raises the flag and sets the motive, the delete fires the trigger, and its
        // second check aborts. The handler then lowers the flag and RAISE hands the same error on
        // to this caller.
        cancel(501, QStringLiteral("bloqueado"));
        ADD_FAILURE() << "the refusal did not reach the caller";
    } catch (const plantdb::DatabaseError& e) {
        EXPECT_TRUE(e.text().contains("ORA-20101: Motivo bloqueado")) << e.text().toStdString();
    }
    // Here the 0 comes from the exception handler, since the abort skips the assignment that
    // follows the delete.
    EXPECT_EQ(cancelando(fx.db()).toInt(), 0);
    EXPECT_EQ(rows(fx.db(), "SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA"), QStringList{"4"});
    EXPECT_EQ(rows(fx.db(), "SELECT COUNT(*) FROM ZEFRA_TST.CAIXA_CANCELADA"), QStringList{"0"});
}

TEST_F(Cancellation, ADeleteOutsideTheCancellationIsRefusedByTheTrigger)
{
    // No block has raised the flag in this session, so it still holds its starting 0 and the
    // trigger's first check refuses the delete.
    EXPECT_TRUE(errorOf(fx.db(), "DELETE ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 501").contains("ORA-20100"));
}

// ---------------------------------------------------------------- two sessions on two threads

TEST_F(Cancellation, TwoSessionsKeepTheirOwnCompanyPackageVariablesAndMotives)
{
    // Opened before the threads start, and each thread then uses only its own connection. The
    // guard was installed through the first one but belongs to the database, so it fires for this
    // one too.
    auto second = fx.openAnother();
    Connection* sessions[2] = {&fx.db(), second.get()};
    // Each thread writes only its own element and the main thread reads them after the joins, so
    // no lock is needed.
    QString failures[2];
    auto work = [&](int k) {
        Connection& c = *sessions[k];
        const int company = k + 1;
        // An exception that leaves a thread's function ends the whole program, so a database error
        // is turned into text and checked on the main thread.
        try {
            c.execute("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;", {num("empresa", company)});
            // Many rounds give the two threads a chance to interleave between the write and the
            // read. The loop stops at the first mismatch, so that message is the one kept.
            for (int round = 0; round < 60 && failures[k].isEmpty(); ++round) {
                c.execute("BEGIN zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao := :m; END;",
                          {text("m", QStringLiteral("sessao %1").arg(company))});
                // Session 1 must read "1|sessao 1" and session 2 "2|sessao 2"; a value shared
                // between them would sooner or later show the other's number.
                const QStringList seen = rows(c,
                                              "SELECT ZEFRA.PKG_ZEFRA.Get_Empresa EMPRESA, "
                                              "zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao M FROM DUAL");
                if (seen != QStringList{QStringLiteral("%1|sessao %1").arg(company)})
                    failures[k] = QStringLiteral("round %1 saw %2").arg(round).arg(seen.join(','));
            }
            // The trigger of each session's delete records that session's motive.
            const QStringList block = QStringList(kCancelamento).replaceInStrings("::=", ":=");
            // Session 1 removes box 501 with "motivo 1" and session 2 removes 502 with "motivo 2",
            // so the records name the session each motive came from.
            c.execute(block.join('\n'),
                      {num("id_lote_entrada", 500 + company),
                       text("motivo", QStringLiteral("motivo %1").arg(company))});
        } catch (const plantdb::DatabaseError& e) {
            failures[k] = e.text();
        }
    };
    std::thread a(work, 0), b(work, 1);
    a.join();
    b.join();
    EXPECT_EQ(failures[0], QString());
    EXPECT_EQ(failures[1], QString());
    EXPECT_EQ(rows(fx.db(), "SELECT ID_LOTE_ENTRADA, MOTIVO FROM ZEFRA_TST.CAIXA_CANCELADA ORDER BY 1"),
              (QStringList{"501|motivo 1", "502|motivo 2"}));
}

// ---------------------------------------------------------------- id lists

TEST(IdLists, TwoConnectionsKeepTheirListsApartAndAListSurvivesCommits)
{
    plantdb::test::PlantDbFixture fx;
    auto other = fx.openAnother();
    // Both ids are inserted in one transaction and read only after its commit, which is where a
    // list that lasted just for the transaction would be lost.
    fx.db().beginTransaction();
    for (int id : {10, 11})
        fx.sql("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( :CHAVE , :DADOS )",
               {plantdb::BindValue{"CHAVE", plantdb::BindType::Integer, 0}, text("DADOS", QString::number(id))});
    fx.db().commit();
    // Uses the same key, 0, on purpose: if the two connections shared a list, 99 would turn up
    // beside 10 and 11.
    other->execute("INSERT INTO ZEFRA.CLAUSULA_IN ( CHAVE , NUMERO ) VALUES ( 0 , 99 )");

    const QString list = "SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 ORDER BY NUMERO";
    EXPECT_EQ(rows(fx.db(), list), (QStringList{"10", "11"}));
    EXPECT_EQ(rows(*other, list), QStringList{"99"});

    // Emptying this session's list must leave the 99 of the other, although both rows have the key
    // being deleted.
    fx.sql("DELETE ZEFRA.CLAUSULA_IN WHERE CHAVE = :Chave",
           {plantdb::BindValue{"Chave", plantdb::BindType::Integer, 0}});
    EXPECT_EQ(rows(fx.db(), list), QStringList());
    EXPECT_EQ(rows(*other, list), QStringList{"99"});
}

TEST(HandOverRows, TheHostsRowsStayOnItsOwnSession)
{
    plantdb::test::PlantDbFixture fx;
    auto other = fx.openAnother();
    fx.sql("INSERT INTO zefra.zefra_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)");
    const QString handOver = "select * from zefra.zefra_session where name like '*BDE*%' order by n_value";
    EXPECT_EQ(rows(fx.db(), handOver), QStringList{"*BDE*LANGUAGE|3|1"});
    // Even after the insert has completed outside any transaction, the other connection finds no
    // row, so the separation does not come from pending work.
    EXPECT_EQ(rows(*other, handOver), QStringList());
}

// ---------------------------------------------------------------- the failure hook

class FailureHook : public ::testing::Test {
protected:
    // The hooks live in one object shared by the whole program, so one left behind would make
    // later tests fail. TearDown also runs after a failed check, which a call at the end of the
    // test body would not guarantee.
    void TearDown() override { plantdb::StoredObjects::instance().clearFailures(); }
    plantdb::test::PlantDbFixture fx;
};

TEST_F(FailureHook, AHookedProcedureRaisesTheChosenTextInABlock)
{
    // The name is given in lower case and the block calls it in upper case, so the hook must match
    // whatever the letter case.
    plantdb::StoredObjects::instance().failWith("zefra.pkg_zefra.set_empresa", "ORA-20055: Empresa bloqueada");
    try {
        fx.sql("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;", {num("empresa", 7)});
        ADD_FAILURE() << "no error";
    } catch (const plantdb::DatabaseError& e) {
        EXPECT_EQ(e.text(), "ORA-20055: Empresa bloqueada");
        EXPECT_EQ(e.code(), 20055);
    }
    // The company is still the starting 1, so the hooked call failed without doing the procedure's
    // work. After the hooks are cleared, the same block sets 7.
    EXPECT_EQ(fx.db().session().company(), 1);
    plantdb::StoredObjects::instance().clearFailures();
    fx.sql("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;", {num("empresa", 7)});
    EXPECT_EQ(fx.db().session().company(), 7);
}

TEST_F(FailureHook, AHookedFunctionFailsInsideAQueryAndAnUnwrittenProcedureCanBeHooked)
{
    plantdb::StoredObjects::instance().failWith("ZEFRA.PKG_ZEFRA.GET_EMPRESA", "ORA-20056: sem empresa");
    EXPECT_TRUE(
        errorOf(fx.db(), "select ZEFRA.PKG_ZEFRA.Get_Empresa EMPRESA from dual").contains("ORA-20056: sem empresa"));

    // No routine is registered under this name, yet the hook alone is enough for the block to get
    // past the check of its identifiers and fail with the chosen text.
    plantdb::StoredObjects::instance().failWith("ZEFRA_TST.PKG_FUTURO.FAZ", "ORA-20057: ainda não");
    EXPECT_EQ(errorOf(fx.db(), "BEGIN ZEFRA_TST.PKG_FUTURO.FAZ(1); END;"), "ORA-20057: ainda não");
    plantdb::StoredObjects::instance().clearFailures();
    // Without the hook the name is unknown again. Only the end is compared, because the message
    // begins with the position in the block.
    EXPECT_TRUE(errorOf(fx.db(), "BEGIN ZEFRA_TST.PKG_FUTURO.FAZ(1); END;")
                    .endsWith("PLS-00201: identifier 'ZEFRA_TST.PKG_FUTURO.FAZ' must be declared"));
}

} // namespace
