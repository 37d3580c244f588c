/*
 * Works out for one tracked item the weight received, the weight produced and the difference, and
 * copies them with the reception's data into a TRastreioOrigem. The database does all the adding
 * in one grouped query; the code here binds the id, opens the query and reads the first row.
 */
#include "devices/U_RastreioOrigem.h"

#include "platform/db/Query.h"

TRastreioOrigem BuscarRastreioOrigem(double idRastreio)
{
    db::Query q(QStringLiteral("Data_Base"));
    // Each lote_entrada row counts on one side at most. With id_item_recepcao_produto filled, its
    // weight is received; with that null, it is produced only if id_tabela_pcp is filled and
    // id_item_lote_devolucao is null; otherwise it adds 0 to both. Rows of 100 and 50 received and
    // 30 produced give 150, 30 and a balance of 120. "Saldo" repeats both sums because a column's
    // alias cannot be used in the same select list. A new column outside the sums must go into
    // GROUP BY too.
    q.setSql(QStringList{
        QStringLiteral(
            "SELECT i.id_recepcao_item_rastreado, r.id_recepcao_produto id_ordemRecebimento, r.data_recepcao,"),
        QStringLiteral(
            "       pr.codigo_produto \"Produto\", substr(pr.descricao, 1, 40) \"Descrição\", i.sif \"SIF\","),
        QStringLiteral(
            "       nvl(i.tipo, r.tipo_certificado) \"Tipo Doc\", nvl(i.documento, r.certificado_sanitario) \"Documento\","),
        QStringLiteral("       i.data_producao \"Data Produção\", i.data_validade \"Data Validade\", i.lote \"Lote\","),
        QStringLiteral("       pr.codigo_unidade_medida,"),
        QStringLiteral("       nvl(sum(decode(l.id_item_recepcao_produto, null, 0, l.peso)), 0) \"Recepcionado\","),
        QStringLiteral("       nvl(sum(decode(l.id_item_recepcao_produto, null,"),
        QStringLiteral(
            "           decode(l.id_tabela_pcp, null, 0, decode(l.id_item_lote_devolucao, null, l.peso, 0)), 0)), 0) \"Produzido\","),
        QStringLiteral("       nvl(sum(decode(l.id_item_recepcao_produto, null, 0, l.peso)), 0)"),
        QStringLiteral("       - nvl(sum(decode(l.id_item_recepcao_produto, null,"),
        QStringLiteral(
            "           decode(l.id_tabela_pcp, null, 0, decode(l.id_item_lote_devolucao, null, l.peso, 0)), 0)), 0) \"Saldo\""),
        QStringLiteral(
            "  FROM zefra_pcp.recepcao_item_rastreado i, zefra_ven.recepcao_produto r, zefra_ven.produto pr,"),
        QStringLiteral("       zefra_pcp.lote_entrada l"),
        QStringLiteral(" WHERE r.id_recepcao_produto = i.id_recepcao_produto"),
        QStringLiteral("   AND pr.sequencial_produto = i.sequencial_produto"),
        QStringLiteral("   AND l.id_rastreio_origem = i.id_recepcao_item_rastreado"),
        QStringLiteral("   AND nvl(i.ignorar_recepcao, 0) = 0"),
        QStringLiteral("   AND i.id_recepcao_item_rastreado = :id_recepcao_item_rastreado"),
        QStringLiteral(" GROUP BY i.id_recepcao_item_rastreado, pr.codigo_produto, substr(pr.descricao, 1, 40),"),
        QStringLiteral("          pr.codigo_unidade_medida, i.sif, nvl(i.tipo, r.tipo_certificado),"),
        QStringLiteral(
            "          nvl(i.documento, r.certificado_sanitario), i.data_producao, i.data_validade, i.lote,"),
        QStringLiteral("          r.id_recepcao_produto, r.data_recepcao"),
    });
    // The id travels as a double, which is exact for whole numbers up to 2^53.
    q.paramByName(QStringLiteral("id_recepcao_item_rastreado")).setAsFloat(idRastreio);
    q.open();
    TRastreioOrigem r;
    // The join needs at least one lote_entrada row, and a grouped query without matches returns no
    // row instead of a row of zeros. The test therefore has to come before any field is read.
    if (q.isEmpty())
        return r;
    // Fields are found by the names and aliases of the SELECT, so renaming one there means
    // changing it here.
    r.idOrdemRecebimento = q.fieldByName(QStringLiteral("id_ordemRecebimento")).asFloat();
    r.idRastreioOrigem = q.fieldByName(QStringLiteral("id_recepcao_item_rastreado")).asFloat();
    r.dataRecebimento = q.fieldByName(QStringLiteral("data_recepcao")).asDateTime();
    r.pesoRecepcionado = q.fieldByName(QStringLiteral("Recepcionado")).asFloat();
    r.pesoProduzido = q.fieldByName(QStringLiteral("Produzido")).asFloat();
    r.saldoProduzir = q.fieldByName(QStringLiteral("Saldo")).asFloat();
    r.unidadeMedida = q.fieldByName(QStringLiteral("codigo_unidade_medida")).asString();
    return r;
}
