// Pre-labels and order labels on the stand-in: the pre-label's cut and its refusals through a
// recording dialog, F9 on the real screen (weighing off, Cancel, the order fixed by the
// pre-label), and the order label's two kinds through a recording screen.

#include "ImpressaoFixture.h"
#include "support/FaixaMensagem.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/EtiquetaOrdemProducao.h"
#include "labelprint/LeituraPreEtiqueta.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_LeituraPreEtiqueta.h"
#include "platform/ui/LookupComboBox.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace {

using guitest::ModalAnswer;

// The dialog and the production screen as the reading sees them.
class DialogoGravado : public TTelaLeituraPreEtiqueta {
public:
    // The reading's questions are answered from plain fields that a test sets before it calls the
    // reading, so one fake can stand for different production lines without a window or a line
    // record.
    bool LinhaIdAlfanumerico() override { return alfa; }
    double LinhaUtilizaQuantidade() override { return quantidade; }
    bool ControlaColetaAmostra() override { return amostra; }
    void SetUtilizaPrePesagem(bool u) override { prePesagem = u; }
    // Appends instead of overwriting, so comparing with a one-element list also proves that the
    // product was handed over exactly once.
    void IdentificaProduto(const QString& c) override { produtos << c; }
    double OrdemAtual() override { return ordem; }
    void Mensagem(const QString& t) override { mensagens << t; }
    // Writes the same field that PecasSomenteLeitura() returns. The reading therefore sees its own
    // lock when edtQtdePecasExit() runs later, as it would with a real edit.
    void HabilitaCamposPrePesagem(bool s) override { somenteLeitura = s; }
    bool PecasSomenteLeitura() override { return somenteLeitura; }
    QString Pecas() override { return pecas; }
    // Reading and writing share one string, so a test plays the operator's typing by assigning
    // pecas directly before it calls edtQtdePecasExit().
    void SetPecas(const QString& t) override { pecas = t; }
    void FocaPecas() override { focoPecas = true; }
    void HabilitaConfirmar(bool h) override { confirmar = h; }
    // Just raises a flag that nothing lowers again. A check that fechou is false therefore covers
    // the whole life of the object, and a test that needs a fresh answer has to create a new
    // dialog.
    void FechaOk() override { fechou = true; }

    bool alfa = false;
    double quantidade = 0;
    bool amostra = false;
    // The current order for the reading: it matches pre-label 1005, which names order 5, and
    // differs from 1004, which names 77.
    double ordem = 5;
    bool prePesagem = false;
    bool somenteLeitura = false;
    QString pecas;
    bool focoPecas = false;
    bool confirmar = false;
    bool fechou = false;
    QStringList produtos;
    QStringList mensagens;
};

// A pre-label as printed: product (9), pre-label id (10), 3 more, pieces (2).
QString Etiqueta(int produto, const QString& id, int pecas)
{
    // Builds 24 characters, each number padded with zeros on the left: product 10001, id 1001 and
    // 6 pieces give 000010001, 0000001001, 000 and 06. The id is passed as text so that a test can
    // also print one with a letter in it, such as 10X1.
    return QStringLiteral("%1").arg(produto, 9, 10, QLatin1Char('0'))
        + QStringLiteral("%1").arg(id, 10, QLatin1Char('0')) + QStringLiteral("000")
        + QStringLiteral("%1").arg(pecas, 2, 10, QLatin1Char('0'));
}

// Two products and eight pre-labels, each pre-label standing for one outcome of the reading. The
// tests refer to them by number, so changing a row here changes what several tests prove.
class PreEtiqueta : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        produto(1, 10001, 0, 501);
        // The one product here with UTILIZA_PRE_PESAGEM set; pre-label 1007 belongs to it.
        produto(2, 10002, 1, 502);
        preEtiqueta(1001, 1, 5);
        preEtiqueta(1002, 1, 5);
        // Both 1002 and 1001 get a PRODUCAO_AUTOMATICA row, but just 1002 has an entry lot in it.
        // Since 1001 is expected to be accepted, the row alone must not count as use; the filled
        // ID_LOTE_ENTRADA does.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, "
                           "ID_LOTE_ENTRADA) VALUES (1, 1002, 777)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRODUCAO_AUTOMATICA (ID_PRODUCAO_AUTOMATICA, ID_PRE_ETIQUETA, "
                           "ID_LOTE_ENTRADA) VALUES (2, 1001, NULL)"));
        preEtiqueta(1003, 1, 5, QStringLiteral("AMOSTRA = 'S'"));
        preEtiqueta(1004, 1, 5, QStringLiteral("ID_TABELA_PCP = 77"));
        preEtiqueta(1005, 1, 5, QStringLiteral("ID_TABELA_PCP = 5"));
        preEtiqueta(1006, 1, 5, QStringLiteral("ID_ALFA = 'AB12345'"));
        // Eight pieces on file, while the tests print 3 on this box's label, so the two sources of
        // the count can be told apart.
        preEtiqueta(1007, 2, 8);
        // Differs from 1003 in the collection date alone, which is what turns the sample from
        // refused into accepted.
        preEtiqueta(1008, 1, 5, QStringLiteral("AMOSTRA = 'S', DATA_COLETA_AMOSTRA = SYSDATE"));
    }

public:
    void produto(int seq, int codigo, int prePesagem, int material)
    {
        // The second place marker occurs twice, so one argument fills both the code and the
        // description: code 10001 is stored as PRODUTO 10001.
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                           "UTILIZA_PRE_PESAGEM, CODIGO_MATERIAL) VALUES (%1, %2, 'PRODUTO %2', %3, %4)")
                .arg(seq)
                .arg(codigo)
                .arg(prePesagem)
                .arg(material));
    }
    void preEtiqueta(int id, int seq, int pecas, const QString& extras = QString())
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PRE_ETIQUETA (ID_PRE_ETIQUETA, SEQUENCIAL_PRODUTO, "
                           "ID_LINHA_PRODUCAO, PECAS) VALUES (%1, %2, 1, %3)")
                .arg(id)
                .arg(seq)
                .arg(pecas));
        // The extras are the SET part of an UPDATE, one or more assignments separated by commas.
        // They go in through the first arg() and the id through the second, so the text must not
        // contain a place marker of its own or the id would land there.
        if (!extras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.PRE_ETIQUETA SET %1 WHERE ID_PRE_ETIQUETA = %2").arg(extras).arg(id));
    }
};

// Runs each label through a new dialog and checks message, closing, product and kept id together.
// The table also pins the order of the checks: a missing box and an uncollected sample stop the
// reading before the product is identified, while a used box and a box of another order are
// refused after it.
TEST_F(PreEtiqueta, ThePreLabelIsCutLookedUpAndRefusedInOrder)
{
    const QString naoExiste = TLeituraPreEtiqueta::TextoNaoExiste();
    const QString usada = TLeituraPreEtiqueta::TextoJaUtilizada();
    const QString amostra = QStringLiteral(
        "Operação não permitida! Essa etiqueta ainda não foi apontada no Controle de Coleta de Amostra!");
    const struct {
        const char* nome;
        QString etiqueta;
        bool controlaAmostra;
        bool alfa;
        QString mensagem; // empty: accepted, the dialog closes with OK
        // Not the same as being accepted: pre-labels 1002 and 1004 are refused although product
        // 10001 has already been handed to the screen.
        bool identifica;  // the product reached the production screen
        // The id the reading holds afterwards. It is 0 for each refusal, including those that come
        // after the row was found.
        double id;
    } casos[] = {
        {"a free box", Etiqueta(10001, QStringLiteral("1001"), 5), true, false, {}, true, 1001},
        {"no such box", Etiqueta(10001, QStringLiteral("9999"), 5), true, false, naoExiste, false, 0},
        {"the box of another product", Etiqueta(10002, QStringLiteral("1001"), 5), true, false, naoExiste, false, 0},
        {"an id that is no number is 0", Etiqueta(10001, QStringLiteral("10X1"), 5), true, false, naoExiste, false, 0},
        {"a box already labelled", Etiqueta(10001, QStringLiteral("1002"), 5), true, false, usada, true, 0},
        {"a sample not collected, samples controlled", Etiqueta(10001, QStringLiteral("1003"), 5), true, false, amostra,
         false, 0},
        {"a sample not collected, samples not controlled",
         Etiqueta(10001, QStringLiteral("1003"), 5),
         false,
         false,
         {},
         true,
         1003},
        {"a collected sample", Etiqueta(10001, QStringLiteral("1008"), 5), true, false, {}, true, 1008},
        {"a box of another order", Etiqueta(10001, QStringLiteral("1004"), 5), true, false,
         QStringLiteral("Operação não permitida! Pré Etiqueta pertente a OP 77"), true, 0},
        {"a box of the current order", Etiqueta(10001, QStringLiteral("1005"), 5), true, false, {}, true, 1005},
        {"an alphanumeric id", QStringLiteral("XXXXXXXXXXXAB12345XXXX05"), true, true, {}, true, 1006},
        {"an alphanumeric id not on file", QStringLiteral("XXXXXXXXXXXZZ99999XXXX05"), true, true, naoExiste, false, 0},
    };
    // The reading keeps state between calls, so each case gets its own dialog and reading;
    // otherwise an id left by one row could make the next one pass.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DialogoGravado d;
        d.amostra = c.controlaAmostra;
        d.alfa = c.alfa;
        TLeituraPreEtiqueta leitura(d);
        // Guard gives false when the handler was broken off by a refusal and true when it ran to
        // its end, so its result has to agree with whether a message is expected.
        const bool passou = Guard([&] { leitura.edtEtiquetaExit(c.etiqueta); });
        EXPECT_EQ(passou, c.mensagem.isEmpty());
        EXPECT_EQ(d.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(d.fechou, c.mensagem.isEmpty());
        // Product 10001 is expected for the alphanumeric label too, although that text carries no
        // product digits. There it can only come from the row found by ID_ALFA, pre-label 1006.
        EXPECT_EQ(d.produtos, c.identifica ? QStringList{QStringLiteral("10001")} : QStringList());
        EXPECT_EQ(leitura.vID_PreEtiqueta, c.id);
        if (c.mensagem.isEmpty()) {
            // Still the two digits cut from the label, with the leading zero, not a number
            // formatted again.
            EXPECT_EQ(d.pecas, QStringLiteral("05")) << "the pre-label's count, confirmed at once";
        }
    }
}

// Covers product 10002, whose pre-weighing flag is set, first on a line without quantity labels
// and then on one with them. The label says 3 pieces and the box on file 8.
TEST_F(PreEtiqueta, APreWeighedProductTakesTheBoxsPiecesAndLocksTheEdit)
{
    DialogoGravado d;
    TLeituraPreEtiqueta leitura(d);
    leitura.edtEtiquetaExit(Etiqueta(10002, QStringLiteral("1007"), 3));
    EXPECT_TRUE(d.prePesagem);
    EXPECT_TRUE(d.somenteLeitura);
    EXPECT_EQ(d.produtos, QStringList{QStringLiteral("10002")});
    EXPECT_TRUE(d.fechou);

    // A line with quantity labels: the box's pieces stay, and leaving the edit confirms.
    DialogoGravado q;
    q.quantidade = 1;
    TLeituraPreEtiqueta comQuantidade(q);
    comQuantidade.edtEtiquetaExit(Etiqueta(10002, QStringLiteral("1007"), 3));
    // The 8 comes from PRE_ETIQUETA.PECAS of box 1007; the 3 printed on the label would show here
    // if the label's count had won.
    EXPECT_EQ(q.pecas, QStringLiteral("8"));
    EXPECT_FALSE(q.fechou);
    // Leaving a read-only edit closes the dialog directly. With a writable edit the same call just
    // enables the confirm button, as the quantity label test shows.
    comQuantidade.edtQtdePecasExit();
    EXPECT_TRUE(q.fechou);
    EXPECT_EQ(comQuantidade.FQtdePecas, QStringLiteral("8"));
}

// Product 10001 is not pre-weighed, so on a line with quantity labels the count has to be entered.
// The test walks through the dialog in the operator's order: label, confirming too early, zero
// counts, a valid count, then confirming.
TEST_F(PreEtiqueta, AQuantityLabelIsReadIntoAWritableEditThatRefusesZero)
{
    DialogoGravado d;
    d.quantidade = 1;
    TLeituraPreEtiqueta leitura(d);
    // Nineteen characters, the nine of the product and the ten of the id. The text ends where the
    // three further digits and the piece count would follow, and the reading still accepts the
    // box.
    leitura.edtEtiquetaExit(QStringLiteral("0000100010000001001")); // no pieces on the pre-label
    EXPECT_TRUE(d.focoPecas);
    EXPECT_FALSE(d.fechou);
    EXPECT_FALSE(d.confirmar) << "no piece count yet";
    // Called without Guard: the button's refusal gives its message and returns normally, whereas a
    // zero count breaks off its handler.
    leitura.btnConfirmarClick();
    EXPECT_EQ(d.mensagens.value(0), QStringLiteral("A leitura da etiqueta de quantidade de peças não foi realizada."));

    // An empty text and a zero with blanks around it count as zero as well. The messages are
    // cleared in each round so that the comparison sees the one message of that round.
    for (const QString& zero : {QString(), QStringLiteral("0"), QStringLiteral(" 0 ")}) {
        d.mensagens.clear();
        d.pecas = zero;
        EXPECT_FALSE(Guard([&] { leitura.edtQtdePecasExit(); }));
        EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("A quantidade de peças não pode ser zero.")});
    }
    d.pecas = QStringLiteral("12");
    leitura.edtQtdePecasExit();
    EXPECT_TRUE(d.confirmar);
    EXPECT_FALSE(d.fechou) << "the operator confirms";
    leitura.btnConfirmarClick();
    EXPECT_TRUE(d.fechou);

    // With neither label nor pieces read, the missing pre-label is the single message, so that
    // check comes first and ends the click.
    DialogoGravado vazio;
    TLeituraPreEtiqueta semLeitura(vazio);
    semLeitura.btnConfirmarClick();
    EXPECT_EQ(vazio.mensagens, QStringList{QStringLiteral("A leitura da Pré-Etiqueta não foi realizada.")});
}

// A refused pre-label leaves nothing behind: an accepted one read before it is forgotten too,
// and a piece count typed afterwards neither enables the confirm button nor confirms.
TEST_F(PreEtiqueta, ARefusedPreLabelIsNeverHandedBack)
{
    // One refusal for each stage: 1002 is already used, 1004 belongs to order 77, and 9999 is not
    // on file. The first two are refused after their row was found, which is where an id could
    // most easily be left behind.
    for (const QString& recusada :
         {Etiqueta(10001, QStringLiteral("1002"), 5), Etiqueta(10001, QStringLiteral("1004"), 5),
          Etiqueta(10001, QStringLiteral("9999"), 5)}) {
        SCOPED_TRACE(recusada.toStdString());
        DialogoGravado d;
        d.quantidade = 1;
        TLeituraPreEtiqueta leitura(d);
        // Accepts box 1001 first, so that the reading holds an id which the refusal then has to
        // clear. Without this step the 0 expected below could simply be the starting value.
        leitura.edtEtiquetaExit(Etiqueta(10001, QStringLiteral("1001"), 5));
        ASSERT_EQ(leitura.vID_PreEtiqueta, 1001);
        EXPECT_FALSE(Guard([&] { leitura.edtEtiquetaExit(recusada); }));
        EXPECT_EQ(leitura.vID_PreEtiqueta, 0);
        EXPECT_FALSE(d.confirmar);
        // Drops the refusal's own message, so that the one compared below can only come from the
        // confirm button.
        d.mensagens.clear();
        d.pecas = QStringLiteral("5");
        leitura.edtQtdePecasExit();
        EXPECT_FALSE(d.confirmar);
        leitura.btnConfirmarClick();
        EXPECT_EQ(d.mensagens, QStringList{QStringLiteral("A leitura da Pré-Etiqueta não foi realizada.")});
        // Since the flag is not reset in between, this also shows that accepting box 1001 did not
        // close the dialog on a line with quantity labels.
        EXPECT_FALSE(d.fechou);
    }
}

// F9 on the production screen.
class PreEtiquetaTela : public PreEtiqueta {
protected:
    void SetUp() override
    {
        PreEtiqueta::SetUp();
        linha(1, QStringLiteral("DESOSSA"), QStringLiteral("D"), true,
              QStringLiteral("PRE_ETIQUETA_SAIDA_PRODUCAO = 1, PRE_ETIQUETA_ID_TABELA_PCP = 1"));
        // Has no WHERE, so it dates each order present at this moment to today with priority 1. An
        // order that a test adds later, such as order 2, brings its own date and priority.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE), PRIORIDADE = 1"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (11, 1, 1, 'A', 1)"));
        // Gives pre-label 1001 an order, which it does not have in the base fixture. The screen
        // tests need it to see the order list narrowed and the combo locked.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PRE_ETIQUETA SET ID_TABELA_PCP = 1 WHERE ID_PRE_ETIQUETA = 1001"));
    }
    void TearDown() override
    {
        // The login window goes before the base fixture is taken down. Deleting a null pointer
        // does nothing, so a test that created no such window needs no check here.
        delete F_ImpressaoEtiquetasLogin.data();
        PreEtiqueta::TearDown();
    }
    TF_ImpressaoEtiquetas* mostra()
    {
        // Replaces two of the screen's steps: leaving Edit2 takes over the typed code and searches
        // its order, and leaving TavrelSpinEdit1 is merely recorded in passos. With the recorder
        // in place, a test can tell that the piece count was left as if by the operator.
        return mostraTela([this](TF_ImpressaoEtiquetas* tela) {
            // The product field's part: the code typed is the product and its order is searched.
            tela->Passos.Edit2Exit = [tela] {
                tela->codigo_produto_new = tela->Edit2->text();
                tela->Passos.LocalizaOrdemProducao(tela->codigo_produto_new);
            };
            SetExitHandler(tela->TavrelSpinEdit1, [this] { passos << QStringLiteral("TavrelSpinEdit1Exit"); });
        });
    }
    QStringList passos;

    // F9 with the pre-label read into the dialog, which closes itself when it accepts it; true
    // when the dialog came.
    bool leComF9(TF_ImpressaoEtiquetas* tela, const QString& etiqueta)
    {
        // Has to exist before F9 is pressed: the key opens a modal dialog and does not return
        // until it ends, so the label must be typed from this callback.
        ModalAnswer le([&](QWidget* d) {
            guitest::focus(d->findChild<QLineEdit*>(QStringLiteral("edtEtiqueta")));
            guitest::typeText(d, etiqueta);
            guitest::pressKey(d, Qt::Key_Return);
        });
        guitest::pressKey(tela, Qt::Key_F9);
        return le.answered();
    }
};

// The weighing flag is left as the screen starts with it. The messages are cleared after the
// screen is shown, so the comparison holds just what F9 said.
TEST_F(PreEtiquetaTela, F9WithoutWeighingOnlySaysSo)
{
    TF_ImpressaoEtiquetas* tela = mostra();
    servicos.messages.clear();
    guitest::pressKey(tela, Qt::Key_F9);
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Atenção! Pesagem não esta ativa! ")});
    EXPECT_FALSE(F_LeituraPreEtiqueta);
    EXPECT_TRUE(tela->vAumomatizarLeituraPreEtiquetaSaidaProducao) << "the line's setting is read first";
}

// Presses F9 twice on one screen, first cancelling and then reading box 1001. The second reading
// must work although the first switched the automatic reading off.
TEST_F(PreEtiquetaTela, CancelEndsTheAutomaticReadingOKFixesTheOrderAndLocksTheCombo)
{
    TF_ImpressaoEtiquetas* tela = mostra();
    tela->pesagemAtiva = true;
    // A leftover id, so that the 0 expected after Cancel proves a reset and not just an untouched
    // field.
    tela->vPreEtiquetasID = 99;
    {
        ModalAnswer cancela([](QWidget* d) { guitest::pressKey(d, Qt::Key_Escape); });
        guitest::pressKey(tela, Qt::Key_F9);
        EXPECT_TRUE(cancela.answered());
    }
    EXPECT_FALSE(tela->vAumomatizarLeituraPreEtiquetaSaidaProducao);
    EXPECT_EQ(tela->vPreEtiquetasID, 0);
    EXPECT_FALSE(F_LeituraPreEtiqueta) << "the dialog is freed";

    // Plants a foreign entry under key 9, the list the reading fills. If the reading added to the
    // list instead of replacing it, two rows would be found below.
    sql(QStringLiteral("INSERT INTO ZEFRA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (9, 4242)"));
    ASSERT_TRUE(leComF9(tela, Etiqueta(10001, QStringLiteral("1001"), 6)));
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << servicos.messages.texts().join('|').toStdString();
    EXPECT_EQ(tela->vPreEtiquetasID, 1001);
    EXPECT_EQ(tela->vPreEtiquetasEtiqueta, Etiqueta(10001, QStringLiteral("1001"), 6));
    // The label says 6 and the box on file 5. Product 10001 is not pre-weighed, so the label's
    // count is the one that reaches the screen.
    EXPECT_EQ(tela->vPreEtiquetasQtdePecas, 6);
    EXPECT_EQ(tela->TavrelSpinEdit1->value(), 6);
    EXPECT_TRUE(tela->TavrelSpinEdit1->isReadOnly());
    EXPECT_TRUE(tela->Edit2->isReadOnly());
    EXPECT_EQ(passos, QStringList{QStringLiteral("TavrelSpinEdit1Exit")});
    // Cancel had turned this off; the second F9 turned it on again, in line with the setting being
    // read at each key press.
    EXPECT_TRUE(tela->vAumomatizarLeituraPreEtiquetaSaidaProducao);
    const plantdb::ResultSet lista = sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 9"));
    // Must stop the test when it fails, because the next line reads the first row directly.
    ASSERT_EQ(lista.rows.size(), 1u) << "the pre-label's order is the only one offered";
    EXPECT_EQ(lista.rows[0][0].toInt(), 1);
    EXPECT_EQ(tela->cmbPrioridadeOP->KeyValue().toDouble(), 1);
    EXPECT_FALSE(tela->cmbPrioridadeOP->isEnabled());
    // Item 11 is the one that joins order 1 with product 10001, so order and product were resolved
    // together.
    EXPECT_EQ(tela->id_item_tabela_pcp_new, QStringLiteral("11"));
}

// The order a pre-label fixes is its own: here the product's default order (programmed for the
// production day) is another one than the order the screen works on and the pre-label names.
TEST_F(PreEtiquetaTela, ThePreLabelFixesItsOwnOrder)
{
    // Order 2 is programmed for yesterday with priority 0, against today and priority 1 for order
    // 1. Both hold an open item of product 10001, which makes the product alone ambiguous.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                       "SITUACAO, DATA_PROGRAMACAO, PRIORIDADE) VALUES (2, 'OP 2', 1, 1, 'A', TRUNC(SYSDATE) - 1, 0)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, "
                       "ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (2, 2, 'A', SYSDATE)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (21, 2, 1, 'A', 1)"));
    preEtiqueta(1009, 1, 5, QStringLiteral("ID_TABELA_PCP = 2"));
    TF_ImpressaoEtiquetas* tela = mostra();
    tela->pesagemAtiva = true;
    ASSERT_TRUE(leComF9(tela, Etiqueta(10001, QStringLiteral("1009"), 5)));
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << servicos.messages.texts().join('|').toStdString();
    ASSERT_EQ(tela->vPreEtiquetasID, 1009);
    const plantdb::ResultSet lista = sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 9"));
    ASSERT_EQ(lista.rows.size(), 1u);
    // Order 1 would show up here as 1, and below as item 11, if the product's default order had
    // replaced the one named by pre-label 1009.
    EXPECT_EQ(lista.rows[0][0].toInt(), 2);
    EXPECT_EQ(tela->cmbPrioridadeOP->KeyValue().toDouble(), 2);
    EXPECT_FALSE(tela->cmbPrioridadeOP->isEnabled());
    EXPECT_EQ(tela->id_item_tabela_pcp_new, QStringLiteral("21"));
}

// The real dialog on F9 at a line with quantity labels: a pre-label already in a box is refused,
// and emptying its field, typing the pieces and leaving them gives the screen no pre-label.
TEST_F(PreEtiquetaTela, APreLabelAlreadyInABoxIsRefusedForGood)
{
    // Switches the line to quantity labels, so the dialog stays open for a piece count instead of
    // closing by itself after the label.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET UTILIZA_PRE_ETQ_QUANTIDADE = 1"));
    TF_ImpressaoEtiquetas* tela = mostra();
    tela->pesagemAtiva = true;
    servicos.messages.clear();
    // Starts as true, the failing value, so the check after the dialog cannot pass unless the
    // callback really read the button.
    bool confirmar = true;
    ModalAnswer le([&](QWidget* d) {
        auto* dialogo = qobject_cast<TF_LeituraPreEtiqueta*>(d);
        ASSERT_TRUE(dialogo);
        guitest::focus(dialogo->edtEtiqueta);
        guitest::typeText(d, Etiqueta(10001, QStringLiteral("1002"), 5));
        guitest::pressKey(d, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo->edtEtiqueta) << "the refusal keeps the field";
        // An emptied field may be left without a message, which opens a way to the piece count
        // with no valid pre-label. The rest of the callback follows that way to its end.
        dialogo->edtEtiqueta->clear();
        guitest::pressKey(d, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo->edtQtdePecas);
        guitest::typeText(d, QStringLiteral("5"));
        guitest::pressKey(d, Qt::Key_Return);
        // Read while the dialog still exists, since the screen frees it before F9 returns. Either
        // branch below then ends the dialog, so a wrongly enabled button leads to a failed check
        // and not to a test that hangs.
        confirmar = dialogo->btnConfirmar->isEnabled();
        if (confirmar)
            dialogo->btnConfirmar->click();
        else
            guitest::pressKey(d, Qt::Key_Escape);
    });
    guitest::pressKey(tela, Qt::Key_F9);
    ASSERT_TRUE(le.answered());
    EXPECT_EQ(servicos.messages.texts().value(0), TLeituraPreEtiqueta::TextoJaUtilizada());
    EXPECT_FALSE(confirmar);
    EXPECT_EQ(tela->vPreEtiquetasID, 0);
    EXPECT_TRUE(tela->vPreEtiquetasEtiqueta.isEmpty());
    EXPECT_FALSE(tela->Edit2->isReadOnly());
}

// A piece count that the item refuses drops the pre-label: the product is not fixed by it, so no
// pre-label may stay taken for another product's box.
TEST_F(PreEtiquetaTela, APieceCountOutOfTheItemsRangeDropsThePreLabel)
{
    // Wires the product step alone and leaves out the recorder that mostra() puts on
    // TavrelSpinEdit1, because here the piece count's own check has to run when the edit is left.
    TF_ImpressaoEtiquetas* tela = mostraTela([](TF_ImpressaoEtiquetas* t) {
        t->Passos.Edit2Exit = [t] {
            t->codigo_produto_new = t->Edit2->text();
            t->Passos.LocalizaOrdemProducao(t->codigo_produto_new);
        };
    });
    // Swaps the product details for one fixed row that allows 1 to 4 pieces. The query is closed
    // before its text changes and opened again, so the screen finds the row already loaded.
    tela->Q_DetalhesProduto.close();
    tela->Q_DetalhesProduto.setSql(QStringLiteral(
        "SELECT 10001 CODIGO_PRODUTO, 1 QTD_MINIMA_PECAS, 4 QTD_MAXIMA_PECAS, 0 LOTE_ABATE_ETIQUETA FROM DUAL"));
    tela->Q_DetalhesProduto.open();
    tela->valida_qtde_peca = 1;
    tela->pesagemAtiva = true;
    // Must be in place before F9, since the range message appears while the key is still being
    // handled.
    FaixaMensagem faixa;
    // The dialog accepts 6 pieces for box 1001, as it does not know the item's range. The refusal
    // comes afterwards on the screen, where 6 exceeds the maximum of 4, so the id, count and label
    // already taken over have to be cleared again.
    ASSERT_TRUE(leComF9(tela, Etiqueta(10001, QStringLiteral("1001"), 6)));
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].label1, TLotesAbateTela::TextoForaDoIntervalo(QStringLiteral("1"), QStringLiteral("4")));
    EXPECT_EQ(tela->vPreEtiquetasID, 0);
    EXPECT_EQ(tela->vPreEtiquetasQtdePecas, 0);
    EXPECT_TRUE(tela->vPreEtiquetasEtiqueta.isEmpty());
    EXPECT_FALSE(tela->Edit2->isReadOnly()) << "the product is not fixed by a pre-label that was dropped";
}

// The order label through a recording screen.
class TelaOP : public TTelaEtiquetaOrdemProducao {
public:
    double ProcessoAtual() override { return processo; }
    bool ProdutoHabilitado() override { return habilitado; }
    QString TextoProduto() override { return produto; }
    // Stores the code as the product field would and records it, so a later TextoProduto() gives
    // the new product and identificados shows whether the field was touched at all.
    void IdentificaProduto(const QString& c) override
    {
        produto = c;
        identificados << c;
    }
    // Answers from listadas, which a case can shorten to play an order missing from the screen's
    // list. The id is recorded even when the answer is false.
    bool LocalizaOrdem(double id) override
    {
        localizadas << id;
        return listadas.contains(id);
    }
    void Mensagem(const QString& t) override { mensagens << t; }
    void DesabilitaBotoes() override { desabilitou = true; }
    void LimpaEtiqueta() override { limpou = true; }

    // The current process. In the data below it selects item 51 of order 5; items 52 and 61 belong
    // to processes 4 and 8.
    double processo = 3;
    bool habilitado = true;
    QString produto;
    QList<double> listadas{5, 6};
    QStringList identificados;
    QList<double> localizadas;
    QStringList mensagens;
    bool desabilitou = false;
    bool limpou = false;
};

// Sets up two orders linked by one weighing, then reads plain ids and order labels against them. A
// plain id is looked up by the current process, while an order label follows the box from the item
// that consumed it back to the order it was weighed for.
TEST_F(PreEtiqueta, AnOrderLabelOrAPlainOrderIdChoosesOrderAndProduct)
{
    produto(3, 10003, 0, 503);
    produto(4, 10004, 0, 504);
    // Product 10004 uses sheet 40, and the sheet consumes material 503, the material of product
    // 10003. This link is what leads a grouped process from 10003 to 10004.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET ID_FICHA_TECNICA = 40 WHERE SEQUENCIAL_PRODUTO = 4"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.FICHA_TECNICA_ITEM (ID_FICHA_TECNICA_ITEM, ID_FICHA_TECNICA, "
                       "CODIGO_MATERIAL, ESPECIE) VALUES (1, 40, 503, 'M')"));
    linha(5, QStringLiteral("DESOSSA"));
    linha(6, QStringLiteral("EMBALAGEM"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, ID_PROCESSO) VALUES (51, 5, 1, 'A', 3)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, ID_PROCESSO) VALUES (52, 5, 2, 'A', 4)"));
    // Also process 3 of order 5, but in situation C. A plain 5 must still find product 10001
    // through item 51, so this item has to be passed over.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, ID_PROCESSO) VALUES (53, 5, 4, 'C', 3)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, ID_PROCESSO) VALUES (61, 6, 3, 'A', 8)"));
    // Box 900 of product 10003 was weighed for order 6 and consumed by item 52 (10002 of order 5).
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO) VALUES (900, 3)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (60, 6)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, ID_LOTE_ENTRADA) "
                       "VALUES (70, 60, 900)"));
    // Closes the chain for label order 5, product 10002: item 52, weighing 70, production order 60
    // and so order 6, with lot 900 giving product 10003.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.SAIDA_PRODUCAO_PROCESSOS (ID_SAIDA_PRODUCAO_PROCESSOS, "
                       "ID_ITEM_TABELA_PCP_ORIGEM, ID_PESAGEM_DESOSSA) VALUES (1, 52, 70)"));
    auto agrupa = [this](const char* agrupar) {
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.LINHA_PRODUCAO_PROCESSO"));
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO_PROCESSO (ID_LINHA_PRODUCAO_PROCESSO, ID_LINHA_PRODUCAO, "
                "ID_PROCESSO, SEQUENCIA, AGRUPAR) VALUES (1, 6, 8, 1, '%1')")
                .arg(QLatin1String(agrupar)));
    };
    const QString naoLocalizada = TEtiquetaOrdemProducao::TextoNaoLocalizada();
    const struct {
        const char* nome;
        QString lido;
        const char* agrupar;
        QList<double> listadas;
        // Can be filled together with a message: when order 5 is not in the list, product 10001
        // has been identified before LocalizaOrdem() answers false.
        QString produto; // identified on the screen; empty: none
        QString mensagem;
    } casos[] = {
        {"a plain order id: the item of the current process",
         QStringLiteral(" 5 "),
         "N",
         {5, 6},
         QStringLiteral("10001"),
         {}},
        {"an order label through the deboning weighing",
         QStringLiteral("OP00000000510002"),
         "N",
         {5, 6},
         QStringLiteral("10003"),
         {}},
        {"a grouped process: the product whose sheet consumes it",
         QStringLiteral("OP00000000510002"),
         "S",
         {5, 6},
         QStringLiteral("10004"),
         {}},
        {"an order label of a product the weighing did not feed",
         QStringLiteral("OP00000000510001"),
         "N",
         {5, 6},
         {},
         naoLocalizada},
        {"an unknown order", QStringLiteral("999"), "N", {5, 6}, {}, naoLocalizada},
        {"an order with no open item of the process", QStringLiteral("6"), "N", {5, 6}, {}, naoLocalizada},
        {"an order that is not in the screen's list",
         QStringLiteral("5"),
         "N",
         {6},
         QStringLiteral("10001"),
         naoLocalizada},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        agrupa(c.agrupar);
        TelaOP tela;
        tela.listadas = c.listadas;
        TEtiquetaOrdemProducao etiqueta(tela);
        EXPECT_EQ(Guard([&] { etiqueta.edtEtiquetaExit(c.lido); }), c.mensagem.isEmpty());
        EXPECT_EQ(tela.identificados, c.produto.isEmpty() ? QStringList() : QStringList{c.produto});
        EXPECT_EQ(tela.mensagens, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
        EXPECT_EQ(tela.desabilitou, !c.mensagem.isEmpty()) << "refusals disable the buttons";
        // The label field is emptied after a success and after an order that was not located. Text
        // that is no order id behaves differently and keeps the field, as the last loop shows.
        EXPECT_TRUE(tela.limpou);
        if (c.mensagem.isEmpty()) {
            // Among the accepted cases, product 10001 comes from the plain id 5. The other two
            // read a label of order 5 but must land on order 6, where the box was weighed.
            EXPECT_EQ(tela.localizadas, QList<double>{c.produto == QLatin1String("10001") ? 5.0 : 6.0});
        }
    }

    // The product field already holds the product, or is disabled: only the order moves.
    TelaOP mesma;
    mesma.produto = QStringLiteral("10001");
    TEtiquetaOrdemProducao e1(mesma);
    e1.edtEtiquetaExit(QStringLiteral("5"));
    EXPECT_TRUE(mesma.identificados.isEmpty());
    TelaOP desabilitada;
    desabilitada.habilitado = false;
    TEtiquetaOrdemProducao e2(desabilitada);
    e2.edtEtiquetaExit(QStringLiteral("5"));
    EXPECT_TRUE(desabilitada.identificados.isEmpty());
    // A disabled product field suppresses the identification but not the order search, which still
    // runs once for order 5.
    EXPECT_EQ(desabilitada.localizadas, QList<double>{5});

    // Text that is no order id is refused in words the operator reads; the field stays as it was.
    for (const QString& lido : {QStringLiteral("ABC123"), QStringLiteral("OPABC12345610001"), QStringLiteral("1e3")}) {
        SCOPED_TRACE(lido.toStdString());
        TelaOP texto;
        TEtiquetaOrdemProducao e3(texto);
        EXPECT_FALSE(Guard([&] { e3.edtEtiquetaExit(lido); }));
        EXPECT_FALSE(texto.limpou);
        // The message is built from the text exactly as it was read, so the operator can compare
        // it with the label in hand.
        EXPECT_EQ(texto.mensagens, QStringList{TEtiquetaOrdemProducao::TextoEtiquetaInvalida(lido)});
        EXPECT_TRUE(texto.identificados.isEmpty());
    }
}

} // namespace
