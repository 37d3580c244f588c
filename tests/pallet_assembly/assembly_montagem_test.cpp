// The assembly dialog on its own: what OK refuses (each refusal keeps the dialog open and writes
// nothing), the pallet row it writes, the permission roads of mixed pallets and of the
// automatic dismantling, the exit checks of its code fields and a lookup.

#include "MontagemFixture.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "pallet/U_PalletMontar.h"
#include "platform/ui/DataGrid.h"

#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Every test here starts from the same few rows, opens the dialog with abre(), fills it through
// its public widgets and then presses OK through ok() or leaves a field through sai(). What
// follows is read from the recorded messages, the focus, the labels and the PALLET table, so a new
// case needs both its rows in SetUp and its effect on screen or in the table.
class Montagem : public MontagemTest {
protected:
    void SetUp() override
    {
        // The helpers and sql() used below belong to the base fixture, so its own setup comes
        // before any insert.
        MontagemTest::SetUp();
        // The first number is the internal id and the second the code an operator types: typing
        // 10001 must end up as 1 in the written pallet.
        produto(1, 10001, 6, QStringLiteral("PICANHA"));
        produto(2, 10002, 6, QStringLiteral("MAMINHA"));
        cliente(100, QStringLiteral("CLIENTE CEM"));
        cliente(101, QStringLiteral("CLIENTE CENTO E UM"));
        // Order 500 belongs to customer 100. Customer 101 exists as well, so that typing 101
        // beside order 500 is refused for the mismatch and not for an unknown customer.
        ordemVenda(500, 100);
        camara(1, 11, QStringLiteral("CAMARA ONZE"));
        // Of the three destinations only this one is both active and of kind 'D'. The second is of
        // the right kind but inactive, the third is active but of kind 'O', so each breaks exactly
        // one condition of the exit check.
        sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                           "VALUES (1, 'UNIAO EUROPEIA', 'D', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                           "VALUES (2, 'CHILE', 'D', 0)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, DESCRICAO, TIPO_DESTINO, ATIVO) "
                           "VALUES (3, 'GRAXARIA', 'O', 1)"));
        layoutPallet(901);
        // The false makes 902 inactive. It is still a known layout, which is why its description
        // shows even though it is refused.
        layoutPallet(902, false);
    }

    // The caller owns the dialog. It is shown and activated before it is returned because the
    // tests read the focus widget and send keys, and both depend on an active window.
    std::unique_ptr<TF_PalletMontar> abre()
    {
        auto d = std::make_unique<TF_PalletMontar>();
        guitest::showAndActivate(d.get());
        return d;
    }
    // OK as the operator clicks it; true when the dialog accepted.
    static bool ok(TF_PalletMontar& d)
    {
        d.SpeedButton2->click();
        // click() runs the handler before it returns, so the modal result is already settled here;
        // a refusal leaves it at something other than mrOk.
        return d.ModalResult() == mrOk;
    }
    // Runs an edit's exit checks; false when the edit kept the focus.
    static bool sai(QWidget* edit)
    {
        // The exit handler is called directly, so the check runs without moving the focus to
        // another widget.
        return Guard([&] { RunExitHandler(edit); });
    }
    // Counts the whole table without a filter, so a test that expects 0 must not insert pallets of
    // its own.
    int pallets() { return contar(QStringLiteral("ZEFRA_PCP.PALLET")); }
};

TEST_F(Montagem, OkRefusesIncompleteOrUnknownCodesAndWritesNothing)
{
    // The order's customer comes first and the typed one second, with a carriage return between
    // the sentences; the comparison is on the exact text.
    const QString divergente = QStringLiteral("O Cliente do contrato (100) é diferente do cliente informado na "
                                              "Tela(101).\rInforme apenas 1 cliente!");
    // Each case fills in just enough to leave one reason for refusal, then names the message and
    // the object name of the widget that must hold the focus afterwards.
    const struct {
        const char* caso;
        std::function<void(TF_PalletMontar&)> preenche;
        QString mensagem;
        const char* foco;
    } casos[] = {
        {"pallet layout ticked without a layout",
         [](TF_PalletMontar& d) {
             // A valid product is typed so that the missing layout is the only thing left to
             // refuse.
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cb_Layout_Pallet->click();
         },
         QStringLiteral("É necessário informar o layout da Etiqueta Pallet corretamente!"), "Edit_LayOut_Pallet"},
        {"box layout ticked with 0",
         [](TF_PalletMontar& d) {
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cb_Layout_Caixa->click();
             // A layout of 0 is treated like an empty one: the box is ticked, a number is there,
             // and OK still asks for the layout.
             d.Edit_LayOut_Caixa->setText(QStringLiteral("0"));
         },
         QStringLiteral("É necessário informar o layout da Etiqueta Caixa corretamente!"), "Edit_LayOut_Caixa"},
        {"no product", [](TF_PalletMontar&) {}, QStringLiteral("É necessário informar o Produto!"), "nedtProduto"},
        {"product 0", [](TF_PalletMontar& d) { d.nedtProduto->setText(QStringLiteral("0")); },
         QStringLiteral("É necessário informar o Produto!"), "nedtProduto"},
        {"unknown product", [](TF_PalletMontar& d) { d.nedtProduto->setText(QStringLiteral("99999")); },
         TMontarPallet::TextoProdutoInexistente(), "nedtProduto"},
        {"customer ticked, none typed",
         [](TF_PalletMontar& d) {
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cbCliente->click();
         },
         QStringLiteral("É necessário informar o Cliente!"), "nedtCliente"},
        {"unknown customer",
         [](TF_PalletMontar& d) {
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cbCliente->click();
             d.nedtCliente->setText(QStringLiteral("777"));
         },
         TMontarPallet::TextoClienteInexistente(), "nedtCliente"},
        {"order ticked, none typed",
         [](TF_PalletMontar& d) {
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cbContratoOV->click();
         },
         QStringLiteral("É necessário informar o Contrato!"), "nedContratoOV"},
        {"unknown order",
         [](TF_PalletMontar& d) {
             // A mixed pallet needs no product, so this case reaches the order check with the
             // product left empty.
             d.rbMisto->click();
             d.cbContratoOV->click();
             d.nedContratoOV->setText(QStringLiteral("909"));
         },
         TMontarPallet::TextoContratoInexistente(), "nedContratoOV"},
        {"order of another customer",
         [](TF_PalletMontar& d) {
             // Product, customer 101 and order 500 all exist; only the pairing is wrong, since 500
             // was inserted for customer 100.
             d.nedtProduto->setText(QStringLiteral("10001"));
             d.cbCliente->click();
             d.nedtCliente->setText(QStringLiteral("101"));
             d.cbContratoOV->click();
             d.nedContratoOV->setText(QStringLiteral("500"));
         },
         divergente, "nedContratoOV"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        servicos.messages.clear();
        // A new dialog for each case keeps ticks and typed codes of one case from reaching the
        // next.
        auto d = abre();
        c.preenche(*d);
        EXPECT_FALSE(ok(*d));
        // value() gives an empty string for index -1, so a case that shows no message fails the
        // comparison instead of reading outside the list.
        EXPECT_EQ(caixas().value(caixas().size() - 1), c.mensagem);
        EXPECT_EQ(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(),
                  QLatin1String(c.foco));
        EXPECT_EQ(pallets(), 0);
    }
    // The customer's warning comes with an empty caption.
    EXPECT_EQ(servicos.messages.last().caption, QString());
}

TEST_F(Montagem, OkWritesTheProductPalletWithTheIdTakenWhenTheDialogOpened)
{
    auto d = abre();
    // Read before OK, because the point is that the written row carries the id already shown on
    // opening and not one taken while saving.
    const double reservado = d->nedtIdPallet->Value();
    EXPECT_GT(reservado, 0);
    d->nedtProduto->setText(QStringLiteral("10001"));
    d->cbCliente->click();
    d->nedtCliente->setText(QStringLiteral("100"));
    d->cbContratoOV->click();
    d->nedContratoOV->setText(QStringLiteral("500"));
    d->nedtCamara->setText(QStringLiteral("11"));
    d->chkDestino->click();
    d->edtDestino->setText(QStringLiteral("1"));
    // The tare weights are typed with a decimal comma and read back from the table with a point:
    // "21,5" becomes 21.5.
    d->nedtTaraPallet->setText(QStringLiteral("21,5"));
    d->nedtTaraRack->setText(QStringLiteral("2"));
    d->nedtTaraStrech->setText(QStringLiteral("0,25"));
    d->nedtTaraCantoneira->setText(QStringLiteral("0,125"));
    d->cbDesmontaAut->click();
    // On a refusal the recorded messages are printed, which tells which check stopped the dialog.
    ASSERT_TRUE(ok(*d)) << caixas().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(d->Montagem.id_pallet, reservado);

    // The columns are in the order of the expected list below. The last one subtracts whole days,
    // so 0 means opened today whatever the hour.
    const plantdb::ResultSet r = sql(QStringLiteral(
        "SELECT ID_PALLET, SEQUENCIAL_PRODUTO, USUARIO_ABERTURA, SITUACAO, CODIGO_CLIENTE, ID_CAMARA, ID_ORDEM_VENDA, "
        "DESMONTAR_AUTOMATICO, ID_DESTINO_ABATE, TIPO, TARA_PALLET, TARA_RACK, TARA_STRECH, TARA_CANTONEIRA, ORIGEM, "
        "NOME_TERMINAL, TRUNC(DATA_ABERTURA) - TRUNC(SYSDATE) FROM ZEFRA_PCP.PALLET"));
    ASSERT_EQ(r.rows.size(), 1u);
    QStringList linha;
    for (const QVariant& v : r.rows[0])
        linha << v.toString();
    // Codes are stored as ids: product 10001 as 1 and chamber 11 as 1, while customer 100 and
    // order 500 keep their numbers. Both the automatic dismantling and the destination account for
    // the two 1s after the order.
    EXPECT_EQ(linha,
              (QStringList{QString::number(qlonglong(reservado)), "1", "OPERADOR", "I", "100", "1", "500", "1", "1",
                           "N", "21.5", "2", "0.25", "0.125", "E", "ESTACAO07", "0"}));
}

TEST_F(Montagem, AMixedPalletHasNoProductAndCodesOfZeroAreNull)
{
    auto d = abre();
    d->nedtProduto->setText(QStringLiteral("10001"));
    d->rbMisto->click();
    EXPECT_TRUE(d->nedtProduto->text().isEmpty()) << "choosing the type empties the product";
    EXPECT_FALSE(d->nedtProduto->isEnabled());
    ASSERT_TRUE(ok(*d));
    // NVL turns null into -1, which tells a null column from one where 0 was stored.
    const plantdb::ResultSet r = sql(
        QStringLiteral("SELECT TIPO, NVL(SEQUENCIAL_PRODUTO, -1), NVL(CODIGO_CLIENTE, -1), NVL(ID_ORDEM_VENDA, -1), "
                       "NVL(ID_DESTINO_ABATE, -1), NVL(ID_CAMARA, -1) FROM ZEFRA_PCP.PALLET"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("M"));
    // Column 0 is the type, checked above; columns 1 to 5 are the product, customer, order,
    // destination and chamber.
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(r.rows[0][i].toInt(), -1) << i;
}

TEST_F(Montagem, MixedPalletsAskOnceForAProvenUserWithTheRight)
{
    // The parameter and the two employees are in place before the dialog opens. Of the two flags
    // the first is the right to mixed pallets, so only kSupervisor has it.
    parametro(QStringLiteral("UTILIZA_PERMISSAO_PALLET_MISTO = 1"));
    funcionario(kSupervisor, 1, 0);
    funcionario(kOperador, 0, 1);
    auto d = abre();
    // Answers are queued before the click that needs them, because the login is modal and the
    // click returns only once it has closed.
    RoteiroModal roteiro;

    // Cancelled: back to "Produto" without a word.
    roteiro.depois(acao::Cancela());
    d->rbMisto->click();
    EXPECT_TRUE(d->rbProduto->isChecked());
    EXPECT_TRUE(caixas().isEmpty());

    // A proven user without the right.
    roteiro.depois(acao::Login(kOperador, kSenhaOperador));
    // The password is correct, so this refusal comes from the missing right alone, and it falls
    // back to "Produto" with a message, unlike the cancel above.
    d->rbMisto->click();
    EXPECT_TRUE(d->rbProduto->isChecked());
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Usuário sem permissão para montar Pallet Misto!")});

    // A proven user with it; afterwards "Misto" asks nothing more in this dialog.
    roteiro.depois(acao::Login(kSupervisor, kSenhaSupervisor));
    d->rbMisto->click();
    EXPECT_TRUE(d->rbMisto->isChecked());
    EXPECT_TRUE(d->Montagem.validouPalletMisto);
    // Leaving "Misto" and coming back must not ask again. No answer is queued for this round, so
    // another login would count as unexpected.
    d->rbProduto->click();
    d->rbMisto->click();
    EXPECT_TRUE(d->rbMisto->isChecked());
    // Gives a dialog that opens late the time to appear before the script's counts are read.
    QTest::qWait(50);

    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.inesperados(), 0);
    EXPECT_EQ(roteiro.titulos(),
              (QStringList{QStringLiteral("Login"), QStringLiteral("Login"), QStringLiteral("Login")}));
}

TEST_F(Montagem, TheAutomaticDismantlingFollowsTheCompanysRule)
{
    const QString proibido = QStringLiteral("Operação não permitida! Nos parâmetros de produção não está permitido "
                                            "alterar o comportamento de Desmontagem Automática de Pallet.");
    const QString semPermissao = QStringLiteral("Operação não permitida! Funcionário sem permissão para alterar o "
                                                "Comportamento de Desmontagem automática de Pallet");
    // "N" refuses even a listed user, "P" lets the list of users decide, and "S" accepts a user
    // who is not listed.
    const struct {
        QString comportamento;
        bool usuarioListado;
        bool muda;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("N"), true, false, proibido},
        {QStringLiteral("P"), false, false, semPermissao},
        {QStringLiteral("P"), true, true, QString()},
        {QStringLiteral("S"), false, true, QString()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE((c.comportamento + (c.usuarioListado ? " listed" : "")).toStdString());
        servicos.messages.clear();
        // The list is emptied each round, otherwise the user inserted for one case would still be
        // listed in the next.
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETROS_USUARIO_PALLET"));
        if (c.usuarioListado)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS_USUARIO_PALLET (USUARIO, CODIGO_EMPRESA) "
                               "VALUES ('OPERADOR', 1)"));
        // The company's default is set whatever the rule: it is no change of the operator's.
        parametro(QStringLiteral("DESMONTAR_PALLET_COMP_PADRAO = '%1', DESMONTAR_PALLET_LER_ETQ_EXP = 1")
                      .arg(c.comportamento));
        auto d = abre();
        EXPECT_TRUE(d->cbDesmontaAut->isChecked());
        d->cbDesmontaAut->click();
        // The box starts ticked, so an accepted click leaves it unticked and a refused one must
        // put the tick back: for "N", muda is false and the box is expected checked.
        EXPECT_EQ(d->cbDesmontaAut->isChecked(), !c.muda);
        EXPECT_EQ(caixas(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
}

TEST_F(Montagem, CodeFieldsCheckWhatTheOperatorTypedOnLeaving)
{
    // The blank after the last exclamation mark is part of the message and is compared too.
    const QString layoutInativo = QStringLiteral("O Layout (902) encontra-se inativo! Por favor, verifique! ");
    auto d = abre();
    d->chkDestino->click();
    d->cb_Layout_Pallet->click();
    // The cases share one dialog and their order matters: a good code goes first, so the refusal
    // after it has a description to clear. A refused chamber or destination falls back to "0" with
    // an empty label, whereas the inactive layout keeps 902 and its description.
    const struct {
        const char* caso;
        TNumEdit* edit;
        QString texto;
        bool aceita;
        QString textoDepois;
        QLabel* descricao;
        QString descricaoEsperada;
        QString mensagem;
    } casos[] = {
        {"chamber", d->nedtCamara, QStringLiteral("11"), true, QStringLiteral("11"), d->lblCamara,
         QStringLiteral("CAMARA ONZE"), QString()},
        {"unknown chamber", d->nedtCamara, QStringLiteral("12"), false, QStringLiteral("0"), d->lblCamara, QString(),
         QStringLiteral("Câmara de Origem Inexistente! ")},
        {"destination", d->edtDestino, QStringLiteral("1"), true, QStringLiteral("1"), d->lblDestinoAbate,
         QStringLiteral("UNIAO EUROPEIA"), QString()},
        {"inactive destination", d->edtDestino, QStringLiteral("2"), false, QStringLiteral("0"), d->lblDestinoAbate,
         QString(), QStringLiteral("Destino Abate não cadastrado ou inativo!")},
        {"destination of another kind", d->edtDestino, QStringLiteral("3"), false, QStringLiteral("0"),
         d->lblDestinoAbate, QString(), QStringLiteral("Destino Abate não cadastrado ou inativo!")},
        {"layout", d->Edit_LayOut_Pallet, QStringLiteral("901"), true, QStringLiteral("901"), d->Label5,
         QStringLiteral("LAYOUT 901"), QString()},
        {"inactive layout", d->Edit_LayOut_Pallet, QStringLiteral("902"), false, QStringLiteral("902"), d->Label5,
         QStringLiteral("LAYOUT 902"), layoutInativo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        servicos.messages.clear();
        c.edit->setText(c.texto);
        EXPECT_EQ(sai(c.edit), c.aceita);
        EXPECT_EQ(c.edit->text(), c.textoDepois);
        EXPECT_EQ(c.descricao->text(), c.descricaoEsperada);
        EXPECT_EQ(caixas(), c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // The dialog holds the chamber's id and not its code: 11 gave id 1, which is still held after
    // 12 was refused.
    EXPECT_EQ(d->Montagem.v_IdCamara.toInt(), 1);

    // Leaving the layout edit on OK keeps the dialog open, with nothing written.
    d->nedtProduto->setText(QStringLiteral("10001"));
    // The edit still contains 902 from the last case. With a valid product typed, the layout's
    // exit check is what stops OK.
    guitest::focus(d->Edit_LayOut_Pallet);
    EXPECT_FALSE(ok(*d));
    EXPECT_EQ(caixas().value(caixas().size() - 1), layoutInativo);
    EXPECT_EQ(pallets(), 0);
}

TEST_F(Montagem, F3OpensTheFieldsLookupWhoseChoiceRunsTheExitCheck)
{
    // The lookup form is a global that the test creates before F3 is pressed and also frees at the
    // end.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    auto d = abre();
    RoteiroModal roteiro;
    roteiro.depois([](QWidget* w) {
        auto* grade = w->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grade, nullptr);
        // The two products of SetUp are the whole list; the row chosen below depends on it.
        ASSERT_EQ(grade->RowCount(), 2);
        grade->SetCurrentRow(0); // ordered by description: MAMINHA first
        acao::clica(w, "B_OK");
    });
    guitest::focus(d->nedtProduto);
    // The key goes to the dialog, and the focused edit decides which lookup opens.
    guitest::pressKey(d.get(), Qt::Key_F3);
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(d->nedtProduto->text(), QStringLiteral("10002"));
    // Nothing here calls sai(), so the filled label shows that the choice ran the exit check by
    // itself.
    EXPECT_EQ(d->lblProduto->text(), QStringLiteral("MAMINHA"));

    delete F_PesquisaGlobal5;
    // Reset after the delete so that no later test finds a pointer to a freed form.
    F_PesquisaGlobal5 = nullptr;
}

} // namespace
