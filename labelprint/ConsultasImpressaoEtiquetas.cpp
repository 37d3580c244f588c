#include "labelprint/ConsultasImpressaoEtiquetas.h"

TConsultasImpressaoEtiquetas::TConsultasImpressaoEtiquetas()
{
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
        QStringLiteral("          FROM (SELECT NVL(I.PORTA, I.IP || DECODE(I.IP_PORTA, NULL, NULL, ':' || I.IP_PORTA)) CONEXAO"),
        QStringLiteral("                  FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM I,"),
        QStringLiteral("                       ZEFRA_PCP.PARAMETRO_BALANCA PI"),
        QStringLiteral("                 WHERE I.ID_PARAMETRO_BALANCA = PI.ID_PARAMETRO_BALANCA"),
        QStringLiteral("                   AND PI.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("                   AND PI.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral("                 GROUP BY I.PORTA, I.IP_PORTA, I.IP"),
        QStringLiteral("                 ORDER BY I.PORTA, I.IP_PORTA, I.IP) C) X"),
        QStringLiteral(" WHERE PB.ID_BALANCA = B.ID_BALANCA"),
        QStringLiteral("   AND PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral("   AND NVL(PB.PORTA, PB.IP || DECODE(PB.IP_PORTA, NULL, NULL, ':' || PB.IP_PORTA)) = X.CONEXAO"),
        QStringLiteral("   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("   AND P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral(" ORDER BY PB.PADRAO DESC"),
    });
    qryBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    qryBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setDataType(db::ParamType::Text);

    Q_ParametroNumeroEtiqueta.setSql(QStringList{
        QStringLiteral("select /*PRG# 4902*/ p.*, e.sif, p.imprime_empresa"),
        QStringLiteral("  from zefra_pcp.parametro_numero_etiqueta p,"),
        QStringLiteral("       zefra_fis.empresa e"),
        QStringLiteral(" where p.codigo_empresa = :codigo_empresa"),
        QStringLiteral("   and e.codigo_empresa = p.codigo_empresa"),
    });
    Q_ParametroNumeroEtiqueta.paramByName(QStringLiteral("codigo_empresa")).setDataType(db::ParamType::Float);
}

void TConsultasImpressaoEtiquetas::AbreParametros(double codigoEmpresa)
{
    Q_Parametros.close();
    Q_Parametros.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_Parametros.open();
}

void TConsultasImpressaoEtiquetas::AbreBalancas(double codigoEmpresa, const QString& estacao)
{
    qryBalanca.close();
    qryBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigoEmpresa);
    qryBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(estacao);
    qryBalanca.open();
}

void TConsultasImpressaoEtiquetas::AbreParametroNumeroEtiqueta(double codigoEmpresa)
{
    Q_ParametroNumeroEtiqueta.close();
    Q_ParametroNumeroEtiqueta.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    Q_ParametroNumeroEtiqueta.open();
}

QVariant TConsultasImpressaoEtiquetas::UtilizaPesoPadrao(const QString& usuario)
{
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
    return !q.isEmpty();
}
