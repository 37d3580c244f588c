/*
 * Finds one box that is neither cancelled nor shipped by its number and, in removal mode, takes it
 * off its pallet. The reading object works with Q_LoteEntrada, and Confirma later takes the pallet
 * test and the box id from the row that query holds. So the query has to stay on the box found
 * until the confirmation has run.
 */
#include "pallet/ConsultaCaixa.h"

#include "frame/Texto.h"

namespace SqlConsultaCaixa {

// The date has two roads. A box without a production order shows data_impressa, else
// data_producao. A box of an order shows data_impressa, then data_etiqueta, then data_producao,
// but only when imprime_data_producao is 1. Product and material are inner joins, so a box lacking
// either is not found; lot, order item, pallet, address and chamber may be missing and just give
// nulls.
QStringList LoteEntrada()
{
    return {
        S("SELECT /*PRG# 6626*/ l.numero_caixa,"),
        // A box of a production order shows its date only when the order item prints it.
        S("       decode(l.id_tabela_pcp, null, to_char(nvl(l.data_impressa, l.data_producao), 'DD/MM/YYYY'),"),
        S("              decode(i.imprime_data_producao, 1,"),
        S("                     to_char(nvl(l.data_impressa, nvl(i.data_etiqueta, l.data_producao)), 'DD/MM/YYYY'),"),
        S("                     '')) DATA_PRODUCAO,"),
        S("       pl.numero_lote || ' - ' || pl.descricao numero_lote,"),
        S("       l.quantidade, l.tara_total,"),
        S("       p.codigo_produto || ' - ' || p.descricao descricao,"),
        S("       l.peso + l.tara_total PESO_BRUTO, l.peso PESO_LIQUIDO,"),
        S("       l.id_lote_entrada, l.id_pallet,"),
        S("       decode(pa.situacao, 'I', 'INCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') situacao,"),
        S("       e.descricao endereco, c.descricao camara"),
        S("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_mat.material m,"),
        S("       zefra_pcp.item_tabela_pcp i, zefra_pcp.parametro_lote pl, zefra_ven.layout_exp le,"),
        S("       zefra_pcp.pallet pa, zefra_mat.endereco_almoxarifado e, zefra_mat.camara c"),
        S(" WHERE l.numero_caixa = :numero_caixa"),
        S("   AND l.cancelado = 0"),
        S("   AND l.expedido = 0"),
        S("   AND p.sequencial_produto = l.sequencial_produto"),
        S("   AND m.codigo_material = p.codigo_material"),
        S("   AND i.id_tabela_pcp(+) = l.id_tabela_pcp"),
        S("   AND i.id_item_tabela_pcp(+) = l.id_item_tabela_pcp"),
        S("   AND pl.id_parametro_lote(+) = l.id_parametro_lote"),
        S("   AND le.id_layout_exp(+) = m.id_layout_exp"),
        S("   AND pa.id_pallet(+) = l.id_pallet"),
        S("   AND e.id_endereco_almoxarifado(+) = pa.id_endereco_almoxarifado"),
        S("   AND c.id_camara(+) = pa.id_camara"),
    };
}

} // namespace SqlConsultaCaixa

// Q_LoteEntrada is declared before leitura_ in the class, so it is already constructed when it is
// passed here. Keep that declaration order.
TConsultaCaixa::TConsultaCaixa(TTelaConsultaCaixa& tela, TConsultasPallet& pallet)
    : tela_(tela)
    , leitura_(tela, pallet.Q_ParametoCodigoBarras, QStringLiteral("6626"), Q_LoteEntrada)
{
    Q_LoteEntrada.setSql(SqlConsultaCaixa::LoteEntrada());
    Q_LoteEntrada.paramByName(S("numero_caixa")).setDataType(db::ParamType::Text);
}

void TConsultaCaixa::Aviso(const QString& texto)
{
    TMensagemCaixa m;
    m.texto = texto;
    tela_.MostraMensagem(m);
}

void TConsultaCaixa::Confirma()
{
    // Nothing to confirm before a box is found (the key of a disabled button does nothing).
    if (!leitura_.TemCaixa())
        return;
    // With retirar false the dialog is a plain lookup, and confirming just closes it.
    if (retirar) {
        const db::Field& pallet = Q_LoteEntrada.fieldByName(S("id_pallet"));
        // A box without a pallet never reaches the package: the operator gets the notice and the
        // dialog closes as after a removal.
        if (pallet.isNull()) {
            Aviso(S("Esta caixa não pertence a nenhum pallet !"));
        } else {
            // One statement outside a transaction: it commits by itself. A refusal of the
            // package leaves the dialog open.
            db::Query retira;
            retira.setSql(SqlPallet::RetiraCaixa());
            retira.paramByName(S("id_lote_entrada"))
                .setAsFloat(Q_LoteEntrada.fieldByName(S("id_lote_entrada")).asFloat());
            // The chamber goes as a null that still carries its numeric type.
            db::Param& camara = retira.paramByName(S("id_camara"));
            camara.setDataType(db::ParamType::Float);
            camara.clear();
            retira.execSql();
            tela_.TocaSomOk();
            Aviso(S("Caixa retirada do Pallet !"));
        }
    }
    tela_.FechaDialogo();
}
