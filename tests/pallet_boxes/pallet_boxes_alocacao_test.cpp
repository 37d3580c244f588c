// Manual allocation without a window: the choice of the pallet, the checks of the box dialog in
// their order with every message's place, size, buttons, automatic close and strip flag, the
// add and the removal in their transactions, their error roads and the printed list. The
// screens are recording fakes; the database is real.

#include "pallet_boxes/CaixasFixture.h"
#include "support/PaginaImpressa.h"

#include "frame/EventGuard.h"
#include "pallet/AlocacaoManual.h"
#include "platform/plantdb/StoredObjects.h"
#include "support/CorridaEstacoes.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <utility>

namespace {

class TelaFalsa : public TTelaPalletManual, public TTelaPalletManualDetalhe {
public:
    // The choice of the pallet.
    void MensagemDlg(const QString& texto, MsgIcon icone) override { caixas.push_back({texto, icone}); }
    void FocaPallet() override { ++focos; }
    void MostraPallet(db::Query& pallet, db::Query& c) override
    {
        palletMostrado = pallet.isEmpty() ? QString() : pallet.fieldByName(QStringLiteral("ID_PALLET")).asString();
        caixasMostradas = c.recordCount();
    }
    void HabilitaExclui(bool h) override { exclui = h; }
    bool AbreDetalhe(int tipo) override
    {
        detalhes.push_back(tipo);
        return detalheOk;
    }
    void Visualiza(ui::TRelatorio&) override { ++visualizados; }

    // The box dialog.
    int MostraMensagem(const TMensagemCaixa& m) override
    {
        mensagens.push_back(m);
        mudoNaMensagem.push_back(mudo);
        transacaoNaMensagem.push_back(banco && banco->inTransaction());
        if (m.tipo == TTipoMensagem::Pergunta) {
            if (aoPerguntar)
                std::exchange(aoPerguntar, nullptr)();
            if (respostas.empty())
                return RespostaNao;
            const int r = respostas.front();
            respostas.pop_front();
            return r;
        }
        return RespostaOk;
    }
    void MensagemInformacao(const QString& texto) override { caixas.push_back({texto, MsgIcon::Information}); }
    bool LeitorSerial() const override { return true; }
    void SilenciaLeitor() override { mudo = true; }
    void ReiniciaLeitor() override
    {
        mudo = false;
        ++purgas;
    }
    void TocaSomOk() override { ++sons; }
    void MostraNumeroCaixa(const QString& numero) override { edit = numero; }
    void SelecionaTexto() override { }
    void CaixaAberta(db::Query&) override { }
    void EncerraPallet(double id) override { encerrados.push_back(id); }
    void FechaComOk() override { ++oks; }

    void limpa()
    {
        mensagens.clear();
        mudoNaMensagem.clear();
        transacaoNaMensagem.clear();
        caixas.clear();
        sons = 0;
    }

    db::Database* banco = nullptr;
    std::vector<std::pair<QString, MsgIcon>> caixas;
    int focos = 0;
    QString palletMostrado;
    int caixasMostradas = -1;
    bool exclui = false;
    std::vector<int> detalhes;
    bool detalheOk = true;
    int visualizados = 0;
    std::vector<TMensagemCaixa> mensagens;
    std::vector<bool> mudoNaMensagem;
    std::vector<bool> transacaoNaMensagem;
    std::deque<int> respostas;
    // Run once, at the next question: what another station does while the operator answers.
    std::function<void()> aoPerguntar;
    bool mudo = false;
    int purgas = 0;
    int sons = 0;
    QString edit;
    std::vector<double> encerrados;
    int oks = 0;
};

// Another station's allocation dialog, on the thread and connection it runs on.
struct EstacaoAlocacao {
    EstacaoAlocacao()
    {
        consultas.AbreParametros(1);
        d.setCodigoEmpresa(1);
    }
    TConsultasPallet consultas;
    TelaFalsa t;
    TPalletManual m{t};
    TPalletManualDetalhe d{t, consultas, m.Q_Pallet};
};

class Alocacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaPlantaCaixas(b);
        tela.banco = b.banco.get();
        q.AbreParametros(1);
        detalhe.setCodigoEmpresa(1);
        // Boxes: 1 free; 2 on pallet 10; 3 cancelled; 4 shipped; 5 not released; 6 of the
        // sales order 500 (destination 3); 7 of another product; 8 of the stand-in product on
        // pallet 11.
        b.caixa(2, numeroCaixa(2), 1, 2, QStringLiteral("ID_PALLET = 10"));
        b.caixa(3, numeroCaixa(3), 1, 3, QStringLiteral("CANCELADO = 1"));
        b.caixa(4, numeroCaixa(4), 1, 4, QStringLiteral("EXPEDIDO = 1"));
        b.caixa(5, numeroCaixa(5), 1, 5, QStringLiteral("LIBERADO = 0"));
        b.caixa(6, numeroCaixa(6), 1, 6, QStringLiteral("ID_ORDEM_VENDA = 500"));
        b.caixa(7, numeroCaixa(7), 3, 7);
        b.caixa(8, numeroCaixa(8), 2, 8, QStringLiteral("ID_PALLET = 11"));
        b.caixa(9, numeroCaixa(9), 3, 9, QStringLiteral("ID_PALLET = 11"));
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 2 WHERE ID_PALLET = 10"));
        // Pallets: 11 open; 12 closed; 13 of destination 5; 14 of the sales order 500; 15 mixed;
        // 16 with a closing date; 17 addressed.
        b.pallet(11, QStringLiteral("N"), 1);
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 17 WHERE ID_PALLET = 11"));
        b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("E"));
        b.pallet(13, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_DESTINO_ABATE = 5"));
        b.pallet(14, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_ORDEM_VENDA = 500"));
        b.pallet(15, QStringLiteral("M"), 0);
        b.pallet(16, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("DATA_ENCERRAMENTO = SYSDATE"));
        b.pallet(17, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 50"));
    }

    // The box of `caixa` read in the box dialog of pallet `alvo`, then "<F5> &OK".
    void confirma(int alvo, int caixa, int tipo = 0)
    {
        ASSERT_TRUE(manual.SaiPallet(alvo));
        detalhe.tipoProcesso = tipo;
        detalhe.Leitura().ComDataPacket2Packet(codigo(caixa));
        tela.limpa();
        detalhe.Confirma();
    }

    BancoPallet b;
    TConsultasPallet q;
    TelaFalsa tela;
    TPalletManual manual{tela};
    TPalletManualDetalhe detalhe{tela, q, manual.Q_Pallet};
};

TEST_F(Alocacao, OnlyAnOpenUnaddressedPalletIsChosen)
{
    struct Caso {
        int pallet;
        bool escolhido;
    };
    const Caso casos[] = {{999, false}, {12, false}, {17, false}, {16, false}, {10, true}, {0, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pallet);
        tela.caixas.clear();
        tela.focos = 0;
        EXPECT_EQ(manual.SaiPallet(c.pallet), c.escolhido);
        if (c.escolhido) {
            EXPECT_TRUE(tela.caixas.empty());
            EXPECT_EQ(tela.focos, 0);
        } else {
            ASSERT_EQ(tela.caixas.size(), 1u);
            EXPECT_EQ(tela.caixas[0].first, QStringLiteral("Pallet não localizado!"));
            EXPECT_EQ(tela.caixas[0].second, MsgIcon::Warning);
            EXPECT_EQ(tela.focos, 1);
            // Nothing of a former pallet stays on the screen.
            EXPECT_EQ(tela.caixasMostradas, 0);
            EXPECT_FALSE(tela.exclui);
        }
    }
    // 0 chooses nothing: pallet 10 stays, with its one box, and "<F2>" follows it.
    EXPECT_EQ(tela.palletMostrado, QStringLiteral("10"));
    EXPECT_EQ(tela.caixasMostradas, 1);
    EXPECT_TRUE(tela.exclui);
    EXPECT_EQ(manual.Q_Pallet.fieldByName(QStringLiteral("RESTANTE")).asInteger(), 2);
}

TEST_F(Alocacao, F1NeedsAPalletAndReloadsOnlyAfterOk)
{
    manual.Inclui(0, false);
    manual.Inclui(10, true);
    ASSERT_EQ(tela.caixas.size(), 2u);
    for (const auto& c : tela.caixas) {
        EXPECT_EQ(c.first, QStringLiteral("É necessário informar um Pallet válido para fazer a inclusão da etiqueta!"));
        EXPECT_EQ(c.second, MsgIcon::Error);
    }
    EXPECT_TRUE(tela.detalhes.empty());

    tela.caixas.clear();
    manual.Inclui(999, false); // refused by the pallet edit: the box dialog never opens
    EXPECT_EQ(tela.caixas.size(), 1u);
    EXPECT_TRUE(tela.detalhes.empty());

    manual.Inclui(10, false);
    tela.detalheOk = false;
    manual.Exclui(10);
    EXPECT_EQ(tela.detalhes, (std::vector<int>{0, 1}));
}

TEST_F(Alocacao, EveryRefusalOfTheAddIsSaidInItsPlaceAndWritesNothing)
{
    const QString antes = b.estado();
    struct Caso {
        int pallet;
        int caixa;
        QString texto;
        TLocalMensagem local;
        int fonte;
        TTipoMensagem tipo;
        bool paraTemporizador;
        std::optional<bool> montagem;
    };
    using L = TLocalMensagem;
    const TTipoMensagem aviso = TTipoMensagem::Aviso;
    const Caso casos[] = {
        {10, 99, QStringLiteral("Etiqueta não localizada!"), L::Panel1, 0, aviso, false, std::nullopt},
        {10, 2, QStringLiteral("Esta Etiqueta já pertence a este Pallet !"), L::Panel1, 20, aviso, true, std::nullopt},
        {10, 8, QStringLiteral("Esta Etiqueta já pertence ao Pallet 11!    Deseja fazer a transferência?"), L::Panel1,
         16, TTipoMensagem::Pergunta, true, std::nullopt}, // answered "Não"
        {10, 4, QStringLiteral("Esta etiqueta está expedida no sistema !"), L::Panel1, 0, aviso, false, true},
        {10, 3, QStringLiteral("Esta etiqueta está cancelada no sistema !"), L::Panel1, 0, aviso, false, true},
        {10, 5,
         QStringLiteral(
             "Esta etiqueta não está liberada no sistema.\rSerá necessário fazer a liberação antes de expedir!"),
         L::Label1, 0, aviso, false, true},
        {13, 6, QStringLiteral("Esta etiqueta pertence a uma Ordem Venda com o Destino Abate Diferente do Pallet!"),
         L::Label1, 0, aviso, false, true},
        {13, 1, QStringLiteral("Esta etiqueta pertence a uma Ordem Venda com o Destino Abate Diferente do Pallet!"),
         L::Label1, 0, aviso, false, true}, // a box without sales order has destination 0
        {10, 7, QStringLiteral("Não é possível inserir este produto neste pallet!\rProduto inválido!"), L::Label1, 0,
         aviso, false, true},
        {14, 1, QStringLiteral("Esta caixa não pertence ao contrato(Ordem Venda) nº 500"), L::Panel1, 0, aviso, false,
         std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        confirma(c.pallet, c.caixa);
        ASSERT_EQ(tela.mensagens.size(), 1u);
        const TMensagemCaixa& m = tela.mensagens[0];
        EXPECT_EQ(m.texto, c.texto);
        EXPECT_EQ(m.local, c.local);
        EXPECT_EQ(m.tamanhoFonte, c.fonte);
        EXPECT_EQ(m.tipo, c.tipo);
        EXPECT_EQ(m.paraTemporizador, c.paraTemporizador);
        EXPECT_EQ(m.montagemPallet, c.montagem);
        // Muted while the message is up, with no transaction open; listening again afterwards.
        EXPECT_TRUE(tela.mudoNaMensagem[0]);
        EXPECT_FALSE(tela.transacaoNaMensagem[0]);
        EXPECT_FALSE(tela.mudo);
        EXPECT_EQ(b.estado(), antes);
        EXPECT_EQ(tela.oks, 0);
        EXPECT_EQ(tela.sons, 0);
        EXPECT_FALSE(b.banco->inTransaction());
    }
}

TEST_F(Alocacao, ABoxOfAnotherPalletMovesOnlyAfterSimAndEveryOtherCheck)
{
    // Another product: "Sim" to the move, then the product check refuses it.
    tela.respostas = {RespostaSim};
    confirma(10, 9);
    ASSERT_EQ(tela.mensagens.size(), 2u);
    EXPECT_EQ(tela.mensagens[1].texto,
              QStringLiteral("Não é possível inserir este produto neste pallet!\rProduto inválido!"));
    EXPECT_EQ(b.palletDaCaixa(9).toInt(), 11);

    // The stand-in product passes and moves, the two pallets' weights following.
    tela.respostas = {RespostaSim};
    confirma(10, 8);
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(b.palletDaCaixa(8).toInt(), 10);
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 10);
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 11")), 9);
    EXPECT_EQ(tela.sons, 1);
    EXPECT_EQ(tela.oks, 1);
    EXPECT_FALSE(b.banco->inTransaction());
}

TEST_F(Alocacao, MixedTargetsTakeAnyProductAndTargetsWithoutSalesOrderAnyBox)
{
    confirma(15, 7); // mixed: no product check
    EXPECT_EQ(b.palletDaCaixa(7).toInt(), 15);
    confirma(10, 6); // pallet 10 has no sales order (nor destination)
    EXPECT_EQ(b.palletDaCaixa(6).toInt(), 10);
    tela.respostas = {RespostaSim};
    confirma(14, 6); // moved on to the pallet of its own sales order
    EXPECT_EQ(b.palletDaCaixa(6).toInt(), 14);
    EXPECT_EQ(tela.oks, 3);
}

TEST_F(Alocacao, AFullTargetIsClosedInsteadOfReceivingTheBox)
{
    b.caixa(20, numeroCaixa(20), 1, 1, QStringLiteral("ID_PALLET = 10"));
    b.caixa(21, numeroCaixa(21), 1, 1, QStringLiteral("ID_PALLET = 10"));
    const QString antes = b.estado();
    confirma(10, 1);
    EXPECT_EQ(tela.encerrados, std::vector<double>{10});
    EXPECT_EQ(tela.oks, 1);
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_EQ(b.estado(), antes);
}

class EnchimentoAlocacao : public Alocacao, public ::testing::WithParamInterface<Enchimento> { };

TEST_P(EnchimentoAlocacao, FullOnlyAtOrPastAMinimumAboveZero)
{
    const Enchimento& c = GetParam();
    PalletDoProduto5(b, c.minimo);
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_MATERIAL = 1 WHERE SEQUENCIAL_PRODUTO = 5"));
    for (int i = 0; i < c.jaPostas; ++i)
        b.caixa(100 + i, QStringLiteral("J%1").arg(i), 5, 1, QStringLiteral("ID_PALLET = 30"));
    for (int i = 0; i < c.feitas; ++i) {
        b.caixa(200 + i, numeroCaixa(200 + i), 5, 1);
        confirma(30, 200 + i);
        EXPECT_TRUE(tela.mensagens.empty()) << i;
    }
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 30 "
                                      "AND ID_LOTE_ENTRADA >= 200")),
              c.postas);
    const bool cheio = c.postas < c.feitas;
    EXPECT_EQ(tela.encerrados, cheio ? std::vector<double>{30} : std::vector<double>{});
    EXPECT_EQ(tela.oks, c.feitas);
}

INSTANTIATE_TEST_SUITE_P(Minimos, EnchimentoAlocacao, CasosEnchimento(), NomeEnchimento);

// Two stations confirm a box at the same moment while a third holds the write lock: both pass
// their checks before the lock and wait for it. The box lands on one pallet, counted once; the
// station that comes second is told as if it had confirmed a moment later, and a target with one
// place left takes one of two boxes.
struct AlocacaoSimultanea {
    const char* nome;
    int alvoA, alvoB;   // the targets at the two stations
    int caixaA, caixaB; // the boxes they confirm
    // What the second station is shown: %1 the first one's target ("" = the close action).
    const char* segunda;
};

void PrintTo(const AlocacaoSimultanea& c, std::ostream* os)
{
    *os << c.nome;
}

class CorridaAlocacao : public Alocacao, public ::testing::WithParamInterface<AlocacaoSimultanea> { };

TEST_P(CorridaAlocacao, TheBoxLandsOnOnePalletAndTheSecondStationIsTold)
{
    const AlocacaoSimultanea& c = GetParam();
    if (*c.segunda == 0)
        b.caixa(20, numeroCaixa(20), 1, 1, QStringLiteral("ID_PALLET = 10"));
    struct Resultado {
        int sons = 0;
        int oks = 0;
        std::vector<double> encerrados;
        std::vector<TMensagemCaixa> mensagens;
    };
    Resultado r[2];
    const auto estacao = [&](int alvo, int caixa, Resultado& resultado) {
        return [&, alvo, caixa](const std::function<void()>& largada) {
            EstacaoAlocacao e;
            TelaFalsa& t = e.t;
            TPalletManual& m = e.m;
            TPalletManualDetalhe& d = e.d;
            ASSERT_TRUE(m.SaiPallet(alvo));
            d.Leitura().ComDataPacket2Packet(codigo(caixa));
            t.limpa();
            t.respostas = {RespostaNao};
            largada();
            d.Confirma();
            resultado = {t.sons, t.oks, t.encerrados, t.mensagens};
        };
    };
    ASSERT_TRUE(
        CorridaEstacoes::Corre(b.base.path(), {estacao(c.alvoA, c.caixaA, r[0]), estacao(c.alvoB, c.caixaB, r[1])}));

    ASSERT_EQ(r[0].sons + r[1].sons, 1) << "exactly one station hears the box taken";
    const int primeira = r[0].sons == 1 ? 0 : 1;
    const Resultado& segunda = r[1 - primeira];
    const int alvoPrimeira = primeira == 0 ? c.alvoA : c.alvoB;
    const int caixaPrimeira = primeira == 0 ? c.caixaA : c.caixaB;
    const int caixaSegunda = primeira == 0 ? c.caixaB : c.caixaA;

    EXPECT_EQ(r[primeira].oks, 1);
    EXPECT_EQ(b.palletDaCaixa(caixaPrimeira).toInt(), alvoPrimeira);
    if (caixaSegunda != caixaPrimeira) {
        EXPECT_TRUE(b.palletDaCaixa(caixaSegunda).isNull());
    }
    EXPECT_EQ(b.palletsComPesoErrado(), 0);
    EXPECT_LE(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")), 3);

    if (*c.segunda == 0) {
        EXPECT_EQ(segunda.encerrados, std::vector<double>{double(alvoPrimeira)});
        EXPECT_TRUE(segunda.mensagens.empty());
    } else {
        ASSERT_EQ(segunda.mensagens.size(), 1u);
        EXPECT_EQ(segunda.mensagens[0].texto, QString::fromUtf8(c.segunda).arg(alvoPrimeira));
        EXPECT_EQ(segunda.oks, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DuasEstacoes, CorridaAlocacao,
    ::testing::Values(AlocacaoSimultanea{"SameBoxSameTarget", 10, 10, 1, 1,
                                         "Esta Etiqueta já pertence a este Pallet !"},
                      AlocacaoSimultanea{"SameBoxTwoTargets", 10, 15, 1, 1,
                                         "Esta Etiqueta já pertence ao Pallet %1!    Deseja fazer a transferência?"},
                      // Pallet 10 (three boxes to a pallet) holds boxes 2 and 20 and takes one more.
                      AlocacaoSimultanea{"TwoBoxesForTheLastPlace", 10, 10, 1, 6, ""}),
    [](const ::testing::TestParamInfo<AlocacaoSimultanea>& i) { return std::string(i.param.nome); });

TEST_F(Alocacao, RemovalAsksAndCommitsOnlyOnSim)
{
    const QString antes = b.estado();
    confirma(10, 2, 1); // "Não" by default
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, QStringLiteral("Confirma a retirada da caixa do Pallet 10 ?"));
    EXPECT_EQ(tela.mensagens[0].tipo, TTipoMensagem::Pergunta);
    EXPECT_EQ(tela.mensagens[0].montagemPallet, std::optional<bool>(true));
    EXPECT_EQ(b.estado(), antes);
    EXPECT_EQ(tela.oks, 0);

    tela.respostas = {RespostaSim};
    confirma(10, 2, 1);
    EXPECT_TRUE(b.palletDaCaixa(2).isNull());
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 0);
    EXPECT_EQ(tela.sons, 1);
    EXPECT_EQ(tela.oks, 1);
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_FALSE(tela.mudo);

    // A box on no pallet is only said.
    confirma(10, 1, 1);
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, QStringLiteral("Esta caixa não pertence a nenhum pallet !"));
    EXPECT_EQ(tela.mensagens[0].tipo, TTipoMensagem::Aviso);
    EXPECT_EQ(tela.oks, 1);
}

// The box confirmed for removal is taken off or moved by another station before this one holds
// the write lock: found so under the lock, the station is told what the box is now and the
// operator's answer to the question of the pallet it was on removes nothing.
TEST_F(Alocacao, ARemovalActsOnlyOnThePalletTheOperatorConfirmed)
{
    const struct {
        const char* nome;
        const char* outraEstacao;
        QStringList perguntas;
        QVariant palletDepois;
    } casos[] = {
        {"taken off meanwhile",
         "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = NULL WHERE ID_LOTE_ENTRADA = 2",
         {QStringLiteral("Confirma a retirada da caixa do Pallet 10 ?"),
          QStringLiteral("Esta caixa não pertence a nenhum pallet !")},
         QVariant()},
        {"moved to another pallet meanwhile",
         "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 11 WHERE ID_LOTE_ENTRADA = 2",
         {QStringLiteral("Confirma a retirada da caixa do Pallet 10 ?"),
          QStringLiteral("Confirma a retirada da caixa do Pallet 11 ?")},
         11},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 10 WHERE ID_LOTE_ENTRADA = 2"));
        tela.oks = 0;
        tela.respostas = {RespostaSim, RespostaNao};
        tela.aoPerguntar = [this, &c] { b.sql(QString::fromUtf8(c.outraEstacao)); };
        confirma(10, 2, 1);
        QStringList vistas;
        for (const auto& m : tela.mensagens)
            vistas << m.texto;
        EXPECT_EQ(vistas, c.perguntas);
        EXPECT_EQ(b.palletDaCaixa(2).isNull() ? -1 : b.palletDaCaixa(2).toInt(),
                  c.palletDepois.isNull() ? -1 : c.palletDepois.toInt());
        EXPECT_EQ(tela.sons, 0);
        EXPECT_EQ(tela.oks, 0);
        EXPECT_FALSE(b.banco->inTransaction());
        EXPECT_EQ(b.palletsComPesoErrado(), 0);
    }
}

// Two stations remove the same box at the same moment: one takes it off, the other is told that
// the box is on no pallet.
TEST_F(Alocacao, TwoStationsRemovingOneBoxTakeItOffOnce)
{
    struct Resultado {
        int sons = 0;
        int oks = 0;
        QStringList mensagens;
    };
    Resultado r[2];
    const auto estacao = [&](Resultado& resultado) {
        return [&](const std::function<void()>& largada) {
            EstacaoAlocacao e;
            TelaFalsa& t = e.t;
            TPalletManual& m = e.m;
            TPalletManualDetalhe& d = e.d;
            ASSERT_TRUE(m.SaiPallet(10));
            d.tipoProcesso = 1;
            d.Leitura().ComDataPacket2Packet(codigo(2));
            t.limpa();
            t.respostas = {RespostaSim, RespostaSim};
            largada();
            d.Confirma();
            resultado.sons = t.sons;
            resultado.oks = t.oks;
            for (const auto& msg : t.mensagens)
                resultado.mensagens << msg.texto;
        };
    };
    ASSERT_TRUE(CorridaEstacoes::Corre(b.base.path(), {estacao(r[0]), estacao(r[1])}));

    ASSERT_EQ(r[0].sons + r[1].sons, 1) << "exactly one station hears the box taken off";
    const int primeira = r[0].sons == 1 ? 0 : 1;
    EXPECT_EQ(r[primeira].oks, 1);
    EXPECT_EQ(r[1 - primeira].oks, 0);
    EXPECT_EQ(r[1 - primeira].mensagens,
              QStringList({QStringLiteral("Confirma a retirada da caixa do Pallet 10 ?"),
                           QStringLiteral("Esta caixa não pertence a nenhum pallet !")}));
    EXPECT_TRUE(b.palletDaCaixa(2).isNull());
    EXPECT_EQ(b.palletsComPesoErrado(), 0);
}

TEST_F(Alocacao, PackageRefusalsAreRolledBackWithTheirTexts)
{
    // The chosen pallet closed by another station meanwhile: found so under the write lock, it is
    // told as the choice of a pallet tells it, and nothing is written.
    ASSERT_TRUE(manual.SaiPallet(10));
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));
    const QString antes = b.estado();
    detalhe.tipoProcesso = 0;
    detalhe.Leitura().ComDataPacket2Packet(codigo(1));
    tela.limpa();
    detalhe.Confirma();
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, QStringLiteral("Pallet não localizado!"));
    EXPECT_EQ(b.estado(), antes);
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_EQ(tela.oks, 0);
    EXPECT_EQ(tela.sons, 0);

    // The package refusing the box.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'I' WHERE ID_PALLET = 10"));
    ASSERT_TRUE(manual.SaiPallet(10));
    plantdb::StoredObjects::instance().failWith(QStringLiteral("ZEFRA_PCP.PKG_PALLET.ADICIONA_CAIXA_PALLET"),
                                                QStringLiteral("ORA-20004: Caixa recusada!"));
    try {
        detalhe.Confirma();
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(ExceptionText(std::current_exception()),
                  QStringLiteral(
                      "ORA-20004: Caixa recusada!\rProblemas na inserção da Etiqueta.\rProcesso Cancelado!"));
    }
    plantdb::StoredObjects::instance().clearFailures();
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));
    EXPECT_EQ(b.estado(), antes);
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_FALSE(tela.mudo);
    EXPECT_EQ(tela.oks, 0);

    // Removing a box of a closed pallet.
    tela.respostas = {RespostaSim};
    detalhe.tipoProcesso = 1;
    detalhe.Leitura().ComDataPacket2Packet(codigo(2));
    tela.limpa();
    try {
        detalhe.Confirma();
        ADD_FAILURE() << "no error";
    } catch (const Exception&) {
        EXPECT_EQ(ExceptionText(std::current_exception()),
                  QStringLiteral(
                      "ORA-20002: Pallet 10 encerrado! Não é possível retirar caixas.\rProblemas na exclusão da "
                      "Etiqueta.\rProcesso Cancelado!"));
    }
    EXPECT_EQ(b.estado(), antes);
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_EQ(tela.sons, 0);
}

TEST_F(Alocacao, TheBoxDialogReadsEveryBoxOfTheNumberWithTheShippedOneLast)
{
    // Box 4 is shipped; a live box of the same number comes first.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ITEM_PEDIDO_LOTE = 7 WHERE ID_LOTE_ENTRADA = 4"));
    b.caixa(30, numeroCaixa(4), 1, 30);
    confirma(10, 4);
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_EQ(b.palletDaCaixa(30).toInt(), 10);
    // A number typed with a serial reader is the box number itself; found, it plays nothing.
    tela.limpa();
    detalhe.Leitura().Pesquisa(numeroCaixa(7));
    EXPECT_EQ(detalhe.Q_LoteEntrada.fieldByName(QStringLiteral("ID_LOTE_ENTRADA")).asInteger(), 7);
    EXPECT_EQ(tela.sons, 0);
    EXPECT_TRUE(tela.mensagens.empty());
}

TEST_F(Alocacao, ThePrintedListCarriesThePalletAndItsBoxes)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 14, CODIGO_ALMOXARIFADO = 10, QUANTIDADE = 1, "
                         "DATA_PRODUCAO = TO_DATE('15/03/2024', 'DD/MM/YYYY') WHERE ID_LOTE_ENTRADA IN (1, 6)"));
    ASSERT_TRUE(manual.SaiPallet(14));
    manual.CarregaLogotipo = [] { return std::make_unique<QImage>(8, 8, QImage::Format_RGB32); };
    ui::TRelatorio r = manual.ppReport1();
    r.dataImpressao = QDateTime(QDate(2024, 3, 15), QTime(10, 30));
    const std::vector<ui::TPaginaRelatorio> paginas = r.Gera();
    ASSERT_EQ(paginas.size(), 1u);
    const ui::TPaginaRelatorio& p = paginas[0];
    EXPECT_EQ(p.Textos(QStringLiteral("titulo")), QStringList{QStringLiteral("Pallet Manual")});
    EXPECT_EQ(p.Textos(QStringLiteral("id_pallet")), QStringList{QStringLiteral("14")});
    EXPECT_EQ(p.Textos(QStringLiteral("produto")), QStringList{QStringLiteral(" 00000111 - PRODUTO 111")});
    EXPECT_EQ(p.Textos(QStringLiteral("contratoov")), QStringList{QStringLiteral(" 00000500 - 500")});
    EXPECT_EQ(p.Textos(QStringLiteral("quantidade_caixas")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(p.Textos(QStringLiteral("restante")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(p.Textos(QStringLiteral("NUMERO_CAIXA")), (QStringList{numeroCaixa(1), numeroCaixa(6)}));
    EXPECT_EQ(p.Textos(QStringLiteral("PESO")), (QStringList{QStringLiteral("10,500"), QStringLiteral("6,000")}));
    EXPECT_EQ(p.Textos(QStringLiteral("DATA_PRODUCAO")),
              (QStringList{QStringLiteral("15/03/2024"), QStringLiteral("15/03/2024")}));
    const QStringList todos = p.Textos();
    for (const char* t :
         {"Pallet:", "Produto:", "Contrato:", "Quantidade Mínima:", "Quantidade Caixas:", "Restante:", "Cliente:",
          "Código", "Número de Série", "Almoxarifado", "Data Produção", "Emissão:", "Pag.:"})
        EXPECT_TRUE(todos.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(p.Textos(QStringLiteral("emissao")), QStringList{QStringLiteral("15/03/2024 10:30")});
    bool comLogo = false;
    for (const ui::TItemPagina& item : p.itens)
        comLogo = comLogo || (item.tipo == ui::TItemPagina::Tipo::Imagem && !item.imagem.isNull());
    EXPECT_TRUE(comLogo);
    // Quantity 1 beside store 10 is two values, not "110"; every title whole in its column.
    EXPECT_EQ(p.Textos(QStringLiteral("QUANTIDADE")), (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
    EXPECT_EQ(p.Textos(QStringLiteral("CODIGO_ALMOXARIFADO")),
              (QStringList{QStringLiteral("10"), QStringLiteral("10")}));
    EXPECT_EQ(testsupport::DefeitosDasPaginas(paginas), QStringList());
}

} // namespace
