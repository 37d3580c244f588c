// links: plant_testsupport zefra_pallet plantdb Qt6::Widgets
//
// One box read in manual allocation's box dialog end to end: the packet, the layout cut, the
// box looked up, the checks against the chosen pallet (its destination, product and stand-in
// product, sales order and fullness), the add through the pallet package in its transaction,
// the commit, and the chosen pallet and its boxes read again for the grid, on a plant of 2,000
// pallets and 100,000 boxes. Goal: under 10 ms median, a tenth of the reader's own packet of
// 30 characters (about 31 ms on the wire at 9600 baud).

#include "pallet_boxes/CaixasFixture.h" // tests/pallet_boxes

#include "pallet/AlocacaoManual.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPallets = 2000;
constexpr int kCaixasPorPallet = 40;
constexpr int kPalletsCheios = 1500;
constexpr int kCaixas = 100000; // past the full pallets' boxes, free boxes to read
constexpr int kLeituras = 50;   // boxes read by one repetition

// Product pallets 100.. of product 1, the first ones holding their boxes; boxes 1000.. of the
// product and of its stand-in, one after the other.
void PovoaPlanta(BancoPallet& b)
{
    PreparaPlantaCaixas(b);
    // Pallets large enough that no read fills one.
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET QUANTIDADE_CAIXA_PALLET = 100000"));
    plantdb::Connection& c = *b.conexao;
    c.beginTransaction();
    const QString pallet = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM, ID_CAMARA, PESO, "
        "DATA_ABERTURA) VALUES (:ID, 1, 'I', 'N', 'E', 3, 0, SYSDATE)");
    for (int i = 0; i < kPallets; ++i)
        c.execute(pallet, {{QStringLiteral("ID"), plantdb::BindType::Float, double(100 + i)}});
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, CANCELADO, "
        "EXPEDIDO, LIBERADO, ID_PALLET) VALUES (:ID, :NUMERO, :PRODUTO, 10, 0, 0, 1, :PALLET)");
    for (int i = 0; i < kCaixas; ++i) {
        const int id = 1000 + i;
        const QVariant palletDaCaixa
            = i < kPalletsCheios * kCaixasPorPallet ? QVariant(double(100 + i / kCaixasPorPallet)) : QVariant();
        c.execute(caixa,
                  {{QStringLiteral("ID"), plantdb::BindType::Float, double(id)},
                   {QStringLiteral("NUMERO"), plantdb::BindType::Text, numeroCaixa(id)},
                   {QStringLiteral("PRODUTO"), plantdb::BindType::Float, double(1 + i % 2)},
                   {QStringLiteral("PALLET"), plantdb::BindType::Float, palletDaCaixa}});
    }
    c.commit();
}

// The two screens, doing nothing on the screen; refusals are counted.
class Telas : public TTelaPalletManual, public TTelaPalletManualDetalhe {
public:
    void MensagemDlg(const QString&, MsgIcon) override { ++recusas; }
    void FocaPallet() override { }
    void MostraPallet(db::Query&, db::Query& caixas) override { linhas = caixas.recordCount(); }
    void HabilitaExclui(bool) override { }
    bool AbreDetalhe(int) override { return true; }
    void Visualiza(ui::TRelatorio&) override { }
    int MostraMensagem(const TMensagemCaixa&) override
    {
        ++recusas;
        return RespostaOk;
    }
    void MensagemInformacao(const QString&) override { ++recusas; }
    bool LeitorSerial() const override { return true; }
    void SilenciaLeitor() override { }
    void ReiniciaLeitor() override { }
    void TocaSomOk() override { }
    void MostraNumeroCaixa(const QString&) override { }
    void SelecionaTexto() override { }
    void CaixaAberta(db::Query&) override { }
    void EncerraPallet(double) override { ++recusas; }
    void FechaComOk() override { ++oks; }

    int recusas = 0;
    int oks = 0;
    int linhas = 0;
};

struct Estacao {
    Estacao()
    {
        QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
        PovoaPlanta(b);
    }
    QTemporaryDir pasta;
    BancoPallet b;
    int livre = 1000 + kPalletsCheios * kCaixasPorPallet;
    int pallet = 100 + kPalletsCheios;
};

Estacao* estacao = nullptr;

void BM_AlocacaoManualUmaCaixa(benchmark::State& state)
{
    Estacao& e = *estacao;
    Telas telas;
    TConsultasPallet consultas;
    consultas.AbreParametros(1);
    TPalletManual manual(telas);
    TPalletManualDetalhe detalhe(telas, consultas, manual.Q_Pallet);
    detalhe.setCodigoEmpresa(1);
    const double alvo = e.pallet++;
    manual.SaiPallet(alvo);
    for (auto _ : state) {
        detalhe.Leitura().ComDataPacket2Packet(codigo(e.livre++));
        detalhe.Confirma();
        manual.AtualizaGrid(alvo);
    }
    if (telas.recusas != 0 || telas.oks != int(state.iterations()) || telas.linhas != int(state.iterations()))
        state.SkipWithError("a box was refused or not listed");
}
BENCHMARK(BM_AlocacaoManualUmaCaixa)->Unit(benchmark::kMillisecond)->Iterations(kLeituras)->Repetitions(10);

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
