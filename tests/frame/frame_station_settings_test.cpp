// The numeric settings of station.ini as the station's owner types them: what does not read as a
// number the setting can take is never a zero, the default is used, and the start's log names the
// key and the value used.

#include "devices/PrinterTransport.h"
#include "frame/EsperaBanco.h"
#include "frame/StationSettings.h"
#include "support/AvisosGravados.h"
#include "support/TemplateDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NumericSettings : public ::testing::Test {
protected:
    NumericSettings() { plantdb::test::UsePrivateStation(dir); }

    // The file as a text editor leaves it: the value exactly as typed, unquoted. A new file each
    // time, as a station starts on a file its owner edited before.
    void write(const QString& section, const QString& name, const QString& value)
    {
        qputenv("PLANTFLOOR_STATION_FILE",
                QFile::encodeName(dir.filePath(QStringLiteral("station%1.ini").arg(++files))));
        QFile f(StationSettings::filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[%1]\n%2=%3\n").arg(section, name, value).toUtf8());
    }

    QTemporaryDir dir;
    int files = 0;
};

struct Caso {
    const char* value;
    double waitSeconds;    // database/wait_seconds read (the default 60 when ignored)
    double printerSeconds; // printers/wait_seconds read (the default 10 when ignored)
    bool ignored;          // at both keys, except where zero reads differently (below)
};

TEST_F(NumericSettings, ValueThatDoesNotParseFallsBackToTheDefaultAndIsLogged)
{
    const Caso casos[] = {
        {"1.5", 1.5, 1.5, false}, {" 30 ", 30, 30, false}, {"1,5", 60, 10, true},   {"60s", 60, 10, true},
        {"60 s", 60, 10, true},   {"", 60, 10, true},      {"-1", 60, 10, true},    {"abc", 60, 10, true},
        {"nan", 60, 10, true},    {"inf", 60, 10, true},   {"1,000", 60, 10, true}, {"1e2", 100, 100, false},
    };
    for (const Caso& c : casos) {
        const QString valor = QString::fromUtf8(c.value);
        for (const bool banco : {true, false}) {
            const QString chave
                = banco ? QStringLiteral("database/wait_seconds") : QStringLiteral("printers/wait_seconds");
            write(chave.section(QLatin1Char('/'), 0, 0), chave.section(QLatin1Char('/'), 1), valor);
            const double esperado = banco ? c.waitSeconds : c.printerSeconds;
            EXPECT_EQ(banco ? EsperaBancoMs() : PrinterProgressTimeoutMs(), int(esperado * 1000))
                << chave.toStdString() << "=" << c.value;
            AvisosGravados log("plant.frame.station");
            StationSettings::reportIgnoredNumbers();
            if (c.ignored) {
                ASSERT_EQ(log.avisos.size(), 1) << c.value;
                EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("%1=\"%2\"").arg(chave, valor)))
                    << log.avisos[0].toStdString();
                EXPECT_TRUE(log.avisos[0].endsWith(QStringLiteral("; %1 used").arg(esperado)))
                    << log.avisos[0].toStdString();
            } else {
                EXPECT_TRUE(log.avisos.isEmpty()) << c.value << ": " << log.avisos.join(u'|').toStdString();
            }
        }
    }
}

// Zero: a database wait of none is a choice (fail at once when another station writes); a
// printer given no time at all would fail every label, so it keeps its default.
TEST_F(NumericSettings, ZeroIsAWaitOfNoneForTheDatabaseOnly)
{
    write(QStringLiteral("database"), QStringLiteral("wait_seconds"), QStringLiteral("0"));
    EXPECT_EQ(EsperaBancoMs(), 0);
    write(QStringLiteral("printers"), QStringLiteral("wait_seconds"), QStringLiteral("0"));
    EXPECT_EQ(PrinterProgressTimeoutMs(), 10000);
    AvisosGravados log("plant.frame.station");
    StationSettings::reportIgnoredNumbers();
    ASSERT_EQ(log.avisos.size(), 1);
    EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("printers/wait_seconds=\"0\"")));
}

// No key at all is the default, and nothing to report.
TEST_F(NumericSettings, MissingKeyIsTheDefaultWithoutAWord)
{
    write(QStringLiteral("sounds"), QStringLiteral("ok"), QStringLiteral("/tmp/x.wav"));
    EXPECT_EQ(EsperaBancoMs(), 60000);
    EXPECT_EQ(PrinterProgressTimeoutMs(), 10000);
    AvisosGravados log("plant.frame.station");
    StationSettings::reportIgnoredNumbers();
    EXPECT_TRUE(log.avisos.isEmpty());
}

} // namespace
