/*
 * Looks up a labelled box by its number and tells whether its layout may be used.
 * PreparaProdutoCaixa gives the query its text and parameter type and must run first;
 * AbreProdutoCaixa then opens it and picks the row, and LayoutCaixaInativo judges the row the
 * query stands on.
 */
#include "labelprint/ProdutoCaixa.h"

#include "frame/Texto.h"

void PreparaProdutoCaixa(db::Query& q)
{
    // The outer joins keep a box that has no item, order, parameter or material; only the product
    // must exist. The item's active flag goes before the material's, which counts only where the
    // item's is null: 0 and 1 give 0. possui_pre_etiqueta is a count and can exceed 1.
    q.setSql(QStringList{
        S("SELECT /*PRG# 4902*/ l.id_lote_entrada, l.id_lote_anterior, l.id_tabela_pcp, l.id_item_tabela_pcp,"),
        S("       l.id_item_pedido_lote, l.id_pallet, l.segunda_via, nvl(l.estorno,0) estorno, l.reprocessamento,"),
        S("       nvl(i.id_layout_exp,m.id_layout_exp) id_layout_exp, i.id_layout_exp_secundario, l.id_idioma,"),
        S("       nvl(t.origem, pl.origem) origem, p.codigo_produto,"),
        S("       nvl(l.expedido,0) expedido, nvl(le.ativo, lem.ativo) ativo,"),
        S("       (SELECT count(*) FROM zefra_pcp.producao_automatica a"),
        S("         WHERE a.id_lote_entrada = l.id_lote_entrada) possui_pre_etiqueta,"),
        S("       p.utiliza_pre_pesagem"),
        S("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m, zefra_pcp.item_tabela_pcp i,"),
        S("       zefra_pcp.tabela_pcp t, zefra_pcp.parametro_lote pl, zefra_ven.layout_exp le, zefra_ven.layout_exp lem"),
        S(" WHERE l.numero_caixa = :numero_caixa"),
        S("   AND p.sequencial_produto = l.sequencial_produto"),
        S("   AND m.codigo_material (+) = p.codigo_material"),
        S("   AND i.id_item_tabela_pcp (+) = l.id_item_tabela_pcp"),
        S("   AND t.id_tabela_pcp (+) = l.id_tabela_pcp"),
        S("   AND pl.id_parametro_lote (+) = l.id_parametro_lote"),
        S("   AND le.id_layout_exp (+) = i.id_layout_exp"),
        S("   AND lem.id_layout_exp (+) = m.id_layout_exp"),
    });
    q.paramByName(QStringLiteral("numero_caixa")).setDataType(db::ParamType::Text);
}

bool AbreProdutoCaixa(db::Query& q, const QString& numeroCaixa, const QVariant& idLoteEntrada)
{
    q.close();
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa);
    q.open();
    if (q.isEmpty())
        return false;
    if (!idLoteEntrada.isNull()) {
        for (q.first(); !q.eof(); q.next())
            if (q.fieldByName(QStringLiteral("id_lote_entrada")).asFloat() == idLoteEntrada.toDouble())
                return true;
        // An id that matches no row still ends in true on the first row, so a caller that needs
        // that exact box must compare the id itself.
        q.first();
    }
    return true;
}

bool LayoutCaixaInativo(db::Query& q)
{
    const db::Field& ativo = q.fieldByName(QStringLiteral("ativo"));
    return ativo.isNull() || ativo.asFloat() == 0;
}
