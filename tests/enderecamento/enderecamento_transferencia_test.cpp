// Moving a chamber's boxes to another chamber: which boxes are listed, the guards before a
// run, the run box by box with its mixing rule, and what a refusal or a failing package leaves.
// The screen is a recording fake; the database is real. The pallet screen's F12 opens the
// real screen.

#include "ArmazemTeste.h"

#include "frame/EventGuard.h"
#include "pallet/TransferenciaCaixa.h"
#include "pallet/U_EnderecamentoCaixaTransferencia.h"
#include "pallet/U_EnderecamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "platform/plantdb/StoredObjects.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/StationFixture.h"

#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <deque>

namespace {

using L = TLadoTransferencia;

// Keeps in plain arrays what the real screen keeps in its fields, and logs the calls for the tests
// to compare. The arrays are indexed by side: 0 is the origin, 1 the destination.
class TelaFalsa : public TTelaTransferencia {
public:
    // Records the text, then answers. Questions take the next queued answer, or Yes when the queue
    // is empty; other icons get Ok and use up no answer. With {MsgNo} queued, for instance, the
    // first question gets No and a second one would get Yes.
    int MensagemDlg(const QString& texto, MsgIcon icone, int botoes) override
    {
        dlgs << texto;
        if (icone == MsgIcon::Question) {
            if (respostas.empty())
                return MsgYes;
            const int r = respostas.front();
            respostas.pop_front();
            return r;
        }
        return MsgOk;
        Q_UNUSED(botoes);
    }
    void MostraMensagem(const QString& texto) override
    {
        faixa << texto;
        // Sticky: once a notice has been shown with a transaction open, the flag stays true. A
        // notice waits on the user, and an open transaction would last as long as that wait.
        emTransacao = emTransacao || db::moduleSession().database(QStringLiteral("Data_Base")).inTransaction();
    }
    double CodigoCamara(L l) const override { return camara[int(l)]; }
    void setCodigoCamara(L l, double c) override { camara[int(l)] = c; }
    void setDescricaoCamara(L l, const QString& t) override { dCamara[int(l)] = t; }
    QString DescricaoCamara(L l) const override { return dCamara[int(l)]; }
    double CodigoEndereco(L l) const override { return endereco[int(l)]; }
    void setCodigoEndereco(L l, double c) override { endereco[int(l)] = c; }
    void setDescricaoEndereco(L l, const QString& t) override { dEndereco[int(l)] = t; }
    // There are no widgets here, so requests to move the focus have no effect.
    void FocaCamara(L) override { }
    void FocaEndereco(L) override { }
    // Replaces the previous list, so an empty result leaves the grid empty. The box id is read
    // from index 7, the eighth column of the query, and changing the order of those columns breaks
    // the expected lists.
    void CarregaGrid(const db::Query& caixas) override
    {
        QStringList ids;
        for (const auto& linha : caixas.rows())
            ids << QString::number(linha[7].toInt());
        grid = ids;
    }
    // This entry comes first in a run's log, so the text for box n is found at index n.
    void IniciaTransferencia(int n) override { progresso << QStringLiteral("inicia %1").arg(n); }
    void Progresso(int, const QString& texto) override
    {
        progresso << texto;
        // The hook runs in the middle of a run, between two boxes' progress reports, which is how
        // a test can call back into the transfer.
        if (noProgresso)
            noProgresso();
    }
    void TerminaTransferencia() override { progresso << QStringLiteral("termina"); }
    // An invalid QVariant means that the search returned no choice.
    QVariant Pesquisa(const QString&, int, int, int) override { return QVariant(); }

    double camara[2] = {0, 0};
    double endereco[2] = {0, 0};
    QString dCamara[2], dEndereco[2];
    QStringList dlgs, faixa, grid, progresso;
    std::deque<int> respostas;
    std::function<void()> noProgresso;
    bool emTransacao = false;
};

// Chamber 6 of company 1 (601 free use, 602 no mixing, 603 blocked), chamber 7 inactive, and
// boxes in chamber 3: 101, 102 of product 1; 103, 104 (at 303) of product 2; 105 of product 2
// without a chamber of its own at 301. Not listed: 106 cancelled, 107 shipped, 108 in chamber 6,
// 109 of company 2's store.
void PreparaCaixas(BancoPallet& b)
{
    // The shared warehouse comes first: the rows below refer to its chamber 3, its addresses 31
    // and 33 and its store 10.
    PreparaArmazem(b);
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (6, 6, 'CAMARA 06', 6, 1)"));
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (7, 7, 'CAMARA 07', 7, 0)"));
    // The first number is the address's id and the quoted one its code: a user enters 601, while
    // the boxes store 61. The last argument shown here is the mixing rule, 1 for allowed and 0 for
    // refused, as in 602.
    Endereco(b, 61, 6, 10, QStringLiteral("601"), QStringLiteral("L"), 0, 10, 1);
    Endereco(b, 62, 6, 10, QStringLiteral("602"), QStringLiteral("L"), 0, 10, 0);
    Endereco(b, 63, 6, 10, QStringLiteral("603"), QStringLiteral("L"), 0, 10, 1, 1, QStringLiteral("B"));
    // The address row carries the block, and this history row carries the reason, which the
    // refusal notice quotes.
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_ENDERECO (ID_HISTORICO_BLOQUEIO_ENDERECO, "
                         "ID_ENDERECO_ALMOXARIFADO, ID_MOTIVO_BLOQUEIO_ENDERECO, TIPO) VALUES (3, 63, 1, 'B')"));
    struct Caixa {
        int id, produto, dia;
        // Raw SQL assignments appended to the box's common ones, so they must be valid inside the
        // same comma-separated list.
        const char* extras;
    };
    const Caixa caixas[] = {
        {101, 1, 1, "ID_CAMARA = 3"},
        {102, 1, 2, "ID_CAMARA = 3"},
        {103, 2, 1, "ID_CAMARA = 3"},
        {104, 2, 2, "ID_CAMARA = 3, ID_ENDERECO_ALMOXARIFADO = 33"},
        {105, 2, 3, "ID_CAMARA = NULL, ID_ENDERECO_ALMOXARIFADO = 31"},
        {106, 1, 1, "ID_CAMARA = 3, CANCELADO = 1"},
        {107, 1, 1, "ID_CAMARA = 3, EXPEDIDO = 1"},
        {108, 2, 1, "ID_CAMARA = 6"},
        {109, 1, 1, "ID_CAMARA = 3, CODIGO_ALMOXARIFADO = 50"},
    };
    for (const Caixa& c : caixas) {
        b.caixa(c.id, QStringLiteral("CX%1").arg(c.id), c.produto, 10,
                QStringLiteral("CODIGO_ALMOXARIFADO = 10, DATA_PRODUCAO = TO_DATE('%1/03/2024', 'DD/MM/YYYY'), ")
                        .arg(c.dia)
                    + QLatin1String(c.extras));
        // Gives each box an open stay, copied from its current chamber and address and dated a day
        // ago. The stay takes the box's own id. DATA_SAIDA is not set, and that is what counts as
        // still open.
        b.sql(QStringLiteral(
                  "INSERT INTO ZEFRA_PCP.ENDERECAMENTO_CAIXA (ID_ENDERECAMENTO_CAIXA, ID_LOTE_ENTRADA, "
                  "ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, DATA) SELECT %1, ID_LOTE_ENTRADA, ID_CAMARA, "
                  "ID_ENDERECO_ALMOXARIFADO, SYSDATE - 1 FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = %1")
                  .arg(c.id));
    }
}

// Where each box is: "id:chamber/address" (0 for none).
QString Caixas(BancoPallet& b, const QString& ids = QStringLiteral("101, 102, 103, 104, 105"))
{
    // Box 104 gives "104:3/33", and box 105, which has no chamber, gives "105:0/31". The addresses
    // are ids, not codes. Sorting by id keeps the string comparable with a literal, and the
    // default list leaves out the boxes that must not be listed.
    QStringList s;
    for (const auto& r : b.conexao
                             ->execute(QStringLiteral("SELECT ID_LOTE_ENTRADA, NVL(ID_CAMARA, 0), "
                                                      "NVL(ID_ENDERECO_ALMOXARIFADO, 0) FROM ZEFRA_PCP.LOTE_ENTRADA "
                                                      "WHERE ID_LOTE_ENTRADA IN (%1) ORDER BY 1")
                                           .arg(ids))
                             .rows)
        s << QStringLiteral("%1:%2/%3").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt());
    return s.join(QLatin1Char(' '));
}

// The members are public because the guard cases below are lambdas outside the class that call
// `prepara` on the fixture. The package failures live in a shared instance, so TearDown clears
// them or they would reach the next test.
class Transferencia : public ::testing::Test {
public:
    void SetUp() override { PreparaCaixas(b); }
    void TearDown() override { plantdb::StoredObjects::instance().clearFailures(); }

    // Runs a step as the screen's event handlers would. It returns false when the step was broken
    // off, as the refused checks show, so a refusal does not end the test.
    bool acao(const std::function<void()>& f) { return Guard(f); }
    // Origin chamber 3 (with an address code), listed; destination chamber and address.
    void prepara(double enderecoOrigem, double camaraDestino, double enderecoDestino)
    {
        tela.camara[0] = 3;
        tela.endereco[0] = enderecoOrigem;
        // The list is made from the origin as it stands now, so chamber and address must be set
        // before this call. Changing the origin afterwards makes the list stale.
        acao([&] { t.Localizar(); });
        tela.camara[1] = camaraDestino;
        tela.endereco[1] = enderecoDestino;
        // Both exits share one guarded call: if the chamber's check throws, the address is not
        // checked.
        acao([&] {
            t.SaidaCamara(L::Destino);
            t.SaidaEndereco(L::Destino);
        });
        // Drops what the preparation said, so that a test sees the messages of its own run. The
        // progress log and the queued answers are left alone.
        tela.dlgs.clear();
        tela.faixa.clear();
    }
    // Counts open stays by address id, so the caller passes 61 and not 601.
    int abertos(int endereco)
    {
        return int(
            b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ENDERECAMENTO_CAIXA WHERE DATA_SAIDA IS NULL "
                                    "AND ID_ENDERECO_ALMOXARIFADO = %1")
                         .arg(endereco)));
    }

    BancoPallet b;
    TelaFalsa tela;
    // Holds a reference to `tela`, so it must be declared after it: members are built in order and
    // destroyed in reverse.
    TTransferenciaCaixa t{tela};
};

TEST_F(Transferencia, ListsTheLiveBoxesOfTheChamberAndThoseAtItsAddresses)
{
    // Address 0 means the whole chamber. Box 105 has no chamber of its own and is found through
    // address 301, which belongs to chamber 3.
    prepara(0, 6, 0);
    EXPECT_EQ(tela.grid,
              (QStringList{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103"), QStringLiteral("104"),
                           QStringLiteral("105")}));
    EXPECT_EQ(tela.dCamara[0], QStringLiteral("CAMARA 03"));
    EXPECT_EQ(tela.dEndereco[0], QStringLiteral("-"));
    // With code 303 the list narrows to the boxes at address id 33, which is box 104 alone.
    prepara(303, 6, 0);
    EXPECT_EQ(tela.grid, QStringList{QStringLiteral("104")});
    EXPECT_EQ(tela.dEndereco[0], QStringLiteral("END 303"));
}

// One case: `prepara` brings the screen to its state, `respostas` are the answers to the questions
// asked, and `dlgs` is the full list of dialogs expected, in order.
struct Guarda {
    const char* nome;
    std::function<void(Transferencia&, TelaFalsa&)> prepara;
    std::deque<int> respostas;
    QStringList dlgs;
};

class GuardaTransferencia : public Transferencia, public ::testing::WithParamInterface<Guarda> { };

TEST_P(GuardaTransferencia, StopsBeforeAnyBoxMoves)
{
    GetParam().prepara(*this, tela);
    // Clears the dialogs again, because a case need not go through the fixture's `prepara`.
    tela.dlgs.clear();
    tela.respostas = GetParam().respostas;
    const QString antes = Caixas(b);
    acao([&] { t.Transferir(); });
    QStringList vistos;
    // The confirmation quotes the chambers' codes and names, which differ between cases, so it is
    // reduced to "?". The other texts are compared word for word.
    for (const QString& d : tela.dlgs)
        vistos << (d.startsWith(QStringLiteral("Todas as caixas")) ? QStringLiteral("?") : d);
    EXPECT_EQ(vistos, GetParam().dlgs);
    EXPECT_EQ(Caixas(b), antes);
    EXPECT_FALSE(b.banco->inTransaction());
}

const QString kAtualize = QString::fromUtf8("Atenção Atualize as caixas, clicando em Localizar!");

// Together the cases fix the order of the guards: the list must be current, then not empty, then
// the user is asked, and the chambers are compared after a Yes. A move from 3 to 3 therefore still
// asks first, and a No ends it without the complaint about equal chambers.
INSTANTIATE_TEST_SUITE_P(
    Guardas, GuardaTransferencia,
    ::testing::Values(
        Guarda{"NotListed", [](Transferencia&, TelaFalsa& tela) { tela.camara[0] = 3; }, {}, {kAtualize}},
        Guarda{"OriginChangedAfterTheList",
               [](Transferencia& f, TelaFalsa& tela) {
                   f.prepara(0, 6, 0);
                   // Chamber 3 was listed and the origin now says 6, so a run would move boxes
                   // other than those the user saw.
                   tela.camara[0] = 6;
               },
               {},
               {kAtualize}},
        Guarda{"NothingListed",
               [](Transferencia& f, TelaFalsa&) { f.prepara(302, 6, 0); },
               {},
               {QString::fromUtf8("Não possui Caixas nesta Câmara para ser Transferida!")}},
        Guarda{"No", [](Transferencia& f, TelaFalsa&) { f.prepara(0, 6, 0); }, {MsgNo}, {QStringLiteral("?")}},
        Guarda{"NoDestination",
               [](Transferencia& f, TelaFalsa&) { f.prepara(0, 0, 0); },
               {MsgYes},
               {QStringLiteral("?"), QString::fromUtf8("É necessário informar as Câmaras de Origem e de Destino! ")}},
        Guarda{"SameChamberAfterYes",
               [](Transferencia& f, TelaFalsa&) { f.prepara(0, 3, 0); },
               {MsgYes},
               {QStringLiteral("?"), QString::fromUtf8("A Câmara de Origem não pode ser igual a de Destino! ")}},
        Guarda{"SameChamberAnsweredNo",
               [](Transferencia& f, TelaFalsa&) { f.prepara(0, 3, 0); },
               {MsgNo},
               {QStringLiteral("?")}}),
    [](const ::testing::TestParamInfo<Guarda>& i) { return std::string(i.param.nome); });

TEST_F(Transferencia, EveryBoxGoesToTheDestinationAddress)
{
    // The destination is given by its code, 601, and the boxes end with its id, 61.
    prepara(0, 6, 601);
    acao([&] { t.Transferir(); });
    ASSERT_EQ(tela.dlgs.size(), 1);
    EXPECT_EQ(tela.dlgs[0],
              QString::fromUtf8("Todas as caixas da Câmara 3 - CAMARA 03 serão transferidas para a Câmara 6 "
                                "- CAMARA 06! Deseja continuar?"));
    EXPECT_EQ(Caixas(b), QStringLiteral("101:6/61 102:6/61 103:6/61 104:6/61 105:6/61"));
    // The five moved boxes have open stays at 61. The next count rules out a second open stay left
    // at an old address, since that would give more than five.
    EXPECT_EQ(abertos(61), 5);
    // Each box's stay at its old address ended; one open stay per box.
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ENDERECAMENTO_CAIXA WHERE DATA_SAIDA IS NULL AND "
                                      "ID_LOTE_ENTRADA BETWEEN 101 AND 105")),
              5);
    EXPECT_EQ(tela.progresso.first(), QStringLiteral("inicia 5"));
    // Index 0 holds "inicia 5", so index 5 is the report of the fifth box.
    EXPECT_EQ(tela.progresso[5], QStringLiteral("Transferindo 5 de 5"));
    EXPECT_EQ(tela.progresso.last(), QStringLiteral("termina"));
    EXPECT_TRUE(tela.grid.isEmpty()); // listed again: the chamber is empty now
    EXPECT_FALSE(b.banco->inTransaction());
}

TEST_F(Transferencia, WithoutDestinationAddressTheBoxesGoToNoneAndEveryAddressIsChecked)
{
    prepara(0, 6, 0);
    acao([&] { t.Transferir(); });
    // With no destination address the old ones are cleared too: box 104 goes from 3/33 to 6/0. Box
    // 108 is of another product but rests at no address in chamber 6, so no mixing rule stops this
    // run.
    EXPECT_EQ(Caixas(b), QStringLiteral("101:6/0 102:6/0 103:6/0 104:6/0 105:6/0"));
    EXPECT_TRUE(tela.faixa.isEmpty());

    // Box 108 now rests at 602, which does not mix: with no address chosen, the first box of
    // another product stops the run.
    b.sql(QStringLiteral(
        "UPDATE ZEFRA_PCP.ENDERECAMENTO_CAIXA SET ID_ENDERECO_ALMOXARIFADO = 62 WHERE ID_LOTE_ENTRADA = 108"));
    // Puts two boxes of product 1 back in chamber 3 so that there is something to list. Boxes 103
    // to 105 stay in chamber 6.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_CAMARA = 3 WHERE ID_LOTE_ENTRADA IN (101, 102)"));
    prepara(0, 6, 0);
    acao([&] { t.Transferir(); });
    // The one box counted is 108, of product 2. The refusal comes at box 101, so neither 101 nor
    // 102 moves.
    EXPECT_EQ(tela.faixa,
              QStringList{QString::fromUtf8("Já existem 1 Caixas/Peças do Produto 222 - PRODUTO 222 "
                                            "endereçadas neste endereço, e não é permitido misturar Produtos! "
                                            "Por favor, verifique!")});
    EXPECT_EQ(Caixas(b, QStringLiteral("101, 102")), QStringLiteral("101:3/0 102:3/0"));
}

TEST_F(Transferencia, MixingRefusedAtTheThirdBoxKeepsTheFirstTwoMoved)
{
    prepara(0, 6, 602);
    acao([&] { t.Transferir(); });
    // Boxes 101 and 102 are of product 1 and enter the empty address 602. Box 103 is of product 2
    // and is refused there, and the run ends without trying 104 and 105. The notice therefore
    // counts 2 boxes of product 111.
    EXPECT_EQ(Caixas(b), QStringLiteral("101:6/62 102:6/62 103:3/0 104:3/33 105:0/31"));
    EXPECT_EQ(tela.faixa,
              QStringList{QString::fromUtf8("Já existem 2 Caixas/Peças do Produto 111 - PRODUTO 111 "
                                            "endereçadas neste endereço, e não é permitido misturar Produtos! "
                                            "Por favor, verifique!")});
    // The first two moves were settled before the notice was shown.
    EXPECT_FALSE(tela.emTransacao);
    // A box is announced before its mixing check, so the third appears in the log although it was
    // refused.
    EXPECT_TRUE(tela.progresso.contains(QStringLiteral("Transferindo 3 de 5")));
    EXPECT_FALSE(tela.progresso.contains(QStringLiteral("Transferindo 4 de 5")));
    // The list is read again after a stopped run and shows what is still in the origin.
    EXPECT_EQ(tela.grid, (QStringList{QStringLiteral("103"), QStringLiteral("104"), QStringLiteral("105")}));
    EXPECT_FALSE(b.banco->inTransaction());
}

TEST_F(Transferencia, FailingPackageRollsTheWholeRunBack)
{
    prepara(0, 6, 601);
    // Makes the stored procedure that moves a box fail with this text, as a database error would.
    // The failure stays set until TearDown clears it.
    plantdb::StoredObjects::instance().failWith(QStringLiteral(
                                                    "ZEFRA_PCP.PKG_ENDERECAMENTO_CAIXA.TRANSFERIR_CAIXA_CAMARA_END"),
                                                QStringLiteral("ORA-20999: falhou"));
    const QString antes = Caixas(b);
    QString erro;
    try {
        // Called without `acao`, so that the exception reaches this test and its text can be
        // compared. If nothing were thrown, `erro` would stay empty and the comparison would fail.
        t.Transferir();
    } catch (...) {
        erro = ExceptionText(std::current_exception());
    }
    EXPECT_EQ(erro, QStringLiteral("ORA-20999: falhou"));
    EXPECT_EQ(Caixas(b), antes);
    // The progress display is closed on the failing path too. Otherwise the screen would stay as
    // if a run were going on.
    EXPECT_EQ(tela.progresso.last(), QStringLiteral("termina"));
    EXPECT_FALSE(b.banco->inTransaction());
    // The running flag has to be reset after an error, or later clicks would be ignored.
    EXPECT_FALSE(t.Transferindo());
}

TEST_F(Transferencia, SecondClickDuringTheRunDoesNothing)
{
    prepara(0, 6, 601);
    int cliques = 0;
    // Calls Transferir again from inside the run, once for each box reported. A nested call has to
    // return at once, without asking and without moving a box: five calls, one confirmation, and
    // the usual result.
    tela.noProgresso = [&] {
        ++cliques;
        t.Transferir();
    };
    acao([&] { t.Transferir(); });
    EXPECT_EQ(cliques, 5);
    EXPECT_EQ(tela.dlgs.size(), 1); // the one confirmation
    EXPECT_EQ(Caixas(b), QStringLiteral("101:6/61 102:6/61 103:6/61 104:6/61 105:6/61"));
}

TEST_F(Transferencia, DestinationChecks)
{
    // An inactive chamber is refused with the same message as one that does not exist, and the
    // field goes back to 0.
    tela.camara[1] = 7; // inactive
    EXPECT_FALSE(acao([&] { t.SaidaCamara(L::Destino); }));
    EXPECT_EQ(tela.dlgs, QStringList{QString::fromUtf8("Câmara de Destino Inexistente! ")});
    EXPECT_EQ(tela.camara[1], 0);
    tela.camara[0] = 99;
    EXPECT_FALSE(acao([&] { t.SaidaCamara(L::Origem); }));
    EXPECT_EQ(tela.dlgs.last(), QString::fromUtf8("Câmara de Origem Inexistente! "));

    tela.camara[1] = 6;
    acao([&] { t.SaidaCamara(L::Destino); });
    // Address 301 exists but belongs to chamber 3, so it is not found for chamber 6.
    tela.endereco[1] = 301; // an address of another chamber
    EXPECT_FALSE(acao([&] { t.SaidaEndereco(L::Destino); }));
    EXPECT_EQ(tela.dlgs.last(), QString::fromUtf8("Endereço não localizado para a Câmara Informada!"));
    EXPECT_EQ(tela.dEndereco[1], QStringLiteral("-"));

    tela.endereco[1] = 601;
    acao([&] { t.SaidaEndereco(L::Destino); });
    // A valid id has to be held first; otherwise the 0 expected after the blocked address would
    // prove nothing.
    ASSERT_EQ(t.IdEndereco(L::Destino), 61);
    tela.endereco[1] = 603;
    EXPECT_FALSE(acao([&] { t.SaidaEndereco(L::Destino); }));
    // A blocked address is reported through the notice and not through a dialog. It also clears
    // both the id and the typed code, so the earlier 61 cannot be used by mistake.
    EXPECT_EQ(tela.faixa,
              QStringList{QString::fromUtf8("Endereço não pode ser utilizado porque ele está bloqueado pelo "
                                            "Motivo: \"PISO\" ! Por favor, verifique!")});
    EXPECT_EQ(t.IdEndereco(L::Destino), 0);
    EXPECT_EQ(tela.endereco[1], 0);

    tela.dlgs.clear();
    // An empty origin chamber passes its own exit silently. The complaint comes when an address is
    // searched without it, which is why a single message is expected after both actions.
    tela.camara[0] = 0;
    acao([&] { t.SaidaCamara(L::Origem); });
    acao([&] { t.PesquisaEndereco(L::Origem); });
    EXPECT_EQ(tela.dlgs, QStringList{QString::fromUtf8("É Necessário Informar a Câmara de Origem!")});
}

class TelaTransferencia : public StationFixture {
protected:
    BancoPallet b;
    FaixaMensagem faixa;
};

TEST_F(TelaTransferencia, F12OnThePalletScreenOpensItAndItsButtonsMoveTheBoxes)
{
    PreparaCaixas(b);
    // F12 reaches the transfer screen through this registration, so it has to come before the key
    // press. The test undoes it at its end.
    RegistraDialogosEnderecamento();
    TF_Pallet* pallet = CriarF_Pallet(nullptr);
    guitest::showAndActivate(pallet);
    bool viu = false;
    // Armed before F12 because the screen is modal; everything inside runs while the key press is
    // being handled.
    guitest::ModalAnswer resposta([&](QWidget* w) {
        auto* tela = qobject_cast<TF_EnderecamentoCaixaTransferencia*>(w);
        ASSERT_NE(tela, nullptr);
        viu = true;
        EXPECT_EQ(tela->windowTitle(), QString::fromUtf8("Transferir de Câmara"));
        tela->setCodigoCamara(L::Origem, 3);
        guitest::clickButton(tela, QStringLiteral("btnLocalizar"));
        EXPECT_EQ(tela->Label3->text(), QStringLiteral("CAMARA 03"));
        tela->setCodigoCamara(L::Destino, 6);
        // Setting the code from the program does not look the chamber up, so the check made on
        // leaving the field is called directly.
        tela->Transferencia().SaidaCamara(L::Destino);
        guitest::clickButton(tela, QStringLiteral("SpeedButton1"));
        // After the run the bar is back at 0, the destination's name is cleared and the button can
        // be used again, so the screen is ready for another transfer.
        EXPECT_EQ(tela->pgrTranferencia->value(), 0);
        EXPECT_TRUE(tela->lblCamara->text().isEmpty());
        EXPECT_TRUE(tela->SpeedButton1->isEnabled());
        tela->Close();
    });
    guitest::pressKey(pallet, Qt::Key_F12);
    EXPECT_TRUE(QTest::qWaitFor([&] { return resposta.answered(); }, 60000));
    EXPECT_TRUE(viu);
    // No destination address was given, so the boxes end in chamber 6 at no address, as in the run
    // with the recording screen.
    EXPECT_EQ(Caixas(b), QStringLiteral("101:6/0 102:6/0 103:6/0 104:6/0 105:6/0"));
    EXPECT_EQ(messages.calls().size(), 1u); // the confirmation
    // The screen is deleted before its dialogs are unregistered, and both registrations are
    // emptied so that later tests start without them.
    delete F_Pallet.data();
    RegistraSatelitePallet(TSatelitePallet::Enderecar, {});
    RegistraSatelitePallet(TSatelitePallet::Transferir, {});
}

} // namespace
