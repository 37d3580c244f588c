// A plant file is opened by the release that made it or by a later one: an earlier release's
// file is brought up to date once, as one transaction, and a later release's is refused.

#include "platform/plantdb/SchemaUpgrade.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Schema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using plantdb::Connection;
using plantdb::DatabaseError;

namespace {

class SchemaUpgrade : public ::testing::Test {
protected:
    QString path() const { return dir.filePath(QStringLiteral("plant.db")); }

    std::unique_ptr<Connection> open(bool create = false) const
    {
        plantdb::ConnectOptions o;
        o.path = path();
        o.create = create;
        return Connection::open(o);
    }

    // The demo plant as the release before the pallets' weight triggers made it: every schema
    // script of that time (today's without the triggers' one), then the demo rows.
    std::unique_ptr<Connection> earlierPlant() const
    {
        auto c = open(true);
        c->beginTransaction();
        const QDir schema(QStringLiteral(":/plantdb/schema"));
        for (const QString& name : schema.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            if (name == QLatin1String("94_peso_pallet.sql"))
                continue;
            QFile f(schema.filePath(name));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            plantdb::runScript(*c, QString::fromUtf8(f.readAll()), name);
        }
        c->engine().setSetting(QStringLiteral("SCHEMA_CREATED"), QStringLiteral("1"));
        c->commit();
        plantdb::seedDemo(*c);
        return c;
    }

    static double weight(Connection& c, int pallet)
    {
        return c.execute(QStringLiteral("select peso from zefra_pcp.pallet where id_pallet = %1").arg(pallet))
            .rows.at(0)
            .at(0)
            .toDouble();
    }
    static double liveBoxes(Connection& c, int pallet)
    {
        return c
            .execute(QStringLiteral("select round(nvl(sum(peso), 0), 3) from zefra_pcp.lote_entrada"
                                    " where id_pallet = %1 and nvl(cancelado, 0) = 0 and nvl(estorno, 0) = 0")
                         .arg(pallet))
            .rows.at(0)
            .at(0)
            .toDouble();
    }
    static bool hasWeightTriggers(Connection& c)
    {
        return c.execute(QStringLiteral("select count(*) from sqlite_master where type = 'trigger'"
                                        " and name like 'zefra_pcp__tg_lote_entrada_peso%'"))
                   .rows.at(0)
                   .at(0)
                   .toInt()
            == 3;
    }
    QByteArray fileHash() const
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(QFile::exists(path() + QStringLiteral("-wal")));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QTemporaryDir dir;
};

TEST_F(SchemaUpgrade, EarlierPlantIsBroughtUpToDateAndItsPalletsFollowTheirBoxes)
{
    {
        auto earlier = earlierPlant();
        ASSERT_FALSE(hasWeightTriggers(*earlier));
        ASSERT_EQ(plantdb::fileSchemaVersion(*earlier), 0);
        // The earlier release's fault: a box weighed again, its pallet left as it was.
        earlier->execute(QStringLiteral("update zefra_pcp.lote_entrada set peso = peso + 18.45"
                                        " where id_lote_entrada = (select min(id_lote_entrada)"
                                        " from zefra_pcp.lote_entrada where id_pallet = 1001)"));
        ASSERT_DOUBLE_EQ(weight(*earlier, 1001), 73.4);
        ASSERT_DOUBLE_EQ(liveBoxes(*earlier, 1001), 91.85);
    }
    auto c = open();
    EXPECT_EQ(plantdb::fileSchemaVersion(*c), plantdb::programSchemaVersion());
    EXPECT_TRUE(hasWeightTriggers(*c));
    for (const int pallet : {1001, 1002, 1005, 7001, 7103, 9890})
        EXPECT_DOUBLE_EQ(weight(*c, pallet), liveBoxes(*c, pallet)) << pallet;
    EXPECT_DOUBLE_EQ(weight(*c, 1001), 91.85);
    // From now on the pallet follows its boxes: a box cancelled, another taken off the pallet.
    c->execute(QStringLiteral("update zefra_pcp.lote_entrada set cancelado = 1 where id_lote_entrada ="
                              " (select max(id_lote_entrada) from zefra_pcp.lote_entrada where id_pallet = 1001)"));
    EXPECT_DOUBLE_EQ(weight(*c, 1001), liveBoxes(*c, 1001));
    c->execute(QStringLiteral("update zefra_pcp.lote_entrada set id_pallet = null where id_lote_entrada ="
                              " (select min(id_lote_entrada) from zefra_pcp.lote_entrada where id_pallet = 1001)"));
    EXPECT_DOUBLE_EQ(weight(*c, 1001), liveBoxes(*c, 1001));
    EXPECT_LT(weight(*c, 1001), 73.4);
}

// A file of the release before a box written onto a stored pallet took its place: the step gives
// it the boxes' insert trigger, and the label worker's next box on that pallet lies where it does.
TEST_F(SchemaUpgrade, PreviousReleasesPlantGetsTheNewBoxesPlace)
{
    const auto boxTriggers = [](Connection& c) {
        return c
            .execute(QStringLiteral("select count(*) from sqlite_master where type = 'trigger'"
                                    " and name = 'zefra_pcp__tg_lote_entrada_lugar_ins'"))
            .rows.at(0)
            .at(0)
            .toInt();
    };
    {
        auto c = open(true);
        plantdb::createSchema(*c);
        plantdb::seedDemo(*c);
        ASSERT_EQ(boxTriggers(*c), 1);
        ASSERT_EQ(sqlite3_exec(c->engine().handle(),
                               "DROP TRIGGER zefra_pcp__tg_lote_entrada_lugar_ins; PRAGMA user_version = 1", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }
    auto c = open();
    EXPECT_EQ(plantdb::fileSchemaVersion(*c), plantdb::programSchemaVersion());
    EXPECT_EQ(boxTriggers(*c), 1);
    EXPECT_TRUE(hasWeightTriggers(*c));
    c->execute(QStringLiteral("insert into zefra_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto,"
                              " peso, id_pallet) values (987654, '987654000001', 1, 12.5, 9001)"));
    const auto r = c->execute(QStringLiteral(
        "select l.id_camara || '/' || l.id_endereco_almoxarifado || '/' || e.id_endereco_almoxarifado"
        "  from zefra_pcp.lote_entrada l, zefra_pcp.enderecamento_caixa e"
        " where l.id_lote_entrada = 987654 and e.id_lote_entrada = l.id_lote_entrada and e.data_saida is null"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("2/9002/9002"));
}

// A file of this release: nothing to run, nothing written, and a pallet weight that only an
// upgrade would recompute stays as it is.
TEST_F(SchemaUpgrade, CurrentPlantIsLeftAsItIs)
{
    {
        auto c = open(true);
        plantdb::createSchema(*c);
        plantdb::seedDemo(*c);
        c->execute(QStringLiteral("update zefra_pcp.pallet set peso = 1 where id_pallet = 1001"));
        EXPECT_EQ(plantdb::fileSchemaVersion(*c), plantdb::programSchemaVersion());
    }
    const QByteArray before = fileHash();
    {
        auto c = open();
        EXPECT_DOUBLE_EQ(weight(*c, 1001), 1);
    }
    EXPECT_EQ(fileHash(), before);
}

TEST_F(SchemaUpgrade, NewerPlantIsRefusedNamingBothVersions)
{
    const int program = plantdb::programSchemaVersion();
    {
        auto c = open(true);
        plantdb::createSchema(*c);
        const QByteArray pragma = "PRAGMA user_version = " + QByteArray::number(program + 1);
        ASSERT_EQ(sqlite3_exec(c->engine().handle(), pragma.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    const QByteArray before = fileHash();
    try {
        open();
        FAIL() << "a file of a later release was opened";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.text().contains(
            QStringLiteral("schema version %1, newer than this program's %2").arg(program + 1).arg(program)))
            << qPrintable(e.text());
        EXPECT_TRUE(e.text().contains(path())) << qPrintable(e.text());
    }
    EXPECT_EQ(fileHash(), before);
}

// Steps run as one: the second failing undoes the first, and the file is the earlier release's
// still, which the program's own steps then bring up to date.
TEST_F(SchemaUpgrade, FailingStepLeavesTheFileAsItWas)
{
    QTemporaryDir steps;
    ASSERT_TRUE(QFile::copy(QStringLiteral(":/plantdb/upgrade/0001_peso_pallet.sql"),
                            steps.filePath(QStringLiteral("0001_peso_pallet.sql"))));
    QFile broken(steps.filePath(QStringLiteral("0002_quebra.sql")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("UPDATE ZEFRA_PCP.PALLET SET PESO = 0\n/\nUPDATE ZEFRA_PCP.NAO_EXISTE SET X = 1\n/\n");
    broken.close();
    {
        auto earlier = earlierPlant();
        earlier->execute(QStringLiteral("update zefra_pcp.pallet set peso = 73.4 where id_pallet = 1005"));
        try {
            plantdb::upgradeSchema(*earlier, steps.path());
            FAIL() << "a failing step was let through";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("0002_quebra.sql #2"))) << qPrintable(e.text());
            EXPECT_TRUE(e.text().contains(QStringLiteral("from schema version 0 to 2"))) << qPrintable(e.text());
        }
        EXPECT_FALSE(earlier->inTransaction());
        EXPECT_EQ(plantdb::fileSchemaVersion(*earlier), 0);
        EXPECT_FALSE(hasWeightTriggers(*earlier));
        EXPECT_DOUBLE_EQ(weight(*earlier, 1005), 73.4);
        EXPECT_DOUBLE_EQ(weight(*earlier, 1001), 73.4);
    }
    auto c = open();
    EXPECT_EQ(plantdb::fileSchemaVersion(*c), plantdb::programSchemaVersion());
    EXPECT_TRUE(hasWeightTriggers(*c));
    EXPECT_DOUBLE_EQ(weight(*c, 1005), 108.75);
}

} // namespace
