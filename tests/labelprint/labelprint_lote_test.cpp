// The production lot on the production-exit screen, in-process on the stand-in: the lot found
// for the order item or the user's list, its effects, and the lot button with the release
// login (a real second connection as SUPERVISOR or OPERADOR) and the lot dialog.

#include "ImpressaoFixture.h"
#include "support/RoteiroModal.h"

#include "frame/KeyDispatcher.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "labelprint/LoteProducao.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasAlteraLote.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_LoginLiberacaoPesagemDesossa.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

const QString kSupervisor = QStringLiteral("SUPERVISOR");
const QString kOperador = QStringLiteral("OPERADOR");

// What the dialogs of one press of the lot button showed, in order.
struct Vistos {
    QStringList dialogos; // "login", "lote", or the strip's text
};

// Fixture of the lot tests. It has two kinds of helpers: those that bring the screen into a state
// (direitos, emProducao, produto) and those that build the answer to one dialog (login,
// loteDialogo, faixa). pressionaLote plays such answers in order during one press of the button,
// and vistos keeps what they saw.
class LoteTela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"));
        // Two users who can log in (each password costs a slow hash: once per program).
        static const QString hashSupervisor = plantdb::hashPassword(QStringLiteral("supervisor"));
        static const QString hashOperador = plantdb::hashPassword(QStringLiteral("operador"));
        // The release login proves a password on a connection of its own, so the users must exist
        // in the settings table, under the prefix followed by the user's name.
        for (const auto& [usuario, hash] : {std::pair{kSupervisor, hashSupervisor}, std::pair{kOperador, hashOperador}})
            sql(QStringLiteral("INSERT INTO plantdb_settings (NAME, VALUE) VALUES (:N, :V)"),
                {{QStringLiteral("N"), plantdb::BindType::Text, QStringLiteral("USER_PASSWORD_HASH.") + usuario},
                 {QStringLiteral("V"), plantdb::BindType::Text, hash}});
        // Both users can prove a password and differ in the right to change the lot, 1 here and 0
        // for OPERADOR below, so a different outcome can come from the right alone.
        sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_ALTERAR_LOTE_IMP_EQTA) "
                           "VALUES (2, 'SUPERVISOR', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, PERMITE_ALTERAR_LOTE_IMP_EQTA) "
                           "VALUES (3, 'OPERADOR', 0)"));
        // Product 10001 in order 1 (programmed today), whose item carries lot 500; ZEFRA may
        // also box under 501; 502 is the supervisor's only. Their ids come after the user's
        // first lot, 9900, which the list gives before a product is named.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE), ORIGEM = 'D'"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                           "VALUES (1, 10001, 'PICANHA')"));
        // A lot has an id and a number: 9910 is the id, which the screen keeps in parametro_lote,
        // and 500 is the number shown in Label22. Tests that compare both check that the two move
        // together.
        loteProducao(9910, QStringLiteral("500"));
        loteProducao(9920, QStringLiteral("501"));
        // Lot 502 exists but belongs to another user, which lets a test tell a lot that is not the
        // user's from a number that does not exist at all.
        loteProducao(9930, QStringLiteral("502"), QStringLiteral("P"), QStringLiteral("PR"), kSupervisor);
        // Item 11 ties product 10001 to order 1 and carries lot id 9910. produto() and the test of
        // the definitive lot rely on these numbers.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, QUANTIDADE_PRODUZIR, ID_PARAMETRO_LOTE) VALUES (11, 1, 1, 'A', 100, 9910)"));
    }
    void TearDown() override
    {
        // Some tests delete the login themselves at the end of each round of a loop; the pointer
        // is null then and this delete does nothing.
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }

    void direitos(int permite, int solicitaSenha)
    {
        // Sets the rights of the database user alone; those of the two release users stay as SetUp
        // wrote them. With permite 1 and solicitaSenha 1 the button asks for the release login
        // before the lot dialog.
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_LOTE_IMP_EQTA = %1, "
                           "SOLICITA_SENHA_ALTERA_LOTE = %2 WHERE USERNAME = 'ZEFRA'")
                .arg(permite)
                .arg(solicitaSenha));
    }

    // The screen after F1 (the user's lot 9900 of the list in force).
    TF_ImpressaoEtiquetas* emProducao()
    {
        TF_ImpressaoEtiquetas* t = mostraTela();
        guitest::pressKey(t, Qt::Key_F1);
        return t;
    }

    // Product 10001 of order 1 named, as the product road leaves the details; its item's lot
    // found.
    void produto(TF_ImpressaoEtiquetas* t,
                 const QString& colunas = QStringLiteral("0 PERMITE_PESO_PADRAO, 'A' TIPO_PESO_PADRAO"))
    {
        // The query of the details is closed and given a short statement with fixed weights, so
        // that the test does not depend on the tables behind the full product search. The last
        // columns come from the caller, who can switch the standard weight on that way.
        t->Q_DetalhesProduto.close();
        t->Q_DetalhesProduto.setSql(
            QStringLiteral(
                "SELECT P.CODIGO_PRODUTO, P.SEQUENCIAL_PRODUTO, I.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, 'X' OPERACAO, "
                "NULL ID_ORDEM_VENDA, 10 PESO_BRUTO, 9.5 PESO_LIQUIDO, 0 LOTE_ABATE_ETIQUETA, 0 EXIGE_ETIQUETA_INTERNA, %1"
                "  FROM ZEFRA_VEN.PRODUTO P, ZEFRA_PCP.ITEM_TABELA_PCP I"
                " WHERE I.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"
                "   AND I.ID_TABELA_PCP = :ORDEM_PRODUCAO AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"
                "   AND :ORIGEM IS NOT NULL")
                .arg(colunas));
        // The steps build on one another: the code is put where the screen expects it, the order
        // is located, the details are reopened for order 1 and item 11, and BuscaLote then finds
        // the lot of that item. Searching earlier would give the lot for no product.
        t->Edit2->setText(QStringLiteral("10001"));
        t->codigo_produto_new = QStringLiteral("10001");
        t->Passos.LocalizaOrdemProducao(QStringLiteral("10001"));
        t->ReabreDetalhesProduto(1, 11, QStringLiteral("10001"));
        t->Passos.BuscaLote();
    }

    // ----- the answers of the dialogs the lot button opens; each records what it saw -----
    RoteiroModal::Acao login(const QString& usuario, const QString& senha)
    {
        return acao::Com<TF_LoginLiberacaoPesagemDesossa>([this, usuario, senha](TF_LoginLiberacaoPesagemDesossa* d) {
            vistos.dialogos << QStringLiteral("login");
            EXPECT_EQ(d->Edit1->text(), kUsuario) << "the database user is offered";
            // An empty user stands for pressing Cancel; with a user, both fields are filled before
            // OK.
            if (usuario.isEmpty()) {
                d->SpeedButton1->click();
                return;
            }
            d->Edit1->setText(usuario);
            d->Edit2->setText(senha);
            d->SpeedButton2->click();
        });
    }
    // The lot dialog: each number typed and OK, then Cancel unless the last was taken.
    RoteiroModal::Acao loteDialogo(const QString& numero, bool definitivo = false, bool cancela = false)
    {
        return acao::Com<TF_ImpressaoEtiquetasAlteraLote>(
            [this, numero, definitivo, cancela](TF_ImpressaoEtiquetasAlteraLote* d) {
                vistos.dialogos << QStringLiteral("lote");
                // The number and the definitive mark have to be set before the button is clicked,
                // because the click closes the dialog when the lot is accepted.
                d->Edit1->setText(numero);
                d->CheckBox1->setChecked(definitivo);
                if (cancela)
                    d->SpeedButton1->click();
                else
                    d->SpeedButton2->click();
            });
    }
    RoteiroModal::Acao faixa()
    {
        return acao::Com<TF_ImpressaoEtiquetasMensagem>([this](TF_ImpressaoEtiquetasMensagem* m) {
            // The strip puts its text in one of two places, so the caption of the panel is taken
            // when the label is empty.
            vistos.dialogos << (m->Label1->text().isEmpty() ? m->Panel1->caption() : m->Label1->text());
            m->SpeedButton1->click();
        });
    }

    // Presses the lot button with the dialogs answered in order.
    void pressionaLote(TF_ImpressaoEtiquetas* t, const std::vector<RoteiroModal::Acao>& acoes)
    {
        // Emptied at each press, so that the list compared afterwards holds the dialogs of this
        // press and not those of an earlier one in the same test.
        vistos = {};
        // The script must exist before the key is sent: the key press comes back only after the
        // dialogs it opened are closed. The checks below then catch both directions, an expected
        // dialog that never came and an extra one nobody had planned.
        RoteiroModal roteiro;
        for (const auto& a : acoes)
            roteiro.depois(a);
        guitest::pressKey(t, Qt::Key_F9, Qt::AltModifier);
        EXPECT_TRUE(roteiro.terminou()) << "dialogs left unanswered";
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    }

    // Looks at the colour for WindowText, on labels and on the button alike.
    static bool Vermelho(QWidget* w) { return w->palette().color(QPalette::WindowText) == QColor(Qt::red); }

    Vistos vistos;
};

TEST_F(LoteTela, TheOrderItemsLotOrTheUsersListOrTheMessageWhenNone)
{
    // Before a product is named only 9900 is in the user's list.
    sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_LOTE_USUARIO WHERE ID_PARAMETRO_LOTE IN (9910, 9920)"));
    // F1 already runs a search for the lot, with no product named. The two other lots were taken
    // from the user above, which leaves 9900 as the one possible answer.
    TF_ImpressaoEtiquetas* t = emProducao();
    EXPECT_EQ(t->Label22->text(), QStringLiteral("9900")) << "no product yet: the user's lot for the origin";
    EXPECT_EQ(t->Label16->text(), QStringLiteral("LOTE 9900"));
    EXPECT_DOUBLE_EQ(t->parametro_lote, 9900);
    EXPECT_FALSE(Vermelho(t->Label22));

    // The item names lot 9910, but the search also wants it in the user's list, so the row deleted
    // above is put back before the product is named.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE_USUARIO (ID_PARAMETRO_LOTE, USUARIO) VALUES (9910, 'ZEFRA')"));
    produto(t);
    EXPECT_EQ(t->Label22->text(), QStringLiteral("500")) << "the order item's lot";
    EXPECT_DOUBLE_EQ(t->parametro_lote, 9910);
    EXPECT_EQ(t->operacao_lote, QStringLiteral("PR"));

    // Without a lot of the user's for the item, the strip says so and no lot is shown (though
    // 9900 is still in the user's list).
    sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_LOTE_USUARIO WHERE ID_PARAMETRO_LOTE = 9910"));
    vistos = {};
    {
        // The inner block ends the script before the results are compared. BuscaLote is called
        // directly here, and the strip it shows would wait for an answer without the script.
        RoteiroModal roteiro;
        roteiro.depois(faixa());
        t->Passos.BuscaLote();
        EXPECT_TRUE(roteiro.terminou());
    }
    EXPECT_EQ(vistos.dialogos, QStringList{TLoteProducao::TextoLoteNaoCadastrado()});
    EXPECT_TRUE(t->Label22->text().isEmpty());
}

TEST_F(LoteTela, AReclassificationLotMarksTheScreenAndALeftoverLotTakesAwayTheAutomaticStandardWeight)
{
    // The user must be allowed to use the standard weight. Otherwise the box would stay unticked
    // in the first two cases as well and the leftover case would prove nothing.
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1 WHERE USERNAME = 'ZEFRA'"));
    struct Caso {
        const char* nome;
        const char* operacao;
        int sobra;
        bool reclassifica;
        bool pesoPadrao;
    };
    // The operation alone decides the reclassification mark and the leftover flag alone decides
    // the standard weight: RC with 0 keeps the tick, PR with 1 loses it and sets no mark.
    const Caso casos[] = {
        {"production lot", "PR", 0, false, true},
        {"reclassification lot", "RC", 0, true, true},
        {"leftover lot", "PR", 1, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The lot is changed before the screen is built, so that the search started by produto()
        // reads the new values.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_LOTE SET OPERACAO = '%1', SOBRA_PRODUCAO = %2 "
                           "WHERE ID_PARAMETRO_LOTE = 9910")
                .arg(QLatin1String(c.operacao))
                .arg(c.sobra));
        TF_ImpressaoEtiquetas* t = emProducao();
        // A product whose standard weight is applied by itself.
        produto(t, QStringLiteral("1 PERMITE_PESO_PADRAO, 'A' TIPO_PESO_PADRAO"));
        EXPECT_EQ(t->Label22->text(), QStringLiteral("500"));
        EXPECT_EQ(t->reclassifica, c.reclassifica);
        EXPECT_DOUBLE_EQ(t->loteSobra, c.sobra);
        EXPECT_EQ(t->CheckBox5->isChecked(), c.pesoPadrao);
        // The next round needs a screen that has not been started yet, and deleting the login
        // clears the way for it.
        delete F_ImpressaoEtiquetasLogin.data();
    }
}

// One press of the lot button by the rights of the database user (ZEFRA) and the release login.
TEST_F(LoteTela, TheLotButtonByTheRightsAndTheReleaseLogin)
{
    // States of the ZEFRA employee row when the button is pressed: deleted, without the right,
    // with it, and with it but asking for the release login.
    enum Funcionario { SemLinha, Direito0, Direito1, Direito1ComSenha };
    struct Caso {
        const char* nome;
        Funcionario funcionario;
        QString usuario; // the release login ("" = cancelled)
        QString senha;
        QStringList dialogos;
        bool trocou; // to 501
    };
    const QString login = QStringLiteral("login");
    const QString lote = QStringLiteral("lote");
    // The dialogos list serves twice, as the script of answers and as the expected result. An
    // entry that is neither "login" nor "lote" is the text of a strip. The refusal names the user
    // whose right was tested, so it is ZEFRA without a release login and OPERADOR after one.
    const std::vector<Caso> casos = {
        {"no employee row: nothing", SemLinha, {}, {}, {}, false},
        {"no right: the refusal names the database user",
         Direito0,
         {},
         {},
         {TLoteProducao::TextoSemPermissao(kUsuario)},
         false},
        {"right, no password asked", Direito1, {}, {}, {lote}, true},
        {"release login cancelled", Direito1ComSenha, {}, {}, {login}, false},
        {"wrong password: silently nothing", Direito1ComSenha, kSupervisor, QStringLiteral("errada"), {login}, false},
        {"proven without the right",
         Direito1ComSenha,
         kOperador,
         QStringLiteral("operador"),
         {login, TLoteProducao::TextoSemPermissao(kOperador)},
         false},
        {"proven with the right", Direito1ComSenha, kSupervisor, QStringLiteral("supervisor"), {login, lote}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // (The login needs the employee row to offer the line: it goes after F1.)
        sql(QStringLiteral("DELETE FROM ZEFRA_RH.FUNCIONARIO WHERE USERNAME = 'ZEFRA'"));
        // Rebuilding the row gives the case deleted just before it a user again and clears the
        // flags left by the previous round; direitos then sets the two that matter, for instance 1
        // and 1 for Direito1ComSenha.
        sql(QStringLiteral("INSERT INTO ZEFRA_RH.FUNCIONARIO (ID_FUNCIONARIO, USERNAME, IMPRIMIR_ETIQUETA_DESOSSA) "
                           "VALUES (1, 'ZEFRA', 1)"));
        direitos(c.funcionario == Direito0 ? 0 : 1, c.funcionario == Direito1ComSenha ? 1 : 0);
        TF_ImpressaoEtiquetas* t = emProducao();
        if (c.funcionario == SemLinha)
            sql(QStringLiteral("DELETE FROM ZEFRA_RH.FUNCIONARIO WHERE USERNAME = 'ZEFRA'"));
        // The lot before the press is kept because the refused cases must leave exactly this one.
        // It must not be 501 already, or a change could not be told from no change.
        const QString antes = t->Label22->text();
        ASSERT_NE(antes, QStringLiteral("501"));
        std::vector<RoteiroModal::Acao> acoes;
        // The local names login and lote hide the helper of the same name, hence this->login in
        // the call.
        for (const QString& d : c.dialogos)
            acoes.push_back(d == login      ? this->login(c.usuario, c.senha)
                                : d == lote ? loteDialogo(QStringLiteral("501"))
                                            : faixa());
        pressionaLote(t, acoes);
        EXPECT_EQ(vistos.dialogos, c.dialogos);
        EXPECT_EQ(t->Label22->text(), c.trocou ? QStringLiteral("501") : antes);
        // A change of lot shows in four places that must agree: the number, the flag for a lot
        // chosen by the user, the red colour and the legend of the button, which then offers the
        // way back.
        const bool trocou = c.trocou;
        EXPECT_EQ(t->gerandoCaixaEmLoteEspecificadoPeloUsuario, trocou);
        EXPECT_EQ(Vermelho(t->Label22), trocou);
        EXPECT_EQ(t->B_Lote->text(), trocou ? TLoteProducao::LegendaVoltarLote() : QStringLiteral("<Alt+F9>&Lote"));
        EXPECT_EQ(F_LoginLiberacaoPesagemDesossa, nullptr) << "released";
        EXPECT_EQ(F_ImpressaoEtiquetasAlteraLote, nullptr) << "released";
        EXPECT_TRUE(t->pesagemAtiva) << "weighing resumes";
        delete F_ImpressaoEtiquetasLogin.data();
    }
}

TEST_F(LoteTela, TheLotDialogRefusesOkUntilTheLotIsTheUsersAndCancelChangesNothing)
{
    direitos(1, 0);
    TF_ImpressaoEtiquetas* t = emProducao();
    const QString antes = t->Label22->text();
    const double loteAntes = t->parametro_lote;
    ASSERT_NE(antes, QStringLiteral("501"));
    int aberto = 0;
    QString vazio;
    // The first step handles the lot dialog and is still running while its OK clicks open the
    // strips. These nested dialogs are answered by the three steps that follow, one for each
    // refused number.
    RoteiroModal roteiro;
    roteiro
        .depois([&](QWidget* w) {
            auto* d = qobject_cast<TF_ImpressaoEtiquetasAlteraLote*>(w);
            ASSERT_NE(d, nullptr);
            EXPECT_FALSE(t->pesagemAtiva) << "no weighing while the dialog is up";
            // Each refusal leaves the dialog up; the strips are answered in between.
            for (const char* numero : {"999", "502", ""}) {
                d->Edit1->setText(QString::fromLatin1(numero));
                d->SpeedButton2->click();
                aberto += d->isVisible();
            }
            vazio = d->Edit1->text();
            // A valid lot, then Cancel: the screen keeps its own.
            d->Edit1->setText(QStringLiteral("501"));
            // Leaving the field is what looks the lot up and fills the description. It is run by
            // hand so that the dialog holds a valid lot at the moment Cancel is pressed.
            RunExitHandler(d->Edit1);
            EXPECT_EQ(d->Label16->text(), QStringLiteral("LOTE 501"));
            d->SpeedButton1->click();
        })
        .depois(faixa())
        .depois(faixa())
        .depois(faixa());
    vistos = {};
    // The key is sent directly and not through pressionaLote, which would start a second script
    // beside the one prepared above.
    guitest::pressKey(t, Qt::Key_F9, Qt::AltModifier);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(aberto, 3);
    EXPECT_EQ(vazio, QStringLiteral("0")) << "an empty number is taken as 0";
    EXPECT_EQ(vistos.dialogos, QStringList(3, TF_ImpressaoEtiquetasAlteraLote::TextoLoteInvalido()));
    // The screen must still show the values read before the dialog, even though a valid lot stood
    // in it when it was cancelled.
    EXPECT_EQ(t->Label22->text(), antes);
    EXPECT_EQ(t->Label16->text(), QStringLiteral("LOTE ") + antes);
    EXPECT_DOUBLE_EQ(t->parametro_lote, loteAntes);
    EXPECT_FALSE(t->gerandoCaixaEmLoteEspecificadoPeloUsuario);
    EXPECT_FALSE(Vermelho(t->Label22));
    EXPECT_EQ(F_ImpressaoEtiquetasAlteraLote, nullptr);
}

TEST_F(LoteTela, TheButtonTogglesBackToTheOrdersLot)
{
    direitos(1, 0);
    TF_ImpressaoEtiquetas* t = emProducao();
    produto(t);
    ASSERT_EQ(t->Label22->text(), QStringLiteral("500"));

    pressionaLote(t, {loteDialogo(QStringLiteral("501"))});
    EXPECT_EQ(t->Label22->text(), QStringLiteral("501"));
    EXPECT_DOUBLE_EQ(t->parametro_lote, 9920);
    EXPECT_EQ(t->B_Lote->text(), TLoteProducao::LegendaVoltarLote());
    EXPECT_TRUE(Vermelho(t->Label16));
    EXPECT_TRUE(Vermelho(t->B_Lote));
    // The next product identification keeps the user's lot, only repainted.
    t->Passos.BuscaLote();
    EXPECT_EQ(t->Label22->text(), QStringLiteral("501"));

    // The empty script is part of the test: going back asks nothing, and any dialog would be
    // counted as unexpected.
    pressionaLote(t, {});
    EXPECT_EQ(t->Label22->text(), QStringLiteral("500"));
    EXPECT_DOUBLE_EQ(t->parametro_lote, 9910);
    EXPECT_EQ(t->B_Lote->text(), TLoteProducao::LegendaLote());
    EXPECT_FALSE(Vermelho(t->Label22));
    // The button returns to its own dark blue, read from the colour for button text, whereas
    // Vermelho reads the one for window text.
    EXPECT_EQ(t->B_Lote->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
}

TEST_F(LoteTela, ADefinitiveLotIsWrittenIntoTheOrderItemOnlyOnceAnOrderWasFound)
{
    direitos(1, 0);
    // Reads the item from the table and not from the screen, since the test is about what was
    // written.
    const auto loteDoItem = [this] {
        return valor(QStringLiteral(
                         "SELECT ID_PARAMETRO_LOTE FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = 11"))
            .toInt();
    };
    TF_ImpressaoEtiquetas* t = emProducao();
    // The dialog accepts the lot, but no product has been named and so there is no order item to
    // write to. The strip says so, the item keeps 9910 and the screen does not switch to the lot
    // either.
    pressionaLote(t, {loteDialogo(QStringLiteral("501"), true), faixa()});
    EXPECT_EQ(vistos.dialogos, (QStringList{QStringLiteral("lote"), TLoteProducao::TextoDefinitivoSemOrdem()}));
    EXPECT_EQ(loteDoItem(), 9910);
    EXPECT_FALSE(t->gerandoCaixaEmLoteEspecificadoPeloUsuario);

    produto(t);
    // The same answer now finds item 11 and writes 9920 into it. Lot 501 has become the order's
    // own, so it does not count as chosen by the user and the button keeps its normal legend.
    pressionaLote(t, {loteDialogo(QStringLiteral("501"), true)});
    EXPECT_EQ(loteDoItem(), 9920);
    EXPECT_EQ(t->Label22->text(), QStringLiteral("501"));
    EXPECT_FALSE(t->gerandoCaixaEmLoteEspecificadoPeloUsuario) << "the order's lot, blue";
    EXPECT_FALSE(Vermelho(t->Label22));
    EXPECT_EQ(t->B_Lote->text(), QStringLiteral("<Alt+F9>&Lote"));
}

TEST_F(LoteTela, TheLotSearchQuotesTheScreensValues)
{
    // The dialog is built directly with company 1, origin P and operation PR, which must all turn
    // up in the statement. The quote in O'NEIL has to come out doubled, or it would end the
    // literal early. The text is compared in full, spaces included.
    TF_ImpressaoEtiquetasAlteraLote d(nullptr, 1, QStringLiteral("P"), QStringLiteral("PR"));
    EXPECT_EQ(d.SqlPesquisa(QStringLiteral("O'NEIL")),
              QString::fromUtf8(
                  "select t.Numero_Lote \"Número do Lote\", T.DESCRICAO \"Descrição\" from "
                  "zefra_pcp.parametro_lote t, zefra_pcp.parametro_lote_usuario u  WHERE T.CODIGO_EMPRESA = 1 "
                  "AND t.Origem = 'P' AND t.operacao = 'PR' AND t.id_parametro_lote = u.id_parametro_lote "
                  "AND u.usuario LIKE 'O''NEIL'"));
}

} // namespace
