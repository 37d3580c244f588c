// links: plant_testsupport zefra_labelprint plantdb Qt6::Widgets
//
// One internal label checked at the production exit (the ordered checks against the labels
// already read, the product and the order item, and its lookup with the box it may already be
// in) on a plant of 100,000 boxes and 200,000 internal labels, half of them boxed. A box holds a
// few dozen pieces: the list read is emptied every 40 labels. Goal: under 2.5 ms median, a
// tenth of the 25 ms that the label's 24-byte packet takes at 9600 baud.

#include "BenchMain.h"
#include "PlantaEstacao.h"

#include "labelprint/ConferenciaEtiquetas.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCaixas = 100000;
constexpr int kEtiquetas = 200000;
constexpr int kPorCaixa = 40;

void PovoaEtiquetas(plantdb::Connection& c);

struct Planta : PlantaEstacao {
    Planta()
        : PlantaEstacao(PovoaEtiquetas)
    {
    }

    // Label n: order item 200 + n / 10,000, product 111, and n's last four digits; every label
    // is distinct, and the labels of item 215 are free.
    static QString codigo(int n)
    {
        return QStringLiteral("%1%2%3")
            .arg(200 + n / 10000, 10, 10, QLatin1Char('0'))
            .arg(111, 8, 10, QLatin1Char('0'))
            .arg(n % 10000, 4, 10, QLatin1Char('0'));
    }
};

Planta* planta = nullptr;

void PovoaEtiquetas(plantdb::Connection& c)
{
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    c.beginTransaction();
    for (int n = 1; n <= kCaixas; ++n)
        c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA) VALUES (:C, :C)"),
                  {f("C", n)});
    for (int n = 1; n <= kEtiquetas; ++n)
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA, ID_LOTE_ENTRADA) "
                      "VALUES (:N, :B, :C)"),
                  {f("N", n),
                   {QStringLiteral("B"), plantdb::BindType::Text, Planta::codigo(n)},
                   {QStringLiteral("C"), plantdb::BindType::Float, n <= kCaixas ? QVariant(double(n)) : QVariant()}});
    c.commit();
}

class SemTela : public TTelaConferencia {
public:
    void Recusa(const QString&) override { ++recusas; }
    void SomOk() override { }
    int recusas = 0;
};

void BM_ConfereEtiquetaInterna(benchmark::State& state)
{
    SemTela tela;
    TConferenciaEtiquetas c(tela);
    c.vIdItemTabelaPCP = 215;
    int n = 150000;
    for (auto _ : state) {
        c.Valida(Planta::codigo(++n));
        if (int(c.lidas.size()) == kPorCaixa) {
            state.PauseTiming();
            c.Limpa();
            state.ResumeTiming();
        }
    }
    if (tela.recusas != 0)
        state.SkipWithError("a free label was refused");
}
BENCHMARK(BM_ConfereEtiquetaInterna)->Unit(benchmark::kMillisecond)->Iterations(400)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, planta);
}
