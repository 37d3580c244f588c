// The multiple-label dialog offscreen with the real label worker printing into a loopback
// printer: the company's limit, the busy and zero refusals, a counted job with its gauge and
// status bar, cancelling a long job, and closing while a job runs.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/PrintTo.h"

#include "frame/NumEdit.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"

#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kLayout = 801;

class QuantidadeTest : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
        LayoutDeUmaLinha(*conexao, kLayout, QStringLiteral("SELECT 'CAIXA' T FROM DUAL"), QStringLiteral("T"));
        dialogo = new TF_ImpressaoEtiquetaQuantidade(
            &dono, estado, [this](int n) { Imprime(n); }, [] { return 1.0; });
    }

    void TearDown() override
    {
        delete dialogo;
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        ImpressaoTest::TearDown();
    }

    // The screen's job of n labels, its gauge and status bar the dialog's; with the
    // confirmation panel each label takes its 800 ms pause, as on the line.
    void Imprime(int n)
    {
        ++jobs;
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.idLayoutImpressao = kLayout;
        e.numeroCaixa = QStringLiteral("ISENTO");
        e.qtdEtiquetas = n;
        e.portaImpressora = QStringLiteral("LPT1");
        TTelaEtiquetaProducao::Partes p;
        p.progresso = dialogo->Gauge1;
        p.status = dialogo->BarEtiquetas;
        if (lento)
            p.painel = &painel;
        e.tela = std::make_shared<TTelaEtiquetaProducao>(&dono, p);
        estado.v_gera_etiqueta = TGeraEtiquetaTesteira::CriarEtq(e);
    }

    // Shows the dialog modally and runs `roteiro` inside it; the dialog is left with "&Sair"
    // unless the script closed it.
    void Mostra(const std::function<void()>& roteiro)
    {
        QTimer::singleShot(0, dialogo, [this, roteiro] {
            roteiro();
            if (dialogo->isVisible())
                dialogo->B_Sair->click();
        });
        dialogo->ShowModal();
    }

    void Limite(int limite)
    {
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET QUANTIDADE_MAX_ETIQ_MULTIPLA = %1").arg(limite));
    }

    QStringList mensagens() const
    {
        QStringList r;
        for (const MessageCall& m : servicos.messages.calls())
            r << QStringLiteral("%1 %2 ").arg(m.fontSize).arg(m.errorSound) + m.text;
        return r;
    }

    QWidget dono;
    QWidget painel;
    TEstadoImpressaoEtiquetas estado;
    TF_ImpressaoEtiquetaQuantidade* dialogo = nullptr;
    std::unique_ptr<TcpPrinterSink> impressora;
    int jobs = 0;
    bool lento = false;
};

TEST_F(QuantidadeTest, TheCompanysLimitRefusesMoreAndPrintsUpToIt)
{
    Limite(50);
    int proposto = -1;
    Mostra([&] {
        proposto = int(dialogo->nedQtdEtq->Value());
        EXPECT_TRUE(estado.multiplas_etiquetas);
        EXPECT_FALSE(dialogo->SpeedButton1->isEnabled());
        dialogo->nedQtdEtq->SetValue(51);
        dialogo->SpeedButton2->click();
        EXPECT_EQ(jobs, 0);
        dialogo->nedQtdEtq->SetValue(50);
        dialogo->SpeedButton2->click();
        EXPECT_EQ(dialogo->Label2->text(), TF_ImpressaoEtiquetaQuantidade::TextoProcessando());
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(estado); }, 60000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogo->Label2->text().isEmpty(); }, 5000))
            << "in progress no longer once the run has ended";
        EXPECT_EQ(dialogo->qtde_etiquetas, 50);
    });
    EXPECT_EQ(proposto, 50);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("15 1 ") + TF_ImpressaoEtiquetaQuantidade::TextoLimite(50)});
    EXPECT_EQ(impressora->waitForJobs(50).size(), 50u);
    EXPECT_EQ(dialogo->Gauge1->value(), 50);
    EXPECT_EQ(dialogo->Gauge1->maximum(), 50);
    EXPECT_EQ(dialogo->BarEtiquetas->currentMessage(), QStringLiteral("Etiquetas Impressas: 50 de 50"));
    EXPECT_FALSE(estado.multiplas_etiquetas);
    EXPECT_FALSE(estado.v_gera_etiqueta);

    // The next weighing's dialog shows nothing of that run before its own starts, and its
    // counter sits whole inside the dialog.
    Mostra([&] {
        EXPECT_EQ(dialogo->Label2->text(), QString());
        EXPECT_EQ(dialogo->BarEtiquetas->currentMessage(), QString());
        EXPECT_EQ(dialogo->Gauge1->value(), 0);
        const QRect barra = dialogo->BarEtiquetas->geometry();
        EXPECT_TRUE(dialogo->rect().contains(barra));
        EXPECT_GE(barra.height(), dialogo->BarEtiquetas->sizeHint().height());
        EXPECT_GE(barra.top(), dialogo->Label2->mapTo(dialogo, QPoint(0, dialogo->Label2->height())).y())
            << "below the status text";
    });
}

TEST_F(QuantidadeTest, WithoutALimitAnyPositiveCountAndNoneIsRefused)
{
    Limite(0);
    Mostra([&] {
        EXPECT_EQ(dialogo->nedQtdEtq->Value(), 0);
        dialogo->SpeedButton2->click();
        dialogo->nedQtdEtq->SetValue(3);
        dialogo->SpeedButton2->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(estado); }, 60000));
    });
    EXPECT_EQ(mensagens(),
              QStringList{QStringLiteral("25 1 ") + TF_ImpressaoEtiquetaQuantidade::TextoInformeQuantidade()});
    EXPECT_EQ(impressora->waitForJobs(3).size(), 3u);
    // Shown again: the count last typed stays.
    Mostra([&] { EXPECT_EQ(dialogo->nedQtdEtq->Value(), 3); });
}

TEST_F(QuantidadeTest, ImprimirWhileAJobRunsStartsNoSecondJob)
{
    lento = true;
    Limite(0);
    Mostra([&] {
        dialogo->nedQtdEtq->SetValue(3);
        dialogo->SpeedButton2->click();
        dialogo->SpeedButton2->click();
        EXPECT_EQ(jobs, 1);
        EXPECT_EQ(mensagens(),
                  QStringList{QStringLiteral("25 1 ") + TF_ImpressaoEtiquetaQuantidade::TextoEmAndamento()});
        // Esc cancels.
        QTest::keyClick(dialogo, Qt::Key_Escape);
        EXPECT_EQ(dialogo->Label2->text(), QStringLiteral("Processo Cancelado"));
    });
}

TEST_F(QuantidadeTest, CancellingAJobOfAHundredStopsAfterTheLabelInHand)
{
    lento = true;
    Limite(0);
    int naHora = 0;
    Mostra([&] {
        dialogo->nedQtdEtq->SetValue(100);
        dialogo->SpeedButton2->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo->Gauge1->value() >= 1; }, 20000));
        dialogo->SpeedButton1->click();
        naHora = dialogo->Gauge1->value();
        EXPECT_EQ(dialogo->Label2->text(), QStringLiteral("Processo Cancelado"));
        EXPECT_FALSE(dialogo->SpeedButton1->isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(estado); }, 20000));
        // The gauge keeps the labels printed.
        EXPECT_LE(dialogo->Gauge1->value(), naHora + 1);
        EXPECT_EQ(dialogo->Gauge1->maximum(), 100);
        EXPECT_EQ(int(impressora->waitForJobs(size_t(dialogo->Gauge1->value())).size()), dialogo->Gauge1->value());
    });
    EXPECT_LT(naHora, 100);
}

TEST_F(QuantidadeTest, ClosingDuringAJobReturnsAfterItsEnd)
{
    lento = true;
    Limite(0);
    PTrabalhoEtiqueta trabalho;
    Mostra([&] {
        dialogo->nedQtdEtq->SetValue(100);
        dialogo->SpeedButton2->click();
        trabalho = estado.v_gera_etiqueta;
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo->Gauge1->value() >= 1; }, 20000));
        dialogo->B_Sair->click();
        // Close waited for the job: it has ended, and the screen holds no job any more.
        EXPECT_TRUE(trabalho->processoTerminado());
        EXPECT_EQ(trabalho->resultado().fim, TResultadoEtiqueta::Fim::Parado);
        EXPECT_FALSE(estado.v_gera_etiqueta);
        EXPECT_FALSE(estado.multiplas_etiquetas);
    });
    EXPECT_LT(trabalho->resultado().etiquetas, 100);
}

} // namespace
