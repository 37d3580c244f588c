// links: plant_testsupport zefra_pallet plantdb Qt6::Widgets
//
// One box read end to end on the pallet screen: the packet, the layout cut, the checks, the add
// through the pallet package, the commit, and the grid and totals reopened, on a plant of 2,000
// pallets and 100,000 boxes. A reader's packet of 18 characters takes about 19 ms on the wire
// at 9600 baud; the goal is under a tenth of that (10 ms median), so the screen is never what an
// operator waits for.

#include "pallet/PlantaTeste.h"   // tests/pallet

#include "pallet/U_Pallet.h"
#include "support/FakeServices.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPallets = 2000;
constexpr int kPalletsCheios = 1600;   // with 50 boxes each
constexpr int kCaixasPorPallet = 50;
constexpr int kCaixas = 100000;        // the rest are free, to be read
constexpr int kCaixasPorLeitura = 40;  // a fresh pallet in work after this many reads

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
        c.execute(pallet, {{QStringLiteral("ID"), plantdb::BindType::Float, double(100 + i)},
                           {QStringLiteral("PESO"), plantdb::BindType::Float, peso}});
    }
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, CANCELADO, "
        "EXPEDIDO, ID_PALLET) VALUES (:ID, :NUMERO, :PRODUTO, 10, 0, 0, :PALLET)");
    for (int i = 0; i < kCaixas; ++i) {
        const int id = 1000 + i;
        const QVariant palletDaCaixa =
            i < kPalletsCheios * kCaixasPorPallet ? QVariant(double(100 + i / kCaixasPorPallet)) : QVariant();
        c.execute(caixa, {{QStringLiteral("ID"), plantdb::BindType::Float, double(id)},
                          {QStringLiteral("NUMERO"), plantdb::BindType::Text, numeroCaixa(id)},
                          {QStringLiteral("PRODUTO"), plantdb::BindType::Float, double(1 + i % 3)},
                          {QStringLiteral("PALLET"), plantdb::BindType::Float, palletDaCaixa}});
    }
    c.commit();
}

// The plant and the screen, made once for every repetition (each reads boxes of its own).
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
        tela = CriarF_Pallet(nullptr);
        tela->Timer2->setInterval(1);
        tela->show();
        QCoreApplication::processEvents();
        tela->B_LerClick();
    }
    ~Estacao() { delete tela; }

    QTemporaryDir pasta;
    FakeServices servicos;
    BancoPallet b;
    TF_Pallet* tela = nullptr;
    int livre = 1000 + kPalletsCheios * kCaixasPorPallet;
    int pallet = 100 + kPalletsCheios;
};

Estacao* estacao = nullptr;

void BM_LeituraCaixaNoPallet(benchmark::State& state)
{
    Estacao& e = *estacao;
    const int primeira = e.livre;
    int lidas = 0;
    for (auto _ : state) {
        if (lidas % kCaixasPorLeitura == 0) {
            state.PauseTiming();
            e.tela->ComDataPacketLeitorPacket(e.tela, QStringLiteral("P%1").arg(e.pallet++));
            state.ResumeTiming();
        }
        e.tela->ComDataPacketLeitorPacket(e.tela, codigo(e.livre++));
        ++lidas;
    }
    // The loop is over: what follows is not timed.
    const double naoAdicionadas = e.b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA "
                                                            "WHERE ID_PALLET IS NULL AND ID_LOTE_ENTRADA BETWEEN %1 AND %2")
                                                 .arg(primeira)
                                                 .arg(e.livre - 1));
    if (naoAdicionadas != 0 || e.servicos.sounds.count("error") != 0)
        state.SkipWithError("a box read was refused");
}
BENCHMARK(BM_LeituraCaixaNoPallet)->Unit(benchmark::kMillisecond)->Iterations(400)->Repetitions(5);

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
