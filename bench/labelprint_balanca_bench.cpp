// links: zefra_labelprint
//
// Scale frames through the production screen's weighing decisions, without widgets: the
// generic reader (TBalanca) and each model reader, from the frame as the port delivers it to
// the lamp and the automatic take. At 115200 baud a line carries about 440 frames of 26
// characters a second; the goal is a hundred times that (44 000 frames a second).

#include "devices/BalancaGenerica.h" // tests/devices
#include "labelprint/LeituraBalanca.h"
#include "platform/db/Database.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A screen that only counts: what the decisions cost is what is measured.
class TelaContadora : public TTelaLeituraBalanca {
public:
    int tomadas = 0;
    bool ProdutoAberto() override { return true; }
    double LimitePeso() override { return 5; }
    QString DescricaoProduto() override { return QStringLiteral("PICANHA"); }
    bool PesagemAutomatica() override { return true; }
    void MostraPeso(const QString& bruto, const QString&) override { benchmark::DoNotOptimize(bruto.size()); }
    void Confirmacao(bool acesa) override { benchmark::DoNotOptimize(acesa); }
    void TrataPesagemConcluida() override { ++tomadas; }
    void AtualizaTara() override { }
    void MostraErro(const QString&) override { }
};

struct Bancada {
    Bancada()
    {
        formatos.decimalSeparator = QLatin1Char('.');
        formatos.thousandSeparator = QLatin1Char(',');
        e.objBalanca = std::make_unique<TBalanca>(formatos);
        LayoutPosicional(*e.objBalanca);
        e.objBalanca->PosicaoCaracterEstabilizacao = 2;
        e.objBalanca->PosicaoInicioPeso = 4;
        e.pesagemAtiva = true;
        e.parametrizado = true;
        e.Nova_Pesagem = true;
        e.p_tara = 0.5;
        TParametrizacaoPeriferico& p = e.parametroPeriferico;
        p.CaracterInicio = 2;
        p.CaracterFim = 3;
        p.CaracterEstab = QStringLiteral("S");
        p.CaracterOsc = QStringLiteral("M");
        p.NumeroDecimais = 3;
        p.PosicoesInicioEstab = 2;
        p.PosicoesInicioPeso = 3;
        p.TamanhoString = 6;
    }
    db::FormatSettings formatos;
    TEstadoImpressaoEtiquetas e;
    TelaContadora tela;
    TLeituraBalanca leitura{tela, e, formatos};
};

// Loads come and go: a stable load, its repeats, then an empty scale that re-arms the weighing.
void Roda(benchmark::State& state, const std::vector<QString>& quadros, const QString& modelo)
{
    Bancada b;
    size_t i = 0;
    for (auto _ : state) {
        const QString& q = quadros[i++ % quadros.size()];
        if (modelo.isEmpty())
            b.leitura.LeituraGenerica(q);
        else
            b.leitura.LeituraModelo(modelo, q);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["takes"] = b.tela.tomadas;
}

QString Q(const char* corpo)
{
    return QStringLiteral("\x02") + QString::fromLatin1(corpo) + QStringLiteral("\x03");
}

void BM_Pesagem_Generica(benchmark::State& state)
{
    const std::vector<QString> quadros
        = {Q("S 0012.50 kg ......"), Q("S 0012.50 kg ......"), Q("M 0000.00 kg ......"), Q("S 0000.00 kg ......")};
    Roda(state, quadros, QString());
}
BENCHMARK(BM_Pesagem_Generica);

void BM_Pesagem_Lider(benchmark::State& state)
{
    // Four equal readings light the LIDER scale.
    const QString cheio = Q("0012.345S");
    const std::vector<QString> quadros = {cheio, cheio, cheio, cheio, cheio, Q("0000.000S")};
    Roda(state, quadros, QStringLiteral("LIDER"));
}
BENCHMARK(BM_Pesagem_Lider);

void BM_Pesagem_Toledo(benchmark::State& state)
{
    const std::vector<QString> quadros
        = {Q("0S 012345 ........."), Q("0S 012345 ........."), Q("0M 000000 ........."), Q("0S 000000 .........")};
    Roda(state, quadros, QStringLiteral("TOLEDO"));
}
BENCHMARK(BM_Pesagem_Toledo);

void BM_Pesagem_LibraTek(benchmark::State& state)
{
    const QString cheio = Q("Sxxxxxxxxxxxxxxxxx12.3450");
    const QString vazio = Q("Sxxxxxxxxxxxxxxxxx00.0000");
    const std::vector<QString> quadros = {cheio, cheio, vazio, vazio};
    Roda(state, quadros, QStringLiteral("LIBRATEK"));
}
BENCHMARK(BM_Pesagem_LibraTek);

void BM_Pesagem_Digitron(benchmark::State& state)
{
    const std::vector<QString> quadros
        = {Q("S012345............."), Q("S012345............."), Q("M000000............."), Q("S000000.............")};
    Roda(state, quadros, QStringLiteral("DIGITRON"));
}
BENCHMARK(BM_Pesagem_Digitron);

} // namespace

BENCHMARK_MAIN();
