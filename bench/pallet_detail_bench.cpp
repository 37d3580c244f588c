// links: plant_testsupport zefra_pallet plantdb Qt6::Widgets Qt6::PrintSupport
//
// The printed detail of a 1,000-box pallet: the boxes read, the report laid out and every page
// painted into a PDF file. An office printer prints about 30 pages a minute; the goal is at
// least 100 pages a second (two hundred times that), so printing never waits for the report.

#include "pallet/PlantaTeste.h" // tests/pallet

#include "pallet/DetalhePallet.h"

#include <QApplication>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kCaixas = 1000;

class TelaSoImprime : public TTelaPalletDetalhe {
public:
    void MostraColunaProduto(bool) override { }
    void MostraCaixas(const db::Query&) override { }
    void Visualiza(ui::TRelatorio& relatorio) override
    {
        const std::vector<ui::TPaginaRelatorio> paginas = relatorio.Gera();
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(arquivo);
        if (!ui::ImprimeRelatorio(impressora, paginas))
            throw std::runtime_error("the PDF file cannot be written");
        this->paginas += int(paginas.size());
    }
    QString arquivo;
    int paginas = 0;
};

void BM_DetalhePalletEmPdf(benchmark::State& state)
{
    BancoPallet b;
    PreparaPlanta(b);
    b.pallet(20, QStringLiteral("M"), 0);
    b.conexao->beginTransaction();
    for (int i = 0; i < kCaixas; ++i)
        b.caixa(100 + i, numeroCaixa(100 + i), i % 2 ? 1 : 3, 10 + i % 7,
                QStringLiteral(
                    "ID_PALLET = 20, TARA_TOTAL = 0.5, TARA_CAIXA = 0.3, TARA_EMBALAGEM = 0.2, QUANTIDADE = 1"));
    b.conexao->commit();
    QTemporaryDir dir;
    TelaSoImprime tela;
    tela.arquivo = dir.filePath(QStringLiteral("detalhe.pdf"));
    TPalletDetalhe detalhe(tela);
    detalhe.CarregaLogotipo = [] { return std::unique_ptr<QImage>(); };
    detalhe.Abre(20, QStringLiteral("M"));
    for (auto _ : state)
        detalhe.Imprime(0);
    state.counters["pages/s"] = benchmark::Counter(double(tela.paginas), benchmark::Counter::kIsRate);
    state.counters["pages"] = double(tela.paginas) / double(state.iterations());
}
BENCHMARK(BM_DetalhePalletEmPdf)->Unit(benchmark::kMillisecond)->Iterations(10)->Repetitions(3)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
