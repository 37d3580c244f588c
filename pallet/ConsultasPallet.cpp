/*
 * Holds the pallet screen's SQL and the few rules that go with it. The constructor gives each
 * query its text and parameter types; the Abre methods then set a value and open, while the
 * queries without such a method are left for the caller to fill and open. The grid queries take
 * their pallets from zefra.clausula_in under key 0, so those rows must be in place before an open.
 * versaoGrid_ links AbrePallet with AbreEstadoPallets, so that an unchanged grid costs no second
 * read. The free functions build or run the package blocks and judge pallets and pallet codes.
 */
#include "pallet/ConsultasPallet.h"

#include "frame/Texto.h"

namespace {

// The grid's statement; `filtro` narrows it to one pallet for a refresh of the pallet in work.
QStringList SqlGridPallet(const QString& filtro)
{
    // "Restante" is the product's minimum less the live boxes, for pallets without a customer: a
    // minimum of 40 with 25 boxes gives 15, and 42 boxes give -2. With a customer it is 0. Boxes
    // shipped, cancelled or tied to an order item are not counted. Incomplete pallets are listed
    // only when their origem is 'E'.
    QStringList sql{
        S("select /*PRG# 6312*/ tmp.*,"),
        S("       DECODE(TMP.CODIGO_CLIENTE, NULL, tmp.quantidade_minima - tmp.quantidade_caixas, 0) restante"),
        S("  from (select p.id_pallet,"),
        S("               decode(p.tipo, 'M', 'Misto', substr(TO_CHAR(pr.codigo_produto,'00000000')||' - '||pr.descricao,1,100)) produto,"),
        S("               substr(TO_CHAR(c.codigo_cliente,'00000000')||' - '||c.razao_social,1,100) cliente,"),
        S("               (select count(*)"),
        S("                  from zefra_pcp.lote_entrada le"),
        S("                 where le.id_pallet = p.id_pallet"),
        S("                   and le.expedido = 0"),
        S("                   and le.cancelado = 0"),
        S("                   and le.id_item_pedido_lote is null) quantidade_caixas,"),
        S("               nvl(pr.quantidade_caixa_pallet,0) quantidade_minima,"),
        S("               pr.sequencial_produto, pr.codigo_produto, C.CODIGO_CLIENTE, p.id_ordem_venda,"),
        S("               p.Data_Abertura, p.usuario_abertura,"),
        S("               decode(p.situacao, 'I', 'IMCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') situacao,"),
        S("               to_char(ov.id_ordem_venda,'00000000') || ' - ' || ov.descricao contratoOV,"),
        S("               p.peso, p.id_camara, ca.descricao camara, p.tipo tipo_pallet,"),
        S("               DECODE(:ID_PALLET_MONTANDO, P.ID_PALLET, 1, 0) ID_PALLET_MONTANDO,"),
        S("               p.id_destino_abate"),
        S("          from zefra_pcp.pallet p, zefra_ven.produto pr, zefra_ven.ordem_venda ov,"),
        S("               zefra_fin.cliente c, zefra_mat.camara ca"),
        S("         where p.sequencial_produto = pr.sequencial_produto (+)"),
        S("           and p.id_ordem_venda = ov.id_ordem_venda (+)"),
        S("           and p.codigo_cliente = c.codigo_cliente (+)"),
        S("           and p.id_camara = ca.id_camara (+)"),
        S("           and ((p.origem = 'E') OR (p.origem in ('P','R') and p.situacao <> 'I'))"),
        S("           and p.situacao <> 'E'"),
    };
    // Either branch must close the inline view with ") tmp", because the outer select reads from
    // it. The filtered form still demands that the pallet is in the key 0 list, so refreshing a
    // single row cannot bring in a pallet that the grid's list leaves out.
    if (filtro.isEmpty())
        sql << S("           and p.id_pallet in (select numero from zefra.clausula_in where chave = 0)) tmp");
    else
        sql << S(
            "           and exists (select 1 from zefra.clausula_in ci where ci.chave = 0 and ci.numero = p.id_pallet)")
            << filtro + S(") tmp");
    // The flag is 1 only for the pallet whose id equals the parameter, which puts it on top; the
    // others follow with the highest id first.
    sql << S(" order by id_pallet_montando DESC, id_pallet DESC");
    return sql;
}

// The grid's columns that change while a pallet is listed, for every listed pallet in one
// statement: the live boxes counted once for all of them through the boxes' pallet index, state,
// weight, chamber and what "Restante" is made of. The grid's own conditions choose the rows, so
// a pallet that left the list (closed for good) is missing from the result.
QStringList SqlEstadoPallets()
{
    // The box conditions and the pallet conditions must stay equal to those in SqlGridPallet, or a
    // refresh would show other figures than a full read. A pallet without live boxes has no row in
    // cx; the outer join keeps it and nvl turns its count into 0.
    return {
        S("select /*PRG# 6312*/ tmp.*,"),
        S("       DECODE(TMP.CODIGO_CLIENTE, NULL, tmp.quantidade_minima - tmp.quantidade_caixas, 0) restante"),
        S("  from (select p.id_pallet,"),
        S("               nvl(cx.quantidade_caixas, 0) quantidade_caixas,"),
        S("               nvl(pr.quantidade_caixa_pallet,0) quantidade_minima,"),
        S("               p.codigo_cliente,"),
        S("               decode(p.situacao, 'I', 'IMCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') situacao,"),
        S("               p.peso, p.id_camara, ca.descricao camara"),
        S("          from zefra_pcp.pallet p, zefra_ven.produto pr, zefra_mat.camara ca,"),
        S("               (select le.id_pallet, count(*) quantidade_caixas"),
        S("                  from zefra_pcp.lote_entrada le"),
        S("                 where le.id_pallet in (select numero from zefra.clausula_in where chave = 0)"),
        S("                   and le.expedido = 0"),
        S("                   and le.cancelado = 0"),
        S("                   and le.id_item_pedido_lote is null"),
        S("                 group by le.id_pallet) cx"),
        S("         where p.sequencial_produto = pr.sequencial_produto (+)"),
        S("           and p.id_camara = ca.id_camara (+)"),
        S("           and p.id_pallet = cx.id_pallet (+)"),
        S("           and ((p.origem = 'E') OR (p.origem in ('P','R') and p.situacao <> 'I'))"),
        S("           and p.situacao <> 'E'"),
        S("           and p.id_pallet in (select numero from zefra.clausula_in where chave = 0)) tmp"),
    };
}

} // namespace

// Q_Pallet and Q_PalletLinha come from the same builder, so both return the same columns. In
// Q_PalletLinha the one parameter serves twice: it filters the row and marks it as the pallet in
// work.
TConsultasPallet::TConsultasPallet()
{
    Q_Pallet.setSql(SqlGridPallet(QString()));
    Q_PalletLinha.setSql(SqlGridPallet(S("           and p.id_pallet = :ID_PALLET_MONTANDO")));
    Q_PalletLinha.paramByName(S("ID_PALLET_MONTANDO")).setDataType(db::ParamType::Float);
    Q_Pallet.paramByName(S("ID_PALLET_MONTANDO")).setDataType(db::ParamType::Float);
    Q_PalletEstado.setSql(SqlEstadoPallets());

    // The outer join gives an empty pallet one row with a null box, which the decode counts as 0.
    // QTDE_CAIXAS is text padded to four places: 7 boxes give "0007", and with a minimum of 40
    // RESTANTE is 33. The minimum is the product's figure, else the pallet's own, else 0. Unlike
    // the grid, this counts every box row linked to the pallet, whatever its state.
    Q_Totais.setSql(QStringList{
        S("SELECT lpad(SUM(decode(LE.ID_LOTE_ENTRADA, NULL, 0, 1)), 4, '0') QTDE_CAIXAS,"),
        S("       SUM(nvl(LE.PESO,0)) PESO,"),
        S("       NVL(nvl(PR.QUANTIDADE_CAIXA_PALLET, P.QUANTIDADE_MINIMA),0) - SUM(decode(LE.ID_LOTE_ENTRADA, NULL, 0, 1)) RESTANTE,"),
        S("       P.ID_PALLET,"),
        S("       NVL(nvl(PR.QUANTIDADE_CAIXA_PALLET, P.QUANTIDADE_MINIMA),0) QUANTIDADE_MINIMA"),
        S("  FROM ZEFRA_PCP.PALLET P, ZEFRA_PCP.LOTE_ENTRADA LE, ZEFRA_VEN.PRODUTO PR"),
        S(" WHERE P.ID_PALLET = LE.ID_PALLET (+)"),
        S("   AND P.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO (+)"),
        S("   AND P.ID_PALLET = :ID_PALLET"),
        S(" GROUP BY NVL(nvl(PR.QUANTIDADE_CAIXA_PALLET, P.QUANTIDADE_MINIMA),0), P.ID_PALLET"),
    });
    Q_Totais.paramByName(S("ID_PALLET")).setDataType(db::ParamType::Float);

    // Parametro reads its flags from this row by column name, so a new flag has to be added to
    // this select before it can be asked for.
    Q_Parametros.setSql(QStringList{
        S("select /*PRG# 6312*/ mensagem_automatica, imp_etiqueta_montagem_pallet, utiliza_bloq_destino_pallet_ov,"),
        S("       desmontar_pallet_comp_padrao, desmontar_pallet_ler_etq_exp, quantidade_segunda_via"),
        S("  from zefra_pcp.parametros"),
        S(" where codigo_empresa = :codigo_empresa"),
    });
    Q_Parametros.paramByName(S("codigo_empresa")).setDataType(db::ParamType::Float);

    // limite_peso is the average weight less the allowed variation in percent, 70 when none is
    // set: an average of 1000 gives a limit of 300, and with a variation of 10 it gives 900. The
    // outer joins keep the company's row when a layout is not configured; its "ativo" column is
    // then null.
    Q_Layout.setSql(QStringList{
        S("select /*PRG# 6312*/ p.layout_pallet_ean layout_pallet_misto, p.layout_pallet_homogeneo, p.layout_pallet_peso,"),
        S("       p.peso_medio_pallet,"),
        S("       (p.peso_medio_pallet - (p.peso_medio_pallet * nvl(p.percentual_variacao_peso,70)) /100) limite_peso,"),
        S("       lm.ativo ativo_misto, lh.ativo ativo_homogeneo, lp.ativo ativo_peso"),
        S("  from zefra_pcp.parametros p, zefra_ven.layout_exp lm, zefra_ven.layout_exp lh, zefra_ven.layout_exp lp"),
        S(" where p.layout_pallet_ean = lm.id_layout_exp (+)"),
        S("   and p.layout_pallet_homogeneo = lh.id_layout_exp (+)"),
        S("   and p.layout_pallet_peso = lp.id_layout_exp (+)"),
        S("   and p.codigo_empresa = :codigo_empresa"),
    });
    Q_Layout.paramByName(S("codigo_empresa")).setDataType(db::ParamType::Float);

    // One row per station and company is looked up here. No method of this struct opens the query,
    // so the caller sets both parameters first; the company is an integer here, not a float as in
    // the queries above.
    Q_ParametroLeitor.setSql(QStringList{
        S("select /*PRG #7842*/ *"),
        S("  from zefra_pcp.parametro_balanca"),
        S(" where estacao = :estacao"),
        S("   and codigo_empresa = :codigo_empresa"),
    });
    Q_ParametroLeitor.paramByName(S("estacao")).setDataType(db::ParamType::Text);
    Q_ParametroLeitor.paramByName(S("codigo_empresa")).setDataType(db::ParamType::Integer);

    // The layout ids are read from the list under key 33, apart from the pallet ids under key 0,
    // so filling one list does not disturb the other. A package linked to two of the layouts comes
    // back twice.
    Q_Grf.setSql(QStringList{
        S("SELECT EXG.ID_PACOTE_GRF"),
        S("  FROM ZEFRA_VEN.LAYOUT_EXP_GRF EXG, ZEFRA_PCP.PACOTE_GRF GRF"),
        S(" WHERE EXG.ID_PACOTE_GRF = GRF.ID_PACOTE_GRF"),
        S("   AND EXG.ID_LAYOUT_EXP IN (SELECT NUMERO FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 33)"),
    });

    // Oracle sorts nulls first in a descending order, so a box not tied to an order item comes
    // before one that is, and code that takes the first row depends on this. Cancelled and shipped
    // boxes are returned too, with their flags, so the caller has to test these. codigo_produto is
    // padded with zeros to eight digits, cod_produto is not: 1234 appears as 00001234 and as 1234.
    Q_LoteEntrada.setSql(QStringList{
        S("select /*PRG# 6312*/ l.numero_caixa, l.data_producao,"),
        S("       to_char(p.codigo_produto,'00000000') codigo_produto,"),
        S("       trim(p.codigo_produto) cod_produto, p.descricao, p.sequencial_produto,"),
        S("       l.id_lote_entrada, l.id_pallet, l.id_ordem_venda, nvl(l.cancelado,0) cancelado,"),
        S("       l.liberado, l.id_item_pedido_lote, l.expedido, ov.id_destino_abate, li.origem"),
        S("  from zefra_ven.produto p, zefra_pcp.lote_entrada l, zefra_pcp.tabela_pcp t,"),
        S("       zefra_ven.ordem_venda ov, zefra_ven.linha li"),
        S(" where l.sequencial_produto = p.sequencial_produto"),
        S("   and l.id_tabela_pcp = t.id_tabela_pcp (+)"),
        S("   and l.id_ordem_venda = ov.id_ordem_venda (+)"),
        S("   and p.sequencial_linha = li.sequencial_linha (+)"),
        S("   and l.numero_caixa = :numero_caixa"),
        S(" order by l.id_item_pedido_lote DESC /*NÃO REMOVER ESSA ORDENAÇÃO POIS DEVE TRAZER CAIXAS EXPEDIDAS POR ULTIMO*/"),
    });
    Q_LoteEntrada.paramByName(S("numero_caixa")).setDataType(db::ParamType::Text);

    // A returned row means a conflict: the pallet holds a live box whose product line has another
    // origin. An empty result means none was found. Products without a line, and lines with a null
    // origin, never count as a conflict.
    Q_ValidaOrigemLinha.setSql(QStringList{
        S("select 1"),
        S("  from zefra_ven.produto p, zefra_pcp.lote_entrada l, zefra_ven.linha li"),
        S(" where l.sequencial_produto = p.sequencial_produto"),
        S("   and p.sequencial_linha = li.sequencial_linha"),
        S("   and l.id_pallet = :id_pallet"),
        S("   and l.expedido = 0"),
        S("   and l.cancelado = 0"),
        S("   and li.origem <> :origem"),
    });
    Q_ValidaOrigemLinha.paramByName(S("id_pallet")).setDataType(db::ParamType::Float);
    Q_ValidaOrigemLinha.paramByName(S("origem")).setDataType(db::ParamType::Text);

    // Only pallets of type 'N' get real figures; for other types count and minimum are both 0,
    // which PalletCheio takes as not full. The count covers all boxes linked to the pallet, with
    // no test of their state.
    Q_BuscaPallet.setSql(QStringList{
        S("select /*PRG# 6312*/ tmp.*,"),
        S("       DECODE(tmp.codigo_cliente, NULL, tmp.quantidade_minima - tmp.quantidade_caixas, 0) restante"),
        S("  from (select p.id_pallet,"),
        S("               decode(p.tipo, 'N', (select count(*)"),
        S("                                      from zefra_pcp.lote_entrada le"),
        S("                                     where le.id_pallet = p.id_pallet), 0) quantidade_caixas,"),
        S("               decode(p.tipo, 'N', nvl(pr.quantidade_caixa_pallet,0), 0) quantidade_minima,"),
        S("               pr.sequencial_produto, trim(pr.codigo_produto) codigo_produto, c.codigo_cliente,"),
        S("               p.id_ordem_venda, p.situacao, p.id_camara, p.tipo tipo_pallet"),
        S("          from zefra_pcp.pallet p, zefra_ven.produto pr, zefra_fin.cliente c"),
        S("         where p.sequencial_produto = pr.sequencial_produto (+)"),
        S("           and p.codigo_cliente = c.codigo_cliente (+)"),
        S("           and p.id_pallet = :id_pallet) tmp"),
    });
    Q_BuscaPallet.paramByName(S("id_pallet")).setDataType(db::ParamType::Float);

    // The relation is read one way: given the code of the child product, it returns the codes of
    // the products it is registered under. Asking with a parent's code does not return its
    // children.
    Q_Similar.setSql(QStringList{
        S("select /*PRG# 6312*/ trim(pp.codigo_produto) codigo_produto"),
        S("  from zefra_ven.produto_similar_pallet s, zefra_ven.produto pp, zefra_ven.produto pf"),
        S(" where s.sequencial_produto = pp.sequencial_produto"),
        S("   and s.sequencial_produto_filho = pf.sequencial_produto"),
        S("   and pf.codigo_produto = :codigo_produto"),
    });
    Q_Similar.paramByName(S("codigo_produto")).setDataType(db::ParamType::Text);

    // Oracle treats an empty string as null and decode matches null with null, so a blank
    // coluna_relacionada compares the column with itself and lets every filled value through. Rows
    // where the column is null drop out even then, since null never equals null.
    Q_ParametoCodigoBarras.setSql(QStringList{
        S("select /*PRG# 6312*/ *"),
        S("  from zefra_pcp.item_parametro_codigo_barras i, zefra_pcp.parametro_codigo_barras p"),
        S(" where i.id_parametro_codigo_barras = p.id_parametro_codigo_barras"),
        S("   and p.campo_chave = :campo_chave"),
        S("   and i.coluna_relacionada = decode(:coluna_relacionada, '', i.coluna_relacionada, :coluna_relacionada)"),
    });
    Q_ParametoCodigoBarras.paramByName(S("campo_chave")).setDataType(db::ParamType::Float);
    Q_ParametoCodigoBarras.paramByName(S("coluna_relacionada")).setDataType(db::ParamType::Text);
}

namespace {

// Goes by the query's own database name, so the version compared is that of the database the grid
// is read from.
db::Database& BancoDaGrade(const db::Query& q)
{
    return db::moduleSession().database(q.databaseName());
}

// Closes a query, sets its one float parameter and opens it again.
void Reabre(db::Query& q, const char* parametro, double valor)
{
    // The query is closed first so that the new value takes part in a fresh read; calling an Abre
    // method again with the same id therefore reads the rows anew.
    q.close();
    q.paramByName(QLatin1String(parametro)).setAsFloat(valor);
    q.open();
}

} // namespace

void TConsultasPallet::AbreParametros(double codigoEmpresa)
{
    Reabre(Q_Parametros, "codigo_empresa", codigoEmpresa);
}

void TConsultasPallet::AbreLayout(double codigoEmpresa)
{
    Reabre(Q_Layout, "codigo_empresa", codigoEmpresa);
}

void TConsultasPallet::AbreBuscaPallet(double idPallet)
{
    Reabre(Q_BuscaPallet, "id_pallet", idPallet);
}

void TConsultasPallet::AbreTotais(double idPallet)
{
    Reabre(Q_Totais, "ID_PALLET", idPallet);
}

void TConsultasPallet::AbrePallet(double idPalletMontando)
{
    // Taken before the rows: a commit while they are read is seen at the next look.
    const qint64 versao = BancoDaGrade(Q_Pallet).dataVersion();
    Reabre(Q_Pallet, "ID_PALLET_MONTANDO", idPalletMontando);
    // Stored after the open has returned: if the open throws, the grid is not marked as read at
    // this version.
    versaoGrid_ = versao;
}

// Leaves versaoGrid_ alone, because one fresh row says nothing about the other listed pallets.
void TConsultasPallet::AbreLinhaPallet(double idPallet)
{
    Reabre(Q_PalletLinha, "ID_PALLET_MONTANDO", idPallet);
}

bool TConsultasPallet::AbreEstadoPallets()
{
    const qint64 versao = BancoDaGrade(Q_PalletEstado).dataVersion();
    // With the grid read at version 7, a version still at 7 ends here and 8 goes on to read. A
    // negative version means unknown and always reads, also when versaoGrid_ is -1. After false,
    // Q_PalletEstado still has whatever it held before, so use its rows only after true.
    if (versao >= 0 && versao == versaoGrid_)
        return false;
    Q_PalletEstado.close();
    Q_PalletEstado.open();
    versaoGrid_ = versao;
    return true;
}

// The commit inside the block ends the whole transaction of the connection it runs on. Do not call
// this between changes that may still have to be rolled back.
void TConsultasPallet::FechaPallet(double idPallet)
{
    db::Query fecha;
    fecha.setSql(SqlPallet::FecharPallet());
    fecha.paramByName(S("id_pallet")).setAsFloat(idPallet);
    fecha.execSql();
}

int TConsultasPallet::Parametro(const QString& coluna)
{
    // Before AbreParametros has run every flag reads as 0, the same as switched off, so open the
    // parameters before asking.
    if (!Q_Parametros.active() || Q_Parametros.isEmpty())
        return 0;
    return int(Q_Parametros.fieldByName(coluna).asInteger());
}

namespace SqlPallet {

QStringList BuscaPallet()
{
    return {S(" select /*PRG# 6312*/ * from zefra_pcp.pallet "), S("  where id_pallet = :id_pallet ")};
}

QStringList FecharPallet()
{
    return {S(" begin /*PRG# 6312*/ "), S(" zefra_pcp.pkg_pallet.fechar_pallet(:id_pallet); "), S(" commit; "),
            S(" end; ")};
}

// There is no commit here, so the box is on the pallet for good only when the caller commits, and
// a rollback takes it off again.
QStringList AdicionaCaixa()
{
    return {S("BEGIN "), S("   zefra_pcp.pkg_pallet.adiciona_caixa_pallet(:id_pallet, :id_camara, :id_lote_entrada); "),
            S("END;")};
}

QStringList RetiraCaixa()
{
    // The arguments stand in another order than in the add block: the box first, then the chamber.
    return {S("BEGIN "), S("   zefra_pcp.pkg_pallet.retira_caixa_pallet(:id_lote_entrada, :id_camara); "), S("END;")};
}

} // namespace SqlPallet

void AdicionaCaixaPallet(double idPallet, const QVariant& idCamara, double idLoteEntrada)
{
    db::Query adiciona;
    adiciona.setSql(SqlPallet::AdicionaCaixa());
    adiciona.paramByName(S("id_pallet")).setAsFloat(idPallet);
    // The type is set before the value because a cleared parameter has no value to take a type
    // from.
    db::Param& camara = adiciona.paramByName(S("id_camara"));
    camara.setDataType(db::ParamType::Float);
    if (idCamara.isNull())
        camara.clear();
    else
        camara.setAsFloat(idCamara.toDouble());
    adiciona.paramByName(S("id_lote_entrada")).setAsFloat(idLoteEntrada);
    adiciona.execSql();
}

bool PalletCheio(db::Query& b)
{
    if (!b.active() || b.isEmpty())
        return false;
    // With a minimum of 40, 39 boxes leave 1 and give false, 40 leave 0 and give true, and 41
    // leave -1 and still give true. The test on minima comes first because 0 boxes against a
    // minimum of 0 would otherwise count as full.
    const double minima = b.fieldByName(S("QUANTIDADE_MINIMA")).asFloat();
    const double caixas = b.fieldByName(S("QUANTIDADE_CAIXAS")).asFloat();
    const double restante = b.fieldByName(S("RESTANTE")).asFloat();
    return minima > 0 && caixas >= minima && restante <= 0;
}

bool LeNumeroCodigoPallet(const QString& codigo, QString* numero)
{
    const QString aparado = codigo.trimmed();
    if (aparado.isEmpty() || aparado.at(0).toUpper() != QLatin1Char('P'))
        return false;
    // Takes at most 14 characters after the letter and ignores what follows them, so a longer code
    // is cut here and not refused.
    const QString digitos = aparado.mid(1, 14);
    if (digitos.isEmpty())
        return false;
    for (QChar c : digitos) {
        // Compares with '0' to '9' directly, which keeps out digits of other scripts that
        // QChar::isDigit would accept.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Going through a number drops leading zeros: "P0001234" gives "1234". Fourteen digits fit
    // easily in 64 bits. The target may be null when only the form matters, and it is left
    // untouched when the answer is false.
    if (numero)
        *numero = QString::number(digitos.toLongLong());
    return true;
}
