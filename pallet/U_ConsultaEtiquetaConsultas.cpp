/*
 * Builds the SQL behind a box-label lookup and runs it step by step for the box in hand. A read
 * code goes through LocalizaCaixa, which cuts the box number out of it by the barcode layouts and
 * opens Q_LoteEntrada; AbreOperacoes then takes the number from the row found and opens
 * Q_Operacoes, and CorStatus reads the colour off the first history row. That order matters,
 * because the later steps work on the query opened before them. The queries belong to the object
 * and are reused from box to box, with their SQL and parameter types set once in the constructor.
 * The free functions assemble Oracle SQL text, and SqlDetalhe and SqlEnderecamento hand out
 * further statements for the caller to bind and open.
 */
#include "pallet/U_ConsultaEtiquetaConsultas.h"

#include "devices/LayoutCodigoBarras.h"

namespace {

// One name serves as the parameter of the box and history queries and as the field that
// AbreOperacoes reads back. The box query writes it as :numero_caixa and the history as
// :NUMERO_CAIXA, so finding the parameter by this name counts on case being ignored.
const QString kNumeroCaixa = QStringLiteral("numero_caixa");

// The columns of one row of the history, as every branch gives them.
QStringList ColunasHistorico()
{
    // SqlOperacoes uses this list twice, to select from the joined branches and to group them, so
    // a column added here also has to be added to each branch at the same position. There are
    // thirteen columns. The first text ends in a comma and the second does not, so joining them
    // with a space gives a list that another clause can follow.
    return {
        QStringLiteral("OPERACAO, NUMERO_CAIXA, ID_LOTE_ENTRADA, DATA_OPERACAO,"),
        QStringLiteral("LINHA_1, LINHA_2, LINHA_3, LINHA_4, LINHA_5, LINHA_6, STATUS, COR, PESO"),
    };
}

// One branch of the box query: the live box, or its reversed rows (which carry no return but
// a reversal motive). Both give the same columns in the same order.
QStringList RamoLoteEntrada(bool estornada)
{
    // Picks the text of one column for the branch being built: the first argument for the live
    // box, the second for a reversed one. Both texts of a pair have to end in the same alias and a
    // comma, because the two branches are later joined by UNION and matched by position.
    auto se = [estornada](const char* viva, const char* estorno) {
        // The indent keeps the column clear of the text on the line before when the lines are
        // joined. The literals arrive as plain bytes and are decoded as UTF-8, the encoding
        // accented text in them would need.
        return QStringLiteral("               ") + QString::fromUtf8(estornada ? estorno : viva);
    };
    // The gross weight is derived as net plus tare: a box with peso 20.5 and tara_total 0.5 shows
    // 21.0. Where both branches have no date to give, to_date(null) keeps the column a DATE, since
    // a bare null would come out as text. Joined descriptions such as numero_lote read ' - ' when
    // the outer join finds no row, as Oracle concatenates null as nothing. The list stops after a
    // trailing comma because two more columns are appended below.
    QStringList sql{
        QStringLiteral("        SELECT l.numero_caixa,"),
        QStringLiteral("               nvl(l.data_abate, l.data_producao) DATA_PRODUCAO,"),
        QStringLiteral(
            "               to_char(nvl(l.Data_Etiqueta, i.data_etiqueta), 'DD/MM/YYYY HH24:MI:SS') data_etiqueta,"),
        QStringLiteral("               pl.numero_lote || ' - ' || pl.descricao numero_lote,"),
        QStringLiteral("               l.data_validade,"),
        QStringLiteral("               l.quantidade,"),
        QStringLiteral("               l.tara_total,"),
        QStringLiteral("               substr(p.codigo_produto || ' - ' || p.descricao, 1, 200) descricao,"),
        QStringLiteral("               l.peso + l.tara_total PESO_BRUTO,"),
        QStringLiteral("               l.peso PESO_LIQUIDO,"),
        QStringLiteral("               decode(l.segunda_via, 1, '2ª VIA', '') SEGUNDA_VIA,"),
        QStringLiteral("               l.sequencial_produto,"),
        QStringLiteral("               m.codigo_almoxarifado,"),
        QStringLiteral("               l.id_pallet,"),
        QStringLiteral("               e.descricao endereco,"),
        QStringLiteral("               c.descricao camara,"),
        QStringLiteral("               l.usuario_cancelamento,"),
        QStringLiteral("               l.data_cancelamento,"),
        QStringLiteral("               rp.data_recepcao,"),
        QStringLiteral("               rp.id_recepcao_produto,"),
        QStringLiteral("               rp.numero_nota_fiscal,"),
        QStringLiteral("               en.codigo_entidade || ' - ' || en.razao_social entidade,"),
        QStringLiteral("               rp.serie_nota_fiscal serie,"),
        QStringLiteral("               to_date(null) data_faturamento,"),
        QStringLiteral("               null sequencial_pedido,"),
        QStringLiteral("               null nota_saida,"),
        QStringLiteral("               null cliente,"),
        se("bo.data_ocorrencia data_devolucao,", "to_date(null) data_devolucao,"),
        se("bo.id_boletim_ocorrencia_dev,", "null id_boletim_ocorrencia_dev,"),
        se("ne.numero_nota nota_entrada,", "null nota_entrada,"),
        se("to_date(null) data_estorno,", "trunc(l.data_estorno) data_estorno,"),
        se("'' usuario_estorno,", "l.usuario_estorno,"),
        se("'' motivo_estorno,", "me.id_motivo_estorno_producao || ' - ' || me.descricao motivo_estorno,"),
        QStringLiteral("               l.id_lote_entrada,"),
        QStringLiteral(
            "               decode(pa.situacao, 'I', 'INCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') situacao_pallet,"),
        QStringLiteral("               i.id_tabela_pcp,"),
        QStringLiteral("               rpi.usuario usuario_requisicao,"),
        QStringLiteral("               rq.data_movimento data_requisicao,"),
        QStringLiteral("               rq.id_requisicao_produto,"),
        QStringLiteral("               l.codigo_sif,"),
        QStringLiteral("               a.codigo_almoxarifado || ' - ' || a.descricao almoxarifado,"),
    };
    // The last two columns take a different shape in each branch but keep the order
    // id_destino_abate, data_abate. In the live branch, band 1 of a quarter takes
    // procedencia_final, another band takes procedencia_final_b or, when that is null,
    // procedencia_final, and a quarter with neither falls back to its lot's destination. With
    // quarters destined to 3 and 5 the result is 5. A quarter whose estornado is null counts as
    // not reversed, and a filled l.procedencia overrides the quarters.
    if (estornada) {
        // A reversed row carries no destination, so the outer join in SqlLoteEntrada leaves its
        // SIGLA null. to_date(null) matches the DATE that the live branch puts in the same place.
        sql << QStringLiteral("               null id_destino_abate,")
            << QStringLiteral("               to_date(null) data_abate");
    } else {
        // Where the box's meat was destined: its own mark, else the largest destination of the
        // quarters it was cut from.
        sql << QStringLiteral("               nvl(l.procedencia,")
            << QStringLiteral(
                   "                   (SELECT max(nvl(decode(q.banda, 1, r.procedencia_final, nvl(r.procedencia_final_b, r.procedencia_final)), la.id_destino_abate))")
            << QStringLiteral(
                   "                      FROM zefra_pcp.quarteio q, zefra_pec.registro_abate r, zefra_pec.lote_abate la")
            << QStringLiteral("                     WHERE q.id_lote_entrada = l.id_lote_entrada")
            << QStringLiteral("                       AND nvl(q.estornado, 0) = 0")
            << QStringLiteral("                       AND r.id_registro_abate = q.id_registro_abate")
            << QStringLiteral("                       AND la.id_lote_abate = r.id_lote_abate)) id_destino_abate,")
            << QStringLiteral("               nvl(l.data_abate, l.data_producao) data_abate");
    }
    // Both tables take the alias l, which lets the shared columns and conditions below serve
    // either branch unchanged. A column read from l outside the two-way choices must therefore
    // exist in lote_entrada and in lote_entrada_estorno alike.
    sql << (estornada ? QStringLiteral("          FROM zefra_pcp.lote_entrada_estorno l,")
                      : QStringLiteral("          FROM zefra_pcp.lote_entrada l,"))
        << QStringLiteral("               zefra_mat.material m,")
        << QStringLiteral("               zefra_ven.produto p,")
        << QStringLiteral("               zefra_mat.almoxarifado a,")
        << QStringLiteral("               zefra_pcp.item_tabela_pcp i,")
        << QStringLiteral("               zefra_pcp.parametro_lote pl,")
        << QStringLiteral("               zefra_pcp.pallet pa,")
        << QStringLiteral("               zefra_mat.Endereco_Almoxarifado e,")
        << QStringLiteral("               zefra_mat.camara c,")
        << QStringLiteral("               zefra_ven.item_recepcao_produto irp,")
        << QStringLiteral("               zefra_ven.recepcao_produto rp,")
        << QStringLiteral("               zefra_ven.entidade en,");
    // The tables listed here must match the aliases that the chosen columns use: me for a reversal
    // motive, or ild, boi, bo and ne for a customer return. An alias used in the columns without
    // its table here makes Oracle reject the whole statement.
    if (estornada) {
        sql << QStringLiteral("               zefra_pcp.motivo_estorno_producao me,");
    } else {
        // These four tables form one chain from the box to the entry invoice of its return. They
        // sit in the middle of the FROM list, so the last of them keeps its trailing comma.
        sql << QStringLiteral("               zefra_ven.item_lote_devolucao ild,")
            << QStringLiteral("               zefra_ven.boletim_ocorrencia_dev_item boi,")
            << QStringLiteral("               zefra_ven.boletim_ocorrencia_dev bo,")
            << QStringLiteral("               zefra_mat.nota_entrada ne,");
    }
    // Product, material and store are inner joins, so a box without a matching product gives no
    // row at all. The store falls back to the material's own when the box has none: a box with a
    // null codigo_almoxarifado and a material kept in store 7 shows store 7. The tables marked (+)
    // are optional, and a missing pallet, address, chamber or reception leaves nulls while the box
    // still appears.
    sql << QStringLiteral("               zefra_ven.requisicao_produto_item rpi,")
        << QStringLiteral("               zefra_ven.requisicao_produto rq")
        << QStringLiteral("         WHERE l.numero_caixa = :numero_caixa")
        << QStringLiteral("           AND p.sequencial_produto = l.sequencial_produto")
        << QStringLiteral("           AND m.codigo_material = p.codigo_material")
        << QStringLiteral("           AND a.codigo_almoxarifado = nvl(l.codigo_almoxarifado, m.codigo_almoxarifado)")
        << QStringLiteral("           AND i.id_item_tabela_pcp(+) = l.id_item_tabela_pcp")
        << QStringLiteral("           AND pl.id_parametro_lote(+) = l.id_parametro_lote")
        << QStringLiteral("           AND pa.id_pallet(+) = l.id_pallet")
        << QStringLiteral("           AND e.id_endereco_almoxarifado(+) = l.id_endereco_almoxarifado")
        << QStringLiteral("           AND c.id_camara(+) = l.id_camara")
        << QStringLiteral("           AND irp.id_item_recepcao_produto(+) = l.id_item_recepcao_produto")
        << QStringLiteral("           AND rp.id_recepcao_produto(+) = irp.id_recepcao_produto")
        << QStringLiteral("           AND en.codigo_entidade(+) = rp.codigo_entidade");
    // Each optional table added to the FROM list needs its join condition here. Without one,
    // Oracle would pair the box with every row of that table.
    if (estornada) {
        sql << QStringLiteral("           AND me.id_motivo_estorno_producao(+) = l.id_motivo_estorno_producao");
    } else {
        // The outer join has to be repeated at each link of the chain. A box that was never
        // returned has no item_lote_devolucao, and a single plain condition further along would
        // compare with null and drop that box from the result.
        sql << QStringLiteral("           AND ild.id_item_lote_devolucao(+) = l.id_item_lote_devolucao")
            << QStringLiteral(
                   "           AND boi.id_boletim_ocorrencia_dev_item(+) = ild.id_boletim_ocorrencia_dev_item")
            << QStringLiteral("           AND bo.id_boletim_ocorrencia_dev(+) = boi.id_boletim_ocorrencia_dev")
            << QStringLiteral("           AND ne.id_nota_entrada(+) = bo.id_nota_entrada");
    }
    // A box can be matched by more than one requisition item, and then it comes back as one row
    // per item. Both joins are outer, so a box that was never requisitioned keeps its row, with
    // null requisition columns.
    sql << QStringLiteral("           AND rpi.id_lote_entrada(+) = l.id_lote_entrada")
        << QStringLiteral("           AND rq.id_requisicao_produto(+) = rpi.id_requisicao_produto");
    return sql;
}

// The box by its number: its live row and its reversed rows, newest emission text first, with
// the slaughter destination's abbreviation.
QStringList SqlLoteEntrada()
{
    // The two branches are wrapped as TMP so that the destination's abbreviation is joined once,
    // after the union, and not inside each branch. TMP.* passes the columns on under the names
    // given by the first branch, and SIGLA follows them as the last one.
    QStringList sql{
        QStringLiteral("SELECT /*PRG# 6626*/ TMP.*, DA.SIGLA"),
        QStringLiteral("  FROM ("),
    };
    sql += RamoLoteEntrada(false);
    // UNION, unlike UNION ALL, also removes identical rows, within a branch as well as between the
    // two. A number that has one live row and two differing reversals gives three rows, so a
    // caller has to expect more than one.
    sql << QStringLiteral("        UNION");
    sql += RamoLoteEntrada(true);
    // The (+) keeps the rows whose ID_DESTINO_ABATE is null, which includes the reversed ones.
    // With a plain join, a box that has only been reversed would come back as not found.
    sql << QStringLiteral("       ) TMP,") << QStringLiteral("       ZEFRA_PEC.DESTINO_ABATE DA")
        << QStringLiteral(" WHERE DA.ID_DESTINO_ABATE(+) = TMP.ID_DESTINO_ABATE")
        << QStringLiteral(" ORDER BY TMP.DATA_ETIQUETA DESC");
    return sql;
}

// The FROM and the first conditions of a history branch that joins the box :NUMERO_CAIXA
// (live or reversed) to its product and material; `outras` are the branch's further tables.
QString CaixaComProdutoEMaterial(const QString& tabelaCaixa, const QString& outras)
{
    // The lines are joined into a single text so that the call can stand as one element in the
    // branch list. The first line ends in a comma, so `outras` must name at least one table and
    // carry no comma at either end. The text stops inside the WHERE clause: the caller goes on
    // with lines that start with AND, and those have to join each table it passed. Product and
    // material are inner joins, so an operation of a box without them is left out of the branch.
    return QStringList{
        QStringLiteral("  FROM ") + tabelaCaixa + QStringLiteral(" l, zefra_ven.produto p, zefra_mat.material m,"),
        QStringLiteral("       ") + outras,
        QStringLiteral(" WHERE l.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral("   AND p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("   AND m.codigo_material = p.codigo_material"),
    }
        .join(QLatin1Char('\n'));
}

// One branch per kind of operation; each selects the box :NUMERO_CAIXA and yields the columns
// of ColunasHistorico(). Lines left blank on purpose are a single space.
QStringList SqlOperacoesRamos()
{
    // A branch must yield its thirteen values in order, since only the first one names them; blank
    // lines still need their place. COR is 1 for reversed, deleted, cancelled or blocked boxes, 2
    // for sold, requisitioned, stored, consumed or downgraded ones, and 0 for the rest. Some
    // branches exclude each other by condition: a reception with an entry invoice takes the first
    // 'Recepção', and one without splits on id_nota_saida. Adding 1 / 86400 of a day stamps
    // storage one second after its invoice moment, 10:15:30 becoming 10:15:31. FM9999.00 turns
    // 12.5 into '12.50'.
    return {
        // Reversed in production: neither received nor returned.
        QStringLiteral("SELECT 'Estorno Produção' OPERACAO, l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.DATA_ESTORNO, 'DD/MM/YYYY HH24:MI:SS') DATA_OPERACAO,"),
        QStringLiteral("       'Usuário: ' || l.usuario_estorno LINHA_1,"),
        QStringLiteral("       'Motivo: ' || me.id_motivo_estorno_producao || ' - ' || me.descricao LINHA_2,"),
        QStringLiteral("       'Almoxarifado: ' || a.codigo_almoxarifado || ' - ' || a.descricao LINHA_3,"),
        QStringLiteral("       ' ' LINHA_4,"),
        QStringLiteral("       'OP: ' || t.id_tabela_pcp || ' - ' || t.descricao LINHA_5,"),
        QStringLiteral("       ' ' LINHA_6,"),
        QStringLiteral("       'Estornada' STATUS, 1 COR, to_char(l.peso, 'FM9999.00') PESO"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada_estorno"),
            QStringLiteral("zefra_pcp.motivo_estorno_producao me, zefra_mat.almoxarifado a, zefra_pcp.tabela_pcp t")),
        QStringLiteral("   AND l.id_item_recepcao_produto IS NULL"),
        QStringLiteral("   AND l.id_boletim_ocorrencia_dev IS NULL"),
        QStringLiteral("   AND me.id_motivo_estorno_producao(+) = l.id_motivo_estorno_producao"),
        QStringLiteral("   AND a.codigo_almoxarifado(+) = l.codigo_almoxarifado"),
        QStringLiteral("   AND t.id_tabela_pcp(+) = l.id_tabela_pcp"),
        QStringLiteral("UNION ALL"),
        // Deleted by a physical return.
        QStringLiteral("SELECT 'Excluída - Devolução Física', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.DATA_ESTORNO, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Usuário: ' || l.usuario_estorno,"),
        QStringLiteral("       'Almoxarifado: ' || a.codigo_almoxarifado || ' - ' || a.descricao,"),
        QStringLiteral("       'B.O.: ' || bo.id_boletim_ocorrencia_dev,"),
        QStringLiteral("       'Cliente: ' || cl.codigo_cliente || '-' || cl.razao_social,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Excluída', 1, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada_estorno"),
            QStringLiteral("zefra_ven.boletim_ocorrencia_dev bo, zefra_fin.cliente cl, zefra_mat.almoxarifado a")),
        QStringLiteral("   AND bo.id_boletim_ocorrencia_dev = l.id_boletim_ocorrencia_dev"),
        QStringLiteral("   AND cl.codigo_cliente(+) = bo.codigo_cliente"),
        QStringLiteral("   AND a.codigo_almoxarifado(+) = l.codigo_almoxarifado"),
        QStringLiteral("UNION ALL"),
        // Deleted from a reception of products.
        QStringLiteral("SELECT 'Excluída - Recepção de Produtos', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.DATA_ESTORNO, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Usuário: ' || l.usuario_estorno,"),
        QStringLiteral("       'Almoxarifado: ' || a.codigo_almoxarifado || ' - ' || a.descricao,"),
        QStringLiteral("       'Recepção Nro.: ' || rp.id_recepcao_produto,"),
        QStringLiteral("       'Fornecedor: ' || en.codigo_entidade || '-' || en.razao_social,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Excluída', 1, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada_estorno"),
            QStringLiteral(
                "zefra_ven.item_recepcao_produto irp, zefra_ven.recepcao_produto rp, zefra_ven.entidade en, zefra_mat.almoxarifado a")),
        QStringLiteral("   AND irp.id_item_recepcao_produto = l.id_item_recepcao_produto"),
        QStringLiteral("   AND rp.id_recepcao_produto = irp.id_recepcao_produto"),
        QStringLiteral("   AND en.codigo_entidade(+) = rp.codigo_entidade"),
        QStringLiteral("   AND a.codigo_almoxarifado(+) = l.codigo_almoxarifado"),
        QStringLiteral("UNION ALL"),
        // Blocked and released.
        QStringLiteral(
            "SELECT decode(h.BLOQUEADO, 1, 'Produção Bloqueada', 'Produção Desbloqueada'), l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(h.DATA_OPERACAO, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       null, null,"),
        QStringLiteral("       'Usuário: ' || h.usuario,"),
        QStringLiteral("       null,"),
        QStringLiteral("       'Setor Responsável: ' || s.codigo_setor || ' - ' || s.descricao,"),
        QStringLiteral(
            "       decode(h.BLOQUEADO, 1, 'Motivo Bloqueio: ', 'Motivo Desbloqueio: ') || mb.codigo_motivo || ' - ' || mb.descricao,"),
        QStringLiteral(
            "       decode(h.BLOQUEADO, 1, 'Bloqueada', 'Desbloqueada'), decode(h.BLOQUEADO, 1, 1, 0), to_char(l.peso, 'FM9999.00')"),
        QStringLiteral("  FROM zefra_pcp.hist_bloqueio_lote_entrada h, zefra_pcp.lote_entrada l,"),
        QStringLiteral("       zefra_pcp.setor_industria s, zefra_pcp.motivo_bloqueio mb"),
        QStringLiteral(" WHERE l.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral("   AND h.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND s.id_setor_industria(+) = h.id_setor_industria"),
        QStringLiteral("   AND mb.id_motivo_bloqueio(+) = h.id_motivo_bloqueio"),
        QStringLiteral("UNION ALL"),
        // Received with its entry invoice.
        QStringLiteral("SELECT 'Recepção', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ' || ne.especie || ' - ' || ne.numero_nota || ' - Série: ' || ne.serie,"),
        QStringLiteral("       'Categoria: ' || ce.id_categoria_nota_entrada || ' - ' || ce.descricao,"),
        QStringLiteral("       'Fornecedor: ' || en.codigo_entidade || ' - ' || en.razao_social,"),
        QStringLiteral("       'Recepção Nro: ' || rp.id_recepcao_produto,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Recepcionada', 0, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_recepcao_produto irp, zefra_ven.recepcao_produto rp, zefra_ven.entidade en, zefra_mat.nota_entrada ne, zefra_mat.categoria_nota_entrada ce")),
        QStringLiteral("   AND irp.id_item_recepcao_produto = l.id_item_recepcao_produto"),
        QStringLiteral("   AND rp.id_recepcao_produto = irp.id_recepcao_produto"),
        QStringLiteral("   AND en.codigo_entidade = rp.codigo_entidade"),
        QStringLiteral("   AND ne.numero_nota = rp.numero_nota_fiscal"),
        QStringLiteral("   AND ne.serie = rp.serie_nota_fiscal"),
        QStringLiteral("   AND ne.codigo_fornecedor = en.codigo_fornecedor"),
        QStringLiteral("   AND ce.id_categoria_nota_entrada(+) = ne.id_categoria_nota_entrada"),
        QStringLiteral("UNION ALL"),
        // Received without an exit invoice and without an entry invoice.
        QStringLiteral("SELECT 'Recepção', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ',"),
        QStringLiteral("       'Categoria: ',"),
        QStringLiteral("       'Fornecedor: ' || en.codigo_entidade || ' - ' || en.razao_social,"),
        QStringLiteral("       'Recepção Nro: ' || rp.id_recepcao_produto,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Recepcionada', 0, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_recepcao_produto irp, zefra_ven.recepcao_produto rp, zefra_ven.entidade en")),
        QStringLiteral("   AND irp.id_item_recepcao_produto = l.id_item_recepcao_produto"),
        QStringLiteral("   AND rp.id_recepcao_produto = irp.id_recepcao_produto"),
        QStringLiteral("   AND en.codigo_entidade = rp.codigo_entidade"),
        QStringLiteral("   AND rp.id_nota_saida IS NULL"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM zefra_mat.nota_entrada ne"),
        QStringLiteral("                    WHERE ne.numero_nota = rp.numero_nota_fiscal"),
        QStringLiteral("                      AND ne.serie = rp.serie_nota_fiscal"),
        QStringLiteral("                      AND ne.codigo_fornecedor = en.codigo_fornecedor)"),
        QStringLiteral("UNION ALL"),
        // Received back on a cancelled exit invoice.
        QStringLiteral("SELECT 'Recepção - NFe Cancelada', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ' || ns.numero_nota || ' Série: ' || ns.serie,"),
        QStringLiteral("       'Categoria: ' || cp.id_categoria_pedido || ' - ' || cp.descricao,"),
        QStringLiteral("       'Cliente: ' || en.codigo_entidade || ' - ' || en.razao_social,"),
        QStringLiteral("       'Recepção Nro: ' || rp.id_recepcao_produto,"),
        QStringLiteral("       'Data Cancelamento: ' || to_char(ns.data_cancelamento, 'DD/MM/YYYY'),"),
        QStringLiteral("       ' ',"),
        QStringLiteral("       'Recepcionada', 0, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_recepcao_produto irp, zefra_ven.recepcao_produto rp, zefra_ven.entidade en, zefra_ven.nota_saida ns, zefra_ven.categoria_pedido cp")),
        QStringLiteral("   AND irp.id_item_recepcao_produto = l.id_item_recepcao_produto"),
        QStringLiteral("   AND rp.id_recepcao_produto = irp.id_recepcao_produto"),
        QStringLiteral("   AND en.codigo_entidade = rp.codigo_entidade"),
        QStringLiteral("   AND ns.id_nota_saida = rp.id_nota_saida"),
        QStringLiteral("   AND cp.id_categoria_pedido(+) = ns.id_categoria_pedido"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM zefra_mat.nota_entrada ne"),
        QStringLiteral("                    WHERE ne.numero_nota = rp.numero_nota_fiscal"),
        QStringLiteral("                      AND ne.serie = rp.serie_nota_fiscal"),
        QStringLiteral("                      AND ne.codigo_fornecedor = en.codigo_fornecedor)"),
        QStringLiteral("UNION ALL"),
        // Shipped on a sales order.
        QStringLiteral("SELECT 'Expedição', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(ipl.data_movimentacao, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Pedido Nro: ' || pe.id_pedido,"),
        QStringLiteral("       'Categoria: ' || cp.id_categoria_pedido || ' - ' || cp.descricao,"),
        QStringLiteral("       'Cliente: ' || cl.codigo_cliente || ' - ' || cl.razao_social,"),
        QStringLiteral("       ' ',"),
        QStringLiteral("       'Usuário: ' || ipl.usuario_criacao,"),
        QStringLiteral("       ' ',"),
        QStringLiteral("       'Expedida', 0, to_char(ipl.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_pedido_lote ipl, zefra_ven.item_pedido ip, zefra_ven.pedido pe, zefra_ven.categoria_pedido cp, zefra_fin.cliente cl")),
        QStringLiteral("   AND ipl.id_item_pedido_lote = l.id_item_pedido_lote"),
        QStringLiteral("   AND ip.id_item_pedido = ipl.id_item_pedido"),
        QStringLiteral("   AND pe.id_pedido = ip.id_pedido"),
        QStringLiteral("   AND cp.id_categoria_pedido = pe.id_categoria_pedido"),
        QStringLiteral("   AND cl.codigo_cliente = pe.codigo_cliente"),
        QStringLiteral("UNION ALL"),
        // Invoiced: the shipment's order with its exit invoice.
        QStringLiteral("SELECT 'Faturamento', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(nvl(nf.data_criacao, pe.data_faturamento), 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ' || ns.especie || ' - ' || ns.numero_nota || ' - Série: ' || ns.serie,"),
        QStringLiteral("       'Categoria: ' || cp.id_categoria_pedido || ' - ' || cp.descricao,"),
        QStringLiteral("       'Cliente: ' || cl.codigo_cliente || ' - ' || cl.razao_social,"),
        QStringLiteral("       'Pedido Nro: ' || pe.id_pedido,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Vendida', 2, to_char(ipl.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_pedido_lote ipl, zefra_ven.item_pedido ip, zefra_ven.pedido pe, zefra_ven.categoria_pedido cp, zefra_fin.cliente cl, zefra_ven.nota_saida ns, zefra_nfe.nfe nf")),
        QStringLiteral("   AND ipl.id_item_pedido_lote = l.id_item_pedido_lote"),
        QStringLiteral("   AND ip.id_item_pedido = ipl.id_item_pedido"),
        QStringLiteral("   AND pe.id_pedido = ip.id_pedido"),
        QStringLiteral("   AND cp.id_categoria_pedido = pe.id_categoria_pedido"),
        QStringLiteral("   AND cl.codigo_cliente = pe.codigo_cliente"),
        QStringLiteral("   AND ns.id_nota_saida = pe.id_nota_saida"),
        QStringLiteral("   AND nf.id_nota_saida(+) = ns.id_nota_saida"),
        QStringLiteral("UNION ALL"),
        // Returned by a customer.
        QStringLiteral("SELECT 'Devolução', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ' || ne.especie || ' - ' || ne.numero_nota || ' - Série: ' || ne.serie,"),
        QStringLiteral("       'Categoria: ' || ce.id_categoria_nota_entrada || ' - ' || ce.descricao,"),
        QStringLiteral("       'Cliente: ' || cl.codigo_cliente || ' - ' || cl.razao_social,"),
        QStringLiteral("       'B.O.: ' || bo.id_boletim_ocorrencia_dev,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Devolvida', 0, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_lote_devolucao ild, zefra_ven.boletim_ocorrencia_dev_item boi, zefra_ven.boletim_ocorrencia_dev bo, zefra_mat.nota_entrada ne, zefra_mat.categoria_nota_entrada ce, zefra_fin.cliente cl")),
        QStringLiteral("   AND ild.id_item_lote_devolucao = l.id_item_lote_devolucao"),
        QStringLiteral("   AND boi.id_boletim_ocorrencia_dev_item = ild.id_boletim_ocorrencia_dev_item"),
        QStringLiteral("   AND bo.id_boletim_ocorrencia_dev = boi.id_boletim_ocorrencia_dev"),
        QStringLiteral("   AND ne.id_nota_entrada(+) = bo.id_nota_entrada"),
        QStringLiteral("   AND ce.id_categoria_nota_entrada(+) = ne.id_categoria_nota_entrada"),
        QStringLiteral("   AND cl.codigo_cliente(+) = bo.codigo_cliente"),
        QStringLiteral("UNION ALL"),
        // Requisitioned.
        QStringLiteral("SELECT 'Requisição', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(rq.data_movimento, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nro Requisição: ' || rq.id_requisicao_produto,"),
        QStringLiteral("       'Usuário: ' || rpi.usuario,"),
        QStringLiteral("       ' ', ' ', ' ', ' ',"),
        QStringLiteral("       'Requisitada', 2, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(QStringLiteral("zefra_pcp.lote_entrada"),
                                 QStringLiteral(
                                     "zefra_ven.requisicao_produto_item rpi, zefra_ven.requisicao_produto rq")),
        QStringLiteral("   AND rpi.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND rq.id_requisicao_produto = rpi.id_requisicao_produto"),
        QStringLiteral("UNION ALL"),
        // Cancelled by a stock count.
        QStringLiteral("SELECT 'Cancelada em Inventário', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(inv.data_fim_contagem, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nro Inventário: ' || inv.id_inventario,"),
        QStringLiteral("       'Almoxarifado: ' || a.codigo_almoxarifado || ' - ' || a.descricao,"),
        QStringLiteral("       ' ', ' ', ' ', ' ',"),
        QStringLiteral("       'Cancelada', 1, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_mat.inventario_canceladas ic, zefra_mat.inventario_produto ivp, zefra_mat.inventario inv, zefra_mat.almoxarifado a")),
        QStringLiteral("   AND ic.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND ivp.id_inventario_produto = ic.id_inventario_produto"),
        QStringLiteral("   AND inv.id_inventario = ivp.id_inventario"),
        QStringLiteral("   AND a.codigo_almoxarifado = inv.codigo_almoxarifado"),
        QStringLiteral("UNION ALL"),
        // Cancelled outside a stock count.
        QStringLiteral("SELECT 'Cancelada', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_saida, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Usuário Cancelamento: ' || l.usuario_cancelamento,"),
        QStringLiteral("       'Almoxarifado: ' || a.codigo_almoxarifado || ' - ' || a.descricao,"),
        QStringLiteral("       ' ', ' ', ' ', ' ',"),
        QStringLiteral("       'Cancelada', 1, to_char(l.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(QStringLiteral("zefra_pcp.lote_entrada"), QStringLiteral("zefra_mat.almoxarifado a")),
        QStringLiteral("   AND l.cancelado = 1"),
        QStringLiteral("   AND a.codigo_almoxarifado(+) = l.codigo_almoxarifado"),
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM zefra_mat.inventario_canceladas ic"),
        QStringLiteral("                    WHERE ic.id_lote_entrada = l.id_lote_entrada)"),
        QStringLiteral("UNION ALL"),
        // Sent to a third-party store.
        QStringLiteral("SELECT 'Enviada Para Armazenagem', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral(
            "       to_char(nvl(nf.data_criacao, pe.data_faturamento) + 1 / 86400, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Nota Fiscal: ' || ns.especie || ' - ' || ns.numero_nota || ' - Série: ' || ns.serie,"),
        QStringLiteral("       'Categoria: ' || cp.id_categoria_pedido || ' - ' || cp.descricao,"),
        QStringLiteral("       'Cliente: ' || cl.codigo_cliente || ' - ' || cl.razao_social,"),
        QStringLiteral("       'Pedido Nro: ' || pe.id_pedido,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Armazenada', 2, to_char(ipa.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_ven.item_pedido_lote_armazenagem ipa, zefra_ven.item_pedido ip, zefra_ven.pedido pe, zefra_ven.categoria_pedido cp, zefra_fin.cliente cl, zefra_ven.nota_saida ns, zefra_nfe.nfe nf")),
        QStringLiteral("   AND l.id_item_recepcao_produto IS NULL"),
        QStringLiteral("   AND l.cancelado = 0"),
        QStringLiteral("   AND ipa.id_item_pedido_lote_armazenagem = l.id_item_pedido_lote_armazenagem"),
        QStringLiteral("   AND ip.id_item_pedido = ipa.id_item_pedido"),
        QStringLiteral("   AND pe.id_pedido = ip.id_pedido"),
        QStringLiteral("   AND cp.id_categoria_pedido = pe.id_categoria_pedido"),
        QStringLiteral("   AND cl.codigo_cliente = pe.codigo_cliente"),
        QStringLiteral("   AND ns.id_nota_saida(+) = pe.id_nota_saida"),
        QStringLiteral("   AND nf.id_nota_saida(+) = pe.id_nota_saida"),
        QStringLiteral("UNION ALL"),
        // Consumed by a deboning production order.
        QStringLiteral("SELECT 'Consumo em O.P.', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(pd.data_movimento, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'O.P.: ' || t.id_tabela_pcp,"),
        QStringLiteral("       'Linha de Produção: ' || lp.id_linha_producao || ' - ' || lp.descricao,"),
        QStringLiteral("       'Descrição: ' || t.descricao,"),
        QStringLiteral("       'Família: ' || f.codigo_familia || ' - ' || f.descricao,"),
        QStringLiteral("       'Usuário: ' || pd.usuario,"),
        QStringLiteral("       'Data Movimentação: ' || to_char(l.data_saida, 'dd/mm/yyyy hh24:mi:ss'),"),
        QStringLiteral("       'Consumida Produção', 2, to_char(pd.peso, 'FM9999.00')"),
        CaixaComProdutoEMaterial(
            QStringLiteral("zefra_pcp.lote_entrada"),
            QStringLiteral(
                "zefra_pec.pesagem_desossa pd, zefra_pcp.ordem_producao op, zefra_pcp.tabela_pcp t, zefra_pcp.linha_producao lp, zefra_pcp.familia f")),
        QStringLiteral("   AND pd.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND op.id_ordem_producao = pd.id_ordem_producao"),
        QStringLiteral("   AND t.id_tabela_pcp = op.id_tabela_pcp"),
        QStringLiteral("   AND lp.id_linha_producao = t.id_linha_producao"),
        QStringLiteral("   AND f.id_familia(+) = t.id_familia"),
        QStringLiteral("UNION ALL"),
        // Quarter downgraded: its motives folded into the six lines.
        QStringLiteral("SELECT 'Desclassificação Quartos', d.NUMERO_CAIXA, d.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(max(trunc(d.data_desclassificacao)), 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       max(decode(d.ordem, 1, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       max(decode(d.ordem, 2, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       max(decode(d.ordem, 3, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       max(decode(d.ordem, 4, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       max(decode(d.ordem, 5, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       max(decode(d.ordem, 6, 'Motivo - ' || d.descricao)),"),
        QStringLiteral("       'Quarto Desclassificado', 2, to_char(d.peso, 'FM9999.00')"),
        QStringLiteral("  FROM (SELECT x.*, ROWNUM ordem"),
        QStringLiteral(
            "          FROM (SELECT l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA, l.peso, h.data_desclassificacao, md.descricao"),
        QStringLiteral("                  FROM zefra_pcp.lote_entrada l, zefra_pec.historico_anomalia_quartos h,"),
        QStringLiteral("                       zefra_pec.motivo_desclassificacao md"),
        QStringLiteral("                 WHERE l.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral("                   AND h.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("                   AND md.sigla = h.sigla"),
        QStringLiteral("                 ORDER BY h.data_desclassificacao, md.descricao) x) d"),
        QStringLiteral(" GROUP BY d.NUMERO_CAIXA, d.ID_LOTE_ENTRADA, d.peso"),
        QStringLiteral("UNION ALL"),
        // Produced on a line: neither received nor returned.
        QStringLiteral("SELECT 'Produção', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(l.data_etiqueta, 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'O.P.: ' || t.id_tabela_pcp,"),
        QStringLiteral("       'Linha de Produção: ' || lp.id_linha_producao || ' - ' || lp.descricao,"),
        QStringLiteral("       'Descrição: ' || t.descricao,"),
        QStringLiteral("       'Família: ' || f.codigo_familia || ' - ' || f.descricao,"),
        QStringLiteral("       ' ', ' ',"),
        QStringLiteral("       'Produzida', 0, to_char(l.peso, 'FM9999.00')"),
        QStringLiteral(
            "  FROM zefra_pcp.lote_entrada l, zefra_pcp.tabela_pcp t, zefra_pcp.linha_producao lp, zefra_pcp.familia f"),
        QStringLiteral(" WHERE l.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral("   AND l.id_item_recepcao_produto IS NULL"),
        QStringLiteral("   AND l.id_item_lote_devolucao IS NULL"),
        QStringLiteral("   AND t.id_tabela_pcp = l.id_tabela_pcp"),
        QStringLiteral("   AND lp.id_linha_producao = t.id_linha_producao"),
        QStringLiteral("   AND f.id_familia(+) = t.id_familia"),
        QStringLiteral("UNION ALL"),
        // Reclassified into another product.
        QStringLiteral("SELECT 'Reclassificação', l.NUMERO_CAIXA, l.ID_LOTE_ENTRADA,"),
        QStringLiteral("       to_char(nvl(tp.data_fechamento, tp.data_transformacao), 'DD/MM/YYYY HH24:MI:SS'),"),
        QStringLiteral("       'Transformação Loja: ' || tp.id_transformacao_produto,"),
        QStringLiteral("       'Almoxarifado Destino: ' || ad.codigo_almoxarifado || ' - ' || ad.descricao,"),
        QStringLiteral("       'Produto Destino: ' || pr.codigo_produto || ' - ' || substr(pr.descricao, 1, 60),"),
        QStringLiteral("       ' ',"),
        QStringLiteral("       'Quantidade de Peças: ' || tpi.quantidade_conferida,"),
        QStringLiteral("       ' ',"),
        QStringLiteral("       'Reclassificado', 0, to_char(l.peso, 'FM9999.00')"),
        QStringLiteral("  FROM zefra_pcp.lote_entrada l, zefra_mat.transformacao_produto_item tpi,"),
        QStringLiteral("       zefra_mat.transformacao_produto tp, zefra_ven.produto pr, zefra_mat.almoxarifado ad"),
        QStringLiteral(" WHERE l.NUMERO_CAIXA = :NUMERO_CAIXA"),
        QStringLiteral("   AND tpi.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND tp.id_transformacao_produto = tpi.id_transformacao_produto"),
        QStringLiteral("   AND pr.sequencial_produto = tpi.produto_origem"),
        QStringLiteral("   AND ad.codigo_almoxarifado = tp.codigo_almoxarifado_destino"),
    };
}

// Wraps the branches in three layers. The innermost names the columns, removes repeats and sorts;
// the middle one numbers the sorted rows with ROWNUM; the outer one turns that numbering round.
// The numbering needs a layer of its own because Oracle hands out ROWNUM before it applies an
// ORDER BY at the same level. With three operations the rows are numbered 1, 2, 3 and come out as
// 3, 2, 1.
QStringList SqlOperacoes()
{
    // A space is enough as separator because the first part of the list already ends in its comma.
    // The same text goes into the SELECT and the GROUP BY, which keeps the two in step.
    const QString colunas = ColunasHistorico().join(QLatin1Char(' '));
    // The middle layer names what the caller can read. NUMERO_CAIXA is left out, and PESO comes
    // back as PESO_OPERACAO with its unit, so '12.50' reads '12.50 Kg'. It is text from here on
    // and cannot be summed or compared as a number.
    QStringList sql{
        QStringLiteral("SELECT /*PRG# 6626*/ *"),
        QStringLiteral("  FROM (SELECT X.OPERACAO, X.DATA_OPERACAO,"),
        QStringLiteral("               X.LINHA_1, X.LINHA_2, X.LINHA_3, X.LINHA_4, X.LINHA_5, X.LINHA_6,"),
        QStringLiteral("               X.ID_LOTE_ENTRADA, X.STATUS, X.COR,"),
        QStringLiteral("               X.PESO || ' Kg' PESO_OPERACAO,"),
        QStringLiteral("               ROWNUM SEQUENCIA_OPERACAO"),
        QStringLiteral("          FROM (SELECT ") + colunas,
        QStringLiteral("                  FROM ("),
    };
    // The first branch names the columns; the others follow them by position.
    sql += SqlOperacoesRamos();
    // Grouping by the full column list without any aggregate folds identical rows into one. The
    // branches are joined by UNION ALL, so when a joined table matches twice and both rows read
    // the same, it is this step that leaves a single operation. Rows that differ in any column, a
    // user or a motive for example, both stay.
    sql += QStringList{
        QStringLiteral("                       )"),
        QStringLiteral("                 GROUP BY ") + colunas,
        QStringLiteral("                 ORDER BY DATA_OPERACAO, ID_LOTE_ENTRADA) X)"),
        QStringLiteral(" ORDER BY SEQUENCIA_OPERACAO DESC"),
    };
    return sql;
}

} // namespace

// Prepares the queries without opening any of them. The SQL goes in before the parameters are
// typed, since the parameters are looked up by names that occur in that SQL. Later calls set
// values and reopen, and do not touch the text again.
TConsultasEtiqueta::TConsultasEtiqueta()
{
    Q_LoteEntrada.setSql(SqlLoteEntrada());
    // The box number is bound as text, so its characters reach the database as they were cut from
    // the label, leading zeros included. A numeric parameter would turn 00123 into 123.
    Q_LoteEntrada.paramByName(kNumeroCaixa).setDataType(db::ParamType::Text);

    // Fetches the items of the barcode parameter whose campo_chave equals the given key. A filled
    // :coluna_relacionada narrows them to the items of that column, because decode then yields the
    // parameter itself for the comparison. The name occurs twice in the decode, and the type set
    // for it below is meant for both places.
    Q_ParametoCodigoBarras.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 6312*/ i.*"),
        QStringLiteral("  FROM zefra_pcp.item_parametro_codigo_barras i, zefra_pcp.parametro_codigo_barras p"),
        QStringLiteral(" WHERE i.id_parametro_codigo_barras = p.id_parametro_codigo_barras"),
        QStringLiteral("   AND p.campo_chave = :campo_chave"),
        QStringLiteral(
            "   AND i.coluna_relacionada = decode(:coluna_relacionada, '', i.coluna_relacionada, :coluna_relacionada)"),
    });
    // Just the types are fixed here. ExisteLayout and LocalizaCaixa lend this query to a
    // TLayoutCodigoBarras, so its SQL and its parameter names are shared ground: renaming a
    // parameter or a selected column also affects that class.
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("campo_chave")).setDataType(db::ParamType::Float);
    Q_ParametoCodigoBarras.paramByName(QStringLiteral("coluna_relacionada")).setDataType(db::ParamType::Text);

    Q_Operacoes.setSql(SqlOperacoes());
    // The parameter stands once in almost each branch of the history, and one value set under this
    // name has to reach all of those places. The type matches the one in the box query because
    // AbreOperacoes copies the number from there as a string.
    Q_Operacoes.paramByName(kNumeroCaixa).setDataType(db::ParamType::Text);
}

// Puts the question to a layout reader built just for this call, over the same query that
// LocalizaCaixa uses. It opens neither the box query nor the history, so a box already found stays
// as it is.
bool TConsultasEtiqueta::ExisteLayout(int comprimento)
{
    // The text '6626' has to stay the same as the one in LocalizaCaixa. If the two differed, a
    // length could be judged by one set of layouts and the code then cut by another.
    TLayoutCodigoBarras layout(Q_ParametoCodigoBarras, QStringLiteral("6626"));
    return layout.ExisteLayout(comprimento);
}

// Turns what was read or typed into an open Q_LoteEntrada and tells how that went. A blank entry
// or a code that no layout can cut returns before the query is touched, so the rows of the
// previous box may still be there: the caller has to go by `resultado` and not by the query. The
// history is not opened here; it stays on the previous box until AbreOperacoes is called.
TConsultasEtiqueta::TBusca TConsultasEtiqueta::LocalizaCaixa(const QString& dadosEntrada, double codigoEmpresa)
{
    TBusca busca;
    // Spaces around the code are removed before it is cut, since a layout that takes characters by
    // position would be shifted by them. An entry of spaces alone becomes empty here and is caught
    // by the next check.
    const QString codigo = dadosEntrada.trimmed();
    // Nothing to look up: the result goes back with the defaults of TBusca, and no layout is
    // consulted.
    if (codigo.isEmpty())
        return busca;
    TLayoutCodigoBarras layout(Q_ParametoCodigoBarras, QStringLiteral("6626"));
    // An empty optional means that no box number could be taken from the code. That is kept apart
    // from a number that was cut well but belongs to no box, which shows only after the query has
    // run.
    const std::optional<QString> numero = layout.CortaNumeroCaixa(codigo, codigoEmpresa);
    if (!numero) {
        busca.resultado = TResultadoBusca::CodigoInvalido;
        return busca;
    }
    // Stored before the query runs, so the caller has the number to show even when the box is not
    // found. This is the text as it was cut; the query gets a trimmed copy, because padding inside
    // the label's field would otherwise take part in the comparison.
    busca.numero_caixa = *numero;
    AbreLoteEntrada(numero->trimmed());
    // A box that survives only as reversed rows also counts as found, since the query unites both
    // kinds. NaoLocalizada therefore means that neither table gave a row for the number.
    busca.resultado = Q_LoteEntrada.isEmpty() ? TResultadoBusca::NaoLocalizada : TResultadoBusca::Localizada;
    return busca;
}

// Expects a number already cut from the label and trimmed, since it is compared as it stands.
// Afterwards the query is open even if it has no rows, so finding the box has to be tested with
// isEmpty() and not with active().
void TConsultasEtiqueta::AbreLoteEntrada(const QString& numeroCaixa)
{
    // Closing comes first so that no row of the previous box can be read while the parameter
    // already holds the new number.
    Q_LoteEntrada.close();
    Q_LoteEntrada.paramByName(kNumeroCaixa).setAsString(numeroCaixa);
    Q_LoteEntrada.open();
}

// Opens the history of the box that Q_LoteEntrada stands on, so that query has to be opened first.
// With no box there, the history is left closed, which CorStatus and other readers must expect.
void TConsultasEtiqueta::AbreOperacoes()
{
    // Closed before the check below and not after it. If the order were swapped, the early return
    // would leave the operations of the previous box open beside a box that was not found.
    Q_Operacoes.close();
    // active() is asked first, so isEmpty() is not called on a closed query. This covers a call
    // made before any lookup as well as a lookup without a result.
    if (!Q_LoteEntrada.active() || Q_LoteEntrada.isEmpty())
        return;
    // The number is taken from the row and not from the text that was read, so both queries show
    // the same box by the database's own spelling. Reversed and live rows share the number, so it
    // makes no difference which of them is current.
    Q_Operacoes.paramByName(kNumeroCaixa).setAsString(Q_LoteEntrada.fieldByName(kNumeroCaixa).asString());
    Q_Operacoes.open();
}

// Gives the COR of the history row with the highest SEQUENCIA_OPERACAO, which the descending sort
// puts first. For example, a box whose first row is 'Vendida' gives 2, whatever colours the rows
// below it have. AbreOperacoes has to run before this, or the answer belongs to the box opened
// earlier.
int TConsultasEtiqueta::CorStatus()
{
    // A box without history gets 0, the same value that produced or received boxes carry. The
    // caller cannot tell the two apart by the colour and has to look at the query for that.
    if (!Q_Operacoes.active() || Q_Operacoes.isEmpty())
        return 0;
    // This moves the cursor of the shared history query. Code that is walking through the rows
    // should not call CorStatus in the middle of its loop, or it starts again from the top.
    Q_Operacoes.first();
    return int(Q_Operacoes.fieldByName(QStringLiteral("COR")).asInteger());
}

// Traces a box back to the slaughter lots or receptions its meat came from. The statement is only
// built here; the caller binds :ID_LOTE_ENTRADA, which occurs in four places, and :Data_Abate,
// which the boneless branch compares with data_impressa. The first half follows the box's
// production order to quarters that came in through a reception, with lote_entrada joined twice,
// as the box (l) and as the quarter (lq). The second half finds the house's own lots by the
// product's tipo_classificacao.
QStringList TConsultasEtiqueta::SqlDetalhe()
{
    // The three inner branches exclude each other: 'CCO', 'MIU', and the rest. The nvl(..., ' ')
    // puts a null class among the rest, since null NOT IN (...) is not true in SQL and would lose
    // the box. nvl(pd.peso, q.peso) prefers the deboning weight to the quarter's own, and the sums
    // add up per lot: quarters of 60 and 55.5 from one lot give 115.5. UNION ALL keeps equal rows,
    // which those sums depend on. ORDER BY 1, 2, 3 means date, lot and origin, so moving the
    // columns changes the sort.
    return {
        QStringLiteral("SELECT /*PRG# 6626*/ DATA_ABATE, LOTE_RECEPCAO, PROCEDENCIA, PESO"),
        QStringLiteral("  FROM ("),
        // Quarters received from third parties and consumed by the box's production orders.
        QStringLiteral("SELECT lq.data_abate DATA_ABATE, rp.id_recepcao_produto LOTE_RECEPCAO,"),
        QStringLiteral(
            "       en.codigo_entidade || ' - ' || en.razao_social || decode(rir.sif, null, '', ' - SIF: ' || rir.sif) PROCEDENCIA,"),
        QStringLiteral("       sum(pd.peso) PESO"),
        QStringLiteral("  FROM zefra_pcp.lote_entrada l, zefra_pcp.tabela_pcp t, zefra_pcp.ordem_producao op,"),
        QStringLiteral(
            "       zefra_pec.pesagem_desossa pd, zefra_pcp.lote_entrada lq, zefra_ven.item_recepcao_produto irp,"),
        QStringLiteral(
            "       zefra_ven.recepcao_produto rp, zefra_ven.entidade en, zefra_pcp.recepcao_item_rastreado rir"),
        QStringLiteral(" WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA"),
        QStringLiteral("   AND t.id_tabela_pcp = l.id_tabela_pcp"),
        QStringLiteral("   AND op.id_tabela_pcp = t.id_tabela_pcp"),
        QStringLiteral("   AND pd.id_ordem_producao = op.id_ordem_producao"),
        QStringLiteral("   AND lq.id_lote_entrada = pd.id_lote_entrada"),
        QStringLiteral("   AND irp.id_item_recepcao_produto = lq.id_item_recepcao_produto"),
        QStringLiteral("   AND rp.id_recepcao_produto = irp.id_recepcao_produto"),
        QStringLiteral("   AND en.codigo_entidade = rp.codigo_entidade"),
        QStringLiteral("   AND rir.id_item_recepcao_produto(+) = irp.id_item_recepcao_produto"),
        QStringLiteral(" GROUP BY lq.data_abate, rp.id_recepcao_produto, en.codigo_entidade, en.razao_social, rir.sif"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT s.data DATA_ABATE, s.sequencia LOTE_RECEPCAO,"),
        QStringLiteral("       zefra_pec.pkg_lote_abate.propriedade_rural_lote_cidade(s.id_lote_abate) PROCEDENCIA,"),
        QStringLiteral("       sum(s.peso) PESO"),
        QStringLiteral("  FROM ("),
        // Bone-in meat: the box's own quarters.
        QStringLiteral("SELECT la.data, la.sequencia, la.id_lote_abate, nvl(pd.peso, q.peso) peso"),
        QStringLiteral("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_pcp.quarteio q,"),
        QStringLiteral("       zefra_pec.registro_abate r, zefra_pec.lote_abate la, zefra_pec.pesagem_desossa pd"),
        QStringLiteral(" WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA"),
        QStringLiteral("   AND p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("   AND p.tipo_classificacao = 'CCO'"),
        QStringLiteral("   AND q.id_lote_entrada = l.id_lote_entrada"),
        QStringLiteral("   AND q.id_tabela_pcp = l.id_tabela_pcp"),
        QStringLiteral("   AND r.id_registro_abate = q.id_registro_abate"),
        QStringLiteral("   AND la.id_lote_abate = r.id_lote_abate"),
        QStringLiteral("   AND pd.id_lote_entrada(+) = l.id_lote_entrada"),
        QStringLiteral("UNION ALL"),
        // Boneless meat: the quarters that the deboning of the box's order consumed.
        QStringLiteral("SELECT la.data, la.sequencia, la.id_lote_abate, nvl(pd.peso, q.peso) peso"),
        QStringLiteral("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_pcp.ordem_producao op,"),
        QStringLiteral("       zefra_pec.pesagem_desossa pd, zefra_pcp.quarteio q, zefra_pec.registro_abate r,"),
        QStringLiteral("       zefra_pec.lote_abate la"),
        QStringLiteral(" WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA"),
        QStringLiteral("   AND p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("   AND nvl(p.tipo_classificacao, ' ') NOT IN ('CCO', 'MIU')"),
        QStringLiteral("   AND l.data_impressa = :Data_Abate"),
        QStringLiteral("   AND op.id_tabela_pcp = l.id_tabela_pcp"),
        QStringLiteral("   AND pd.id_ordem_producao = op.id_ordem_producao"),
        QStringLiteral("   AND q.id_lote_entrada = pd.id_lote_entrada"),
        QStringLiteral("   AND r.id_registro_abate = q.id_registro_abate"),
        QStringLiteral("   AND la.id_lote_abate = r.id_lote_abate"),
        QStringLiteral(
            "   AND NOT EXISTS (SELECT 1 FROM zefra_pcp.quarteio qc WHERE qc.id_lote_entrada = l.id_lote_entrada)"),
        QStringLiteral("UNION ALL"),
        // Offal: the lots slaughtered on the order's day for the order's company.
        QStringLiteral("SELECT DISTINCT la.data, la.sequencia, la.id_lote_abate, l.peso"),
        QStringLiteral("  FROM zefra_pcp.lote_entrada l, zefra_ven.produto p, zefra_pcp.tabela_pcp t,"),
        QStringLiteral("       zefra_pec.lote_abate la, zefra_pec.ordem_compra_gado oc"),
        QStringLiteral(" WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA"),
        QStringLiteral("   AND p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("   AND p.tipo_classificacao = 'MIU'"),
        QStringLiteral("   AND t.id_tabela_pcp = l.id_tabela_pcp"),
        QStringLiteral("   AND la.data = t.data_programacao"),
        QStringLiteral("   AND oc.id_ordem_compra_gado = la.id_ordem_compra_gado"),
        QStringLiteral("   AND oc.codigo_empresa = t.codigo_empresa"),
        QStringLiteral(
            "   AND EXISTS (SELECT 1 FROM zefra_pec.carcaca_pesagem cp WHERE cp.id_lote_abate = la.id_lote_abate)"),
        QStringLiteral("       ) s"),
        QStringLiteral(" GROUP BY s.data, s.sequencia, s.id_lote_abate"),
        QStringLiteral("       )"),
        QStringLiteral(" ORDER BY 1, 2, 3"),
    };
}

// Lists where a box has been stored, one row per enderecamento_caixa record, sorted by its entry
// date. Like SqlDetalhe it is text alone, and the caller binds :id_lote_entrada. It takes the
// internal id of the box, as found in ID_LOTE_ENTRADA, and not the number printed on the label.
QStringList TConsultasEtiqueta::SqlEnderecamento()
{
    // Chamber and address tables are joined twice to supply fallbacks. The chamber comes from the
    // record itself (c), else from the chamber its address belongs to (ce). The address comes from
    // the record (ee), else from the one now set on the box (el). A record with address 12 and no
    // chamber thus shows the chamber of address 12, while one with neither shows the box's present
    // address and no chamber. The outer joins keep such incomplete records in the list.
    return {
        QStringLiteral("SELECT /*PRG# 6626*/ e.data data_entrada,"),
        QStringLiteral("       e.data_saida,"),
        QStringLiteral("       nvl(c.descricao, ce.descricao) descricao_camara,"),
        QStringLiteral("       nvl(ee.descricao, el.descricao) descricao_endereco,"),
        QStringLiteral("       e.usuario"),
        QStringLiteral("  FROM zefra_pcp.enderecamento_caixa e, zefra_pcp.lote_entrada l,"),
        QStringLiteral("       zefra_mat.camara c, zefra_mat.endereco_almoxarifado ee,"),
        QStringLiteral("       zefra_mat.camara ce, zefra_mat.endereco_almoxarifado el"),
        QStringLiteral(" WHERE e.id_lote_entrada = :id_lote_entrada"),
        QStringLiteral("   AND l.id_lote_entrada = e.id_lote_entrada"),
        QStringLiteral("   AND c.id_camara(+) = e.id_camara"),
        QStringLiteral("   AND ee.id_endereco_almoxarifado(+) = e.id_endereco_almoxarifado"),
        QStringLiteral("   AND ce.id_camara(+) = ee.id_camara"),
        QStringLiteral("   AND el.id_endereco_almoxarifado(+) = l.id_endereco_almoxarifado"),
        QStringLiteral(" ORDER BY e.data"),
    };
}
