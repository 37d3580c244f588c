// The products-and-processes grid on the stand-in, through a recording screen.

#include "ImpressaoFixture.h"

#include "labelprint/ProdutosProcessos.h"

namespace {

// Records what the grid code asks of its screen, so a test can check the number and order of the
// calls without any window.
class TelaGrid : public TTelaProdutosProcessos {
public:
    void CongelaGrid(bool c) override { congelamentos << c; }
    void MostraGrid() override { ++mostrado; }
    bool ProdutoHabilitado() override { return habilitado; }
    void EscolheProduto(const QString& codigo) override { escolhidos << codigo; }

    QList<bool> congelamentos;
    int mostrado = 0;
    // False by default, so a click picks nothing until a test sets it.
    bool habilitado = false;
    QStringList escolhidos;
};

// Every item and box the helpers insert belongs to order 20, which SetUp creates; a test adds
// products, then items, then boxes, and refreshes the grid for that order.
class Produtos : public ImpressaoTest {
public:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.TABELA_PCP (ID_TABELA_PCP, DESCRICAO, SITUACAO) VALUES (20, 'OP', 'A')"));
        // An active hours row with no end date makes the order count as started; once it is
        // closed, the grid query stays inactive.
        sql(QStringLiteral(
            "INSERT INTO ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP (ID_HISTORICO_HORAS_TABELA_PCP, ID_TABELA_PCP, "
            "SITUACAO, DATA_INICIO) VALUES (1, 20, 'A', SYSDATE)"));
    }
    // The description goes between SQL quotes as it stands, so it must contain no apostrophe.
    void produto(int seq, int codigo, const char* descricao, double pesoBruto)
    {
        sql(QStringLiteral("INSERT INTO ZEFRA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_BRUTO) "
                           "VALUES (%1, %2, '%3', %4)")
                .arg(seq)
                .arg(codigo)
                .arg(QString::fromLatin1(descricao))
                .arg(pesoBruto));
    }
    // Here produto is the product's sequence number, not its code: 1 stands for code 111 in the
    // first test. The unit decides how plano is read, "U" as a number of boxes and "P" as
    // kilograms.
    void item(int id, int produto, const char* unidade, double plano, const char* situacao = "A", int processo = 5)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, SEQUENCIAL_PRODUTO, "
                "SITUACAO, TIPO_UNIDADE_MEDIDA, QUANTIDADE_PRODUZIR, ID_PROCESSO) VALUES (%1, 20, %2, '%3', '%4', %5, %6)")
                .arg(id)
                .arg(produto)
                .arg(QString::fromLatin1(situacao))
                .arg(QString::fromLatin1(unidade))
                .arg(plano)
                .arg(processo));
    }
    // Each row counts as one box of its item, and its weight adds to the kilograms produced.
    void caixa(int id, int item, double peso)
    {
        sql(QStringLiteral(
                "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, ID_ITEM_TABELA_PCP, ID_TABELA_PCP, PESO) "
                "VALUES (%1, %2, 20, %3)")
                .arg(id)
                .arg(item)
                .arg(peso));
    }
    // Each row as "code:boxes:percent:text".
    QStringList linhas(db::Query& q)
    {
        QStringList r;
        // An inactive query gives the same empty list as one without rows, so tests that care
        // about the difference check active() themselves.
        if (!q.active())
            return r;
        for (int i = 0; i < q.recordCount(); ++i) {
            // This moves the query's own cursor and leaves it on the last row, so check the
            // current record before calling linhas.
            q.moveTo(i);
            r << QStringLiteral("%1:%2:%3:%4")
                     .arg(q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(),
                          q.fieldByName(QStringLiteral("CAIXAS")).asString(),
                          q.fieldByName(QStringLiteral("PERCENTUAL_PRODUZIDO")).asString(),
                          q.fieldByName(QStringLiteral("DESCRICAO_PERCENTUAL")).asString());
        }
        return r;
    }
};

TEST_F(Produtos, ProgressOfEachProductOfTheProcess)
{
    // The weights in the progress text follow this session-wide separator; it goes back to a comma
    // at the end so that other tests are not affected.
    db::moduleSession().formats.decimalSeparator = QLatin1Char('.');
    produto(1, 111, "ALCATRA", 10);
    produto(2, 222, "BIFE", 10);
    produto(3, 333, "COSTELA", 0);
    produto(4, 444, "DIAFRAGMA", 10);
    produto(5, 555, "OUTRO PROCESSO", 10);
    item(201, 1, "U", 2);       // 2 boxes of 10 kg planned = 20 kg
    item(202, 2, "P", 0);       // planned weight 0: divisor 1
    item(203, 3, "P", 50, "C"); // closed: 100 whatever was produced
    item(204, 4, "P", 100);     // no box yet
    // Process 6, while the refresh asks for process 5, so code 555 must be missing from the rows.
    item(205, 5, "P", 100, "A", 6);
    caixa(1, 201, 5);
    // Two boxes of 5 kg make 10 of the 20 kg planned, hence 50 percent.
    caixa(2, 201, 5);
    // 3 kg over the divisor 1 gives 300 percent, while the text still shows the planned 0.0.
    caixa(3, 202, 3);
    TelaGrid tela;
    TProdutosProcessos p(tela);
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    EXPECT_EQ(linhas(p.Q_SaldoProducao),
              (QStringList{QStringLiteral("111:2:50:10.0 / 20.0 KG"), QStringLiteral("222:1:300:3.0 / 0.0 KG"),
                           QStringLiteral("333:0:100:0.0 / 50.0 KG"), QStringLiteral("444:0:0:0.0 / 100.0 KG")}));
    // One refresh freezes the grid once and then releases it, in that order.
    EXPECT_EQ(tela.congelamentos, (QList<bool>{true, false}));
    EXPECT_EQ(tela.mostrado, 1);
    db::moduleSession().formats.decimalSeparator = QLatin1Char(',');
}

// Codes, descriptions and production are crossed so that each order puts a different product
// first: 333 by description, 111 by code, 222 by quantity produced.
TEST_F(Produtos, SortingKeepsTheProductAndMyStationFilters)
{
    produto(1, 333, "ALCATRA", 10);
    produto(2, 111, "BIFE", 10);
    produto(3, 222, "COSTELA", 10);
    item(201, 1, "P", 100);
    item(202, 2, "P", 100);
    item(203, 3, "P", 100);
    caixa(1, 203, 50);
    TelaGrid tela;
    TProdutosProcessos p(tela);
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    // The checks below depend on this position, so the test stops if the move fails.
    ASSERT_TRUE(p.Q_SaldoProducao.moveTo(1)); // BIFE
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::CODIGO_PRODUTO);
    EXPECT_EQ(p.Q_SaldoProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("111"));
    EXPECT_EQ(p.Q_SaldoProducao.recNo(), 0) << "listed first by code";
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::MAIS_PRODUZIDO);
    EXPECT_EQ(p.Q_SaldoProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("111"));
    // The refresh left the cursor on 111, so it has to be moved to see which row leads.
    p.Q_SaldoProducao.first();
    EXPECT_EQ(p.Q_SaldoProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString(), QStringLiteral("222"))
        << "the most produced first";

    // The 1 in third place turns on the station filter, which was off with 0.
    p.atualizarGridProdutosProcessos(20, 5, 1, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    EXPECT_FALSE(p.Q_SaldoProducao.active()) << "my station without products: the grid empties";
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.LINHA_PRODUCAO_PROC_TERMINAL (ID_LINHA_PRODUCAO_PROC_TERM, ID_PARAMETRO_BALANCA, TIPO) "
        "VALUES (1, 7, 'S')"));
    // The last value is sequence number 3, the product with code 222, so only that row passes the
    // filter.
    sql(QStringLiteral("INSERT INTO ZEFRA_PCP.LINHA_PROC_TERMINAL_PRODUTO (ID_LINHA_PROC_TERMINAL_PRODUTO, "
                       "ID_LINHA_PRODUCAO_PROC_TERM, SEQUENCIAL_PRODUTO) VALUES (1, 1, 3)"));
    p.atualizarGridProdutosProcessos(20, 5, 1, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    EXPECT_EQ(linhas(p.Q_SaldoProducao).size(), 1);
    // value(0) yields an empty string on an empty list, so a missing row fails the check instead
    // of crashing.
    EXPECT_TRUE(linhas(p.Q_SaldoProducao).value(0).startsWith(QStringLiteral("222:")));
}

// The same click is sent twice with the same row current; only the screen's answer to
// ProdutoHabilitado changes between them.
TEST_F(Produtos, AClickPicksTheProductOnlyAfterProductionStarted)
{
    produto(1, 111, "ALCATRA", 10);
    item(201, 1, "P", 100);
    TelaGrid tela;
    TProdutosProcessos p(tela);
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    p.ctrlProdutosClick();
    EXPECT_TRUE(tela.escolhidos.isEmpty()) << "before F1";
    tela.habilitado = true;
    p.ctrlProdutosClick();
    EXPECT_EQ(tela.escolhidos, QStringList{QStringLiteral("111")});
}

TEST_F(Produtos, AnOrderNotStartedShowsNothing)
{
    produto(1, 111, "ALCATRA", 10);
    item(201, 1, "P", 100);
    // No WHERE is needed, as SetUp's row is the only one; it must be closed before the refresh,
    // which reads it.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP SET DATA_FIM = SYSDATE, SITUACAO = 'E'"));
    TelaGrid tela;
    TProdutosProcessos p(tela);
    p.atualizarGridProdutosProcessos(20, 5, 0, kEstacao, TOrdemProdutosProcesso::DESCRICAO);
    EXPECT_FALSE(p.Q_SaldoProducao.active());
}

} // namespace
