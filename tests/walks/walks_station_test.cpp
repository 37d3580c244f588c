// docs/station.md walked as written: the plantdb commands on a new file, the host's options on
// it, and the demo station DEMO whose serial reader is played on a pseudo-terminal mapped as the
// page maps it, keeping its port file beside the station's settings.

#include "EstacaoDemo.h"

#include "support/Pty.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace operador;

struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs a program of the build's bin folder as the page writes it (build/bin/NAME ...).
Execucao Roda(const QString& programa, const QStringList& argumentos, const QByteArray& entrada = {},
              const QProcessEnvironment& ambiente = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    QProcessEnvironment env = ambiente;
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("PLANT_TEST_BUILD_DIR") + QStringLiteral("/bin/") + programa, argumentos);
    if (!p.waitForStarted(30000))
        return {};
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

TEST(PaginaEstacao, ThePlantDatabaseCommandsAndTheHostOnTheirFile)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("plant.db"));
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("PLANTFLOOR_STATION_FILE"), pasta.filePath(QStringLiteral("station.ini")));
    ambiente.insert(QStringLiteral("XDG_DATA_HOME"), pasta.filePath(QStringLiteral("data")));
    ambiente.insert(QStringLiteral("ClientName"), QStringLiteral("ESTACAO07"));

    Execucao r = Roda(QStringLiteral("plantdb"), {QStringLiteral("create"), arquivo});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Roda(QStringLiteral("plantdb"), {QStringLiteral("seed"), arquivo});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Roda(QStringLiteral("plantdb"),
             {QStringLiteral("sql"), arquivo,
              QStringLiteral("SELECT DESCRICAO FROM ZEFRA_VEN.PRODUTO WHERE CODIGO_PRODUTO = :c"),
              QStringLiteral("c=10001")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("PICANHA BOVINA RESFRIADA"))) << r.saida.toStdString();

    // A real password for the database user, read from stdin; the host logs in with it.
    r = Roda(QStringLiteral("plantdb"), {QStringLiteral("user"), arquivo, QStringLiteral("ZEFRA")}, "nova-senha-1\n");
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    QProcessEnvironment comSenha = ambiente;
    comSenha.insert(QStringLiteral("PLANT_DB_PASSWORD"), QStringLiteral("nova-senha-1"));
    r = Roda(QStringLiteral("plant-host"),
             {QStringLiteral("--database"), arquivo, QStringLiteral("--user"), QStringLiteral("ZEFRA"),
              QStringLiteral("--exit-after"), QStringLiteral("0")},
             {}, comSenha);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QString::fromUtf8("closing window \"Manutenção Pallet\""))) << r.saida.toStdString();
    comSenha.insert(QStringLiteral("PLANT_DB_PASSWORD"), QStringLiteral("zefra"));
    r = Roda(QStringLiteral("plant-host"),
             {QStringLiteral("--database"), arquivo, QStringLiteral("--user"), QStringLiteral("ZEFRA"),
              QStringLiteral("--exit-after"), QStringLiteral("0")},
             {}, comSenha);
    EXPECT_NE(r.codigo, 0) << "the demo password no longer opens it";

    // The label query by its library and export.
    r = Roda(QStringLiteral("plant-host"),
             {QStringLiteral("--database"), arquivo, QStringLiteral("--library"), QStringLiteral("libconsultaetq.so"),
              QStringLiteral("--export"), QStringLiteral("Ex_F_ConsultaEtiqueta"), QStringLiteral("--exit-after"),
              QStringLiteral("0")},
             {}, ambiente);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(r.saida.contains(QStringLiteral("closing window \"Consulta Etiqueta\""))) << r.saida.toStdString();

    // The server clock's offset, set and shown.
    r = Roda(QStringLiteral("plantdb"), {QStringLiteral("clock"), arquivo, QStringLiteral("3600")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    r = Roda(QStringLiteral("plantdb"), {QStringLiteral("clock"), arquivo});
    EXPECT_TRUE(r.saida.contains(QStringLiteral("3600"))) << r.saida.toStdString();

    // Without --database: the demo plant, created and seeded on the first run.
    r = Roda(QStringLiteral("plant-host"), {QStringLiteral("--exit-after"), QStringLiteral("0")}, {}, ambiente);
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("data/plantfloor/demo-plant.db"))));
}

// The station DEMO: its reader on COM2, mapped to a pseudo-terminal with the page's [ports]
// block; F1 reads what the reader sends, and the reader's settings are kept in the port file
// beside the station's settings when reading stops.
TEST(PaginaEstacao, TheDemoStationsReaderPlayedOnAPseudoTerminal)
{
    Pty leitor;
    ASSERT_TRUE(leitor.valid());
    EstacaoDemo estacao(QStringLiteral("libpalletmod.so"), QStringLiteral("DEMO"));
    ASSERT_TRUE(estacao.carregada());
    QString ini = BlocoDaPagina(ArquivoFonte(QStringLiteral("docs/station.md")), QStringLiteral("map COM2 to it in"));
    ASSERT_TRUE(ini.startsWith(QStringLiteral("[ports]"))) << ini.toStdString();
    estacao.escreveEstacao(ini.replace(QStringLiteral("/tmp/leitor"), leitor.path).toUtf8());

    QWidget* tela = estacao.abre("Ex_F_Pallet", QStringLiteral("F_Pallet"));
    ASSERT_TRUE(tela);
    RoteiroModal semAvisos;
    Tecla(tela, Qt::Key_F1);
    EXPECT_FALSE(tela->findChild<QLineEdit*>(QStringLiteral("EdtCodBar"))->isVisible());
    leitor.send("P1001\r\n");
    ASSERT_TRUE(Espera([&] {
        const QList<QStringList> grade = Grade(tela, QStringLiteral("DBGrid1"));
        return !grade.isEmpty() && grade.first().value(0) == QLatin1String("1001");
    }));
    Tecla(tela, Qt::Key_F1);
    EXPECT_EQ(semAvisos.inesperados(), 0) << semAvisos.titulos().join(QLatin1Char('|')).toStdString();

    QFile portas(estacao.pasta.filePath(QStringLiteral("PORT.INI")));
    ASSERT_TRUE(portas.open(QIODevice::ReadOnly));
    EXPECT_TRUE(portas.readAll().contains("[ComPortLeitor]\r\nPort=COM2"));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("PORT.INI"))));
}

} // namespace
