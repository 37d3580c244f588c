/*
 * Holds the SQL texts of the label printing screen and runs part of them against the Oracle
 * schemas. The constructor gives each query member its text once; the methods whose names begin
 * with Abre then close a member, set its parameters and open it again, so callers read the rows
 * from the member itself and a later call replaces them. Two further lookups, one for a user and
 * one for a station, use a local query and return a plain answer, leaving the shared members as
 * they were. An empty result is not reported as an error by any of these methods.
 */
#include "labelprint/ConsultasImpressaoEtiquetas.h"

// Only texts and parameter types are set here; the constructor opens nothing, so no member has
// rows yet. The lot searches at the end name their columns with quoted aliases that contain
// accents and spaces, such as "Número do Lote". Those aliases are the column names of the result,
// so renaming one changes the name that code reading the field has to use. Their user filter is a
// LIKE, so a % or _ in the bound name acts as a wildcard.
TConsultasImpressaoEtiquetas::TConsultasImpressaoEtiquetas()
{
    // The (+) keeps the company's row when zefra_pec.parametros has none for it; habilitado_ue is
    // then 0. Without the outer join such a company would seem to have no parameters at all. A
    // null limite_tempo_estorno_etiqueta comes back as 5. hora_transacao is the database server's
    // clock, not the station's, taken when the query runs, so it stands still until the next open.
    // Both times are HH24:MI text with leading zeros, so comparing them as text gives the same
    // order as comparing the hours.
    Q_Parametros.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/"),
        QStringLiteral("       nvl(t.Producao,'') PRODUCAO,"),
        QStringLiteral("       nvl(t.Reprocessamento,'') REPROCESSAMENTO,"),
        QStringLiteral("       nvl(t.Reclassificacao,'') RECLASSIFICACAO,"),
        QStringLiteral("       t.miudos,"),
        QStringLiteral("       t.desossa,"),
        QStringLiteral("       TO_CHAR(t.hora_inicio_dia, 'HH24:MI') hora_inicio_dia,"),
        QStringLiteral("       TO_CHAR(SYSDATE, 'HH24:MI') hora_transacao,"),
        QStringLiteral("       t.atualiza_tara_embalagem,"),
        QStringLiteral("       t.informar_layout_reprocesso,"),
        QStringLiteral("       t.impressao_automatica_producao,"),
        QStringLiteral("       t.impressao_automatica_miudos,"),
        QStringLiteral("       t.impressao_automatica_tendal,"),
        QStringLiteral("       t.sql_carne_com_osso,"),
        QStringLiteral("       t.utiliza_estocagem_producao,"),
        QStringLiteral("       t.utiliza_estocagem_miudos,"),
        QStringLiteral("       t.tipo_mov_industrializado,"),
        QStringLiteral("       t.tara_carretilha,"),
        QStringLiteral("       t.tara_gancheira,"),
        QStringLiteral("       t.desmontar_pallet_ler_etq_exp,"),
        QStringLiteral("       nvl(po.habilitado_ue,0) habilitado_ue,"),
        QStringLiteral("       t.imprime_lote_abate_testeira,"),
        QStringLiteral("       t.utiliza_controle_paradas,"),
        QStringLiteral("       t.id_motivo_estorno,"),
        QStringLiteral("       nvl(t.limite_tempo_estorno_etiqueta,5) limite_tempo_estorno_etiqueta,"),
        QStringLiteral("       t.utiliza_coleta_amostra_lote,"),
        QStringLiteral("       t.quantidade_segunda_via,"),
        QStringLiteral("       t.confirmar_produto_saida_prod"),
        QStringLiteral("  from zefra_pcp.parametros t,"),
        QStringLiteral("       zefra_pec.parametros po"),
        QStringLiteral(" where t.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and po.codigo_empresa(+) = t.codigo_empresa"),
    });
    // The type is declared once, after setSql because the parameter belongs to that text;
    // AbreParametros later supplies only the value.
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);

    // Connection points are numbered from 0 in the order of port, IP port and IP; the scale
    // list of the screen keeps that order, so INDICE finds a scale's port in it.
    qryBalanca.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ PB.DESCRICAO_BALANCA,"),
        QStringLiteral("       PB.ID_BALANCA,"),
        QStringLiteral("       PB.ID_PARAMETRO_BALANCA_ITEM,"),
        QStringLiteral("       PB.PORTA,"),
        QStringLiteral("       PB.ID_PARAMETRO_BALANCA,"),
        QStringLiteral("       X.INDICE,"),
        QStringLiteral("       PB.PADRAO,"),
        QStringLiteral("       P.CODIGO_EMPRESA,"),
        QStringLiteral("       B.NOME_MODELO_BALANCA"),
        QStringLiteral("  FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM PB,"),
        QStringLiteral("       ZEFRA_PCP.BALANCA B,"),
        QStringLiteral("       ZEFRA_PCP.PARAMETRO_BALANCA P,"),
        QStringLiteral("       (SELECT ROWNUM -1 INDICE, C.CONEXAO"),
        QStringLiteral(
            "          FROM (SELECT NVL(I.PORTA, I.IP || DECODE(I.IP_PORTA, NULL, NULL, ':' || I.IP_PORTA)) CONEXAO"),
        QStringLiteral("                  FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM I,"),
        QStringLiteral("                       ZEFRA_PCP.PARAMETRO_BALANCA PI"),
        QStringLiteral("                 WHERE I.ID_PARAMETRO_BALANCA = PI.ID_PARAMETRO_BALANCA"),
        QStringLiteral("                   AND PI.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("                   AND PI.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral("                 GROUP BY I.PORTA, I.IP_PORTA, I.IP"),
        QStringLiteral("                 ORDER BY I.PORTA, I.IP_PORTA, I.IP) C) X"),
        QStringLiteral(" WHERE PB.ID_BALANCA = B.ID_BALANCA"),
        QStringLiteral("   AND PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral(
            "   AND NVL(PB.PORTA, PB.IP || DECODE(PB.IP_PORTA, NULL, NULL, ':' || PB.IP_PORTA)) = X.CONEXAO"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral(" ORDER BY PB.PADRAO DESC"),
    });
    // Both parameter names occur twice in the text, in the numbering subquery and in the outer
    // conditions. The two places must keep the same filter, or INDICE would count connections of
    // another company or station. ROWNUM is taken outside the sorted, grouped subquery, so it
    // numbers distinct connections in their final order. With two scales on COM1, one on COM2 and
    // one reached by IP, COM1 gets 0 for both its scales, COM2 gets 1 and the IP connection 2,
    // because Oracle sorts the null PORTA last.
    qryBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    // A filled PORTA wins over the IP when the connection text is built, and the IP port is
    // appended after a colon only when there is one. The same expression stands in the subquery
    // and in the join, and both must change together or the scales stop matching their INDICE. A
    // scale with PORTA, IP and IP_PORTA all null has a null connection, which equals nothing, so
    // it is not returned.
    qryBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setDataType(db::ParamType::Text);

    // The join to the company table is an inner one, needed for sif. The result is therefore empty
    // both when the company has no label number parameters and when it has no company row. Since
    // p.* is selected, a column added to the parameter table appears in the result without a
    // change here.
    Q_ParametroNumeroEtiqueta.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ p.*, e.sif, p.imprime_empresa"),
        QStringLiteral("  from zefra_pcp.parametro_numero_etiqueta p,"),
        QStringLiteral("       zefra_fis.empresa e"),
        QStringLiteral(" where p.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and e.codigo_empresa = p.codigo_empresa"),
    });
    Q_ParametroNumeroEtiqueta.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);

    // The product being weighed with its order item (when the product has one in the order),
    // kept only for the line's origin. LIMITE_PESO is the weight under which the scale counts
    // as unloaded: 10 % of the gross weight on meat-on-the-bone lines, the item's minimum or
    // its packaging variation below the gross weight, 30 % of it without an item.
    Q_DetalhesProduto.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ DISTINCT"),
        QStringLiteral("       P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, P.CODIGO_BARRA, P.ID_EMBALAGEM,"),
        QStringLiteral("       P.PERMITE_PESO_PADRAO, P.TIPO_PESO_PADRAO,"),
        QStringLiteral("       NVL(P.QUANTIDADE_EMBALAGEM,0) QUANTIDADE_EMBALAGEM,"),
        QStringLiteral("       NVL(P.EMBALAGEM_INDIVIDUAL,0) EMBALAGEM_INDIVIDUAL,"),
        QStringLiteral("       NVL(P.EMBALAGEM_COLETIVA,0) EMBALAGEM_COLETIVA,"),
        QStringLiteral("       P.ESPECIE_VOLUME,"),
        QStringLiteral("       NVL(P.PESO_LIQUIDO,0) PESO_LIQUIDO,"),
        QStringLiteral("       NVL(P.PESO_BRUTO,0) PESO_BRUTO,"),
        QStringLiteral("       P.TIPO_CLASSIFICACAO, P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA, P.TARA_CARRETILHA,"),
        QStringLiteral(
            "       P.VALIDA_PRODUCAO_PESO_PADRAO, P.VARIACAO_PESO_PADRAO_MINIMO, P.VARIACAO_PESO_PADRAO_MAXIMO,"),
        QStringLiteral("       M.ID_LAYOUT_EXP,"),
        QStringLiteral("       L.ORIGEM,"),
        QStringLiteral("       LE.ATIVO,"),
        QStringLiteral("       OP.ID_TABELA_PCP, OP.ID_ITEM_TABELA_PCP, OP.ID_ORDEM_VENDA, OP.SEQUENCIAL_PEDIDO,"),
        QStringLiteral("       OP.DATA_PRODUCAO, OP.OPERACAO,"),
        QStringLiteral("       NVL(OP.QTD_MINIMA_PECAS,0) QTD_MINIMA_PECAS,"),
        QStringLiteral("       NVL(OP.QTD_MAXIMA_PECAS,0) QTD_MAXIMA_PECAS,"),
        QStringLiteral("       OP.QUANTIDADE_PRODUZIR,"),
        QStringLiteral("       NVL(OP.DIAS_VALIDADE, P.DIAS_VALIDADE) DIAS_VALIDADE,"),
        QStringLiteral("       NVL(OP.TIPO_UNIDADE_MEDIDA,'U') TIPO_UNIDADE_MEDIDA,"),
        QStringLiteral("       NVL(OP.LIMITE_MINIMO_PESO,0) LIMITE_MINIMO_PESO,"),
        QStringLiteral("       NVL(OP.LIMITE_MAXIMO_PESO,0) LIMITE_MAXIMO_PESO,"),
        QStringLiteral("       OP.NUMERO_LOTE, OP.OPERACAO_LOTE, OP.ID_PARAMETRO_LOTE,"),
        QStringLiteral("       NVL(OP.TARA_ORDEM_PRODUCAO,0) TARA_ORDEM_PRODUCAO,"),
        QStringLiteral("       NVL(OP.ID_IDIOMA, LE.ID_IDIOMA) ID_IDIOMA,"),
        QStringLiteral("       OP.DATA_ETIQUETA,"),
        QStringLiteral("       NVL(OP.IMPRIME_VALIDADE,1) IMPRIME_VALIDADE,"),
        QStringLiteral("       OP.TARA_EMBALAGEM TARA_EMBALAGEM_ORDEM,"),
        QStringLiteral("       OP.DATA_ABATE, OP.DIAS_CONGELAMENTO, OP.SEXO,"),
        QStringLiteral("       NVL(OP.LOTE_ABATE_ETIQUETA,0) LOTE_ABATE_ETIQUETA,"),
        QStringLiteral("       DECODE(NVL(P.CALCULA_VALIDADE_SOBRE,'E'), 'E', OP.DATA_ETIQUETA, OP.DATA_ABATE)"),
        QStringLiteral("         + NVL(OP.DIAS_VALIDADE, P.DIAS_VALIDADE) DATA_VALIDADE,"),
        QStringLiteral("       DECODE(NVL(P.PESO_BRUTO,0), 0, 0,"),
        QStringLiteral("              DECODE(NVL(OP.ORIGEM, L.ORIGEM), 'T', P.PESO_BRUTO - (P.PESO_BRUTO * 0.9),"),
        QStringLiteral("                     DECODE(OP.ID_ITEM_TABELA_PCP, NULL, P.PESO_BRUTO - (P.PESO_BRUTO * 0.7),"),
        QStringLiteral("                            NVL(OP.LIMITE_MINIMO_PESO,"),
        QStringLiteral(
            "                                P.PESO_BRUTO - (P.PESO_BRUTO * OP.PERCENTUAL_VARIACAO_EMBALAGEM / 100)))))"),
        QStringLiteral("         LIMITE_PESO,"),
        QStringLiteral(
            "       DECODE(OP.OPERACAO, 'P', DECODE(NVL(P.EXIGE_ETIQUETA_INTERNA,0) + NVL(OP.EXIGE_ETIQUETA_INTERNA,0),"),
        QStringLiteral("                                       0, 0, 1), 0) EXIGE_ETIQUETA_INTERNA,"),
        QStringLiteral("       (SELECT MAX(NVL(R.RETORNO_MP_ETIQUETA_POR_PECA,0))"),
        QStringLiteral("          FROM ZEFRA_PCP.PARAMETROS_PRODUTO_RETORNO R"),
        QStringLiteral("         WHERE R.CODIGO_EMPRESA = OP.CODIGO_EMPRESA"),
        QStringLiteral("           AND R.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO) RETORNO_MP_ETIQUETA_POR_PECA"),
        QStringLiteral("  FROM ZEFRA_VEN.PRODUTO P,"),
        QStringLiteral("       ZEFRA_VEN.LINHA L,"),
        QStringLiteral("       ZEFRA_MAT.MATERIAL M,"),
        QStringLiteral("       ZEFRA_VEN.LAYOUT_EXP LE,"),
        QStringLiteral("       (SELECT I.SEQUENCIAL_PRODUTO, T.ID_TABELA_PCP, I.ID_ITEM_TABELA_PCP, T.CODIGO_EMPRESA,"),
        QStringLiteral("               NVL(T.ID_ORDEM_VENDA, I.ID_ORDEM_VENDA) ID_ORDEM_VENDA, I.SEQUENCIAL_PEDIDO,"),
        QStringLiteral("               I.DATA_PRODUCAO, T.OPERACAO, T.ORIGEM, I.QTD_MINIMA_PECAS, I.QTD_MAXIMA_PECAS,"),
        QStringLiteral(
            "               I.QUANTIDADE_PRODUZIR + (I.QUANTIDADE_PRODUZIR * NVL(I.TOLERANCIA,0) / 100) QUANTIDADE_PRODUZIR,"),
        QStringLiteral(
            "               I.DIAS_VALIDADE, I.TIPO_UNIDADE_MEDIDA, I.LIMITE_MINIMO_PESO, I.LIMITE_MAXIMO_PESO,"),
        QStringLiteral(
            "               I.PERCENTUAL_VARIACAO_EMBALAGEM, PL.NUMERO_LOTE, PL.OPERACAO_LOTE, I.ID_PARAMETRO_LOTE,"),
        QStringLiteral(
            "               I.TARA_ORDEM_PRODUCAO, I.ID_IDIOMA, I.DATA_ETIQUETA, I.IMPRIME_VALIDADE, I.TARA_EMBALAGEM,"),
        QStringLiteral(
            "               I.DATA_ABATE, I.DIAS_CONGELAMENTO, I.SEXO, T.LOTE_ABATE_ETIQUETA, DA.EXIGE_ETIQUETA_INTERNA"),
        QStringLiteral("          FROM ZEFRA_PCP.ITEM_TABELA_PCP I,"),
        QStringLiteral("               ZEFRA_PCP.TABELA_PCP T,"),
        QStringLiteral("               ZEFRA_PCP.PARAMETRO_LOTE PL,"),
        QStringLiteral("               ZEFRA_VEN.ORDEM_VENDA OV,"),
        QStringLiteral("               ZEFRA_PEC.DESTINO_ABATE DA"),
        QStringLiteral("         WHERE I.ID_TABELA_PCP = T.ID_TABELA_PCP"),
        QStringLiteral("           AND I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"),
        QStringLiteral("           AND T.ID_TABELA_PCP = :ORDEM_PRODUCAO"),
        QStringLiteral("           AND PL.ID_PARAMETRO_LOTE(+) = I.ID_PARAMETRO_LOTE"),
        QStringLiteral("           AND OV.ID_ORDEM_VENDA(+) = I.ID_ORDEM_VENDA"),
        QStringLiteral("           AND DA.ID_DESTINO_ABATE(+) = OV.ID_DESTINO_ABATE) OP"),
        QStringLiteral(" WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
        QStringLiteral("   AND L.SEQUENCIAL_LINHA = P.SEQUENCIAL_LINHA"),
        QStringLiteral("   AND M.CODIGO_MATERIAL = P.CODIGO_MATERIAL"),
        QStringLiteral("   AND LE.ID_LAYOUT_EXP(+) = M.ID_LAYOUT_EXP"),
        QStringLiteral("   AND OP.SEQUENCIAL_PRODUTO(+) = P.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND NVL(OP.ORIGEM, L.ORIGEM) = :ORIGEM"),
    });
    // The order side is an outer-joined subquery that needs this order and the item below to match
    // together. If either is null, or the item belongs to another order or product, the product's
    // row can still come back, with the OP columns null or at their NVL defaults:
    // TIPO_UNIDADE_MEDIDA 'U', IMPRIME_VALIDADE 1, limits 0. A null ID_ITEM_TABELA_PCP in the
    // result is thus the sign that the product was read without an order item.
    Q_DetalhesProduto.paramByName(QStringLiteral("ORDEM_PRODUCAO")).setDataType(db::ParamType::Float);
    // QUANTIDADE_PRODUZIR already includes the item's tolerance: 1000 with a TOLERANCIA of 5 comes
    // back as 1050, so adding the tolerance again would count it twice. DATA_VALIDADE adds the
    // validity days, the item's before the product's, to the label date when
    // CALCULA_VALIDADE_SOBRE is null or 'E', and to the slaughter date otherwise. Both dates come
    // from the item, so without one DATA_VALIDADE is null.
    Q_DetalhesProduto.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setDataType(db::ParamType::Float);
    // LIMITE_PESO for a PESO_BRUTO of 20: origin 'T' gives 20 - 18 = 2, whatever the item says;
    // another origin without an item gives 20 - 14 = 6; an item with a minimum of 18 gives 18; an
    // item without a minimum and with a packaging variation of 5 gives 20 - 1 = 19. A null or zero
    // gross weight gives 0 before any other case is looked at, and an item with neither minimum
    // nor variation gives null.
    Q_DetalhesProduto.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);
    // The order's origin is compared first and the line's only when there is no order origin, so
    // an order can bring in a product whose own line has another origin. With no match the whole
    // result is empty, even though the product code exists. EXIGE_ETIQUETA_INTERNA is 1 only for
    // an order with operation 'P' where the product's flag or that of the slaughter destination is
    // set; without an order it is 0.
    Q_DetalhesProduto.paramByName(QStringLiteral("ORIGEM")).setDataType(db::ParamType::Text);
    // The lot's operation is returned as operacao_lote, the same name that Q_DetalhesProduto uses
    // for it, and not as operacao. The lot searches below return it under yet another name, so a
    // field name can't be carried over from one query to the other.
    Q_ParametroLote.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ t.id_parametro_lote,"),
        QStringLiteral("       t.descricao,"),
        QStringLiteral("       t.valida_peso,"),
        QStringLiteral("       t.operacao operacao_lote,"),
        QStringLiteral("       t.amostra,"),
        QStringLiteral("       t.valida_qtde_peca,"),
        QStringLiteral("       t.sobra_producao,"),
        QStringLiteral("       t.retorno_materia_prima"),
        QStringLiteral("  from zefra_pcp.parametro_lote t"),
        QStringLiteral(" where t.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and t.numero_lote = :numero_lote"),
    });
    Q_ParametroLote.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);
    // The lot is looked up by the number the user sees, not by id_parametro_lote, so the company
    // has to be part of the key. This query doesn't check whether the user may use the lot; only
    // the two searches below join the user table.
    Q_ParametroLote.paramByName(QStringLiteral("numero_lote")).setDataType(db::ParamType::Float);

    // The lots the database user may box under for the screen's origin and operation.
    Q_BuscaLote.setSql(QStringList{
        QString::fromUtf8("select /*PRG# 4902*/ t.Numero_Lote \"Número do Lote\","),
        QString::fromUtf8("       t.DESCRICAO \"Descrição\","),
        QString::fromUtf8("       t.Operacao \"Operação\","),
        QStringLiteral("       t.id_parametro_lote"),
        QStringLiteral("  from zefra_pcp.parametro_lote t,"),
        QStringLiteral("       zefra_pcp.parametro_lote_usuario u"),
        QStringLiteral(" where t.id_parametro_lote = u.id_parametro_lote"),
        QStringLiteral("   and T.CODIGO_EMPRESA = :codigo_empresa"),
        QStringLiteral("   and t.Origem = :origem"),
        QStringLiteral("   and t.operacao = :operacao"),
        QStringLiteral("   and u.usuario LIKE :username"),
    });
    // The lot of one order item, whatever its operation.
    Q_BuscaLoteOP.setSql(QStringList{
        QString::fromUtf8("select /*PRG# 4902*/ t.Numero_Lote \"Número do Lote\","),
        QString::fromUtf8("       t.DESCRICAO \"Descrição\","),
        QString::fromUtf8("       t.Operacao \"Operação\","),
        QStringLiteral("       t.id_parametro_lote"),
        QStringLiteral("  from zefra_ven.produto p,"),
        QStringLiteral("       zefra_pcp.item_tabela_pcp i,"),
        QStringLiteral("       zefra_pcp.parametro_lote t,"),
        QStringLiteral("       zefra_pcp.parametro_lote_usuario u"),
        QStringLiteral(" where p.sequencial_produto = i.sequencial_produto"),
        QStringLiteral("   and i.id_parametro_lote = t.id_parametro_lote"),
        QStringLiteral("   and t.id_parametro_lote = u.id_parametro_lote"),
        QStringLiteral("   and t.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and t.Origem = :origem"),
        QStringLiteral("   and i.id_item_tabela_pcp = :id_item_tabela_pcp"),
        QStringLiteral("   and i.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   and u.usuario LIKE :username"),
    });
}

// Reads one lot's rules into Q_ParametroLote. An unknown number is not an error here: the query
// ends up open and empty, so the caller has to test for that before it relies on a field.
void TConsultasImpressaoEtiquetas::AbreParametroLote(double codigoEmpresa, double numeroLote)
{
    // Closing first makes the open below run with the new values, instead of leaving the rows of
    // the previous lot in place. The other opening methods keep the same order.
    Q_ParametroLote.close();
    Q_ParametroLote.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_ParametroLote.paramByName(QStringLiteral("numero_lote")).setAsFloat(numeroLote);
    Q_ParametroLote.open();
}

// Loads the company's parameters into Q_Parametros. As the row also carries hora_transacao, a
// caller that needs the current time has to call this again rather than read the field of an
// earlier open.
void TConsultasImpressaoEtiquetas::AbreParametros(double codigoEmpresa)
{
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_Parametros.open();
}

// Loads the scales set up for one company and station into qryBalanca. The station name is
// compared exactly, upper and lower case included, so a name spelled differently gives an empty
// list. INDICE is numbered anew on each open, so a value kept from an earlier call may point to
// another port once the station's scales have changed.
void TConsultasImpressaoEtiquetas::AbreBalancas(double codigoEmpresa, const QString& estacao)
{
    qryBalanca.close();
    qryBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    qryBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
    qryBalanca.open();
}

// Loads the label number parameters, with the company's sif, into Q_ParametroNumeroEtiqueta; the
// row of a company opened before is discarded.
void TConsultasImpressaoEtiquetas::AbreParametroNumeroEtiqueta(double codigoEmpresa)
{
    Q_ParametroNumeroEtiqueta.close();
    Q_ParametroNumeroEtiqueta.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_ParametroNumeroEtiqueta.open();
}

// Gives one of three answers: an invalid QVariant when no employee has this user name, 0 when the
// employee's setting is null, and otherwise the stored number. An invalid QVariant also converts
// to 0, so a caller that must tell "no employee" from "not allowed" has to test isValid() before
// converting. The name is compared in upper case on both sides, so its spelling in the login
// doesn't matter. If several rows match, the first one returned decides.
QVariant TConsultasImpressaoEtiquetas::UtilizaPesoPadrao(const QString& usuario)
{
    // A local query keeps this lookup apart from the members, so it can run while their rows are
    // in use.
    db::Query q;
    q.setSql(QStringList{QStringLiteral("SELECT /*PRG# 4902*/ UTILIZA_PESO_PADRAO FROM ZEFRA_RH.FUNCIONARIO"),
                         QStringLiteral("WHERE UPPER(USERNAME) = UPPER(:USERNAME)")});
    q.paramByName(QStringLiteral("USERNAME")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("USERNAME")).setAsString(usuario);
    q.open();
    if (q.isEmpty())
        return {};
    // A row with a null value is a row all the same: it hides the check box.
    return q.fieldByName(QStringLiteral("UTILIZA_PESO_PADRAO")).isNull()
        ? QVariant(0)
        : QVariant(q.fieldByName(QStringLiteral("UTILIZA_PESO_PADRAO")).asFloat());
}

// Tells whether any product is assigned to the station, following the chain from the station's
// scale setup to its line terminals and on to their products. Only terminals of tipo 'S' count, so
// a station whose products hang on other types gives false, just like an unknown station. There is
// no company filter, unlike in the scale list: a station of the same name in any company is
// enough. The name must match exactly, case included.
bool TConsultasImpressaoEtiquetas::EstacaoTemProdutos(const QString& estacao)
{
    db::Query q;
    q.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ 1"),
        QStringLiteral("  from zefra_pcp.linha_proc_terminal_produto ltp,"),
        QStringLiteral("       zefra_pcp.linha_producao_proc_terminal lt,"),
        QStringLiteral("       zefra_pcp.parametro_balanca p"),
        QStringLiteral(" where ltp.id_linha_producao_proc_term = lt.id_linha_producao_proc_term"),
        QStringLiteral("   and lt.id_parametro_balanca = p.id_parametro_balanca"),
        QStringLiteral("   and lt.tipo = 'S'"),
        QStringLiteral("   and p.estacao = :nome_computador"),
    });
    q.paramByName(QStringLiteral("nome_computador")).setDataType(db::ParamType::Text);
    q.paramByName(QStringLiteral("nome_computador")).setAsString(estacao);
    q.open();
    // Only the presence of a row counts: one assigned product or thirty give the same true, which
    // is why the query selects a constant instead of columns.
    return !q.isEmpty();
}
