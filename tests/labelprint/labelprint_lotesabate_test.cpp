// The slaughter lots of a box on the stand-in, through a recording screen: when the panel
// shows, the piece total around posts and deletions, the lot check against the order's raw
// material, the pre-fill from the order's last box and "Confirma (F5)".

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "labelprint/LotesAbate.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Switch.h"
#include "support/FaixaMensagem.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Takes the place of the form for TLotesAbate, so that the rules of the lots run without widgets.
// What TLotesAbate asks of the screen is answered from the fields below, and what it tells the
// screen is stored in them for the test to read.
class TelaLotes : public TTelaLotesAbate {
public:
    TelaLotes() { linha.setSql(QStringLiteral("SELECT * FROM ZEFRA_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = 1")); }
    // The product details of product 111 of order 20 with these order columns.
    void detalhes(int loteAbateEtiqueta, const QString& ordemVenda = QStringLiteral("NULL"), int exigeEtiqueta = 0)
    {
        // Both queries are closed and opened again, so changes a test made to the line or the
        // order columns are read from here on. A test that updates the tables must therefore call
        // this afterwards. ordemVenda goes into the statement as written, "5" or "NULL".
        det.close();
        det.setSql(
            QStringLiteral("SELECT 111 CODIGO_PRODUTO, 20 ID_TABELA_PCP, %1 LOTE_ABATE_ETIQUETA, %2 ID_ORDEM_VENDA, "
                           "%3 EXIGE_ETIQUETA_INTERNA FROM DUAL")
                .arg(loteAbateEtiqueta)
                .arg(ordemVenda)
                .arg(exigeEtiqueta));
        det.open();
        linha.close();
        linha.open();
    }

    db::Query& DetalhesProduto() override { return det; }
    db::Query& Linha() override { return linha; }
    double OrdemAtual() override { return 20; }
    int Pecas() override { return pecas; }
    void SetPecas(int p) override { pecas = p; }
    // Stores the piece count at the moment of the call, which shows that the new count was already
    // set when the tare was asked for.
    void AtualizaTara() override { taras << pecas; }
    void Mensagem(const QString& texto) override { mensagens << texto; }
    void FocaLote() override { foco = QStringLiteral("lote"); }
    void FocaPecas() override { foco = QStringLiteral("pecas"); }
    void MostraPaineis(bool v) override { paineis = v; }
    void PecasSomenteLeitura(bool s) override { pecasSomenteLeitura = s; }
    // Gives back what MostraPaineis was last told. The tests that do not go through
    // ExibePainelLoteAbate set the field to true themselves before they use the grid.
    bool PainelVisivel() override { return paineis; }
    void CamposEditaveis() override { }
    void AbreResumoLote() override { }
    void GradeMudou() override { }

    db::Query det;
    db::Query linha;
    int pecas = 0;
    QList<int> taras;
    QStringList mensagens;
    QString foco;
    bool paineis = false;
    bool pecasSomenteLeitura = false;
};

// Order 20 of line 1 with one production order whose raw material came from slaughter lots
// 11 (sequence 1) and 12 (sequence 2); lot 13 (sequence 3) is another order's. Sales order 5
// goes to destination 2; destination 1 is the home market's.
class LotesAbate : public ImpressaoTest {
public:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"));
        // Lots 11 and 12 are linked to production order 1, and through it to order 20. Lot 13 has
        // no such link, which makes it a real lot that the check must still refuse.
        const char* comandos[] = {
            "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, SITUACAO) VALUES (20, 'OP', 'A')",
            "INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (1, 20)",
            "INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, NUMERO_LOTE) VALUES (11, 1, 'L1')",
            "INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, NUMERO_LOTE) VALUES (12, 2, 'L2')",
            "INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, SEQUENCIA, NUMERO_LOTE) VALUES (13, 3, 'L3')",
            "INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO_LOTE (ID_ORDEM_PRODUCAO_LOTE, ID_ORDEM_PRODUCAO, ID_LOTE_ABATE) VALUES (1, 1, 11)",
            "INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO_LOTE (ID_ORDEM_PRODUCAO_LOTE, ID_ORDEM_PRODUCAO, ID_LOTE_ABATE) VALUES (2, 1, 12)",
            "INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MERCADO_INTERNO, TIPO_DESTINO) VALUES (1, 1, 'D')",
            "INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MERCADO_INTERNO, TIPO_DESTINO) VALUES (2, 0, 'D')",
            "INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, ID_DESTINO_ABATE) VALUES (5, 2)",
            "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) VALUES (1, 111, 'P')",
        };
        for (const char* c : comandos)
            sql(QString::fromLatin1(c));
    }
    // A row typed and posted; false when the post was refused.
    static bool linhaDigitada(TLotesAbate& l, const QString& sequencia, int pecas)
    {
        // The same steps as on the screen: a new row, the lot by its sequence, the pieces, the
        // post. After a refusal the row stays open, and a test can correct it without another
        // Insere.
        l.Insere();
        l.SetSequencia(sequencia);
        l.SetQuantidade(pecas);
        return Guard([&] { l.Post(); });
    }
};

TEST_F(LotesAbate, ThePanelShowsWhenTheOrderAndOnSomeLinesTheDestinationAskForLots)
{
    // One combination of the three places that decide: the order, the line and the destination.
    // The two testeira values are the flags of the two destinations.
    struct Caso {
        const char* nome;
        int loteAbateEtiqueta;
        int flagLinha;
        int testeiraVenda;   // destination 2's
        int testeiraInterno; // destination 1's
        const char* ordemVenda;
        bool visivel;
    };
    // Where the destination decides, its flag is set opposite to the other one, so reading the
    // wrong destination would fail. With the same flags 0 and 1, sales order 5 gives no panel
    // through destination 2, and no sales order gives the panel through destination 1.
    const Caso casos[] = {
        {"the order does not ask", 0, 0, 1, 1, "5", false},
        {"the order asks", 1, 0, 0, 0, "5", true},
        {"the line asks the sales order's destination too: no", 1, 1, 0, 1, "5", false},
        {"the line asks the sales order's destination too: yes", 1, 1, 1, 0, "5", true},
        {"no sales order: the home market decides, yes", 1, 1, 0, 1, "NULL", true},
        {"no sales order: the home market decides, no", 1, 1, 1, 0, "NULL", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // INFORMAR_QTDE_PECAS is 1 in all the cases: on such a line the pieces may be typed, so a
        // read-only field can be put down to the panel.
        sql(QStringLiteral(
                "UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET LOTE_ABATE_ETIQUETA_OP_DESTINO = %1, INFORMAR_QTDE_PECAS = 1")
                .arg(c.flagLinha));
        sql(QStringLiteral(
                "UPDATE ZEFRA_PEC.DESTINO_ABATE SET LOTE_ABATE_TESTEIRA = CASE ID_DESTINO_ABATE WHEN 2 THEN %1 ELSE %2 END")
                .arg(c.testeiraVenda)
                .arg(c.testeiraInterno));
        TelaLotes tela;
        tela.detalhes(c.loteAbateEtiqueta, QString::fromLatin1(c.ordemVenda));
        TLotesAbate l(tela);
        l.ExibePainelLoteAbate();
        EXPECT_EQ(tela.paineis, c.visivel);
        EXPECT_EQ(tela.pecasSomenteLeitura, c.visivel) << "the pieces are the lots' sum, else typed on this line";
    }
    TelaLotes tela;
    // The order asks for no slaughter lots but for internal labels. The line still allows typed
    // pieces from the loop above, so the labels alone lock the field.
    tela.detalhes(0, QStringLiteral("NULL"), 1);
    TLotesAbate l(tela);
    l.ExibePainelLoteAbate();
    EXPECT_TRUE(tela.pecasSomenteLeitura) << "the internal labels count the pieces";
}

TEST_F(LotesAbate, ThePiecesAreTheSumOfTheRowsThroughEditsAndDeletions)
{
    TelaLotes tela;
    tela.paineis = true;
    tela.detalhes(1);
    TLotesAbate l(tela);
    // A count left over from before, so that the reset to 0 by the new grid can be seen.
    tela.pecas = 7;
    l.CarregaLotesAbateOrdem(20);
    EXPECT_EQ(tela.pecas, 0) << "a new grid names no pieces";
    ASSERT_TRUE(linhaDigitada(l, QStringLiteral("1"), 3));
    ASSERT_TRUE(linhaDigitada(l, QStringLiteral("2"), 5));
    EXPECT_EQ(tela.pecas, 8);
    // The row was typed with sequence 2; the post looked up the lot behind it and stored its id,
    // 12.
    EXPECT_EQ(l.linhas()[1].id_lote_abate.toInt(), 12);
    l.MoveTo(0);
    // Changing a posted row puts it back into edit, and the sum follows at the post: 4 and 5 make
    // 9, where 3 and 5 made 8.
    l.SetQuantidade(4);
    EXPECT_EQ(l.estado(), TLotesAbate::TEstado::Editando);
    ASSERT_TRUE(Guard([&] { l.Post(); }));
    EXPECT_EQ(tela.pecas, 9);
    EXPECT_EQ(tela.taras.last(), 9) << "the tare follows the new piece count";
    l.MoveTo(0);
    // Taking away the row of 4 leaves 5 pieces, and the remaining row is the one of sequence 2.
    l.Exclui();
    EXPECT_EQ(tela.pecas, 5);
    ASSERT_EQ(l.linhas().size(), 1u);
    EXPECT_EQ(l.linhas()[0].sequencia, QStringLiteral("2"));
}

TEST_F(LotesAbate, ALotOutsideTheOrdersRawMaterialOrWithoutPiecesKeepsTheRowInEdit)
{
    TelaLotes tela;
    tela.paineis = true;
    tela.detalhes(1);
    TLotesAbate l(tela);
    l.CarregaLotesAbateOrdem(20);
    // Sequence 3 is a known lot but not among the raw material of order 20. The refusal leaves the
    // typed row as it was, still being inserted, and the grid counts as empty because nothing was
    // posted.
    EXPECT_FALSE(linhaDigitada(l, QStringLiteral("3"), 2));
    EXPECT_EQ(tela.mensagens, QStringList{TLotesAbate::TextoLoteForaDaOP(QStringLiteral("3"))});
    EXPECT_EQ(tela.foco, QStringLiteral("lote"));
    EXPECT_EQ(l.estado(), TLotesAbate::TEstado::Inserindo);
    EXPECT_EQ(l.Corrente().sequencia, QStringLiteral("3"));
    EXPECT_TRUE(l.Vazio());

    tela.mensagens.clear();
    // The same open row is corrected, without a new Insere. The lot is valid now, so the check
    // reaches the pieces, refuses -2 and sends the focus to the other field.
    l.SetSequencia(QStringLiteral("1"));
    l.SetQuantidade(-2);
    EXPECT_FALSE(Guard([&] { l.Post(); }));
    EXPECT_EQ(tela.mensagens, QStringList{TLotesAbate::TextoSemPecas()});
    EXPECT_EQ(tela.foco, QStringLiteral("pecas"));

    tela.mensagens.clear();
    l.SetQuantidade(0);
    EXPECT_TRUE(Guard([&] { l.Post(); })) << "a row of 0 pieces is not checked";
    EXPECT_TRUE(tela.mensagens.isEmpty());
}

TEST_F(LotesAbate, TheEmptyGridTakesTheLastBoxsLotsAndConfirmationNeedsARow)
{
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) VALUES (40, 20, 1)"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) VALUES (41, 20, 1)"));
    // The columns are the id, the box, the slaughter lot and the pieces. Box 40 has one lot of 9
    // pieces and box 41 has two with 4 and 6, so taking the wrong box, or both, would show in the
    // number of rows and in the sum.
    const char* lotes[] = {"1, 40, 11, 9", "2, 41, 11, 4", "3, 41, 12, 6"};
    for (const char* l : lotes)
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE (ID_LOTE_ENTRADA_LOTE_ABATE, ID_LOTE_ENTRADA, "
                "ID_LOTE_ABATE, QUANTIDADE_PECA) VALUES (%1)")
                .arg(QLatin1String(l)));
    TelaLotes tela;
    tela.paineis = true;
    tela.detalhes(1);
    TLotesAbate l(tela);
    l.CarregaLotesAbateOrdem(20);
    // With no row the confirmation fails and says why; further down, with the two rows loaded, it
    // succeeds and leaves the 10 pieces alone.
    EXPECT_FALSE(l.b_confirmaLoteClick());
    EXPECT_EQ(tela.mensagens, QStringList{TLotesAbate::TextoGradeVazia()});

    l.Insere(); // a row started and left empty is dropped first
    l.CarregaUltimoLoteInformado();
    ASSERT_EQ(l.linhas().size(), 2u) << "the lots of box 41, the last of the product";
    EXPECT_EQ(tela.pecas, 10);
    l.CarregaUltimoLoteInformado();
    EXPECT_EQ(l.linhas().size(), 2u) << "a grid with rows is left alone";

    EXPECT_TRUE(l.b_confirmaLoteClick());
    EXPECT_EQ(tela.pecas, 10);
}

// The piece field and the lot panel on the screen itself.
class LotesTela : public LotesAbate {
public:
    // The screen is created as a child of the login, so deleting the login frees both before the
    // base fixture goes.
    void TearDown() override
    {
        delete F_ImpressaoEtiquetasLogin.data();
        LotesAbate::TearDown();
    }
    TF_ImpressaoEtiquetas* mostra(const QString& detalhes)
    {
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha(false);
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        guitest::showAndActivate(t);
        // The details are fixed by the caller instead of coming from a product search. That search
        // would also have enabled the entry fields, so they are enabled by hand below.
        t->Q_DetalhesProduto.setSql(QStringLiteral("SELECT 111 CODIGO_PRODUTO, %1 FROM DUAL").arg(detalhes));
        t->Q_DetalhesProduto.open();
        t->Edit2->setEnabled(true);
        t->TavrelSpinEdit1->setEnabled(true);
        return t;
    }
};

TEST_F(LotesTela, LeavingThePiecesUnderAStandardWeightShowsItsWeightsWithTheNewTare)
{
    struct Caso {
        const char* nome;
        bool porcionado;
        const char* bruto;
        const char* liquido; // "": the standard weight less the tare
    };
    // Both cases carry the same standard weight and the same portioned weights; the flag alone
    // picks which of them is shown. The portioned code brings its own net weight, while for the
    // standard weight it has to be worked out.
    const Caso casos[] = {
        {"standard weight", false, "20.350", ""},
        {"portioned code", true, "5.500", "5.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_ImpressaoEtiquetas* t
            = mostra(QStringLiteral("0 QTD_MINIMA_PECAS, 10 QTD_MAXIMA_PECAS, 0 LOTE_ABATE_ETIQUETA"));
        t->Edit2->setText(QStringLiteral("111"));
        t->CheckBox5->setChecked(true);
        t->ndtPesoPadrao->SetValue(20.35);
        t->leituraEtiquetaPorcionado = c.porcionado;
        t->etiquetaPorcionado.pesoBruto = 5.5;
        t->etiquetaPorcionado.pesoLiquido = 5;
        t->TavrelSpinEdit1->setValue(4);
        // The weights are set when the piece field is left, so its exit handler is run directly
        // after the value is in place.
        ASSERT_TRUE(Guard([&] { RunExitHandler(t->TavrelSpinEdit1); }));
        EXPECT_EQ(t->lblPesoBruto->text(), QLatin1String(c.bruto));
        // The tare is read after the exit handler, so the expected net weight uses the one for 4
        // pieces. With a tare of 0.350, for example, 20.350 gross would show 20.000.
        EXPECT_EQ(t->lblPesoLiq->text(),
                  *c.liquido ? QString::fromLatin1(c.liquido) : QString::number(20.35 - t->p_tara, 'f', 3));
        delete F_ImpressaoEtiquetasLogin.data();
    }
}

TEST_F(LotesTela, ThePieceCountMustLieWithinTheItemsLimitsWhenTheLotChecksIt)
{
    struct Caso {
        const char* nome;
        double validaPecas;
        int pecas;
        int loteAbateEtiqueta;
        bool aceita;
        int pecasDepois;
    };
    // The limits are 0 to 0, so with the check on any other count is outside them. The third case
    // differs from the second in the slaughter lots alone: the message comes too, but the field
    // may be left and its count is cleared.
    const Caso casos[] = {
        {"0 within 0 to 0", 1, 0, 0, true, 0},
        {"10 outside 0 to 0: refused, the field keeps the focus", 1, 10, 0, false, 10},
        {"10 outside, the order names slaughter lots: the count becomes 0", 1, 10, 1, true, 0},
        {"10 outside, the lot does not check pieces", 0, 10, 0, true, 10},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TF_ImpressaoEtiquetas* t = mostra(
            QStringLiteral("0 QTD_MINIMA_PECAS, 0 QTD_MAXIMA_PECAS, %1 LOTE_ABATE_ETIQUETA").arg(c.loteAbateEtiqueta));
        t->Edit2->setText(QStringLiteral("111"));
        t->valida_qtde_peca = c.validaPecas;
        t->TavrelSpinEdit1->setValue(c.pecas);
        EXPECT_FALSE(t->pesagemAtiva) << "no weight while the pieces change";
        // Must exist before the exit handler runs, because it answers the strip that the handler
        // may open and keeps its text.
        FaixaMensagem faixa;
        const bool passou = Guard([&] { RunExitHandler(t->TavrelSpinEdit1); });
        const QString texto = faixa.vistas.empty() ? QString() : faixa.vistas.front().label1;
        // Not the same as a failed exit. In the third case the message appears and weighing stays
        // stopped although the field is left with 0, so the text and pesagemAtiva follow this
        // value while passou follows the case.
        const bool refusada = c.validaPecas == 1 && c.pecas != 0;
        EXPECT_EQ(texto,
                  refusada ? TLotesAbateTela::TextoForaDoIntervalo(QStringLiteral("0"), QStringLiteral("0"))
                           : QString());
        EXPECT_EQ(passou, c.aceita);
        EXPECT_EQ(t->TavrelSpinEdit1->value(), c.pecasDepois);
        EXPECT_EQ(t->pesagemAtiva, !refusada) << "weighing resumes only for an accepted count";
        delete F_ImpressaoEtiquetasLogin.data();
    }
}

TEST_F(LotesTela, ThePanelsGridFollowsTheEntryFieldsAndConfirmReturnsToWeighing)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE), ID_LINHA_PRODUCAO = 1, "
                       "CODIGO_EMPRESA = 1 WHERE ID_TABELA_PCP = 20"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, "
        "SITUACAO, DATA_INICIO) VALUES (20, 20, 'A', SYSDATE)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (201, 20, 1, 'A', 1)"));
    TF_ImpressaoEtiquetas* t = mostra(QStringLiteral("1 LOTE_ABATE_ETIQUETA, NULL ID_ORDEM_VENDA, 0 QTD_MINIMA_PECAS, "
                                                     "99 QTD_MAXIMA_PECAS"));
    t->Passos.ExibePainelLoteAbate();
    ASSERT_TRUE(t->pnlLoteAbate->isVisible());
    EXPECT_TRUE(t->TavrelSpinEdit1->isReadOnly());
    // The lot rules live in a behaviour object attached to the screen, and the test needs it to
    // ask for the current order and for the grid.
    auto* lotes = t->Comportamento<TLotesAbateTela>();
    ASSERT_NE(lotes, nullptr);
    t->Edit2->setText(QStringLiteral("111"));
    t->codigo_produto_new = QStringLiteral("111");
    t->Passos.LocalizaOrdemProducao(QStringLiteral("111"));
    ASSERT_EQ(lotes->OrdemAtual(), 20);
    t->Passos.CarregaLotesAbateOrdem(20);
    EXPECT_FALSE(t->dbeNumeroLote->isReadOnly());

    // The weights as the modes left them: standard weight, automatic weighing and the switch
    // offered, the variable standard weight not.
    for (QWidget* w : std::initializer_list<QWidget*>{t->CheckBox5, t->ndtPesoPadrao, t->CheckBox2, t->b_Liga})
        w->setEnabled(true);
    // One control is left disabled on purpose. An unlock that simply enabled everything would make
    // the list differ from the one taken before the lock.
    t->cbPesoPadraoVariavel->setEnabled(false);
    // Names the enabled direct children of the weights panel. Qt counts a child of a disabled
    // panel as disabled too, so an empty list has two possible reasons; the later check that the
    // panel itself is enabled settles which.
    auto habilitados = [&] {
        QStringList nomes;
        for (QWidget* w : t->PnlPesos->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isEnabled())
                nomes << w->objectName();
        return nomes;
    };
    const QStringList antes = habilitados();
    EXPECT_EQ(antes,
              (QStringList{QStringLiteral("CheckBox5"), QStringLiteral("ndtPesoPadrao"), QStringLiteral("CheckBox2"),
                           QStringLiteral("b_Liga")}));

    // Entering the lot field is what starts the lock: weighing stops, the confirm button comes on
    // and the weight controls go off.
    guitest::focus(t->dbeNumeroLote);
    EXPECT_FALSE(t->pesagemAtiva) << "entering the panel stops weighing";
    EXPECT_TRUE(t->b_confirmaLote->isEnabled());
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_TRUE(habilitados().isEmpty()) << "the weights are locked while lots are entered";
    EXPECT_TRUE(t->PnlPesos->isEnabled()) << "the panel itself stays as it is";
    QTest::keyClicks(t->dbeNumeroLote, QStringLiteral("1"));
    // Return on the lot number leads to the pieces, and Return on the pieces ends the row, so that
    // the next number typed belongs to a new one. The two rows of 3 and 5 give the 8 pieces
    // checked below.
    QTest::keyClick(t->dbeNumeroLote, Qt::Key_Return);
    QTest::keyClicks(t->dbeQuantidadePecas, QStringLiteral("3"));
    QTest::keyClick(t->dbeQuantidadePecas, Qt::Key_Return);
    QTest::keyClicks(t->dbeNumeroLote, QStringLiteral("2"));
    QTest::keyClick(t->dbeNumeroLote, Qt::Key_Return);
    QTest::keyClicks(t->dbeQuantidadePecas, QStringLiteral("5"));
    // The panel is left and entered again while the lock is on. If the second entry saved the
    // states anew, it would save everything as disabled, and the confirmation would give that
    // back.
    guitest::focus(t->CheckBox1);
    guitest::focus(t->dbeQuantidadePecas);
    EXPECT_TRUE(habilitados().isEmpty()) << "entered again, still locked";
    ClickButton(t->b_confirmaLote);
    EXPECT_EQ(habilitados(), antes) << "the confirmation gives each control back the state it had";
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 8);
    EXPECT_EQ(lotes->DBCtrlGrid3->model()->rowCount(), 3) << "two lots and the empty row the confirmation posts";
    EXPECT_TRUE(t->pesagemAtiva);
    EXPECT_FALSE(t->b_confirmaLote->isEnabled());

    // Locked again, then the next product names no lots: the panel goes, the lock with it.
    guitest::focus(t->CheckBox1);
    // This time the lock is not ended by the confirmation but by a product without slaughter lots.
    // Hiding the panel has to restore the same states, or the weight controls would stay off with
    // no panel left to confirm.
    guitest::focus(t->dbeNumeroLote);
    ASSERT_TRUE(habilitados().isEmpty());
    t->Q_DetalhesProduto.close();
    t->Q_DetalhesProduto.setSql(QStringLiteral("SELECT 111 CODIGO_PRODUTO, 0 LOTE_ABATE_ETIQUETA FROM DUAL"));
    t->Q_DetalhesProduto.open();
    t->Passos.ExibePainelLoteAbate();
    EXPECT_FALSE(t->pnlLoteAbate->isVisible());
    EXPECT_EQ(habilitados(), antes);
}

} // namespace
