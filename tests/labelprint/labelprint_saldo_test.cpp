// The production balance window on the stand-in.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetaSaldoProducao.h"

#include <QLabel>
#include <QTimer>
#include <QWindow>

namespace {

// Tests the window that shows what an order plans, what was produced and what is still missing.
// The fixture writes an order, its items and its labelled boxes to the database, and lends the
// window the detalhes query through a callback. The tests call the timer's handler directly
// instead of waiting for a tick, then read the labels. Rows must be inserted before detalhes is
// opened, and detalhes opened before the tick that should show figures. The last test takes the
// window that belongs to the real screen and closes it through the window system.
class Saldo : public ImpressaoTest {
public:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        // The expected texts depend on these two separators: 1500 is shown as "1,500.000". They
        // are set in the module session and not in the fixture, so TearDown has to put the comma
        // and the point back.
        db::moduleSession().formats.decimalSeparator = QLatin1Char('.');
        db::moduleSession().formats.thousandSeparator = QLatin1Char(',');
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO) VALUES (1, 111)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (7, 'ATACADO')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.CONTRATO (ID_CONTRATO, DESCRICAO, CODIGO_CLIENTE) VALUES (3, 'EXPORTA', 7)"));
        // Only the text is set here; each test opens the query itself, after its own rows are in.
        detalhes.setSql(QStringLiteral(
            "SELECT ID_TABELA_PCP, SEQUENCIAL_PRODUTO FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_TABELA_PCP = 20"));
    }
    void TearDown() override
    {
        db::moduleSession().formats.decimalSeparator = QLatin1Char(',');
        db::moduleSession().formats.thousandSeparator = QLatin1Char('.');
        ImpressaoTest::TearDown();
    }

    // The contract goes into the statement unquoted, so "3" becomes a number and "NULL" a real
    // null.
    void ordem(const QString& contrato)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, ID_CONTRATO) VALUES (20, 'OP', %1)")
                .arg(contrato));
    }
    void item(int id, const char* unidade, double plano)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "SITUACAO, TIPO_UNIDADE_MEDIDA, QUANTIDADE_PRODUZIR) VALUES (%1, 20, 1, 'A', '%2', %3)")
                .arg(id)
                .arg(QString::fromLatin1(unidade))
                .arg(plano));
    }
    // With producao 0 the row is still a label of the item, but the balance must not count it.
    void caixa(int id, int item, double peso, int producao = 1)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_TABELA_PCP, ID_ITEM_TABELA_PCP, "
                           "SEQUENCIAL_PRODUTO, PESO, PRODUCAO) VALUES (%1, 20, %2, 1, %3, %4)")
                .arg(id)
                .arg(item)
                .arg(peso)
                .arg(producao));
    }

    db::Query detalhes;
};

TEST_F(Saldo, PlannedProducedAndMissingByUnitsWeightOrBoth)
{
    struct Caso {
        const char* nome;
        std::function<void(Saldo&)> prepara;
        const char* estimada;
        const char* produzida;
        const char* falta;
    };
    const Caso casos[] = {
        {"boxes count labels",
         [](Saldo& t) {
             t.item(201, "U", 10);
             t.caixa(1, 201, 20);
             t.caixa(2, 201, 20);
             // Two labels count and this one does not: 10 planned less 2 produced leaves 8.
             t.caixa(3, 201, 20, 0); // not production
         },
         "10.000", "2.000", "8.000"},
        {"weight sums labels",
         [](Saldo& t) {
             t.item(201, "P", 1500);
             t.caixa(1, 201, 700.5);
             // An item planned by weight adds up PESO: 700.5 + 99.5 = 800, and 1500 - 800 leaves
             // 700.
             t.caixa(2, 201, 99.5);
         },
         "1,500.000", "800.000", "700.000"},
        {"mixed units add boxes and kilograms",
         [](Saldo& t) {
             t.item(201, "U", 10);
             t.item(202, "P", 100);
             t.caixa(1, 201, 20);
             // The box item counts its label as 1 and the weight item adds its 20 kg, so 21 are
             // produced out of 10 + 100 = 110, and 89 are missing.
             t.caixa(2, 202, 20);
         },
         "110.000", "21.000", "89.000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp once, so each case first undoes the earlier one and
        // starts afresh; otherwise order 20 would be inserted twice. The last SetUp is matched by
        // the framework's own TearDown.
        TearDown();
        SetUp();
        ordem(QStringLiteral("3"));
        c.prepara(*this);
        detalhes.open();
        TF_ImpressaoEtiquetaSaldoProducao janela(nullptr, [this] { return &detalhes; });
        janela.TimerSaldoTimer();
        EXPECT_EQ(janela.txtOrdem->text(), QStringLiteral("20"));
        EXPECT_EQ(janela.txtContrato->text(), QStringLiteral("3 - EXPORTA"));
        EXPECT_EQ(janela.txtCliente->text(), QStringLiteral("7 - ATACADO"));
        EXPECT_EQ(janela.txtEstimada->text(), QString::fromLatin1(c.estimada));
        EXPECT_EQ(janela.txtProduzida->text(), QString::fromLatin1(c.produzida));
        EXPECT_EQ(janela.txtFalta->text(), QString::fromLatin1(c.falta));
    }
}

TEST_F(Saldo, NoContractTheTimersLifeAndAReprintThatEmptiesIt)
{
    ordem(QStringLiteral("NULL"));
    item(201, "U", 4);
    detalhes.open();
    TF_ImpressaoEtiquetaSaldoProducao janela(nullptr, [this] { return &detalhes; });
    EXPECT_EQ(janela.TimerSaldo->interval(), 2000);
    EXPECT_FALSE(janela.TimerSaldo->isActive());

    B_SaldoProducaoClick(&janela, QString(), &detalhes);
    EXPECT_FALSE(janela.isVisible()) << "no product in the field";
    B_SaldoProducaoClick(&janela, QStringLiteral("111"), &detalhes);
    EXPECT_TRUE(janela.isVisible());
    EXPECT_TRUE(janela.TimerSaldo->isActive());
    EXPECT_TRUE(janela.txtOrdem->text().isEmpty()) << "the first figures come with the first tick";

    janela.TimerSaldoTimer();
    // The contract is null and Oracle treats null as empty text when joining, so only the
    // separator of "3 - EXPORTA" is left.
    EXPECT_EQ(janela.txtContrato->text().trimmed(), QStringLiteral("-")) << "what the database's || gives";
    EXPECT_EQ(janela.txtEstimada->text(), QStringLiteral("4.000"));

    detalhes.close(); // a reprint
    // With the lent query closed, a tick empties the labels and shows no message, instead of
    // keeping old figures.
    janela.TimerSaldoTimer();
    EXPECT_TRUE(janela.txtOrdem->text().isEmpty());
    EXPECT_TRUE(janela.txtEstimada->text().isEmpty());
    EXPECT_TRUE(servicos.messages.texts().isEmpty());

    janela.Close();
    EXPECT_FALSE(janela.TimerSaldo->isActive());
}

TEST_F(Saldo, TheScreensBalanceWindowStaysOnTopAndClosesFromItsTitleBar)
{
    linha(1, QStringLiteral("DESOSSA"));
    TF_ImpressaoEtiquetas* tela = mostraTela();
    TF_ImpressaoEtiquetaSaldoProducao* janela = F_ImpressaoEtiquetaSaldoProducao;
    ASSERT_TRUE(janela);
    EXPECT_EQ(janela->parentWidget(), tela);
    const Qt::WindowFlags f = janela->windowFlags();
    // The type is compared under its mask because Qt::Tool is made of several bits, some shared
    // with other window types; a plain bit test would also accept a dialog.
    EXPECT_EQ(f & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(f & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);

    ordem(QStringLiteral("3"));
    item(201, "U", 4);
    detalhes.open();
    B_SaldoProducaoClick(janela, QStringLiteral("111"), &detalhes);
    ASSERT_TRUE(janela->isVisible());
    ASSERT_TRUE(janela->TimerSaldo->isActive());
    // The title bar's close button: the window system asks the window to close.
    ASSERT_TRUE(janela->windowHandle());
    // This path does not go through the form's own Close(), yet it must stop the timer as well.
    EXPECT_TRUE(janela->windowHandle()->close());
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->TimerSaldo->isActive()) << "no more queries every 2 s";
    delete F_ImpressaoEtiquetasLogin.data();
}

} // namespace
