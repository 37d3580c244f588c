// The labels of closing pallets, through the label worker into a loopback printer: the pallet's
// labels (homogeneous, and the layout chosen at assembly first), the refusals of missing and
// inactive layouts, the box label of a read, and the list of layouts for the GRF upload.

#include "MontagemFixture.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/FechamentoPallet.h"
#include "pallet/U_Pallet.h"

namespace {

// The layouts test points the setting "printers/LPT2" at a new printer sink by this same name, so
// the two must change together.
const QString kPorta = QStringLiteral("LPT2");

// Calls TFechamentoPallet directly, with no pallet screen. The seeded pallet 1 is closed and holds
// two boxes of PICANHA, which is why the expected pallet labels end in "PICANHA 2".
class Etiquetas : public MontagemTest {
protected:
    void SetUp() override
    {
        MontagemTest::SetUp();
        produto(1, 10001, 3, QStringLiteral("PICANHA"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PALLET (ID_PALLET, SEQUENCIAL_PRODUTO, SITUACAO, TIPO, ORIGEM) "
                           "VALUES (1, 1, 'C', 'N', 'E')"));
        // arg() fills both %1 places, so box 1 gets the id 1 and the number 000000001. The eight
        // fixed zeros give nine characters just for one-digit ids. Both boxes point to order 70,
        // whose own rows are added by the GRF test alone.
        for (int caixa : {1, 2})
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, SEQUENCIAL_PRODUTO, "
                               "ID_PALLET, ID_TABELA_PCP) VALUES (%1, '00000000%1', 1, 1, 70)")
                    .arg(caixa));
        layoutPallet(4501);
        layoutPallet(4502);
        layoutCaixa(4600);
        parametro(QStringLiteral("LAYOUT_PALLET_HOMOGENEO = 4501"));
        // These layout choices are globals that outlive a test, so they are reset here and again
        // in TearDown; a choice left behind would add a label or a refusal to the next test.
        UsaLayoutPallet = false;
        IdLayoutPallet = 0;
        UsaLayoutCaixa = false;
        IdLayoutCaixa = 0;
    }
    void TearDown() override
    {
        UsaLayoutPallet = UsaLayoutCaixa = false;
        IdLayoutPallet = IdLayoutCaixa = 0;
        MontagemTest::TearDown();
    }

    // The ASSERT leaves this helper before a null job is dereferenced, but it does not end the
    // calling test, which goes on to its own checks.
    static void espera(const PTrabalhoEtiqueta& trabalho)
    {
        ASSERT_TRUE(trabalho);
        EXPECT_TRUE(trabalho->Aguardar(20000));
    }
    // F5's labels; false when the action stopped after an error box.
    bool imprimeF5()
    {
        return Guard([&] { fechamento.ImprimeEtiquetasPallet(1, kPorta); });
    }
    // The query has no ORDER BY, so callers get the rows as the database returns them. Values
    // become doubles to compare equal with literals such as 4610.0.
    QVariantList lista(int chave)
    {
        QVariantList l;
        for (const auto& r :
             sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = %1").arg(chave)).rows)
            l << r[0].toDouble();
        return l;
    }

    // Must stay declared before fechamento, which is constructed from it: members are initialised
    // in declaration order.
    TConsultasPallet consultas;
    TFechamentoPallet fechamento{consultas};
};

TEST_F(Etiquetas, ThePalletLabelCarriesThePalletAndWritesNoBox)
{
    const TEtiqueta e = TFechamentoPallet::EtiquetaPallet(4501, 1, kPorta);
    EXPECT_EQ(e.numeroCaixa, QStringLiteral("ISENTO"));
    EXPECT_TRUE(e.imprimeTesteira);
    EXPECT_FALSE(e.geraLoteEntrada);
    EXPECT_FALSE(e.validaTesteira);
    EXPECT_EQ(e.qtdEtiquetas, 1);
    EXPECT_EQ(e.codigoEmpresa.toInt(), 1);

    espera(fechamento.ImprimeEtiquetaPalletHomogeneo(1, kPorta));
    EXPECT_EQ(trabalhosImpressora(1), QStringList{QStringLiteral("^XA^FDL4501 PALLET 1 PICANHA 2^FS^XZ")});
    // Still the two seeded boxes: printing a pallet label must not insert a box row, in line with
    // geraLoteEntrada being false above.
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 2);
    EXPECT_TRUE(servicos.messages.calls().empty());
}

TEST_F(Etiquetas, APalletAssembledWithAChosenLayoutGetsBothLabels)
{
    UsaLayoutPallet = true;
    IdLayoutPallet = 4502;
    ASSERT_TRUE(imprimeF5());
    QStringList recebidos = trabalhosImpressora(2);
    // Sorted so that the check does not depend on which of the two labels reaches the printer
    // first.
    recebidos.sort();
    EXPECT_EQ(recebidos,
              (QStringList{QStringLiteral("^XA^FDL4501 PALLET 1 PICANHA 2^FS^XZ"),
                           QStringLiteral("^XA^FDL4502 PALLET 1 PICANHA 2^FS^XZ")}));
}

TEST_F(Etiquetas, MissingOrInactiveLayoutsStopTheLabelActionAfterTheirErrorBox)
{
    const QString semHomogeneo = QStringLiteral("Atenção! Layout de Pallet Homogêneo não informado nos Parâmetros de "
                                                "Produção na aba \"Etiqueta\". Por favor, verifique!");
    layoutPallet(4509, false);
    // The homogeneous layout is text because it is pasted into the parameter's SQL, where NULL
    // clears it. The last column lists the labels that still come out although the action is
    // refused.
    const struct {
        const char* caso;
        QString homogeneo;
        int escolhido; // 0 = none chosen at assembly
        QString mensagem;
        QStringList impressos;
    } casos[] = {
        {"no homogeneous layout", QStringLiteral("NULL"), 0, semHomogeneo, {}},
        {"inactive homogeneous layout",
         QStringLiteral("4509"),
         0,
         QStringLiteral("O Layout (4509) encontra-se inativo! Por favor, verifique! "),
         {}},
        {"homogeneous layout that does not exist",
         QStringLiteral("4999"),
         0,
         QStringLiteral("O Layout (4999) encontra-se inativo! Por favor, verifique! "),
         {}},
        // The chosen label refused: the homogeneous one is not printed either.
        {"inactive chosen layout",
         QStringLiteral("4501"),
         4509,
         QStringLiteral("O Layout (4509) encontra-se inativo! Por favor, verifique! "),
         {}},
        // The chosen label is already under way when the homogeneous one is refused.
        {"chosen layout, no homogeneous one",
         QStringLiteral("NULL"),
         4502,
         semHomogeneo,
         {QStringLiteral("^XA^FDL4502 PALLET 1 PICANHA 2^FS^XZ")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        servicos.messages.clear();
        // A new sink per case starts with no jobs, so labels of the former case cannot be counted.
        // It has its own port, hence the setting is written again.
        impressora = std::make_unique<TcpPrinterSink>();
        StationSettings::setValue(QStringLiteral("printers/LPT2"),
                                  QStringLiteral("socket://127.0.0.1:%1").arg(impressora->port()));
        parametro(QStringLiteral("LAYOUT_PALLET_HOMOGENEO = ") + c.homogeneo);
        UsaLayoutPallet = c.escolhido != 0;
        IdLayoutPallet = c.escolhido;
        EXPECT_FALSE(imprimeF5());
        // Read before the jobs are cancelled below: in the last case the 4502 label is already
        // under way, and cancelling first could lose it.
        EXPECT_EQ(trabalhosImpressora(c.impressos.size()), c.impressos);
        TGeraEtiquetaTesteira::CancelarEAguardarTodos();
        EXPECT_EQ(caixas(), QStringList{c.mensagem});
        EXPECT_EQ(servicos.messages.last().icon, MsgIcon::Error);
    }
}

TEST_F(Etiquetas, TheBoxReadGetsItsOwnLabelWhileItsLayoutIsActive)
{
    UsaLayoutCaixa = true;
    IdLayoutCaixa = 4600;
    const TEtiqueta e = TFechamentoPallet::EtiquetaCaixa(4600, QStringLiteral("000000001"), kPorta);
    EXPECT_FALSE(e.idPallet.isValid());
    espera(fechamento.ImprimeEtiquetaCaixaLayout(QStringLiteral("000000001"), kPorta));
    EXPECT_EQ(trabalhosImpressora(1), QStringList{QStringLiteral("^XA^FDCAIXA 000000001^FS^XZ")});
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), 2);

    // The globals still choose 4600, so the next call meets a layout that was active a moment ago.
    // It returns no job and shows the message instead.
    sql(QStringLiteral("UPDATE ZEFRA_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 4600"));
    EXPECT_EQ(fechamento.ImprimeEtiquetaCaixaLayout(QStringLiteral("000000002"), kPorta), nullptr);
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("O Layout (4600) encontra-se inativo! Por favor, verifique! ")});
    // The sink still holds the first label, so a size of 1 means that nothing was added.
    EXPECT_EQ(trabalhosImpressora(0).size(), 1) << "no second label";
}

TEST_F(Etiquetas, TheGrfListHoldsThePalletLayoutsAndThoseOfTheItemsOfTheListedPallets)
{
    parametro(QStringLiteral("LAYOUT_PALLET_EAN = 4502, LAYOUT_PALLET_PESO = NULL"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA) VALUES (70, 1)"));
    // Item 71 has no ID_LAYOUT_EXP of its own, so its first value in the list is this material's
    // 4610; item 72 keeps its own 4620.
    sql(QStringLiteral("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, ID_LAYOUT_EXP) VALUES (9, 4610)"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_MATERIAL = 9"));
    // One item takes its layout from the material, the other has its own.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "ID_LAYOUT_EXP_SECUNDARIO) VALUES (71, 70, 1, 4611)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                       "ID_LAYOUT_EXP, ID_LAYOUT_EXP_REPROCESSO, ID_LAYOUT_ETIQUETA_PALLET) "
                       "VALUES (72, 70, 1, 4620, 4621, 4622)"));
    // Lists pallet 1 as the screen would. The item layouts are reached from here through the
    // pallet's boxes to order 70 and its items 71 and 72.
    GravaClausulaIn(ChavePalletsTela, QVariant(1.0));
    GravaClausulaIn(ChaveLayoutsGrf, QVariant(123.0)); // a list of before

    fechamento.GravaLayoutsGrf();
    // The pallet's two boxes both belong to order 70, so its items come twice.
    const QVariantList item71 = {4610.0, 4611.0, 0.0, 0.0, 4501.0};
    const QVariantList item72 = {4620.0, 0.0, 4621.0, 4622.0, 4501.0};
    // The EAN layout, the homogeneous one and the weight one, where NULL is written as 0. With two
    // rounds of two items of five values, the whole list has 3 + 2 x 10 = 23 entries, and the
    // earlier 123 is not among them.
    QVariantList esperado = {4502.0, 4501.0, 0.0};
    for (int vez = 0; vez < 2; ++vez) {
        esperado += item71;
        esperado += item72;
    }
    QVariantList obtido = lista(ChaveLayoutsGrf);
    // Fatal on a wrong size, so the slices below compare lists of equal length.
    ASSERT_EQ(obtido.size(), esperado.size());
    EXPECT_EQ(obtido.mid(0, 3), esperado.mid(0, 3));
    // Row order of the items is the database's; compare them as a bag.
    auto ordena = [](QVariantList l) {
        std::sort(l.begin(), l.end(), [](const QVariant& a, const QVariant& b) { return a.toDouble() < b.toDouble(); });
        return l;
    };
    EXPECT_EQ(ordena(obtido.mid(3)), ordena(esperado.mid(3)));
    // The pallet layouts are also written under a key of their own, without the item layouts.
    EXPECT_EQ(lista(ChaveLayoutsPallet), (QVariantList{4502.0, 4501.0, 0.0}));
}

} // namespace
