// links: plant_testsupport zefra_labelprint plantdb Qt6::Widgets
//
// The label-number dialog's lookup of a code read on a plant of 100,000 boxes and 20,000
// pre-labels: the cut by the barcode layout and the box query, for a box code and for a
// pre-label. Goal: under 3 ms median, a tenth of the 33 ms that a 30-character code with its
// CR LF takes on the wire at 9600 baud.

#include "labelprint/ImpressaoEtiquetasDetalhe.h"
#include "platform/db/Query.h"
#include "platform/plantdb/Schema.h"
#include "platform/plantdb/Session.h"
#include "support/FakeServices.h"

#include "BenchMain.h"
#include "PlantaEstacao.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kCaixas = 100000;
constexpr int kPreEtiquetas = 20000;

// Codes of 30 characters: the box number (12 digits) and a filler.
QString NumeroCaixa(int i)
{
    return QStringLiteral("%1").arg(i, 12, 10, QLatin1Char('0'));
}

QString Codigo(int i)
{
    return NumeroCaixa(i) + QStringLiteral("000000000000000000");
}

void PovoaPlanta(plantdb::Connection& c)
{
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    c.beginTransaction();
    c.execute(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_CODIGO_BARRAS (ID_PARAMETRO_CODIGO_BARRAS, CAMPO_CHAVE) VALUES (1, 30)"));
    c.execute(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PARAMETRO_CODIGO_BARRAS (ID_ITEM_PARAMETRO_CODIGO_BARRAS, "
                             "ID_PARAMETRO_CODIGO_BARRAS, COLUNA_RELACIONADA, POSICAO, QTD_DIGITOS) "
                             "VALUES (1, 1, 'NUMERO_CAIXA', 1, 12)"));
    c.execute(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA) VALUES (1, 0)"));
    for (int p = 1; p <= 100; ++p)
        c.execute(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                                 "VALUES (:S, :C, 'PRODUTO')"),
                  {f("S", p), f("C", 100000 + p)});
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, TARA_TOTAL, "
        "QUANTIDADE, PRODUCAO, EXPEDIDO, CANCELADO, DATA_ETIQUETA) VALUES (:L, :N, :S, 18.5, 1, 1, 1, :E, 0, SYSDATE)");
    for (int i = 1; i <= kCaixas; ++i)
        c.execute(caixa,
                  {f("L", i),
                   {QStringLiteral("N"), plantdb::BindType::Text, NumeroCaixa(i)},
                   f("S", i % 100 + 1),
                   f("E", i % 10 == 0 ? 1 : 0)});
    const QString pre
        = QStringLiteral("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, "
                         "ID_LOTE_ENTRADA) VALUES (:A, :P, :L)");
    for (int i = 1; i <= kPreEtiquetas; ++i)
        c.execute(pre, {f("A", i), f("P", 500000 + i), f("L", i * 5 - 4)});
    c.commit();
}

struct Planta : PlantaEstacao {
    Planta()
        : PlantaEstacao(PovoaPlanta)
    {
    }
};

Planta* planta = nullptr;

// A dialog that only counts what the lookup found.
class Dialogo : public TTelaImpressaoEtiquetasDetalhe {
public:
    bool EntradaManual() override { return manual; }
    TTipoEntrada TipoEntrada() override { return tipo; }
    QString Texto(TCampoDetalhe) override { return texto; }
    void SetTexto(TCampoDetalhe, const QString&) override { }
    void SetDescricao(TCampoDetalhe, const QString&) override { }
    void Foca(TCampoDetalhe) override { }
    void MostraDetalhes(const TDetalhesEtiqueta&, bool) override { }
    void MostraIdPreEtiqueta(const QVariant&) override { }
    void HabilitaOk(bool habilita) override { achados += habilita ? 1 : 0; }
    void Mensagem(const QString&) override { ++recusas; }
    void Advertencia(const QString&) override { ++recusas; }
    void SuspendeLeitor() override { }
    void ReiniciaLeitor() override { }
    void TocaSomOk() override { }
    bool Reprocessa() override { return false; }
    QVariant LimiteTempoEstorno() override { return {}; }
    void SetIdiomaPadrao(double) override { }

    bool manual = false;
    TTipoEntrada tipo = TTipoEntrada::Etiqueta;
    QString texto;
    int achados = 0;
    int recusas = 0;
};

// A box code read: cut, then the box looked up (every tenth box is shipped and refused).
void BM_CodigoLido(benchmark::State& state)
{
    Dialogo tela;
    TImpressaoEtiquetasDetalhe detalhe(tela);
    int i = 0;
    for (auto _ : state)
        detalhe.DataPacketLeitorPacket(Codigo((i++ * 7919) % kCaixas + 1) + QStringLiteral("\r\n"));
    if (tela.achados + tela.recusas != i)
        state.SkipWithError("a code was neither found nor refused");
}
BENCHMARK(BM_CodigoLido)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

// A pre-label typed by hand.
void BM_PreEtiquetaDigitada(benchmark::State& state)
{
    Dialogo tela;
    tela.manual = true;
    tela.tipo = TTipoEntrada::PreEtiqueta;
    TImpressaoEtiquetasDetalhe detalhe(tela);
    int i = 0;
    for (auto _ : state) {
        tela.texto = QString::number(500000 + (i++ * 104729) % kPreEtiquetas + 1);
        detalhe.Edit1Exit();
    }
    if (tela.achados + tela.recusas < i)
        state.SkipWithError("a pre-label was neither found nor refused");
}
BENCHMARK(BM_PreEtiquetaDigitada)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, planta);
}
