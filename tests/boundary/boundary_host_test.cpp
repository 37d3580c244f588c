// The real host program loading the built libpalletmod.so with dlopen.

#include "support/PlantDbFixture.h"
#include "support/PrinterPeers.h"
#include "support/TravaEscrita.h"

#include <QHostInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <gtest/gtest.h>

namespace {

QString buildDir()
{
    return qEnvironmentVariable("PLANT_TEST_BUILD_DIR");
}

struct HostRun {
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    int exitCode = -1;
    QString out;
    QString err;
};

HostRun runHost(const QStringList& args, const QProcessEnvironment& extra = QProcessEnvironment(),
                const QString& program = buildDir() + QStringLiteral("/bin/plant-host"))
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& k : extra.keys())
        env.insert(k, extra.value(k));
    p.setProcessEnvironment(env);
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus(), p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

class Host : public ::testing::Test {
protected:
    plantdb::test::PlantDbFixture fixture{{true, true}};
};

// "--exit-after 0": the time is up before the screen has been set up, so the host closes each
// window as it shows (an early close that found nothing used to leave the screen up for good).
TEST_F(Host, OpensThePalletScreenAndLeavesNoHandOverRows)
{
    const HostRun r
        = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--exit-after"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("closing window \"Manutenção Pallet\""))) << qPrintable(r.out);
    // The rows are private to the host's session, which ended with the host; nothing stays
    // behind for another session either.
    EXPECT_TRUE(fixture.sql(QStringLiteral("select * from zefra.zefra_session")).rows.empty());
}

// The production exit's way in: the host shows its login, modal or not, and the time limit ends
// the run as an operator's Esc would.
TEST_F(Host, OpensTheLabelPrintingLogin)
{
    for (const bool modal : {true, false}) {
        SCOPED_TRACE(modal ? "modal" : "modeless");
        QStringList args{QStringLiteral("--database"),   fixture.path(),
                         QStringLiteral("--export"),     QStringLiteral("Ex_F_ImpressaoEtiquetas"),
                         QStringLiteral("--exit-after"), QStringLiteral("0")};
        if (!modal)
            args << QStringLiteral("--modeless");
        const HostRun r = runHost(args);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        EXPECT_TRUE(r.out.contains(QStringLiteral("closing window \"Login\""))) << qPrintable(r.out);
        EXPECT_FALSE(r.err.contains(QStringLiteral("plant-host:"))) << qPrintable(r.err);
    }
}

TEST_F(Host, RefusesTheScreenWhenTheServerClockIsThreeHoursOff)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PLANTDB_CLOCK_OFFSET_SECONDS"), QString::number(-(3 * 3600 + 60)));
    const HostRun r
        = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--exit-after"), QStringLiteral("0")},
                  env);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data/hora do servidor é muito diferente do computador local.")))
        << qPrintable(r.out);
    EXPECT_FALSE(r.out.contains(QStringLiteral("Manutenção Pallet"))) << qPrintable(r.out);
}

TEST_F(Host, ModelessScreenThenLibExit)
{
    const HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--modeless"),
                               QStringLiteral("--exit-after"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Manutenção Pallet"))) << qPrintable(r.out);
}

// A plug-in named by its file name alone is the one in the host's plug-in folder, as in an
// installed tree; a name with a folder is taken as it stands.
TEST_F(Host, FindsAPlugInByItsNameBesideItself)
{
    HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--library"),
                         QStringLiteral("libconsultaetq.so"), QStringLiteral("--export"),
                         QStringLiteral("Ex_F_ConsultaEtiqueta"), QStringLiteral("--exit-after"), QStringLiteral("0")});
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.out.contains(QStringLiteral("closing window \"Consulta Etiqueta\""))) << qPrintable(r.out);

    r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--library"),
                 QStringLiteral("./libconsultaetq.so")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot load the library ./libconsultaetq.so"))) << qPrintable(r.err);
}

// The host says at start which station it acts as; when the plant's parameters do not know it,
// it says that the station reads codes from the keyboard and how to act as another, and the
// advice followed (ClientName of a known station) is taken.
TEST_F(Host, SaysWhichStationItActsAsAndHowToActAsAnother)
{
    const QString machine = QHostInfo::localHostName().left(15).toUpper();
    const QString unknown = QStringLiteral(
        "plant-host: the plant's parameters do not know the station %1: it works as a station whose barcode reader "
        "is the keyboard; to act as another station, start with ClientName=NAME in the environment\n");
    const struct Case {
        const char* clientName;
        QString acting;
        bool known;
    } cases[] = {
        {"ESTACAO07", QStringLiteral("ESTACAO07 (from ClientName)"), true},
        {"demo", QStringLiteral("DEMO (from ClientName)"), true},
        {"ESTACAO99", QStringLiteral("ESTACAO99 (from ClientName)"), false},
        {"Console", machine + QStringLiteral(" (the host name)"), machine == QLatin1String("DEMO")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clientName);
        QProcessEnvironment env;
        env.insert(QStringLiteral("ClientName"), QString::fromLatin1(c.clientName));
        const HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--exit-after"),
                                   QStringLiteral("0")},
                                  env);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        const QString station = c.acting.section(QLatin1Char(' '), 0, 0);
        QString expected = QStringLiteral("plant-host: acting as the station %1\n").arg(c.acting);
        if (!c.known)
            expected += unknown.arg(station);
        EXPECT_TRUE(r.out.startsWith(expected)) << qPrintable(r.out);
        EXPECT_TRUE(r.out.contains(QStringLiteral("closing window \"Manutenção Pallet\""))) << qPrintable(r.out);
    }
}

TEST_F(Host, ReportsFailuresWithoutDying)
{
    HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--library"),
                         QStringLiteral("/nonexistent/lib.so")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot load the library"))) << qPrintable(r.err);

    r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--export"), QStringLiteral("Ex_Nada")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no screen export Ex_Nada"))) << qPrintable(r.err);

    r = runHost({QStringLiteral("--database"), QStringLiteral("/nonexistent/plant.db")});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("does not exist"))) << qPrintable(r.err);

    // A database without the plant schema: DBSync fails on the hand-over rows, the host says so.
    plantdb::test::PlantDbFixture empty{{false, false}};
    r = runHost({QStringLiteral("--database"), empty.path()});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.err.isEmpty());
}

// The host opens screens only: the exports of the library's life cycle, and a name that only a
// library it depends on defines, are refused as an unknown export is, and the host ends whole.
TEST_F(Host, RefusesAnExportThatIsNoScreen)
{
    for (const char* name : {"DBSync", "LibExit", "printf", "Ex_Nada"}) {
        SCOPED_TRACE(name);
        const HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--export"),
                                   QString::fromLatin1(name), QStringLiteral("--exit-after"), QStringLiteral("0")});
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit) << qPrintable(r.err);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("has no screen export %1").arg(QLatin1String(name))))
            << qPrintable(r.err);
        EXPECT_FALSE(r.out.contains(QStringLiteral("closing window"))) << qPrintable(r.out);
    }
}

// A file that is no plant database is refused as it is: the host writes nothing into it and
// leaves nothing beside it.
TEST(HostDatabase, RefusesAFileThatIsNoPlantDatabaseUntouched)
{
    const std::pair<const char*, QByteArray> files[] = {
        {"empty file", QByteArray()},
        {"text file", QByteArray("pallet;peso\n1001;47.8\n")},
    };
    for (const auto& [what, content] : files) {
        SCOPED_TRACE(what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plant.db"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const HostRun r = runHost({QStringLiteral("--database"), path});
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit) << qPrintable(r.err);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("is not a plant database"))) << qPrintable(r.err);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), content);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plant.db")});
    }
}

// A library whose load-time block fails (a grid translation file beside the host that exists
// but cannot be read) reports it at its first export: the host says so and ends with 1, for
// either plug-in, and the library still gets its LibExit.
TEST(HostLoadFailure, ALibraryThatFailsWhileLoadingIsAMessageNotACrash)
{
    plantdb::test::PlantDbFixture fixture{{true, true}};
    QTemporaryDir host;
    ASSERT_TRUE(QDir(host.path()).mkpath(QStringLiteral("bin/traducaodevexpress.ini")));
    ASSERT_TRUE(
        QFile::copy(buildDir() + QStringLiteral("/bin/plant-host"), host.filePath(QStringLiteral("bin/plant-host"))));
    ASSERT_TRUE(QFile::link(buildDir() + QStringLiteral("/lib"), host.filePath(QStringLiteral("lib"))));
    const std::pair<const char*, const char*> plugins[] = {
        {"libpalletmod.so", "Ex_F_Pallet"},
        {"libconsultaetq.so", "Ex_F_ConsultaEtiqueta"},
    };
    for (const auto& [library, screen] : plugins) {
        SCOPED_TRACE(library);
        const HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--library"),
                                   QString::fromLatin1(library), QStringLiteral("--export"),
                                   QString::fromLatin1(screen), QStringLiteral("--exit-after"), QStringLiteral("0")},
                                  QProcessEnvironment(), host.filePath(QStringLiteral("bin/plant-host")));
        EXPECT_EQ(r.exitStatus, QProcess::NormalExit) << qPrintable(r.err);
        EXPECT_EQ(r.exitCode, 1) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("plant-host: DBSync failed:"))) << qPrintable(r.err);
        EXPECT_TRUE(r.err.contains(QStringLiteral("traducaodevexpress.ini"))) << qPrintable(r.err);
        EXPECT_FALSE(r.out.contains(QStringLiteral("closing window"))) << qPrintable(r.out);
    }
}

// The operator leaves the pallet screen (Esc) while its pallet label waits for a database that
// another station keeps busy: LibExit waits for the job, leaves nothing of the library's code
// queued, and the host ends cleanly; the label is at the printer.
TEST_F(Host, LeavingWhileALabelJobWaitsForTheDatabaseEndsTheHostCleanly)
{
    QTemporaryDir estacao;
    TcpPrinterSink impressora;
    {
        QSettings s(estacao.filePath(QStringLiteral("station.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("database/wait_seconds"), 3);
        s.setValue(QStringLiteral("printers/LPT2"), QStringLiteral("socket://127.0.0.1:%1").arg(impressora.port()));
    }
    QFile portas(estacao.filePath(QStringLiteral("PORT.INI")));
    ASSERT_TRUE(portas.open(QIODevice::WriteOnly));
    portas.write("[F_Pallet]\r\nPort=LPT2\r\n");
    portas.close();

    QProcessEnvironment env;
    env.insert(QStringLiteral("PLANTFLOOR_STATION_FILE"), estacao.filePath(QStringLiteral("station.ini")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), estacao.path());
    env.insert(QStringLiteral("ClientName"), QStringLiteral("OPERADOR"));
    env.insert(QStringLiteral("LD_PRELOAD"), buildDir() + QStringLiteral("/lib/liboperador_pallet.so"));
    env.insert(QStringLiteral("PLANT_OPERADOR_PALLET"), QStringLiteral("1001"));
    TravaEscrita outra(fixture.path());
    const HostRun r = runHost({QStringLiteral("--database"), fixture.path(), QStringLiteral("--exit-after"),
                               QStringLiteral("40000")},
                              env);
    outra.libera();
    EXPECT_EQ(r.exitStatus, QProcess::NormalExit) << qPrintable(r.err);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    EXPECT_FALSE(r.out.contains(QStringLiteral("closing window")))
        << "the operator did not get through: " << qPrintable(r.out);
    const std::vector<QByteArray> etiquetas = impressora.waitForJobs(1, 5000);
    ASSERT_EQ(etiquetas.size(), 1u) << qPrintable(r.err) << qPrintable(r.out);
    EXPECT_TRUE(etiquetas[0].contains("PALLET 1001")) << etiquetas[0].constData();
    EXPECT_TRUE(r.err.contains(QStringLiteral("printed, but its use was not recorded"))) << qPrintable(r.err);
}

TEST(PluginExports, OnlyTheEntryPoints)
{
    const QByteArray path = (buildDir() + QStringLiteral("/lib/libpalletmod.so")).toLocal8Bit();
    QProcess nm;
    nm.start(QStringLiteral("nm"),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromLocal8Bit(path)});
    ASSERT_TRUE(nm.waitForFinished(30000));
    QStringList exported;
    for (const QString& line :
         QString::fromLocal8Bit(nm.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (parts.size() == 3
            && (parts[1] == QLatin1String("T") || parts[1] == QLatin1String("D") || parts[1] == QLatin1String("B")))
            exported << parts[2];
    }
    exported.sort();
    EXPECT_EQ(exported,
              (QStringList{QStringLiteral("DBSync"), QStringLiteral("Ex_F_ImpressaoEtiquetas"),
                           QStringLiteral("Ex_F_Pallet"), QStringLiteral("LibExit")}));
}

} // namespace
