/*
 * Checks what one connection to the plant database may see of another's work, and what survives a
 * rollback, a failed statement or a closed connection. Most tests work on a small set of tables
 * and a sequence built afresh, with one connection owned by the fixture and further ones opened on
 * the same file, sometimes on other threads. Sequence values are followed separately, since they
 * are drawn outside the transaction and shared by the connections of a process. The later tests
 * start the plantdb command as a process of its own and compare its exit code and output, and a
 * last one loads the embedded scripts.
 */
#include "support/PlantDbFixture.h"
#include "support/PrintTo.h"

#include "platform/plantdb/Engine.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>
#include <vector>

using plantdb::BindType;
using plantdb::BindValue;

namespace {

// The fixture object is built anew for each test, so row counts start at zero and the sequence at
// 500. The tests' expected numbers rest on that.
class Transactions : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx.sql("CREATE TABLE zefra_pcp.caixa (id NUMBER PRIMARY KEY, origem VARCHAR2(10))");
        // No CACHE and no INCREMENT BY here: the tests below expect consecutive values, 500, 501,
        // 502.
        fx.sql("CREATE SEQUENCE zefra_pcp.sq_caixa START WITH 500");
        // PRESERVE ROWS matters because the tests insert without a transaction: with rows deleted
        // on commit, the autocommit would empty the table before the next select.
        fx.sql("CREATE GLOBAL TEMPORARY TABLE zefra.clausula_in (chave NUMBER, numero NUMBER) ON COMMIT PRESERVE ROWS");
        fx.sql("CREATE INDEX zefra.ix_clausula_in ON zefra.clausula_in (chave)");
    }
    // Counts what the given connection sees, its own uncommitted rows included, so the same table
    // can give different answers on two connections.
    static qlonglong count(plantdb::Connection& c, const QString& table)
    {
        return c.execute(QStringLiteral("select count(*) from ") + table).rows[0][0].toLongLong();
    }
    plantdb::test::PlantDbFixture fx{plantdb::test::PlantDbFixture::Options{false, false}};
};

TEST_F(Transactions, RollbackLeavesNothingAndAutocommitIsSeenElsewhere)
{
    auto other = fx.openAnother();
    fx.db().beginTransaction();
    fx.sql("insert into zefra_pcp.caixa values (1, 'tx')");
    EXPECT_EQ(count(fx.db(), "zefra_pcp.caixa"), 1);
    EXPECT_EQ(count(*other, "zefra_pcp.caixa"), 0); // not before the commit
    fx.db().rollback();
    // The rollback must also end the transaction, otherwise the next insert would stay pending and
    // the other connection would still count 0.
    EXPECT_FALSE(fx.db().inTransaction());
    EXPECT_EQ(count(fx.db(), "zefra_pcp.caixa"), 0);

    fx.sql("insert into zefra_pcp.caixa values (2, 'auto')");
    EXPECT_EQ(count(*other, "zefra_pcp.caixa"), 1);
}

// A connection's data version tells it, without reading, that another connection has
// committed since it last asked; its own changes, and the other's uncommitted ones, do not count.
TEST_F(Transactions, DataVersionChangesOnlyForAnotherConnectionsCommits)
{
    auto other = fx.openAnother();
    const qint64 v0 = fx.db().dataVersion();
    ASSERT_GE(v0, 0);
    fx.sql("insert into zefra_pcp.caixa values (1, 'own')");
    // A row in a session table is private to this connection and must leave the version alone,
    // like the committed row before it.
    fx.sql("insert into zefra.clausula_in values (0, 1)");
    EXPECT_EQ(fx.db().dataVersion(), v0);

    other->beginTransaction();
    other->execute(QStringLiteral("insert into zefra_pcp.caixa values (2, 'other')"));
    EXPECT_EQ(fx.db().dataVersion(), v0);
    other->commit();
    const qint64 v1 = fx.db().dataVersion();
    // Only a difference is checked, not a direction: callers may compare versions for equality but
    // not order them.
    EXPECT_NE(v1, v0);
    // Asking again with no commit in between gives the same answer, so reading the version does
    // not itself change it.
    EXPECT_EQ(fx.db().dataVersion(), v1);

    // A single statement outside a transaction commits on its own and therefore counts as a
    // commit.
    other->execute(QStringLiteral("update zefra_pcp.caixa set origem = 'x' where id = 1"));
    EXPECT_NE(fx.db().dataVersion(), v1);
}

TEST_F(Transactions, AFailingStatementUndoesOnlyItself)
{
    fx.db().beginTransaction();
    fx.sql("insert into zefra_pcp.caixa values (1, 'a')");
    // The select yields (1, 'dup') and (2, 'b'). The first breaks the primary key, so neither row
    // may stay, while (1, 'a') from the earlier statement must: the count after the commit is 1.
    EXPECT_THROW(
        fx.sql("insert into zefra_pcp.caixa select id, 'dup' from zefra_pcp.caixa union all select 2, 'b' from dual"),
        plantdb::DatabaseError);
    EXPECT_TRUE(fx.db().inTransaction());
    fx.db().commit();
    EXPECT_EQ(count(fx.db(), "zefra_pcp.caixa"), 1);
    // Caught by hand rather than with EXPECT_THROW because the code and the text are both
    // examined; reaching ADD_FAILURE means that the duplicate was accepted.
    try {
        fx.sql("insert into zefra_pcp.caixa values (1, 'again')");
        ADD_FAILURE();
    } catch (const plantdb::DatabaseError& e) {
        EXPECT_EQ(e.code(), 1);
        EXPECT_TRUE(e.text().startsWith(QLatin1String("ORA-00001")));
    }
}

TEST_F(Transactions, SequencesNeverGiveAValueTwice)
{
    const QString next = QStringLiteral("select zefra_pcp.sq_caixa.nextval SEQUENCIAL from dual");
    EXPECT_EQ(fx.sql(next).rows[0][0].toLongLong(), 500);
    fx.db().beginTransaction();
    EXPECT_EQ(fx.sql(next).rows[0][0].toLongLong(), 501);
    fx.db().rollback();
    // 501 was drawn inside the transaction just rolled back and is still spent: a rollback does
    // not return sequence values.
    EXPECT_EQ(fx.sql(next).rows[0][0].toLongLong(), 502);
    // Another connection draws while this one holds an open write transaction.
    fx.db().beginTransaction();
    fx.sql("insert into zefra_pcp.caixa values (1, 'x')");
    auto other = fx.openAnother();
    // The draw must succeed although the first connection has an uncommitted insert, so drawing
    // cannot depend on getting the plant's write lock. The name also resolves without its schema.
    EXPECT_EQ(other->execute(QStringLiteral("select sq_caixa.nextval from dual")).rows[0][0].toLongLong(), 503);
    // currval is the connection's own last draw, 502, even though 503 has since been given
    // elsewhere.
    EXPECT_EQ(fx.sql("select zefra_pcp.sq_caixa.currval from dual").rows[0][0].toLongLong(), 502);
    fx.db().commit();
    EXPECT_THROW(fx.sql("select zefra_pcp.nao_existe.nextval from dual"), plantdb::DatabaseError);
}

// A sequence declared with CACHE reserves its values a range at a time for the process: its
// connections share the range, so a connection opened for a short job goes on where the last
// one stopped. Another process (here a connection naming the file another way, with a cache of
// its own) reserves ranges of its own: ranges never overlap, and the values of a range its
// process never used are a gap, never handed out again.
TEST_F(Transactions, CachedSequenceHandsOutRangesPerProcess)
{
    // With a step of 2 and a cache of 3, a range spans 6: 1, 3, 5, then 7, 9, 11, then 13, 15, 17,
    // then 19, 21, 23. The expectations below follow these ranges.
    fx.sql("CREATE SEQUENCE zefra_pcp.sq_lote START WITH 1 INCREMENT BY 2 CACHE 3");
    const QString next = QStringLiteral("select zefra_pcp.sq_lote.nextval from dual");
    auto valor = [&](plantdb::Connection& c) { return c.execute(next).rows[0][0].toLongLong(); };
    auto other = fx.openAnother();
    EXPECT_EQ(valor(fx.db()), 1);
    EXPECT_EQ(valor(*other), 3);
    // Closing a connection must not discard what is left of the range: 5 is still to be given by
    // the next one.
    other.reset();
    EXPECT_EQ(valor(*fx.openAnother()), 5) << "a new connection goes on with the process's range";
    EXPECT_EQ(valor(fx.db()), 7) << "the next range, reserved while the last one was used";
    plantdb::ConnectOptions o;
    // The extra "/./" reaches the same file under a different path text, which is what keeps the
    // two caches apart within this one process.
    o.path = QFileInfo(fx.path()).absolutePath() + QStringLiteral("/./plant.db");
    auto elsewhere = plantdb::Connection::open(o);
    EXPECT_EQ(valor(*elsewhere), 13) << "9 and 11 are the first process's";
    EXPECT_EQ(valor(fx.db()), 9);
    EXPECT_EQ(valor(fx.db()), 11);
    // After 11 the range 13 to 17 is already taken by the other cache, so this one jumps to 19.
    EXPECT_EQ(valor(fx.db()), 19);
    elsewhere.reset(); // 15 and 17 were never used
    EXPECT_EQ(valor(*fx.openAnother()), 21);
    // The 21 was drawn by a different connection, so this one still reports 19.
    EXPECT_EQ(fx.sql("select zefra_pcp.sq_lote.currval from dual").rows[0][0].toLongLong(), 19);

    // 23 is still unused in the process's range at this point. Dropping the sequence must discard
    // it, or the new sequence of the same name would begin with 23 instead of 100.
    fx.sql("DROP SEQUENCE zefra_pcp.sq_lote");
    fx.sql("CREATE SEQUENCE zefra_pcp.sq_lote START WITH 100 NOCACHE");
    EXPECT_EQ(valor(fx.db()), 100) << "a range of the dropped sequence was handed out";
    EXPECT_EQ(valor(*fx.openAnother()), 101);
    EXPECT_THROW(fx.sql("CREATE SEQUENCE zefra_pcp.sq_zero CACHE 0"), plantdb::DatabaseError);
}

// Connections drawing a cached sequence value after value, each reserving its next range while it
// still uses the current one, and short-lived connections drawing a few values and going away
// (label jobs): no value is given twice, and whatever was reserved stays behind the store's next.
TEST_F(Transactions, CachedSequenceDrawnFastOnManyConnectionsNeverGivesAValueTwice)
{
    // 300 draws on each of three threads use up many ranges of 20, so reservations happen
    // repeatedly while the other threads are drawing.
    fx.sql("CREATE SEQUENCE zefra_pcp.sq_caixa_rapida START WITH 1 INCREMENT BY 1 CACHE 20");
    const QString next = QStringLiteral("select zefra_pcp.sq_caixa_rapida.nextval from dual");
    constexpr int kValues = 300;
    std::vector<qlonglong> drawn[3];
    std::atomic<bool> failed{false};
    // Each thread opens its own connection and fills only its own vector, so the vectors need no
    // lock; they are read after the joins. Exceptions are caught inside because one leaving a
    // std::thread ends the whole program.
    auto drawer = [&](int k) {
        try {
            auto c = fx.openAnother();
            for (int i = 0; i < kValues; ++i) {
                drawn[k].push_back(c->execute(next).rows[0][0].toLongLong());
                // The third thread plays the short-lived jobs: it replaces its connection after
                // every seventh draw, at i = 6, 13, 20 and so on.
                if (k == 2 && i % 7 == 6)
                    c = fx.openAnother(); // the rest of its ranges is a gap
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            failed = true;
        }
    };
    std::thread a(drawer, 0), b(drawer, 1), c(drawer, 2);
    a.join();
    b.join();
    c.join();
    // A thread that stopped early leaves a short vector, which would make the size check below
    // report duplicates that never happened.
    ASSERT_FALSE(failed);
    std::set<qlonglong> all;
    for (const auto& values : drawn) {
        // is_sorted accepts equal neighbours, so this proves the order only. Duplicates show in
        // the set, which must hold all 3 * 300 = 900 values.
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << "a connection's values go up";
        all.insert(values.begin(), values.end());
    }
    EXPECT_EQ(all.size(), size_t(3 * kValues)) << "a value was given twice";
    EXPECT_GT(fx.sql(next).rows[0][0].toLongLong(), *all.rbegin()) << "a reserved range was handed out again";
}

TEST_F(Transactions, SessionTablesArePrivateToEachConnection)
{
    auto other = fx.openAnother();
    fx.sql("insert into zefra.clausula_in (chave, numero) values (0, 7)");
    EXPECT_EQ(count(fx.db(), "zefra.clausula_in"), 1);
    EXPECT_EQ(count(*other, "zefra.clausula_in"), 0);
    // Both connections use the same key, so a shared table would give two rows below; reading 7
    // shows that the other's 8 did not get in.
    other->execute(QStringLiteral("insert into zefra.clausula_in (chave, numero) values (0, 8)"));
    EXPECT_EQ(fx.sql("select numero from zefra.clausula_in").rows[0][0].toLongLong(), 7);
}

TEST_F(Transactions, SavepointsForBlocks)
{
    // Savepoints are driven on the engine directly, under the connection. The same name is used
    // again for each block, which works because the earlier one has been released or ended.
    plantdb::Engine& e = fx.db().engine();
    // A block outside any transaction: its savepoint opens one and its release commits.
    e.savepoint("blk");
    e.run("insert into zefra_pcp.caixa values (1, 'blk')", {});
    e.releaseSavepoint("blk");
    auto other = fx.openAnother();
    EXPECT_EQ(count(*other, "zefra_pcp.caixa"), 1);
    // A block that fails inside the caller's transaction undoes only itself.
    fx.db().beginTransaction();
    fx.sql("insert into zefra_pcp.caixa values (2, 'caller')");
    e.savepoint("blk");
    e.run("insert into zefra_pcp.caixa values (3, 'blk')", {});
    // Rolling back to a savepoint undoes the work after it but keeps the savepoint itself, so the
    // release is still needed. Row 3 goes, and rows 1 and 2 make the count of 2.
    e.rollbackToSavepoint("blk");
    e.releaseSavepoint("blk");
    EXPECT_TRUE(fx.db().inTransaction());
    fx.db().commit();
    EXPECT_EQ(count(fx.db(), "zefra_pcp.caixa"), 2);
    // COMMIT inside a block ends the caller's transaction too.
    fx.db().beginTransaction();
    e.savepoint("blk");
    e.run("insert into zefra_pcp.caixa values (4, 'blk')", {});
    e.run("COMMIT", {});
    // The COMMIT has already ended the savepoint along with the transaction. Releasing it now must
    // pass without an error, since the block's closing step runs either way. Rows 1, 2 and 4
    // remain.
    e.releaseSavepoint("blk");
    EXPECT_FALSE(fx.db().inTransaction());
    EXPECT_EQ(count(*other, "zefra_pcp.caixa"), 3);
}

TEST_F(Transactions, ServerClockOffsetIsASettingOfTheFile)
{
    // The variable takes precedence over the file's setting, so one inherited from the environment
    // would hide the value under test.
    qunsetenv("PLANTDB_CLOCK_OFFSET_SECONDS");
    fx.db().setServerClockOffsetSeconds(3 * 3600);
    auto other = fx.openAnother();
    // The second connection was never told the offset, so the 10800 seconds can only come from the
    // file. Two seconds of tolerance cover the time between the two clock readings.
    const qint64 ahead = QDateTime::currentDateTime().secsTo(other->serverNow());
    EXPECT_NEAR(double(ahead), 3 * 3600.0, 2.0);
    const QDateTime sysdate
        = other->execute(QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")).rows[0][0].toDateTime();
    EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(sysdate)), 3 * 3600.0, 2.0);
    // The variable is honoured by a connection that is already open: the answer turns from 10800
    // to -60 at once.
    qputenv("PLANTDB_CLOCK_OFFSET_SECONDS", "-60");
    EXPECT_EQ(other->serverClockOffsetSeconds(), -60);
    // The environment belongs to the whole test process, so a leftover offset would shift the
    // clock of later tests.
    qunsetenv("PLANTDB_CLOCK_OFFSET_SECONDS");
}

TEST_F(Transactions, TwoConnectionsOnTwoThreadsLoseNoWrites)
{
    constexpr int kRows = 200;
    std::atomic<bool> failed{false};
    // Both sides take their keys from one sequence, so a primary key error here would mean a value
    // given twice, and a lock that is not waited for would surface as an exception.
    std::thread worker([&] {
        try {
            auto c = fx.openAnother();
            for (int i = 0; i < kRows; ++i) {
                // The worker's rows go statement by statement, without a transaction.
                const qlonglong id
                    = c->execute(QStringLiteral("select zefra_pcp.sq_caixa.nextval from dual")).rows[0][0].toLongLong();
                c->execute(QStringLiteral("insert into zefra_pcp.caixa values (:id, 'worker')"),
                           {BindValue{"ID", BindType::Float, double(id)}});
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
            failed = true;
        }
    });
    for (int i = 0; i < kRows; ++i) {
        fx.db().beginTransaction();
        const qlonglong id = fx.sql("select zefra_pcp.sq_caixa.nextval from dual").rows[0][0].toLongLong();
        // The bind is named "id" here and "ID" in the worker, and both must match :id, so bind
        // names ignore case.
        fx.sql("insert into zefra_pcp.caixa values (:id, 'ui')", {BindValue{"id", BindType::Float, double(id)}});
        fx.db().commit();
    }
    worker.join();
    ASSERT_FALSE(failed);
    // The worker's commits are seen by this side's next query.
    EXPECT_EQ(count(fx.db(), "zefra_pcp.caixa"), 2 * kRows);
}

// Needs no fixture: the command creates its own file, and each start is a separate process, so
// whatever a later step reads must have been committed by an earlier one.
TEST(PlantDbCommand, CreatesRunsScriptsAndBinds)
{
    const QString bin = qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/bin/plantdb");
    if (!QFileInfo::exists(bin))
        GTEST_SKIP() << "plantdb command not built";
    QTemporaryDir dir;
    const QString file = dir.filePath("p.db");
    QProcess p;
    p.start(bin, {"create", file});
    ASSERT_TRUE(p.waitForFinished());
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    // With no statement among the arguments the command reads them from standard input, each ended
    // by a line holding only "/". "b=" binds an empty value.
    p.start(bin, {"sql", file, "b="});
    p.write("create table zefra_ven.t (a number, b varchar2(10), d date)\n/\n"
            "create global temporary table zefra.tmp (x number) on commit preserve rows\n/\n"
            "insert into zefra.tmp values (1)\n/\n"
            "insert into zefra_ven.t values (5/2, :b, to_date('17/12/2024 10:00:05','DD/MM/YYYY HH24:MI:SS'))\n/\n"
            "select a, b, d, (select count(*) from zefra.tmp) n from zefra_ven.t\n/\n");
    // Marks the end of the input; until then the command could go on waiting for another
    // statement.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    // 5/2 prints as 2.5 and the empty bind as an empty cell between two tabs. N is 1 because all
    // the statements of one run share a session, and so its temporary table.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "A\tB\tD\tN\n2.5\t\t17/12/2024 10:00:05\t1\n");

    // A bind that the statement does not use is accepted. The row found has an empty B, hence the
    // blank line after the heading.
    p.start(bin, {"sql", file, "select b from zefra_ven.t where a = :a", "a=2.5", "unused="});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "B\n\n");

    p.start(bin, {"sql", file, "select x from zefra.nada"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().startsWith("ORA-00942"));

    // The columns' types hold here as they do for the screens; a name left unbound is refused.
    const std::vector<std::pair<QStringList, QByteArray>> refused = {
        {{"insert into zefra_ven.t (a, b) values (:a, 'x')", "a=12,5"}, "ORA-01722"},
        {{"insert into zefra_ven.t (a, b) values (1, :b)", "b=abcdefghijk"},
         "ORA-12899: value too large for column \"ZEFRA_VEN\".\"T\".\"B\" (actual: 11, maximum: 10)"},
        {{"insert into zefra_ven.t (a, b) values (:a, :b)", "a=1"}, "ORA-01008: not all variables bound"},
    };
    // The refusals are a decimal comma in a number, eleven characters for a column of ten, and :b
    // left without a value. None may leave a row, which the count further down relies on.
    for (const auto& [args, error] : refused) {
        p.start(bin, QStringList{"sql", file} + args);
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 1) << args.first().toStdString();
        EXPECT_TRUE(p.readAllStandardError().startsWith(error)) << args.first().toStdString();
    }
    // The column decides how the text is read: " 7.25 " loses its blanks and becomes a number for
    // A, while "0.5" stays text for B.
    p.start(bin, {"sql", file, "insert into zefra_ven.t (a, b) values (:a, :b)", "a= 7.25 ", "b=0.5"});
    ASSERT_TRUE(p.waitForFinished());
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    p.start(
        bin,
        {"sql", file,
         "select count(*) n, max(a) a, max(b) b, 'I' || CASE WHEN 1 < 2 THEN 'sum' ELSE 'a' || 'c' END c from zefra_ven.t"});
    ASSERT_TRUE(p.waitForFinished());
    // N is 2, the scripted row and the one just added, so the three refused inserts stored
    // nothing.
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "N\tA\tB\tC\n2\t7.25\t0.5\tIsum\n");

    // A value written as a number compares as one wherever no column lends it a type; any other
    // text (leading zeros, blanks) stays text.
    const std::vector<std::pair<QStringList, QString>> typed = {
        {{"select count(*) n from dual where :n > 5", "n=30"}, "N\n1\n"},
        {{"select count(*) n from dual where :n > 5", "n=3"}, "N\n0\n"},
        {{"select count(*) n from zefra_ven.t where nvl(a, 0) = :a", "a=2.5"}, "N\n1\n"},
        {{"select count(*) n from zefra_ven.t where (a = :a or :a = 0)", "a=0"}, "N\n2\n"},
        {{"select :b || '-' x, :n + 1 y from dual", "b=007", "n=-.5"}, "X\tY\n007-\t0.5\n"},
    };
    // The first case tells the two readings apart: as numbers 30 > 5 holds, as text "30" sorts
    // before "5". With a=0 the second half of the condition is true for both rows, and 007 keeps
    // its zeros.
    for (const auto& [args, rows] : typed) {
        p.start(bin, QStringList{"sql", file} + args);
        ASSERT_TRUE(p.waitForFinished());
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), rows) << args.join(' ').toStdString();
    }
}

} // namespace

namespace {

TEST(EmbeddedScripts, SchemaAndDemoSeedLoadAndSurviveASecondConnection)
{
    // Both options are on here, unlike in the tests above, so building the fixture already runs
    // the scripts; a script that fails would show before the first expectation.
    plantdb::test::PlantDbFixture fx{plantdb::test::PlantDbFixture::Options{true, true}};
    EXPECT_TRUE(plantdb::hasSchema(fx.db()));
    auto other = fx.openAnother();
    EXPECT_EQ(other->execute(QStringLiteral("select count(*) from dual")).rows[0][0].toLongLong(), 1);
}

} // namespace
