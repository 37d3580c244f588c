// links: plant_testsupport zefra_labelprint zefra_devices zefra_frame plantdb Qt6::Widgets Qt6::Test
//
// A production label from the confirmation of a weighing on the production-exit screen: the
// time until the label job is started (the checks, the box number, the record), and until the
// label's last byte has reached a loopback printer (without the confirmation panel's pause). A
// 203 dpi printer needs about half a second per label; the goal is a median under 50 ms.

#include "labelprint/ImpressaoFixture.h"
#include "labelprint/ImpressoraFixture.h"

#include "frame/U_ZEFRA.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// The test fixture's plant and station, outside a test.
class Linha : public ImpressaoTest {
public:
    Linha()
    {
        SetUp();
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET DIAS_LIMITE_PRODUCAO = 2"));
        LayoutDeUmaLinha(*conexao, 701, QStringLiteral("SELECT :NUMERO_CAIXA NUMERO_CAIXA FROM DUAL"),
                         QStringLiteral("NUMERO_CAIXA"));
        ProdutoDaOrdem(*conexao, 701, 1000000);

        t = CriarF_ImpressaoEtiquetas(LoginNaLinha());
        guitest::showAndActivate(t);
        guitest::pressKey(t, Qt::Key_F1);
        t->pnlEtiquetaExpedida = nullptr; // no pause after each label
        PesagemDoProduto(t);
    }
    ~Linha()
    {
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        delete F_ImpressaoEtiquetasLogin.data();
        TearDown();
    }
    void TestBody() override { }

    // A stable weight arrived: the button confirms.
    void Confirma()
    {
        t->BitBtn3->setEnabled(true);
        t->Passos.BitBtn3Click();
    }

    TF_ImpressaoEtiquetas* t = nullptr;
    std::unique_ptr<TcpPrinterSink> impressora;
};

void BM_Confirmacao_AteOTrabalhoIniciado(benchmark::State& state)
{
    Linha l;
    for (auto _ : state) {
        l.Confirma();
        state.PauseTiming();
        if (!l.t->v_gera_etiqueta || !l.t->v_gera_etiqueta->Aguardar(60000))
            state.SkipWithError("no label job");
        state.ResumeTiming();
    }
    if (!l.servicos.messages.calls().empty())
        state.SkipWithError("a message was shown: the labels were not all printed");
}
BENCHMARK(BM_Confirmacao_AteOTrabalhoIniciado)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Confirmacao_AteOUltimoByteNaImpressora(benchmark::State& state)
{
    Linha l;
    size_t etiquetas = 0;
    for (auto _ : state) {
        l.Confirma();
        ++etiquetas;
        if (l.impressora->waitForJobs(etiquetas, 60000).size() != etiquetas)
            state.SkipWithError("the printer did not receive the label");
        state.PauseTiming();
        if (l.t->v_gera_etiqueta)
            l.t->v_gera_etiqueta->Aguardar(60000);
        state.ResumeTiming();
    }
    if (!l.servicos.messages.calls().empty())
        state.SkipWithError("a message was shown: the labels were not all printed");
}
BENCHMARK(BM_Confirmacao_AteOUltimoByteNaImpressora)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
