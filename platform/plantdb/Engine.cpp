#include "platform/plantdb/Engine.h"

#include "platform/plantdb/ColumnTypes.h"
#include "platform/plantdb/OracleFormat.h"
#include "platform/plantdb/OracleFunctions.h"
#include "platform/plantdb/SequenceFeeds.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/Translator.h"

#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcSequences, "plant.plantdb.sequences", QtInfoMsg)

namespace plantdb {

namespace {

Engine::RoleCheck g_roleCheck = nullptr;

// Order in which an unqualified name looks through the schemas.
int schemaRank(const QString& lowerSchema)
{
    static const char* const order[]
        = {"zefra", "zefra_pcp", "zefra_ven", "zefra_mat", "zefra_pec", "zefra_fis", "zefra_fin", "zefra_rh"};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (lowerSchema == QLatin1String(order[i]))
            return i;
    return 100;
}

QString columnText(sqlite3_stmt* s, int i)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), sqlite3_column_bytes(s, i));
}

void bindText(sqlite3_stmt* s, int i, const QString& t)
{
    const QByteArray u = t.toUtf8();
    sqlite3_bind_text(s, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

ColumnType declaredType(const char* decl)
{
    if (!decl)
        return ColumnType::Unknown;
    const QByteArray d = QByteArray(decl).toUpper();
    if (d.startsWith("DATE") || d.startsWith("TIMESTAMP"))
        return ColumnType::Date;
    if (d.startsWith("INTEGER") || d == "INT" || d.startsWith("SMALLINT") || d.startsWith("BIGINT"))
        return ColumnType::Integer;
    if (d.startsWith("NUMBER") || d.startsWith("NUMERIC") || d.startsWith("FLOAT") || d.startsWith("DEC")
        || d.startsWith("REAL") || d.startsWith("DOUBLE") || d.startsWith("BINARY_"))
        return ColumnType::Float;
    if (d.contains("CHAR") || d.contains("CLOB") || d.startsWith("TEXT") || d == "LONG")
        return ColumnType::Text;
    if (d.contains("BLOB") || d.contains("RAW"))
        return ColumnType::Blob;
    return ColumnType::Unknown;
}

} // namespace

// ---------------------------------------------------------------- catalog

class EngineCatalog : public sql::Catalog {
public:
    explicit EngineCatalog(sqlite3* db)
        : db_(db)
    {
    }

    void invalidate()
    {
        loaded_ = false;
        objects_.clear();
        columns_.clear();
    }

    QString resolveTable(const QString& schema, const QString& name) override
    {
        if (!schema.isEmpty())
            return sql::sqliteTableName(schema, name);
        load();
        const QString lower = name.toLower();
        if (objects_.contains(lower))
            return lower;
        const QString suffix = QLatin1String("__") + lower;
        QString best;
        int bestRank = 1 << 30;
        for (auto it = objects_.constBegin(); it != objects_.constEnd(); ++it) {
            if (!it.key().endsWith(suffix))
                continue;
            const QString schemaPart = it.key().left(it.key().size() - suffix.size());
            const int rank = schemaRank(schemaPart);
            if (rank < bestRank || (rank == bestRank && it.key() < best)) {
                best = it.key();
                bestRank = rank;
            }
        }
        return best.isEmpty() ? lower : best;
    }

    const sql::TableColumns* columns(const QString& sqliteName) override
    {
        load();
        const QString lower = sqliteName.toLower();
        auto obj = objects_.constFind(lower);
        if (obj == objects_.constEnd())
            return nullptr;
        auto it = columns_.find(lower);
        if (it != columns_.end())
            return &it.value();
        sql::TableColumns tc;
        tc.view = obj.value().view;
        const QString pragma = QStringLiteral("PRAGMA %1.table_info(\"%2\")")
                                   .arg(obj.value().temp ? QStringLiteral("temp") : QStringLiteral("main"), lower);
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, pragma.toUtf8().constData(), -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                const QString col = columnText(s, 1).toUpper();
                tc.names << col;
                const ColumnRule rule = columnRule(columnText(s, 2));
                if (rule.kind == ColumnRule::Kind::Date)
                    tc.dates.insert(col);
                else if (rule.kind != ColumnRule::Kind::Any)
                    tc.rules.insert(col, rule);
            }
        }
        sqlite3_finalize(s);
        if (tc.view) {
            s = nullptr;
            if (sqlite3_prepare_v2(db_, "SELECT COLUMN_NAME FROM plantdb_view_dates WHERE VIEW_NAME = ?1", -1, &s,
                                   nullptr)
                == SQLITE_OK) {
                const QByteArray n = lower.toUtf8();
                sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                while (sqlite3_step(s) == SQLITE_ROW)
                    tc.dates.insert(columnText(s, 0).toUpper());
            }
            sqlite3_finalize(s);
        }
        return &columns_.insert(lower, tc).value();
    }

    bool isTemp(const QString& name)
    {
        load();
        auto it = objects_.constFind(name.toLower());
        return it != objects_.constEnd() && it.value().temp;
    }

private:
    struct Object {
        bool temp = false;
        bool view = false;
    };

    void load()
    {
        if (loaded_)
            return;
        objects_.clear();
        columns_.clear();
        const char* sql = "SELECT name, type, 0 FROM main.sqlite_master WHERE type IN ('table','view') "
                          "UNION ALL SELECT name, type, 1 FROM temp.sqlite_master WHERE type IN ('table','view')";
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) {
                Object o;
                o.view = columnText(s, 1) == QLatin1String("view");
                o.temp = sqlite3_column_int(s, 2) != 0;
                objects_.insert(columnText(s, 0).toLower(), o);
            }
        }
        sqlite3_finalize(s);
        loaded_ = true;
    }

    sqlite3* db_;
    bool loaded_ = false;
    QHash<QString, Object> objects_;
    QHash<QString, sql::TableColumns> columns_;
};

// ---------------------------------------------------------------- sequences

// The sidecar file of the sequences: its own connection, its own lock, each value drawn and
// committed at once, whatever the drawing connection's transaction does afterwards.
//
// A sequence declared with CACHE n reserves n values at a time in the store for the process,
// as an Oracle instance caches a range for all its sessions: the connections of the process to
// one store share its ranges, so a connection opened for a short job (a label worker's) goes on
// from where the last one stopped instead of reserving a range of its own. The values of a
// range are never handed out again, whatever happens to the process, and those it never used
// are lost (a gap, as in Oracle). A reservation is a synchronous commit of the store, a wait on
// the disk: once half of a range is used, the next one is reserved on another thread, so that
// value after value is drawn without waiting. It is reserved in the store like any other
// before any of its values is handed out, so a process killed at any moment leaves a gap,
// never a value given twice.
//
// The store is a file of its own beside the plant, which an administrator may delete or restore
// from an older copy: a sequence is drawn only once it has been resumed above the values the
// plant holds for it (resume, on the first draw since the store was opened), and a store whose
// file is no longer the one at its path is left for the file that is there, its ranges with it.
class Sequences {
public:
    // The one of the process for the store at `path`, shared while a connection holds it.
    static std::shared_ptr<Sequences> of(const QString& path)
    {
        static std::mutex mutex;
        static std::map<QString, std::weak_ptr<Sequences>> stores;
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = stores.begin(); it != stores.end();)
            it = it->second.expired() ? stores.erase(it) : std::next(it);
        std::weak_ptr<Sequences>& slot = stores[path];
        std::shared_ptr<Sequences> shared = slot.lock();
        if (!shared) {
            shared = std::make_shared<Sequences>(path);
            slot = shared;
        }
        return shared;
    }

    explicit Sequences(const QString& path)
        : path_(path)
    {
    }
    ~Sequences()
    {
        cache_.clear(); // waits for the reservations still running
        sqlite3_finalize(next_);
        sqlite3_close_v2(db_);
    }

    void define(const QString& name, double start, double increment, qint64 cache = 1)
    {
        std::lock_guard<std::mutex> ranges(ranges_);
        leaveIfMoved();
        cache_.erase(name);
        std::lock_guard<std::mutex> lock(store_);
        open();
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db_,
                                 "INSERT OR IGNORE INTO SEQUENCE_VALUE (NAME, NEXT_VALUE, INCREMENT_BY, CACHE_SIZE)"
                                 " VALUES (?1, ?2, ?3, ?4)",
                                 -1, &s, nullptr));
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, qint64(start));
        sqlite3_bind_int64(s, 3, qint64(increment));
        sqlite3_bind_int64(s, 4, std::max<qint64>(cache, 1));
        const int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            check(rc);
    }

    void drop(const QString& name)
    {
        std::lock_guard<std::mutex> ranges(ranges_);
        leaveIfMoved();
        cache_.erase(name);
        resumed_.erase(name);
        std::lock_guard<std::mutex> lock(store_);
        open();
        sqlite3_stmt* s = nullptr;
        check(sqlite3_prepare_v2(db_, "DELETE FROM SEQUENCE_VALUE WHERE NAME = ?1", -1, &s, nullptr));
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_finalize(s);
    }

    // Makes the sequence (defined with `start` and `increment` when the store lacks it) go on
    // above `highest`, the highest value the plant holds for it; then it may be drawn. Returns
    // the value it now goes on from when it was behind.
    std::optional<qint64> resume(const QString& name, double start, double increment, std::optional<qint64> highest)
    {
        std::lock_guard<std::mutex> ranges(ranges_);
        leaveIfMoved();
        std::lock_guard<std::mutex> lock(store_);
        open();
        sqlite3_stmt* s = nullptr;
        const QByteArray n = name.toUtf8();
        check(sqlite3_prepare_v2(db_,
                                 "INSERT OR IGNORE INTO SEQUENCE_VALUE (NAME, NEXT_VALUE, INCREMENT_BY, CACHE_SIZE)"
                                 " VALUES (?1, ?2, ?3, 1)",
                                 -1, &s, nullptr));
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(s, 2, qint64(start));
        sqlite3_bind_int64(s, 3, qint64(increment));
        int rc = sqlite3_step(s);
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE)
            check(rc);
        std::optional<qint64> raised;
        if (highest) {
            // A descending sequence has no values above those in use to go on from.
            check(sqlite3_prepare_v2(db_,
                                     "UPDATE SEQUENCE_VALUE SET NEXT_VALUE = ?2 + INCREMENT_BY"
                                     " WHERE NAME = ?1 AND INCREMENT_BY > 0 AND NEXT_VALUE <= ?2 RETURNING NEXT_VALUE",
                                     -1, &s, nullptr));
            sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(s, 2, *highest);
            rc = sqlite3_step(s);
            if (rc == SQLITE_ROW) {
                raised = sqlite3_column_int64(s, 0);
                rc = sqlite3_step(s);
            }
            sqlite3_finalize(s);
            if (rc != SQLITE_DONE)
                check(rc);
        }
        if (raised)
            qCWarning(lcSequences).noquote()
                << QStringLiteral(
                       "%1: the sequence %2 was behind the values the plant holds (up to %3); it goes on at %4")
                       .arg(path_, name)
                       .arg(*highest)
                       .arg(*raised);
        resumed_.insert(name);
        return raised;
    }

    // The next value, or nothing when the store does not hold the sequence or it has not been
    // resumed since the store was opened.
    std::optional<qint64> next(const QString& name)
    {
        std::lock_guard<std::mutex> ranges(ranges_);
        leaveIfMoved();
        if (!resumed_.count(name))
            return std::nullopt;
        auto cached = cache_.find(name);
        if (cached != cache_.end()) {
            Cached& c = cached->second;
            if (c.range.remaining == 0 && c.ahead.valid()) {
                std::optional<Range> ahead;
                try {
                    ahead = c.ahead.get();
                } catch (const DatabaseError&) {
                    // Reserved ahead in vain (the store was busy): reserved below, where a
                    // failure reaches the caller.
                }
                if (ahead)
                    c.range = *ahead;
            }
            if (c.range.remaining > 0)
                return take(name, c);
        }
        std::optional<Range> range;
        {
            std::lock_guard<std::mutex> lock(store_);
            range = reserve(name);
        }
        if (!range)
            return std::nullopt;
        if (range->size == 1)
            return range->next;
        Cached& c = cache_[name];
        c.ahead = {};
        c.range = *range;
        return take(name, c);
    }

private:
    struct Range {
        qint64 next = 0;
        qint64 increment = 1;
        qint64 remaining = 0;
        qint64 size = 1;
    };
    struct Cached {
        Range range;
        std::future<std::optional<Range>> ahead; // the next range, reserved on another thread
    };

    qint64 take(const QString& name, Cached& c)
    {
        const qint64 value = c.range.next;
        c.range.next += c.range.increment;
        --c.range.remaining;
        if (!c.ahead.valid() && 2 * c.range.remaining <= c.range.size)
            c.ahead = std::async(std::launch::async, [this, name] {
                std::lock_guard<std::mutex> lock(store_);
                return reserve(name);
            });
        return value;
    }

    // One range of the sequence taken from the store and committed; with `store_` held.
    std::optional<Range> reserve(const QString& name)
    {
        open();
        if (!next_)
            check(sqlite3_prepare_v3(
                db_,
                "UPDATE SEQUENCE_VALUE SET NEXT_VALUE = NEXT_VALUE + INCREMENT_BY * CACHE_SIZE WHERE NAME = ?1 "
                "RETURNING NEXT_VALUE - INCREMENT_BY * CACHE_SIZE, INCREMENT_BY, CACHE_SIZE",
                -1, SQLITE_PREPARE_PERSISTENT, &next_, nullptr));
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(next_, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        std::optional<Range> range;
        int rc = sqlite3_step(next_);
        if (rc == SQLITE_ROW) {
            Range r;
            r.next = sqlite3_column_int64(next_, 0);
            r.increment = sqlite3_column_int64(next_, 1);
            r.size = std::max<qint64>(sqlite3_column_int64(next_, 2), 1);
            r.remaining = r.size;
            range = r;
            rc = sqlite3_step(next_);
        }
        const int reset = sqlite3_reset(next_);
        if (rc != SQLITE_DONE || reset != SQLITE_OK)
            check(reset != SQLITE_OK ? reset : rc);
        return range;
    }

    // The store's file deleted, or another put in its place, since it was opened: the ranges of
    // the old one are let go (values of a store no other process draws from any longer) and the
    // file at the path is opened at the next draw, each sequence resumed there first. With
    // `ranges_` held.
    void leaveIfMoved()
    {
        if (!opened_.load())
            return;
        struct stat now { };
        if (::stat(path_.toUtf8().constData(), &now) == 0 && now.st_dev == device_.load()
            && now.st_ino == inode_.load())
            return;
        cache_.clear(); // waits for the reservations still running
        std::lock_guard<std::mutex> lock(store_);
        sqlite3_finalize(next_);
        next_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        opened_ = false;
        resumed_.clear();
        qCWarning(lcSequences).noquote()
            << QStringLiteral(
                   "%1: the sequences' file was deleted or replaced; the sequences go on in the file now there")
                   .arg(path_);
    }

    void open()
    {
        if (db_)
            return;
        check(sqlite3_open_v2(path_.toUtf8().constData(), &db_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr));
        struct stat opened { };
        if (::stat(path_.toUtf8().constData(), &opened) == 0) {
            device_ = opened.st_dev;
            inode_ = opened.st_ino;
            opened_ = true;
        }
        sqlite3_busy_timeout(db_, 10000);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        check(sqlite3_exec(db_,
                           "CREATE TABLE IF NOT EXISTS SEQUENCE_VALUE (NAME TEXT PRIMARY KEY, "
                           "NEXT_VALUE INTEGER NOT NULL, INCREMENT_BY INTEGER NOT NULL, "
                           "CACHE_SIZE INTEGER NOT NULL DEFAULT 1)",
                           nullptr, nullptr, nullptr));
        // A store written before sequences had a cache: every sequence draws one value at a time.
        sqlite3_stmt* s = nullptr;
        bool comCache = false;
        check(sqlite3_prepare_v2(db_, "SELECT 1 FROM pragma_table_info('SEQUENCE_VALUE') WHERE name = 'CACHE_SIZE'", -1,
                                 &s, nullptr));
        comCache = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        if (!comCache)
            check(sqlite3_exec(db_, "ALTER TABLE SEQUENCE_VALUE ADD COLUMN CACHE_SIZE INTEGER NOT NULL DEFAULT 1",
                               nullptr, nullptr, nullptr));
    }

    void check(int rc)
    {
        if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW)
            return;
        const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(rc));
        throw DatabaseError(QStringLiteral("ORA-08004: sequence store %1: %2").arg(path_, msg), 8004);
    }

    QString path_;
    // Taken in this order: the ranges (by the drawing connections), then the store's own
    // connection (also by the reservations ahead, which take nothing else).
    std::mutex ranges_;
    std::mutex store_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* next_ = nullptr;
    std::map<QString, Cached> cache_;
    std::set<QString> resumed_; // with `ranges_` held
    // The file the store opened, read on every draw without the store's lock.
    std::atomic<bool> opened_{false};
    std::atomic<dev_t> device_{0};
    std::atomic<ino_t> inode_{0};
};

// ---------------------------------------------------------------- prepared statements

struct Engine::Prepared {
    sql::Translation tr;
    sqlite3_stmt* stmt = nullptr;
    bool busy = false;
    bool described = false;
    std::vector<ResultColumn> columns; // names made unique; type Unknown = from the values
    std::vector<bool> dates;
    ~Prepared() { sqlite3_finalize(stmt); }
};

Engine::Engine(sqlite3* db, const QString& path)
    : db_(db)
    , path_(path)
    , catalog_(std::make_unique<EngineCatalog>(db))
    , sequences_(Sequences::of(path + QStringLiteral("-seq")))
{
}

namespace {

// A plant database holds the engine's tables; an empty file or another program's database
// does not. Reading the catalog writes nothing. Returns SQLITE_ROW for a plant, SQLITE_DONE or
// SQLITE_NOTADB for any other file, or the failure (a busy file).
int readPlantMark(sqlite3* db)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'plantdb_settings'",
                                -1, &s, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(s);
    sqlite3_finalize(s);
    return rc;
}

} // namespace

std::unique_ptr<Engine> Engine::open(const QString& path, bool create)
{
    if (!create && !QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (%1)").arg(path), 12154);
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        throw DatabaseError(QStringLiteral("ORA-12154: cannot open the plant database %1: %2").arg(path, msg), 12154);
    }
    std::unique_ptr<Engine> e(new Engine(db, path));
    e->setBusyTimeout(5000);
    sqlite3_extended_result_codes(db, 1);
    // Only a file that was asked to become a plant may: any other is left as it was, byte for
    // byte, before the settings below write to it.
    if (!create) {
        const int mark = readPlantMark(db);
        if (mark == SQLITE_DONE || (mark & 0xff) == SQLITE_NOTADB)
            throw DatabaseError(QStringLiteral("ORA-12154: %1 is not a plant database").arg(path), 12154);
        if (mark != SQLITE_ROW)
            e->raise(mark);
    }
    // A double-quoted name is always a name, as in Oracle: a search on a column that does not
    // exist must fail, not quietly compare with a string.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    e->exec("PRAGMA journal_mode=WAL");
    // A commit is on disk when it returns, as the plant's own database's: the label worker prints
    // a box's label after its row's commit, and a label whose row a power cut took back would be
    // refused at every pallet station. FULL syncs the log at every commit (one sync, a fraction
    // of a millisecond on a station's disk); NORMAL would leave the last commits to the next
    // checkpoint.
    e->exec("PRAGMA synchronous=FULL");
    e->exec("PRAGMA foreign_keys=ON");
    e->exec("PRAGMA case_sensitive_like=ON");
    e->exec("PRAGMA temp_store=MEMORY");
    registerOracleFunctions(db, e.get());
    e->ensureEngineTables();
    e->openedFiles_.take(db);
    sqlite3_commit_hook(db, &Engine::commitHook, e.get());
    e->createSessionTables();
    QString user = e->setting(QStringLiteral("DEFAULT_USER"));
    e->session_.setUser(user.isEmpty() ? QStringLiteral("ZEFRA") : user);
    return e;
}

Engine::~Engine()
{
    cache_.clear();
    sqlite3_finalize(offsetStmt_);
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
}

void Engine::exec(const char* sql)
{
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        raise(rc);
}

void Engine::exec(const QString& sql)
{
    exec(sql.toUtf8().constData());
}

void Engine::ensureEngineTables()
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE name = 'plantdb_view_dates'", -1, &s, nullptr);
    const bool present = sqlite3_step(s) == SQLITE_ROW;
    sqlite3_finalize(s);
    if (present)
        return;
    exec("BEGIN IMMEDIATE");
    try {
        exec("CREATE TABLE IF NOT EXISTS plantdb_settings (NAME TEXT PRIMARY KEY, VALUE TEXT)");
        exec(
            "CREATE TABLE IF NOT EXISTS plantdb_sequences (NAME TEXT PRIMARY KEY, START_WITH INTEGER, INCREMENT_BY INTEGER)");
        exec("CREATE TABLE IF NOT EXISTS plantdb_session_tables (SEQ INTEGER PRIMARY KEY AUTOINCREMENT, "
             "NAME TEXT UNIQUE, TABLE_NAME TEXT, DDL TEXT)");
        exec("CREATE TABLE IF NOT EXISTS plantdb_view_dates (VIEW_NAME TEXT, COLUMN_NAME TEXT, "
             "PRIMARY KEY (VIEW_NAME, COLUMN_NAME))");
        exec("COMMIT");
    } catch (...) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Engine::createSessionTables()
{
    exec("CREATE TEMP TABLE IF NOT EXISTS dual (DUMMY VARCHAR2(1))");
    exec("INSERT INTO temp.dual SELECT 'X' WHERE NOT EXISTS (SELECT 1 FROM temp.dual)");
    sqlite3_stmt* s = nullptr;
    QStringList ddl;
    if (sqlite3_prepare_v2(db_, "SELECT DDL FROM plantdb_session_tables ORDER BY SEQ", -1, &s, nullptr) == SQLITE_OK) {
        while (sqlite3_step(s) == SQLITE_ROW)
            ddl << columnText(s, 0);
    }
    sqlite3_finalize(s);
    for (const QString& d : ddl)
        exec(d);
    catalog_->invalidate();
}

void Engine::invalidateSchema()
{
    catalog_->invalidate();
    cache_.clear();
}

void Engine::raise(int rc, const QString& context)
{
    if (pendingError_) {
        const auto [text, code] = *pendingError_;
        pendingError_.reset();
        throw DatabaseError(text, code);
    }
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    const int ext = sqlite3_extended_errcode(db_);
    const int primary = rc & 0xff;
    const char* ora = "ORA-00604: error in the plant database";
    int code = 604;
    if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) {
        ora = "ORA-00001: unique constraint violated";
        code = 1;
    } else if (ext == SQLITE_CONSTRAINT_NOTNULL) {
        // "NOT NULL constraint failed: table.COLUMN": the database names the column.
        const qsizetype colon = msg.lastIndexOf(QLatin1String(": "));
        if (colon > 0)
            throw DatabaseError(QStringLiteral("ORA-01400: cannot insert NULL into (%1)")
                                    .arg(oracleColumnName(msg.mid(colon + 2))),
                                1400);
        ora = "ORA-01400: cannot insert NULL";
        code = 1400;
    } else if (ext == SQLITE_CONSTRAINT_FOREIGNKEY) {
        ora = "ORA-02291: integrity constraint violated";
        code = 2291;
    } else if (ext == SQLITE_CONSTRAINT_CHECK) {
        ora = "ORA-02290: check constraint violated";
        code = 2290;
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        ora = "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired";
        code = 54;
    } else if (msg.startsWith(QLatin1String("no such table"))) {
        ora = "ORA-00942: table or view does not exist";
        code = 942;
    } else if (msg.startsWith(QLatin1String("no such column")) || msg.startsWith(QLatin1String("no such function"))
               || msg.contains(QLatin1String("ambiguous column"))) {
        ora = "ORA-00904: invalid identifier";
        code = 904;
    } else if (!context.isEmpty()) {
        throw DatabaseError(context + QStringLiteral(" (") + msg + QLatin1Char(')'), 900);
    }
    throw DatabaseError(QString::fromLatin1(ora) + QStringLiteral(" (") + msg + QLatin1Char(')'), code);
}

void Engine::setPendingError(const QString& text, int code)
{
    pendingError_ = std::make_pair(text, code);
}

// ---------------------------------------------------------------- the file under the stations

// Writing on into a file that is no longer at its path would lose every write from here on, or
// mix two files' pages into one that ends malformed, while the station goes on as if all were
// well: the write is refused before it starts, and again at its commit.

namespace {

QString replacedFileText(const QString& file)
{
    return QStringLiteral("ORA-01116: O arquivo %1 do banco da planta foi trocado, movido ou apagado depois que "
                          "esta estação o abriu: nada foi gravado. Feche o programa em todas as estações e abra-o "
                          "de novo com o arquivo da planta no lugar!")
        .arg(file);
}

} // namespace

void Engine::beginWrite()
{
    const QString file = openedFiles_.replaced(db_);
    if (!file.isEmpty())
        throw DatabaseError(replacedFileText(file), 1116);
    exec("BEGIN IMMEDIATE");
}

// SQLite asks before it writes a commit; a non-zero answer turns the commit into a rollback.
int Engine::commitHook(void* self)
{
    auto* e = static_cast<Engine*>(self);
    const QString file = e->openedFiles_.replaced(e->db_);
    if (file.isEmpty())
        return 0;
    e->setPendingError(replacedFileText(file), 1116);
    return 1;
}

// ---------------------------------------------------------------- statements

std::shared_ptr<Engine::Prepared> Engine::prepare(const QString& oracleSql)
{
    auto it = cache_.constFind(oracleSql);
    if (it != cache_.constEnd() && !it.value()->busy)
        return it.value();
    auto p = std::make_shared<Prepared>();
    if (it != cache_.constEnd()) {
        p->tr = it.value()->tr; // the cached one is running (a nested call): a second handle
    } else {
        // Another connection may have changed the schema since the catalog was read.
        sqlite3_stmt* v = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA schema_version", -1, &v, nullptr) == SQLITE_OK
            && sqlite3_step(v) == SQLITE_ROW) {
            const qint64 version = sqlite3_column_int64(v, 0);
            if (version != schemaVersion_) {
                schemaVersion_ = version;
                catalog_->invalidate();
            }
        }
        sqlite3_finalize(v);
        p->tr = sql::translate(oracleSql, *catalog_);
    }
    if (p->tr.kind == sql::StatementKind::Query || p->tr.kind == sql::StatementKind::Dml) {
        const QByteArray text = p->tr.sql.toUtf8();
        const int rc
            = sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &p->stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(p->stmt);
            p->stmt = nullptr;
            raise(rc, QStringLiteral("ORA-00900: the plant database cannot run this statement"));
        }
    }
    if (it == cache_.constEnd())
        cache_.insert(oracleSql, p);
    return p;
}

namespace {

// `toText`: the bind is written as it is to a text column, where a date is its text.
void bindOne(sqlite3_stmt* s, int idx, const BindValue& b, bool toText)
{
    const QVariant& v = b.value;
    if (v.isNull() || !v.isValid()) {
        sqlite3_bind_null(s, idx);
        return;
    }
    auto bindText = [&](const QString& t) {
        if (t.isEmpty()) {
            sqlite3_bind_null(s, idx); // Oracle keeps no empty text
            return;
        }
        const QByteArray u = t.toUtf8();
        sqlite3_bind_text(s, idx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    };
    auto bindBlob = [&](const QByteArray& bytes) {
        if (bytes.isEmpty())
            sqlite3_bind_null(s, idx);
        else
            sqlite3_bind_blob(s, idx, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    };
    auto bindNumber = [&](double d) {
        // A whole float binds as an integer: it then compares with text columns as Oracle does.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            sqlite3_bind_int64(s, idx, qint64(d));
        else
            sqlite3_bind_double(s, idx, d);
    };
    const int t = v.typeId();
    if (t == QMetaType::QDateTime || t == QMetaType::QDate) {
        const QDateTime dt = t == QMetaType::QDate ? v.toDate().startOfDay() : v.toDateTime();
        if (!dt.isValid())
            sqlite3_bind_null(s, idx);
        else if (toText && b.type != BindType::Text)
            bindText(formatDate(toDayNumber(dt), QStringLiteral("DD/MM/YYYY")));
        else if (b.type == BindType::Text)
            bindText(formatDate(toDayNumber(dt), QStringLiteral("DD/MM/YYYY HH24:MI:SS")));
        else
            sqlite3_bind_double(s, idx, toDayNumber(dt));
        return;
    }
    switch (b.type) {
    case BindType::Integer:
        if (t == QMetaType::QString && v.toString().isEmpty())
            sqlite3_bind_null(s, idx);
        else
            sqlite3_bind_int64(s, idx, v.toLongLong());
        return;
    case BindType::Float:
        if (t == QMetaType::QString && v.toString().isEmpty())
            sqlite3_bind_null(s, idx);
        else
            bindNumber(v.toDouble());
        return;
    case BindType::Text:
        if (t == QMetaType::Double)
            bindText(numberText(v.toDouble()));
        else
            bindText(v.toString());
        return;
    case BindType::Date:
        if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong)
            sqlite3_bind_double(s, idx, v.toDouble());
        else
            bindText(v.toString());
        return;
    case BindType::Blob: bindBlob(v.toByteArray()); return;
    case BindType::Unknown: break;
    }
    switch (t) {
    case QMetaType::Bool: sqlite3_bind_int(s, idx, v.toBool() ? 1 : 0); return;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: sqlite3_bind_int64(s, idx, v.toLongLong()); return;
    case QMetaType::Double:
    case QMetaType::Float: bindNumber(v.toDouble()); return;
    case QMetaType::QByteArray: bindBlob(v.toByteArray()); return;
    default: bindText(v.toString());
    }
}

} // namespace

ResultSet Engine::runPrepared(Prepared& p, const std::vector<BindValue>& binds)
{
    sqlite3_stmt* s = p.stmt;
    const QStringList& params = p.tr.params;
    for (int i = 0; i < params.size(); ++i) {
        const BindValue* found = nullptr;
        for (const BindValue& b : binds) {
            if (b.name.compare(params[i], Qt::CaseInsensitive) == 0) {
                found = &b;
                break;
            }
        }
        if (!found) {
            sqlite3_clear_bindings(s);
            throw DatabaseError(QStringLiteral("ORA-01008: not all variables bound (:%1)").arg(params[i]), 1008);
        }
        bindOne(s, i + 1, *found, p.tr.textParams.contains(i + 1));
    }
    for (int slot : p.tr.rownumSlots)
        rownum_[slot] = 0;
    const std::optional<double> outerNow = now_;
    if (depth_ == 0)
        now_.reset();
    pendingError_.reset();
    p.busy = true;
    ++depth_;
    struct Done {
        Engine& e;
        Prepared& p;
        std::optional<double> now;
        ~Done()
        {
            --e.depth_;
            p.busy = false;
            if (e.depth_ > 0)
                e.now_ = now;
        }
    } done{*this, p, outerNow};

    const bool query = p.tr.kind == sql::StatementKind::Query;
    if (queryDepth_ > 0 && !(query && sqlite3_stmt_readonly(s))) {
        sqlite3_clear_bindings(s);
        refuseWriteInQuery(true);
    }
    struct InQuery {
        int& depth;
        bool on;
        ~InQuery()
        {
            if (on)
                --depth;
        }
    } inQuery{queryDepth_, query};
    if (query)
        ++queryDepth_;

    ResultSet rs;
    const int ncol = sqlite3_column_count(s);
    if (ncol > 0 && !p.described) {
        QHash<QString, int> seen;
        p.columns.resize(ncol);
        p.dates.assign(ncol, false);
        const bool shapeFits = p.tr.columns && int(p.tr.columns->size()) == ncol;
        for (int i = 0; i < ncol; ++i) {
            QString name = QString::fromUtf8(sqlite3_column_name(s, i));
            const QString key = name.toUpper();
            // Repeated names are made unique as Oracle's clients do: NAME, NAME_1, NAME_2.
            if (int n = seen.value(key, 0)) {
                seen[key] = n + 1;
                name = name + QLatin1Char('_') + QString::number(n);
            } else {
                seen[key] = 1;
            }
            ColumnType type = declaredType(sqlite3_column_decltype(s, i));
            if (type == ColumnType::Unknown && shapeFits && (*p.tr.columns)[i].isDate)
                type = ColumnType::Date;
            p.columns[i] = ResultColumn{name, type};
            p.dates[i] = type == ColumnType::Date;
        }
        p.described = true;
    }
    if (ncol > 0)
        rs.columns = p.columns;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::vector<QVariant> row(ncol);
        for (int i = 0; i < ncol; ++i) {
            switch (sqlite3_column_type(s, i)) {
            case SQLITE_INTEGER:
                if (p.dates[i])
                    row[i] = fromDayNumber(double(sqlite3_column_int64(s, i)));
                else
                    row[i] = qlonglong(sqlite3_column_int64(s, i));
                break;
            case SQLITE_FLOAT:
                if (p.dates[i])
                    row[i] = fromDayNumber(sqlite3_column_double(s, i));
                else
                    row[i] = sqlite3_column_double(s, i);
                break;
            case SQLITE_TEXT: {
                const int bytes = sqlite3_column_bytes(s, i);
                if (bytes > 0)
                    row[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, i)), bytes);
                break;
            }
            case SQLITE_BLOB: {
                const int bytes = sqlite3_column_bytes(s, i);
                row[i] = QByteArray(static_cast<const char*>(sqlite3_column_blob(s, i)), bytes);
                break;
            }
            default: break;
            }
        }
        rs.rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) {
        const int err = sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        raise(err != SQLITE_OK ? err : rc);
    }
    // Columns typed by nothing but their values: numbers are NUMBER (float), else text.
    for (int i = 0; i < ncol; ++i) {
        if (rs.columns[i].type != ColumnType::Unknown)
            continue;
        for (const auto& row : rs.rows) {
            const QVariant& v = row[i];
            if (v.isNull())
                continue;
            const int t = v.typeId();
            rs.columns[i].type = (t == QMetaType::LongLong || t == QMetaType::Double) ? ColumnType::Float
                : t == QMetaType::QByteArray                                          ? ColumnType::Blob
                                                                                      : ColumnType::Text;
            break;
        }
    }
    rs.rowsAffected = ncol > 0 ? qint64(rs.rows.size()) : sqlite3_changes64(db_);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return rs;
}

QString Engine::resolveSequence(const QString& nameIn)
{
    const QString name = nameIn.toUpper();
    sqlite3_stmt* s = nullptr;
    QStringList names;
    if (sqlite3_prepare_v2(db_, "SELECT NAME FROM plantdb_sequences WHERE NAME = ?1 OR NAME LIKE ?2", -1, &s, nullptr)
        == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        const QByteArray like = QByteArray("%.") + n;
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, like.constData(), int(like.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(s) == SQLITE_ROW)
            names << columnText(s, 0);
    }
    sqlite3_finalize(s);
    if (names.contains(name))
        return name;
    if (name.contains(QLatin1Char('.')) || names.isEmpty())
        throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(name), 2289);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ra = schemaRank(a.section(QLatin1Char('.'), 0, 0).toLower());
        const int rb = schemaRank(b.section(QLatin1Char('.'), 0, 0).toLower());
        return ra != rb ? ra < rb : a < b;
    });
    return names.first();
}

qint64 Engine::nextSequenceValue(const QString& nameIn)
{
    // A name this session drew as it is written (only a stored name is kept in currval_) is
    // drawn again without looking it up; a store that no longer holds it (a sequence dropped
    // meanwhile) sends the draw back through the lookup.
    const QString written = nameIn.toUpper();
    if (currval_.contains(written)) {
        if (const std::optional<qint64> v = sequences_->next(written)) {
            currval_.insert(written, *v);
            return *v;
        }
    }
    const QString name = resolveSequence(nameIn);
    std::optional<qint64> v = sequences_->next(name);
    if (!v) {
        // The first draw since the sidecar was opened, or a sequence missing from it (a new
        // sidecar): it goes on above the values the plant holds for it.
        sqlite3_stmt* s = nullptr;
        double start = 1, inc = 1;
        if (sqlite3_prepare_v2(db_, "SELECT START_WITH, INCREMENT_BY FROM plantdb_sequences WHERE NAME = ?1", -1, &s,
                               nullptr)
            == SQLITE_OK) {
            const QByteArray n = name.toUtf8();
            sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                start = sqlite3_column_double(s, 0);
                inc = sqlite3_column_double(s, 1);
            }
        }
        sqlite3_finalize(s);
        sequences_->resume(name, start, inc, highestValueFed(db_, name));
        v = sequences_->next(name);
        if (!v)
            throw DatabaseError(QStringLiteral("ORA-02289: sequence does not exist (%1)").arg(name), 2289);
    }
    currval_.insert(name, *v);
    return *v;
}

qint64 Engine::currentSequenceValue(const QString& nameIn)
{
    const QString name = resolveSequence(nameIn);
    auto it = currval_.constFind(name);
    if (it == currval_.constEnd())
        throw DatabaseError(
            QStringLiteral("ORA-08002: sequence %1.CURRVAL is not yet defined in this session").arg(name), 8002);
    return it.value();
}

QVariant Engine::callStored(const QString& name, std::vector<QVariant>& args)
{
    const StoredObjects& objects = StoredObjects::instance();
    const StoredObject* obj = objects.find(name);
    if (!obj && name.count(QLatin1Char('.')) == 1) {
        // PACKAGE.FUNCTION without its schema: the first schema that has it.
        for (const char* schema :
             {"ZEFRA", "ZEFRA_PCP", "ZEFRA_VEN", "ZEFRA_MAT", "ZEFRA_PEC", "ZEFRA_FIS", "ZEFRA_FIN", "ZEFRA_RH"}) {
            obj = objects.find(QLatin1String(schema) + QLatin1Char('.') + name);
            if (obj)
                break;
        }
    }
    if (!obj || obj->kind != RoutineKind::Function)
        throw DatabaseError(QStringLiteral("ORA-00904: \"%1\": invalid identifier").arg(name.toUpper()), 904);
    CallContext ctx{*connection_, session_};
    return obj->body(ctx, args);
}

void Engine::execBound(const char* text, const QStringList& values)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, text, -1, &s, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
    for (int i = 0; i < values.size(); ++i)
        bindText(s, i + 1, values[i]);
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        raise(rc);
}

void Engine::setPlannerStatistics(const QString& table, qint64 rows, const QHash<QString, qint64>& rowsPerValue)
{
    exec("ANALYZE sqlite_master"); // creates the statistics table; there is nothing to measure
    execBound("DELETE FROM sqlite_stat1 WHERE tbl = ?1", {table});
    // Each index: the table's rows, then the rows per value of its first k columns, the fewest
    // any of them allows (ten, the planner's own guess, for a column not named).
    std::vector<std::pair<QString, QString>> stats;
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "SELECT il.name, ii.name FROM pragma_index_list(?1) il, pragma_index_info(il.name) ii"
                                " ORDER BY il.name, ii.seqno",
                                -1, &s, nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
    bindText(s, 1, table);
    qint64 perValue = rows;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const QString index = columnText(s, 0);
        if (stats.empty() || stats.back().first != index) {
            stats.emplace_back(index, QString::number(rows));
            perValue = rows;
        }
        perValue = std::min(perValue, rowsPerValue.value(columnText(s, 1).toUpper(), 10));
        stats.back().second += QLatin1Char(' ') + QString::number(perValue);
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        raise(rc);
    for (const auto& [index, stat] : stats)
        execBound("INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES (?1, ?2, ?3)", {table, index, stat});
    exec("ANALYZE sqlite_master"); // the planner reads the statistics with the schema
}

void Engine::refuseWriteInQuery(bool dml) const
{
    if (dml)
        throw DatabaseError(QStringLiteral("ORA-14551: cannot perform a DML operation inside a query"), 14551);
    throw DatabaseError(QStringLiteral("ORA-14552: cannot perform a DDL, commit or rollback inside a query or DML"),
                        14552);
}

ResultSet Engine::runSpecial(const sql::Translation& tr)
{
    using K = sql::StatementKind;
    if (queryDepth_ > 0 && tr.kind != K::Ignored && tr.kind != K::SetRole)
        refuseWriteInQuery(false);
    switch (tr.kind) {
    case K::Commit: commitAll(); break;
    case K::Rollback: rollback(); break;
    case K::Savepoint: savepoint(tr.objectName); break;
    case K::RollbackToSavepoint: rollbackToSavepoint(tr.objectName); break;
    case K::SetRole:
        if (g_roleCheck && !g_roleCheck(*this, tr.objectName, tr.rolePassword))
            throw DatabaseError(
                QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(tr.objectName), 1979);
        session_.enableRole(tr.objectName);
        break;
    case K::Ignored: break;
    case K::Ddl:
        exec(tr.sql);
        for (const QString& s : tr.extraSql)
            exec(s);
        invalidateSchema();
        break;
    case K::DropTable:
        exec(tr.sql);
        execBound("DELETE FROM plantdb_session_tables WHERE TABLE_NAME = ?1", {tr.objectName});
        invalidateSchema();
        break;
    case K::CreateView:
        for (const QString& s : tr.extraSql)
            exec(s);
        exec(tr.sql);
        execBound("DELETE FROM plantdb_view_dates WHERE VIEW_NAME = ?1", {tr.objectName});
        for (const QString& c : tr.viewDates)
            execBound("INSERT OR IGNORE INTO plantdb_view_dates (VIEW_NAME, COLUMN_NAME) VALUES (?1, ?2)",
                      {tr.objectName, c});
        invalidateSchema();
        break;
    case K::CreateSessionTable:
        exec(tr.sql);
        execBound("INSERT OR REPLACE INTO plantdb_session_tables (NAME, TABLE_NAME, DDL) VALUES (?1, ?1, ?2)",
                  {tr.objectName, tr.sql});
        invalidateSchema();
        break;
    case K::CreateIndex:
        exec(tr.sql);
        if (catalog_->isTemp(tr.objectName))
            execBound("INSERT OR REPLACE INTO plantdb_session_tables (NAME, TABLE_NAME, DDL) VALUES (?1, ?2, ?1)",
                      {tr.sql, tr.objectName});
        invalidateSchema();
        break;
    case K::CreateSequence: {
        const QString name = tr.objectName.toUpper();
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db_, "SELECT 1 FROM plantdb_sequences WHERE NAME = ?1", -1, &s, nullptr);
        bindText(s, 1, name);
        const bool exists = sqlite3_step(s) == SQLITE_ROW;
        sqlite3_finalize(s);
        if (exists)
            throw DatabaseError(QStringLiteral("ORA-00955: name is already used by an existing object (%1)").arg(name),
                                955);
        execBound("INSERT INTO plantdb_sequences (NAME, START_WITH, INCREMENT_BY) VALUES (?1, ?2, ?3)",
                  {name, QString::number(qint64(tr.startWith)), QString::number(qint64(tr.incrementBy))});
        sequences_->drop(name);
        sequences_->define(name, tr.startWith, tr.incrementBy, tr.cacheSize);
        break;
    }
    case K::DropSequence: {
        const QString name = resolveSequence(tr.objectName);
        execBound("DELETE FROM plantdb_sequences WHERE NAME = ?1", {name});
        sequences_->drop(name);
        break;
    }
    case K::Query:
    case K::Dml: break;
    }
    return ResultSet();
}

ResultSet Engine::run(const QString& oracleSql, const std::vector<BindValue>& binds)
{
    std::shared_ptr<Prepared> p = prepare(oracleSql);
    if (!p->stmt)
        return runSpecial(p->tr);
    return runPrepared(*p, binds);
}

ResultSet Engine::execute(const QString& oracleSql, const std::vector<BindValue>& binds)
{
    std::shared_ptr<Prepared> p = prepare(oracleSql);
    if (!p->stmt)
        return runSpecial(p->tr);
    // A query writes nothing (its stored functions may only read), so it needs no lock: under
    // WAL it reads the last committed state while another connection writes.
    if (!p->tr.storedCalls || p->tr.kind == sql::StatementKind::Query)
        return runPrepared(*p, binds); // SQLite's own statement atomicity suffices
    // Stored functions may write: wrap the statement so that a failure undoes their writes too.
    if (sqlite3_get_autocommit(db_)) {
        beginWrite();
        try {
            ResultSet rs = runPrepared(*p, binds);
            if (!sqlite3_get_autocommit(db_)) // stored code may have committed already
                exec("COMMIT");
            return rs;
        } catch (...) {
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    exec("SAVEPOINT plantdb_statement");
    try {
        ResultSet rs = runPrepared(*p, binds);
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "RELEASE plantdb_statement", nullptr, nullptr, nullptr);
        return rs;
    } catch (...) {
        if (!sqlite3_get_autocommit(db_)) {
            sqlite3_exec(db_, "ROLLBACK TO plantdb_statement", nullptr, nullptr, nullptr);
            sqlite3_exec(db_, "RELEASE plantdb_statement", nullptr, nullptr, nullptr);
        }
        throw;
    }
}

QString Engine::translated(const QString& oracleSql)
{
    const sql::Translation tr = sql::translate(oracleSql, *catalog_);
    QStringList all;
    if (tr.kind == sql::StatementKind::CreateView)
        all << tr.extraSql << tr.sql;
    else
        all << tr.sql << tr.extraSql;
    all.removeAll(QString());
    return all.join(QStringLiteral(";\n"));
}

// ---------------------------------------------------------------- transactions

void Engine::beginTransaction()
{
    if (explicitTxn_)
        throw DatabaseError(QStringLiteral("A transaction is already active"), 0);
    if (sqlite3_get_autocommit(db_))
        beginWrite(); // take the write lock now: a later upgrade could fail for good
    explicitTxn_ = true;
}

void Engine::endTransaction(const char* sql)
{
    if (!sqlite3_get_autocommit(db_))
        exec(sql);
    explicitTxn_ = false;
    implicitTxn_ = false;
    savepoints_.clear();
}

void Engine::commit()
{
    endTransaction("COMMIT");
}

void Engine::rollback()
{
    endTransaction("ROLLBACK");
}

void Engine::commitAll()
{
    commit();
}

namespace {
QString savepointName(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q.toUpper() + QLatin1Char('"');
}
} // namespace

void Engine::savepoint(const QString& name)
{
    // A block that stored code runs inside a query can only read: it needs neither the lock
    // nor a savepoint, and a write of its own is refused.
    if (queryDepth_ > 0 && sqlite3_get_autocommit(db_))
        return;
    if (sqlite3_get_autocommit(db_)) {
        beginWrite();
        implicitTxn_ = true;
    }
    exec(QStringLiteral("SAVEPOINT ") + savepointName(name));
    savepoints_.append(name.toUpper());
}

void Engine::releaseSavepoint(const QString& name)
{
    const int k = int(savepoints_.lastIndexOf(name.toUpper()));
    if (k < 0 || sqlite3_get_autocommit(db_))
        return;
    exec(QStringLiteral("RELEASE ") + savepointName(name));
    savepoints_.erase(savepoints_.begin() + k, savepoints_.end());
    if (savepoints_.isEmpty() && implicitTxn_ && !explicitTxn_) {
        exec("COMMIT");
        implicitTxn_ = false;
    }
}

void Engine::rollbackToSavepoint(const QString& name)
{
    const int k = int(savepoints_.lastIndexOf(name.toUpper()));
    if (k < 0 || sqlite3_get_autocommit(db_))
        return;
    exec(QStringLiteral("ROLLBACK TO ") + savepointName(name));
    savepoints_.erase(savepoints_.begin() + k + 1, savepoints_.end());
}

// ---------------------------------------------------------------- waiting for a busy file

void Engine::setBusyTimeout(int milliseconds)
{
    busyTimeoutMs_ = std::max(milliseconds, 0);
    sqlite3_busy_handler(db_, &Engine::busyHandler, this);
}

void Engine::setBusyObserver(const void* owner, std::function<void(bool)> observer)
{
    if (busyAnnounced_)
        notifyBusy(false);
    busyOwner_ = owner;
    busyObserver_ = std::move(observer);
}

void Engine::clearBusyObserver(const void* owner)
{
    if (owner != busyOwner_)
        return;
    if (busyAnnounced_)
        notifyBusy(false);
    busyOwner_ = nullptr;
    busyObserver_ = nullptr;
}

void Engine::endOfCall()
{
    if (busyAnnounced_ && depth_ == 0)
        notifyBusy(false);
}

void Engine::notifyBusy(bool waiting) noexcept
{
    busyAnnounced_ = waiting;
    if (!busyObserver_)
        return;
    try {
        busyObserver_(waiting);
    } catch (...) {
        // Telling of a wait must never change what the statement does.
    }
}

// SQLite calls it while another connection holds the lock it needs; `count` starts at 0 for
// each new wait. Returning 0 gives up (SQLITE_BUSY, reported as ORA-00054).
int Engine::busyHandler(void* self, int count)
{
    using namespace std::chrono;
    auto* e = static_cast<Engine*>(self);
    const steady_clock::time_point now = steady_clock::now();
    if (count == 0)
        e->busySince_ = now;
    const qint64 waited = duration_cast<milliseconds>(now - e->busySince_).count();
    if (waited >= e->busyTimeoutMs_)
        return 0;
    if (!e->busyAnnounced_ && waited >= kBusyNoticeMs)
        e->notifyBusy(true);
    // Most locks are held for a moment only, and a long one (a back-office transaction) is
    // followed by a queue of stations' writes of a few milliseconds each: a waiter that slept in
    // steps of 100 ms, as SQLite's own handler does, would come back up to 100 ms after the lock
    // was free, and that overshoot was most of an operator's wait at a busy plant. A try costs a
    // few microseconds, so polling every 5 ms stays cheap even with twenty stations waiting.
    static constexpr int kSteps[] = {1, 1, 2, 2, 3};
    const int step = count < int(std::size(kSteps)) ? kSteps[count] : 5;
    std::this_thread::sleep_for(milliseconds(std::min<qint64>(step, e->busyTimeoutMs_ - waited)));
    return 1;
}

// ---------------------------------------------------------------- clock and settings

QString Engine::setting(const QString& name)
{
    sqlite3_stmt* s = nullptr;
    QString value;
    if (sqlite3_prepare_v2(db_, "SELECT VALUE FROM plantdb_settings WHERE NAME = ?1", -1, &s, nullptr) == SQLITE_OK) {
        const QByteArray n = name.toUtf8();
        sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW)
            value = columnText(s, 0);
    }
    sqlite3_finalize(s);
    return value;
}

void Engine::setSetting(const QString& name, const QString& value)
{
    sqlite3_stmt* s = nullptr;
    int rc = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO plantdb_settings (NAME, VALUE) VALUES (?1, ?2)", -1, &s,
                                nullptr);
    if (rc != SQLITE_OK)
        raise(rc);
    const QByteArray n = name.toUtf8(), v = value.toUtf8();
    sqlite3_bind_text(s, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(s);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE)
        raise(rc);
}

qint64 Engine::clockOffsetSeconds()
{
    const QByteArray env = qgetenv("PLANTDB_CLOCK_OFFSET_SECONDS");
    if (!env.trimmed().isEmpty()) {
        bool ok = false;
        const qint64 v = env.trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    if (!offsetStmt_)
        sqlite3_prepare_v3(db_, "SELECT VALUE FROM plantdb_settings WHERE NAME = 'CLOCK_OFFSET_SECONDS'", -1,
                           SQLITE_PREPARE_PERSISTENT, &offsetStmt_, nullptr);
    qint64 v = 0;
    if (offsetStmt_) {
        if (sqlite3_step(offsetStmt_) == SQLITE_ROW)
            v = sqlite3_column_int64(offsetStmt_, 0);
        sqlite3_reset(offsetStmt_);
    }
    return v;
}

void Engine::setClockOffsetSeconds(qint64 seconds)
{
    setSetting(QStringLiteral("CLOCK_OFFSET_SECONDS"), QString::number(seconds));
}

QDateTime Engine::serverNow()
{
    QDateTime now = QDateTime::currentDateTime().addSecs(clockOffsetSeconds());
    // Oracle dates hold whole seconds.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

double Engine::statementNow()
{
    if (!now_)
        now_ = toDayNumber(serverNow());
    return *now_;
}

void Engine::setRoleCheck(RoleCheck check)
{
    g_roleCheck = check;
}

} // namespace plantdb
