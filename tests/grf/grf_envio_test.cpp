// Sending the files of the chosen packages: a table of ports into real peers (a network printer
// on loopback, a device file, the spooler name that is refused here, a device that cannot be
// opened), the log rows of each file sent, a log that fails, a second send that tries the
// failed files only, and the send dialog against a printer that stops taking data.

#include "GrfFixture.h"

#include "devices/PacotesGrf.h"
#include "devices/U_ImpressaoEtiquetaInternaGRF.h"
#include "devices/U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "frame/EsperaBanco.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ZEFRA.h"
#include "support/GuiTest.h"
#include "support/PrinterPeers.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <atomic>
#include <thread>

namespace {

class Envio : public GrfTest {
protected:
    void SetUp() override
    {
        GrfTest::SetUp();
        liga(4501, 1);
        liga(4501, 2);
        GravaClausulaIn(ChaveLayoutsGrf, QVariant(4501.0));
        escolhePorta("LPT2");
        pacotes.Abre();
    }

    // "&Arquivos" then "&Enviar" to `porta`; false when a refusal stopped it.
    bool envia(const QString& porta)
    {
        if (pacotes.Arquivos.rowCount() == 0)
            pacotes.PreparaArquivos();
        TEnvioGrf envio(pacotes.Arquivos, [this](const QString& l) { memo << l; });
        memo.clear();
        return Guard([&] { falhas = envio.Envia(porta); });
    }

    QStringList coluna(const char* campo)
    {
        QStringList v;
        for (int r = 0; r < pacotes.Arquivos.rowCount(); ++r)
            v << pacotes.Arquivos.fieldValue(r, campo).toString();
        return v;
    }
    QList<QStringList> registros()
    {
        QList<QStringList> r;
        for (const auto& row :
             sql("SELECT ID_ARQUIVOS_GRF, DESCRICAO_PACOTE, NOME_ARQUIVO, USUARIO_IMPRESSAO, "
                 "ESTACAO_TRABALHO, PORTA_IMPRESSAO, CASE WHEN DATA_IMPRESSAO IS NULL THEN 'N' ELSE 'S' END "
                 "FROM ZEFRA_PCP.ARQUIVOS_GRF_IMPRESSAO ORDER BY ID_ARQUIVOS_GRF_IMPRESSAO")
                 .rows) {
            QStringList l;
            for (const QVariant& v : row)
                l << v.toString();
            r << l;
        }
        return r;
    }

    TPacotesGrf pacotes;
    QStringList memo;
    int falhas = -1;
};

struct PortCase {
    const char* name;
    const char* porta;
    enum Peer { Network, DeviceFile, Nothing } peer;
    bool sent;
    const char* failureLine; // memo line of each file when it failed ("%1" = file name)
};

void PrintTo(const PortCase& c, std::ostream* os)
{
    *os << c.name;
}

class EnvioPortas : public Envio, public ::testing::WithParamInterface<PortCase> { };

TEST_P(EnvioPortas, EachTickedFileGoesAsStoredOrFailsWithItsLine)
{
    const PortCase& c = GetParam();
    const QString dispositivo = dir.filePath("lp0");
    if (c.peer == PortCase::DeviceFile) {
        QFile f(dispositivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        StationSettings::setValue("printers/LPT3", dispositivo);
    }
    StationSettings::setValue("printers/LPT4", dir.filePath("sem-pasta/lp9"));

    ASSERT_TRUE(envia(c.porta));
    const QStringList nomes{"LOGO.GRF", "SIF.GRF", "SELO.GRF"};
    QStringList esperado;
    for (const QString& nome : nomes)
        esperado << (c.sent ? QString::fromUtf8("SUCESSO: Arquivo %1 OK!").arg(nome)
                            : QString::fromUtf8(c.failureLine).arg(nome));
    EXPECT_EQ(memo, esperado);
    EXPECT_EQ(falhas, c.sent ? 0 : 3);
    EXPECT_EQ(coluna("SELECIONADO"), QStringList(3, c.sent ? "0" : "1"));
    EXPECT_EQ(coluna("STATUS"), QStringList(3, c.sent ? QString::fromUtf8("Enviado com sucesso!") : "Falhou"));
    EXPECT_EQ(caixas().value(caixas().size() - 1),
              c.sent ? QString::fromUtf8("Procedimento de Envio concluído!")
                     : QString::fromUtf8("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));

    if (c.peer == PortCase::Network) {
        QStringList recebidos;
        for (const QByteArray& j : impressora->waitForJobs(3))
            recebidos << QString::fromUtf8(j);
        // One connection per file, each the stored bytes with no line break added.
        EXPECT_EQ(recebidos,
                  (QStringList{QString::fromUtf8(kLogo), QString::fromUtf8(kSif), QString::fromUtf8(kSelo)}));
    }
    if (c.peer == PortCase::DeviceFile) {
        QFile f(dispositivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), kLogo + kSif + kSelo);
    }
    const QList<QStringList> log = registros();
    if (!c.sent) {
        EXPECT_TRUE(log.isEmpty());
        return;
    }
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0], (QStringList{"11", "LOGOTIPOS", "LOGO.GRF", kOperador, "ESTACAO07", c.porta, "S"}));
    EXPECT_EQ(log[2].mid(0, 3), (QStringList{"22", "SELOS", "SELO.GRF"}));
}

INSTANTIATE_TEST_SUITE_P(Table, EnvioPortas,
                         ::testing::Values(PortCase{"network_printer", "LPT2", PortCase::Network, true, ""},
                                           PortCase{"device_file", "LPT3", PortCase::DeviceFile, true, ""},
                                           PortCase{"spooler_name_refused", "GENERIC", PortCase::Nothing, false,
                                                    "FALHA: Porta inválida! (GENERIC). Arquivo %1"},
                                           PortCase{"device_not_there", "LPT4", PortCase::Nothing, false,
                                                    "FALHA: Acesso Negado. Arquivo %1"}));

TEST_F(Envio, GenericShowsTheInvalidPortErrorForEachFile)
{
    ASSERT_TRUE(envia("GENERIC"));
    EXPECT_EQ(caixas().count(QString::fromUtf8("Porta inválida! (GENERIC)")), 3);
}

TEST_F(Envio, NothingTickedIsRefused)
{
    pacotes.PreparaArquivos();
    for (int r = 0; r < pacotes.Arquivos.rowCount(); ++r)
        pacotes.Arquivos.setFieldValue(r, "SELECIONADO", 0);
    EXPECT_FALSE(envia("LPT2"));
    EXPECT_EQ(caixas(), QStringList{QString::fromUtf8("É Necessário selecionar ao menos um arquivo!")});
    EXPECT_TRUE(memo.isEmpty());
}

TEST_F(Envio, AFailedLogMarksTheSentFileFailedWithoutItsTick)
{
    sql("DELETE FROM plantdb_sequences WHERE NAME LIKE '%SQ_ARQUIVOS_GRF_IMPRESSAO'");
    ASSERT_TRUE(envia("LPT2"));
    EXPECT_EQ(impressora->waitForJobs(3).size(), 3u);
    EXPECT_EQ(falhas, 3);
    EXPECT_EQ(coluna("STATUS"), QStringList(3, "Falhou"));
    EXPECT_EQ(coluna("SELECIONADO"), QStringList(3, "0"));
    ASSERT_EQ(memo.size(), 6);
    EXPECT_EQ(memo[0], "SUCESSO: Arquivo LOGO.GRF OK!");
    EXPECT_TRUE(memo[1].startsWith("FALHA: ") && memo[1].endsWith(". Arquivo LOGO.GRF")) << memo[1].toStdString();
    EXPECT_TRUE(registros().isEmpty());
}

TEST_F(Envio, ASecondSendTriesTheFailedFilesOnly)
{
    // The first send reaches a device that is not there yet for SIF only: the others are sent
    // to the network printer before the mapping changes.
    pacotes.PreparaArquivos();
    pacotes.Arquivos.setFieldValue(1, "SELECIONADO", 0);
    ASSERT_TRUE(envia("LPT2"));
    EXPECT_EQ(impressora->waitForJobs(2).size(), 2u);
    pacotes.Arquivos.setFieldValue(1, "SELECIONADO", 1);
    StationSettings::setValue("printers/LPT2", dir.filePath("sem-pasta/lp9"));
    ASSERT_TRUE(envia("LPT2"));
    EXPECT_EQ(memo, QStringList{"FALHA: Acesso Negado. Arquivo SIF.GRF"});
    EXPECT_EQ(coluna("SELECIONADO"), (QStringList{"0", "1", "0"}));

    const QString dispositivo = dir.filePath("lp0");
    QFile f(dispositivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    StationSettings::setValue("printers/LPT2", dispositivo);
    ASSERT_TRUE(envia("LPT2"));
    EXPECT_EQ(memo, QStringList{"SUCESSO: Arquivo SIF.GRF OK!"});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kSif);
    EXPECT_EQ(coluna("STATUS"), QStringList(3, QString::fromUtf8("Enviado com sucesso!")));
    EXPECT_EQ(registros().size(), 3);
}

// "&Enviar" writes on the screen's thread: a printer that takes no data holds the screen for
// the station's bound and no longer, each file failing with the reason in its line; meanwhile
// the wait cursor is up, and a printer that only pauses is waited for.
TEST_F(Envio, AStalledPrinterHoldsTheSendDialogOnlyForTheBoundWithTheWaitCursor)
{
    TF_ImpressaoEtiquetaInternaGRF dialogoPacotes;
    dialogoPacotes.Pacotes.Abre();
    dialogoPacotes.Pacotes.PreparaArquivos();
    TF_ImpressaoEtiquetaInternaGRF_Enviar dialogo(&dialogoPacotes);
    dialogo.sPorta = "LPT3";
    guitest::showAndActivate(&dialogo);
    auto linhas = [&] { return dialogo.Memo1->toPlainText().split('\n'); };
    auto status = [&] {
        QStringList v;
        for (int r = 0; r < dialogoPacotes.Pacotes.Arquivos.rowCount(); ++r)
            v << dialogoPacotes.Pacotes.Arquivos.fieldValue(r, "STATUS").toString();
        return v;
    };

    StationSettings::setValue("printers/wait_seconds", 0.3);
    FifoPrinter parada(dir.filePath("lp-parada"), FifoPrinter::Stalls);
    parada.fillUp();
    StationSettings::setValue("printers/LPT3", parada.path);
    ClickButton(dialogo.btnConfirmar);
    EXPECT_EQ(status(), QStringList(3, "Falhou"));
    ASSERT_EQ(linhas().size(), 3);
    EXPECT_EQ(linhas()[0], QString("FALHA: %1: no progress for 0.3 s. Arquivo LOGO.GRF").arg(parada.path));
    EXPECT_EQ(caixas().value(caixas().size() - 1),
              QString::fromUtf8("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    EXPECT_FALSE(EsperaBancoIndicada());
    EXPECT_TRUE(registros().isEmpty());

    // A printer that pauses: it takes data again once the screen shows the wait.
    StationSettings::setValue("printers/wait_seconds", 20);
    FifoPrinter pausa(dir.filePath("lp-pausa"), FifoPrinter::Stalls);
    pausa.fillUp();
    StationSettings::setValue("printers/LPT3", pausa.path);
    std::atomic<bool> cursorVisto{false};
    std::thread operador([&] {
        for (int i = 0; i < 4000 && !cursorVisto; ++i) {
            cursorVisto = EsperaBancoIndicada();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        pausa.resume();
    });
    ClickButton(dialogo.btnConfirmar);
    operador.join();
    EXPECT_TRUE(cursorVisto);
    EXPECT_EQ(status(), QStringList(3, QString::fromUtf8("Enviado com sucesso!")));
    EXPECT_FALSE(EsperaBancoIndicada());
    EXPECT_TRUE(QTest::qWaitFor([&] { return pausa.received() == kLogo + kSif + kSelo; }, 5000));
}

} // namespace
