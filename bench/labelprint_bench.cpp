// links: plant_testsupport zefra_labelprint plantdb Qt6::Widgets
//
// The production-exit screen's order road on a plant of 500 production orders, 5,000 order
// items and 100,000 boxes, with production control on (orders are searched through their
// started history): the order search for a product typed (the default path, key 9 rewritten,
// the order list and the summary reopened), the step after a weighing (the item's produced
// quantity and the database's order close) and the refresh of the products grid. Goals: the
// search under 15 ms median (a 13-digit barcode takes longer on the wire at 9600 baud), the
// step after a weighing and the grid refresh each under 10 ms (about half of one 18-byte scale
// frame at 9600 baud).

#include "labelprint/TelaOrdemGravada.h" // tests/labelprint

#include "labelprint/ProdutosProcessos.h"

#include "BenchMain.h"
#include "PlantaEstacao.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kOrdens = 500;
constexpr int kItensPorOrdem = 10;
constexpr int kCaixasPorItem = 20;
constexpr int kProdutos = 250;

// Order o (1..500) holds items o*100+1 .. o*100+10 of products ((o*10+k) mod 250)+1, half of
// them in process 1 and half in process 2; every item has 20 boxes, half of them of this
// station.
void PovoaPlanta(plantdb::Connection& c)
{
    const char* fixos[] = {
        "INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO', '99')",
        "INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, ID_PARAMETROS, PRODUCAO, REPROCESSAMENTO, HORA_INICIO_DIA,"
        " UTILIZA_CONTROLE_PRODUCAO) VALUES (1, 1, '10', '20', TO_DATE('06:00', 'HH24:MI'), 1)",
        "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA, CODIGO_FABRICA, TIPO_PROCESSO,"
        " ATIVA, PERMITE_SELECIONAR_OP) VALUES (1, 'DESOSSA', 1, 1, 'D', 1, 1)",
    };
    c.beginTransaction();
    for (const char* f : fixos)
        c.execute(QString::fromLatin1(f));
    for (int p = 1; p <= kProdutos; ++p)
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO) "
                      "VALUES (:S, :C, 'PRODUTO', 20)"),
                  {{QStringLiteral("S"), plantdb::BindType::Float, double(p)},
                   {QStringLiteral("C"), plantdb::BindType::Float, double(100000 + p)}});
    const QString ordem = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, SITUACAO, PRIORIDADE, "
        "DATA_PROGRAMACAO) VALUES (:O, 'OP', 1, 1, 'A', :P, TRUNC(SYSDATE) - :D)");
    const QString historico = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, "
        "DATA_INICIO) VALUES (:O, :O, 'A', SYSDATE)");
    const QString item = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO, "
        "PRIORIDADE_PRODUCAO, TIPO_UNIDADE_MEDIDA, QUANTIDADE_PRODUZIR, ID_PROCESSO) VALUES (:I, :O, :S, 'A', :K, :U, 1000000, :PR)");
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
        "SEQUENCIAL_PRODUTO, PESO, QUANTIDADE, PRODUCAO, NOME_TERMINAL, DATA_ETIQUETA) "
        "VALUES (:L, :L, :O, :I, :S, 18.5, 1, 1, :T, SYSDATE)");
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    int idCaixa = 0;
    for (int o = 1; o <= kOrdens; ++o) {
        c.execute(ordem, {f("O", o), f("P", o % 7), f("D", o % 20)});
        c.execute(historico, {f("O", o)});
        for (int k = 1; k <= kItensPorOrdem; ++k) {
            const int i = o * 100 + k;
            const int s = (o * kItensPorOrdem + k) % kProdutos + 1;
            c.execute(item,
                      {f("I", i),
                       f("O", o),
                       f("S", s),
                       f("K", k),
                       {QStringLiteral("U"), plantdb::BindType::Text,
                        k % 2 ? QStringLiteral("U") : QStringLiteral("P")},
                       f("PR", k % 2 + 1)});
            for (int b = 0; b < kCaixasPorItem; ++b)
                c.execute(caixa,
                          {f("L", ++idCaixa),
                           f("O", o),
                           f("I", i),
                           f("S", s),
                           {QStringLiteral("T"), plantdb::BindType::Text,
                            b % 2 ? QStringLiteral("ESTACAO07") : QStringLiteral("OUTRA")}});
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

// A product typed after another: every search finds another product, so key 9 and the order
// list are rewritten each time.
void BM_LocalizaOrdemProducao(benchmark::State& state)
{
    EstradaOrdem e;
    int p = 0;
    int semOrdem = 0;
    for (auto _ : state) {
        const QString codigo = QString::number(100000 + p++ % kProdutos + 1);
        e.tela.produto = codigo;
        e.estado.codigo_produto_new = codigo;
        e.ordem.LocalizaOrdemProducao(codigo);
        semOrdem += e.Q_OrdemProducao.isEmpty() ? 1 : 0;
    }
    if (semOrdem != 0 || !e.tela.mensagens.isEmpty())
        state.SkipWithError("a search found no order");
    state.counters["ordens_na_lista"] = e.Q_OrdemProducao.recordCount();
}
BENCHMARK(BM_LocalizaOrdemProducao)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

// After each weighing of an item planned far beyond what was produced: the produced quantity
// (count or weight sum of its boxes) and the database's order close, which commits.
void BM_TrataPesagemConcluida(benchmark::State& state)
{
    EstradaOrdem e;
    const int ordem = 250;
    e.tela.abreDetalhes(ordem * 100 + 1 + int(state.range(0))); // an item in units, or by weight
    e.tela.produto = e.tela.detalhes.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString();
    e.estado.codigo_produto_new = e.tela.produto;
    e.ordem.LocalizaOrdemProducao(e.tela.produto);
    for (auto _ : state)
        e.ordem.TrataPesagemConcluida();
    // Not timed: the road did run, as a plan reached shows.
    auto fechados = [] {
        return planta->conexao
            ->execute(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE SITUACAO <> 'A'"))
            .rows.front()
            .front()
            .toInt();
    };
    const bool abertos = fechados() == 0;
    const QString item = e.tela.detalhes.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).asString();
    planta->conexao->execute(
        QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET QUANTIDADE_PRODUZIR = 0 WHERE ID_ITEM_TABELA_PCP = ")
        + item);
    e.ordem.TrataPesagemConcluida();
    const bool fechou = fechados() == 1;
    planta->conexao->execute(
        QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'A', QUANTIDADE_PRODUZIR = 1000000 "
                       "WHERE ID_ITEM_TABELA_PCP = ")
        + item);
    if (!abertos || !fechou)
        state.SkipWithError("the items' situations do not follow their plans");
}
BENCHMARK(BM_TrataPesagemConcluida)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(5);

class TelaGrid : public TTelaProdutosProcessos {
public:
    void CongelaGrid(bool) override { }
    void MostraGrid() override { }
    bool ProdutoHabilitado() override { return true; }
    void EscolheProduto(const QString&) override { }
};

// The grid of one process of an order (5 products with 100 boxes each), sorted in turn by each
// of the three sections, the selected product located again each time.
void BM_AtualizaGridProdutosProcessos(benchmark::State& state)
{
    TelaGrid tela;
    TProdutosProcessos grid(tela);
    int n = 0;
    for (auto _ : state)
        grid.atualizarGridProdutosProcessos(250, 1, 0, QStringLiteral("ESTACAO07"), TOrdemProdutosProcesso(n++ % 3));
    if (!grid.Q_SaldoProducao.active())
        state.SkipWithError("the grid is empty");
    else
        state.counters["produtos"] = grid.Q_SaldoProducao.recordCount();
}
BENCHMARK(BM_AtualizaGridProdutosProcessos)->Unit(benchmark::kMillisecond)->Iterations(60)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, planta);
}
