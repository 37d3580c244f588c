// The sequences' sidecar (<plant>.db-seq) lost or restored from an older copy: every sequence
// goes on above the numbers the plant holds, also for a station that was drawing when the file
// was replaced under it, and a box number, box id or pallet id is never handed out twice.

#include "platform/plantdb/Schema.h"
#include "support/PlantRows.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <set>

using plantdb::Connection;

namespace {

const QString kPallet = QStringLiteral("ZEFRA_PCP.SQ_PALLET");
const QString kBox = QStringLiteral("ZEFRA_PCP.SQ_LOTE_ENTRADA");
const QString kNumber = QStringLiteral("ZEFRA_PCP.SQ_NUMERO_CAIXA");

class SequenceResume : public ::testing::Test {
protected:
    // The demo plant, closed, and a copy of its sidecar as a backup of that day would hold it.
    void SetUp() override
    {
        auto c = open(true);
        plantdb::createSchema(*c);
        plantdb::seedDemo(*c);
        for (const QString& s : {kPallet, kBox, kNumber})
            draw(*c, s);
        c.reset();
        ASSERT_TRUE(QFile::copy(sidecar(), dir.filePath(QStringLiteral("backup.db-seq"))));
    }

    QString path() const { return dir.filePath(QStringLiteral("plant.db")); }
    QString sidecar() const { return path() + QStringLiteral("-seq"); }

    std::unique_ptr<Connection> open(bool create = false) const
    {
        plantdb::ConnectOptions o;
        o.path = path();
        o.create = create;
        return Connection::open(o);
    }

    static qint64 draw(Connection& c, const QString& sequence)
    {
        return c.execute(QStringLiteral("select %1.nextval from dual").arg(sequence)).rows.at(0).at(0).toLongLong();
    }

    // A shift of production: pallets and boxes whose ids and box numbers come from the
    // sequences, the numbers as the plant prints them (nine digits, then the factory's three).
    static void produce(Connection& c, int boxes)
    {
        plantdb::test::PlantRows rows(c);
        for (int i = 0; i < boxes; ++i) {
            const qint64 pallet = draw(c, kPallet);
            rows.pallet({.id = int(pallet), .type = QStringLiteral("N")});
            rows.box(
                {.id = draw(c, kBox),
                 .number = QStringLiteral("%1").arg(draw(c, kNumber), 9, 10, QLatin1Char('0')) + QStringLiteral("001"),
                 .weight = 10.5});
            c.execute(QStringLiteral("update zefra_pcp.lote_entrada set id_pallet = %1 where id_pallet is null"
                                     " and numero_caixa = (select max(numero_caixa) from zefra_pcp.lote_entrada)")
                          .arg(pallet));
        }
    }

    // The highest value of each sequence that the plant holds.
    static std::map<QString, qint64> inUse(Connection& c)
    {
        auto one = [&c](const char* sql) { return c.execute(QString::fromLatin1(sql)).rows.at(0).at(0).toLongLong(); };
        return {{kPallet, one("select max(id_pallet) from zefra_pcp.pallet")},
                {kBox, one("select max(id_lote_entrada) from zefra_pcp.lote_entrada")},
                {kNumber, one("select max(to_number(substr(numero_caixa, 1, 9))) from zefra_pcp.lote_entrada")}};
    }

    void removeSidecar() const
    {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(sidecar() + QLatin1String(suffix));
    }
    void restoreOlderSidecar() const
    {
        removeSidecar();
        ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("backup.db-seq")), sidecar()));
    }

    QTemporaryDir dir;
};

TEST_F(SequenceResume, LostOrOlderSidecarGoesOnAboveEveryNumberInUse)
{
    {
        auto c = open();
        produce(*c, 30);
    }
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "restored older" : "deleted");
        if (older)
            restoreOlderSidecar();
        else
            removeSidecar();
        auto c = open();
        const std::map<QString, qint64> used = inUse(*c);
        // More than a cached range of draws, and the plant going on producing with them.
        for (int i = 0; i < 25; ++i)
            for (const auto& [sequence, highest] : used)
                EXPECT_GT(draw(*c, sequence), highest) << sequence.toStdString();
        produce(*c, 3);
    }
}

// A station draws on while the sidecar is replaced by an older copy, and another station (a
// process of its own) starts on the restored one: neither hands out a number in use, nor one
// the other handed out.
TEST_F(SequenceResume, SidecarRestoredUnderARunningStation)
{
    const QString bin = qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/bin/plantdb");
    if (!QFile::exists(bin))
        GTEST_SKIP() << "plantdb command not built";
    auto running = open();
    produce(*running, 5); // holds a cached range of box numbers, most of it unused
    restoreOlderSidecar();
    const std::map<QString, qint64> used = inUse(*running);
    for (const QString& sequence : {kNumber, kPallet}) {
        SCOPED_TRACE(sequence.toStdString());
        std::set<qint64> given;
        QProcess other;
        other.start(bin, {QStringLiteral("sql"), path()});
        for (int i = 0; i < 3; ++i)
            other.write(QStringLiteral("select %1.nextval v from dual\n/\n").arg(sequence).toUtf8());
        other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished());
        ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(other.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
            if (line != QLatin1String("V"))
                given.insert(line.toLongLong());
        ASSERT_EQ(given.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(given.insert(draw(*running, sequence)).second) << "a value handed out twice";
        EXPECT_GT(*given.begin(), used.at(sequence));
    }
}

} // namespace
