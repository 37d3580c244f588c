// links: plant_testsupport zefra_pallet plantdb Qt6::Widgets
//
// The cold-store screens on a plant of 2,000 pallets of 20 boxes each. Addressing: a pallet
// read in entry mode at a collective address whose list already holds 19 pallets, so the read
// re-sends the whole list of 20 to the pallet package with the mixing and market rules, commits
// and reopens the grid; goal under 20 ms median, under the reader's own packet of a pallet code
// at 9600 baud. Transfer: the 1,000 live boxes of a chamber moved box by box to another
// chamber in one transaction; goal at least 500 boxes per second. The plant's file lies in
// TMPDIR: every box takes a number of the stand-in's sequence store, which syncs each number to
// disk, so on a busy disk the transfer waits on the disk far longer than it computes.

#include "enderecamento/ArmazemTeste.h" // tests/enderecamento

#include "pallet/EnderecamentoPallet.h"
#include "pallet/TransferenciaCaixa.h"

#include "BenchMain.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kPallets = 2000;
constexpr int kCaixasPorPallet = 20;
constexpr int kNaLista = 20;
constexpr int kEnderecos = kPallets / kNaLista;
constexpr int kCaixasTransferidas = 1000;
constexpr int kPrimeiroPallet = 1000;

// Chamber 3's collective addresses "9000".."9099" (20 positions each, no mixing of products),
// pallets 1000.. of product 1, closed and not stored, each with its boxes; chamber 6 and the
// 1,000 boxes that live in chamber 3 without a pallet.
void PovoaArmazem(BancoPallet& b)
{
    PreparaArmazem(b);
    b.conexao->beginTransaction();
    for (int k = 0; k < kEnderecos; ++k)
        Endereco(b, 1000 + k, 3, 10, QStringLiteral("9%1").arg(k, 3, 10, QLatin1Char('0')), QStringLiteral("C"), 0,
                 kNaLista, 0);
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (6, 6, 'CAMARA 06', 6, 1)"));
    auto f = [](const char* nome, double v) {
        return plantdb::BindValue{QString::fromLatin1(nome), plantdb::BindType::Float, v};
    };
    const QString pallet = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM, PESO, DATA_ABERTURA) "
        "VALUES (:ID, 1, 'C', 'N', 'E', 200, SYSDATE)");
    const QString caixa = QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, PESO, CANCELADO, EXPEDIDO, "
        "ID_PALLET, ID_CAMARA, CODIGO_ALMOXARIFADO) VALUES (:ID, :ID, 1, 10, 0, 0, :PALLET, :CAMARA, 10)");
    int id = 100000;
    for (int p = 0; p < kPallets; ++p) {
        b.conexao->execute(pallet, {f("ID", kPrimeiroPallet + p)});
        for (int c = 0; c < kCaixasPorPallet; ++c)
            b.conexao->execute(caixa,
                               {f("ID", ++id),
                                f("PALLET", kPrimeiroPallet + p),
                                {QStringLiteral("CAMARA"), plantdb::BindType::Float, QVariant()}});
    }
    for (int c = 0; c < kCaixasTransferidas; ++c)
        b.conexao->execute(caixa,
                           {f("ID", ++id),
                            {QStringLiteral("PALLET"), plantdb::BindType::Float, QVariant()},
                            f("CAMARA", 3)});
    b.conexao->commit();
}

struct PlantaArmazem {
    PlantaArmazem()
    {
        QFile::setPermissions(pasta.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PLANTFLOOR_STATION_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("station.ini"))));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta.path()));
        PovoaArmazem(b);
    }
    QTemporaryDir pasta;
    BancoPallet b;
};

PlantaArmazem* armazem = nullptr;

// A keyboard station's addressing screen: only what the road tells the operator is counted.
class TelaEnderecamento : public TTelaEnderecamentoPallet {
public:
    void MostraMensagem(const QString&, TLocalMensagem, int) override { ++mensagens; }
    void MensagemDlg(const QString&, MsgIcon) override { ++mensagens; }
    void SilenciaLeitor() override { }
    void LiberaLeitor() override { }
    double CodigoCamara() const override { return 3; }
    void setCodigoCamara(double) override { }
    void setDescricaoCamara(const QString&) override { }
    bool PainelCamaraVisivel() const override { return true; }
    double CodigoEndereco() const override { return endereco.toDouble(); }
    QString TextoEndereco() const override { return endereco; }
    void setCodigoEndereco(const QString& c) override { endereco = c; }
    void setDescricaoEndereco(const QString&) override { }
    void FocaCamara() override { }
    void FocaEndereco() override { }
    void FocaCodigo() override { }
    void setCodigoLido(const QString&) override { }
    void CarregaGrid(const db::Query& grid) override { linhasGrid = grid.recordCount(); }
    QVariant Pesquisa(const QString&, int, int, int) override { return QVariant(); }

    QString endereco;
    int mensagens = 0;
    int linhasGrid = 0;
};

void BM_LeituraPalletComListaDeVinte(benchmark::State& state)
{
    TelaEnderecamento tela;
    TEnderecamentoPallet e(tela);
    e.Abre(1, false);
    e.MudaOperacao(QStringLiteral("E"));
    e.SaidaCamara();
    static int endereco = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const int primeiro = kPrimeiroPallet + endereco * kNaLista;
        tela.endereco = QStringLiteral("9%1").arg(endereco++, 3, 10, QLatin1Char('0'));
        e.SaidaEndereco();
        e.EntraEndereco();
        for (int p = 0; p + 1 < kNaLista; ++p)
            e.ComDataPacketLeitorPacket(QStringLiteral("P%1").arg(primeiro + p));
        state.ResumeTiming();
        e.ComDataPacketLeitorPacket(QStringLiteral("P%1").arg(primeiro + kNaLista - 1));
    }
    const double guardados = armazem->b.numero(
        QStringLiteral(
            "SELECT COUNT(*) FROM ZEFRA_PCP.PALLET WHERE ID_PALLET >= %1 AND ID_ENDERECO_ALMOXARIFADO IS NOT NULL")
            .arg(kPrimeiroPallet));
    if (tela.mensagens != 0 || guardados != endereco * kNaLista)
        state.SkipWithError("a pallet was refused");
    else if (tela.linhasGrid != kNaLista)
        state.SkipWithError("the grid does not list the whole list");
    state.counters["pallets_na_lista"] = tela.linhasGrid;
}
// 24 x 4 addresses of 20 pallets each: the plant's 2,000 pallets hold 100 of them.
BENCHMARK(BM_LeituraPalletComListaDeVinte)->Unit(benchmark::kMillisecond)->Iterations(24)->Repetitions(4);

class TelaTransferencia : public TTelaTransferencia {
public:
    int MensagemDlg(const QString&, MsgIcon icone, int) override
    {
        if (icone == MsgIcon::Question)
            return MsgYes;
        ++mensagens;
        return MsgOk;
    }
    void MostraMensagem(const QString&) override { ++mensagens; }
    double CodigoCamara(TLadoTransferencia l) const override { return camara[int(l)]; }
    void setCodigoCamara(TLadoTransferencia l, double c) override { camara[int(l)] = c; }
    void setDescricaoCamara(TLadoTransferencia, const QString&) override { }
    QString DescricaoCamara(TLadoTransferencia) const override { return QString(); }
    double CodigoEndereco(TLadoTransferencia) const override { return 0; }
    void setCodigoEndereco(TLadoTransferencia, double) override { }
    void setDescricaoEndereco(TLadoTransferencia, const QString&) override { }
    void FocaCamara(TLadoTransferencia) override { }
    void FocaEndereco(TLadoTransferencia) override { }
    void CarregaGrid(const db::Query& caixas) override { listadas = caixas.recordCount(); }
    void IniciaTransferencia(int) override { }
    void Progresso(int, const QString&) override { }
    void TerminaTransferencia() override { }
    QVariant Pesquisa(const QString&, int, int, int) override { return QVariant(); }

    double camara[2] = {3, 6};
    int mensagens = 0;
    int listadas = 0;
};

// Back and forth between chambers 3 and 6: every repetition moves the same 1,000 boxes.
void BM_TransferenciaDeMilCaixas(benchmark::State& state)
{
    TelaTransferencia tela;
    TTransferenciaCaixa t(tela);
    bool listaCerta = true;
    for (auto _ : state) {
        state.PauseTiming();
        t.SaidaCamara(TLadoTransferencia::Origem);
        t.SaidaCamara(TLadoTransferencia::Destino);
        t.Localizar();
        listaCerta = listaCerta && tela.listadas == kCaixasTransferidas;
        state.ResumeTiming();
        t.Transferir();
        state.PauseTiming();
        std::swap(tela.camara[0], tela.camara[1]);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCaixasTransferidas);
    if (tela.mensagens != 0 || !listaCerta)
        state.SkipWithError("the transfer did not move every box");
}
BENCHMARK(BM_TransferenciaDeMilCaixas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2)->Repetitions(3);

} // namespace

int main(int argc, char** argv)
{
    return RodaBenchmarks(argc, argv, armazem);
}
