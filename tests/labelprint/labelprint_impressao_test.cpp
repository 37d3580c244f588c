// The production label's record as it reaches the label worker (captured at CriarEtq): box
// numbers, weights of a raw-material return, rounding, dates by line type, layouts, the
// product's print flag, shelves, the reception origin, the summary row, and the order's GRF
// packages. A recording screen stands in for the production-exit screen.

#include "ImpressaoFixture.h"
#include "support/PrintTo.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/ConsultasImpressaoEtiquetas.h"
#include "labelprint/ImpressaoEtiqueta.h"

namespace {

class TelaGravada : public TTelaImpressaoEtiqueta {
public:
    // After the fixture adopted the plant's connection.
    void Inicia()
    {
        // With 0 here a label carries no reception origin; the reception test reopens the line
        // with 1 to turn that on.
        DefineLinha(QStringLiteral("0"));
        DefineDetalhe(QString());
        // Order 50 has to match the ID_TABELA_PCP of item 501 inserted in SetUp, or the item's
        // layouts would not belong to the order on screen.
        ordem.setSql(QStringLiteral("SELECT 50 ID_TABELA_PCP, 0 IMPRIME_ETIQUETA_PALLET FROM DUAL"));
        ordem.open();
    }

    // The login's line: company 1, line 5, factory code 7, and any further columns.
    void DefineLinha(const QString& obrigaRecebimento)
    {
        // Closed first because tests call this again on a query that is already open, to swap the
        // row halfway through.
        linha.close();
        // The argument is pasted in as a SQL value before its column alias, so "1" becomes "1
        // OBRIGA_ORDEM_RECEBIMENTO_OP". The factory code is quoted because it is text, not a
        // number.
        linha.setSql(QStringLiteral("SELECT 1 CODIGO_EMPRESA, 5 ID_LINHA_PRODUCAO, '7' CODIGO_FABRICA, %1 "
                                    "OBRIGA_ORDEM_RECEBIMENTO_OP FROM DUAL")
                         .arg(obrigaRecebimento));
        linha.open();
    }
    // The product details row of product 10001 in order 50, item 501, with further columns.
    void DefineDetalhe(const QString& extras)
    {
        detalhes.close();
        // Extra columns go in after DIAS_VALIDADE with a comma put before them; an empty string
        // adds neither, so the statement stays valid. "1 RETORNO_MP_ETIQUETA_POR_PECA" ends the
        // list as ", 1 RETORNO_MP_ETIQUETA_POR_PECA". Pass a complete "value ALIAS" list without a
        // leading comma.
        detalhes.setSql(QStringLiteral("SELECT 10001 CODIGO_PRODUTO, 1 SEQUENCIAL_PRODUTO, 50 ID_TABELA_PCP, "
                                       "501 ID_ITEM_TABELA_PCP, 2 QTD_MINIMA_PECAS, 9 QTD_MAXIMA_PECAS, "
                                       "'K' TIPO_UNIDADE_MEDIDA, 30 DIAS_VALIDADE%1 FROM DUAL")
                            .arg(extras.isEmpty() ? QString() : QStringLiteral(", ") + extras));
        detalhes.open();
    }

    db::Query& Linha() override { return linha; }
    double ProcessoAtual() override { return processo; }
    QString TipoLinha() override { return tipo; }
    // The blanks around the port are deliberate: the record is expected to hold "LPT1", so the
    // trimming is covered by the first label test.
    QString PortaImpressora() override { return QStringLiteral(" LPT1 "); }
    QVariant LocalProducao() override { return {}; }
    // Served from the real query set, so a changed ZEFRA_PCP.PARAMETROS row is picked up by
    // calling AbreParametros(1) again, as the layout and shelf tests do.
    db::Query& Parametros() override { return consultas.Q_Parametros; }
    db::Query& DetalhesProduto() override { return detalhes; }
    db::Query& OrdemProducao() override { return ordem; }
    db::Query& ParametroNumeroEtiqueta() override { return consultas.Q_ParametroNumeroEtiqueta; }
    db::Query& ParametroLote() override { return consultas.Q_ParametroLote; }
    void AbreParametroLote(double empresa, double numero) override { consultas.AbreParametroLote(empresa, numero); }
    QString TextoProduto() override { return produto; }
    int QuantidadePecas() override { return pecas; }
    // Writes to the same field QuantidadePecas reads, so a label that clears the count changes
    // what a later label in that test sees.
    void ZeraQuantidadePecas() override { pecas = 0; }
    double NumeroLote() override { return lote; }
    bool ProcessoVisivel() override { return processoVisivel; }
    bool LoteAbateVisivel() override { return false; }
    bool Exibindo() override { return false; }
    void ProdutoEditavel() override { }
    void FocaProduto() override { }
    void DesligaConfirmacao() override { passos << QStringLiteral("DesligaConfirmacao"); }
    void Reprocessa() override { }
    void LimpaEtiquetaPedido() override { }
    // The weight is written with three fixed decimals, so 12.5 is logged as "12.500" and can be
    // compared as text. The entry shares one list with the other logged calls, which lets a test
    // check their order.
    void InsereResumo(const QString& caixa, double peso) override
    {
        passos << QStringLiteral("Resumo %1 %2").arg(caixa).arg(peso, 0, 'f', 3);
    }
    void AvisoVermelho(const QString& texto) override { avisos << texto; }
    double IdRecipienteIndustrial() override { return 0; }
    double PesoRecipienteIndustrial() override { return 0; }
    double QuantidadeVaras() override { return 0; }
    // Keeps the parts of the latest call, overwriting earlier ones, and gives back a fresh, empty
    // work screen.
    std::shared_ptr<TTelaEtiqueta> TelaTrabalho(const PartesTrabalho& p) override
    {
        partes = p;
        return std::make_shared<TTelaEtiqueta>();
    }
    QList<TLoteAbate> LotesAbate() override { return {}; }
    // The argument is dropped, so the log shows that the summary was read and when, but not for
    // which value.
    void BuscaResumoProducao(double) override { passos << QStringLiteral("BuscaResumo"); }
    void DefineDataImpressao() override { }
    void AtualizaRastreabilidadeDataImpressao() override { }

    db::Query linha;
    db::Query detalhes;
    db::Query ordem;
    TConsultasImpressaoEtiquetas consultas;
    double processo = 0;
    bool processoVisivel = false;
    QString tipo = QStringLiteral("D");
    QString produto = QStringLiteral("10001");
    int pecas = 0;
    double lote = 0;
    PartesTrabalho partes;
    QStringList passos;
    QStringList avisos;
};

class ImpressaoEtiquetaTest : public ImpressaoTest {
protected:
    // The base SetUp comes first because it adopts the connection that Inicia and the inserts use.
    // The parameters are opened next, and the class under test is built last, on a screen whose
    // queries already have rows.
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        tela.Inicia();
        // Product 10001 (material 1, ZPL layout 11), order 50 item 501 (layouts 12, 13 and
        // the secondary 14).
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (11, 'MAT', 1)"));
        // Every layout has its own number, so the id a test gets back tells which source was used:
        // 11 the material, 12 the item, 13 its reprocess, 14 its secondary.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (12, 'ITEM', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (13, 'REP', 1)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP (ID_LAYOUT_EXP, DESCRICAO, ATIVO) VALUES (14, 'SEC', 1)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, ID_LAYOUT_EXP) VALUES (1, 'M', 11)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                           "CODIGO_MATERIAL, IMPRIMIR_ETIQUETA_PRODUCAO) VALUES (1, 10001, 'PICANHA', 1, 1)"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
            "SITUACAO, ID_LAYOUT_EXP, ID_LAYOUT_EXP_REPROCESSO, ID_LAYOUT_EXP_SECUNDARIO) "
            "VALUES (501, 50, 1, 'A', 12, 13, 14)"));
        // Lot 77 is flagged both for weight validation and as a raw-material return. A test joins
        // it by setting tela.lote to 77; the default lot is 0.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE, CODIGO_EMPRESA, "
                           "VALIDA_PESO, RETORNO_MATERIA_PRIMA) VALUES (900, '77', 1, 1, 1)"));
        tela.consultas.AbreParametros(1);
        imp = std::make_unique<TImpressaoEtiqueta>(tela, estado);
        // The record is copied at the moment of the call, so changes to the state afterwards do
        // not alter what was captured. The returned job is a default one, enough for the caller to
        // go on.
        imp->CriarEtq = [this](const TEtiqueta& e) {
            etiquetas.push_back(e);
            return std::make_shared<TTrabalhoEtiqueta>();
        };
        estado.Operacao = QStringLiteral("PR");
        // Makes the layout come from the order's item; with false the screen's own layout number
        // is taken instead.
        estado.layout_padrao = true;
        // Printing and production dates differ by a day so that a mix-up shows. Validity counts
        // from this one: 15 March plus 30 days is 14 April, where the production date would give
        // 13 April.
        estado.p_data = QDate(2024, 3, 15);
        estado.data_producao = QDateTime(QDate(2024, 3, 14), QTime(0, 0));
        estado.vEmpresaEtiqueta = QStringLiteral("7");
    }

    // For tests that captured exactly one label since the list was last cleared; call it after a
    // label was made. The reference points into the vector, so printing another label may
    // invalidate it.
    const TEtiqueta& unica()
    {
        EXPECT_EQ(etiquetas.size(), 1u);
        return etiquetas.back();
    }

    TelaGravada tela;
    TEstadoImpressaoEtiquetas estado;
    // Works on the screen and state declared above, which tests go on changing after it is built.
    // Being declared after them, it is destroyed before them.
    std::unique_ptr<TImpressaoEtiqueta> imp;
    std::vector<TEtiqueta> etiquetas;
};

TEST(ImpressaoEtiquetaRegras, RoundsTheDecimalValueHalfAwayFromZero)
{
    // Values such as 2.0005 have no exact binary form and may be stored a hair below the half, yet
    // they must round as the decimal reads, to 2.001. The negative case goes away from zero, to
    // -2.001, while 0.0004999 is truly below the half and gives 0.
    const struct {
        double x, r;
    } casos[] = {{2.0005, 2.001}, {-2.0005, -2.001}, {1.2344, 1.234},
                 {0.0015, 0.002}, {10.0 / 3, 3.333}, {2.0 / 3, 0.667},
                 {7, 7},          {0.0004999, 0},    {1234567.8885, 1234567.889}};
    for (const auto& c : casos)
        EXPECT_DOUBLE_EQ(ArredondaMilesimo(c.x), c.r) << c.x;
}

TEST(ImpressaoEtiquetaRegras, BoxNumbersTakeTheMaskAndTheFactoryCode)
{
    // The length of the mask sets the digits, nine when it is empty, and the factory code follows
    // padded to three: 1234 with seven zeros and code 12 gives 0001234 and 012. With the code
    // switched off its value does not matter, even when empty.
    const struct {
        const char* mascara;
        bool empresa;
        const char* fabrica;
        const char* numero;
    } casos[] = {
        {"", false, "7", "000001234"},
        {"", true, "7", "000001234007"},
        {"0000000", true, "12", "0001234012"},
        {"00000000", false, "", "00001234"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataNumeroCaixa(1234, QLatin1String(c.mascara), c.empresa, QLatin1String(c.fabrica)),
                  QLatin1String(c.numero))
            << c.mascara << c.empresa << c.fabrica;
    // A code that is not a number cannot be padded to three digits, so it must raise an error
    // rather than yield a malformed box number.
    EXPECT_ANY_THROW(FormataNumeroCaixa(1234, QString(), true, QStringLiteral("A1")));
}

TEST_F(ImpressaoEtiquetaTest, AWeighingBecomesOneJobWithTheScreensValues)
{
    estado.Peso_Gravar = 12.5;
    estado.p_tara = 0.8;
    estado.p_quantidade = 4;
    estado.idioma_padrao = 3;
    estado.valida_qtde_peca = 1;
    estado.nomeTerminal = kEstacao;
    tela.lote = 77;

    const QString caixa = imp->ImprimeEtiqueta(1, QString(), false);

    const TEtiqueta& e = unica();
    // The box number is the sequence's value in nine digits and the factory code (company 1
    // prints it), and the sequence moved on.
    const double proximo = valor(QStringLiteral("SELECT ZEFRA_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toDouble();
    EXPECT_EQ(caixa, FormataNumeroCaixa(proximo - 1, QString(), true, QStringLiteral("7")));
    EXPECT_EQ(e.numeroCaixa, caixa);
    EXPECT_EQ(e.qtdEtiquetas, 1);
    EXPECT_TRUE(e.geraLoteEntrada);
    EXPECT_TRUE(e.validaTesteira);
    EXPECT_TRUE(e.imprimeTesteira);
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 12.5);
    // The tare of 0.8 is not added to the gross weight. What does raise it is the aggregated tare,
    // which is zero here and is covered by the rounding test.
    EXPECT_DOUBLE_EQ(e.pesoBruto, 12.5);
    EXPECT_DOUBLE_EQ(e.tara, 0.8);
    EXPECT_EQ(e.qtdPC, 4);
    // Stays false although lot 77 is flagged as a return: this test has no per-piece column in the
    // details row, no piece count, and no lot opened beforehand. The raw-material return test
    // supplies all three.
    EXPECT_FALSE(e.etiquetaRetornoMateriaPrima);
    EXPECT_EQ(e.idLayoutImpressao, 12);
    EXPECT_EQ(e.idLayoutImpressaoSecundaria, 14);
    EXPECT_EQ(e.portaImpressora, QStringLiteral("LPT1"));
    EXPECT_EQ(e.codigoSif, QStringLiteral("99"));
    EXPECT_TRUE(e.imprimeCodigoFabricaCodBar);
    EXPECT_EQ(e.codigoFabricaCodBar, QStringLiteral("7"));
    EXPECT_EQ(e.numeroLote, 77);
    EXPECT_TRUE(e.validaPesoMinimoMaximo);
    // The result is written back to the shared state as well as to the record, so both are
    // checked.
    EXPECT_TRUE(estado.validaPesoMinimoMaximo);
    EXPECT_TRUE(e.validaQtdMinima);
    EXPECT_EQ(e.qtdPcMinima, 2);
    EXPECT_EQ(e.qtdPcMaxima, 9);
    EXPECT_EQ(e.idIdioma.toDouble(), 3);
    EXPECT_EQ(e.idTabelaPcp.toDouble(), 50);
    EXPECT_EQ(e.idItemTabelaPcp.toDouble(), 501);
    // A column the details row does not have leaves its field unassigned.
    EXPECT_FALSE(e.idOrdemVenda.isValid());
    EXPECT_EQ(e.producao, 1);
    EXPECT_EQ(e.especieMovimento, QString());
    EXPECT_EQ(e.idLinhaProducao, 5);
    EXPECT_EQ(e.nomeTerminal, kEstacao);
    EXPECT_EQ(e.dataImpressa, QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
    EXPECT_EQ(e.dataProducao, QDateTime(QDate(2024, 3, 14), QTime(0, 0)));
    EXPECT_FALSE(e.seta2ViaImpressa);
    EXPECT_FALSE(e.usaSpoolImpressora);
    EXPECT_TRUE(e.dataBaseName.isEmpty());
    EXPECT_FALSE(e.idRecepcaoOrigem.isValid());
    // The box shows on top of the summary at once; the summary is read again afterwards.
    EXPECT_EQ(tela.passos,
              (QStringList{QStringLiteral("BuscaResumo"), QStringLiteral("Resumo %1 12.500").arg(caixa),
                           QStringLiteral("DesligaConfirmacao"), QStringLiteral("BuscaResumo")}));
    // The list of boxes is filled when estado.replicar is set; a single run must leave it empty.
    EXPECT_TRUE(estado.clausula_in.isEmpty());
}

TEST_F(ImpressaoEtiquetaTest, AGivenBoxNumberIsKeptAndNoSequenceValueIsDrawn)
{
    const double antes = valor(QStringLiteral("SELECT ZEFRA_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toDouble();
    EXPECT_EQ(imp->ImprimeEtiqueta(1, QStringLiteral("000000042007"), false), QStringLiteral("000000042007"));
    EXPECT_EQ(unica().numeroCaixa, QStringLiteral("000000042007"));
    // The sequence may have moved by this reading alone. Had the label drawn a number too, the
    // value would be antes + 2.
    EXPECT_EQ(valor(QStringLiteral("SELECT ZEFRA_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toDouble(), antes + 1);
}

TEST_F(ImpressaoEtiquetaTest, AnEmptyProductFieldStartsNothing)
{
    // Blanks count as empty: the call returns an empty box number before any record reaches
    // CriarEtq.
    tela.produto = QStringLiteral("  ");
    EXPECT_EQ(imp->ImprimeEtiqueta(1, QString(), false), QString());
    EXPECT_TRUE(etiquetas.empty());
}

TEST_F(ImpressaoEtiquetaTest, ARawMaterialReturnPrintsOnePiecePerLabel)
{
    // This column in the details row asks for one label per piece; without it the same lot gives
    // an ordinary label.
    tela.DefineDetalhe(QStringLiteral("1 RETORNO_MP_ETIQUETA_POR_PECA"));
    tela.consultas.AbreParametroLote(1, 77); // the lot in force before the label
    tela.pecas = 3;
    tela.lote = 77;
    estado.Peso_Gravar = 10.0;
    estado.p_tara = 0.9;
    estado.tara_embalagem = 0.3;
    estado.peso_embalagem_externa = 0.6;

    imp->ImprimeEtiqueta(3, QString(), false);

    const TEtiqueta& e = unica();
    EXPECT_TRUE(e.etiquetaRetornoMateriaPrima);
    // Weights and tares are divided by the three pieces and rounded to thousandths: 10.0 / 3 gives
    // 3.333, 0.9 / 3 gives 0.3, and the packaging tares 0.3 and 0.6 become 0.1 and 0.2.
    EXPECT_DOUBLE_EQ(e.pesoLiquido, 3.333);
    EXPECT_DOUBLE_EQ(e.pesoBruto, 3.333);
    EXPECT_DOUBLE_EQ(e.tara, 0.3);
    EXPECT_DOUBLE_EQ(e.taraEmbalagem, 0.1);
    EXPECT_DOUBLE_EQ(e.taraCaixa, 0.2);
    EXPECT_EQ(e.qtdPC, 1);
    // The undivided weight travels along with the share, since three times 3.333 is 9.999 and the
    // total could not be rebuilt from the labels.
    EXPECT_DOUBLE_EQ(e.pesoRetornoMateriaPrima, 10.0);
    EXPECT_DOUBLE_EQ(e.qtdeEtiquetaRetorno, 3);
    EXPECT_EQ(e.qtdEtiquetas, 3);
}

TEST_F(ImpressaoEtiquetaTest, TheTareIsRoundedStepByStep)
{
    // 1.0005 → 1.001; − 0.2004 → 0.801 (0.8006); − 0.1 → 0.701; − 0.05 → 0.651; + 0.0125 → 0.664.
    estado.p_tara = 1.0005;
    estado.p_pesoCarretilha = 0.2004;
    estado.p_pesoGancheira = 0.1;
    estado.peso_embalagem_agregado = 0.05;
    estado.taraAgregada = 0.0125;
    estado.Peso_Gravar = 5;
    imp->ImprimeEtiqueta(1, QString(), false);
    // Rounding once at the end would give 0.6626 and so 0.663; merging or reordering the steps can
    // therefore change the printed tare by a thousandth.
    EXPECT_DOUBLE_EQ(unica().tara, 0.664);
    // The gross weight is the net 5 plus the aggregated 0.0125, and it keeps its fourth decimal:
    // it is not rounded to thousandths as the tare is.
    EXPECT_DOUBLE_EQ(unica().pesoBruto, 5.0125);
}

TEST_F(ImpressaoEtiquetaTest, DatesFollowTheLineType)
{
    // Filled in two stages: the validity expression goes in here for each case, and DefineDetalhe
    // then pastes the whole text into its own statement.
    const QString detalhe = QStringLiteral("%1 DATA_VALIDADE, 10 DIAS_CONGELAMENTO, 'M' SEXO, "
                                           "TO_DATE('01/03/2024','DD/MM/YYYY') DATA_ABATE");
    const struct {
        const char* tipo;
        const char* validade;
        QDate esperada;
        bool congelamento;
    } casos[] = {
        {"D", "TO_DATE('20/04/2024','DD/MM/YYYY')", QDate(2024, 4, 20), true},
        {"D", "NULL", QDate(2024, 4, 14), true},
        {"T", "TO_DATE('20/04/2024','DD/MM/YYYY')", QDate(2024, 4, 14), false},
    };
    for (const auto& c : casos) {
        // Needed because unica expects a single record and each pass prints one more.
        etiquetas.clear();
        tela.DefineDetalhe(detalhe.arg(QLatin1String(c.validade)));
        // The line type reaches the dates through the state's Origem; the screen's own type stays
        // "D" in all three cases.
        estado.Origem = QLatin1String(c.tipo);
        imp->ImprimeEtiqueta(1, QString(), false);
        const TEtiqueta& e = unica();
        // A "D" line takes the validity from the details row and falls back to 15 March plus 30
        // days when it is null. A "T" line counts the days even though the row has a date, hence
        // 14 April rather than 20 April.
        EXPECT_EQ(e.dataValidade.date(), c.esperada) << c.tipo << c.validade;
        EXPECT_EQ(e.dataAbate.toDateTime().date(), QDate(2024, 3, 1));
        if (c.congelamento) {
            // The printing date plus the ten freezing days: 15 March becomes 25 March.
            EXPECT_EQ(e.dataCongelamento.toDateTime().date(), QDate(2024, 3, 25));
            EXPECT_EQ(e.sexo.toString(), QStringLiteral("M"));
        } else {
            EXPECT_TRUE(e.dataCongelamento.isNull());
            EXPECT_TRUE(e.sexo.isNull());
        }
    }
}

TEST_F(ImpressaoEtiquetaTest, LayoutsComeFromTheItemTheReprocessOrTheMaterial)
{
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 12);

    // A reprocess takes the item's reprocess layout when the company asks for it.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET INFORMAR_LAYOUT_REPROCESSO = 1"));
    // The updated parameter is not seen until the query is opened again.
    tela.consultas.AbreParametros(1);
    estado.Operacao = QStringLiteral("RP");
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 13);
    estado.Operacao = QStringLiteral("PR");
    // The company setting is still on, so this shows that the operation must be "RP" as well
    // before the reprocess layout is taken.
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 12);

    // A product without an item in the order: its material's layout; inactive, a red notice and
    // the layout all the same.
    sql(QStringLiteral("DELETE FROM ZEFRA_PCP.ITEM_TABELA_PCP"));
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 11);
    EXPECT_TRUE(tela.avisos.isEmpty());
    sql(QStringLiteral("UPDATE ZEFRA_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 11"));
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 11);
    // Exactly one notice: the earlier call with the active layout added none.
    EXPECT_EQ(tela.avisos, QStringList{TImpressaoEtiqueta::TextoLayoutInativo(QStringLiteral("11"))});

    // The screen's own layout when it does not take the item's.
    estado.layout_padrao = false;
    estado.layout_impressao = 0;
    // Zero is handed back as it is, with no fall back to the material's layout 11.
    EXPECT_EQ(imp->BuscaLayoutImpressao(), 0);
}

TEST_F(ImpressaoEtiquetaTest, TheSecondaryLayoutOnlyWhenActive)
{
    EXPECT_EQ(imp->buscaLayoutImpressaoSecundario(), 14);
    sql(QStringLiteral("UPDATE ZEFRA_VEN.LAYOUT_EXP SET ATIVO = 0 WHERE ID_LAYOUT_EXP = 14"));
    // Unlike the material's layout, which is still returned when inactive, an inactive secondary
    // layout gives 0, the same answer as an item without one.
    EXPECT_EQ(imp->buscaLayoutImpressaoSecundario(), 0);
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_LAYOUT_EXP_SECUNDARIO = NULL"));
    EXPECT_EQ(imp->buscaLayoutImpressaoSecundario(), 0);
}

TEST_F(ImpressaoEtiquetaTest, WhetherALabelIsPrintedForTheProductAndProcess)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO_PROCESSO (ID_LINHA_PRODUCAO_PROCESSO, ID_LINHA_PRODUCAO, "
                       "ID_PROCESSO, SEQUENCIA, IMPRIMIR_ETIQUETA) VALUES (1, 5, 2, 1, 0)"));
    EXPECT_TRUE(imp->ImprimirEtiqueta(QStringLiteral("10001")));
    // A product that is not there is no "don't print": the label cannot be made at all.
    try {
        imp->ImprimirEtiqueta(QStringLiteral("99999"));
        ADD_FAILURE() << "an unknown product passed";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), TImpressaoEtiqueta::TextoProdutoNaoEncontrado(QStringLiteral("99999")));
    }
    tela.processoVisivel = true;
    tela.processo = 3; // no row for the process: printed
    EXPECT_TRUE(imp->ImprimirEtiqueta(QStringLiteral("10001")));
    tela.processo = 2;
    EXPECT_FALSE(imp->ImprimirEtiqueta(QStringLiteral("10001")));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET IMPRIMIR_ETIQUETA_PRODUCAO = 0"));
    // Hiding the process takes its row out of the question, so the refusal comes from the
    // product's own flag.
    tela.processoVisivel = false;
    EXPECT_FALSE(imp->ImprimirEtiqueta(QStringLiteral("10001")));
}

TEST_F(ImpressaoEtiquetaTest, ShelvesOfTheProductOrLooseShelves)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET UTILIZA_ESTOCAGEM_PRODUCAO = 1"));
    tela.consultas.AbreParametros(1);
    // Stores its findings in the state, and ImprimeEtiqueta copies them into the record. After a
    // change to the shelves it has to run again before the next label.
    imp->VerificaPrateleira();
    EXPECT_FALSE(estado.controla_prateleira); // no shelf of the product

    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PRATELEIRA (NUMERO_PRATELEIRA, CORREDOR, SEQUENCIAL_PRODUTO) VALUES (1, 1, 1)"));
    // The position has no ID_LOTE_ENTRADA and so counts as free, which is what makes the product's
    // own shelf, type "P", available.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ITEM_PRATELEIRA (ID_ITEM_PRATELEIRA, NUMERO_PRATELEIRA, ORDEM, NIVEL, "
                       "POSICAO) VALUES (1, 1, 1, 1, 1)"));
    imp->VerificaPrateleira();
    EXPECT_TRUE(estado.controla_prateleira);
    EXPECT_EQ(estado.tipo_prateleira, QStringLiteral("P"));
    imp->ImprimeEtiqueta(1, QString(), false);
    EXPECT_TRUE(etiquetas.back().atualizaPrateleira);
    EXPECT_EQ(etiquetas.back().tipoPrateleira, QStringLiteral("P"));
    // With the last argument true the record neither updates the shelf nor validates the belt,
    // even though the state still has shelf control on.
    imp->ImprimeEtiqueta(1, QString(), true);
    EXPECT_FALSE(etiquetas.back().atualizaPrateleira);
    EXPECT_FALSE(etiquetas.back().validaTesteira);

    // Filling the product's single position leaves no room on its own shelf, so the type changes
    // from "P" to "A".
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_PRATELEIRA SET ID_LOTE_ENTRADA = 1"));
    imp->VerificaPrateleira();
    EXPECT_EQ(estado.tipo_prateleira, QStringLiteral("A"));

    // Offal lines store by their own setting.
    tela.tipo = QStringLiteral("M");
    imp->VerificaPrateleira();
    EXPECT_FALSE(estado.controla_prateleira);
}

TEST_F(ImpressaoEtiquetaTest, TheReceptionTheOrdersRawMaterialCameFrom)
{
    // The tracked item starts at 0, which is treated as none: the reception 300 is recorded while
    // idRastreioOrigem stays unassigned.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, ID_RECEPCAO_PRODUTO, "
                       "ID_RECEPCAO_ITEM_RASTREADO) VALUES (1, 50, 300, 0)"));
    imp->ImprimeEtiqueta(1, QString(), false);
    EXPECT_FALSE(etiquetas.back().idRecepcaoOrigem.isValid()); // the line does not ask for it

    tela.DefineLinha(QStringLiteral("1"));
    imp->ImprimeEtiqueta(1, QString(), false);
    EXPECT_EQ(etiquetas.back().idRecepcaoOrigem.toDouble(), 300);
    EXPECT_FALSE(etiquetas.back().idRastreioOrigem.isValid());

    sql(QStringLiteral("UPDATE ZEFRA_PCP.ORDEM_PRODUCAO SET ID_RECEPCAO_ITEM_RASTREADO = 301"));
    imp->ImprimeEtiqueta(1, QString(), false);
    EXPECT_EQ(etiquetas.back().idRastreioOrigem.toDouble(), 301);

    // An order without a reception leaves both unassigned.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ORDEM_PRODUCAO SET ID_RECEPCAO_PRODUTO = NULL"));
    // The row still holds tracked item 301, but without a reception it is not used.
    imp->ImprimeEtiqueta(1, QString(), false);
    EXPECT_FALSE(etiquetas.back().idRecepcaoOrigem.isValid());
    EXPECT_FALSE(etiquetas.back().idRastreioOrigem.isValid());
}

TEST_F(ImpressaoEtiquetaTest, AMultipleLabelRunListsEachJobsFirstBox)
{
    // Turns on the list of boxes; the two calls then add one number each, not one per label,
    // although they ask for three and two labels.
    estado.replicar = 1;
    const QString a = imp->ImprimeEtiqueta(3, QString(), false);
    const QString b = imp->ImprimeEtiqueta(2, QString(), false);
    EXPECT_TRUE(tela.partes.multiplas);
    // The numbers are quoted and joined with " , " in the order printed, in the form a SQL IN list
    // takes.
    EXPECT_EQ(estado.clausula_in, QStringLiteral("'%1' , '%2'").arg(a, b));
}

TEST_F(ImpressaoEtiquetaTest, ReprocessAndReclassificationMovements)
{
    estado.tipo_movimento = 10;
    estado.v_especieMovimento = QStringLiteral("PRO");
    const struct {
        bool reprocessa, reclassifica;
        const char* operacaoLote;
        const char* especie;
        double tipo;
    } casos[] = {
        {false, false, "", "PRO", 10},
        {true, false, "", "REP", 20},
        {false, false, "RP", "REP", 20},
        {false, true, "", "RCL", 10}, // the company has no reclassification type
    };
    for (const auto& c : casos) {
        estado.reprocessa = c.reprocessa;
        estado.reclassifica = c.reclassifica;
        estado.operacao_lote = QLatin1String(c.operacaoLote);
        // Both codes live in the shared state, so they are emptied to keep one case from passing
        // on the value left by the case before.
        estado.v_especieReprocessamento.clear();
        estado.v_especieReclassificacao.clear();
        imp->ImprimeEtiqueta(1, QString(), false);
        EXPECT_EQ(etiquetas.back().especieMovimento, QLatin1String(c.especie)) << c.operacaoLote;
        EXPECT_EQ(etiquetas.back().tipoMovimento, c.tipo) << c.operacaoLote;
        // Follows the reprocessa flag alone: a lot operation of "RP" gives the "REP" movement of
        // type 20 but leaves this at 0.
        EXPECT_EQ(etiquetas.back().reprocessamento, int(c.reprocessa));
    }
}

TEST_F(ImpressaoEtiquetaTest, AnOrderWithGrfPackagesWritesItsLayoutsAsKey99)
{
    EXPECT_FALSE(imp->AbreGRF(50)); // no package on the order's layouts
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA) VALUES (5, 'L', 1)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO) "
                       "VALUES (50, 'OP', 1, 5)"));
    // The order and its line now exist, but still no package is tied to a layout, so the answer
    // stays false.
    EXPECT_FALSE(imp->AbreGRF(50));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PACOTE_GRF (ID_PACOTE_GRF, DESCRICAO) VALUES (1, 'LOGO')"));
    // The package hangs on the secondary layout alone, which is enough for the order to qualify.
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.LAYOUT_EXP_GRF (ID_LAYOUT_EXP, ID_PACOTE_GRF) VALUES (14, 1)"));
    // Stops the test on failure, because GravaLayoutsGRF takes no order number and depends on this
    // call having found order 50.
    ASSERT_TRUE(imp->AbreGRF(50));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 88 AND NUMERO = 50")).toInt(),
              1);

    imp->GravaLayoutsGRF();
    const plantdb::ResultSet r
        = sql(QStringLiteral("SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 99 ORDER BY NUMERO"));
    QStringList ids;
    // The rows are sorted by number, so the order of writing is not checked. Both zeros are kept
    // rather than merged, and the material's layout 11 is not among the five.
    for (const auto& linha : r.rows)
        ids << linha.front().toString();
    // Layout, secondary, reprocess, the item's pallet layout (none: 0) and the company's
    // homogeneous pallet layout (none: 0).
    EXPECT_EQ(ids,
              (QStringList{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("13"),
                           QStringLiteral("14")}));
}

} // namespace
