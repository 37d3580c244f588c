// The production-order road on the stand-in, through a recording screen: the production day,
// the default and priority paths, key 9 and the order list, the refusals, and the steps after
// a weighing that close items and orders.

#include "ImpressaoFixture.h"
#include "TelaOrdemGravada.h"
#include "support/ExpectedExceptions.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/ConsultasImpressaoEtiquetas.h"
#include "labelprint/OrdemProducao.h"
#include "platform/ui/DataSource.h"

namespace {

class Ordem : public ImpressaoTest {
protected:
    using Estrada = EstradaOrdem;

    void SetUp() override
    {
        ImpressaoTest::SetUp();
        linha(1, QStringLiteral("DESOSSA"), QStringLiteral("D"), false);
        produtoDe(1, 111);
        produtoDe(2, 222);
        sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET HORA_INICIO_DIA = TO_DATE('06:00', 'HH24:MI')"));
    }

public:
    // The sequence number is the key that items refer to, while the code is what the searches are
    // given: product 1 is looked up as "111".
    void produtoDe(int seq, int codigo)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO) "
                           "VALUES (%1, %2, 'PRODUTO %2', 10)")
                .arg(seq)
                .arg(codigo));
    }
    // An order of line 1 programmed `dias` days from the server's today, with one item; started
    // unless said.
    void ordem(int id, int dias, int prioridade, int item, int produto, const QString& extrasItem = QString(),
               bool iniciada = true)
    {
        // The date follows the server's clock, so `dias` of -1 becomes TRUNC(SYSDATE) + (-1),
        // yesterday. The order starts active ('A').
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, CODIGO_EMPRESA, ID_LINHA_PRODUCAO, "
                "SITUACAO, PRIORIDADE, DATA_PROGRAMACAO) VALUES (%1, 'OP %1', 1, 1, 'A', %2, TRUNC(SYSDATE) + (%3))")
                .arg(id)
                .arg(prioridade)
                .arg(dias));
        itemDe(id, item, produto, extrasItem);
        // The started state is a history row with a start and no DATA_FIM. Its id repeats the
        // order's, which keeps it unique as long as each order is created once.
        if (iniciada)
            sql(QStringLiteral("INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, "
                               "ID_TABELA_PCP, SITUACAO, DATA_INICIO) VALUES (%1, %1, 'A', SYSDATE)")
                    .arg(id));
    }
    // Adds an active item to an existing order; calling it again with another item id gives the
    // order several items. `extras` is a raw SET list, such as "QUANTIDADE_PRODUZIR = 5". It must
    // hold no %n marker, because the .arg call after it would fill that in.
    void itemDe(int ordem, int item, int produto, const QString& extras = QString())
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "SITUACAO, PRIORIDADE_PRODUCAO) VALUES (%1, %2, %3, 'A', 1)")
                .arg(item)
                .arg(ordem)
                .arg(produto));
        if (!extras.isEmpty())
            sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET %1 WHERE ID_ITEM_TABELA_PCP = %2")
                    .arg(extras)
                    .arg(item));
    }
    // Copies the order and product from the item's own row, so the box can't disagree with them.
    // An item id that doesn't exist inserts no row and raises nothing here, so create the item
    // first.
    void caixa(int id, int item, double peso)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
                           "SEQUENCIAL_PRODUTO, PESO, PRODUCAO) SELECT %1, ID_ITEM_TABELA_PCP, ID_TABELA_PCP, "
                           "SEQUENCIAL_PRODUTO, %2, 1 FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = %3")
                .arg(id)
                .arg(peso)
                .arg(item));
    }
    // The server's clock at a time of the local today: the offset is rounded up to the whole
    // second, so the clock never reads a moment before the time asked (05:59:59.7 for 06:00).
    void relogio(const QTime& hora)
    {
        const QDateTime alvo(QDate::currentDate(), hora);
        const qint64 ms = QDateTime::currentDateTime().msecsTo(alvo);
        // Both branches round towards the later second: 1500 ms ahead gives an offset of 2, and
        // 1500 ms behind gives -1, because integer division drops the fraction. Rounding the other
        // way could land just before 06:00 and move the production day back to yesterday.
        conexao->setServerClockOffsetSeconds(ms >= 0 ? (ms + 999) / 1000 : -((-ms) / 1000));
    }
    // Reads the candidate orders from the table itself, not from the list on screen, so a test can
    // tell which orders were candidates and which were then listed. The numeric sort lets the
    // result be compared as an exact list.
    QStringList chave9()
    {
        QStringList ids;
        for (const auto& r :
             sql(QStringLiteral("SELECT DISTINCT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 9 ORDER BY NUMERO")).rows)
            ids << QString::number(r[0].toLongLong());
        return ids;
    }
};

TEST_F(Ordem, TheProductionDayAndThePathChooseTheOrder)
{
    struct Caso {
        const char* nome;
        QTime hora;
        const char* inicioDia; // "" = none
        const char* tipo;
        const char* produto;
        int esperada;
    };
    const Caso casos[] = {
        {"05:59 works for yesterday", QTime(5, 59), "06:00", "D", "111", 10},
        {"06:00 works for today", QTime(6, 0), "06:00", "D", "111", 20},
        {"no start of the day", QTime(5, 59), "", "D", "111", 20},
        {"an I line goes by priority", QTime(5, 59), "06:00", "I", "111", 20},
        {"an empty product matches any", QTime(5, 59), "06:00", "D", "", 30},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp once, so each case tears that down and starts
        // afresh. The order ids can then be reused, and the last SetUp is paired with the
        // framework's own TearDown.
        TearDown();
        SetUp();
        // Set before the orders are inserted, since their dates are computed from the server's
        // clock.
        relogio(c.hora);
        if (!*c.inicioDia)
            sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET HORA_INICIO_DIA = NULL"));
        ordem(10, -1, 2, 101, 1);
        ordem(20, 0, 1, 201, 1);
        ordem(30, -1, 0, 301, 2);
        Estrada e;
        e.tela.tipo = QString::fromLatin1(c.tipo);
        e.busca(QString::fromLatin1(c.produto));
        EXPECT_EQ(e.estado.vIdTabelaPcP, c.esperada);
        EXPECT_EQ(e.estado.generica, 0);
        EXPECT_TRUE(e.tela.mensagens.isEmpty()) << e.tela.mensagens.join(QLatin1Char('|')).toStdString();
    }
}

// Separates being a candidate from being listed. Order 40 has no history row and doesn't reach key
// 9. Order 50 does, but its 22:00 to 06:00 shift spans midnight and leaves out 10:00, so it isn't
// listed. That leaves 10 and 20: both are shown when the operator may choose, and just 20
// otherwise.
TEST_F(Ordem, TheOrderListHoldsOneRowUnlessTheLineLetsTheOperatorChoose)
{
    relogio(QTime(10, 0));
    ordem(10, -1, 2, 101, 1);
    ordem(20, 0, 1, 201, 1);
    ordem(40, 0, 3, 401, 1, QString(), false); // not started
    ordem(50, 0, 5, 501, 1);                   // outside its shift
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.TABELA_PCP_TURNO (ID_TABELA_PCP, HORA_INICIO, HORA_FIM) VALUES (50, '22:00', '06:00')"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET UTILIZA_CONTROLE_PRODUCAO = 1"));
    for (int permite : {0, 1}) {
        SCOPED_TRACE(permite);
        sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET PERMITE_SELECIONAR_OP = %1").arg(permite));
        // A new Estrada for each pass keeps the remembered product and item of the first search
        // from affecting the second.
        Estrada e;
        e.busca(QStringLiteral("111"));
        EXPECT_EQ(chave9(), (QStringList{QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("50")}))
            << "an order not started is no candidate";
        EXPECT_EQ(e.Q_OrdemProducao.recordCount(), permite ? 2 : 1) << "an order outside its shift is not listed";
        EXPECT_EQ(e.atual(), 20) << "the first by priority";
        EXPECT_EQ(e.tela.comboHabilitado, permite == 1);
        EXPECT_EQ(e.tela.chaveCombo.toDouble(), 20);
        // The search records the product and item it settled on; the next search compares against
        // these to decide whether key 9 has to be rebuilt.
        EXPECT_EQ(e.estado.codigo_produto_old, QStringLiteral("111"));
        EXPECT_EQ(e.estado.id_item_tabela_pcp_new, QStringLiteral("201"));
    }
}

TEST_F(Ordem, KeyNineIsRewrittenOnlyForAnotherProductOrItemAndTheChoiceIsKept)
{
    relogio(QTime(10, 0));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET PERMITE_SELECIONAR_OP = 1"));
    ordem(10, -1, 2, 101, 1);
    ordem(20, 0, 1, 201, 1);
    Estrada e;
    e.busca(QStringLiteral("111"));
    // Moves the current row to 10, which isn't the default, so that a later search falling back to
    // the default would show up as 20.
    ASSERT_TRUE(e.ds.Locate(QStringLiteral("ID_TABELA_PCP"), 10));
    e.tela.comboHabilitado = true;
    e.estado.id_item_tabela_pcp_old = e.estado.id_item_tabela_pcp_new; // as the product entry compares them

    // Removing 20 behind the search's back works as a probe: a rewrite of key 9 would bring it
    // back, so finding just 10 proves that the rows were left alone.
    sql(QStringLiteral("DELETE FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 9 AND NUMERO = 20"));
    e.busca(QStringLiteral("111"));
    EXPECT_EQ(chave9(), QStringList{QStringLiteral("10")}) << "same product and item: key 9 stays";
    EXPECT_EQ(e.atual(), 10);

    // Item 101 belongs to order 10 and differs from the item remembered above, which is enough to
    // force the rewrite although the product is the same. Order 20 returns to key 9, yet 10 stays
    // current.
    e.estado.id_item_tabela_pcp_new = QStringLiteral("101"); // the operator's order's item
    e.busca(QStringLiteral("111"));
    EXPECT_EQ(chave9(), (QStringList{QStringLiteral("10"), QStringLiteral("20")}));
    EXPECT_EQ(e.atual(), 10) << "the earlier choice stays current";
}

// The blocks share one database, so a change made in one is still there in the next, while each
// builds its own Estrada with fresh state. The first two refusals are recorded by the screen; the
// third arrives through the message service and an exception.
TEST_F(Ordem, RefusalsOfTheSearch)
{
    relogio(QTime(10, 0));
    ordem(10, -1, 2, 101, 1);
    ordem(20, 0, 1, 201, 1);

    {
        SCOPED_TRACE("no order for the product");
        Estrada e;
        e.busca(QStringLiteral("999"));
        EXPECT_EQ(e.tela.mensagens,
                  QStringList{QStringLiteral("13|") + TOrdemProducao::TextoSemOrdem(QStringLiteral("999"))});
        EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("Habilita 0")));
    }
    {
        SCOPED_TRACE("the default order became inactive");
        Estrada e;
        e.busca(QStringLiteral("111"));
        ASSERT_EQ(e.atual(), 20);
        // Making old and new equal has the second search treat this as the same item, so it meets
        // the order already chosen, now inactive, instead of looking for another one.
        e.estado.id_item_tabela_pcp_old = e.estado.id_item_tabela_pcp_new;
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET SITUACAO = 'I' WHERE ID_TABELA_PCP = 20"));
        e.tela.textoCombo = QStringLiteral("20 - OP 20");
        // Switched on beforehand so that finding it off afterwards shows that the refusal cleared
        // it.
        e.tela.dataAbate = true;
        e.busca(QStringLiteral("111"));
        EXPECT_EQ(e.tela.mensagens,
                  QStringList{
                      QStringLiteral("13|A Ordem de Produção escolhida como padrão (20 - OP 20) está Inativa! ")});
        EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("Habilita 0")));
        EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("DesabilitaReimpressao")));
        EXPECT_FALSE(e.tela.dataAbate);
    }
    {
        SCOPED_TRACE("pallet labels without a usable homogeneous layout");
        // Undoes the previous block's 'I' on order 20; otherwise the search could stop at the
        // inactive order before reaching the pallet layout.
        sql(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET SITUACAO = 'A'"));
        sql(QStringLiteral("UPDATE ZEFRA_PCP.ITEM_TABELA_PCP SET IMPRIME_ETIQUETA_PALLET = 1"));
        testsupport::ExpectExceptions();
        Estrada e;
        // Guard returns false when the call inside it throws, so this checks that the search was
        // broken off, not just that a message appeared.
        EXPECT_FALSE(Guard([&] { e.busca(QStringLiteral("111")); })) << "the opener stops silently";
        ASSERT_FALSE(servicos.messages.calls().empty());
        const MessageCall m = servicos.messages.last();
        EXPECT_EQ(m.kind, MessageCall::Padrao);
        EXPECT_EQ(m.fontSize, 15);
        EXPECT_FALSE(m.errorSound);
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Não existe Layout Pallet Homogêneo")));
        EXPECT_TRUE(e.tela.passos.contains(QStringLiteral("Habilita 0")));
    }
}

// U plans are met by the number of units and P plans by total weight: two boxes meet 2 but not 3,
// and 12.5 + 7.5 meets 20 while 12.5 + 7.4 = 19.9 does not. A plan of 0 is met with no box at all.
// The T line and the generic order also have a plan of 0, so it is the exemption that keeps them
// open, not a shortfall.
TEST_F(Ordem, AfterAWeighingItemsCloseAtThePlanAndTheOrderWithItsLastItem)
{
    struct Caso {
        const char* nome;
        const char* unidade;
        double plano;
        std::vector<double> caixas;
        const char* tipoLinha;
        double generica;
        bool fecha;
    };
    const Caso casos[] = {
        {"units reached", "U", 2, {1, 1}, "D", 0, true},        {"units short", "U", 3, {1, 1}, "D", 0, false},
        {"weight reached", "P", 20, {12.5, 7.5}, "D", 0, true}, {"weight short", "P", 20, {12.5, 7.4}, "D", 0, false},
        {"plan 0 at once", "U", 0, {}, "D", 0, true},           {"T line never", "U", 0, {1}, "T", 0, false},
        {"generic order never", "U", 0, {1}, "D", 1, false},
    };
    relogio(QTime(10, 0));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TearDown();
        SetUp();
        relogio(QTime(10, 0));
        ordem(20, 0, 1, 201, 1,
              QStringLiteral("TIPO_UNIDADE_MEDIDA = '%1', QUANTIDADE_PRODUZIR = %2")
                  .arg(QString::fromLatin1(c.unidade))
                  .arg(c.plano));
        int id = 0;
        for (double peso : c.caixas)
            caixa(++id, 201, peso);
        Estrada e;
        e.busca(QStringLiteral("111"));
        // Line type and generic flag are set after the search, so the order is found in the same
        // way in every case and they act on the closing step alone. The search also leaves
        // generica at 0 for such an order, so an earlier value might not last.
        e.tela.tipo = QString::fromLatin1(c.tipoLinha);
        e.estado.generica = c.generica;
        e.tela.abreDetalhes(201);
        e.ordem.TrataPesagemConcluida();
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = 201"))
                      .toString(),
                  c.fecha ? QStringLiteral("C") : QStringLiteral("A"));
        EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.TABELA_PCP WHERE ID_TABELA_PCP = 20"))
                      .toString(),
                  c.fecha ? QStringLiteral("E") : QStringLiteral("A"))
            << "its only item closed, the order closes";
        if (c.fecha) {
            // ordem() left one history row without an end; closing the order must also end it, so
            // none may remain open.
            EXPECT_EQ(valor(QStringLiteral(
                                "SELECT COUNT(*) FROM ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP WHERE DATA_FIM IS NULL"))
                          .toInt(),
                      0);
        }
    }
}

// Item 201 has a plan of 0 and closes at once, but item 202 still has 5 to produce, which holds
// the order at 'A'.
TEST_F(Ordem, AnOrderWithAnOpenItemStaysAndAutomaticWeighingConfirms)
{
    relogio(QTime(10, 0));
    ordem(20, 0, 1, 201, 1, QStringLiteral("TIPO_UNIDADE_MEDIDA = 'U', QUANTIDADE_PRODUZIR = 0"));
    itemDe(20, 202, 2, QStringLiteral("QUANTIDADE_PRODUZIR = 5"));
    Estrada e;
    e.busca(QStringLiteral("111"));
    e.tela.abreDetalhes(201);
    e.tela.automatica = true;
    e.estado.parametrizado = true;
    e.ordem.TrataPesagemConcluida();
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_ITEM_TABELA_PCP = 201"))
                  .toString(),
              QStringLiteral("C"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.TABELA_PCP WHERE ID_TABELA_PCP = 20")).toString(),
              QStringLiteral("A"));
    // Compares everything recorded from the first "Liga 0" on, so the switch-off, the confirmation
    // and the switch-on must come in this order with nothing after them.
    EXPECT_EQ(e.tela.passos.mid(e.tela.passos.indexOf(QStringLiteral("Liga 0"))),
              (QStringList{QStringLiteral("Liga 0"), QStringLiteral("Confirma"), QStringLiteral("Liga 1")}));
}

TEST_F(Ordem, TheSummaryShowsThisStationsLabelsNewestFirst)
{
    relogio(QTime(10, 0));
    ordem(20, 0, 1, 201, 1);
    // The markers are numbered by their place in the SQL, not by the lambda's parameters, so
    // processo fills %3 and hora %4. Keep the .arg calls in marker order.
    auto etiqueta = [this](int id, const char* terminal, const char* hora, int processo) {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, NUMERO_CAIXA, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "PESO, NOME_TERMINAL, ID_PROCESSO, DATA_ETIQUETA) VALUES (%1, 'C%1', 20, 1, 10, '%2', %3, "
                "TO_DATE('15/03/2024 %4', 'DD/MM/YYYY HH24:MI'))")
                .arg(id)
                .arg(QString::fromLatin1(terminal))
                .arg(processo)
                .arg(QString::fromLatin1(hora)));
    };
    etiqueta(1, "ESTACAO07", "08:00", 5);
    etiqueta(2, "ESTACAO07", "09:00", 6);
    // The latest label of all belongs to another station, so it would head the list if the
    // terminal were ignored.
    etiqueta(3, "OUTRA", "09:30", 5);
    Estrada e;
    e.ordem.BuscaResumoProducao(kUsuario, 20);
    QStringList caixas;
    for (const auto& r : e.Q_Resumo.rows())
        caixas << r[3].toString();
    EXPECT_EQ(caixas, (QStringList{QStringLiteral("C2"), QStringLiteral("C1")}));
    // Until now the process was not shown and labels of processes 5 and 6 were both listed. With
    // it visible and set to 5, just C1 remains.
    e.tela.processoVisivel = true;
    e.tela.processo = 5;
    e.ordem.BuscaResumoProducao(kUsuario, 20);
    EXPECT_EQ(e.Q_Resumo.recordCount(), 1) << "the process filter";
}

} // namespace
