// The production-exit screen's tare on the stand-in: packagings, the order item's tares, the
// standard gross weight of the pieces, plastic wrapping, carcass trolleys and racks, industrial
// recipients with rods, and the refused negative tare; then the tare controls on the screen.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/Tara.h"
#include "labelprint/TaraTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"
#include "support/ExpectedExceptions.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

#include <functional>

namespace {

// The screen as the tare sees it: the product row and the parameters on the stand-in, the
// rest recorded.
struct TelaTaraFalsa : TTelaTara {
    // Both queries are real and handed out by reference, so the tare code reads the row the test
    // has opened. A closed detalhes stands for a screen without a product.
    db::Query detalhes;
    db::Query parametros;
    // 0 means no order item is selected; the tests that want one use 11, the item SetUp inserts.
    double item = 0;
    double linha = 1;
    QString produto = QStringLiteral("1001");
    bool pecasHabilitadas = true;
    int pecas = 0;
    bool recipienteVisivel = false;
    QVariant recipiente;
    double varas = 0;

    QString carretilha, gancheira, tara, taraRecipiente, taraVara;
    // Starts at -1, which no case expects, so a checked 0 proves that MostraEmbalagem was really
    // called with 0.
    double embalagem = -1;
    int avisos = 0;
    int desligadas = 0;

    db::Query& DetalhesProduto() override { return detalhes; }
    db::Query& Parametros() override { return parametros; }
    // Opened only when the tare code asks for it. Until then parametros has no SQL, and the
    // carcass cases depend on this call for the trolley and rack weights.
    void AbreParametros() override
    {
        parametros.setSql(QStringLiteral("SELECT TARA_CARRETILHA, TARA_GANCHEIRA FROM ZEFRA_PCP.PARAMETROS "
                                         "WHERE CODIGO_EMPRESA = 1"));
        parametros.open();
    }
    double ItemOrdemProducao() override { return item; }
    double LinhaProducao() override { return linha; }
    QString TextoProduto() override { return produto; }
    bool PecasHabilitadas() override { return pecasHabilitadas; }
    int Pecas() override { return pecas; }
    // The texts arrive already formatted, so the tests that compare them also check the three
    // decimals, as in "1.100".
    void MostraTaras(const QString& c, const QString& g, const QString& t) override
    {
        carretilha = c;
        gancheira = g;
        tara = t;
    }
    void MostraEmbalagem(double peso) override { embalagem = peso; }
    void AvisoTaraNegativa() override { ++avisos; }
    void DesligaConfirmacao() override { ++desligadas; }
    bool RecipienteVisivel() override { return recipienteVisivel; }
    // Writes the same field that RecipienteVisivel returns, as EscolheRecipiente and SetVaras do
    // with theirs. What one step shows is therefore what the next one reads back, as on a real
    // screen.
    void MostraRecipiente(bool visivel) override { recipienteVisivel = visivel; }
    QVariant RecipienteEscolhido() override { return recipiente; }
    void EscolheRecipiente(const QVariant& codigo) override { recipiente = codigo; }
    double Varas() override { return varas; }
    void SetVaras(double v) override { varas = v; }
    void MostraTarasRecipiente(const QString& r, const QString& v) override
    {
        taraRecipiente = r;
        taraVara = v;
    }
};

// Adds the tare's rows to the label-printing fixture, along with helpers for the product row and
// the real screen. The numbers are chosen so that each part can be recognised in the total.
class TaraTest : public ImpressaoTest {
protected:
    void SetUp() override
    {
        // The base must run first, since the inserts and updates below need its database.
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"));
        // Product 1001: no packaging, a standard gross weight of 0.8 plus 0.1 a piece.
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, TARA_PADRAO, "
                           "TARA_PECA) VALUES (1, 1001, 'PICANHA', 0.8, 0.1)"));
        // Ties item 11 to product 1. The link matters, because one case moves the item to another
        // product and expects its tares to be ignored.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO) "
            "VALUES (11, 1, 1)"));
        // Packaging 5 weighs 0.3, and its plastic 0.05 with the wrapping switched off. Product
        // 1001 does not point to it until a test sets ID_EMBALAGEM.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.EMBALAGEM (ID_EMBALAGEM, DESCRICAO, PESO, UTILIZA_EMBALAGEM_PLASTICA, "
            "PESO_EMBALAGEM_PLASTICA) VALUES (5, 'CAIXA PAPELAO', 0.3, 0, 0.05)"));
        // Two recipients of different weights, 1.5 and 4, in the order of their codes: the
        // suggestion without history depends on that order.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.RECIPIENTE_INDUSTRIAL (ID_RECIPIENTE_INDUSTRIAL, CODIGO, DESCRICAO, "
                           "PESO) VALUES (21, 'R1', 'CARRINHO', 1.5)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.RECIPIENTE_INDUSTRIAL (ID_RECIPIENTE_INDUSTRIAL, CODIGO, DESCRICAO, "
                           "PESO) VALUES (22, 'R2', 'GANCHEIRA MOVEL', 4)"));
        // An update and not an insert, so it relies on the parameters row being there after the
        // base SetUp.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET TARA_CARRETILHA = 2.5, TARA_GANCHEIRA = 1.2"));
    }

    // The product row as the screen's product details give it.
    static void detalhes(TelaTaraFalsa& t, const QString& colunas = QString())
    {
        // Closed before the SQL changes, so the helper can be called again on the same object. The
        // row is a snapshot: changes to the columns it selects must be made before the call.
        // TARA_PADRAO and TARA_PECA are not among them.
        t.detalhes.close();
        t.detalhes.setSql(QStringLiteral("SELECT P.CODIGO_PRODUTO, P.TIPO_CLASSIFICACAO, P.TARA_CARRETILHA, "
                                         "P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA%1 FROM ZEFRA_VEN.PRODUTO P "
                                         "WHERE P.CODIGO_PRODUTO = 1001")
                              .arg(colunas));
        t.detalhes.open();
    }

    // The production screen, shown over its login.
    TF_ImpressaoEtiquetas* AbreTela()
    {
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(LoginNaLinha(false));
        // The screen must be visible and active, as the tests on it check focus, keys and the
        // visibility of its controls.
        guitest::showAndActivate(t);
        return t;
    }

    // Product 1001 typed on the screen, with its details row.
    static void ProdutoNaTela(TF_ImpressaoEtiquetas* t)
    {
        // Fills the product field and the details query by hand. The select has no WHERE, so it
        // counts on product 1001 being the row it lands on.
        t->Edit2->setText(QStringLiteral("1001"));
        t->Q_DetalhesProduto.setSql(QStringLiteral("SELECT CODIGO_PRODUTO, TIPO_CLASSIFICACAO, TARA_CARRETILHA, "
                                                   "UTILIZA_GANCHEIRA, TARA_GANCHEIRA FROM ZEFRA_VEN.PRODUTO"));
        t->Q_DetalhesProduto.open();
    }
};

TEST_F(TaraTest, TareByPackagingOrderItemPiecesPlasticAndCarcassEquipment)
{
    struct Caso {
        const char* nome;
        // May hold several statements separated by a semicolon, so no statement can contain one
        // inside a text.
        const char* prepara; // SQL run before, "" for none
        double item;
        int pecas;
        double tara;
        // Extra checks for the case; nullptr when the total alone is enough.
        std::function<void(const TEstadoImpressaoEtiquetas&, const TelaTaraFalsa&)> confere;
    };
    const Caso casos[] = {
        {"no packaging and no order item: the standard gross weight of the pieces", "", 0, 3, 1.1,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa& t) {
             // The total is 0.8 plus 3 pieces of 0.1, that is 1.1, with nothing coming from a
             // packaging.
             EXPECT_EQ(e.peso_embalagem_externa, 0);
             EXPECT_EQ(t.embalagem, 0);
             EXPECT_EQ(t.tara, QStringLiteral("1.100"));
         }},
        {"the order item's own tares whatever the gross-weight function says",
         "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET TARA_EMBALAGEM = 0.4, TARA_ORDEM_PRODUCAO = 0.1", 11, 3, 0.5,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa&) {
             // The item gives 0.4 + 0.1 = 0.5. The three pieces would have made 1.1 by the
             // standard gross weight, so the result shows which source was used.
             EXPECT_DOUBLE_EQ(e.tara_embalagem, 0.4);
             EXPECT_DOUBLE_EQ(e.peso_embalagem_externa, 0.1) << "the order's tare replaces the packaging weight";
         }},
        {"an item of another product is no item of this one",
         "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET TARA_EMBALAGEM = 0.4, SEQUENCIAL_PRODUTO = 2", 11, 0, 0.8, nullptr},
        {"plastic wrapping: its packaging counts as aggregated and leaves the tare",
         "UPDATE ZEFRA_VEN.PRODUTO SET ID_EMBALAGEM = 5, TARA_PADRAO = 1, TARA_PECA = 0;"
         "UPDATE ZEFRA_VEN.EMBALAGEM SET UTILIZA_EMBALAGEM_PLASTICA = 1",
         0, 0, 0.75,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa& t) {
             // From the standard gross weight of 1, the packaging's 0.3 goes out and the plastic's
             // 0.05 comes in: 1 - 0.3 + 0.05 = 0.75.
             EXPECT_EQ(e.vUtilizaEmbalagemPlastica, 1);
             EXPECT_DOUBLE_EQ(e.taraAgregada, 0.3);
             EXPECT_DOUBLE_EQ(e.peso_embalagem_agregado, 0.05);
             EXPECT_DOUBLE_EQ(t.embalagem, 0.3) << "the tare dialog holds the packaging weight";
         }},
        {"a packaging without wrapping: its weight comes out of the gross-weight function",
         "UPDATE ZEFRA_VEN.PRODUTO SET ID_EMBALAGEM = 5, TARA_PADRAO = 1, TARA_PECA = 0", 0, 0, 1,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa&) {
             // The packaging's 0.3 is split off from the 1 and leaves 0.7. The two parts add up
             // again, so the total stays 1 and the packaging is not counted twice.
             EXPECT_DOUBLE_EQ(e.tara_embalagem, 0.7);
             EXPECT_EQ(e.taraAgregada, 0);
         }},
        {"a carcass product without its own trolley tare takes the parameters'",
         "UPDATE ZEFRA_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO', TARA_CARRETILHA = 0", 0, 0, 3.3,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa& t) {
             // A trolley tare of 0 on the product counts as not given, and the parameters' 2.5 is
             // used: 0.8 + 2.5 = 3.3. The rack stays at 0 because the product does not use one.
             EXPECT_DOUBLE_EQ(e.p_pesoCarretilha, 2.5);
             EXPECT_EQ(e.p_pesoGancheira, 0);
             EXPECT_EQ(t.carretilha, QStringLiteral("2.500"));
         }},
        {"a carcass product with its own trolley and the rack of the parameters",
         "UPDATE ZEFRA_VEN.PRODUTO SET TIPO_CLASSIFICACAO = 'CCO', TARA_CARRETILHA = 3, UTILIZA_GANCHEIRA = 1", 0, 0,
         5.0,
         [](const TEstadoImpressaoEtiquetas& e, const TelaTaraFalsa& t) {
             // Each weight is chosen by itself: the product's trolley of 3 wins over the
             // parameters' 2.5, while the rack falls back to 1.2. Together 0.8 + 3 + 1.2 = 5.
             EXPECT_DOUBLE_EQ(e.p_pesoCarretilha, 3);
             EXPECT_DOUBLE_EQ(e.p_pesoGancheira, 1.2);
             EXPECT_EQ(t.gancheira, QStringLiteral("1.200"));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Rebuilds the database for each case, as the statements change shared rows. The calls
        // stay paired: the framework's own SetUp comes before the first TearDown here, and its
        // TearDown follows the last SetUp.
        TearDown();
        SetUp();
        for (const QString& s : QString::fromLatin1(c.prepara).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            sql(s);
        // State, screen and TTara are new in each case, because a piece count or a tare kept from
        // the case before would change the result.
        TEstadoImpressaoEtiquetas e;
        TelaTaraFalsa t;
        t.item = c.item;
        t.pecas = c.pecas;
        // Comes after the case's statements, since the carcass columns are read from this row.
        detalhes(t);
        TTara tara(t, e);
        ASSERT_TRUE(Guard([&] { tara.Atualiza_Tara(); }));
        // Compared with a tolerance: sums such as 0.8 + 0.3 are not exact in binary.
        EXPECT_NEAR(e.p_tara, c.tara, 1e-9);
        EXPECT_TRUE(e.verifica_tara);
        EXPECT_FALSE(e.taraNegativa);
        EXPECT_EQ(t.avisos, 0);
        if (c.confere)
            c.confere(e, t);
    }
}

TEST_F(TaraTest, PiecesAreKeptWhileTheirCountCannotBeTyped)
{
    TEstadoImpressaoEtiquetas e;
    TelaTaraFalsa t;
    detalhes(t);
    TTara tara(t, e);
    t.pecas = 4;
    tara.Atualiza_Tara();
    // 0.8 plus 4 pieces of 0.1. Taking the 10 set below instead would give 1.8.
    EXPECT_NEAR(e.p_tara, 1.2, 1e-9);
    t.pecasHabilitadas = false;
    t.pecas = 10;
    tara.Atualiza_Tara();
    EXPECT_NEAR(e.p_tara, 1.2, 1e-9) << "the last count typed";

    // Without a product every tare is 0.
    t.detalhes.close();
    // The piece count kept from before must not bring a tare back: with no row in the details the
    // total is 0, not 1.2.
    tara.Atualiza_Tara();
    EXPECT_EQ(e.p_tara, 0);
    EXPECT_EQ(t.tara, QStringLiteral("0.000"));
}

TEST_F(TaraTest, RecipientsAndRods)
{
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET UTILIZA_RECIPIENTE_INDUSTRIAL = 1, TARA_VARA = 0.2"));
    TEstadoImpressaoEtiquetas e;
    TelaTaraFalsa t;
    detalhes(t);
    TTara tara(t, e);

    // The first of three steps: this one shows the recipient and reads the weight of a rod, the
    // suggestion then picks a recipient, and the calculation uses both.
    tara.ConfiguraRecipienteIndustrial(QStringLiteral("1001"));
    EXPECT_TRUE(t.recipienteVisivel);
    EXPECT_DOUBLE_EQ(e.vtaraVara, 0.2);
    // No box of the product today: the first recipient by code.
    tara.SugereRecipienteIndustrial();
    EXPECT_EQ(t.recipiente.toString(), QStringLiteral("R1"));

    t.varas = 3;
    tara.CalculaTaraRecipiente();
    // The recipient's total already includes the rods: 1.5 + 3 x 0.2 = 2.1. Adding vTaraTotalVara
    // to it as well would count the 0.6 twice.
    EXPECT_NEAR(e.vTaraTotalRecipiente, 2.1, 1e-9);
    EXPECT_NEAR(e.vTaraTotalVara, 0.6, 1e-9);
    EXPECT_EQ(t.taraRecipiente, QStringLiteral("1.500"));
    EXPECT_EQ(t.taraVara, QStringLiteral("0.600"));
    EXPECT_NEAR(e.p_tara, 0.8 + 2.1, 1e-9) << "both enter the tare";

    // Today's last box of the product on the line proposes its recipient and rods.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "DATA_PRODUCAO, ID_RECIPIENTE_INDUSTRIAL, QTDE_VARA) VALUES (1, 1, 1, TRUNC(SYSDATE), 21, 2)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "DATA_PRODUCAO, ID_RECIPIENTE_INDUSTRIAL, QTDE_VARA) VALUES (2, 1, 1, TRUNC(SYSDATE), 22, 5)"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
        "DATA_PRODUCAO, ID_RECIPIENTE_INDUSTRIAL, QTDE_VARA) VALUES (3, 1, 1, TRUNC(SYSDATE) - 1, 21, 9)"));
    tara.SugereRecipienteIndustrial();
    EXPECT_EQ(t.recipiente.toString(), QStringLiteral("R2"));
    EXPECT_EQ(t.varas, 5);

    // A product that no longer uses recipients clears them.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET UTILIZA_RECIPIENTE_INDUSTRIAL = 0"));
    // Reads the product again from the database, so the change is seen although the details row
    // was not reopened.
    tara.ConfiguraRecipienteIndustrial(QStringLiteral("1001"));
    EXPECT_FALSE(t.recipienteVisivel);
    EXPECT_EQ(e.vtaraVara, 0);
    // With the recipient hidden, the calculation resets the rods on the screen and the recipient's
    // total, and the tare falls back to the 0.8 of the standard gross weight.
    tara.CalculaTaraRecipiente();
    EXPECT_EQ(t.varas, 0);
    EXPECT_EQ(e.vTaraTotalRecipiente, 0);
    EXPECT_NEAR(e.p_tara, 0.8, 1e-9);
}

TEST_F(TaraTest, ANegativeTareIsRefusedUntilAComputationGivesZeroOrMore)
{
    // The refusal leaves Atualiza_Tara as an exception, which Guard turns into false; this
    // announces to the test support that exceptions are expected.
    testsupport::ExpectExceptions();
    // A plastic wrapping heavier than the standard gross weight.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET ID_EMBALAGEM = 5, TARA_PADRAO = 0"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.EMBALAGEM SET UTILIZA_EMBALAGEM_PLASTICA = 1"));
    TEstadoImpressaoEtiquetas e;
    TelaTaraFalsa t;
    detalhes(t);
    TTara tara(t, e);
    // The sum is 0 - 0.3 + 0.05 = -0.25. The operator is warned once and the confirmation is
    // switched off, both through the screen.
    EXPECT_FALSE(Guard([&] { tara.Atualiza_Tara(); })) << "the action in progress stops silently";
    EXPECT_EQ(t.avisos, 1);
    EXPECT_EQ(t.desligadas, 1);
    EXPECT_TRUE(e.taraNegativa);
    EXPECT_TRUE(e.verifica_tara) << "the file scale does not ask again every tick";

    // The details row is left as it was: the standard gross weight is read from the database at
    // each computation, so the next one gives 1 - 0.3 + 0.05 = 0.75 and lifts the refusal.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET TARA_PADRAO = 1"));
    EXPECT_TRUE(Guard([&] { tara.Atualiza_Tara(); }));
    EXPECT_FALSE(e.taraNegativa);
    EXPECT_NEAR(e.p_tara, 0.75, 1e-9);
}

TEST_F(TaraTest, ScreenShowsTheTaresAndTheTareButtonReachesTheRecipients)
{
    sql(QStringLiteral(
        "UPDATE ZEFRA_VEN.PRODUTO SET UTILIZA_RECIPIENTE_INDUSTRIAL = 1, TARA_VARA = 0.2, ID_EMBALAGEM = 5"));
    TF_ImpressaoEtiquetas* t = AbreTela();
    // The tare's controls are reached through this behaviour attached to the screen. The ASSERT
    // guards the uses of the pointer that follow.
    auto* tela = t->Comportamento<TTaraTela>();
    ASSERT_TRUE(tela);
    EXPECT_FALSE(t->B_Tara->isEnabled()) << "no product: no recipient";
    EXPECT_EQ(tela->GroupBox2->height(), TTaraTela::AlturaTaras);
    // The tare dialog already exists once the screen is open, but stays hidden; the packaging
    // weight is checked in it further down without showing it.
    ASSERT_TRUE(F_ImpressaoEtiquetasTara);
    EXPECT_EQ(F_ImpressaoEtiquetasTara->windowTitle(), QStringLiteral("Informe a Tara..."));
    EXPECT_FALSE(F_ImpressaoEtiquetasTara->isVisible());

    ProdutoNaTela(t);
    // Configuring enables the button and opens the recipient panel; the suggestion then chooses in
    // it. With no box of the product today, the choice is the first code, shown by its
    // description.
    t->Passos.ConfiguraRecipienteIndustrial();
    t->Passos.SugereRecipienteIndustrial();
    EXPECT_TRUE(t->B_Tara->isEnabled());
    EXPECT_TRUE(tela->pnlTaraRecipienteIndustrial->isVisible());
    EXPECT_EQ(tela->GroupBox2->height(), TTaraTela::AlturaTarasComRecipiente);
    EXPECT_EQ(tela->cmbRecipienteIndustrial->Text(), QStringLiteral("CARRINHO"));

    guitest::focus(tela->edtVaras);
    guitest::typeText(t, QStringLiteral("3"));
    // Enter finishes the entry in the rods, and the labels checked next hold the result: 3 x 0.2 =
    // 0.6 for the rods and 1.5 for the recipient.
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(t->focusWidget(), tela->cmbRecipienteIndustrial) << "Enter in the rods goes to the recipient";
    EXPECT_EQ(tela->lblTaraVara->text(), QStringLiteral("0.600"));
    EXPECT_EQ(tela->lblTaraRecipiente->text(), QStringLiteral("1.500"));
    EXPECT_EQ(t->lblTara->text(), QStringLiteral("2.900")) << "0.8 of the gross-weight function, plus 2.1";
    EXPECT_EQ(tela->lblEmbalagem->text(), QStringLiteral("0.300"));
    EXPECT_DOUBLE_EQ(F_ImpressaoEtiquetasTara->NumEdit2->Value(), 0.3);

    // Index 1 is the second recipient, with a weight of 4. The choice recalculates at once and
    // keeps the three rods: 0.8 + 4 + 0.6 = 5.4.
    tela->cmbRecipienteIndustrial->Choose(1);
    EXPECT_EQ(t->lblTara->text(), QStringLiteral("5.400"));

    // Moves the focus away first, or the shortcut could not be seen to do anything.
    guitest::focus(t->Edit2);
    guitest::pressKey(t, Qt::Key_F6, Qt::AltModifier);
    EXPECT_EQ(t->focusWidget(), tela->cmbRecipienteIndustrial) << "Alt+F6 reaches the recipients";
}

// Each warning a real box on top of the screen: the focus leaves the rods when it shows and
// comes back to them when the operator answers.
struct AvisosNaTela : MessageService {
    // Counts every request, including those answered without a box, so a warning that repeats
    // still shows up in the number.
    int avisos = 0;

    int messageBox(QWidget* pai, const QString& texto, const QString& titulo, MsgIcon, int) override
    {
        // A warning that keeps coming back is answered without a box after the third.
        if (++avisos > 3)
            return MsgOk;
        QMessageBox caixa(QMessageBox::Warning, titulo, texto, QMessageBox::Ok, pai);
        // Must be in place before exec(), which blocks in its own event loop until the box is
        // closed.
        guitest::ModalAnswer responde([](QWidget* c) { c->close(); });
        caixa.exec();
        return MsgOk;
    }
    void mensagemPadrao(QWidget*, const QString&, int, bool) override { }
};

TEST_F(TaraTest, TheNegativeTareWarningIsNotRepeatedWhenTheFocusComesBackToTheRods)
{
    testsupport::ExpectExceptions();
    // A standard gross weight of -5 makes the tare negative with no packaging involved, and no
    // recipient is suggested that could make up for it.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET UTILIZA_RECIPIENTE_INDUSTRIAL = 1, TARA_PADRAO = -5"));
    TF_ImpressaoEtiquetas* t = AbreTela();
    auto* tela = t->Comportamento<TTaraTela>();
    ASSERT_TRUE(tela);
    ProdutoNaTela(t);
    t->Passos.ConfiguraRecipienteIndustrial();
    ASSERT_TRUE(tela->edtVaras->isVisible());

    AvisosNaTela avisos;
    // Replaces the message service only once the screen is set up, so warnings are counted from
    // the focus change on.
    SetMessages(&avisos);
    // The service is a local object, so the pointer to it must not outlive the test. The guard is
    // declared after it and therefore runs before it is destroyed, even when an ASSERT leaves
    // early.
    const auto restaura = qScopeGuard([this] { SetMessages(&servicos.messages); });

    // Entering the rods brings up the warning, and its box takes the focus away from them again.
    guitest::focus(tela->edtVaras);
    // The desktop hands the screen its activation back when the box closes, and with it the
    // focus to the rods; the offscreen platform leaves that to the test.
    t->activateWindow();
    QApplication::setActiveWindow(t);
    // Waits for the focus to be back in the rods, as only then could a second warning appear; the
    // count below would mean little if it were read sooner.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == tela->edtVaras; }, 10000));
    EXPECT_EQ(avisos.avisos, 1);
    // The refusal is still in force: only the repeated warning is held back, not the negative
    // state.
    EXPECT_TRUE(t->taraNegativa);
}

} // namespace
