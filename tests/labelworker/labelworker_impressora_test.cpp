// The label worker against printers behind device files that fail as real ones do: one that
// goes away in the middle of a label, one that stops taking data. The worker lives, takes its
// failure road, lets the next label through, and stops when asked.

#include "LabelWorkerFixture.h"

#include "support/AvisosGravados.h"
#include "support/DefaultSigpipe.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>

namespace {

constexpr double kLayout = 901;
const char* const kCategoria = "plant.devices.labelworker";
const QString kFalhaEnvio = QStringLiteral("Problemas ao enviar dados para a impressora !");

class ImpressoraDispositivo : public LabelWorkerTest {
protected:
    void SetUp() override
    {
        LabelWorkerTest::SetUp();
        impressoraParada
            = std::make_unique<FifoPrinter>(dir.filePath(QStringLiteral("lp-parada")), FifoPrinter::Stalls);
        impressoraParada->fillUp();
        StationSettings::setValue(QStringLiteral("printers/COM3"), impressoraParada->path);
    }
    void TearDown() override
    {
        // A job still waiting for the stalled printer is stopped before the printer goes.
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        impressoraParada.reset();
        LabelWorkerTest::TearDown();
    }

    // A new box label of the text layout, numbered and recorded by the worker, to `porta`.
    TEtiqueta etiquetaNova(const QString& porta)
    {
        TEtiqueta e = etiquetaCaixa(kLayout, QString());
        e.geraLoteEntrada = true;
        e.sequencialProduto = 7;
        e.pesoLiquido = 12.5;
        e.portaImpressora = porta;
        return e;
    }

    static void limite(double segundos)
    {
        StationSettings::setValue(QStringLiteral("printers/wait_seconds"), segundos);
    }

    // The station shows that a label waits for its printer.
    static bool esperaIndicada()
    {
        return QTest::qWaitFor(
            [] {
                const QCursor* c = QGuiApplication::overrideCursor();
                return c && c->shape() == Qt::BusyCursor;
            },
            30000);
    }

    QStringList motivosNaoImpressos()
    {
        QStringList m;
        for (const auto& r : sql(QStringLiteral("SELECT MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO")).rows)
            m << r[0].toString();
        return m;
    }

    std::unique_ptr<FifoPrinter> impressoraParada;
};

// The printer takes the first bytes of a label too large for the pipe and goes away. The
// program, which left SIGPIPE alone, goes on; the operator gets the printer message of the
// layout's road; a text layout's box is undone, a template layout's box stays (its road cancels
// nothing).
TEST_F(ImpressoraDispositivo, QueSaiNoMeioDaEtiquetaEAvisadaSemDerrubarOPrograma)
{
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO, NOVO_LAYOUT, SQL, LAYOUT_ETIQUETA)"
        " VALUES (902, 'ZPL', 1, 1, 'SELECT :NUMERO_CAIXA CAIXA, RPAD(''X'', 300000, ''X'') CORPO FROM DUAL',"
        " '^XA<<CAIXA>>^FD<<CORPO>>^FS^XZ')"));
    layoutTexto(kLayout,
                QStringLiteral("SELECT L.NUMERO_CAIXA, RPAD('X', 300000, 'X') CORPO FROM ZEFRA_PCP.LOTE_ENTRADA L"
                               " WHERE L.NUMERO_CAIXA = :NUMERO_CAIXA"));
    registro(kLayout, 1, 1, 0);
    campo(1, 1, QStringLiteral("V"), QStringLiteral("NUMERO_CAIXA"));
    campo(1, 2, QStringLiteral("V"), QStringLiteral("CORPO"));

    struct Caso {
        double layout;
        QString mensagem;
        QString motivo; // empty: the box stays
    };
    const Caso casos[] = {
        {kLayout, kFalhaEnvio, QStringLiteral("04-Falha na impressão")},
        {902, QStringLiteral("Problemas ao abrir conexão com a porta COM4 da impressora !"), QString()},
    };
    DefaultSigpipe sigpipePadrao;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.layout);
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO"));
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LOTE_ENTRADA"));
        QFile::remove(dir.filePath(QStringLiteral("lp-sai")));
        FifoPrinter sai(dir.filePath(QStringLiteral("lp-sai")), FifoPrinter::LeavesAfter, 16);
        StationSettings::setValue(QStringLiteral("printers/COM4"), sai.path);
        MensagensGravadas vistas;
        SetMessages(&vistas);
        TEtiqueta e = etiquetaNova(QStringLiteral("COM4"));
        e.idLayoutImpressao = c.layout;

        ASSERT_TRUE(TGeraEtiquetaTesteira::CriarEtq(e)->Aguardar(60000));
        SetMessages(&mensagens);
        EXPECT_TRUE(sai.gone());
        EXPECT_EQ(vistas.textos(), QStringList{c.mensagem});
        EXPECT_EQ(motivosNaoImpressos(), c.motivo.isEmpty() ? QStringList() : QStringList{c.motivo});
        EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), c.motivo.isEmpty() ? 1 : 0);
    }
}

// A printer that takes nothing more holds its label for the station's bound, no longer: the
// label fails and is undone, the log says why, and the next label, queued behind the print
// lock for a good printer, prints.
TEST_F(ImpressoraDispositivo, QueParaDeReceberFalhaNoLimiteESoltaAProximaEtiqueta)
{
    limite(0.3);
    layoutNumeroECopias(kLayout, 1);
    AvisosGravados log(kCategoria);
    const PTrabalhoEtiqueta parado = TGeraEtiquetaTesteira::CriarEtq(etiquetaNova(QStringLiteral("COM3")));
    const PTrabalhoEtiqueta seguinte = TGeraEtiquetaTesteira::CriarEtq(etiquetaNova(QStringLiteral("LPT2")));
    ASSERT_TRUE(parado->Aguardar(60000));
    ASSERT_TRUE(seguinte->Aguardar(60000));

    EXPECT_EQ(mensagens.textos(), QStringList{kFalhaEnvio});
    EXPECT_EQ(motivosNaoImpressos(), QStringList{QStringLiteral("04-Falha na impressão")});
    const QStringList impressas = printerJobs(1);
    ASSERT_EQ(impressas.size(), 1);
    EXPECT_TRUE(impressas[0].endsWith(QStringLiteral("-0\r\n"))) << impressas[0].toStdString();
    ASSERT_FALSE(log.avisos.isEmpty());
    EXPECT_TRUE(log.avisos[0].contains(impressoraParada->path)) << log.avisos[0].toStdString();
    EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("no progress for 0.3 s"))) << log.avisos[0].toStdString();
}

// With a bound far away, the station shows that the label waits for its printer, and a stop
// request ends the wait: the label fails with the printer message and the busy cursor goes.
TEST_F(ImpressoraDispositivo, ParadaPedidaEncerraAEsperaPelaImpressora)
{
    limite(3600);
    layoutNumeroECopias(kLayout, 1);
    AvisosGravados log(kCategoria);
    const PTrabalhoEtiqueta t = TGeraEtiquetaTesteira::CriarEtq(etiquetaNova(QStringLiteral("COM3")));
    ASSERT_TRUE(esperaIndicada());
    EXPECT_FALSE(t->processoTerminado());

    t->Terminate();
    ASSERT_TRUE(t->Aguardar(60000));
    EXPECT_EQ(mensagens.textos(), QStringList{kFalhaEnvio});
    EXPECT_EQ(motivosNaoImpressos(), QStringList{QStringLiteral("04-Falha na impressão")});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_FALSE(log.avisos.isEmpty());
    EXPECT_TRUE(log.avisos[0].contains(QStringLiteral("stopped while waiting for the printer")))
        << log.avisos[0].toStdString();
}

// Closing the library while a label waits for a stalled printer and another waits for the
// print lock: the wait for every job (what LibExit does) returns, and the queued label is not
// produced.
TEST_F(ImpressoraDispositivo, FecharABibliotecaNaoEsperaAImpressoraParada)
{
    limite(3600);
    layoutNumeroECopias(kLayout, 1);
    const PTrabalhoEtiqueta parado = TGeraEtiquetaTesteira::CriarEtq(etiquetaNova(QStringLiteral("COM3")));
    ASSERT_TRUE(esperaIndicada());
    const PTrabalhoEtiqueta seguinte = TGeraEtiquetaTesteira::CriarEtq(etiquetaNova(QStringLiteral("LPT2")));

    TGeraEtiquetaTesteira::CancelarEAguardarTodos();
    EXPECT_TRUE(parado->processoTerminado());
    EXPECT_TRUE(seguinte->processoTerminado());
    EXPECT_EQ(mensagens.textos(), QStringList{kFalhaEnvio});
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
