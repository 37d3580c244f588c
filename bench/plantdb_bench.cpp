// links: plantdb Qt6::Core PkgConfig::SQLITE3
//
// The client layer and the SQLite stand-in (translation cache, bound names, whole results)
// beside the same work on the raw SQLite C API, on one file. The *_ratio counters of
// BM_LayerOverRaw are layer time / raw time; the goal is at most 1.5 on the cached path.
// BM_WriteAfterAnotherConnectionsLock: a write that waited for another connection's write lock
// (a back-office transaction) ends `late_after_release_ms` after that lock was let go; the
// physical limit is the write itself (well under a millisecond), the goal at most 5 ms more.
#include "platform/db/Query.h"
#include "platform/plantdb/Connection.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// One database file reached two ways: the layer's connection, lent to `database`, and a raw handle
// with its statements prepared once. The benchmarks share one instance, and the rows they insert
// stay in the table.
struct Bench {
    QTemporaryDir dir;
    std::unique_ptr<plantdb::Connection> connection;
    std::unique_ptr<db::Database> database;
    sqlite3* raw = nullptr;
    sqlite3_stmt* rawSelect = nullptr;
    sqlite3_stmt* rawInsert = nullptr;
    // Starts far above the seeded ids 0 to 9999 and serves both insert paths, so no insert repeats
    // a primary key. It is not atomic: in the lock benchmark the holder thread takes its id before
    // setting `held`, and the main thread takes one only after seeing it.
    qint64 nextId = 1000000;

    Bench()
    {
        plantdb::ConnectOptions o;
        o.path = dir.filePath(QStringLiteral("bench.db"));
        o.create = true;
        connection = plantdb::Connection::open(o);
        connection->execute(QStringLiteral(
            "CREATE TABLE zefra_ven.bench (id NUMBER PRIMARY KEY, name VARCHAR2(40), peso NUMBER(12,3))"));
        connection->beginTransaction();
        // Row 42, for example, holds BOX 42 and 10.5. The transaction around the loop makes one
        // commit do for all 10,000 rows.
        for (int i = 0; i < 10000; ++i)
            connection->execute(QStringLiteral("INSERT INTO zefra_ven.bench VALUES (:id, :name, :peso)"),
                                {{"id", plantdb::BindType::Integer, i},
                                 {"name", plantdb::BindType::Text, QStringLiteral("BOX %1").arg(i)},
                                 {"peso", plantdb::BindType::Float, i * 0.25}});
        connection->commit();
        database = std::make_unique<db::Database>(db::moduleSession());
        database->adoptHandle(connection.get());
        // Opened after the seeding commit and without the create flag, so the file must already
        // exist. With no mutex on the handle, only one thread may use it at a time; the lock
        // benchmark leaves it to the holder thread while that runs.
        sqlite3_open_v2(o.path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        sqlite3_busy_timeout(raw, 5000);
        sqlite3_exec(raw, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr); // as the engine commits
        // The raw side bypasses the layer's name translation, so it names the table as the file
        // stores it.
        sqlite3_prepare_v2(raw, "SELECT NAME, PESO FROM zefra_ven__bench WHERE ID = ?1", -1, &rawSelect, nullptr);
        sqlite3_prepare_v2(raw, "INSERT INTO zefra_ven__bench (ID, NAME, PESO) VALUES (?1, ?2, ?3)", -1, &rawInsert,
                           nullptr);
    }
    ~Bench()
    {
        // This body runs before the members are destroyed, so `database` lets go of the connection
        // while it still exists. The statements are finalized before their handle is closed.
        sqlite3_finalize(rawSelect);
        sqlite3_finalize(rawInsert);
        sqlite3_close_v2(raw);
        database->detachHandle();
    }
};

// Built and seeded on the first call. Each benchmark calls it before its timed loop, which keeps
// that work out of the figures and makes this static older than the query statics, so they are
// destroyed first.
Bench& bench()
{
    static Bench b;
    return b;
}

void layerSelect(db::Query& q, int id)
{
    q.close();
    q.paramByName(QStringLiteral("id")).setAsFloat(id);
    q.open();
    benchmark::DoNotOptimize(q.fieldByName(QStringLiteral("NAME")).asString());
}

void rawSelect(int id)
{
    sqlite3_stmt* s = bench().rawSelect;
    sqlite3_bind_int64(s, 1, id);
    if (sqlite3_step(s) == SQLITE_ROW) {
        // The text is copied because SQLite's pointer lasts only until the statement is stepped or
        // reset.
        QString name
            = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_bytes(s, 0));
        double peso = sqlite3_column_double(s, 1);
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(peso);
    }
    // Without the reset the next bind would be refused and, outside a transaction, the read lock
    // would stay held.
    sqlite3_reset(s);
}

void layerInsert(db::Query& q)
{
    q.paramByName(QStringLiteral("id")).setAsFloat(double(bench().nextId++));
    q.paramByName(QStringLiteral("name")).setAsString(QStringLiteral("NEW"));
    q.paramByName(QStringLiteral("peso")).setAsFloat(1.5);
    q.execSql();
}

void rawInsert()
{
    sqlite3_stmt* s = bench().rawInsert;
    sqlite3_bind_int64(s, 1, bench().nextId++);
    // SQLITE_STATIC lets SQLite keep the pointer without copying, as the literal outlives the
    // statement.
    sqlite3_bind_text(s, 2, "NEW", 3, SQLITE_STATIC);
    sqlite3_bind_double(s, 3, 1.5);
    sqlite3_step(s);
    sqlite3_reset(s);
}

db::Query* selectQuery()
{
    static db::Query q;
    if (q.sqlText().isEmpty())
        q.setSql(QStringLiteral("SELECT NAME, PESO FROM ZEFRA_VEN.BENCH WHERE ID = :id"));
    return &q;
}

db::Query* insertQuery()
{
    static db::Query q;
    if (q.sqlText().isEmpty())
        q.setSql(QStringLiteral("INSERT INTO ZEFRA_VEN.BENCH (ID, NAME, PESO) VALUES (:id, :name, :peso)"));
    return &q;
}

void layerTransaction()
{
    bench().database->startTransaction();
    layerInsert(*insertQuery());
    layerSelect(*selectQuery(), 42);
    bench().database->commit();
}

void rawTransaction()
{
    // Takes the write lock up front, so a wait for it happens here and not at the insert.
    sqlite3_exec(bench().raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    rawInsert();
    rawSelect(42);
    sqlite3_exec(bench().raw, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_PkSelect_Layer(benchmark::State& state)
{
    bench();
    int id = 0;
    for (auto _ : state)
        layerSelect(*selectQuery(), id++ % 10000);
}
BENCHMARK(BM_PkSelect_Layer);

void BM_PkSelect_Raw(benchmark::State& state)
{
    bench();
    int id = 0;
    for (auto _ : state)
        rawSelect(id++ % 10000);
}
BENCHMARK(BM_PkSelect_Raw);

void BM_Insert_Layer(benchmark::State& state)
{
    bench();
    for (auto _ : state)
        layerInsert(*insertQuery());
}
BENCHMARK(BM_Insert_Layer);

void BM_Insert_Raw(benchmark::State& state)
{
    bench();
    for (auto _ : state)
        rawInsert();
}
BENCHMARK(BM_Insert_Raw);

void BM_ShortTransaction_Layer(benchmark::State& state)
{
    bench();
    for (auto _ : state)
        layerTransaction();
}
BENCHMARK(BM_ShortTransaction_Layer);

void BM_ShortTransaction_Raw(benchmark::State& state)
{
    bench();
    for (auto _ : state)
        rawTransaction();
}
BENCHMARK(BM_ShortTransaction_Raw);

// Gives the total time of n calls, not the time of one, so both sides of a ratio need the same n.
template <typename F>
double seconds(int n, F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < n; ++i)
        f(i);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Both sides in one run, interleaved, so the ratios compare like with like.
void BM_LayerOverRaw(benchmark::State& state)
{
    bench();
    double select = 0, insert = 0, txn = 0;
    for (auto _ : state) {
        constexpr int n = 2000;
        const double ls = seconds(n, [](int i) { layerSelect(*selectQuery(), i % 10000); });
        const double rs = seconds(n, [](int i) { rawSelect(i % 10000); });
        const double li = seconds(n, [](int) { layerInsert(*insertQuery()); });
        const double ri = seconds(n, [](int) { rawInsert(); });
        const double lt = seconds(n / 4, [](int) { layerTransaction(); });
        const double rt = seconds(n / 4, [](int) { rawTransaction(); });
        // For example, 30 ms against 20 ms gives 1.5. Each pass overwrites the one before, so the
        // counters show the third pass.
        select = ls / rs;
        insert = li / ri;
        txn = lt / rt;
    }
    state.counters["pk_select_ratio"] = select;
    state.counters["insert_ratio"] = insert;
    state.counters["short_transaction_ratio"] = txn;
}
BENCHMARK(BM_LayerOverRaw)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_WriteAfterAnotherConnectionsLock(benchmark::State& state)
{
    using namespace std::chrono;
    Bench& b = bench();
    // Far longer than the 150 ms the lock is held, so the insert waits instead of failing as busy.
    b.connection->setBusyTimeout(5000);
    double late = 0;
    for (auto _ : state) {
        std::atomic<bool> held{false};
        steady_clock::time_point released;
        std::thread holder([&b, &held, &released] {
            sqlite3_exec(b.raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            rawInsert();
            held = true;
            std::this_thread::sleep_for(milliseconds(150));
            sqlite3_exec(b.raw, "COMMIT", nullptr, nullptr, nullptr);
            released = steady_clock::now();
        });
        // Until the flag is set the holder may not have the lock yet, and an insert sent then
        // could finish without waiting.
        while (!held)
            std::this_thread::yield();
        layerInsert(*insertQuery());
        const steady_clock::time_point done = steady_clock::now();
        // `released` is a plain variable written by the holder, so it may be read only after the
        // join; `done` is taken before it to leave the join out.
        holder.join();
        late += duration<double, std::milli>(done - released).count();
    }
    state.counters["late_after_release_ms"] = late / double(state.iterations());
}
BENCHMARK(BM_WriteAfterAnotherConnectionsLock)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
