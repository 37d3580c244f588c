// The worker's side of a screen: what a run says to the job's screen interface, in order, and
// how it ends, against a recording screen without any window.

#include "LabelWorkerFixture.h"
#include "support/AvisosGravados.h"

#include <QLoggingCategory>

namespace {

constexpr double kLayout = 901;
const QString kCaixa = QStringLiteral("00012345");

// Every call the worker made, as one line each.
class TelaFalsa : public TTelaEtiqueta {
public:
    explicit TelaFalsa(TPartesTela partes = TParteTela::Progresso | TParteTela::Status)
        : TTelaEtiqueta(nullptr, partes)
    {
    }

    void IniciarProgresso(int total) override { chamadas << QStringLiteral("progresso 0 de %1").arg(total); }
    void AvancarProgresso() override
    {
        chamadas << QStringLiteral("avanca");
        if (aoAvancar)
            aoAvancar();
    }
    void MostrarStatus(const QString& texto, bool inicio) override
    {
        chamadas << (inicio ? QStringLiteral("status* ") : QStringLiteral("status ")) + texto;
    }
    void MostrarMensagem(const QString& texto, int tamanhoFonte, bool somErro) override
    {
        chamadas << QStringLiteral("mensagem %1%2 ").arg(tamanhoFonte).arg(somErro ? QStringLiteral("!") : QString())
                + texto.section(QLatin1Char('\r'), 0, 0);
    }
    void FimExecucao(const TResultadoEtiqueta& r) override
    {
        fins.push_back(r);
        chamadas << QStringLiteral("fim");
    }

    QStringList chamadas;
    std::vector<TResultadoEtiqueta> fins;
    std::function<void()> aoAvancar;
};

class TelaDoTrabalho : public LabelWorkerTest {
protected:
    // The job's run on the test's own thread, where synchronised calls run at once.
    TResultadoEtiqueta executa(const TEtiqueta& e)
    {
        auto trabalho = std::make_shared<TTrabalhoEtiqueta>();
        TGeraEtiquetaTesteira w(e, trabalho);
        w.Execute();
        EXPECT_TRUE(trabalho->processoTerminado());
        return trabalho->resultado();
    }

    std::shared_ptr<TelaFalsa> tela = std::make_shared<TelaFalsa>();
};

TEST_F(TelaDoTrabalho, UmaExecucaoCompletaMostraProgressoEStatusETerminaConcluida)
{
    layoutNumeroECopias(kLayout, 1);
    caixa(50, kCaixa);
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 2);
    e.tela = tela;

    const TResultadoEtiqueta r = executa(e);

    EXPECT_EQ(tela->chamadas,
              (QStringList{QStringLiteral("status* Etiquetas : 1 de 2"), QStringLiteral("progresso 0 de 2"),
                           QStringLiteral("avanca"), QStringLiteral("status Etiquetas Impressas: 1 de 2"),
                           QStringLiteral("avanca"), QStringLiteral("status Etiquetas Impressas: 2 de 2"),
                           QStringLiteral("fim")}));
    EXPECT_EQ(r.fim, TResultadoEtiqueta::Fim::Concluido);
    EXPECT_EQ(r.etiquetas, 2);
    EXPECT_TRUE(r.texto.isEmpty());
    ASSERT_EQ(tela->fins.size(), 1u);
    EXPECT_EQ(tela->fins[0].fim, TResultadoEtiqueta::Fim::Concluido);
    EXPECT_EQ(printerJobs(2).size(), 2);
    EXPECT_TRUE(mensagens.lista().empty()) << "messages go to the screen's side";
}

TEST_F(TelaDoTrabalho, ParadaPedidaTerminaParadaDepoisDaEtiquetaEmMaos)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 3);
    e.tela = tela;
    auto trabalho = std::make_shared<TTrabalhoEtiqueta>();
    tela->aoAvancar = [&] { trabalho->Terminate(); };
    TGeraEtiquetaTesteira w(e, trabalho);
    w.Execute();

    const TResultadoEtiqueta r = trabalho->resultado();
    EXPECT_EQ(r.fim, TResultadoEtiqueta::Fim::Parado);
    EXPECT_EQ(r.etiquetas, 1);
    EXPECT_EQ(tela->chamadas.count(QStringLiteral("avanca")), 1);
    EXPECT_EQ(tela->chamadas.last(), QStringLiteral("fim"));
}

// A failure that the step itself told: one message, the warning, and the run's reason.
TEST_F(TelaDoTrabalho, LayoutInexistenteFalhaComUmaMensagemNaTelaEUmAviso)
{
    TEtiqueta e = etiquetaCaixa(99, kCaixa, 2);
    e.tela = tela;
    AvisosGravados avisos("plant.devices.labelworker");
    const TResultadoEtiqueta r = executa(e);

    EXPECT_EQ(tela->chamadas,
              (QStringList{QStringLiteral("status* Etiquetas : 1 de 2"), QStringLiteral("progresso 0 de 2"),
                           QStringLiteral("mensagem 20! Verifique a existência do Layout Informado(99)!"),
                           QStringLiteral("fim")}));
    EXPECT_TRUE(r.falhou());
    EXPECT_FALSE(r.texto.isEmpty());
    EXPECT_EQ(r.etiquetas, 1);
    ASSERT_EQ(tela->fins.size(), 1u);
    EXPECT_TRUE(tela->fins[0].falhou());
    EXPECT_EQ(avisos.avisos.size(), 1) << avisos.avisos.join(QLatin1Char('|')).toStdString();
}

// A failure nobody told yet (a statement of the second-copy bookkeeping): the operator gets the
// worker's failure message with the database's text, and the run's reason is that text.
TEST_F(TelaDoTrabalho, ErroInesperadoViraMensagemAvisoEFalhaComOTexto)
{
    layoutCaixa(kLayout, 1);
    caixa(50, kCaixa);
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.SEGUNDA_VIA"));
    TEtiqueta e = etiquetaCaixa(kLayout, kCaixa, 2);
    e.seta2ViaImpressa = true;
    e.idLoteEntrada = 50.0;
    e.tela = std::make_shared<TelaFalsa>(TPartesTela{}); // messages and the end only
    auto* falsa = static_cast<TelaFalsa*>(e.tela.get());
    AvisosGravados avisos("plant.devices.labelworker");
    const TResultadoEtiqueta r = executa(e);

    EXPECT_EQ(falsa->chamadas,
              (QStringList{QStringLiteral("mensagem 12! Problemas ao gerar Etiqueta Testeira! "),
                           QStringLiteral("fim")}));
    EXPECT_TRUE(r.falhou());
    EXPECT_FALSE(r.texto.isEmpty());
    EXPECT_EQ(r.etiquetas, 1);
    EXPECT_FALSE(avisos.avisos.isEmpty());
    EXPECT_TRUE(printerJobs(0).isEmpty());
}

// Without a screen the worker's messages go to the standard message, owner-less, and the job
// handle still knows how the run ended.
TEST_F(TelaDoTrabalho, SemTelaAMensagemVaiAoServicoEOResultadoFicaNoTrabalho)
{
    const TResultadoEtiqueta r = executa(etiquetaCaixa(99, kCaixa));
    EXPECT_TRUE(r.falhou());
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Verifique a existência do Layout Informado(99)!")});
}

} // namespace
