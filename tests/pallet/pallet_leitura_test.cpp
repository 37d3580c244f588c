// The reading road without a window: pallet codes, box codes cut by the layout, the checks in
// their order, the add in the screen's transaction and the road of a refusing package. The
// screen side is a recording fake; the database is real.

#include "PlantaTeste.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "pallet/LeituraPallet.h"
#include "platform/plantdb/StoredObjects.h"
#include "support/CorridaEstacoes.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

class TelaFalsa : public TTelaLeituraPallet {
public:
    int MostraMensagem(const TMensagemPallet& m) override
    {
        mensagens.push_back(m);
        if (m.tipo == TTipoMensagem::Pergunta && !respostas.empty()) {
            const int r = respostas.front();
            respostas.pop_front();
            return r;
        }
        return m.tipo == TTipoMensagem::Aviso ? RespostaOk : RespostaSim;
    }
    void SuspendeLeituraPorta() override { mudo = true; }
    void ReiniciaLeituraPorta() override { mudo = false; }
    void TocaSomOk() override { ++sons; }
    void AtualizaGridPallet() override { ++grids; }
    void AtualizaTotais(double id) override { totais.push_back(id); }
    double IdPalletGridAtual() override { return 0; }
    void AplicaRegraEncerrar() override { }
    void ClicaEncerrar() override { ++encerrar; }
    void EtiquetaCaixaLida(const QString& numero) override { etiquetas << numero; }

    std::vector<TMensagemPallet> mensagens;
    std::deque<int> respostas;
    bool mudo = false;
    int sons = 0;
    int grids = 0;
    int encerrar = 0;
    std::vector<double> totais;
    QStringList etiquetas;
};

class Leitura : public ::testing::Test {
protected:
    void SetUp() override
    {
        PreparaPlanta(b);
        q.AbreParametros(1);
        leitura.setCodigoEmpresa(1);
    }

    void le(const QString& texto) { leitura.ComDataPacketLeitorPacket(texto); }
    // Reads the pallet code and forgets what that showed.
    void emTrabalho(int pallet)
    {
        le(QStringLiteral("P%1").arg(pallet));
        tela.mensagens.clear();
        tela.sons = 0;
    }
    BancoPallet b;
    TConsultasPallet q;
    TelaFalsa tela;
    TLeituraPallet leitura{tela, q};
};

TEST_F(Leitura, BoxGoesOntoThePalletInWork)
{
    le(QStringLiteral("P10"));
    EXPECT_EQ(leitura.numero_pallet(), QStringLiteral("10"));
    EXPECT_EQ(tela.sons, 1);
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = 10")), 1);

    le(QStringLiteral("  ") + codigo(1) + QStringLiteral("\r\n"));
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 10);
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 10.5);
    EXPECT_EQ(tela.sons, 2);
    EXPECT_EQ(tela.etiquetas, QStringList{numeroCaixa(1)});
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_FALSE(tela.mudo);
    EXPECT_TRUE(leitura.DadosEntrada().isEmpty());
}

TEST_F(Leitura, StandInsAndMixedPalletsTakeOtherProducts)
{
    b.caixa(2, numeroCaixa(2), 2, 1); // similar to the pallet's product
    b.caixa(3, numeroCaixa(3), 3, 1);
    b.caixa(4, numeroCaixa(4), 4, 1);
    emTrabalho(10);
    le(codigo(2));
    EXPECT_EQ(b.palletDaCaixa(2).toInt(), 10);

    // A mixed pallet takes any product and, with a minimum of 0, never closes itself.
    b.pallet(20, QStringLiteral("M"), 0);
    emTrabalho(20);
    le(codigo(3));
    le(codigo(1));
    EXPECT_EQ(b.palletDaCaixa(3).toInt(), 20);
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 20);
    EXPECT_EQ(tela.encerrar, 0);
    EXPECT_TRUE(tela.mensagens.empty());
}

TEST_F(Leitura, TheLiveBoxWinsOverAShippedOneOfTheSameNumber)
{
    b.sql(QStringLiteral(
        "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET EXPEDIDO = 1, ID_ITEM_PEDIDO_LOTE = 7 WHERE ID_LOTE_ENTRADA = 1"));
    b.caixa(2, numeroCaixa(1), 1, 4);
    emTrabalho(10);
    le(codigo(1));
    EXPECT_TRUE(tela.mensagens.empty());
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_EQ(b.palletDaCaixa(2).toInt(), 10);
}

TEST_F(Leitura, FirstFailingCheckWins)
{
    // Shipped, cancelled and of another product: the shipped notice comes first.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET EXPEDIDO = 1, CANCELADO = 1, SEQUENCIAL_PRODUTO = 3"));
    emTrabalho(10);
    le(codigo(1));
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, QString::fromUtf8("Esta etiqueta está expedida no sistema !"));
}

TEST_F(Leitura, ABoxWithoutPalletInWorkAsksForThePalletFirst)
{
    le(codigo(1));
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, TLeituraPallet::TextoSemPalletEmTrabalho());
    EXPECT_FALSE(q.Q_LoteEntrada.active());
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
}

struct CodigoPallet {
    const char* lido;
    const char* mensagem; // "" = none
    const char* emTrabalho;
    bool som;
};

TEST_F(Leitura, PalletCodes)
{
    b.pallet(11, QStringLiteral("N"), 1);
    b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("E"));
    const CodigoPallet casos[] = {
        {"P10", "", "10", true},
        {"p10", "", "10", true},
        {"P0010", "", "10", true},
        // a misread leaves the pallet in work as it was
        {"PX10", "Pallet Inválido!", "11", false},
        {"P999", "Pallet inválido !", "11", false},
        {"P12", "Pallet encerrado! ", "12", false},
    };
    for (const CodigoPallet& c : casos) {
        SCOPED_TRACE(c.lido);
        emTrabalho(11);
        le(QString::fromLatin1(c.lido));
        if (*c.mensagem) {
            ASSERT_EQ(tela.mensagens.size(), 1u);
            EXPECT_EQ(tela.mensagens[0].texto, QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(tela.mensagens.empty());
        }
        EXPECT_EQ(leitura.numero_pallet(), QString::fromLatin1(c.emTrabalho));
        EXPECT_EQ(tela.sons, c.som ? 1 : 0);
        EXPECT_FALSE(tela.mudo);
    }
}

TEST_F(Leitura, ReadingAFullProductPalletCompletesIt)
{
    for (int i = 2; i <= 4; ++i)
        b.caixa(i, QStringLiteral("F%1").arg(i), 1, 2, QStringLiteral("ID_PALLET = 10"));
    le(QStringLiteral("P10"));
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, QStringLiteral("Pallet concluido! "));
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).toString(),
              QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")), 6);
}

// Another station reads into the same pallets: what it added since this one put the pallet in
// work counts, and a pallet that a race left past its minimum takes no more boxes.
TEST_F(Leitura, APalletFilledByAnotherStationTakesNoMoreBoxes)
{
    emTrabalho(10);
    for (int i = 2; i <= 5; ++i)
        b.caixa(i, QStringLiteral("F%1").arg(i), 1, 2, QStringLiteral("ID_PALLET = 10"));
    le(codigo(1));
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_EQ(tela.encerrar, 1);
    EXPECT_DOUBLE_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")), 4);
}

class EnchimentoLeitura : public Leitura, public ::testing::WithParamInterface<Enchimento> { };

TEST_P(EnchimentoLeitura, FullOnlyAtOrPastAMinimumAboveZero)
{
    const Enchimento& c = GetParam();
    PalletDoProduto5(b, c.minimo);
    emTrabalho(30);
    for (int i = 0; i < c.jaPostas; ++i)
        b.caixa(100 + i, QStringLiteral("J%1").arg(i), 5, 1, QStringLiteral("ID_PALLET = 30"));
    for (int i = 0; i < c.feitas; ++i) {
        b.caixa(200 + i, numeroCaixa(200 + i), 5, 1);
        le(codigo(200 + i));
    }
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 30 "
                                      "AND ID_LOTE_ENTRADA >= 200")),
              c.postas);
    const bool cheio = c.postas < c.feitas;
    EXPECT_EQ(tela.encerrar, cheio ? 1 : 0);
    EXPECT_TRUE(tela.mensagens.empty());

    // Its pallet code read again closes a full pallet, and only a full one.
    le(QStringLiteral("P30"));
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 30")).toString(),
              cheio ? QStringLiteral("C") : QStringLiteral("I"));
    EXPECT_EQ(tela.mensagens.size(), cheio ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Minimos, EnchimentoLeitura, CasosEnchimento(), NomeEnchimento);

TEST_F(Leitura, ABoxOfAnotherPalletOffersThatPallet)
{
    b.pallet(11, QStringLiteral("N"), 1);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 11 WHERE ID_LOTE_ENTRADA = 1"));
    const QString pergunta = QString::fromUtf8("Esta Etiqueta pertence ao Pallet \"11\" que não está em montagem neste "
                                               "momento.\rDeseja abrir o pallet para montagem?");

    emTrabalho(10);
    tela.respostas = {RespostaNao};
    le(codigo(1));
    ASSERT_EQ(tela.mensagens.size(), 1u);
    EXPECT_EQ(tela.mensagens[0].texto, pergunta);
    EXPECT_EQ(tela.mensagens[0].tipo, TTipoMensagem::Pergunta);
    EXPECT_EQ(tela.mensagens[0].local, TLocalMensagem::Label1);
    EXPECT_FALSE(tela.mensagens[0].fechaSozinha);
    EXPECT_EQ(leitura.numero_pallet(), QStringLiteral("10"));

    emTrabalho(10);
    tela.respostas = {RespostaSim};
    le(codigo(1));
    EXPECT_EQ(leitura.numero_pallet(), QStringLiteral("11"));
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 11); // the box is not moved
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 AND NUMERO = 11")), 1);
}

TEST_F(Leitura, ARefusingPackageRollsBackAndStillStartsTheLabel)
{
    // The pallet in work was closed after it was read: every check passes, the package refuses.
    emTrabalho(10);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));
    const int gridsAntes = tela.grids;
    try {
        le(codigo(1));
        FAIL() << "no error";
    } catch (const std::exception&) {
        const QString texto = ExceptionText(std::current_exception());
        EXPECT_TRUE(texto.startsWith(QLatin1String("ORA-20002"))) << texto.toStdString();
        EXPECT_TRUE(texto.endsWith(QString::fromUtf8("\rProblemas na inserção da Etiqueta.\rProcesso Cancelado!")));
    }
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_EQ(tela.etiquetas, QStringList{numeroCaixa(1)});
    EXPECT_EQ(tela.grids, gridsAntes + 1);
    EXPECT_FALSE(tela.mudo); // the station is never left deaf
    EXPECT_EQ(tela.sons, 0);

    // A failing call of the package itself takes the same road.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'I' WHERE ID_PALLET = 10"));
    plantdb::StoredObjects::instance().failWith(QStringLiteral("ZEFRA_PCP.PKG_PALLET.ADICIONA_CAIXA_PALLET"),
                                                QStringLiteral("ORA-20999: recusado"));
    EXPECT_ANY_THROW(le(codigo(1)));
    plantdb::StoredObjects::instance().clearFailures();
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_FALSE(b.banco->inTransaction());
}

// Two stations read at the same moment while a third holds the write lock: both reads pass
// their checks before the lock, wait for it, and write one right after the other. The box lands on
// one pallet, counted once, and the station that comes second is told as if it had read the box a
// moment later; a pallet with one place left takes one of two boxes.
struct LeituraSimultanea {
    const char* nome;
    int palletA, palletB; // the pallets in work at the two stations
    int caixaA, caixaB;   // the boxes they read
    int jaNoPallet10;     // boxes on pallet 10 (minimum 3) before the race
    // What the second station is shown: %1 the first station's pallet ("" = the close action).
    const char* segunda;
};

void PrintTo(const LeituraSimultanea& c, std::ostream* os)
{
    *os << c.nome;
}

class CorridaLeitura : public Leitura, public ::testing::WithParamInterface<LeituraSimultanea> { };

TEST_P(CorridaLeitura, TheBoxLandsOnOnePalletAndTheSecondStationIsTold)
{
    const LeituraSimultanea& c = GetParam();
    b.pallet(11, QStringLiteral("N"), 1);
    b.caixa(2, numeroCaixa(2), 1, 7.25);
    for (int i = 0; i < c.jaNoPallet10; ++i)
        b.caixa(100 + i, QStringLiteral("J%1").arg(i), 1, 1, QStringLiteral("ID_PALLET = 10"));

    struct Resultado {
        int sons = 0;
        int encerrar = 0;
        std::vector<TMensagemPallet> mensagens;
    };
    Resultado r[2];
    const auto estacao = [&](int pallet, int caixa, Resultado& resultado) {
        return [&, pallet, caixa](const std::function<void()>& largada) {
            TConsultasPallet consultas;
            TelaFalsa t;
            TLeituraPallet l{t, consultas};
            consultas.AbreParametros(1);
            l.setCodigoEmpresa(1);
            l.ComDataPacketLeitorPacket(QStringLiteral("P%1").arg(pallet));
            t.mensagens.clear();
            t.sons = 0;
            t.respostas = {RespostaNao};
            largada();
            l.ComDataPacketLeitorPacket(codigo(caixa));
            resultado = {t.sons, t.encerrar, t.mensagens};
        };
    };
    ASSERT_TRUE(CorridaEstacoes::Corre(b.base.path(),
                                       {estacao(c.palletA, c.caixaA, r[0]), estacao(c.palletB, c.caixaB, r[1])}));

    ASSERT_EQ(r[0].sons + r[1].sons, 1) << "exactly one station hears the box taken";
    const int primeira = r[0].sons == 1 ? 0 : 1;
    const Resultado& segunda = r[1 - primeira];
    const int palletPrimeira = primeira == 0 ? c.palletA : c.palletB;
    const int caixaPrimeira = primeira == 0 ? c.caixaA : c.caixaB;
    const int caixaSegunda = primeira == 0 ? c.caixaB : c.caixaA;

    EXPECT_EQ(b.palletDaCaixa(caixaPrimeira).toInt(), palletPrimeira);
    if (caixaSegunda != caixaPrimeira) {
        EXPECT_TRUE(b.palletDaCaixa(caixaSegunda).isNull());
    }
    // Every pallet holds and weighs its boxes, each box counted once.
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA IN (1, 2) "
                                      "AND ID_PALLET IS NOT NULL")),
              1);
    EXPECT_EQ(b.palletsComPesoErrado(), 0);
    EXPECT_LE(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")), 3);

    if (*c.segunda == 0) {
        EXPECT_EQ(segunda.encerrar, 1);
        EXPECT_TRUE(segunda.mensagens.empty());
    } else {
        ASSERT_EQ(segunda.mensagens.size(), 1u);
        EXPECT_EQ(segunda.mensagens[0].texto, QString::fromUtf8(c.segunda).arg(palletPrimeira));
        EXPECT_EQ(segunda.encerrar, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DuasEstacoes, CorridaLeitura,
    ::testing::Values(
        LeituraSimultanea{"SameBoxSamePallet", 10, 10, 1, 1, 0, "Esta Etiqueta já pertence ao Pallet %1!"},
        LeituraSimultanea{"SameBoxTheirOwnPallets", 10, 11, 1, 1, 0,
                          "Esta Etiqueta pertence ao Pallet \"%1\" que não está em montagem neste momento.\r"
                          "Deseja abrir o pallet para montagem?"},
        LeituraSimultanea{"TwoBoxesForTheLastPlace", 10, 10, 1, 2, 2, ""}),
    [](const ::testing::TestParamInfo<LeituraSimultanea>& i) { return std::string(i.param.nome); });

} // namespace
