// A plant file moved, replaced or deleted under a running station is never written blind: the
// station's next write, by every road it writes by, fails naming the file and what to do, and
// writes nothing, neither into the file it had open nor into the one now at the path.

#include "support/PrintTo.h"

#include "platform/plantdb/Connection.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

using plantdb::BindType;
using plantdb::Connection;
using plantdb::DatabaseError;

namespace {

std::unique_ptr<Connection> abre(const QString& arquivo, bool criar = false)
{
    plantdb::ConnectOptions o;
    o.path = arquivo;
    o.create = criar;
    return Connection::open(o);
}

qlonglong caixas(Connection& c)
{
    return c.execute(QStringLiteral("select count(*) from zefra_pcp.caixa")).rows.at(0).at(0).toLongLong();
}

// The boxes of the writes a station tries once its file has gone.
qlonglong recusadas(Connection& c)
{
    return c.execute(QStringLiteral("select count(*) from zefra_pcp.caixa where id >= 3"))
        .rows.at(0)
        .at(0)
        .toLongLong();
}

bool renomeia(const QString& de, const QString& para)
{
    return std::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
}

struct Ato {
    const char* nome;
    std::function<bool(const QString& arquivo, const QString& copia)> faz;
    const char* arquivoNomeado; // the file the refusal names: the plant file + this
};

const Ato kAtos[] = {
    {"a backup copied in its place", [](const QString& a, const QString& c) { return renomeia(c, a); }, ""},
    {"deleted", [](const QString& a, const QString&) { return QFile::remove(a); }, ""},
    {"moved away", [](const QString& a, const QString&) { return renomeia(a, a + QStringLiteral(".ontem")); }, ""},
    {"its -wal deleted", [](const QString& a, const QString&) { return QFile::remove(a + QStringLiteral("-wal")); },
     "-wal"},
    {"its -shm deleted", [](const QString& a, const QString&) { return QFile::remove(a + QStringLiteral("-shm")); },
     "-shm"},
};

TEST(MovedFile, EveryWriteOfAStationWhoseFileWasReplacedIsRefusedAndWritesNothing)
{
    for (const Ato& ato : kAtos) {
        SCOPED_TRACE(ato.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString arquivo = QDir(pasta.path()).canonicalPath() + QStringLiteral("/plant.db");
        const QString copia = pasta.filePath(QStringLiteral("backup.db"));
        {
            auto c = abre(arquivo, true);
            c->execute(QStringLiteral("create table zefra_pcp.caixa (id number primary key)"));
            c->execute(QStringLiteral("insert into zefra_pcp.caixa values (1)"));
        } // the last connection's close leaves the whole plant in the file: the backup
        ASSERT_TRUE(QFile::copy(arquivo, copia));

        auto estacao = abre(arquivo);
        estacao->execute(QStringLiteral("insert into zefra_pcp.caixa values (2)"));
        estacao->beginTransaction(); // an action under way when the file goes
        estacao->execute(QStringLiteral("insert into zefra_pcp.caixa values (3)"));
        ASSERT_TRUE(ato.faz(arquivo, copia));

        const QString nomeado = arquivo + QLatin1String(ato.arquivoNomeado);
        const std::pair<const char*, std::function<void()>> escritas[] = {
            {"the commit of the action under way", [&] { estacao->commit(); }},
            {"a statement", [&] { estacao->execute(QStringLiteral("insert into zefra_pcp.caixa values (4)")); }},
            {"a transaction", [&] { estacao->beginTransaction(); }},
            {"a block",
             [&] { estacao->execute(QStringLiteral("begin insert into zefra_pcp.caixa values (5); end;")); }},
        };
        for (const auto& [como, escreve] : escritas) {
            SCOPED_TRACE(como);
            try {
                escreve();
                ADD_FAILURE() << "written blind";
            } catch (const DatabaseError& e) {
                EXPECT_EQ(e.code(), 1116);
                EXPECT_TRUE(e.text().contains(QStringLiteral(" ") + nomeado + QStringLiteral(" ")))
                    << e.text().toStdString();
                EXPECT_TRUE(e.text().contains(QStringLiteral("nada foi gravado"))) << e.text().toStdString();
            }
            if (estacao->inTransaction())
                estacao->rollback();
        }
        // Reads go on, from the file the station has open: the refused writes left nothing there,
        // nor in whatever is at the path now.
        EXPECT_EQ(recusadas(*estacao), 0);
        EXPECT_EQ(caixas(*estacao), 2);
        if (QFile::exists(arquivo)) {
            try {
                EXPECT_EQ(recusadas(*abre(arquivo)), 0);
            } catch (const DatabaseError&) {
                // What the act left at the path may not open (an index of a log that is gone):
                // it fails, and no station wrote into it.
            }
        }
    }
}

// Put back where it was, the file the station opened takes its writes again.
TEST(MovedFile, TheFilePutBackTakesWritesAgain)
{
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("plant.db"));
    auto estacao = abre(arquivo, true);
    estacao->execute(QStringLiteral("create table zefra_pcp.caixa (id number primary key)"));
    ASSERT_TRUE(renomeia(arquivo, arquivo + QStringLiteral(".ontem")));
    EXPECT_THROW(estacao->execute(QStringLiteral("insert into zefra_pcp.caixa values (1)")), DatabaseError);
    ASSERT_TRUE(renomeia(arquivo + QStringLiteral(".ontem"), arquivo));
    estacao->execute(QStringLiteral("insert into zefra_pcp.caixa values (1)"));
    EXPECT_EQ(caixas(*abre(arquivo)), 1);
}

} // namespace
