// links: plant_testsupport zefra_labelprint plantdb Qt6::Widgets
//
// Naming the product at the production exit on a plant of 5,000 products with their GTIN-13s
// and 500 open order items on the line: one GTIN-13 packet of the serial reader through the
// product road (the GTIN lookup, the order search, the registration and block checks, the
// product details, the standard-weight mode and the destination rules) until the product is
// loaded. Goal: under 16 ms median, the time the packet itself takes on a 9600-baud wire (13
// digits and CR LF, 10 bits a character), so a reader is never waited for.

#include "labelprint/TelaIdentificacaoGravada.h" // tests/labelprint

#include "BenchMain.h"
#include "PlantaEstacao.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kProdutos = 5000;
constexpr int kOrdens = 50;
constexpr int kItensPorOrdem = 10;

QString Gtin(int seq)
{
    return QStringLiteral("789%1").arg(seq, 10, 10, QLatin1Char('0'));
}

// Products 1..5000 (code 100000 + seq) with a material, a packaging and a GTIN-13 of company 1;
// orders 1..50 of line 1 with 10 items each, of products seq 1..500; every tenth material was
// blocked and released again.
void PovoaPlanta(plantdb::Connection& c)
{
    const char* fixos[] = {
        "INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF) VALUES (1, 'FRIGORIFICO', '99')",
        "INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA, ID_PARAMETROS, PRODUCAO, REPROCESSAMENTO, HORA_INICIO_DIA,"
        " UTILIZA_CONTROLE_PRODUCAO) VALUES (1, 1, '10', '20', TO_DATE('06:00', 'HH24:MI'), 1)",
        "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA, CODIGO_FABRICA, TIPO_PROCESSO,"
        " ATIVA, IDENTIFICA_PRODUTO_PRODUZIR, LOCALIZA_OP_SAID_PROD_CODBARRA) VALUES (1, 'DESOSSA', 1, 1, 'D', 1, 'B', 0)",
        "INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (1, 'DESOSSA', 'P')",
        "INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, UTILIZA_PESO_PADRAO) VALUES (1, 'ZEFRA', 1)",
        "INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, MERCADO_INTERNO, TIPO_DESTINO,"
        " UTILIZA_CONTROLE_PECA) VALUES (1, 'MI', 'MERCADO INTERNO', 1, 'D', 1)",
    };
    c.beginTransaction();
    for (const char* f : fixos)
        c.execute(QString::fromLatin1(f));
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    for (int p = 1; p <= kProdutos; ++p) {
        c.execute(QStringLiteral("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (:S, 'MATERIAL')"),
                  {f("S", p)});
        c.execute(
            QStringLiteral(
                "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
                "CODIGO_MATERIAL, PESO_BRUTO, PESO_LIQUIDO, ID_EMBALAGEM, QUANTIDADE_EMBALAGEM, "
                "PERMITE_PESO_PADRAO, TIPO_PESO_PADRAO) VALUES (:S, :C, 'PRODUTO', 1, :S, 20, 19.5, 1, 4, :PP, 'V')"),
            {f("S", p), f("C", 100000 + p), f("PP", p % 2)});
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                      "VALUES (:S, :E, 1, '13')"),
                  {f("S", p), {QStringLiteral("E"), plantdb::BindType::Text, Gtin(p)}});
        if (p % 10 == 0) {
            c.execute(QStringLiteral(
                          "INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                          "CODIGO_MATERIAL, TIPO) VALUES (:H, :S, 'B')"),
                      {f("H", 2 * p), f("S", p)});
            c.execute(QStringLiteral(
                          "INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                          "CODIGO_MATERIAL, TIPO) VALUES (:H, :S, 'L')"),
                      {f("H", 2 * p + 1), f("S", p)});
        }
    }
    for (int o = 1; o <= kOrdens; ++o) {
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                      "SITUACAO, OPERACAO, ORIGEM, PRIORIDADE, DATA_PROGRAMACAO) "
                      "VALUES (:O, 'OP', 1, 1, 'A', 'P', 'P', :P, TRUNC(SYSDATE) - :D)"),
                  {f("O", o), f("P", o % 7), f("D", o % 20)});
        c.execute(QStringLiteral(
                      "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, "
                      "SITUACAO, DATA_INICIO) VALUES (:O, :O, 'A', SYSDATE)"),
                  {f("O", o)});
        for (int k = 1; k <= kItensPorOrdem; ++k)
            c.execute(
                QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                    "SITUACAO, PRIORIDADE_PRODUCAO, TIPO_UNIDADE_MEDIDA, QUANTIDADE_PRODUZIR) "
                    "VALUES (:I, :O, :S, 'A', :K, 'U', 1000)"),
                {f("I", o * 100 + k), f("O", o), f("S", (o - 1) * kItensPorOrdem + k), f("K", k)});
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

// A serial reader's packet on a barcode line, each of another product of the line's orders,
// until the product is loaded.
void BM_PacoteGtinAteProdutoCarregado(benchmark::State& state)
{
    EstradaProduto e;
    e.estado.parametroPeriferico.TipoLeitor = QStringLiteral("S");
    int n = 0;
    int errados = 0;
    for (auto _ : state) {
        const int seq = n++ % (kOrdens * kItensPorOrdem) + 1;
        e.tela.passos.clear();
        e.produto.DataPacketLeitorPacket(Gtin(seq) + QStringLiteral("\r\n"));
        errados += e.carregado() && e.tela.texto == QString::number(100000 + seq) ? 0 : 1;
    }
    if (errados != 0 || !e.tela.mensagens.isEmpty())
        state.SkipWithError("a packet did not load its product");
}
BENCHMARK(BM_PacoteGtinAteProdutoCarregado)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, planta);
}
