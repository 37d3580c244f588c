// Naming the product at the production exit, on the stand-in through a recording screen: the
// refusals of the product field's exit in their order, what loading leaves for weighing, the
// keyboard paths, the product search, the standard-weight mode and its arithmetic.

#include "ImpressaoFixture.h"
#include "support/ExpectedExceptions.h"
#include "support/FaixaMensagem.h"
#include "support/Pty.h"

#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/StationSettings.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include "TelaIdentificacaoGravada.h"
#include "frame/EventGuard.h"

#include <functional>

namespace {

class Identificacao : public ImpressaoTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the inserts below go through its connection and rely
        // on its company, packaging and user rows.
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"), QStringLiteral("D"), false);
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (1, 'DESOSSA', 'P')"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ORIGEM) VALUES (2, 'TENDAL', 'T')"));
        // The order is active and dated today by the database clock, so the tests do not depend on
        // the day they run.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
            "SITUACAO, OPERACAO, ORIGEM, PRIORIDADE, DATA_PROGRAMACAO) "
            "VALUES (10, 'OP 10', 1, 1, 'A', 'P', 'P', 1, TRUNC(SYSDATE))"));
        // This row marks order 10 as started. The product search asks for it once production
        // control is on, which is why order 20, without such a row, drops out of that list later.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, "
                           "ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (10, 10, 'A', SYSDATE)"));
        // Gross 10 and net 9.5 with four pieces per package: the weight windows, tare sums and
        // piece counts expected below are derived from these figures.
        produto(1, 1234, QStringLiteral("PICANHA"), 10, QStringLiteral("7891234567895"));
        item(101, 1);
        // Half the gross weight of the first product, so a window computed as a share of the gross
        // shows in both. The long description is what makes the screen choose the smaller font.
        produto(2, 2222, QStringLiteral("FRALDINHA BOVINA RESFRIADA EMBALADA A VACUO"), 5,
                QStringLiteral("7890000022220"));
        item(102, 2);
    }

public:
    // A product of line 1 with its material, a packaging and, when given, a GTIN-13 of company 1.
    void produto(int seq, int codigo, const QString& descricao, double bruto, const QString& ean = QString())
    {
        // The material takes the product's sequence number as its code, so a block on material 1
        // blocks product 1 and a block on material 2 blocks product 2.
        sql(QStringLiteral("INSERT INTO ZEFRA_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO) VALUES (%1, 'M')").arg(seq));
        // The net weight is computed in the statement as gross minus 0.5, so 10 gives 9.5 and 5
        // gives 4.5. Only the description is bound, since it is free text; the numbers are written
        // into the statement.
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, "
                "CODIGO_MATERIAL, PESO_BRUTO, PESO_LIQUIDO, ID_EMBALAGEM, QUANTIDADE_EMBALAGEM) "
                "VALUES (%1, %2, :D, 1, %1, %3, %3 - 0.5, 1, 4)")
                .arg(seq)
                .arg(codigo)
                .arg(bruto),
            {{QStringLiteral("D"), plantdb::BindType::Text, descricao}});
        // An empty code leaves the product without any GTIN row, which is the state the "no GTIN
        // row" refusal needs.
        if (!ean.isEmpty())
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                    "VALUES (%1, :E, 1, '13')")
                    .arg(seq),
                {{QStringLiteral("E"), plantdb::BindType::Text, ean}});
    }
    // Puts a product into order 10. This helper and produto() are public because the preparation
    // lambdas call them through an Identificacao reference, and a test's own derived class may not
    // reach protected members that way. The extras are column assignments pasted into the SET
    // clause of this one item.
    void item(int id, int seq, const QString& extras = QString())
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (%1, 10, %2, 'A', 1)")
                .arg(id)
                .arg(seq));
        if (!extras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET %1 WHERE ID_ITEM_TABELA_PCP = %2")
                    .arg(extras)
                    .arg(id));
    }
};

// Reads by position as F, product 00001234, gross 001250, net 001200, pieces 010 and date
// 15032024. With weights in thousandths that is product 1234, 1.250 gross, 1.200 net, 10 pieces,
// 15 March 2024, in 32 characters.
const QString kPorcionado = QStringLiteral("F0000123400125000120001015032024");

TEST_F(Identificacao, PortionedCodesAndInternalLabelsAreReadByTheirPositions)
{
    // Three characters too many are ignored: only the first 32 are read, so a reader that appends
    // something still gives a valid code.
    const std::optional<TEtiquetaPorcionado> p = DecodificaEtiquetaPorcionado(kPorcionado + QStringLiteral("XYZ"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->codigoProduto, 1234);
    EXPECT_DOUBLE_EQ(p->pesoBruto, 1.25);
    EXPECT_DOUBLE_EQ(p->pesoLiquido, 1.2);
    EXPECT_EQ(p->quantidadePeca, 10);
    EXPECT_EQ(p->dataProducao, QDate(2024, 3, 15));
    // Four ways to be invalid: one character short, a letter inside the date, day 32 of month 13,
    // and a first letter other than F. Each gives an empty result, not a partly filled one.
    for (const QString& ruim :
         {kPorcionado.left(31), QStringLiteral("F0000123400125000120001015X32024"),
          QStringLiteral("F0000123400125000120001032132024"), QStringLiteral("G") + kPorcionado.mid(1)})
        EXPECT_FALSE(DecodificaEtiquetaPorcionado(ruim)) << ruim.toStdString();
    // The 22-digit label gives its product as text without the leading zeros, the same form the
    // operator types, so it can go straight into the product field.
    EXPECT_EQ(ProdutoEtiquetaInterna(QStringLiteral("0000001234000012340000")), QStringLiteral("1234"));
}

TEST_F(Identificacao, RefusalsOfTheProductFieldInTheirOrder)
{
    // One row per refusal or near miss. The preparation runs after the plant is rebuilt and may
    // change both the database and the screen's state; it is null where the typed text alone
    // decides the case.
    struct Caso {
        const char* nome;
        std::function<void(Identificacao&, EstradaProduto&)> prepara;
        QString digitado;
        QString mensagem; // the first message shown
        bool desliga;     // the weighing switch goes off
        bool carrega;     // loading went on
    };
    // The whole recorded text is compared, including the prefix before the bar, so a change in how
    // the message is shown fails the case as well as a change in its wording.
    const QString semEan = QStringLiteral("15|É necessário configurar o código EAN no Cadastro de Produto!");
    const Caso casos[] = {
        {"no active order",
         [](Identificacao& f, EstradaProduto&) {
             // The product exists with a GTIN but gets no item, so no order contains it and the
             // order search is the step that stops the exit.
             f.produto(3, 3333, QStringLiteral("SEM OP"), 1, QStringLiteral("7890000033330"));
         },
         QStringLiteral("3333"), QStringLiteral("13|") + TOrdemProducao::TextoSemOrdem(QStringLiteral("3333")), false,
         false},
        {"no GTIN row",
         [](Identificacao& f, EstradaProduto&) {
             // The product is in the order and lacks only its GTIN row, so the search succeeds and
             // the refusal comes from the registration check.
             f.produto(4, 4444, QStringLiteral("SEM EAN"), 1);
             f.item(104, 4);
         },
         QStringLiteral("4444"), semEan, true, false},
        {"a GTIN of another company still registers",
         [](Identificacao& f, EstradaProduto&) {
             f.produto(4, 4444, QStringLiteral("EAN DE OUTRA"), 1);
             f.item(104, 4);
             // The only GTIN row belongs to company 2, and still the product loads without a
             // message. This check asks whether a row exists at all; looking a product up by its
             // GTIN is stricter and takes only the company's own code.
             f.sql(QStringLiteral(
                 "INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                 "VALUES (4, '7890000044440', 2, '13')"));
         },
         QStringLiteral("4444"), QString(), false, true},
        {"blocked material",
         [](Identificacao& f, EstradaProduto&) {
             // The history holds a release and then a block. Only the newest entry counts, so this
             // pair refuses the product while the next-but-one case, with the same two types in
             // reverse order, lets it load.
             f.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                  "CODIGO_MATERIAL, TIPO) VALUES (1, 1, 'L')"));
             f.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                  "CODIGO_MATERIAL, TIPO) VALUES (2, 1, 'B')"));
         },
         QStringLiteral("1234"), QStringLiteral("15|O Produto informado está bloqueado. Verifique!"), true, false},
        {"released after a block",
         [](Identificacao& f, EstradaProduto&) {
             // A block with the lower number followed by a release: the old block row is still in
             // the table and must no longer stop the product.
             f.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                  "CODIGO_MATERIAL, TIPO) VALUES (1, 1, 'B')"));
             f.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, "
                                  "CODIGO_MATERIAL, TIPO) VALUES (2, 1, 'L')"));
         },
         QStringLiteral("1234"), QString(), false, true},
        {"short portioned code", nullptr, kPorcionado.left(31),
         QStringLiteral("15|") + TIdentificacaoProduto::TextoPorcionadoInvalido(), true, false},
        {"portioned code with a letter", nullptr, QStringLiteral("F0000123400125000120001015X32024"),
         QStringLiteral("15|") + TIdentificacaoProduto::TextoPorcionadoInvalido(), true, false},
        {"portioned code of no real day", nullptr, QStringLiteral("F0000123400125000120001031022024"),
         QStringLiteral("15|") + TIdentificacaoProduto::TextoPorcionadoInvalido(), true, false},
        {"lot without description",
         [](Identificacao& f, EstradaProduto&) {
             // The lot has a number but no description. The message quotes the number, L7, so the
             // operator knows which lot to complete.
             f.sql(
                 QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE, CODIGO_EMPRESA) "
                                "VALUES (7, 'L7', 1)"));
             // Only item 101 gets the lot, which is the item of the product typed in this case.
             f.sql(QStringLiteral(
                 "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_PARAMETRO_LOTE = 7 WHERE ID_ITEM_TABELA_PCP = 101"));
         },
         QStringLiteral("1234"),
         QStringLiteral("18!Parametro Lote Inválido!\rVerifique se a Descrição esta informada no Lote: L7"), false,
         false},
        {"no scale port and no standard weight",
         [](Identificacao&, EstradaProduto& e) { e.estado.parametroPeriferico.TerminalSemPortaSerial = 1; },
         QStringLiteral("1234"),
         QStringLiteral(
             "10|Este terminal está configurado para não usar porta serial. É necessário informar um produto "
             "que permita peso padrão!!!"),
         true, true},
        {"no packaging",
         [](Identificacao& f, EstradaProduto& e) {
             f.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET ID_EMBALAGEM = NULL WHERE SEQUENCIAL_PRODUTO = 1"));
             // With a scale file named and the station marked as configured, the packaging message
             // is the first one recorded. It is a warning: the weighing switch goes off, yet
             // loading goes on.
             e.tela.arquivoBalanca = QStringLiteral("peso.txt");
             e.estado.parametrizado = true;
         },
         QStringLiteral("1234"), QStringLiteral("13|Este produto não possui embalagem! Favor rever o cadastro!"), true,
         true},
        {"product of another origin on a meat-on-the-bone line",
         [](Identificacao& f, EstradaProduto& e) {
             f.sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET ORIGEM = 'T'"));
             e.tela.tipo = QStringLiteral("T");
             e.estado.Origem = QStringLiteral("T");
         },
         QStringLiteral("1234"), QStringLiteral("11|Este Produto não pertence à Linha de Produto Carne com Osso!"),
         false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The whole plant is rebuilt for each case, because the preparations leave blocks, lots
        // and changed orders behind that would decide the next case.
        TearDown();
        SetUp();
        testsupport::ExpectExceptions();
        // Created before the preparation so that the preparation can set the state and screen of
        // the very object the code is typed into.
        EstradaProduto e;
        if (c.prepara)
            c.prepara(*this, e);
        // Messages recorded while the object was created or prepared are dropped, so the first one
        // left belongs to the exit.
        e.tela.mensagens.clear();
        // The guard runs the exit as an event handler would: a refusal that leaves by an exception
        // ends here, and the checks below still run.
        Guard([&] { e.digita(c.digitado); });
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(e.tela.mensagens.isEmpty()) << e.tela.mensagens.join(QLatin1Char('\n')).toStdString();
        } else {
            // Must be fatal, since taking the front of an empty list is not allowed. Only the
            // first message is compared, which is what pins the order of the checks.
            ASSERT_FALSE(e.tela.mensagens.isEmpty());
            EXPECT_EQ(e.tela.mensagens.front(), c.mensagem);
        }
        // Message, switch and loading are checked apart because they vary independently: a missing
        // scale port shows a message and turns weighing off but loads, while a lot without
        // description refuses and leaves the switch alone.
        EXPECT_EQ(e.tela.passos.contains(QStringLiteral("Desliga")), c.desliga);
        EXPECT_EQ(e.carregado(), c.carrega);
        // Without an order the exit just stops: the order search runs again on the next one.
        if (c.carrega || c.mensagem.startsWith(QStringLiteral("13|Não existe")))
            continue;
        // The remembered product has to be emptied by a refusal. If it kept the refused code, the
        // next exit with the same text would count as unchanged and skip the validation that the
        // second half of this loop expects.
        EXPECT_TRUE(e.estado.codigo_produto_old.isEmpty()) << "the refusal reset";
        EXPECT_TRUE(e.tela.loteDescricao.isEmpty());
        EXPECT_FALSE(e.tela.confirmacao);

        // Leaving the field again with the same text repeats the whole validation.
        e.tela.mensagens.clear();
        e.tela.passos.clear();
        Guard([&] { e.produto.Edit2Exit(); });
        ASSERT_FALSE(e.tela.mensagens.isEmpty()) << "validated again";
        EXPECT_EQ(e.tela.mensagens.front(), c.mensagem);
    }
}

// Two ways to end without an order: no order has the product, or one has it but its shift is not
// running. The first shows the search's own message only; the second leaves the entry on and shows
// the error box.
TEST_F(Identificacao, WithoutAnOrderTheErrorBoxShowsOnlyWhileTheEntryIsOn)
{
    produto(3, 3333, QStringLiteral("SEM OP"), 1, QStringLiteral("7890000033330"));
    EstradaProduto e;
    e.digita(QStringLiteral("3333"));
    EXPECT_EQ(e.tela.mensagens,
              QStringList{QStringLiteral("13|") + TOrdemProducao::TextoSemOrdem(QStringLiteral("3333"))})
        << "the order search turned the entry off: no box";
    EXPECT_TRUE(e.estado.id_tabela_pcp_new.isEmpty());

    // An order of the product outside its shift: found, but not in the order list.
    e.tela.mensagens.clear();
    // The first search left the process marked as aborted. The flag is lowered here so that the
    // second entry is judged by its own outcome.
    e.estado.AbortaProcesso = false;
    // The shift opens two hours from now and closes an hour later, both by the database clock, so
    // the present moment lies outside it whenever the test runs.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP_TURNO (ID_TABELA_PCP, HORA_INICIO, HORA_FIM) "
                       "VALUES (10, TO_CHAR(SYSDATE + 2/24, 'HH24:MI'), TO_CHAR(SYSDATE + 3/24, 'HH24:MI'))"));
    e.digita(QStringLiteral("1234"));
    EXPECT_EQ(e.tela.mensagens,
              QStringList{QStringLiteral("erro|Não existe OP ativa ou usuário não tem permissão no turno da "
                                         "linha de produção ! Por Favor verifique!")});
    EXPECT_FALSE(e.carregado());
}

TEST_F(Identificacao, AProductNotInTheOrderAsksToReplaceTheOrder)
{
    // The order changes its origin to M while the screen keeps its own line type, so the product
    // can no longer be matched to the order at hand and the question about replacing it comes up.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET ORIGEM = 'M'"));
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        EstradaProduto e;
        e.tela.respostaSim = sim;
        e.digita(QStringLiteral("1234"));
        ASSERT_FALSE(e.tela.mensagens.isEmpty());
        EXPECT_EQ(e.tela.mensagens.front(),
                  QStringLiteral("13?Produto Inexistente nesta Ordem de Produção! Deseja substituí-la?"));
        // Pieces and description are cleared whatever the answer. The answer decides only the way
        // on: yes goes to the next order, no puts the operator back in the product field.
        EXPECT_EQ(e.tela.pecas, 0);
        EXPECT_TRUE(e.tela.descricao.isEmpty());
        EXPECT_EQ(e.tela.passos.contains(QStringLiteral("LocalizaProximaOrdem")), sim);
        EXPECT_EQ(e.tela.passos.contains(QStringLiteral("FocaProduto")), !sim);
    }
}

// Checks the weight window, the unload limit, the piece field and the font after a successful
// load. Without item limits the window is 70 % to 170 % of the gross weight: 10 gives 7 to 17, and
// 5 gives 3.5 to 8.5.
TEST_F(Identificacao, LoadingLeavesWhatWeighingNeeds)
{
    struct Caso {
        const char* nome;
        QString itemExtras;
        QString linhaExtras;
        QString tipo;
        QString digitado;
        // The window and the unload limit come from different columns. Item limits of 8.5 and 11
        // replace the window and give a limit of 8.5; a packaging variation of 20 % leaves the
        // window at 7 to 17 and gives 10 less 20 %, which is 8.
        double minimo, maximo, limitePeso;
        // One piece when the line does not ask for pieces. When it does, the field opens with 4,
        // the package quantity, or with 6 when the item fixes minimum and maximum at 6. A
        // portioned code brings its own count, 10, and keeps the field grey even on a line that
        // asks.
        int pecas;
        TEstadoPecas estado;
        // The font size of the description: 24 normally, 18 for the long text of product 2222.
        int fonte;
    };
    const Caso casos[] = {
        {"gross share, no piece entry", QString(), QString(), QStringLiteral("D"), QStringLiteral("1234"), 7, 17, 0, 1,
         TEstadoPecas::Cinza, 24},
        {"item limits", QStringLiteral("LIMITE_MINIMO_PESO = 8.5, LIMITE_MAXIMO_PESO = 11"), QString(),
         QStringLiteral("D"), QStringLiteral("1234"), 8.5, 11, 8.5, 1, TEstadoPecas::Cinza, 24},
        {"packaging variation", QStringLiteral("PERCENTUAL_VARIACAO_EMBALAGEM = 20"), QString(), QStringLiteral("D"),
         QStringLiteral("1234"), 7, 17, 8, 1, TEstadoPecas::Cinza, 24},
        {"pieces open, no item range", QString(), QStringLiteral("INFORMAR_QTDE_PECAS = 1"), QStringLiteral("D"),
         QStringLiteral("1234"), 7, 17, 0, 4, TEstadoPecas::Aberta, 24},
        {"pieces open, a range", QStringLiteral("QTD_MINIMA_PECAS = 2, QTD_MAXIMA_PECAS = 6"),
         QStringLiteral("INFORMAR_QTDE_PECAS = 1"), QStringLiteral("D"), QStringLiteral("1234"), 7, 17, 0, 4,
         TEstadoPecas::Aberta, 24},
        {"pieces open, a fixed count", QStringLiteral("QTD_MINIMA_PECAS = 6, QTD_MAXIMA_PECAS = 6"),
         QStringLiteral("INFORMAR_QTDE_PECAS = 1"), QStringLiteral("D"), QStringLiteral("1234"), 7, 17, 0, 6,
         TEstadoPecas::Aberta, 24},
        {"portioned code", QString(), QStringLiteral("INFORMAR_QTDE_PECAS = 1"), QStringLiteral("D"), kPorcionado, 7,
         17, 0, 10, TEstadoPecas::Cinza, 24},
        {"a long description", QString(), QString(), QStringLiteral("D"), QStringLiteral("2222"), 3.5, 8.5, 0, 1,
         TEstadoPecas::Cinza, 18},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        // No WHERE clause is needed: the extras reach both items, and only the one typed in the
        // case is read.
        if (!c.itemExtras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET %1").arg(c.itemExtras));
        if (!c.linhaExtras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET %1").arg(c.linhaExtras));
        EstradaProduto e;
        e.tela.tipo = c.tipo;
        e.digita(c.digitado);
        // Loading must be silent here. A warning that still lets the product load would otherwise
        // pass unnoticed, since the next check looks at loading only.
        EXPECT_TRUE(e.tela.mensagens.isEmpty()) << e.tela.mensagens.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(e.carregado());
        EXPECT_DOUBLE_EQ(e.estado.peso_minimo, c.minimo);
        EXPECT_DOUBLE_EQ(e.estado.peso_maximo, c.maximo);
        EXPECT_DOUBLE_EQ(e.numero("LIMITE_PESO"), c.limitePeso);
        EXPECT_EQ(e.tela.pecas, c.pecas);
        EXPECT_EQ(e.tela.estadoPecas, c.estado);
        EXPECT_EQ(e.tela.fonte, c.fonte);
        EXPECT_TRUE(e.tela.saldo);
        // The order is filled in by the search, not by the test: both the box on the screen and
        // the state must name order 10 afterwards.
        EXPECT_EQ(e.tela.combo.toDouble(), 10);
        EXPECT_EQ(e.estado.id_tabela_pcp_new, QStringLiteral("10"));
    }

    // Without an order item the scale counts as unloaded under 30 % of the gross weight.
    TConsultasImpressaoEtiquetas c;
    // Zero for order and item asks for the product on its own. The row still comes back, with an
    // empty item, and its limit is 30 % of the gross: 10 gives 3.
    c.Q_DetalhesProduto.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setAsFloat(0);
    c.Q_DetalhesProduto.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setAsFloat(0);
    c.Q_DetalhesProduto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(QStringLiteral("1234"));
    c.Q_DetalhesProduto.paramByName(QStringLiteral("ORIGEM")).setAsString(QStringLiteral("P"));
    c.Q_DetalhesProduto.open();
    ASSERT_EQ(c.Q_DetalhesProduto.recordCount(), 1);
    EXPECT_DOUBLE_EQ(c.Q_DetalhesProduto.fieldByName(QStringLiteral("LIMITE_PESO")).asFloat(), 3);
    EXPECT_TRUE(c.Q_DetalhesProduto.fieldByName(QStringLiteral("ID_ITEM_TABELA_PCP")).isNull());
}

// A portioned code carries its own net weight, and that weight wins over the product's registered
// standard weight of 9.5. The standard-weight mode is ticked but locked so nobody can type over
// it.
TEST_F(Identificacao, ThePortionedExampleLoadsItsProductAndWeights)
{
    // Both the user's right and the product's permission are set, so the locked box checked below
    // is due to the code and not to a missing right.
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A'"));
    EstradaProduto e;
    // The gross shown is the code's net plus this tare, 1.200 + 0.350 = 1.550, and not the 1.250
    // printed in the code.
    e.estado.p_tara = 0.35;
    e.digita(kPorcionado);
    ASSERT_TRUE(e.carregado());
    EXPECT_TRUE(e.estado.leituraEtiquetaPorcionado);
    EXPECT_EQ(e.estado.codigo_produto_new, QStringLiteral("1234"));
    EXPECT_EQ(e.detalhe("CODIGO_PRODUTO"), QStringLiteral("1234"));
    EXPECT_EQ(e.estado.etiquetaPorcionado.dataProducao, QDate(2024, 3, 15));
    EXPECT_TRUE(e.tela.pesoPadrao.marcada.value_or(false));
    EXPECT_FALSE(e.tela.pesoPadrao.habilitada.value_or(true)) << "the code's weight is not typed over";
    EXPECT_EQ(e.tela.bruto, QStringLiteral("1.550"));
    EXPECT_EQ(e.tela.liquido, QStringLiteral("1.200"));
    EXPECT_DOUBLE_EQ(e.estado.Peso_Gravar, 1.2) << "the code's weight is the one to record";
    EXPECT_TRUE(e.tela.confirmacao);
    EXPECT_FALSE(e.tela.passos.contains(QStringLiteral("BitBtn31Click"))) << "printed only with automatic weighing";

    // The next box of the same product carries its own weight.
    e.tela.passos.clear();
    // The same product, with 001400 in the net position. Unlike a typed product code, it must load
    // again although the product did not change, because the weight to record goes from 1.2 to
    // 1.4.
    e.digita(QStringLiteral("F0000123400150000140001015032024"));
    ASSERT_TRUE(e.carregado());
    EXPECT_DOUBLE_EQ(e.estado.Peso_Gravar, 1.4);
}

TEST_F(Identificacao, TypedProductsLoadWhenTheyChangeOnly)
{
    EstradaProduto e;
    int cargas = 0;
    // The last two codes are equal on purpose: the fourth entry is the one that must not load,
    // giving three loads for four entries. Going back to 1234 after 2222 does load.
    for (const char* codigo : {"1234", "2222", "1234", "1234"}) {
        // The recorded steps are emptied before each entry, so a load left over from the previous
        // one is not counted again.
        e.tela.passos.clear();
        e.digita(QString::fromLatin1(codigo));
        cargas += e.carregado();
        // Checked on the entry that does not load too: skipping the load must leave the product's
        // details open.
        EXPECT_EQ(e.detalhe("CODIGO_PRODUTO"), QString::fromLatin1(codigo));
    }
    EXPECT_EQ(cargas, 3) << "A, B and A again load; the same A left unchanged does not";

    e.tela.passos.clear();
    // Leaving the field empty is not a refusal but a clearing: description, pieces, balance and
    // the standard-weight box go back to the state of no product.
    e.digita(QString());
    EXPECT_FALSE(e.carregado());
    EXPECT_TRUE(e.tela.descricao.isEmpty());
    EXPECT_EQ(e.tela.pecas, 0);
    EXPECT_FALSE(e.tela.saldo);
    EXPECT_FALSE(e.tela.pesoPadrao.habilitada.value_or(true));
}

TEST_F(Identificacao, AMeatOnTheBoneLineTakesItsOwnWindowAndPieces)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET ORIGEM = 'T'"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET SEQUENCIAL_LINHA = 2"));
    // Limits of 1 and 2 are far from the window of 9 to 19 expected below, so a window taken from
    // the item, as on the other lines, would show at once. The minimum still reaches the unload
    // limit, which becomes 1.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET LIMITE_MINIMO_PESO = 1, LIMITE_MAXIMO_PESO = 2"));
    EstradaProduto e;
    e.tela.tipo = QStringLiteral("T");
    e.estado.Origem = QStringLiteral("T");
    e.digita(QStringLiteral("1234"));
    ASSERT_TRUE(e.carregado());
    EXPECT_DOUBLE_EQ(e.estado.peso_minimo, 9);
    EXPECT_DOUBLE_EQ(e.estado.peso_maximo, 19);
    EXPECT_DOUBLE_EQ(e.numero("LIMITE_PESO"), 1);
    EXPECT_EQ(e.tela.pecas, 1);
    EXPECT_EQ(e.tela.estadoPecas, TEstadoPecas::Cinza);
    EXPECT_FALSE(e.tela.saldo) << "no balance on meat-on-the-bone lines";
}

TEST_F(Identificacao, TheDestinationOfTheSalesOrderDecidesPieceControlAndTheProductionDate)
{
    // The two destinations are opposites in all three flags, so piece control and the production
    // date tell which of them was used.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, MERCADO_INTERNO, TIPO_DESTINO, "
        "UTILIZA_CONTROLE_PECA, DATA_PRODUCAO_DATA_ABATE) VALUES (1, 'MI', 'MERCADO INTERNO', 1, 'D', 1, 0)"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO, MERCADO_INTERNO, TIPO_DESTINO, "
        "UTILIZA_CONTROLE_PECA, DATA_PRODUCAO_DATA_ABATE) VALUES (2, 'UE', 'UNIAO EUROPEIA', 0, 'D', 0, 1)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, ID_DESTINO_ABATE) VALUES (7, 2)"));
    EstradaProduto e;
    e.digita(QStringLiteral("1234"));
    EXPECT_TRUE(e.estado.utilizaControlePC) << "no sales order: the domestic destination";
    EXPECT_FALSE(e.estado.DataProducaoDataAbate);
    // Only the item of product 2222 gets the sales order. Product 1234 keeps none and goes on
    // using the domestic destination.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_ORDEM_VENDA = 7 WHERE ID_ITEM_TABELA_PCP = 102"));
    e.digita(QStringLiteral("2222"));
    EXPECT_FALSE(e.estado.utilizaControlePC);
    EXPECT_TRUE(e.estado.DataProducaoDataAbate);
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET DESATIVAR_CONTROLE_PC_PRODUZ = 1"));
    // The line's data set still holds the row read before the update, so it is closed and opened
    // again to see the new flag.
    e.tela.linha.close();
    e.tela.linha.open();
    // Product 1234 has no sales order, so its destination would turn piece control on. The line's
    // flag has the last word.
    e.digita(QStringLiteral("1234"));
    EXPECT_FALSE(e.estado.utilizaControlePC) << "the line switches piece control off";
}

// On a barcode line the key handler collects the digits itself and Enter turns them into a
// product. A true result from the key press means the key is swallowed.
TEST_F(Identificacao, BarcodeLinesTakeDigitsOnlyAndEnterLooksTheGtinUp)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET IDENTIFICA_PRODUTO_PRODUZIR = 'B'"));
    EstradaProduto e;
    // The line was read when the object was created; reopening it makes the barcode setting take
    // effect.
    e.tela.linha.close();
    e.tela.linha.open();
    e.produto.Edit2Enter();
    for (QChar c : QStringLiteral("A=&-"))
        EXPECT_TRUE(e.produto.Edit2KeyPress(c)) << "swallowed";
    for (QChar c : QStringLiteral("7891234567895")) {
        EXPECT_FALSE(e.produto.Edit2KeyPress(c));
        e.tela.texto += c;
    }
    EXPECT_EQ(e.estado.codigoEAN13Lido, QStringLiteral("7891234567895"));
    // The key-down does the lookup: the field changes from the GTIN to product code 1234, the
    // product loads, and the collected code moves to the last-read one, leaving the buffer empty
    // for the next reading.
    e.produto.Edit2KeyDown(Qt::Key_Return);
    EXPECT_TRUE(e.produto.Edit2KeyPress(QLatin1Char('\r'))) << "Enter reaches only the key-down";
    EXPECT_EQ(e.tela.texto, QStringLiteral("1234"));
    EXPECT_TRUE(e.carregado());
    EXPECT_TRUE(e.estado.codigoEAN13Lido.isEmpty());
    EXPECT_EQ(e.estado.codigoEAN13LidoOld, QStringLiteral("7891234567895"));

    // The same code over the loaded product does not load it again; another does.
    e.tela.passos.clear();
    e.produto.Edit2Enter();
    // The code equals the last one read and its product is still loaded, so nothing runs. The next
    // call uses the other product's code and must load.
    e.produto.LocalizaProdutoGTIN13(QStringLiteral("7891234567895"));
    EXPECT_FALSE(e.carregado());
    e.produto.LocalizaProdutoGTIN13(QStringLiteral("7890000022220"));
    EXPECT_TRUE(e.carregado());
    EXPECT_EQ(e.tela.texto, QStringLiteral("2222"));

    // An unknown code empties the field.
    e.tela.passos.clear();
    // The last-read code is emptied along with the field and the weighing switch goes off, so
    // after a failed lookup nothing of the former product counts as current.
    e.produto.LocalizaProdutoGTIN13(QStringLiteral("7899999999999"));
    EXPECT_TRUE(e.tela.texto.isEmpty());
    EXPECT_EQ(e.tela.mensagens.back(),
              QStringLiteral("15|Produto não localizado. Verifique o código GTIN-13 informado."));
    EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("Desliga")));
    EXPECT_TRUE(e.estado.codigoEAN13LidoOld.isEmpty());
}

TEST_F(Identificacao, TheGtinIsOnlyTheCompanysThirteenDigitCode)
{
    // Both extra codes belong to product 1, which is in the order and loads by its own GTIN. They
    // can therefore fail only for what is wrong with them: the first is a 14-digit standard, the
    // second belongs to company 2.
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                       "VALUES (1, '17891234567892', 1, '14')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                       "VALUES (1, '7891234500002', 2, '13')"));
    EstradaProduto e;
    for (const char* codigo : {"17891234567892", "7891234500002"}) {
        e.tela.mensagens.clear();
        e.produto.LocalizaProdutoGTIN13(QString::fromLatin1(codigo));
        EXPECT_EQ(e.tela.mensagens.value(0),
                  QStringLiteral("15|Produto não localizado. Verifique o código GTIN-13 informado."))
            << codigo;
    }
}

TEST_F(Identificacao, InternalLabelsAndQrCodesNameTheirProduct)
{
    // The 22-digit internal label of product 1234.
    const QString etiqueta = QStringLiteral("0000001234000012340000");
    {
        SCOPED_TRACE("22 digits typed or scanned");
        EstradaProduto e;
        e.produto.Edit2Enter();
        for (QChar c : etiqueta)
            e.produto.Edit2KeyPress(c);
        EXPECT_TRUE(e.produto.Edit2KeyPress(QLatin1Char('\r')));
        EXPECT_EQ(e.tela.texto, QStringLiteral("1234"));
        EXPECT_TRUE(e.carregado());
        EXPECT_TRUE(e.estado.codigoProtudoEtiquetaInterna.isEmpty());
    }
    {
        SCOPED_TRACE("inside a QR code");
        EstradaProduto e;
        e.produto.Edit2Enter();
        // The equals sign starts the label inside the QR text and the ampersand ends it, so of
        // "=…&99" only the 22 digits between the marks are kept.
        for (QChar c : QStringLiteral("=") + etiqueta + QStringLiteral("&99"))
            e.produto.Edit2KeyPress(c);
        EXPECT_EQ(e.estado.codigoProtudoEtiquetaInterna, etiqueta) << "digits after the marks are not collected";
        e.produto.Edit2KeyPress(QLatin1Char('\r'));
        EXPECT_EQ(e.tela.texto, QStringLiteral("1234"));
        EXPECT_TRUE(e.carregado());
    }
    {
        SCOPED_TRACE("a label of another product than the labels read");
        EstradaProduto e;
        // One label of product 2222 has already been read for this box. A label of 1234 must not
        // mix with it: the field goes back to 2222, nothing loads and the collected digits are
        // dropped.
        e.estado.etiquetaInterna.push_back({1, 2222, QStringLiteral("x")});
        e.produto.Edit2Enter();
        for (QChar c : etiqueta)
            e.produto.Edit2KeyPress(c);
        e.produto.Edit2KeyPress(QLatin1Char('\r'));
        EXPECT_EQ(e.tela.mensagens,
                  QStringList{
                      QStringLiteral("20|Etiqueta pertence ao produto (1234), diferente do produto da produção!")});
        EXPECT_EQ(e.tela.texto, QStringLiteral("2222"));
        EXPECT_FALSE(e.carregado());
        EXPECT_TRUE(e.estado.codigoProtudoEtiquetaInterna.isEmpty());
    }
}

TEST_F(Identificacao, AnotherProductAfterLabelsWereReadAsksFirst)
{
    // The question is asked before anything is changed. No puts 1234 back and keeps the labels
    // read; yes empties the label list and its counter, and then loads 2222.
    for (bool sim : {false, true}) {
        SCOPED_TRACE(sim);
        EstradaProduto e;
        e.digita(QStringLiteral("1234"));
        e.tela.etiquetasLidas = 2;
        // The counter on the screen and the list in the state are both filled, as after real
        // readings, because a yes must empty both together.
        e.estado.etiquetaInterna.push_back({1, 1234, QStringLiteral("x")});
        // The first product's load is removed from the record, so the check on loading speaks of
        // the second product only.
        e.tela.passos.clear();
        e.tela.respostaSim = sim;
        e.tela.pecas = 2;
        e.digita(QStringLiteral("2222"));
        EXPECT_EQ(e.tela.mensagens.value(0),
                  QStringLiteral("confirma|Essa operação cancela todas as etiqueta lidas, deseja continuar?"));
        EXPECT_EQ(e.tela.texto, sim ? QStringLiteral("2222") : QStringLiteral("1234"));
        EXPECT_EQ(e.carregado(), sim);
        EXPECT_EQ(e.estado.etiquetaInterna.empty(), sim);
        EXPECT_EQ(e.tela.etiquetasLidas, sim ? 0 : 2);
    }
}

TEST_F(Identificacao, SerialPacketsAreHandledWithTheScaleMutedAndTheReaderRestarted)
{
    EstradaProduto e;
    // Leftover input data that must be gone after the packet.
    e.estado.DadosEntrada = QStringLiteral("x");
    // The packet arrives with a leading space and a line end, as a reader may send it; the field
    // must hold the bare code.
    e.produto.DataPacketLeitorPacket(QStringLiteral(" 1234\r\n"));
    EXPECT_TRUE(e.carregado());
    EXPECT_EQ(e.tela.texto, QStringLiteral("1234"));
    // The order matters: weighing goes off before anything else, the scale is flushed before the
    // product loads, and the reader starts again last, when the packet has been dealt with.
    EXPECT_EQ(e.tela.passos.first(), QStringLiteral("Desliga"));
    EXPECT_LT(e.tela.passos.indexOf(QStringLiteral("DescartaNulosBalanca")),
              e.tela.passos.indexOf(QStringLiteral("BuscaLote")));
    EXPECT_EQ(e.tela.passos.last(), QStringLiteral("ReiniciaLeituraLeitor"));
    EXPECT_TRUE(e.estado.DadosEntrada.isEmpty());

    e.tela.passos.clear();
    e.tela.habilitado = false;
    // With the entry off, the packet loads nothing and leaves the field empty, but the reader is
    // still restarted. Without that last step it would stay muted and miss later codes.
    e.produto.DataPacketLeitorPacket(QStringLiteral("2222\r\n"));
    EXPECT_FALSE(e.carregado()) << "nothing while the entry is off";
    EXPECT_TRUE(e.tela.texto.isEmpty());
    EXPECT_EQ(e.tela.passos.last(), QStringLiteral("ReiniciaLeituraLeitor"));
}

TEST_F(Identificacao, TheSearchOffersTheOrdersProductsWithoutBlockedOnes)
{
    // Branch 1: the order named in the parameters; branch 2: the line's orders.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, DESCRICAO, CODIGO_EMPRESA) VALUES (2, 'L2', 1)"));
    // An active order on another line that has no row in the hours history, which decides the
    // production-control case below.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, SITUACAO, "
        "DATA_PROGRAMACAO) VALUES (20, 'OP 20', 1, 2, 'A', TRUNC(SYSDATE))"));
    produto(3, 3333, QStringLiteral("DA OP DOS PARAMETROS"), 1, QStringLiteral("7890000033330"));
    // Priority 0 puts this product ahead of 1234, whose item has priority 1, so the expected list
    // also checks the sorting across both branches.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, SITUACAO, "
        "PRIORIDADE_PRODUCAO, ID_PROCESSO) VALUES (201, 20, 3, 'A', 0, 5)"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET ID_TABELA_PCP = 20, UTILIZA_CONTROLE_PRODUCAO = 0"));
    // Material 2 belongs to product 2222, which is in order 10 and would be offered without this
    // block.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_MAT.HISTORICO_BLOQUEIO_MATERIAL (ID_HISTORICO_BLOQUEIO_MATERIAL, CODIGO_MATERIAL, TIPO) "
        "VALUES (1, 2, 'B')"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_PROCESSO = 5 WHERE ID_ITEM_TABELA_PCP = 101"));

    // Runs the search statement and returns the product codes in the order of its rows, so the
    // comparisons cover the sorting too.
    auto pesquisa = [this](std::optional<qint64> processo) {
        QStringList codigos;
        for (const auto& r : sql(SqlPesquisaProduto(1, 1, processo)).rows)
            codigos << QString::number(r[0].toLongLong());
        return codigos;
    };
    EXPECT_EQ(pesquisa(std::nullopt), (QStringList{QStringLiteral("3333"), QStringLiteral("1234")}))
        << "both branches by priority; 2222 is blocked";
    // Both items left in the list belong to process 5. Another process empties the list, and no
    // process at all means no filter.
    EXPECT_EQ(pesquisa(9), QStringList{}) << "no item of process 9";
    EXPECT_EQ(pesquisa(5), (QStringList{QStringLiteral("3333"), QStringLiteral("1234")}));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET UTILIZA_CONTROLE_PRODUCAO = 1"));
    // With production control on, an order needs its hours history. Order 10 has the row from the
    // set-up and stays; order 20 loses its product.
    EXPECT_EQ(pesquisa(std::nullopt), QStringList{QStringLiteral("1234")}) << "order 20 was never started";

    EstradaProduto e;
    e.tela.escolhido = QStringLiteral("1234");
    // Set so that the check after the click shows the search stopping the timer while its list is
    // open.
    e.tela.timer = true;
    e.produto.SpeedButton1Click();
    EXPECT_TRUE(e.tela.sqlPesquisa.contains(QStringLiteral("T.ID_LINHA_PRODUCAO = 1\n")));
    EXPECT_FALSE(e.tela.timer);
    EXPECT_TRUE(e.carregado());
    e.tela.passos.clear();
    // With a pre-label in use the product is already given: the button shows the message and never
    // reaches the search, so the emptied statement stays empty.
    e.estado.vPreEtiquetasID = 3;
    e.tela.sqlPesquisa.clear();
    e.produto.SpeedButton1Click();
    EXPECT_EQ(e.tela.mensagens.value(0), QStringLiteral("15|Produto informado pelo processo de Pré-Etiqueta"));
    EXPECT_TRUE(e.tela.sqlPesquisa.isEmpty());
}

// The decision is tested as a plain function from inputs to box states, without a screen. Each
// case changes only a few inputs of one starting point, so a failure points to the rule concerned.
TEST_F(Identificacao, TheWeighingModesFollowUserProductLotScaleAndLine)
{
    struct Caso {
        const char* nome;
        TEntradaModosPeso e;
        // An empty optional is a result of its own: the decision gives no value for that property.
        // It is not the same as false, so the comparisons below are made on the optionals
        // themselves.
        std::optional<bool> padraoMarcado, padraoVisivel, padraoHabilitado;
        std::optional<bool> autoMarcado, autoHabilitado;
        std::optional<bool> multiplasHabilitado;
        std::optional<bool> variavelMarcado, variavelVisivel;
    };
    // The starting point is a user with the right, a fixed standard weight of type A, a D line and
    // automatic weighing configured. It ticks and opens the standard-weight box, turns automatic
    // weighing off and allows multiple labels.
    TEntradaModosPeso a;
    a.usuarioPesoPadrao = true;
    a.detalhesAbertos = true;
    a.permitePesoPadrao = 1;
    a.tipoPesoPadrao = QStringLiteral("A");
    a.tipoLinha = QStringLiteral("D");
    a.automaticaProducao = 1;
    a.automaticaMiudos = 1;
    // Each case works on its own copy, so the changes of one do not reach the next.
    auto com = [&a](auto muda) {
        TEntradaModosPeso e = a;
        muda(e);
        return e;
    };
    const Caso casos[] = {
        {"fixed standard weight", a, true, true, true, false, false, true, false, false},
        {"user without the right", com([](auto& e) { e.usuarioPesoPadrao = false; }), false, true, false, std::nullopt,
         true, false, false, false},
        {"same, product changed", com([](auto& e) {
             e.usuarioPesoPadrao = false;
             // Compared with the case before, a newly chosen product ticks automatic weighing
             // again; with the same product the tick gets no value.
             e.produtoMudou = true;
             e.produtoHabilitado = true;
         }),
         false, true, false, true, true, false, false, false},
        {"leftover lot", com([](auto& e) { e.loteSobra = 1; }), false, true, false, std::nullopt, true, false, false,
         false},
        {"portioned", com([](auto& e) { e.porcionado = true; }), true, true, false, std::nullopt, true, true, false,
         false},
        {"portioned, on-demand scale", com([](auto& e) {
             e.porcionado = true;
             // An on-demand scale unticks and locks automatic weighing, while the boxes decided by
             // the product itself stay as in the case before.
             e.balancaSobDemanda = true;
         }),
         true, true, false, false, false, true, false, false},
        {"variable", com([](auto& e) { e.tipoPesoPadrao = QStringLiteral("V"); }), false, false, false, true, true,
         false, true, true},
        {"variable, on-demand scale", com([](auto& e) {
             e.tipoPesoPadrao = QStringLiteral("V");
             e.balancaSobDemanda = true;
         }),
         false, false, false, false, false, false, true, true},
        {"variable, I line, product informed", com([](auto& e) {
             e.tipoPesoPadrao = QStringLiteral("V");
             e.tipoLinha = QStringLiteral("I");
             e.produtoInformado = true;
         }),
         false, false, false, true, true, false, true, true},
        {"variable, I line, lot loaded", com([](auto& e) {
             e.tipoPesoPadrao = QStringLiteral("V");
             e.tipoLinha = QStringLiteral("I");
         }),
         false, false, false, std::nullopt, true, false, true, true},
        {"variable, T line", com([](auto& e) {
             e.tipoPesoPadrao = QStringLiteral("V");
             // On a T line automatic weighing starts unticked but stays open to the operator,
             // unlike the on-demand scale, which locks it.
             e.tipoLinha = QStringLiteral("T");
         }),
         false, false, false, false, true, false, true, true},
        {"product without standard weight", com([](auto& e) { e.permitePesoPadrao = 0; }), false, true, false,
         std::nullopt, true, false, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const TModosPeso m = DecideModosPeso(c.e);
        EXPECT_EQ(m.pesoPadrao.marcada, c.padraoMarcado);
        EXPECT_EQ(m.pesoPadrao.visivel, c.padraoVisivel);
        EXPECT_EQ(m.pesoPadrao.habilitada, c.padraoHabilitado);
        EXPECT_EQ(m.pesagemAutomatica.marcada, c.autoMarcado);
        EXPECT_EQ(m.pesagemAutomatica.habilitada, c.autoHabilitado);
        EXPECT_EQ(m.multiplasEtiquetas.habilitada, c.multiplasHabilitado);
        EXPECT_EQ(m.pesoPadraoVariavel.marcada, c.variavelMarcado);
        EXPECT_EQ(m.pesoPadraoVariavel.visivel, c.variavelVisivel);
    }
}

TEST_F(Identificacao, TheUserRightAndTheProductReachTheModesOnTheStandIn)
{
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A'"));
    // An empty right in the database must count like 0: only the value 1 ticks the box.
    for (const char* direito : {"NULL", "0", "1"}) {
        SCOPED_TRACE(direito);
        sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = %1")
                .arg(QString::fromLatin1(direito)));
        EstradaProduto e;
        // The standard weight offered is net plus tare, 9.5 + 0.25 = 9.75. It appears as the
        // gross, and the net shown stays 9.500.
        e.estado.p_tara = 0.25;
        e.digita(QStringLiteral("1234"));
        const bool padrao = QByteArray(direito) == "1";
        EXPECT_EQ(e.tela.pesoPadrao.marcada.value_or(false), padrao);
        if (!padrao)
            continue;
        EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("Liga 0"))) << "the mode turned on switches weighing off";
        EXPECT_TRUE(e.tela.pesoPadraoVisivel);
        EXPECT_DOUBLE_EQ(e.tela.valorPesoPadrao, 9.75) << "net weight plus tare";
        EXPECT_EQ(e.tela.bruto, QStringLiteral("9.750"));
        EXPECT_EQ(e.tela.liquido, QStringLiteral("9.500"));
        EXPECT_DOUBLE_EQ(TPesoPadrao::PesoLiquidoProduto(QStringLiteral("1234")), 9.5);
        // A product code that does not exist gives a weight of zero and no exception.
        EXPECT_DOUBLE_EQ(TPesoPadrao::PesoLiquidoProduto(QStringLiteral("999")), 0);
    }
}

// The typed value is a gross weight: 12.5 less the tare of 0.35 records 12.15. Zero and negative
// values record nothing and leave the confirmation off.
TEST_F(Identificacao, TheTypedStandardWeightIsRecordedOnlyAboveZero)
{
    struct Caso {
        const char* nome;
        double digitado;
        double plastica;
        bool pronta;
        double gravar;
        const char* bruto;
        const char* liquido;
    };
    const Caso casos[] = {
        {"a weight", 12.5, 0, true, 12.15, "12.500", "12.150"},
        {"plastic packaging shows the gross without it", 12.5, 1, true, 12.15, "12.300", "12.150"},
        {"zero", 0, 0, false, 7, "", ""},
        {"negative", -3, 0, false, 7, "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EstradaProduto e;
        e.tela.pesoPadrao.marcada = true;
        e.tela.confirmacao = true;
        e.estado.p_tara = 0.35;
        // A marker value: where the typed weight is not accepted, 7 must still be there
        // afterwards.
        e.estado.Peso_Gravar = 7;
        // With plastic packaging only the gross shown changes, from 12.500 to 12.300. The net
        // shown and the weight to record are the same as without it.
        e.estado.vUtilizaEmbalagemPlastica = c.plastica;
        e.estado.peso_embalagem_agregado = 0.5;
        e.estado.taraAgregada = 0.3;
        // Entering the field takes the confirmation away, so nothing can be confirmed while the
        // weight is being typed. Leaving it with a weight above zero gives it back.
        e.pesoPadrao.ndtPesoPadraoEnter();
        EXPECT_FALSE(e.tela.confirmacao);
        e.tela.valorPesoPadrao = c.digitado;
        e.pesoPadrao.ndtPesoPadraoExit();
        EXPECT_EQ(e.tela.confirmacao, c.pronta);
        // Compared with a tolerance because the subtraction of the tare is done in binary floating
        // point.
        EXPECT_NEAR(e.estado.Peso_Gravar, c.gravar, 1e-9);
        EXPECT_EQ(e.tela.bruto, QString::fromLatin1(c.bruto));
        EXPECT_EQ(e.tela.liquido, QString::fromLatin1(c.liquido));
    }
}

TEST_F(Identificacao, SwitchingTheModeOffRestoresWeighingAndAnOnDemandScaleNeverWeighsByItself)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET IMPRESSAO_AUTOMATICA_PRODUCAO = 1"));
    // The two passes differ only in the scale's protocol: without it the configured automatic
    // weighing is ticked and open, with it the box is unticked and locked.
    for (short prix : {0, 1}) {
        SCOPED_TRACE(prix);
        EstradaProduto e;
        // Opened after the update above, so the click finds automatic printing configured.
        e.tela.consultas.AbreParametros(1);
        e.estado.parametroPeriferico.protocoloBalancaPrix = prix;
        e.tela.pesoPadrao.marcada = false;
        // A weight left from the standard-weight mode; it must return to zero so it is not taken
        // for a reading of the scale.
        e.tela.bruto = QStringLiteral("9.000");
        e.pesoPadrao.CheckBox5Click();
        EXPECT_TRUE(e.tela.ligado);
        EXPECT_FALSE(e.tela.confirmacao);
        EXPECT_TRUE(e.estado.pesagemAtiva) << "a serial scale weighs again";
        EXPECT_EQ(e.tela.bruto, QStringLiteral("0.000"));
        EXPECT_EQ(e.tela.automatica.marcada, std::optional<bool>(prix == 0));
        EXPECT_EQ(e.tela.automatica.habilitada, std::optional<bool>(prix == 0));
    }
}

// ----- on the screen, with its devices -----

class IdentificacaoTela : public Identificacao {
protected:
    void TearDown() override
    {
        // The login is deleted before the base class takes down the plant, while what its screens
        // use still exists. Deleting a null pointer does nothing, so a login already gone does no
        // harm.
        delete F_ImpressaoEtiquetasLogin.data();
        Identificacao::TearDown();
    }

    void codigoBarras(bool sim)
    {
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET IDENTIFICA_PRODUTO_PRODUZIR = '%1'")
                .arg(sim ? QLatin1Char('B') : QLatin1Char('D')));
    }

    // The screen shown on the login's line, production started (F1), loads counted.
    TF_ImpressaoEtiquetas* producao()
    {
        TF_ImpressaoEtiquetasLogin* login = LoginNaLinha();
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        // The lot search runs once per loaded product, so replacing it with a counter measures
        // loads without following the rest of that step.
        t->Passos.BuscaLote = [this] { ++cargas; };
        guitest::showAndActivate(t);
        guitest::pressKey(t, Qt::Key_F1);
        // Reset after F1, so the tests count only the loads their own codes cause.
        cargas = 0;
        // The station's scale port (COM9) is no device here: F1's warning about it is not what
        // these tests read.
        servicos.messages.clear();
        return t;
    }

    // Keeps the event loop running until the condition holds, which the timers and serial ports
    // need. After 30 seconds it returns false, and the caller's assertion ends the test.
    static bool espera(const std::function<bool()>& condicao) { return QTest::qWaitFor(condicao, 30000); }

    int cargas = 0;
    // Keeps the messages that were shown, and can run an action while one of them is on the
    // screen.
    FaixaMensagem faixa;
};

TEST_F(IdentificacaoTela, GtinPacketsOfASerialReaderOnABarcodeLine)
{
    Pty pty;
    ASSERT_TRUE(pty.valid());
    // The station setting maps the port name to the pseudo-terminal, so the screen opens COM7 as
    // usual and the test writes at the other end.
    StationSettings::setValue(QStringLiteral("ports/COM7"), pty.path);
    leitor(QStringLiteral("S"), QStringLiteral("COM7"));
    codigoBarras(true);
    // A second valid GTIN of the same product. A different code must load even when it names the
    // product already on the screen.
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_EAN (SEQUENCIAL_PRODUTO, CODIGO_EAN, CODIGO_EMPRESA, PADRAO) "
                       "VALUES (1, '7891234000004', 1, '13')"));
    TF_ImpressaoEtiquetas* t = producao();
    ASSERT_TRUE(t->ComPortLeitor->connected());
    EXPECT_TRUE(t->Edit2->isReadOnly()) << "a serial reader's line takes no typing";

    pty.send("7891234567895\r\n");
    // Packets arrive through the event loop, so the test waits for the load count and not for a
    // fixed time.
    ASSERT_TRUE(espera([&] { return cargas == 1; }));
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("1234"));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA"));
    EXPECT_FALSE(t->ComPortLeitor->muted()) << "restarted after the packet";

    // The packet empties the field first, so the product comes back whole: description, pieces.
    pty.send("7891234567895\r\n");
    ASSERT_TRUE(espera([&] { return cargas == 2; }));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA"));
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 1);
    pty.send("7891234000004\r\n");
    ASSERT_TRUE(espera([&] { return cargas == 3; }));
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("1234"));

    pty.send("7899999999999\r\n");
    // Waits for the message to have been shown and to be gone again, because the screen finishes
    // handling the code after it closes.
    ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 1 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado."));
    EXPECT_TRUE(t->Edit2->text().isEmpty());
    EXPECT_TRUE(t->Label5->text().isEmpty());
    EXPECT_EQ(cargas, 3);

    // A code arriving while a message is up is dropped with the reader muted.
    faixa.acoes = {[&](TF_ImpressaoEtiquetasMensagem* f) {
        EXPECT_TRUE(t->ComPortLeitor->muted());
        // This code is valid and names product 2222. Had it been kept and handled later, the count
        // below would be 4 and the field would not be empty.
        pty.send("7890000022220\r\n");
        QTest::qWait(100);
        // Closing the message lets the first packet's handling end. The 100 milliseconds before it
        // give the dropped code time to arrive while the reader is muted.
        ClickButton(f->SpeedButton1);
    }};
    pty.send("7899999999998\r\n");
    ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 2 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
    QTest::qWait(100);
    EXPECT_EQ(cargas, 3);
    EXPECT_TRUE(t->Edit2->text().isEmpty());
}

TEST_F(IdentificacaoTela, AReaderPacketLeavesAFileScaleReadingAgainOnceTheProductLoads)
{
    const QString arquivo = dir.filePath(QStringLiteral("peso.txt"));
    // The scale is a file here: this row gives its path, and the model below makes the screen read
    // it.
    sql(QStringLiteral("INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, ARQUIVO_BALANCA) VALUES (1, :A)"),
        {{QStringLiteral("A"), plantdb::BindType::Text, arquivo}});
    sql(QStringLiteral("UPDATE ZEFRA_PCP.BALANCA SET NOME_MODELO_BALANCA = 'LIDER', ROTINA = 'L'"));
    Pty pty;
    ASSERT_TRUE(pty.valid());
    StationSettings::setValue(QStringLiteral("ports/COM7"), pty.path);
    leitor(QStringLiteral("S"), QStringLiteral("COM7"));
    TF_ImpressaoEtiquetas* t = producao();
    ASSERT_TRUE(t->ComPortLeitor->connected());
    QTest::mouseClick(t->CheckBox2, Qt::LeftButton);
    ASSERT_TRUE(t->CheckBox2->isChecked()) << "automatic weighing";
    // Writes one reading as the scale program would. An assertion inside a lambda leaves only the
    // lambda, so a failed write is seen by the caller through the waits that follow.
    auto grava = [&](const QByteArray& linha) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha);
    };

    // Each packet turns the weighing switch off; the product it names turns it on again.
    const struct {
        const char* pacote;
        QString descricao;
    } leituras[] = {{"1234\r\n", QStringLiteral("PICANHA")},
                    {"2222\r\n", QStringLiteral("FRALDINHA BOVINA RESFRIADA EMBALADA A VACUO")}};
    // Two products in a row, because the second packet must turn the switch off and on again from
    // a state where it was already on.
    for (const auto& l : leituras) {
        SCOPED_TRACE(l.pacote);
        const int antes = cargas;
        pty.send(l.pacote);
        ASSERT_TRUE(espera([&] { return cargas == antes + 1; }));
        EXPECT_EQ(t->Label5->text(), l.descricao);
        EXPECT_TRUE(t->b_Liga->StateOn());
        EXPECT_TRUE(t->Timer2->isActive()) << "the switch on means the scale file is read";
        // A zero reading goes first, standing for an empty scale, and then the weight of the box.
        // The file disappearing is the sign that a reading was taken.
        grava("00000.00\r\n");
        ASSERT_TRUE(espera([&] { return !QFile::exists(arquivo); }));
        grava("00012.40\r\n");
        ASSERT_TRUE(espera([&] { return !QFile::exists(arquivo); }));
        EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.400"));
        // Put back to zero so that the second pass cannot succeed on the 12.400 left by the first.
        t->lblPesoBruto->setText(QStringLiteral("0.000"));
    }
}

TEST_F(IdentificacaoTela, TheModeBoxesTheProductSetsActAsTheirClicks)
{
    sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1"));
    sql(QStringLiteral(
        "UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'A' WHERE CODIGO_PRODUTO = 1234"));
    // Each product stands for one mode: 1234 fixed, 2222 variable, and 3333, created below, none.
    // Typing them in turn makes the screen change the boxes itself.
    sql(QStringLiteral(
        "UPDATE ZEFRA_VEN.PRODUTO SET PERMITE_PESO_PADRAO = 1, TIPO_PESO_PADRAO = 'V' WHERE CODIGO_PRODUTO = 2222"));
    produto(3, 3333, QStringLiteral("ACEM"), 8, QStringLiteral("7890000033330"));
    item(103, 3);
    leitor(QStringLiteral("T"));
    TF_ImpressaoEtiquetas* t = producao();
    // Types a code as an operator would, with Enter leaving the field. It clears the old text
    // first, since typing would otherwise add to it.
    auto digita = [&](const QString& codigo) {
        guitest::focus(t->Edit2);
        t->Edit2->clear();
        QTest::keyClicks(t->Edit2, codigo);
        guitest::pressKey(t, Qt::Key_Return);
    };

    // A fixed standard weight offers multiple labels: the operator asks for them.
    digita(QStringLiteral("1234"));
    ASSERT_TRUE(t->CheckBox5->isChecked());
    ASSERT_TRUE(t->CheckBox1->isEnabled());
    t->CheckBox1->click();
    EXPECT_EQ(t->replicar, 1);

    // A variable standard weight: "Peso Padrão" unticked by the screen switches the mode off.
    digita(QStringLiteral("2222"));
    EXPECT_FALSE(t->CheckBox5->isChecked());
    EXPECT_TRUE(t->cbPesoPadraoVariavel->isChecked());
    // Visibility is asked relative to the screen, so the answer concerns the field's own state and
    // not whether the window is shown.
    EXPECT_FALSE(t->ndtPesoPadrao->isVisibleTo(t));
    EXPECT_EQ(t->replicar, t->CheckBox1->isChecked() ? 1 : 0) << "the box shown is the one counted";

    // No standard weight: the variable box and the multiple-label box unticked by the screen
    // act as when unticked by hand.
    t->b_Liga->click();
    ASSERT_FALSE(t->b_Liga->StateOn());
    digita(QStringLiteral("3333"));
    EXPECT_FALSE(t->cbPesoPadraoVariavel->isChecked());
    EXPECT_FALSE(t->CheckBox1->isChecked());
    EXPECT_EQ(t->replicar, 0) << "no multiple labels for a box whose box is unticked";
    EXPECT_TRUE(t->b_Liga->StateOn()) << "the standard-weight mode switched off restores weighing";
    EXPECT_TRUE(t->b_Liga->isEnabled());
}

// A keyboard reader types into the same field as the operator. A timer separates them: a code
// finished with Enter in time is looked up, and digits still there when it runs out are removed.
TEST_F(IdentificacaoTela, AKeyboardWedgeReaderMustFinishWithinTheWindow)
{
    leitor(QStringLiteral("T"));
    codigoBarras(true);
    TF_ImpressaoEtiquetas* t = producao();
    ASSERT_EQ(QApplication::focusWidget(), t->Edit2);
    EXPECT_FALSE(t->Edit2->isReadOnly());

    guitest::typeText(t, QStringLiteral("AB-"));
    EXPECT_TRUE(t->Edit2->text().isEmpty()) << "letters are swallowed";

    QTest::keyClicks(t->Edit2, QStringLiteral("7891234567895"));
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("1234"));
    EXPECT_EQ(cargas, 1);
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA"));
    EXPECT_FALSE(t->TimerLeitorUSB->isActive());
    // A window still running when the product is taken (its road held the operator in a
    // dialog) leaves the product named.
    t->TimerLeitorUSB->start();
    ASSERT_TRUE(espera([&] { return !t->TimerLeitorUSB->isActive(); }));
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("1234"));

    // The same code again over the loaded product keeps it as it is.
    t->Edit2->clear();
    // Stopped so that no window from the step before can run out and empty the field in the middle
    // of this reading.
    t->TimerLeitorUSB->stop();
    QTest::keyClicks(t->Edit2, QStringLiteral("7891234567895"));
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(cargas, 1);

    // Digits typed by hand stay no longer than the reader's window.
    t->Edit2->clear();
    t->TimerLeitorUSB->stop();
    QTest::keyClicks(t->Edit2, QStringLiteral("12"));
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("12"));
    ASSERT_TRUE(espera([&] { return t->Edit2->text().isEmpty(); }));
    EXPECT_FALSE(t->TimerLeitorUSB->isActive());
    EXPECT_EQ(cargas, 1);
}

TEST_F(IdentificacaoTela, TypedCodesInternalLabelsAndQrCodesOnALineWithoutBarcodes)
{
    leitor(QStringLiteral("T"));
    TF_ImpressaoEtiquetas* t = producao();
    // On a line without barcodes the field takes a plain product code, an internal label or a QR
    // text; in the last two, Enter replaces the text with the product's code.
    QTest::keyClicks(t->Edit2, QStringLiteral("2222"));
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(cargas, 1) << "Enter leaves the field";
    EXPECT_EQ(t->Label5->text(), QStringLiteral("FRALDINHA BOVINA RESFRIADA EMBALADA A VACUO"));
    EXPECT_EQ(t->Label5->font().pointSize(), 18);

    guitest::focus(t->Edit2);
    t->Edit2->clear();
    QTest::keyClicks(t->Edit2, QStringLiteral("0000001234000012340000"));
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("1234"));
    EXPECT_EQ(cargas, 2);

    guitest::focus(t->Edit2);
    t->Edit2->clear();
    // The same 22-digit form between the two marks, now for product 2222, so that the load is a
    // change of product.
    QTest::keyClicks(t->Edit2, QStringLiteral("=0000002222000022220000&"));
    guitest::pressKey(t, Qt::Key_Return);
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("2222"));
    EXPECT_EQ(cargas, 3);

    // A label of another product than the labels read for the box (a QR reading lasts until
    // the field is entered again).
    t->etiquetaInterna.push_back({1, 2222, QStringLiteral("0000002222000022220000")});
    // Leaving and entering the field ends the QR reading. Until then, digits typed after its
    // closing mark are not collected, and the next label would be missed.
    t->Edit2->clearFocus();
    guitest::focus(t->Edit2);
    t->Edit2->clear();
    QTest::keyClicks(t->Edit2, QStringLiteral("0000001234000012340000"));
    guitest::pressKey(t, Qt::Key_Return);
    // The field returns to the product of the label already read, and the load count stays at 3
    // because the label was refused.
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("2222"));
    EXPECT_EQ(servicos.messages.texts().value(0),
              QStringLiteral("Etiqueta pertence ao produto (1234), diferente do produto da produção!"));
    EXPECT_EQ(cargas, 3);
}

// ----- the demo plant, as docs/production.md walks it -----

using DemoIdentificacao = ImpressaoDemoTest;

// What the screen's walk of docs/production.md (labelprint_demo) does not type: the GTIN-13
// line's refusal and the search button's list.
TEST_F(DemoIdentificacao, TheGtinLineAndTheProductSearchOfThePage)
{
    TParametrizacaoPeriferico estacao;
    CarregarParametrizacaoPeriferico(1, QStringLiteral("ESTACAO07"), 0, estacao);
    EXPECT_TRUE(estacao.Parametrizado);
    EXPECT_EQ(estacao.TipoLeitor, QStringLiteral("T"));
    {
        SCOPED_TRACE("GTIN-13 line");
        EstradaProduto e(9082);
        e.estado.parametroPeriferico = estacao;
        EXPECT_TRUE(e.produto.LinhaIdentificaProdutoCodigoBarras());
        e.produto.LocalizaProdutoGTIN13(QStringLiteral("7891000100035"));
        EXPECT_EQ(e.detalhe("CODIGO_PRODUTO"), QStringLiteral("10003"));
        // A code the demo plant does not have. Only the start of the message is compared, as the
        // full text is checked in the tests above.
        e.produto.LocalizaProdutoGTIN13(QStringLiteral("7891000999990"));
        EXPECT_TRUE(e.tela.mensagens.value(0).startsWith(QStringLiteral("15|Produto não localizado.")));
    }
    QStringList oferecidos;
    for (const auto& r : conexao->execute(SqlPesquisaProduto(1, 9001, std::nullopt)).rows)
        oferecidos << QString::number(r[0].toLongLong());
    EXPECT_TRUE(oferecidos.contains(QStringLiteral("10001")) && oferecidos.contains(QStringLiteral("10003")));
    EXPECT_FALSE(oferecidos.contains(QStringLiteral("10002")));
}

} // namespace
