// The internal-label conference: the checks of one label in their order on the stand-in, the
// dialog with a serial reader on a pseudo-terminal and a keyboard-wedge reader, and the road
// on the production-exit screen.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "labelprint/ConferenciaEtiquetas.h"
#include "labelprint/ConferenciaEtiquetasTela.h"
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "support/ExpectedExceptions.h"
#include "support/Pty.h"

#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/KeyDispatcher.h"
#include "frame/StationSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// A label of order item `item` and product `produto`.
QString Etiqueta(int item, int produto, int n)
{
    // Ten digits of item, eight of product and four of running number make the 22 characters a
    // label must have: (201, 111, 1) gives "0000000201" + "00000111" + "0001". The widths only
    // pad, so a value with more digits than its field would lengthen the label and trip the length
    // check instead of the one under test.
    return QStringLiteral("%1%2%3")
        .arg(item, 10, 10, QLatin1Char('0'))
        .arg(produto, 8, 10, QLatin1Char('0'))
        .arg(n, 4, 10, QLatin1Char('0'));
}

// Stands in for the dialog: it keeps the refusal texts in order and counts the accepting sounds,
// so the checks can be tested with no window.
class TelaRecusas : public TTelaConferencia {
public:
    void Recusa(const QString& texto) override { recusas << texto; }
    void SomOk() override { ++sons; }
    QStringList recusas;
    int sons = 0;
};

// Order item 201 of product 111; free labels 1-5 of it, label 6 already in box "CX9", a label
// of item 202 and one of product 222.
class Conferencia : public ImpressaoTest {
public:
    // The box row goes in before label 6, which points to it. Labels 7 and 8 each differ from the
    // wanted label in one part only, 7 in the item and 8 in the product.
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA) VALUES (9, 'CX9')"));
        for (int n = 1; n <= 6; ++n)
            etiqueta(n, Etiqueta(201, 111, n), n == 6 ? 9 : 0);
        etiqueta(7, Etiqueta(202, 111, 7));
        etiqueta(8, Etiqueta(201, 222, 8));
    }
    // A `caixa` of 0 means the label is in no box and is stored as NULL, not as box 0.
    void etiqueta(int id, const QString& codigo, int caixa = 0)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ETIQUETA_INTERNA (ID_ETIQUETA_INTERNA, CODIGO_BARRA, ID_LOTE_ENTRADA) "
                "VALUES (%1, :C, %2)")
                .arg(id)
                .arg(caixa ? QString::number(caixa) : QStringLiteral("NULL")),
            {{QStringLiteral("C"), plantdb::BindType::Text, codigo}});
    }
};

TEST_F(Conferencia, EachLabelIsCheckedInOrderAndRefusalsLeaveTheListAlone)
{
    struct Caso {
        // Names the row in the failure trace, as the cases share one loop.
        const char* nome;
        QString lida;
        // An empty text means the label is turned down without a word to the operator.
        QString recusa;
    };
    const QString primeira = Etiqueta(201, 111, 1);
    // Each row is built to reach its own check. "0000000202000002220008" is wrong in both item and
    // product, so the product's text proves that check comes first. Number 99 matches item and
    // product but has no row, so only the lookup can refuse it.
    const Caso casos[] = {
        {"empty: nothing", QStringLiteral("  "), QString()},
        {"not 22 long", QStringLiteral("12345"), TConferenciaEtiquetas::TextoTamanho()},
        {"read twice, even of another item", primeira, TConferenciaEtiquetas::TextoJaLida()},
        {"another product before another item", QStringLiteral("0000000202000002220008"),
         TConferenciaEtiquetas::TextoOutroProduto(QStringLiteral("00000222"))},
        {"another item", Etiqueta(202, 111, 7), TConferenciaEtiquetas::TextoOutraOrdem()},
        {"unknown", Etiqueta(201, 111, 99), TConferenciaEtiquetas::TextoNaoEncontrada()},
        {"already in a box", Etiqueta(201, 111, 6), TConferenciaEtiquetas::TextoJaNaCaixa(QStringLiteral("CX9"))},
    };
    TelaRecusas tela;
    TConferenciaEtiquetas c(tela);
    c.vIdItemTabelaPCP = 201;
    // The cases below lean on this label: it is the one read twice, and its product 111 is what
    // the later labels are compared with. Hence the ASSERT.
    ASSERT_TRUE(c.Valida(primeira));
    EXPECT_EQ(tela.sons, 1);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        tela.recusas.clear();
        EXPECT_FALSE(c.Valida(caso.lida));
        // The whole list is compared, so a second refusal for the same label would fail too.
        EXPECT_EQ(tela.recusas, caso.recusa.isEmpty() ? QStringList() : QStringList{caso.recusa});
        EXPECT_EQ(c.Contador(), QStringLiteral("001"));
    }
    // Still the one sound of the first label: none of the refusals gave the accepting sound.
    EXPECT_EQ(tela.sons, 1);

    // With the leading space the text is 23 characters long, so it passes only if it is trimmed
    // before its length is checked. The stored code further down must be without the space.
    EXPECT_TRUE(c.Valida(QStringLiteral(" ") + Etiqueta(201, 111, 2)));
    EXPECT_TRUE(c.Valida(Etiqueta(201, 111, 3)));
    EXPECT_EQ(c.Contador(), QStringLiteral("003"));
    ASSERT_EQ(c.lidas.size(), 3u);
    EXPECT_EQ(c.lidas[1].CODIGO_BARRA, Etiqueta(201, 111, 2));
    // The ID is the table's key, which SetUp made equal to the running number.
    EXPECT_EQ(c.lidas[1].ID, 2);
    EXPECT_EQ(c.lidas[1].CODIGO_PRODUTO, 111);

    // A first label of any product passes the product check; a part that is no number is
    // refused in words the operator reads.
    c.Limpa();
    EXPECT_TRUE(c.Valida(Etiqueta(201, 222, 8)));
    // All three are 22 characters long, so they get past the length check. The first has a bad
    // running number and the second a minus sign inside the product part. The first also carries
    // product 111 while the list holds 222, so the number check must come before the product
    // comparison.
    for (const QString& lida : {QStringLiteral("00000002010000011100X1"), QStringLiteral("000000020100000-110001"),
                                QStringLiteral("ABC123ABC123ABC123ABC1")}) {
        tela.recusas.clear();
        EXPECT_FALSE(c.Valida(lida));
        EXPECT_EQ(tela.recusas, QStringList{TConferenciaEtiquetas::TextoNaoNumerico()});
    }
    EXPECT_EQ(c.Contador(), QStringLiteral("001"));
}

// The production screen on line 1 with order 1's item 201 of product 111 found, its product
// details asking for internal labels (or not), and the conference road recorded.
class ConferenciaTela : public Conferencia {
public:
    void TearDown() override
    {
        // Goes before the base fixture is torn down, so the window does not outlive it. Deleting a
        // null pointer does nothing, so a test that never made the window is fine.
        delete F_ImpressaoEtiquetasLogin.data();
        Conferencia::TearDown();
    }
    // Returns the screen ready for the conference. `exige` becomes EXIGE_ETIQUETA_INTERNA in the
    // product details: 1 asks for internal labels, 0 does not.
    TF_ImpressaoEtiquetas* mostra(int exige = 1)
    {
        linha(1, QStringLiteral("DESOSSA"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, 111, 'P')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (201, 1, 1, 'A', 1)"));
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha(false);
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        guitest::showAndActivate(t);
        t->Edit2->setEnabled(true);
        t->Edit2->setText(QStringLiteral("111"));
        t->codigo_produto_new = QStringLiteral("111");
        t->Passos.LocalizaOrdemProducao(QStringLiteral("111"));
        // The details query is replaced by one constant row, so the test alone decides the
        // requirement. It is closed first, because the SQL is being changed.
        t->Q_DetalhesProduto.close();
        t->Q_DetalhesProduto.setSql(
            QStringLiteral("SELECT %1 EXIGE_ETIQUETA_INTERNA, 201 ID_ITEM_TABELA_PCP FROM DUAL").arg(exige));
        t->Q_DetalhesProduto.open();
        t->TavrelSpinEdit1->setEnabled(true);
        // Seven matches no label count used in these tests, so a later 3, 0 or untouched 7 shows
        // which path set the pieces.
        t->TavrelSpinEdit1->setValue(7);
        return t;
    }
    // Waits (bounded) until the dialog's counter shows `n` labels.
    static bool lidas(TF_ImpressaoEtiquetaConferencia* d, const QString& n)
    {
        // qWaitFor keeps the event loop running while it polls, which lets the reader's data
        // arrive and the label repaint. It gives false after five seconds.
        return QTest::qWaitFor([&] { return d->lblLidas->text() == n; }, 5000);
    }
    static TF_ImpressaoEtiquetaConferencia* dialogo(QWidget* w)
    {
        // Gives null when the modal window is of another class, so callers check it before use.
        return qobject_cast<TF_ImpressaoEtiquetaConferencia*>(w);
    }
};

TEST_F(ConferenciaTela, ASerialReaderReadsTheLabelsAndOkMakesThemTheBoxsPieces)
{
    Pty pty;
    ASSERT_TRUE(pty.valid());
    // COM7 is mapped to the pseudo-terminal before the screen's port is configured below, so what
    // the test sends arrives there as reader input.
    StationSettings::setValue(QStringLiteral("ports/COM7"), pty.path);
    leitor(QStringLiteral("S"), QStringLiteral("COM7"));
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_TRUE(ConfigurarPortaLeitor(t->ComPortLeitor, t->DataPacketLeitor, t->parametroPeriferico));
    t->codigoProtudoEtiquetaInterna = Etiqueta(201, 111, 1); // read in the product field

    bool leitorDaTelaFechado = false;
    QString edicao;
    // Set up before the call that opens the dialog, since that call returns only when the dialog
    // is closed. What is needed afterwards is copied into locals, because the dialog is gone by
    // then.
    guitest::ModalAnswer resposta([&](QWidget* w) {
        TF_ImpressaoEtiquetaConferencia* d = dialogo(w);
        ASSERT_NE(d, nullptr);
        // Screen and dialog read the same port, so the screen's reader has to be let go while the
        // dialog is open.
        leitorDaTelaFechado = !t->ComPortLeitor->connected();
        EXPECT_EQ(d->lblLidas->text(), QStringLiteral("001")) << "the product field's label is the first";
        EXPECT_TRUE(d->edtCodBarManual->isReadOnly()) << "a serial station reads, it does not type";
        // The text up to the equals sign is a prefix and must be dropped; the next label comes
        // without one and must be read as well.
        pty.send(QByteArray("LEITOR=") + Etiqueta(201, 111, 2).toLatin1() + "\r\n");
        EXPECT_TRUE(lidas(d, QStringLiteral("002")));
        pty.send(Etiqueta(201, 111, 3).toLatin1() + "\r\n");
        EXPECT_TRUE(lidas(d, QStringLiteral("003")));
        pty.send(Etiqueta(201, 111, 3).toLatin1() + "\r\n");
        // A repeated label leaves the counter at 003, so the wait is for the refusal message
        // instead.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !servicos.messages.calls().empty(); }, 5000));
        edicao = d->edtCodBarManual->text();
        guitest::pressKey(d, Qt::Key_F5);
    });
    EXPECT_TRUE(t->Passos.LeituraEtiquetaInterna(false));
    ASSERT_TRUE(resposta.answered());
    EXPECT_EQ(resposta.title(), QStringLiteral("Etiquetas Lidas"));
    EXPECT_TRUE(leitorDaTelaFechado);
    ASSERT_FALSE(servicos.messages.calls().empty());
    EXPECT_EQ(servicos.messages.last().text, TConferenciaEtiquetas::TextoJaLida());
    EXPECT_EQ(servicos.messages.last().fontSize, 20);
    EXPECT_FALSE(servicos.messages.last().errorSound);
    EXPECT_TRUE(edicao.isEmpty()) << "the edit is emptied after a refusal";
    // One for the product field's label and one for each of the two new ones; the repeat adds
    // none.
    EXPECT_EQ(servicos.sounds.count("ok"), 3);
    // The piece count goes from 7 to the number of labels read, and is then locked against typing.
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 3);
    EXPECT_TRUE(t->TavrelSpinEdit1->isReadOnly());
    ASSERT_EQ(t->etiquetaInterna.size(), 3u);
    EXPECT_EQ(t->etiquetaInterna[0].CODIGO_BARRA, Etiqueta(201, 111, 1));
    EXPECT_EQ(t->etiquetaInterna[2].ID, 3);
    EXPECT_TRUE(t->codigoProtudoEtiquetaInterna.isEmpty());
    EXPECT_TRUE(F_ImpressaoEtiquetaConferencia.isNull());
    EXPECT_TRUE(t->ComPortLeitor->connected()) << "the screen's reader listens again";
    EXPECT_TRUE(t->pesagemAtiva) << "the piece field's exit gives the weighing back";
}

TEST_F(ConferenciaTela, AWedgeTypesTheDigitsAfterTheEqualsSignAndEscOrCancelGiveThemUp)
{
    TF_ImpressaoEtiquetas* t = mostra();
    t->etiquetaInterna = {{1, 111, Etiqueta(201, 111, 1)}}; // read for this box before
    struct Caso {
        const char* nome;
        std::function<void(TF_ImpressaoEtiquetaConferencia*)> sai;
        // Only tested for being non-zero; the answers themselves are queued in the loop.
        int resposta; // to "&ESC - Cancela"'s question, 0 = none asked
        int pecas;
    };
    // Both ways out empty the label list, but Esc leaves the pieces at 7 while a confirmed cancel
    // sets them to 0.
    const Caso casos[] = {
        {"Esc leaves at once", [](TF_ImpressaoEtiquetaConferencia* d) { guitest::pressKey(d, Qt::Key_Escape); }, 0, 7},
        {"Cancel, No stays, then Yes",
         [](TF_ImpressaoEtiquetaConferencia* d) {
             d->SpeedButton1->click();
             EXPECT_TRUE(d->isVisible()) << "No keeps the dialog";
             d->SpeedButton1->click();
         },
         MsgNo, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        servicos.messages.clear();
        if (c.resposta) {
            // Answers are taken in order: the first click gets No and the dialog stays, the second
            // gets Yes and it closes.
            servicos.messages.answer(MsgNo);
            servicos.messages.answer(MsgYes);
        }
        // Set again for each case, as the one before may have changed it.
        t->TavrelSpinEdit1->setValue(7);
        QString digitado;
        guitest::ModalAnswer resposta([&](QWidget* w) {
            TF_ImpressaoEtiquetaConferencia* d = dialogo(w);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->lblLidas->text(), QStringLiteral("001")) << "the box's labels are listed";
            EXPECT_FALSE(d->edtCodBarManual->isReadOnly());
            guitest::focus(d->edtCodBarManual);
            // Typed key by key as a wedge does: "]Q=" before the label and "&X" after its 22
            // digits must both be missing from the edit.
            QTest::keyClicks(d->edtCodBarManual, QStringLiteral("]Q=") + Etiqueta(201, 111, 2) + QStringLiteral("&X"));
            // Taken before Return, which submits the label.
            digitado = d->edtCodBarManual->text();
            QTest::keyClick(d->edtCodBarManual, Qt::Key_Return);
            EXPECT_TRUE(lidas(d, QStringLiteral("002")));
            c.sai(d);
        });
        EXPECT_TRUE(t->Passos.LeituraEtiquetaInterna(true));
        ASSERT_TRUE(resposta.answered());
        EXPECT_EQ(digitado, Etiqueta(201, 111, 2)) << "exactly the 22 digits";
        EXPECT_TRUE(t->etiquetaInterna.empty()) << "given up";
        EXPECT_EQ(t->TavrelSpinEdit1->value(), c.pecas);
        // The cancel case asks the same question twice, once per click; Esc asks nothing.
        EXPECT_EQ(servicos.messages.texts(),
                  c.resposta ? QStringList(2, TF_ImpressaoEtiquetaConferencia::TextoCancela()) : QStringList());
        // The dialog emptied the list, and the next case expects to open with 001.
        t->etiquetaInterna = {{1, 111, Etiqueta(201, 111, 1)}};
    }
}

TEST_F(ConferenciaTela, WithoutTheRequirementNoDialogOpensAndF3GoesToThePieces)
{
    TF_ImpressaoEtiquetas* t = mostra(0);
    // Starts true so that finding it false afterwards proves F3 cleared it.
    t->vProdutoExigeLeituraEtiqueta = true;
    t->CheckBox2->setEnabled(true);
    // Focus starts away from the piece field, so the last check proves that F3 moved it.
    guitest::focus(t->CheckBox2);
    guitest::pressKey(t, Qt::Key_F3);
    EXPECT_TRUE(F_ImpressaoEtiquetaConferencia.isNull());
    EXPECT_FALSE(t->vProdutoExigeLeituraEtiqueta);
    EXPECT_EQ(OwnerControl(QApplication::focusWidget()), static_cast<QWidget*>(t->TavrelSpinEdit1));
}

} // namespace
