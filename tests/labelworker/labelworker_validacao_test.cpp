// Box numbering and the checks of a label, through the real worker into the loopback printer:
// a refused label shows one message and leaves nothing written or printed.

#include "LabelWorkerFixture.h"

#include "devices/RotinasTexto.h"
#include "devices/U_RastreioOrigem.h"

#include <functional>

namespace {

using plantdb::BindType;

// SetUp registers this layout and valida() puts the same id on the label, so the two must stay
// equal for the printed text that the tests compare.
constexpr double kLayout = 901;
// Eight digits, the same shape as a number drawn with the default format. The sequences in the
// numbering tests start at values such as 41 or 123, so a printed text shows whether the given
// number was kept or a new one was drawn.
const QString kCaixa = QStringLiteral("00012345");

// An order 10 on deboning line 1 (company 1, factory 7) with item 20 of product 700 (key 7),
// lot 5, and a label of it that every check lets through.
class Validacao : public LabelWorkerTest {
public:
    // For the cases of the refusal table.
    using LabelWorkerTest::sql;
    // The database's clock, read once at the end of SetUp. Dates on the label are built from it
    // because the checks are about the server's day. It is public so that the functions in the
    // refusal table can reach it through the fixture.
    QDateTime agora;

protected:
    // Each row here answers one check, and each test breaks one of them. Removing or renumbering a
    // row makes other cases fail with the wrong message, since a run stops at its first refusal.
    void SetUp() override
    {
        LabelWorkerTest::SetUp();
        sql(QStringLiteral("INSERT INTO ZEFRA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO')"));
        // Type 'D' matches the origemProcessoLinha that valida() sets. The factory code 7 is what
        // the numbering tests expect at the end of a box number, padded to 007.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, CODIGO_FABRICA,"
                           " TIPO_PROCESSO) VALUES (1, 1, 7, 'D')"));
        // The fixed date matters to the carcass test, which counts animals slaughtered on this day
        // and leaves out those of the day after.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, CODIGO_EMPRESA, ID_LINHA_PRODUCAO,"
                           " DATA_PROGRAMACAO) VALUES (10, 1, 1, TO_DATE('01/03/2026','DD/MM/YYYY'))"));
        // The item points to the product by its sequence, 7, and not by its code, 700. Situation
        // 'A' lets labels through; tests switch it to 'P' or 'C' to get a refusal.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO,"
            " SITUACAO) VALUES (20, 10, 7, 'A')"));
        linhas().product({.seq = 7, .code = 700});
        // Group 1 has no effect on the plain checks. PecasRastreabilidade needs it to find the
        // other products and the raw material that share the group.
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET ID_GRUPO = 1 WHERE SEQUENCIAL_PRODUTO = 7"));
        // The lot number is stored as text, while the label carries the number 5. The "lot
        // unknown" case asks for 6, which has no row.
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE) VALUES (1, '5')"));
        layoutNumeroECopias(kLayout, 1);
        agora = valor(QStringLiteral("SELECT SYSDATE FROM DUAL")).toDateTime();
    }

    // Returns a new label on each call, so a test can spoil one field and leave the rest valid.
    // That is what lets a refusal be traced to a single rule. The optional checks (tare, weight,
    // piece limits, language) are not switched on here; a test that wants one sets its flag too.
    TEtiqueta valida() const
    {
        TEtiqueta e = etiquetaCaixa(kLayout, kCaixa);
        e.validaTesteira = true;
        e.origemProcessoLinha = QStringLiteral("D");
        e.idLinhaProducao = 1;
        // The order id can also be an empty QVariant, which the table uses for "no order at all".
        // That case gets the same message as an order that does not exist.
        e.idTabelaPcp = 10.0;
        e.idItemTabelaPcp = 20.0;
        e.numeroLote = 5;
        e.codigoProduto = QStringLiteral("700");
        e.sequencialProduto = 7;
        // Ten pieces sit between the limits used in the table: a minimum of 12 refuses them and so
        // does a maximum of 8.
        e.qtdPC = 10;
        // Other expected values are derived from this weight: it is over the 10.25 maximum in the
        // table, and the return test expects 30 - 12.5 to be left.
        e.pesoLiquido = 12.5;
        // Production is dated today at midnight and expiry thirty days after the server's clock,
        // which keeps both dates clear of the date checks until a test moves one.
        e.dataProducao = QDateTime(agora.date(), QTime(0, 0));
        e.dataValidade = agora.addDays(30);
        return e;
    }

    // The run on the test's thread; the labels it printed.
    QStringList executa(const TEtiqueta& e)
    {
        // Execute is called directly instead of starting the worker, so the checks have finished
        // and their messages are recorded when it returns. The printed jobs still have to be
        // waited for.
        TGeraEtiquetaTesteira w(e);
        w.Execute();
        // The printer's list covers the whole test, so the target is the jobs already seen plus
        // this run's labels. A quantity of zero or less still waits for one. After a three-label
        // run, a second one waits for six.
        const size_t esperadas = impressos_ + size_t(std::max(e.qtdEtiquetas, 1));
        QStringList novos;
        const std::vector<QByteArray> todos = impressora->waitForJobs(esperadas, 300);
        // Starting at impressos_ leaves out the labels of earlier runs. A refused run adds no job,
        // so the loop does not turn and the result is empty.
        for (size_t i = impressos_; i < todos.size(); ++i)
            novos << QString::fromUtf8(todos[i]);
        // Takes the count really received, not the expected one. With the expected count, a
        // refusal would move the mark past a job that never came, and the next run's label would
        // be skipped.
        impressos_ = todos.size();
        return novos;
    }

private:
    // Jobs that executa has already handed out in this test. A test that creates the worker itself
    // bypasses this count and looks at printerJobs instead.
    size_t impressos_ = 0;
};

// The baseline for the whole suite: if this label were refused, the one-change cases would fail
// for a reason that has nothing to do with their change.
TEST_F(Validacao, AEtiquetaValidaPassaPorTodasAsVerificacoesEImprime)
{
    EXPECT_EQ(executa(valida()), QStringList{kCaixa + QStringLiteral("-0\r\n")});
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

// One row of the refusal table: a single change to the valid state and the message it must bring.
struct CasoRecusa {
    const char* caso;
    // Receives both the label and the fixture, because some rules are broken by a field, some by a
    // row in the database, and some need both.
    std::function<void(TEtiqueta&, Validacao&)> quebra;
    // Compared in full, including the \r line breaks and the values put into the text.
    QString mensagem;
    // Compared with the fonte recorded along with the message, so the right text shown with
    // another fonte still fails.
    int fonte;
};

class RecusaDeUmaRegra : public Validacao, public ::testing::WithParamInterface<CasoRecusa> { };

TEST_P(RecusaDeUmaRegra, UmaMensagemENadaGravadoOuImpresso)
{
    TEtiqueta e = valida();
    // The change has to come before the count of boxes, so that rows a case inserts for its own
    // setup are not taken for something the worker wrote.
    GetParam().quebra(e, *this);
    const int caixasAntes = contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"));
    EXPECT_TRUE(executa(e).isEmpty());
    const std::vector<MensagensGravadas::Mensagem> m = mensagens.lista();
    // An ASSERT, because the next lines read m[0]. It also catches a run that goes on after the
    // first refusal and shows a second message.
    ASSERT_EQ(m.size(), 1u) << mensagens.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(m[0].texto, GetParam().mensagem);
    EXPECT_EQ(m[0].fonte, GetParam().fonte);
    EXPECT_TRUE(m[0].somErro);
    EXPECT_EQ(contar(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA")), caixasAntes);
}

// The refusal table is built before any test runs, so its texts cannot use agora and take the date
// from the local clock. The label's own date comes from the server, so the two clocks must be on
// the same day.
QString ontem()
{
    return QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
}

// Each case starts from valida(), so its message also proves that the checks before it passed. An
// expiry date that was never set is reported as 30/12/1899, day zero of Delphi's TDateTime.
INSTANTIATE_TEST_SUITE_P(
    Regras, RecusaDeUmaRegra,
    ::testing::Values(
        CasoRecusa{"order unknown", [](TEtiqueta& e, Validacao&) { e.idTabelaPcp = 99.0; },
                   QStringLiteral("Ordem de Produção não informada!\rÉ necessário Informar!"), 24},
        CasoRecusa{"no order at all", [](TEtiqueta& e, Validacao&) { e.idTabelaPcp = QVariant(); },
                   QStringLiteral("Ordem de Produção não informada!\rÉ necessário Informar!"), 24},
        CasoRecusa{"lot unknown", [](TEtiqueta& e, Validacao&) { e.numeroLote = 6; }, QStringLiteral("Informe o Lote!"),
                   35},
        CasoRecusa{"product blank", [](TEtiqueta& e, Validacao&) { e.codigoProduto = QStringLiteral("  "); },
                   QStringLiteral("Informe o Produto!"), 35},
        CasoRecusa{"no pieces", [](TEtiqueta& e, Validacao&) { e.qtdPC = 0; },
                   QStringLiteral("Informe a Quantidade de Peças!"), 35},
        CasoRecusa{"negative tare",
                   [](TEtiqueta& e, Validacao&) {
                       // The tare is looked at when its flag is on, so the case sets both the flag
                       // and a value just under zero.
                       e.validaTara = true;
                       e.tara = -0.1;
                   },
                   QStringLiteral("Tara inválida, não pode ser negativa!"), 30},
        CasoRecusa{"zero weight",
                   [](TEtiqueta& e, Validacao&) {
                       e.validaPeso = true;
                       e.pesoLiquido = 0;
                   },
                   QStringLiteral("Peso inválido!\rPeso 0(zerado)!"), 30},
        CasoRecusa{"too few pieces",
                   [](TEtiqueta& e, Validacao&) {
                       // The label has 10 pieces, two short of this minimum. The limit is repeated
                       // in the message.
                       e.validaQtdMinima = true;
                       e.qtdPcMinima = 12;
                   },
                   QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: 12 )"),
                   20},
        CasoRecusa{"too many pieces",
                   [](TEtiqueta& e, Validacao&) {
                       e.validaQtdMaxima = true;
                       e.qtdPcMaxima = 8;
                   },
                   QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: 8 )"),
                   20},
        CasoRecusa{"item paused",
                   [](TEtiqueta&, Validacao& t) {
                       t.sql(QStringLiteral(
                           "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'P' WHERE ID_ITEM_TABELA_PCP = 20"));
                   },
                   QStringLiteral("Item em Pausa!"), 35},
        CasoRecusa{"item concluded",
                   [](TEtiqueta&, Validacao& t) {
                       t.sql(QStringLiteral(
                           "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'C' WHERE ID_ITEM_TABELA_PCP = 20"));
                   },
                   QStringLiteral("Item já concluído!"), 35},
        CasoRecusa{
            "item produced by hand",
            [](TEtiqueta&, Validacao& t) {
                // No box of item 20 exists in this setup, so the 3 produced pieces have no label
                // behind them. The check takes such a quantity as entered by hand.
                t.sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET QUANTIDADE_PRODUZIDA = 3"
                                     " WHERE ID_ITEM_TABELA_PCP = 20"));
            },
            QStringLiteral(
                "Operação não permitida! Já existe lançamento de produção manual para este produto 700 e OP 10 !"),
            18},
        CasoRecusa{
            "item query failing",
            [](TEtiqueta&, Validacao& t) { t.sql(QStringLiteral("DROP TABLE ZEFRA_PCP.ITEM_TABELA_PCP")); },
            QStringLiteral("ORA-00942: table or view does not exist (no such table: zefra_pcp__item_tabela_pcp)"), 12},
        CasoRecusa{"no text in the label language",
                   [](TEtiqueta& e, Validacao& t) {
                       // Product 7 gets a text in language 1 while the label asks for language 2:
                       // a text in another language does not stand in for the missing one.
                       e.validaIdiomaProduto = true;
                       e.idIdioma = 2.0;
                       t.sql(
                           QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO_PCP (SEQUENCIAL_PRODUTO, ID_IDIOMA, DESCRICAO)"
                                          " VALUES (7, 1, 'PICANHA')"));
                   },
                   QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20},
        CasoRecusa{"language id not a number",
                   [](TEtiqueta& e, Validacao&) {
                       // The language id may arrive as text. One that is not a number gets the
                       // same answer as a language without a text, and no database error reaches
                       // the user.
                       e.validaIdiomaProduto = true;
                       e.idIdioma = QStringLiteral("1 OR 1=1");
                   },
                   QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20},
        CasoRecusa{"weight out of range",
                   [](TEtiqueta& e, Validacao&) {
                       // The weight of 12.5 is above the maximum. Both limits appear in the
                       // message with three decimals and a comma, so 10.25 is shown as 10,250.
                       e.validaPesoMinimoMaximo = true;
                       e.pesoMinimo = 1;
                       e.pesoMaximo = 10.25;
                   },
                   QStringLiteral("Peso inválido!\rDeve estar entre 1,000 Kg e 10,250 Kg"), 23},
        CasoRecusa{"expired yesterday", [](TEtiqueta& e, Validacao& t) { e.dataValidade = t.agora.addDays(-1); },
                   QStringLiteral("Data de Validade(") + ontem() + QStringLiteral(") inválida!!"), 20},
        CasoRecusa{"expiry never set", [](TEtiqueta& e, Validacao&) { e.dataValidade = QDateTime(); },
                   QStringLiteral("Data de Validade(30/12/1899) inválida!!"), 20},
        CasoRecusa{"order not started",
                   [](TEtiqueta& e, Validacao& t) {
                       e.utilizaRendimento = true;
                       (void)t; // no working period: not started
                   },
                   QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25},
        CasoRecusa{
            "no yield parameter",
            [](TEtiqueta& e, Validacao& t) {
                // Starts like the case above but opens a working period, so the run gets past "not
                // started" and reaches the search for the product's yield parameter.
                e.utilizaRendimento = true;
                e.producao = 1;
                // A history row in situation 'A' with a start date is what makes order 10 count as
                // started. Later tests insert the same row for the same purpose.
                t.sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (1, 10, 'A', SYSDATE)"));
            },
            QStringLiteral("Rendimento ativado!!!\rProduto 700 não possui \"parâmetro de rendimento\" cadastrado.\r"
                           "Processo abortado!"),
            25},
        CasoRecusa{"hanging-rail line without its factory code",
                   [](TEtiqueta& e, Validacao&) {
                       e.origemProcessoLinha = QStringLiteral("T");
                       e.imprimeCodigoFabricaCodBar = true;
                   },
                   QStringLiteral("É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! "
                                  "Linha código => 1"),
                   20}),
    [](const ::testing::TestParamInfo<CasoRecusa>& i) {
        // Google Test accepts letters, digits and underscores in a parameter's name, and names
        // must not repeat. Spaces become underscores and hyphens are dropped: "hanging-rail line"
        // turns into "hangingrail_line". Other punctuation in a new caso would need handling here
        // as well.
        QString nome = QString::fromLatin1(i.param.caso);
        nome.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char('-'));
        return nome.toStdString();
    });

TEST_F(Validacao, ItemEmPausaComPecasForaDosLimitesMostraSoAPrimeiraRecusa)
{
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'P' WHERE ID_ITEM_TABELA_PCP = 20"));
    TEtiqueta e = valida();
    // The limit is set but its flag is not, so the 10 pieces pass and the run gets as far as the
    // paused item.
    e.qtdPcMinima = 12; // out of range, not checked yet
    executa(e);
    EXPECT_EQ(mensagens.textos(), QStringList{QStringLiteral("Item em Pausa!")});

    // With the flag on, the same label now stops at the pieces although the item is still paused:
    // the piece limits are checked before the item's situation.
    e.validaQtdMinima = true;
    executa(e);
    // Messages pile up over the runs of a test, so the second refusal is at index 1. Its first 27
    // characters are enough to tell which check spoke.
    EXPECT_EQ(mensagens.textos().value(1).left(27), QStringLiteral("Quantidade inferior à quant"));
    EXPECT_EQ(mensagens.lista().size(), 2u);
}

// Hanging-rail lines skip the order and product checks; reprints and reprocessing skip them too.
TEST_F(Validacao, LinhaDeTendalEReimpressaoPulamAsVerificacoesDaOrdem)
{
    for (const char* caso : {"T", "RE", "RP"}) {
        SCOPED_TRACE(caso);
        TEtiqueta e = valida();
        // The line type and the screen operation are separate fields. "T" replaces the 'D' of the
        // line, while "RE" and "RP" leave the line at 'D' and must skip the checks because of the
        // operation.
        if (QLatin1String(caso) == QLatin1String("T"))
            e.origemProcessoLinha = QString::fromLatin1(caso);
        else
            e.operacaoProcessoTela = QString::fromLatin1(caso);
        // On an ordinary label, either this unknown order or the zero weight below would be
        // refused, as the table shows. A printed label therefore proves that both checks were
        // skipped.
        e.idTabelaPcp = 99.0;
        e.validaPeso = true;
        e.pesoLiquido = 0;
        EXPECT_EQ(executa(e).size(), 1);
    }
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(Validacao, ValidadeDeHojeAMeiaNoiteJaVenceu)
{
    TEtiqueta e = valida();
    // The expiry is compared with its time of day: today at 00:00 is already behind the server's
    // clock at any later moment. The message shows the date alone, so the user sees today's date
    // called invalid.
    e.dataValidade = QDateTime(agora.date(), QTime(0, 0));
    // At exactly midnight the expiry equals the clock that was read, and the outcome would depend
    // on how long the worker takes to start.
    if (agora.time() == QTime(0, 0))
        GTEST_SKIP() << "the server clock is exactly at midnight";
    EXPECT_TRUE(executa(e).isEmpty());
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Data de Validade(") + agora.date().toString(QStringLiteral("dd/MM/yyyy"))
                          + QStringLiteral(") inválida!!")});
}

TEST_F(Validacao, DiasFuturosDeEstoqueLimitamADataDeProducao)
{
    // The limit is found through a chain: product 7 belongs to warehouse 3, the warehouse to
    // company 1, and that company allows 2 days. Without one of these rows there is no limit to
    // test.
    sql(QStringLiteral("INSERT INTO ZEFRA_MAT.ALMOXARIFADO (CODIGO_ALMOXARIFADO, CODIGO_EMPRESA) VALUES (3, 1)"));
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_ALMOXARIFADO = 3 WHERE SEQUENCIAL_PRODUTO = 7"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_MAT.PARAMETRO_MATERIAIS (CODIGO_EMPRESA, DIAS_FUTUROS_ESTOQUE) VALUES (1, 2)"));
    TEtiqueta e = valida();
    // This flag switches on the limit for the production date. The expired labels in the refusal
    // table are refused without it.
    e.validarDataValidade = true;
    e.dataProducao = QDateTime(agora.date().addDays(2), QTime(0, 0));
    EXPECT_EQ(executa(e).size(), 1) << "two days ahead is allowed";

    // One day past the limit. The message names both the date asked for, today plus 3, and the
    // latest one allowed, today plus 2.
    e.dataProducao = QDateTime(agora.date().addDays(3), QTime(0, 0));
    EXPECT_TRUE(executa(e).isEmpty());
    const QString fmt = QStringLiteral("dd/MM/yyyy");
    EXPECT_EQ(mensagens.textos(),
              QStringList{
                  QStringLiteral("Data de Produção(") + agora.date().addDays(3).toString(fmt)
                  + QStringLiteral(") inválida!!\rA maior data possível setada nos parâmetros de Materiais (parâmetro "
                                   "\"Dias Futuro Estoque\") é ")
                  + agora.date().addDays(2).toString(fmt)
                  + QStringLiteral(".\rAltere o parâmetro ou modifique a data de produção na Ordem de Produção.")});
}

// Checks whose statement fails let the label through, except the ones that refuse it as missing.
TEST_F(Validacao, VerificacoesComConsultaQueFalhaDeixamPassar)
{
    // The two tables are dropped so that the statements of the checks switched on below fail, not
    // merely find no row.
    sql(QStringLiteral("DROP TABLE ZEFRA_MAT.PARAMETRO_MATERIAIS"));
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.GRUPO"));
    TEtiqueta e = valida();
    e.validarDataValidade = true;
    // The "no yield parameter" case refuses a label with these same two settings and an open
    // working period. Here, with GRUPO gone, it prints.
    e.utilizaRendimento = true;
    e.producao = 1;
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (1, 10, 'A', SYSDATE)"));
    e.OrdemProducaoGenerica = true;
    EXPECT_EQ(executa(e).size(), 1);
    EXPECT_TRUE(mensagens.lista().empty()) << mensagens.textos().join(QLatin1Char('|')).toStdString();

    // the pieces check is refused without a word when its statement fails
    sql(QStringLiteral("DROP TABLE ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO"));
    e.validaPcPrdRastreabilidade = true;
    // The missing label is the sole sign of this refusal. The message list must stay empty through
    // both runs, since the first one showed nothing either.
    EXPECT_TRUE(executa(e).isEmpty());
    EXPECT_TRUE(mensagens.lista().empty());
}

// A generic order's item is closed by the box that reaches its programmed quantity; the box is
// still produced, a raw-material return is refused.
TEST_F(Validacao, OrdemGenericaConcluiOItemNaCaixaQueAlcancaOProgramado)
{
    // The limit is 20 plus its 10 % tolerance, so 22.
    sql(QStringLiteral(
        "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET QUANTIDADE_PRODUZIR = 20, TOLERANCIA = 10 WHERE ID_ITEM_TABELA_PCP = 20"));
    linhas().insert(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"),
                    {{QStringLiteral("ID_LOTE_ENTRADA"), 70.0},
                     {QStringLiteral("NUMERO_CAIXA"), QStringLiteral("A70")},
                     {QStringLiteral("SEQUENCIAL_PRODUTO"), 7.0},
                     {QStringLiteral("PESO"), 10.0},
                     {QStringLiteral("ID_TABELA_PCP"), 10.0},
                     {QStringLiteral("ID_ITEM_TABELA_PCP"), 20.0}});
    // Reads the row again on each call, because the worker changes it between the checks.
    auto situacao = [&] {
        return valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = 20"))
            .toString();
    };
    TEtiqueta e = valida();
    e.OrdemProducaoGenerica = true;
    // The sum lands exactly on 22 and the item stays open: the limit has to be passed, not just
    // met.
    e.pesoLiquido = 12; // 10 + 12 = 22: within 20 + 10 %
    EXPECT_EQ(executa(e).size(), 1);
    EXPECT_EQ(situacao(), QStringLiteral("A"));

    e.pesoLiquido = 12.5; // 22.5: past it
    EXPECT_EQ(executa(e).size(), 1);
    EXPECT_EQ(situacao(), QStringLiteral("C"));
    EXPECT_TRUE(mensagens.lista().empty());

    // The item has to be opened again, or the next run would stop at "Item já concluído!" and
    // never reach the check of the return.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET SITUACAO = 'A' WHERE ID_ITEM_TABELA_PCP = 20"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (1, 10, 'A', SYSDATE)"));
    // A return also needs a started order, hence the working period inserted just before.
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 12.5;
    EXPECT_TRUE(executa(e).isEmpty());
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!")});
    // The item was set back to 'A' above, so this 'C' was written by the refused run: a refusal of
    // the return still closes the item.
    EXPECT_EQ(situacao(), QStringLiteral("C"));
}

// A return label needs the order started and enough deboned weight of the returned kind left.
TEST_F(Validacao, RetornoDeEstoqueConfereOrdemIniciadaESaldoDeRetorno)
{
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETROS (CODIGO_EMPRESA) VALUES (1)"));
    // Links the returned product 7 to the piece type 'DIANT'. The entries are then looked up by
    // that type, which is how weighings of product 50 come to count for a return of product 7.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETROS_PRODUTO_RETORNO (ID_PARAMETROS_PRODUTO_RETORNO, CODIGO_EMPRESA,"
        " SEQUENCIAL_PRODUTO, TIPO_PECA_RETORNO) VALUES (1, 1, 7, 'DIANT')"));
    linhas().product({.seq = 50, .code = 5000});
    sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET TIPO_PECA = 'DIANT' WHERE SEQUENCIAL_PRODUTO = 50"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (30, 10)"));
    // Two weighings of 40 kg put 80 kg into production order 30, which belongs to order 10.
    for (int i = 1; i <= 2; ++i)
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO, PESO)"
                " VALUES (%1, 30, 50, 40)")
                .arg(i));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PEC.ENTRADA_DESOSSA_RETORNO (ID_ENTRADA_DESOSSA_RETORNO, ID_ORDEM_PRODUCAO, PESO_RETORNO)"
        " VALUES (1, 30, 65.5)"));
    TEtiqueta e = valida();
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 20;
    // The balance is already too small here, yet the message is about the order not being started:
    // that check comes first.
    EXPECT_TRUE(executa(e).isEmpty());
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!")});

    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (1, 10, 'A', SYSDATE)"));
    // The 5,500Kg in the message is the shortfall, 20 - 14.5, not the balance that is left.
    EXPECT_TRUE(executa(e).isEmpty()); // 80 in, 65.5 returned: 14.5 left for 20
    EXPECT_EQ(mensagens.textos().value(1),
              QStringLiteral(
                  "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
                  "exista ao menos 5,500Kg lançados na Entrada da Produção !"));

    // Exactly the 14.5 kg left: using up the whole balance is allowed.
    e.pesoRetornoMateriaPrima = 14.5;
    EXPECT_EQ(executa(e).size(), 1);
    EXPECT_EQ(mensagens.lista().size(), 2u);
}

// A return label refused by a check ends the run at once; its balances were taken down once.
TEST_F(Validacao, RetornoRecusadoEncerraAExecucao)
{
    TEtiqueta e = valida();
    e.qtdEtiquetas = 3;
    e.etiquetaRetornoMateriaPrima = true;
    e.pesoRetornoMateriaPrima = 30;
    e.qtdeEtiquetaRetorno = 3;
    // The worker is created here instead of through executa, because its own copy of the label has
    // to be inspected after the run.
    TGeraEtiquetaTesteira w(e);
    w.Execute();
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!")});
    // The first label's net weight was taken off before the check refused it, and it is not given
    // back: 30 - 12.5 = 17.5.
    EXPECT_EQ(w.etiqueta.pesoRetornoMateriaPrima, 30 - 12.5);
    EXPECT_EQ(w.etiqueta.qtdeEtiquetaRetorno, 2);
    // Three labels were asked for, but the run stopped on the first. Going on would have lowered
    // the two balances again and repeated the message.
    EXPECT_EQ(w.etiqueta.iteracaoEtiquetas, 1);
    EXPECT_TRUE(printerJobs(0).isEmpty());
}

// ---------------------------------------------------------------------------------------------
// The pieces the raw material allows

// Order 10's item 20 (product 7, group 1, factor 2) against what entered the order and what its
// boxes took: the hand count is in each case.
class PecasRastreabilidade : public Validacao {
protected:
    // The boxes inserted here add up to 3 + 6 + 4 = 13 pieces used, the number that the tests of
    // this class subtract from what came in. Adding or changing a box moves all their expected
    // remainders.
    void SetUp() override
    {
        // Has to come first: the update below changes item 20, which the base class inserts, and
        // would otherwise match no row.
        Validacao::SetUp();
        sql(QStringLiteral(
            "UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET FATOR_RASTREABILIDADE_DESOSSA = 2 WHERE ID_ITEM_TABELA_PCP = 20"));
        // own boxes: 2 + 1 = 3
        box(101, 7, 2, 20);
        box(102, 7, 1, 20);
        // product 8 of the same group: 4 pieces of its item 21 (factor 4) count 1, 2 pieces
        // without an item count 2; (1 + 2) x 2 = 6
        produto(8, 1);
        // Item 21 has its own factor, so its boxes are first turned into heads, 4 / 4 = 1, and
        // then into pieces of product 7 with that product's factor of 2.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO,"
            " SITUACAO, FATOR_RASTREABILIDADE_DESOSSA) VALUES (21, 10, 8, 'A', 4)"));
        box(103, 8, 4, 21);
        box(104, 8, 2, QVariant());
        // compositions: group 2 goes into product 7, the largest of its products counts (9: 1 + 1,
        // 10: 3); product 11 goes into group 1 (1); 3 + 1 = 4
        produto(9, 2);
        produto(10, 2);
        produto(11, 3);
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO (ID_FAMILIA, SEQUENCIAL_PRODUTO,"
                           " ID_GRUPO) VALUES (1, 7, 2)"));
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO (ID_FAMILIA, SEQUENCIAL_PRODUTO,"
                           " ID_GRUPO) VALUES (2, 11, 1)"));
        box(105, 9, 1, QVariant());
        box(106, 9, 1, QVariant());
        box(107, 10, 3, QVariant());
        box(108, 11, 1, QVariant());
        // a box of another order counts nowhere
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, SEQUENCIAL_PRODUTO, QUANTIDADE, ID_TABELA_PCP)"
            " VALUES (109, 7, 50, 11)"));
    }

    // Registers a product and puts it in a group, which is what decides whether its boxes count
    // against product 7.
    void produto(int seq, int grupo)
    {
        linhas().product({.seq = seq, .code = seq * 100});
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET ID_GRUPO = %1 WHERE SEQUENCIAL_PRODUTO = %2")
                .arg(grupo)
                .arg(seq));
    }
    // Writes a box of order 10 with its number of pieces. An empty QVariant leaves the item NULL,
    // and such pieces are taken as whole heads.
    void box(int id, int produto, int pecas, const QVariant& item)
    {
        linhas().insert(QStringLiteral("ZEFRA_PCP.LOTE_ENTRADA"),
                        {{QStringLiteral("ID_LOTE_ENTRADA"), double(id)},
                         {QStringLiteral("SEQUENCIAL_PRODUTO"), double(produto)},
                         {QStringLiteral("QUANTIDADE"), double(pecas)},
                         {QStringLiteral("ID_TABELA_PCP"), 10.0},
                         {QStringLiteral("ID_ITEM_TABELA_PCP"), item}});
    }
    // A label of `pecas` pieces: printed, or the refusal's text.
    QString tenta(int pecas)
    {
        TEtiqueta e = valida();
        e.validaPcPrdRastreabilidade = true;
        e.qtdPC = pecas;
        mensagens.lista();
        // Refusals from earlier calls stay in the list, so only growth beyond this count belongs
        // to the present label.
        const size_t antes = mensagens.lista().size();
        const QStringList impresso = executa(e);
        if (mensagens.lista().size() > antes)
            return mensagens.lista().back().texto;
        // Separates a label stopped without a message from one that was printed, so a failing
        // statement cannot be taken for success.
        return impresso.isEmpty() ? QStringLiteral("refused silently") : QStringLiteral("printed");
    }
    // The remainder can be below zero when the boxes already exceed the raw material. The message
    // then shows the negative number as it is.
    static QString recusa(int pecas, int restante)
    {
        return QStringLiteral(
                   "Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (%1) ultrapassou a "
                   "quantidade restante possível(%2) em Relação a Matéria Prima que Entrou na Produção!")
            .arg(pecas)
            .arg(restante);
    }
    // The slaughter record and the weighing share one id. The last argument is written as the
    // slaughter lot; it works as a purchase order number because the test gives lot 1 to purchase
    // order 1 and lot 2 to purchase order 2.
    void carcaca(int id, const char* classificacao, int ordemCompra)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PEC.REGISTRO_ABATE (ID_REGISTRO_ABATE, RESULTADO_CLASSIFICACAO) VALUES (%1, '%2')")
                .arg(id)
                .arg(QLatin1String(classificacao)));
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PEC.CARCACA_PESAGEM (ID_CARCACA_PESAGEM, ID_LOTE_ABATE, ID_REGISTRO_ABATE)"
                " VALUES (%1, %2, %1)")
                .arg(id)
                .arg(ordemCompra));
    }
};

TEST_F(PecasRastreabilidade, DesossaContaAsPesagensDaMateriaPrimaDoGrupo)
{
    // raw material 50 of group 1 (8 weighings), 51 of no group (2), 52 of group 9 only (5, not
    // counted): 10 heads x 2 = 20; 20 - (3 + 6 + 4) = 7
    linhas().product({.seq = 50, .code = 5000});
    // Raw material tied to group 1 counts for product 7, while 52 is tied to group 9 alone and
    // drops out. Product 51 gets no row here, and that is why its weighings count.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.GRUPO_MATERIA_PRIMA (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) VALUES (1, 1, 50)"));
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.GRUPO_MATERIA_PRIMA (ID_FAMILIA, ID_GRUPO, SEQUENCIAL_PRODUTO) VALUES (2, 9, 52)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP) VALUES (30, 10)"));
    int id = 0;
    for (const auto& [produto, quantas] : {std::pair{50, 8}, std::pair{51, 2}, std::pair{52, 5}})
        for (int i = 0; i < quantas; ++i)
            sql(QStringLiteral(
                    "INSERT INTO ZEFRA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO, SEQUENCIAL_PRODUTO)"
                    " VALUES (%1, 30, %2)")
                    .arg(++id)
                    .arg(produto));
    // Equal to the remainder, so it passes. The label printed here does not use up pieces: the
    // next call still finds 7 left.
    EXPECT_EQ(tenta(7), QStringLiteral("printed"));
    EXPECT_EQ(tenta(8), recusa(8, 7));
}

TEST_F(PecasRastreabilidade, CarcacasContamPeloDestinoDaOrdemDeVendaOuPeloMercadoInterno)
{
    // The label keeps 'D', so it is the type stored on the line that moves the count from deboning
    // weighings to carcasses.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET TIPO_PROCESSO = 'M'"));
    // This purchase order has the same date as order 10 and the next one is a day later. A carcass
    // reaches its date through its lot, so the carcass of lot 2 is left out in all three cases.
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA_ABATE)"
                       " VALUES (1, 1, TO_DATE('01/03/2026','DD/MM/YYYY'))"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.ORDEM_COMPRA_GADO (ID_ORDEM_COMPRA_GADO, CODIGO_EMPRESA, DATA_ABATE)"
                       " VALUES (2, 1, TO_DATE('02/03/2026','DD/MM/YYYY'))"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO) VALUES (1, 1)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.LOTE_ABATE (ID_LOTE_ABATE, ID_ORDEM_COMPRA_GADO) VALUES (2, 2)"));
    // slaughtered on the order's date: EX, NR, XX; another day: EX
    carcaca(1, "EX", 1);
    carcaca(2, "NR", 1);
    carcaca(3, "XX", 1);
    carcaca(4, "EX", 2);
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MODELO_RASTREABILIDADE, MERCADO_INTERNO,"
                       " TIPO_DESTINO) VALUES (1, 'N', 1, 'D')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MODELO_RASTREABILIDADE, MERCADO_INTERNO,"
                       " TIPO_DESTINO) VALUES (2, 'S', 1, 'D')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, MODELO_RASTREABILIDADE, MERCADO_INTERNO,"
                       " TIPO_DESTINO) VALUES (3, 'S', 0, 'D')"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, ID_DESTINO_ABATE) VALUES (1, 1)"));
    sql(QStringLiteral("INSERT INTO ZEFRA_VEN.ORDEM_VENDA (ID_ORDEM_VENDA, ID_DESTINO_ABATE) VALUES (2, 2)"));

    const struct {
        const char* caso;
        // Placed in the UPDATE without quotes, so that "NULL" clears the sales order.
        QString ordemVenda;
        int restante;
    } casos[] = {
        // 'N' counts EX and NR: 2 heads x 2 = 4 - 13
        {"destination N", QStringLiteral("1"), 4 - 13},
        // 'S' counts EX only: 1 x 2 = 2 - 13
        {"destination S", QStringLiteral("2"), 2 - 13},
        // no sales order: the 3 carcasses once per home-market destination (2): 6 x 2 = 12 - 13
        {"home market", QStringLiteral("NULL"), 12 - 13},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET ID_ORDEM_VENDA = %1 WHERE ID_ITEM_TABELA_PCP = 20")
                .arg(c.ordemVenda));
        // One piece is the smallest quantity that gets past the "no pieces" check. All three
        // remainders are negative, so it is refused each time and the message reveals the
        // calculated number.
        EXPECT_EQ(tenta(1), recusa(1, c.restante));
    }
}

// ---------------------------------------------------------------------------------------------
// Tracked raw material

class RastreioOrigem : public Validacao {
protected:
    // Prepares item 41 of reception 40, a product measured in kg, with no boxes yet. The label
    // under test stays on product 7 and refers to the item by its tracking id alone.
    void SetUp() override
    {
        Validacao::SetUp();
        linhas().product({.seq = 60, .code = 6000});
        sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET CODIGO_UNIDADE_MEDIDA = 'kg' WHERE SEQUENCIAL_PRODUTO = 60"));
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.RECEPCAO_PRODUTO (ID_RECEPCAO_PRODUTO, DATA_RECEPCAO)"
                           " VALUES (40, TO_DATE('05/03/2026','DD/MM/YYYY'))"));
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO (ID_RECEPCAO_ITEM_RASTREADO, ID_RECEPCAO_PRODUTO,"
            " SEQUENCIAL_PRODUTO) VALUES (41, 40, 60)"));
    }
    // What a box counts as depends on which extra columns are filled. The two texts are pieces of
    // SQL that must start with a comma and match each other in number and order.
    void caixaDoItem(int id, double peso, const QString& colunas, const QString& valores)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, PESO, ID_RASTREIO_ORIGEM%1) VALUES (%2, %3, 41%4)")
                .arg(colunas)
                .arg(id)
                .arg(peso)
                .arg(valores));
    }
};

TEST_F(RastreioOrigem, SaldoERecusaPeloPesoRecepcionadoMenosOProduzido)
{
    // Without boxes the result stays empty even though the product has its unit registered: the
    // details come along with the balance, not on their own.
    EXPECT_EQ(BuscarRastreioOrigem(41).unidadeMedida, QString()) << "no boxes: zeros";
    EXPECT_EQ(BuscarRastreioOrigem(41).saldoProduzir, 0);

    // A box linked to a reception item counts as received: 100 + 30 = 130.
    caixaDoItem(201, 100, QStringLiteral(", ID_ITEM_RECEPCAO_PRODUTO"), QStringLiteral(", 1"));
    caixaDoItem(202, 30, QStringLiteral(", ID_ITEM_RECEPCAO_PRODUTO"), QStringLiteral(", 1"));
    caixaDoItem(203, 40, QStringLiteral(", ID_TABELA_PCP"), QStringLiteral(", 10"));
    // This box has an order but is also linked to a returned lot, so its 5 kg are not produced
    // weight. Otherwise the total would be 45 and the balance 85.
    caixaDoItem(204, 5, QStringLiteral(", ID_TABELA_PCP, ID_ITEM_LOTE_DEVOLUCAO"), QStringLiteral(", 10, 1"));
    caixaDoItem(205, 7, QString(), QString()); // neither received nor produced
    const TRastreioOrigem r = BuscarRastreioOrigem(41);
    EXPECT_EQ(r.pesoRecepcionado, 130);
    EXPECT_EQ(r.pesoProduzido, 40);
    EXPECT_EQ(r.saldoProduzir, 90);
    EXPECT_EQ(r.idOrdemRecebimento, 40);
    EXPECT_EQ(r.idRastreioOrigem, 41);
    EXPECT_EQ(r.dataRecebimento.date(), QDate(2026, 3, 5));
    EXPECT_EQ(r.unidadeMedida, QStringLiteral("kg"));

    TEtiqueta e = valida();
    e.idRastreioOrigem = 41.0;
    // Takes the whole balance and passes; half a kilo more is refused. The refusal still reports
    // 40,00 Kg produced, so the label printed in between did not reduce the balance.
    e.pesoLiquido = 90;
    EXPECT_EQ(executa(e).size(), 1);
    e.pesoLiquido = 90.5;
    EXPECT_TRUE(executa(e).isEmpty());
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral(
                  "Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: 130,00 Kg, Quantidade "
                  "Produzida 40,00 Kg. Ordem de Recebimento 40 de 05/03/2026 ID. Rastreio: 41")});

    sql(QStringLiteral("UPDATE ZEFRA_PCP.RECEPCAO_ITEM_RASTREADO SET IGNORAR_RECEPCAO = 1"));
    EXPECT_EQ(BuscarRastreioOrigem(41).pesoRecepcionado, 0) << "an ignored item has no balance";
}

// ---------------------------------------------------------------------------------------------
// Box numbering

TEST(FiguraInteira, ZerosPreenchemEDigitosAMaisFicam)
{
    // The zeros in the mask set a minimum width. A longer number keeps all its digits, since
    // cutting them would give two boxes the same number.
    EXPECT_EQ(FormatarFiguraInteira(123, QStringLiteral("00000000")), QStringLiteral("00000123"));
    EXPECT_EQ(FormatarFiguraInteira(123456, QStringLiteral("0000")), QStringLiteral("123456"));
    EXPECT_EQ(FormatarFiguraInteira(7, QStringLiteral("000")), QStringLiteral("007"));
    // A # without a digit to show prints nothing, unlike a 0, and the other characters are copied.
    // Hence 42 gives CX-42, and zero under a mask made of # alone gives an empty text.
    EXPECT_EQ(FormatarFiguraInteira(42, QStringLiteral("CX-#####0")), QStringLiteral("CX-42"));
    EXPECT_EQ(FormatarFiguraInteira(0, QStringLiteral("##")), QString());
}

class Numeracao : public Validacao {
protected:
    // Dropping and creating the sequence makes the next number drawn exactly this value, so the
    // printed text can be compared in full. The sequence must already exist, or the DROP fails.
    void proximoNumero(int valor)
    {
        sql(QStringLiteral("DROP SEQUENCE ZEFRA_PCP.SQ_NUMERO_CAIXA"));
        sql(QStringLiteral("CREATE SEQUENCE ZEFRA_PCP.SQ_NUMERO_CAIXA START WITH %1 INCREMENT BY 1").arg(valor));
    }
    // A valid label whose box number is empty, which makes the worker draw one from the sequence.
    TEtiqueta semNumero()
    {
        TEtiqueta e = valida();
        e.validaTesteira = false;
        e.numeroCaixa.clear();
        return e;
    }
};

TEST_F(Numeracao, FormatoDaEmpresaECodigoDeFabrica)
{
    const struct {
        const char* caso;
        // A missing row and a row with an empty mask are separate cases, and both end in the
        // eight-place number: 123 gives 00000123 and 5 gives 00000005.
        const char* formato; // nullptr: no format row
        // With 1, the line's factory code follows the number in three places: 123 under nine zeros
        // gives 000000123, then 007.
        int imprimeEmpresa;
        const char* fabrica; // nullptr: the line has none
        int sequencia;
        QString numero;
    } casos[] = {
        {"no format row", nullptr, 0, "7", 123, QStringLiteral("00000123")},
        {"nine zeros and the factory", "000000000", 1, "7", 123, QStringLiteral("000000123007")},
        {"more digits than places", "0000", 0, "7", 123456, QStringLiteral("123456")},
        {"empty mask", "", 0, "7", 5, QStringLiteral("00000005")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // All cases run in the same database, so the format left by the previous one has to go
        // before the next is inserted.
        sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA"));
        if (c.formato)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA,"
                               " FORMATO_NUMERO_CAIXA) VALUES (1, %1, '%2')")
                    .arg(c.imprimeEmpresa)
                    .arg(QLatin1String(c.formato)));
        proximoNumero(c.sequencia);
        EXPECT_EQ(executa(semNumero()), QStringList{c.numero + QStringLiteral("-0\r\n")});
    }
    EXPECT_TRUE(mensagens.lista().empty());
}

TEST_F(Numeracao, NumeroQueNaoSePodeFormarNaoGravaNemImprimeEEncerra)
{
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA (CODIGO_EMPRESA, IMPRIME_EMPRESA, FORMATO_NUMERO_CAIXA)"
        " VALUES (1, 1, '000000000')"));
    // The format asks for the factory code and the line now has none, so the number cannot be
    // completed. It is not printed without its ending.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET CODIGO_FABRICA = NULL"));
    TEtiqueta e = semNumero();
    e.qtdEtiquetas = 2;
    TGeraEtiquetaTesteira w(e);
    w.Execute();
    EXPECT_TRUE(printerJobs(0).isEmpty());
    EXPECT_EQ(mensagens.textos(),
              QStringList{QStringLiteral("Não foi possível gerar o número da caixa! Verifique o formato do "
                                         "número da etiqueta da empresa e o código de fábrica da linha 1.")});
    EXPECT_EQ(mensagens.lista()[0].fonte, 20);
    // The second label was never started, so the message appears once and not once per label.
    EXPECT_EQ(w.etiqueta.iteracaoEtiquetas, 1);
    EXPECT_TRUE(w.etiqueta.codigoFabricaCodBar.isEmpty());
}

TEST_F(Numeracao, ACaixaDadaFicaNaPrimeiraEtiquetaEAsSeguintesRecebemONumeroSeguinte)
{
    proximoNumero(41);
    TEtiqueta e = valida();
    e.validaTesteira = false;
    // The given number can serve one box, so the second and third labels take 41 and 42 from the
    // sequence.
    e.qtdEtiquetas = 3;
    EXPECT_EQ(executa(e),
              (QStringList{kCaixa + QStringLiteral("-0\r\n"), QStringLiteral("00000041-0\r\n"),
                           QStringLiteral("00000042-0\r\n")}));
    TEtiqueta isento = e;
    // This word in place of a number exempts the whole run: the following labels do not draw from
    // the sequence either.
    isento.numeroCaixa = QStringLiteral("isento");
    EXPECT_EQ(executa(isento).size(), 3) << "no number drawn for any label";
    // Reading NEXTVAL uses up a number itself. Getting 43 shows that the two runs together drew
    // just 41 and 42.
    EXPECT_EQ(valor(QStringLiteral("SELECT ZEFRA_PCP.SQ_NUMERO_CAIXA.NEXTVAL FROM DUAL")).toInt(), 43);
}

} // namespace
