// links: plant_testsupport zefra_labelprint plantdb Qt6::Widgets
//
// The line's pallet panel refreshed after a box (the pallet query reopened and its after-open
// step: the open pallet's production and balance, and the previous pallet that F6 could give
// back), on a plant of 2,000 line pallets and 100,000 boxes: two items of 1,000 pallets each,
// one counted in boxes and one by weight, 50 boxes on every closed pallet, every 25th box
// reversed. Goal: under 5 ms median, a hundredth of the half second a 203-dpi printer takes
// per label.

#include "labelprint/TelaPalletGravada.h" // tests/labelprint

#include "BenchMain.h"
#include "PlantaEstacao.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kPalletsPorItem = 1000;
constexpr int kCaixasPorPallet = 50;
constexpr int kCaixasNoAberto = 40;

// Item 11 palletises 60 boxes, item 12 1,200 kg (boxes of 20 kg); the last pallet of each is
// open with 40 boxes.
void PovoaPlanta(plantdb::Connection& c)
{
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    c.beginTransaction();
    c.execute(QStringLiteral(
        "INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO', '99')"));
    c.execute(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 10001)"));
    c.execute(
        QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, IMPRIME_ETIQUETA_PALLET, QUANTIDADE_PRODUZIDA_PALLET, UNIDADE_PRODUZIDA_PALLET, "
                       "PALLET_DISTINTO) VALUES (11, 1, 1, 'A', 1, 60, 'C', 0)"));
    c.execute(
        QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, IMPRIME_ETIQUETA_PALLET, QUANTIDADE_PRODUZIDA_PALLET, UNIDADE_PRODUZIDA_PALLET, "
                       "PALLET_DISTINTO) VALUES (12, 1, 1, 'A', 1, 1200, 'K', 0)"));
    const QString pallet = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SITUACAO, ORIGEM, ID_ITEM_TABELA_PCP, NOME_TERMINAL) "
        "VALUES (:P, :S, 'P', :I, 'ESTACAO07')");
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_PALLET, ID_ITEM_TABELA_PCP, PESO) "
        "VALUES (:L, :L, :P, :I, 20)");
    const QString estorno = QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ESTORNO = 1 WHERE ID_LOTE_ENTRADA = :L");
    int idPallet = 0;
    int idCaixa = 0;
    for (int item : {11, 12}) {
        for (int k = 1; k <= kPalletsPorItem; ++k) {
            const bool aberto = k == kPalletsPorItem;
            c.execute(pallet,
                      {f("P", ++idPallet),
                       {QStringLiteral("S"), plantdb::BindType::Text,
                        aberto ? QStringLiteral("I") : QStringLiteral("C")},
                       f("I", item)});
            for (int b = 0; b < (aberto ? kCaixasNoAberto : kCaixasPorPallet); ++b) {
                c.execute(caixa, {f("L", ++idCaixa), f("P", idPallet), f("I", item)});
                if (idCaixa % 25 == 0 && !aberto)
                    c.execute(estorno, {f("L", idCaixa)});
            }
        }
    }
    c.commit();
}

struct Planta : PlantaEstacao {
    Planta()
        : PlantaEstacao(PovoaPlanta)
    {
    }
};

Planta* planta = nullptr;

// Arg 0: the item counted in boxes; 1: by weight.
void BM_PainelPalletAposCaixa(benchmark::State& state)
{
    TelaPallet tela(state.range(0) == 0 ? 11 : 12);
    TEstadoPalletLinha estado;
    TPalletLinha pallet(tela, estado);
    pallet.habilitarPallet(1);
    for (auto _ : state)
        pallet.ReabreBuscaPallet();
    // Not timed: the panel shows the open pallet's 40 boxes and nothing was closed or created.
    const int abertos
        = planta->conexao->execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.PALLET WHERE SITUACAO = 'I'"))
              .rows.front()
              .front()
              .toInt();
    const bool caixas = state.range(0) == 0 ? tela.produzido == QStringLiteral("40")
                                            : tela.produzido.startsWith(QStringLiteral("800"));
    if (abertos != 2 || !tela.etiquetas.isEmpty() || !caixas || tela.reabrir)
        state.SkipWithError("the panel does not show the open pallet");
    state.counters["pallet"] = estado.nId_Pallet;
}
BENCHMARK(BM_PainelPalletAposCaixa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, planta);
}
