/*
 * Answers, from the database, why an address is blocked and which market it keeps, and builds the
 * chamber lookup's text without running it. The functions share no state.
 */
#include "pallet/RegrasEndereco.h"

#include "frame/Texto.h"
#include "platform/db/Query.h"

#include <cmath>

std::optional<QString> MotivoBloqueioEndereco(double idEndereco)
{
    db::Query q;
    // The newest history row comes first and is the only one read. Old blocks stay in the history,
    // so the address's own situation must also be 'B'; a released address yields no row.
    q.setSql(QStringList{
        S("select h.tipo, mb.descricao"),
        S("  from zefra_mat.historico_bloqueio_endereco h, zefra_mat.motivo_bloqueio_endereco mb,"),
        S("       zefra_mat.endereco_almoxarifado e"),
        S(" where mb.id_motivo_bloqueio_endereco = h.id_motivo_bloqueio_endereco"),
        S("   and e.id_endereco_almoxarifado = h.id_endereco_almoxarifado"),
        S("   and h.id_endereco_almoxarifado = :id_endereco_almoxarifado"),
        S("   and h.tipo = 'B'"),
        S("   and e.situacao = 'B'"),
        S(" order by h.data desc"),
    });
    q.paramByName(S("id_endereco_almoxarifado")).setAsFloat(idEndereco);
    q.open();
    if (q.isEmpty() || q.fieldByName(S("tipo")).asString() != QLatin1String("B"))
        return std::nullopt;
    // The text may be empty when the motive has no description, so test the optional itself, not
    // its text.
    return q.fieldByName(S("descricao")).asString();
}

double MercadoEndereco(double idEndereco)
{
    db::Query q;
    q.setSql(S("SELECT NVL(ID_DESTINO_ABATE, 0) ID_DESTINO_ABATE FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO "
               "WHERE ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO"));
    q.paramByName(S("ID_ENDERECO_ALMOXARIFADO")).setAsFloat(idEndereco);
    q.open();
    // An unknown address gives 0, just like one without a market.
    return q.isEmpty() ? 0 : q.fieldByName(S("ID_DESTINO_ABATE")).asFloat();
}

QString SqlPesquisaCamaras(const QString& selecao, const QString& almoxarifados, double empresa)
{
    // The select list must use the aliases C, E and A. Rounding to an integer keeps decimals and
    // exponents out: 3.0 becomes 3.
    return selecao + S("\n  FROM ZEFRA_MAT.CAMARA C, ZEFRA_MAT.ENDERECO_ALMOXARIFADO E, ") + almoxarifados
        + S(" A\n WHERE E.ID_CAMARA = C.ID_CAMARA\n"
            "   AND A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO\n"
            "   AND C.ATIVO = 1\n"
            "   AND A.CODIGO_EMPRESA = ")
        + QString::number(qlonglong(std::llround(empresa))) + S("\n ORDER BY C.DESCRICAO");
}
