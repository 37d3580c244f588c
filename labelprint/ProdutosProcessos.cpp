/*
 * Fills the products grid of a process with each product's produced and planned weight, and passes
 * a clicked product on to the screen. A refresh remembers the current product, freezes the grid,
 * swaps the sort section of the SQL, reopens the query and goes back to that product. The screen
 * is reached only through TTelaProdutosProcessos, so the query and the widgets meet in MostraGrid.
 * An empty result is closed, and a closed query means there is nothing to choose.
 */
#include "labelprint/ProdutosProcessos.h"

#include "frame/U_ZEFRA.h"
#include "platform/ui/DataSource.h"

#include <QScopeGuard>

TProdutosProcessos::TProdutosProcessos(TTelaProdutosProcessos& tela)
    : Q_SaldoProducao(QStringLiteral("data_base"))
    , tela_(tela)
{
    // Boxes are outer joined, so a product without any stays in the list with weight 0. The
    // planned weight is the quantity itself for unit type 'P', else quantity times gross weight:
    // 40 pieces of 12.5 give 500. With 125 produced the percentage is 25, but an item in situation
    // 'C' shows 100 whatever was weighed; a planned weight of 0 is divided as 1. A station filter
    // of 0 lets every product through, other values only those tied to the named station. The text
    // starts with the sort by description live and the other two inside SQL comments.
    Q_SaldoProducao.setSql(QStringLiteral(
        "select tmp.*,\n"
        "       round(decode(tmp.situacao_item, 'C', 100,\n"
        "                    tmp.peso_produzido / decode(tmp.peso_produzir, 0, 1, tmp.peso_produzir) * 100), 2) percentual_produzido,\n"
        "       to_char(tmp.peso_produzido,'FM999G990D0') || ' / ' || TO_CHAR(tmp.peso_produzir,'FM999G990D0') || ' KG' descricao_percentual\n"
        "  from (select pr.codigo_produto,\n"
        "               pr.descricao,\n"
        "               pr.codigo_unidade_medida,\n"
        "               it.quantidade_produzir,\n"
        "               nvl(sum(le.peso),0) peso_produzido,\n"
        "               count(le.id_lote_entrada) caixas,\n"
        "               decode(it.tipo_unidade_medida, 'P', it.quantidade_produzir,\n"
        "                      round(it.quantidade_produzir * pr.peso_bruto)) peso_produzir,\n"
        "               decode(pr.peso_bruto, 0, 0, decode(it.tipo_unidade_medida, 'U', it.quantidade_produzir,\n"
        "                      round(it.quantidade_produzir / pr.peso_bruto))) pecas_produzir,\n"
        "               t.id_tabela_pcp,\n"
        "               it.situacao situacao_item\n"
        "          from zefra_pcp.item_tabela_pcp it,\n"
        "               zefra_ven.produto pr,\n"
        "               zefra_pcp.lote_entrada le,\n"
        "               zefra_pcp.tabela_pcp t\n"
        "         where it.sequencial_produto = pr.sequencial_produto\n"
        "           and le.id_item_tabela_pcp(+) = it.id_item_tabela_pcp\n"
        "           and it.id_tabela_pcp = t.id_tabela_pcp\n"
        "           and it.id_processo = :id_processo\n"
        "           and T.SITUACAO = 'A'\n"
        "           and it.id_tabela_pcp = :id_tabela_pcp\n"
        "           and (:filtro_minha_estacao = 0\n"
        "                or exists (select 1\n"
        "                             from zefra_pcp.linha_proc_terminal_produto ltp,\n"
        "                                  zefra_pcp.linha_producao_proc_terminal lt,\n"
        "                                  zefra_pcp.parametro_balanca p\n"
        "                            where ltp.id_linha_producao_proc_term = lt.id_linha_producao_proc_term\n"
        "                              and lt.id_parametro_balanca = p.id_parametro_balanca\n"
        "                              and lt.tipo = 'S'\n"
        "                              and p.estacao = :nome_computador\n"
        "                              and ltp.sequencial_produto = pr.sequencial_produto))\n"
        "         group by pr.codigo_produto, pr.descricao, pr.codigo_unidade_medida, it.quantidade_produzir,\n"
        "                  it.tipo_unidade_medida, pr.peso_bruto, t.id_tabela_pcp, it.situacao) tmp\n"
        " where ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP(tmp.id_tabela_pcp) = 'Iniciada'\n"
        "   and ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO(tmp.id_tabela_pcp) in ('A','S')\n"
        "/*DESCRICAO(I)*/ ORDER BY TMP.DESCRICAO /*DESCRICAO(F)*/\n"
        "/*CODIGO_PRODUTO(R) ORDER BY TMP.CODIGO_PRODUTO CODIGO_PRODUTO(R)*/\n"
        "/*MAIS_PRODUZIDO(R) ORDER BY TMP.peso_produzido DESC MAIS_PRODUZIDO(R)*/"));
    Q_SaldoProducao.paramByName(QStringLiteral("id_processo")).setDataType(db::ParamType::Float);
    Q_SaldoProducao.paramByName(QStringLiteral("id_tabela_pcp")).setDataType(db::ParamType::Float);
    Q_SaldoProducao.paramByName(QStringLiteral("filtro_minha_estacao")).setDataType(db::ParamType::Float);
    Q_SaldoProducao.paramByName(QStringLiteral("nome_computador")).setDataType(db::ParamType::Text);
}

// These names must match the section markers in the SQL text exactly, since they are how a sort is
// found there.
QString TProdutosProcessos::NomeSecao(TOrdemProdutosProcesso ordenacao)
{
    switch (ordenacao) {
    case TOrdemProdutosProcesso::DESCRICAO: return QStringLiteral("DESCRICAO");
    case TOrdemProdutosProcesso::CODIGO_PRODUTO: return QStringLiteral("CODIGO_PRODUTO");
    case TOrdemProdutosProcesso::MAIS_PRODUZIDO: return QStringLiteral("MAIS_PRODUZIDO");
    }
    // Reached only by a number cast to the enum that matches none of its values; the sort then
    // falls back to the description.
    return QStringLiteral("DESCRICAO");
}

void TProdutosProcessos::atualizarGridProdutosProcessos(double idTabelaPcp, double idProcessoProducao,
                                                        double filtraMinhaEstacao, const QString& vNomeTerminal,
                                                        TOrdemProdutosProcesso ordenacao)
{
    // The product code is taken before the query closes, because the row is gone afterwards. It
    // stays null on the first load, and the cursor is then left where opening puts it.
    QVariant produto;
    if (Q_SaldoProducao.active() && !Q_SaldoProducao.isEmpty())
        produto = Q_SaldoProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).value();

    tela_.CongelaGrid(true);
    // The guard also runs when reopening throws, so the grid cannot stay frozen. It shows the data
    // before thawing, and it fires after the last statement of this method, so MostraGrid already
    // sees an empty query as closed.
    const auto descongela = qScopeGuard([this] {
        tela_.MostraGrid();
        tela_.CongelaGrid(false);
    });
    Q_SaldoProducao.close();

    // Parameters keep their values across the text changes of the sort sections.
    AtivaSecaoSQL(Q_SaldoProducao,
                  {NomeSecao(TOrdemProdutosProcesso::DESCRICAO), NomeSecao(TOrdemProdutosProcesso::CODIGO_PRODUTO),
                   NomeSecao(TOrdemProdutosProcesso::MAIS_PRODUZIDO)},
                  false);
    // All three sections are switched off before the chosen one is switched on, whichever was live
    // before. Two live ORDER BY clauses would make the statement invalid.
    AtivaSecaoSQL(Q_SaldoProducao, {NomeSecao(ordenacao)}, true);

    Q_SaldoProducao.paramByName(QStringLiteral("ID_TABELA_PCP")).setAsFloat(idTabelaPcp);
    Q_SaldoProducao.paramByName(QStringLiteral("ID_PROCESSO")).setAsFloat(idProcessoProducao);
    Q_SaldoProducao.paramByName(QStringLiteral("FILTRO_MINHA_ESTACAO")).setAsFloat(filtraMinhaEstacao);
    Q_SaldoProducao.paramByName(QStringLiteral("NOME_COMPUTADOR")).setAsString(vNomeTerminal);
    Q_SaldoProducao.open();

    if (!produto.isNull()) {
        ui::DataSource localiza(Q_SaldoProducao);
        // The product may have left the list, for example through another order or the station
        // filter; the first row is taken then.
        if (!localiza.Locate(QStringLiteral("CODIGO_PRODUTO"), produto))
            Q_SaldoProducao.first();
    }
    if (Q_SaldoProducao.isEmpty())
        Q_SaldoProducao.close();
}

void TProdutosProcessos::ctrlProdutosClick()
{
    // A click counts only while the product field takes input and the query has a row to read the
    // code from.
    if (!tela_.ProdutoHabilitado() || !Q_SaldoProducao.active() || Q_SaldoProducao.isEmpty())
        return;
    tela_.EscolheProduto(Q_SaldoProducao.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asString());
}
