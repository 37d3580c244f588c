// The print date: the plain rules, and the screen's controls in-process on the stand-in.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/DataImpressao.h"
#include "labelprint/ImpressaoEtiquetaTela.h"
#include "labelprint/RastreabilidadePecas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "support/ExpectedExceptions.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>

#include <functional>

namespace {

// The working day handed to the rules. It differs from the product dates of the 1st, 10th and
// 12th, so each result shows which source won.
const QDate kDia(2024, 3, 15);
// A date in March 2024 at midnight, wrapped as the rules receive it from a query. An empty
// QVariant stands for a date that is not set.
QVariant Em(int d)
{
    return QDateTime(QDate(2024, 3, d), QTime(0, 0));
}

// The three dates of TDatasProduto are tried in order. For the edit on a D line the first wins,
// then the second, then the third if the last argument allows it, and the working day if none
// applies. The production date takes the second here, and a T line ignores them all.
TEST(DataImpressaoRegras, ProductionAndEditDatesByPriority)
{
    const TDatasProduto nada;
    const TDatasProduto producao{QVariant(), Em(10), Em(1)};
    const TDatasProduto etiqueta{Em(12), Em(10), Em(1)};
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("D"), nada), kDia);
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("D"), producao), QDate(2024, 3, 10));
    EXPECT_EQ(DataProducaoEtiqueta(kDia, QStringLiteral("T"), producao), kDia) << "a T line follows the working day";
    // With the 12th, 10th and 1st all set, the first one decides the edit.
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), etiqueta, false), QDate(2024, 3, 12));
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), producao, false), QDate(2024, 3, 10));
    // The third date counts only with the last argument true. The same dates with false fall back
    // to the working day, as the line after shows.
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), TDatasProduto{QVariant(), QVariant(), Em(1)}, true),
              QDate(2024, 3, 1));
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("D"), TDatasProduto{QVariant(), QVariant(), Em(1)}, false), kDia);
    EXPECT_EQ(DataEditImpressao(kDia, QStringLiteral("T"), etiqueta, true), kDia);
    // Only the pair of a D line and a permission of 0 restricts the date. Either a permission of 1
    // or a T line lifts it.
    EXPECT_TRUE(LinhaRestringeData(QStringLiteral("D"), 0));
    EXPECT_FALSE(LinhaRestringeData(QStringLiteral("D"), 1));
    EXPECT_FALSE(LinhaRestringeData(QStringLiteral("T"), 0));
}

// Opens the real label screen through its login and reaches the date rules through dados. Tests
// write their rows with linha and sql first, then call mostra, then apply the rules.
class DataTela : public ImpressaoTest {
public:
    // Line and user rows must be in the database before this call, since the login and the screen
    // are created from them. It also points dados at the behaviour of the new screen.
    TF_ImpressaoEtiquetas* mostra()
    {
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha(false);
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        guitest::showAndActivate(t);
        dados = t->Comportamento<TDataImpressaoTela>();
        return t;
    }
    // The screen on a line that lets the print date change, for a user who may change it,
    // with the date rules applied.
    TF_ImpressaoEtiquetas* mostraComDataLivre()
    {
        linha(1, QStringLiteral("L"), QStringLiteral("D"), true, QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 1"));
        TF_ImpressaoEtiquetas* t = mostra();
        // The order matters: the first call settles the check box, the edit and their rights, and
        // the second sets the date according to them.
        dados->AtualizaRastreabilidadeDataImpressao();
        dados->DefineDataImpressao();
        return t;
    }
    void TearDown() override
    {
        // The screen is removed through its login before the base fixture takes down what it was
        // using. Tests that open no screen pass here too, since deleting a null pointer does
        // nothing.
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }
    // Belongs to the screen and is never deleted here. It is valid only until the next TearDown,
    // so a test that starts over must call mostra again before using it.
    TDataImpressaoTela* dados = nullptr;
};

// The line decides whether the controls are shown, and the user's right whether they can be used.
// A T line shows them even when its own permission is 0.
TEST_F(DataTela, TheLineTheRightAndFixarDecideTheControls)
{
    struct Caso {
        const char* nome;
        const char* tipo;
        int permiteLinha;
        int direito;
        bool visiveis;
        bool habilitado;
    };
    const Caso casos[] = {
        {"line forbids", "D", 0, 1, false, false},
        {"T line always shows them", "T", 0, 1, true, true},
        {"line allows, user may", "D", 1, 1, true, true},
        {"line allows, user may not", "D", 1, 0, true, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case needs its own line and user rows and a screen created from them, so the
        // fixture is taken down and built again before they are written.
        TearDown();
        SetUp();
        linha(1, QStringLiteral("L"), QString::fromLatin1(c.tipo), true,
              QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = %1").arg(c.permiteLinha));
        sql(QStringLiteral(
                "UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = %1, IMPRIMIR_ETIQUETA_TENDAL = 1")
                .arg(c.direito));
        TF_ImpressaoEtiquetas* t = mostra();
        ASSERT_NE(dados, nullptr);
        dados->AtualizaRastreabilidadeDataImpressao();
        dados->DefineDataImpressao();
        // isHidden reports the control's own state. isVisible would also depend on its parents and
        // could hide a wrong decision of the rules.
        EXPECT_EQ(!t->Checkbox_Data->isHidden(), c.visiveis);
        EXPECT_EQ(!t->cbDataFixa->isHidden(), c.visiveis);
        EXPECT_EQ(!t->lblFixar->isHidden(), c.visiveis);
        EXPECT_EQ(t->Checkbox_Data->isEnabled(), c.habilitado);
        // The tick follows the right: a user who may not change the date finds the box both
        // disabled and unticked.
        EXPECT_EQ(t->Checkbox_Data->isChecked(), c.habilitado);
        // Holds in all four cases: with no fixed date and no date on the product, the print date
        // is the server's today.
        EXPECT_EQ(t->p_data, DataHoraServidor().date());
        EXPECT_TRUE(t->gbRastreabilidadePc->isHidden()) << "no piece control";
    }
}

// The captions beside the date's check boxes carry their mnemonics (no literal "&"): Alt+D
// clicks "Data Impressão" as the old caption did.
TEST_F(DataTela, TheDateCaptionsAreTheirCheckBoxesMnemonics)
{
    TF_ImpressaoEtiquetas* t = mostraComDataLivre();
    EXPECT_EQ(t->lblDataImpressao->buddy(), t->Checkbox_Data);
    EXPECT_EQ(t->lblFixar->buddy(), t->cbDataFixa);
    // The shortcut can only be seen to work from this starting point: a disabled box ignores it,
    // and the check below waits for the tick to go away.
    ASSERT_TRUE(t->Checkbox_Data->isEnabled());
    ASSERT_TRUE(t->Checkbox_Data->isChecked());
    guitest::pressKey(t, Qt::Key_D, Qt::AltModifier);
    // The key reaches the box through the event loop, so the test keeps processing events, for up
    // to 2000 ms, until the tick changes.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !t->Checkbox_Data->isChecked(); }, 2000));
}

// Applies the rules once, changes one condition and applies them again. The edit and the Fixar box
// must end in the same state as the print date box, whether the rules or a click changed it.
TEST_F(DataTela, TheDateEditAndFixarFollowThePrintDateBoxWhoeverSetsIt)
{
    struct Caso {
        const char* nome;
        std::function<void(DataTela&, TF_ImpressaoEtiquetas*)> depois;
        bool aberta;
    };
    // The last case must be one that ends with the box ticked, because the steps after the loop
    // continue on its screen.
    const Caso casos[] = {
        {"an order that fixes the label date",
         [](DataTela&, TF_ImpressaoEtiquetas* t) { t->data_etiqueta_informada_op = true; }, false},
        {"a user without the right",
         [](DataTela& d, TF_ImpressaoEtiquetas*) {
             d.sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 0"));
         },
         false},
        {"the operator had unticked it, the rules tick it again",
         [](DataTela&, TF_ImpressaoEtiquetas* t) {
             // A click passes through the same signal as the operator's, and the edit must follow
             // at once without the rules being applied.
             t->Checkbox_Data->click();
             EXPECT_FALSE(t->TavrelDateTimeEdit1->isEnabled());
         },
         true},
    };
    // Declared outside the loop so that the screen of the last case can still be used after it.
    TF_ImpressaoEtiquetas* t = nullptr;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        linha(1, QStringLiteral("L"), QStringLiteral("D"), true, QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = 1"));
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 1"));
        t = mostra();
        dados->AtualizaRastreabilidadeDataImpressao();
        // A precondition for every case: the first pass has opened the controls, so a later closed
        // state comes from the change in depois.
        ASSERT_TRUE(t->Checkbox_Data->isChecked());
        EXPECT_TRUE(t->TavrelDateTimeEdit1->isEnabled());
        EXPECT_TRUE(t->cbDataFixa->isEnabled());

        c.depois(*this, t);
        dados->AtualizaRastreabilidadeDataImpressao();
        dados->DefineDataImpressao();
        EXPECT_EQ(t->Checkbox_Data->isChecked(), c.aberta);
        // A ticked box with a disabled edit, or the reverse, would leave the operator unable to
        // tell which date goes on the label.
        EXPECT_EQ(t->TavrelDateTimeEdit1->isEnabled(), c.aberta) << "the confirmation takes the edit's date";
        EXPECT_EQ(t->cbDataFixa->isEnabled(), c.aberta);
    }

    // After a portioned code the screen is readied for the next code: the box unticked, the
    // edit and "Fixar" with it.
    ASSERT_TRUE(t->TavrelDateTimeEdit1->isEnabled());
    auto* etiqueta = t->Comportamento<TImpressaoEtiquetaTela>();
    ASSERT_TRUE(etiqueta);
    // Unlike a lock by the rules, this leaves the box enabled, so the operator can tick it again
    // for the next code.
    etiqueta->ReiniciaPorcionado();
    EXPECT_TRUE(t->Checkbox_Data->isEnabled());
    EXPECT_FALSE(t->Checkbox_Data->isChecked());
    EXPECT_FALSE(t->TavrelDateTimeEdit1->isEnabled());
    EXPECT_FALSE(t->cbDataFixa->isEnabled());
}

TEST_F(DataTela, AFixedDateSurvivesAndAFutureDateIsRefusedOnLeavingTheEdit)
{
    TF_ImpressaoEtiquetas* t = mostraComDataLivre();
    const QDate hoje = DataHoraServidor().date();

    // Fixar must be ticked before DefineDataImpressao runs; otherwise that call would put the
    // working day back in the edit.
    t->cbDataFixa->setChecked(true);
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(-3));
    dados->DefineDataImpressao();
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje.addDays(-3)) << "Fixar keeps the date";
    EXPECT_EQ(t->data_producao.toDateTime().date(), hoje) << "the production date still follows the working day";

    testsupport::ExpectExceptions();
    // The edit has to be enabled to take the focus, and the check of the date is made when the
    // focus leaves it.
    t->TavrelDateTimeEdit1->setEnabled(true);
    guitest::focus(t->TavrelDateTimeEdit1);
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(1));
    EXPECT_FALSE(t->pesagemAtiva) << "no weight while a date changes";
    // Leaving the edit needs a target that accepts the focus, so Fixar is used when Edit2 is
    // disabled. The cast gives both branches of the choice the common type QWidget.
    guitest::focus(t->Edit2->isEnabled() ? static_cast<QWidget*>(t->Edit2) : t->cbDataFixa);
    EXPECT_EQ(servicos.messages.texts(), QStringList{TDataImpressaoTela::TextoDataFutura()});
    // The refused date is replaced by today and does not stay in the edit for correction.
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje);
    // The focused widget can be an inner part of the edit, so it is mapped to its owning control
    // before the comparison. With no focus at all the result is null and the check fails.
    EXPECT_EQ(QApplication::focusWidget() ? OwnerControl(QApplication::focusWidget()) : nullptr,
              static_cast<QWidget*>(t->TavrelDateTimeEdit1))
        << "the focus stays";
    // The focus never left the edit, so this second change is again made from inside it and
    // suspends weighing again.
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(-1));
    EXPECT_FALSE(t->pesagemAtiva);
    guitest::focus(t->cbDataFixa);
    // The count includes the earlier refusal, so 1 means that nothing new was said.
    EXPECT_EQ(servicos.messages.texts().size(), 1) << "a past date passes";
    EXPECT_TRUE(t->pesagemAtiva) << "without a scale file weighing resumes on leaving";
}

TEST_F(DataTela, APortionedCodeOrTheSlaughterDateLocksTheCheckBox)
{
    linha(1, QStringLiteral("L"), QStringLiteral("D"), true, QStringLiteral("PERMITE_ALT_DT_IMPRES_SD_PRD = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET PERMITE_ALTERAR_DATA_IMPRESSA = 1"));
    TF_ImpressaoEtiquetas* t = mostra();
    const QDate hoje = DataHoraServidor().date();

    // These two fields are set by hand to what a read portioned code would leave on the screen,
    // with a production date four days back.
    t->leituraEtiquetaPorcionado = true;
    t->etiquetaPorcionado.dataProducao = hoje.addDays(-4);
    dados->AtualizaRastreabilidadeDataImpressao();
    EXPECT_FALSE(t->Checkbox_Data->isEnabled());
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje.addDays(-4));
    EXPECT_FALSE(t->TavrelDateTimeEdit1->isEnabled());
    // The rules tick Fixar themselves. That is what makes the DefineDataImpressao call below keep
    // the code's date instead of returning to today.
    EXPECT_TRUE(t->cbDataFixa->isChecked());
    dados->DefineDataImpressao();
    EXPECT_EQ(t->p_data, hoje.addDays(-4)) << "the code's date stays as a fixed date";

    t->leituraEtiquetaPorcionado = false;
    // Fixar was ticked by the first half and has to be undone, or the old fixed date would carry
    // over into the slaughter date case.
    t->cbDataFixa->setChecked(false);
    t->DataProducaoDataAbate = true;
    // An old date is put in the edit so that today, checked below, can only have come from the
    // rules.
    t->TavrelDateTimeEdit1->setDate(hoje.addDays(-9));
    dados->AtualizaRastreabilidadeDataImpressao();
    EXPECT_FALSE(t->Checkbox_Data->isEnabled());
    EXPECT_EQ(t->TavrelDateTimeEdit1->date(), hoje) << "no product details: the server's date";
}

// The pieces of an order item: product A of group 5 (item factor 2) beside B of the same group,
// C of group 6 made of A (a composition) and D that group 5 is made of; raw material 9 of group
// 5 deboned on the order; carcasses of the order's slaughter day in lots of two home-market
// destinations and one export destination.
class Rastreio : public DataTela {
public:
    void SetUp() override
    {
        DataTela::SetUp();
        // Columns are SEQUENCIAL_PRODUTO, CODIGO_PRODUTO and ID_GRUPO. Products 1 to 4 are A to D;
        // 9 is the raw material, and 8 is one that group 5 does not use.
        const int produtos[][3] = {{1, 111, 5}, {2, 222, 5}, {3, 333, 6}, {4, 444, 7}, {8, 888, 7}, {9, 999, 8}};
        for (const auto& p : produtos)
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, ID_GRUPO) "
                    "VALUES (%1, %2, 'P%2', %3)")
                    .arg(p[0])
                    .arg(p[1])
                    .arg(p[2]));
        // Read as group 6 containing product 1: C, of group 6, is made of A.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) "
            "VALUES (0, 6, 1)"));
        // The reverse direction: group 5, the group of A and B, contains product 4, which is D.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) "
            "VALUES (0, 5, 4)"));
        // Only product 9 is registered as raw material of group 5, so weighings of product 8 must
        // not count as input for A.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.GRUPO_MATERIA_PRIMA (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) VALUES (0, 5, 9)"));
        // Sales order 1 points at destination 3, the only one below with MERCADO_INTERNO 0. Items
        // carry no sales order until a test gives them one.
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, ID_DESTINO_ABATE) VALUES (1, 3)"));
        // Each text holds the values in column order: id, home market flag, type and model. It is
        // pasted into VALUES as it stands.
        const char* destinos[] = {"1, 1, 'D', 'N'", "2, 1, 'D', 'N'", "3, 0, 'D', 'N'"};
        for (const char* d : destinos)
            sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MERCADO_INTERNO, TIPO_DESTINO, "
                               "MODELO_RASTREABILIDADE) VALUES (%1)")
                    .arg(QLatin1String(d)));
    }

    // The line's order 1, of a line of the type, programmed today, with the items of A (factor 2), B
    // (factor 4), C and D (no factor).
    void ordem(const QString& tipoLinha)
    {
        linha(1, QStringLiteral("L"), tipoLinha);
        // The order written by linha is moved to the server's today, because lote dates its
        // slaughter lots relative to the same day. It must therefore come after linha.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET DATA_PROGRAMACAO = TRUNC(SYSDATE)"));
        // Each text holds item id, product and factor. The factor is the number of boxed pieces
        // that make one traced piece, so 5 pieces with factor 2 are 2.5 before rounding.
        const char* itens[] = {"201, 1, 2", "202, 2, 4", "203, 3, NULL", "204, 4, NULL"};
        for (const char* i : itens)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                               "FATOR_RASTREABILIDADE_DESOSSA, ID_TABELA_PCP, SITUACAO) VALUES (%1, 1, 'A')")
                    .arg(QLatin1String(i)));
    }
    // Writes boxes for order 1. An item of 0 is stored as NULL, which is a box without an item and
    // so without a factor, and producao 0 is a box that is not production.
    void caixa(int item, int produto, int quantidade, int producao = 1)
    {
        // Static, so that ids stay unique over all calls, and also when a test builds its fixture
        // again.
        static int id = 0;
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
                           "SEQUENCIAL_PRODUTO, QUANTIDADE, PRODUCAO) VALUES (%1, %2, 1, %3, %4, %5)")
                .arg(++id)
                .arg(item ? QString::number(item) : QStringLiteral("NULL"))
                .arg(produto)
                .arg(quantidade)
                .arg(producao));
    }
    // A slaughter lot of the destination `dias` days from today with carcasses of these
    // classification results.
    void lote(int id, int destino, int dias, const QStringList& resultados)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, DATA, CODIGO_EMPRESA, ID_DESTINO_ABATE) "
                           "VALUES (%1, TRUNC(SYSDATE) + %2, 1, %3)")
                .arg(id)
                .arg(dias)
                .arg(destino));
        for (const QString& r : resultados) {
            // The next free id, and 1 on an empty table through NVL. It is read again for each
            // carcass, so several lots in one test do not collide.
            const int c
                = valor(QStringLiteral("SELECT NVL(MAX(ID_CARCACA_PESAGEM), 0) + 1 FROM ZEFRA_PEC.CARCACA_PESAGEM"))
                      .toInt();
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO) VALUES (%1, :R)")
                    .arg(c),
                {{QStringLiteral("R"), plantdb::BindType::Text, r}});
            // The first marker appears twice because a carcass and its slaughter record share one
            // id. The lot id fills the second.
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_REGISTRO_ABATE) "
                    "VALUES (%1, %2, %1)")
                    .arg(c)
                    .arg(id));
        }
    }
    // Opens the figures for product A and returns them by field name, so a test can compare each
    // one. The default item 201 is A's own, with factor 2.
    QMap<QString, double> figuras(TRastreabilidadePecas& r, double item = 201)
    {
        EXPECT_TRUE(r.AbreRastreabilidade(QStringLiteral("111"), item));
        QMap<QString, double> f;
        for (const char* c : {"QUANTIDADE_PC_SAIDA_PRODUTO", "QUANTIDADE_PC_SAIDA_GRUPO", "QUANTIDADE_PC_COMPOSICAO",
                              "QUANTIDADE_CABECA_ENTRADA", "QUANTIDADE_PC_ENTRADA_CONV", "QUANTIDADE_PC_RESTANTE"})
            f[QString::fromLatin1(c)] = r.Q_Rastreabilidade.fieldByName(QString::fromLatin1(c)).asFloat();
        return f;
    }
};

TEST_F(Rastreio, BoxesOfTheProductItsGroupAndCompositionsAgainstTheDebonedRawMaterial)
{
    // A D line takes its input from the deboning weighings, which is why the carcasses written
    // further down must not change the result.
    ordem(QStringLiteral("D"));
    caixa(201, 1, 3);
    caixa(201, 1, 2);
    caixa(201, 1, 9, 0); // not production: left out
    caixa(202, 2, 6);    // 6 / 4 = 1.5
    caixa(0, 2, 1);      // no item, no factor: 1
    caixa(203, 3, 4);
    caixa(203, 3, 3); // C made of A: 7
    caixa(204, 4, 2); // D that A's group is made of: 2
    // Ties the weighings to order 1: they name the production order, which in turn names the
    // order's table.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (1, 1)"));
    // Weighings 1 to 20 are of product 9 and count as input; 21 to 23 are of product 8 and do not.
    for (int i = 1; i <= 23; ++i)
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO) "
                "VALUES (%1, 1, %2)")
                .arg(i)
                .arg(i <= 20 ? 9 : 8));    // 3 weighings of a raw material of another group
    lote(1, 1, 0, {QStringLiteral("EX")}); // carcasses count only on offal lines

    TRastreabilidadePecas r;
    const QMap<QString, double> f = figuras(r);
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_SAIDA_PRODUTO")], 3) << "5 / 2 rounded up";
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_COMPOSICAO")], 5) << "(7 + 2) / 2 rounded up";
    // B gives 6 / 4 + 1 = 2.5, rounded up to 3, and the 5 from the compositions are added for 8.
    // Each sum is rounded on its own, after its parts are added.
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_SAIDA_GRUPO")], 3 + 5) << "1.5 + 1 rounded up, plus the compositions";
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_CABECA_ENTRADA")], 20);
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_ENTRADA_CONV")], 20);
    // The group figure already contains the compositions, so they are subtracted only once: 20 -
    // 11 = 9. Taking off all three displayed figures would count them twice.
    EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_RESTANTE")], 20 - (3 + 3 + 5)) << "each piece taken once";
}

// Without a sales order the input is every carcass of the day in lots of home market destinations:
// two in lot 1 and one in lot 2 make 3. With one, the classification result decides across all
// lots of the day: two EX and two NR make 4, and EX alone makes 2.
TEST_F(Rastreio, CarcassesOfTheSlaughterDayByTheDestination)
{
    struct Caso {
        const char* nome;
        const char* ordemVenda; // the item's sales order, "NULL" for none
        const char* modelo;     // the sales order's destination's model
        double entrada;
    };
    const Caso casos[] = {
        {"home market, each carcass once", "NULL", "N", 3},
        {"sales order, model N: export and no restriction", "1", "N", 4},
        {"sales order, model S: export only", "1", "S", 2},
        {"sales order, model B: export only", "1", "B", 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        // An M line counts carcasses, unlike the D line of the test before.
        ordem(QStringLiteral("M"));
        // Applies to all items of the order, including item 201 that figuras asks for. NULL puts
        // them back to having no sales order.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_ORDEM_VENDA = %1")
                .arg(QLatin1String(c.ordemVenda)));
        sql(QStringLiteral(
                "UPDATE ZEFRA_PEC.DESTINO_ABATE SET MODELO_RASTREABILIDADE = '%1' WHERE ID_DESTINO_ABATE = 3")
                .arg(QLatin1String(c.modelo)));
        lote(1, 1, 0, {QStringLiteral("EX"), QStringLiteral("XX")});
        lote(2, 2, 0, {QStringLiteral("NR")});
        // An export lot: left out without a sales order, while its NR and EX carcasses count for a
        // model N order. The XX carcass is counted in none of the cases.
        lote(3, 3, 0, {QStringLiteral("NR"), QStringLiteral("EX"), QStringLiteral("XX")});
        // Dated yesterday, with results that would otherwise count, so including it would change
        // every expected number.
        lote(4, 1, -1, {QStringLiteral("EX"), QStringLiteral("NR")}); // another day
        TRastreabilidadePecas r;
        const QMap<QString, double> f = figuras(r);
        EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_ENTRADA_CONV")], c.entrada);
        // No box has been written for the order, so nothing is subtracted from the input.
        EXPECT_EQ(f[QStringLiteral("QUANTIDADE_PC_RESTANTE")], c.entrada);
    }
}

TEST_F(Rastreio, ALabelJobReopensThePanelsFiguresAndThePanelShowsTheNewBox)
{
    ordem(QStringLiteral("D"));
    caixa(201, 1, 4);
    TF_ImpressaoEtiquetas* t = mostra();
    t->utilizaControlePC = true;
    // Gives the screen a current product with the code and item that the figures are opened for.
    t->Q_DetalhesProduto.setSql(QStringLiteral("SELECT '111' CODIGO_PRODUTO, 201 ID_ITEM_TABELA_PCP FROM DUAL"));
    t->Q_DetalhesProduto.open();
    t->Passos.AbreRastreabilidade(QStringLiteral("111"), 201);
    // 4 pieces with factor 2 make 2, the starting point for the change below.
    ASSERT_EQ(t->txtPcProduzidas->text(), QStringLiteral("2"));

    auto* etiqueta = t->Comportamento<TImpressaoEtiquetaTela>();
    ASSERT_TRUE(etiqueta);
    TTelaImpressaoEtiqueta::PartesTrabalho partes;
    // The job is handed only the parts that are asked for, so the traceability part has to be
    // requested for its query to be offered.
    partes.rastreabilidade = true;
    const std::shared_ptr<TTelaEtiqueta> trabalho = etiqueta->TelaTrabalho(partes);
    ASSERT_TRUE(trabalho->oferece(TParteTela::Rastreabilidade));
    db::Query* q = trabalho->Consulta(TConsultaTela::Rastreabilidade);
    // The job must hold the panel's own query and not a copy. Reopening it then runs again with
    // the product and item the panel was opened for.
    ASSERT_EQ(q, &dados->Rastreabilidade.Q_Rastreabilidade);

    // The worker records a box and reopens the query, as after each label.
    caixa(201, 1, 4);
    // An open query keeps the rows it has read, so the new box only shows after closing and
    // opening.
    q->close();
    q->open();
    // Tells the screen that the query has fresh rows. The panel then shows (4 + 4) / 2 = 4.
    trabalho->ConsultaReaberta(TConsultaTela::Rastreabilidade, *q);
    EXPECT_EQ(t->txtPcProduzidas->text(), QStringLiteral("4"));
}

TEST_F(Rastreio, ThePanelShowsTheFiguresAndStaysEmptyAndSilentWhenTheyFail)
{
    ordem(QStringLiteral("D"));
    caixa(201, 1, 4);
    TF_ImpressaoEtiquetas* t = mostra();
    ASSERT_NE(dados, nullptr);
    t->Passos.AbreRastreabilidade(QStringLiteral("111"), 201);
    EXPECT_EQ(t->txtPcProduzidas->text(), QStringLiteral("2"));
    // With no weighings the input is 0, and 0 - 2 is shown as it is: the figure is not cut off at
    // zero.
    EXPECT_EQ(t->txtPcRestante->text(), QStringLiteral("-2"));
    EXPECT_EQ(t->txtPcTotais->text(), QStringLiteral("0"));
    EXPECT_EQ(t->txtPcProduzidasGrupo->text(), QStringLiteral("0"));

    // Takes away a table the figures are read from, so that the next opening fails while the panel
    // still shows the figures of the first.
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.GRUPO_MATERIA_PRIMA"));
    t->Passos.AbreRastreabilidade(QStringLiteral("111"), 201);
    // The labels must be emptied and not keep the old numbers, which would look like current
    // figures for the product.
    for (QLabel* l : {t->txtPcProduzidas, t->txtPcRestante, t->txtPcTotais, t->txtPcProduzidasGrupo})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    // The failure must not interrupt the operator with a message, and the query is left closed.
    EXPECT_TRUE(servicos.messages.calls().empty());
    EXPECT_FALSE(dados->Rastreabilidade.Q_Rastreabilidade.active());
}

} // namespace
