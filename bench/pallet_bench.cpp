// links: plant_testsupport zefra_pallet plantdb Qt6::Widgets
//
// One box read end to end on the pallet screen: the packet, the layout cut, the checks, the add
// through the pallet package, the commit, and the grid and totals refreshed, on a plant of 2,000
// pallets and 100,000 boxes. The grid lists every pallet handled since the screen opened, a few
// hundred in a shift; the read is measured with 1 and with 300 pallets on the grid, side by
// side (run with --benchmark_enable_random_interleaving=true). Goal: the read with 300 pallets
// at most 1.3 times the read with 1, and under 2 ms median (a reader's packet of 18 characters
// takes about 19 ms on the wire at 9600 baud).
//
// The grid shows what other stations do to its pallets: when another connection has committed
// since the last read, the listed pallets are read again. BM_LeituraCaixaComVizinho measures
// the read when a neighbouring station puts a box on a listed pallet before every read; it has
// no goal of its own and tells what a busy plant costs.
//
// The same read while a second station on the same file commits short write transactions in a
// loop, with a fifth of a millisecond between them (as many as the disk's syncs allow, far more
// than a station's boxes and labels), side by side with the idle file. Goal: the read's median at most
// 2 times the idle one (its checks read without the lock; only its add waits for the other
// station's commits).

#include "pallet/PlantaTeste.h" // tests/pallet

#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr int kPallets = 2000;
constexpr int kPalletsCheios = 1600; // with 50 boxes each
constexpr int kCaixasPorPallet = 50;
constexpr int kCaixas = 100000;     // the rest are free, to be read
constexpr int kCaixasNoPallet = 50; // boxes read into the pallet in work by one repetition

// The plant: pallet 10 and box 1 of the shared test plant, then mixed pallets 100.. and boxes
// 1000.., the first ones on the full pallets.
void PovoaPlanta(BancoPallet& b)
{
    PreparaPlanta(b);
    plantdb::Connection& c = *b.conexao;
    c.beginTransaction();
    const QString pallet = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM, ID_CAMARA, PESO, "
        "DATA_ABERTURA) VALUES (:ID, NULL, 'I', 'M', 'E', 3, :PESO, SYSDATE)");
    for (int i = 0; i < kPallets; ++i) {
        const double peso = i < kPalletsCheios ? kCaixasPorPallet * 10.0 : 0.0;
        c.execute(pallet,
                  {{QStringLiteral("ID"), plantdb::BindType::Float, double(100 + i)},
                   {QStringLiteral("PESO"), plantdb::BindType::Float, peso}});
    }
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, CANCELADO, "
        "EXPEDIDO, ID_PALLET) VALUES (:ID, :NUMERO, :PRODUTO, 10, 0, 0, :PALLET)");
    for (int i = 0; i < kCaixas; ++i) {
        const int id = 1000 + i;
        const QVariant palletDaCaixa
            = i < kPalletsCheios * kCaixasPorPallet ? QVariant(double(100 + i / kCaixasPorPallet)) : QVariant();
        c.execute(caixa,
                  {{QStringLiteral("ID"), plantdb::BindType::Float, double(id)},
                   {QStringLiteral("NUMERO"), plantdb::BindType::Text, numeroCaixa(id)},
                   {QStringLiteral("PRODUTO"), plantdb::BindType::Float, double(1 + i % 3)},
                   {QStringLiteral("PALLET"), plantdb::BindType::Float, palletDaCaixa}});
    }
    c.commit();
}

// The plant, made once for every benchmark; each makes a screen of its own.
struct Estacao {
    Estacao()
    {
        QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
        qputenv("ClientName", "ESTACAO01");
        PovoaPlanta(b);
        // A refused read would show its notice: let it close by itself, and count it.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET MENSAGEM_AUTOMATICA = 1"));
    }

    QTemporaryDir pasta;
    FakeServices servicos;
    BancoPallet b;
    int livre = 1000 + kPalletsCheios * kCaixasPorPallet;
    int pallet = 100 + kPalletsCheios;
    // The neighbouring station's boxes, taken from the top of the free ones.
    std::unique_ptr<plantdb::Connection> vizinho = b.base.openAnother();
    int livreDoVizinho = 1000 + kCaixas - 1;
};

Estacao* estacao = nullptr;

// Another station on the same file: its own connection on a thread of its own, committing one
// short write transaction after another (a pallet's weight written again), with a breath of
// `pausaUs` microseconds between them, until it is stopped.
class OutraEstacao {
public:
    OutraEstacao(const QString& arquivo, int pausaUs)
        : thread_([this, arquivo, pausaUs] {
            plantdb::ConnectOptions o;
            o.path = arquivo;
            std::unique_ptr<plantdb::Connection> c = plantdb::Connection::open(o);
            c->setBusyTimeout(60000);
            const QString grava = QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = PESO WHERE ID_PALLET = :ID");
            for (int i = 0; !parar_.load(); ++i) {
                c->beginTransaction();
                c->execute(grava, {{QStringLiteral("ID"), plantdb::BindType::Float, double(100 + i % kPalletsCheios)}});
                c->commit();
                ++transacoes_;
                std::this_thread::sleep_for(std::chrono::microseconds(pausaUs));
            }
        })
    {
        // The station is at work before anything is measured.
        while (transacoes_.load() == 0)
            std::this_thread::yield();
    }
    ~OutraEstacao()
    {
        parar_.store(true);
        thread_.join();
    }
    int transacoes() const { return transacoes_.load(); }

private:
    std::atomic<bool> parar_{false};
    std::atomic<int> transacoes_{0};
    std::thread thread_;
};

// A pallet's worth of boxes read into a fresh mixed pallet on a screen whose grid lists
// `noGrid` pallets: the pallet in work and, before it, full pallets read by their codes. With
// `vizinho`, before every read another station puts a box on one of the listed pallets; with
// `outraGravando`, another station commits short write transactions all the while.
void LeituraCaixa(benchmark::State& state, int noGrid, bool vizinho, bool outraGravando)
{
    Estacao& e = *estacao;
    TF_Pallet* tela = CriarF_Pallet(nullptr);
    tela->Timer2->setInterval(1);
    tela->show();
    QCoreApplication::processEvents();
    tela->B_LerClick();
    for (int i = 0; i + 1 < noGrid; ++i)
        tela->ComDataPacketLeitorPacket(tela, QStringLiteral("P%1").arg(100 + i));

    const int emTrabalho = e.pallet++;
    tela->ComDataPacketLeitorPacket(tela, QStringLiteral("P%1").arg(emTrabalho));

    const int primeira = e.livre;
    std::unique_ptr<OutraEstacao> outra;
    if (outraGravando)
        outra = std::make_unique<OutraEstacao>(e.b.base.path(), 200);
    for (auto _ : state) {
        if (vizinho) {
            state.PauseTiming();
            const int alvo = noGrid > 1 ? 100 + e.livreDoVizinho % (noGrid - 1) : emTrabalho;
            e.vizinho->execute(QStringLiteral("begin zefra_pcp.pkg_pallet.adiciona_caixa_pallet(%1, null, %2); end;")
                                   .arg(alvo)
                                   .arg(e.livreDoVizinho--));
            state.ResumeTiming();
        }
        tela->ComDataPacketLeitorPacket(tela, codigo(e.livre++));
    }
    // The loop is over: what follows is not timed.
    if (outra) {
        state.counters["transacoes_outra_estacao"] = outra->transacoes();
        outra.reset();
    }
    const int linhas = tela->DBGrid1->RowCount();
    delete tela;
    QCoreApplication::processEvents();
    const double naoAdicionadas
        = e.b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA "
                                    "WHERE ID_PALLET IS NULL AND ID_LOTE_ENTRADA BETWEEN %1 AND %2")
                         .arg(primeira)
                         .arg(e.livre - 1));
    if (naoAdicionadas != 0 || e.servicos.sounds.count("error") != 0)
        state.SkipWithError("a box read was refused");
    else if (linhas < noGrid)
        state.SkipWithError("the grid lists fewer pallets than it should");
    state.counters["pallets_no_grid"] = linhas;
}

void BM_LeituraCaixaComPalletsNoGrid(benchmark::State& state)
{
    LeituraCaixa(state, int(state.range(0)), false, state.range(1) == 1);
}
BENCHMARK(BM_LeituraCaixaComPalletsNoGrid)
    ->ArgNames({"no_grid", "outra_estacao"})
    ->Args({1, 0})
    ->Args({300, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kCaixasNoPallet)
    ->Repetitions(10)
    ->ReportAggregatesOnly(false);

void BM_LeituraCaixaComVizinho(benchmark::State& state)
{
    LeituraCaixa(state, int(state.range(0)), true, false);
}
BENCHMARK(BM_LeituraCaixaComVizinho)
    ->Arg(1)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kCaixasNoPallet)
    ->Repetitions(5)
    ->ReportAggregatesOnly(false);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    estacao = new Estacao;
    benchmark::RunSpecifiedBenchmarks();
    delete estacao;
    benchmark::Shutdown();
    return 0;
}
