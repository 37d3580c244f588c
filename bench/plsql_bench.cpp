// links: plantdb Qt6::Core
//
// Anonymous blocks as the label worker and the pallet screen send them: the block interpreter's
// cost beside the same statements sent one by one, on one file. The parsed block is cached, so
// what remains is the savepoint around the block and the binding of its variables.
#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Schema.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<plantdb::Connection> connection;

    Bench()
    {
        plantdb::ConnectOptions o;
        o.path = dir.filePath(QStringLiteral("bench.db"));
        o.create = true;
        connection = plantdb::Connection::open(o);
        plantdb::createSchema(*connection);
        connection->execute(QStringLiteral("CREATE TABLE ZEFRA_TST.LOTE_PECA (ID_LOTE_PECA NUMBER(10) PRIMARY KEY, "
                                           "ID_CAIXA NUMBER(10), ID_LOTE NUMBER(10), QUANTIDADE_PECA NUMBER(10))"));
        connection->execute(QStringLiteral("INSERT INTO ZEFRA_TST.LOTE_PECA VALUES (1, 1, 1, 0)"));
    }
};

Bench& bench()
{
    static Bench b;
    return b;
}

const std::vector<plantdb::BindValue> kBinds = {{"QUANTIDADE_PECA", plantdb::BindType::Float, 1.0},
                                                {"ID_LOTE_PECA", plantdb::BindType::Float, 2.0},
                                                {"ID_CAIXA", plantdb::BindType::Float, 1.0},
                                                {"ID_LOTE", plantdb::BindType::Float, 1.0}};

const QString kUpdate
    = QStringLiteral("update zefra_tst.lote_peca set quantidade_peca = quantidade_peca + :quantidade_peca "
                     "where id_caixa = :id_caixa and id_lote = :id_lote");

// The slaughter-lot block of the label worker: an update, and an insert when nothing matched.
void BM_BlockUpdateOrInsert(benchmark::State& state)
{
    plantdb::Connection& c = *bench().connection;
    const QString block = QStringLiteral("begin\n") + kUpdate
        + QStringLiteral(";\nif sql%notfound then\n"
                         "insert into zefra_tst.lote_peca (quantidade_peca, id_lote_peca, id_caixa, id_lote)\n"
                         "values (:quantidade_peca, :id_lote_peca, :id_caixa, :id_lote);\nend if;\nend;");
    for (auto _ : state)
        c.execute(block, kBinds);
}
BENCHMARK(BM_BlockUpdateOrInsert);

// The same update sent alone, for comparison.
void BM_PlainUpdate(benchmark::State& state)
{
    plantdb::Connection& c = *bench().connection;
    for (auto _ : state)
        c.execute(kUpdate, kBinds);
}
BENCHMARK(BM_PlainUpdate);

// The connection set-up's package calls: a block that calls a stored procedure.
void BM_BlockCallingAProcedure(benchmark::State& state)
{
    plantdb::Connection& c = *bench().connection;
    const std::vector<plantdb::BindValue> binds = {{"empresa", plantdb::BindType::Float, 1.0}};
    for (auto _ : state)
        c.execute(QStringLiteral("BEGIN ZEFRA.PKG_ZEFRA.SET_EMPRESA(:empresa); END;"), binds);
}
BENCHMARK(BM_BlockCallingAProcedure);

} // namespace

BENCHMARK_MAIN();
