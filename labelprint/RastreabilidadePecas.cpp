/*
 * Reads, for one item of a production order and one product, how many pieces came in, how many
 * already went out in boxes and how many remain. The constructor prepares the query once;
 * AbreRastreabilidade then reruns it with new values, and the caller reads the figures from
 * Q_Rastreabilidade. What went out has three parts: the product's own boxes, those of the other
 * products in its group, and those linked through compositions. A failed read is logged and
 * reported as false instead of being thrown.
 */
#include "labelprint/RastreabilidadePecas.h"

#include "frame/EventGuard.h"

#include <QDebug>

namespace {

// Pieces are whole: a share of a piece counts as one (rounded up by adding 0.49999).
const QStringList kSql{
    QStringLiteral("SELECT /*PRG# 4902*/ X.QUANTIDADE_PC_SAIDA_PRODUTO,"),
    QStringLiteral("       ROUND(X.PC_GRUPO, 2) + X.QUANTIDADE_PC_COMPOSICAO QUANTIDADE_PC_SAIDA_GRUPO,"),
    QStringLiteral("       X.QUANTIDADE_PC_COMPOSICAO,"),
    QStringLiteral("       X.PC_ENTRADA QUANTIDADE_CABECA_ENTRADA,"),
    QStringLiteral("       X.PC_ENTRADA QUANTIDADE_PC_ENTRADA_CONV,"),
    QStringLiteral(
        "       ROUND(X.PC_ENTRADA - (X.QUANTIDADE_PC_SAIDA_PRODUTO + X.PC_GRUPO + X.QUANTIDADE_PC_COMPOSICAO), 2)"),
    QStringLiteral("         QUANTIDADE_PC_RESTANTE"),
    QStringLiteral("  FROM (SELECT"),
    // The product's own boxes on the order.
    QStringLiteral("        ROUND(NVL((SELECT SUM(L.QUANTIDADE) FROM ZEFRA_PCP.LOTE_ENTRADA L"),
    QStringLiteral("                    WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
    QStringLiteral("                      AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
    QStringLiteral("                      AND L.PRODUCAO = 1), 0)"),
    QStringLiteral("              / I.FATOR_RASTREABILIDADE_DESOSSA + 0.49999) QUANTIDADE_PC_SAIDA_PRODUTO,"),
    // The other products of its group, each box by its own item's factor.
    QStringLiteral(
        "        ROUND(NVL((SELECT SUM(L.QUANTIDADE / DECODE(NVL(II.FATOR_RASTREABILIDADE_DESOSSA, 0), 0, 1,"),
    QStringLiteral("                                                   II.FATOR_RASTREABILIDADE_DESOSSA))"),
    QStringLiteral(
        "                     FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_VEN.PRODUTO PR, ZEFRA_PCP.ITEM_TABELA_PCP II"),
    QStringLiteral("                    WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
    QStringLiteral("                      AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"),
    QStringLiteral("                      AND PR.ID_GRUPO = P.ID_GRUPO"),
    QStringLiteral("                      AND PR.SEQUENCIAL_PRODUTO <> P.SEQUENCIAL_PRODUTO"),
    QStringLiteral(
        "                      AND II.ID_ITEM_TABELA_PCP (+) = L.ID_ITEM_TABELA_PCP), 0) + 0.49999) PC_GRUPO,"),
    // Compositions: the largest product total of a group made of this product, and the boxes of
    // the products that this product's group is made of.
    QStringLiteral("        ROUND((NVL((SELECT MAX(C.QUANTIDADE)"),
    QStringLiteral("                      FROM (SELECT SUM(L.QUANTIDADE) QUANTIDADE"),
    QStringLiteral("                              FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_VEN.PRODUTO PR,"),
    QStringLiteral("                                   ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO F"),
    QStringLiteral("                             WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
    QStringLiteral("                               AND PR.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO"),
    QStringLiteral("                               AND F.ID_GRUPO = PR.ID_GRUPO"),
    QStringLiteral("                               AND F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
    QStringLiteral("                             GROUP BY L.SEQUENCIAL_PRODUTO) C), 0)"),
    QStringLiteral("              + NVL((SELECT SUM(L.QUANTIDADE)"),
    QStringLiteral("                       FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO F"),
    QStringLiteral("                      WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
    QStringLiteral("                        AND F.ID_GRUPO = P.ID_GRUPO"),
    QStringLiteral("                        AND F.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO), 0))"),
    QStringLiteral("              / I.FATOR_RASTREABILIDADE_DESOSSA + 0.49999) QUANTIDADE_PC_COMPOSICAO,"),
    // What entered: deboning weighings of the group's raw materials ...
    QStringLiteral("        NVL((SELECT COUNT(*)"),
    QStringLiteral("               FROM ZEFRA_PCP.ORDEM_PRODUCAO OP, ZEFRA_PEC.PESAGEM_DESOSSA PD,"),
    QStringLiteral("                    ZEFRA_PCP.GRUPO_MATERIA_PRIMA GM"),
    QStringLiteral("              WHERE OP.ID_TABELA_PCP = T.ID_TABELA_PCP"),
    QStringLiteral("                AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
    QStringLiteral("                AND LP.TIPO_PROCESSO = 'D'"),
    QStringLiteral("                AND GM.ID_GRUPO = P.ID_GRUPO"),
    QStringLiteral("                AND GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO), 0)"),
    // ... the carcasses of the order's slaughter day whose classification serves the sales
    // order's destination ...
    QStringLiteral("        + NVL((SELECT COUNT(*)"),
    QStringLiteral(
        "                 FROM ZEFRA_PEC.CARCACA_PESAGEM C, ZEFRA_PEC.LOTE_ABATE LA, ZEFRA_PEC.REGISTRO_ABATE R,"),
    QStringLiteral("                      ZEFRA_VEN.ORDEM_VENDA OV, ZEFRA_PEC.DESTINO_ABATE DA"),
    QStringLiteral("                WHERE LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE"),
    QStringLiteral("                  AND LA.DATA = T.DATA_PROGRAMACAO"),
    QStringLiteral("                  AND LA.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
    QStringLiteral("                  AND R.ID_REGISTRO_ABATE = C.ID_REGISTRO_ABATE"),
    QStringLiteral("                  AND LP.TIPO_PROCESSO = 'M'"),
    QStringLiteral("                  AND OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA"),
    QStringLiteral("                  AND DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE"),
    QStringLiteral(
        "                  AND ((DA.MODELO_RASTREABILIDADE = 'N' AND R.RESULTADO_CLASSIFICACAO IN ('EX', 'NR'))"),
    QStringLiteral(
        "                    OR (DA.MODELO_RASTREABILIDADE IN ('S', 'B') AND R.RESULTADO_CLASSIFICACAO = 'EX'))), 0)"),
    // ... and, without a sales order, the carcasses whose lot went to the home market. Each
    // carcass is tied to its destination through its lot, so it counts once.
    QStringLiteral("        + NVL((SELECT COUNT(*)"),
    QStringLiteral(
        "                 FROM ZEFRA_PEC.CARCACA_PESAGEM C, ZEFRA_PEC.LOTE_ABATE LA, ZEFRA_PEC.REGISTRO_ABATE R,"),
    QStringLiteral("                      ZEFRA_PEC.DESTINO_ABATE DA"),
    QStringLiteral("                WHERE LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE"),
    QStringLiteral("                  AND LA.DATA = T.DATA_PROGRAMACAO"),
    QStringLiteral("                  AND LA.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
    QStringLiteral("                  AND R.ID_REGISTRO_ABATE = C.ID_REGISTRO_ABATE"),
    QStringLiteral("                  AND LP.TIPO_PROCESSO = 'M'"),
    QStringLiteral("                  AND I.ID_ORDEM_VENDA IS NULL"),
    QStringLiteral("                  AND DA.ID_DESTINO_ABATE = LA.ID_DESTINO_ABATE"),
    QStringLiteral("                  AND DA.MERCADO_INTERNO = 1"),
    QStringLiteral("                  AND DA.TIPO_DESTINO = 'D'), 0) PC_ENTRADA"),
    QStringLiteral("          FROM ZEFRA_VEN.PRODUTO P, ZEFRA_PCP.ITEM_TABELA_PCP I, ZEFRA_PCP.TABELA_PCP T,"),
    QStringLiteral("               ZEFRA_PCP.LINHA_PRODUCAO LP"),
    QStringLiteral("         WHERE I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"),
    QStringLiteral("           AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    QStringLiteral("           AND T.ID_TABELA_PCP = I.ID_TABELA_PCP"),
    QStringLiteral("           AND LP.ID_LINHA_PRODUCAO (+) = T.ID_LINHA_PRODUCAO) X"),
};

} // namespace

// The SQL rounds each part up once, after summing. With a factor of 4, 9 units are 2.25 pieces,
// plus 0.49999 is 2.74999, which rounds to 3; 8 units give 2.49999 and stay 2, and no boxes stay
// 0. Boxes of other products in the group are divided by their own item's factor, with null or 0
// taken as 1: 6 units at factor 4 and 3 units without a factor make 4.5, so 5. The item's own
// factor has no such replacement and must be filled in and not zero.
TRastreabilidadePecas::TRastreabilidadePecas()
{
    // At most one of the three entry counts can be above zero, so their sum works as a choice:
    // process type 'D' counts deboning weighings, 'M' with a sales order counts carcasses by
    // classification, and 'M' without one counts those of home-market lots. An order with no line,
    // or with another type, has 0 entered. With 20 entered, 3 out for the product, 5 for its group
    // and 2 for compositions, the group's output is 7 and 10 remain.
    Q_Rastreabilidade.setSql(kSql);
    // The product is looked up by this code alone and is not joined to the item, so the caller
    // must pass a code and an item that belong together. Only the product's own boxes are limited
    // to PRODUCAO = 1; the group and composition sums take every box of the order.
    Q_Rastreabilidade.paramByName(QStringLiteral("CODIGO_PRODUTO")).setDataType(db::ParamType::Text);
    Q_Rastreabilidade.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setDataType(db::ParamType::Float);
}

// True means that the query ran, not that it found anything: an unknown item or product code opens
// with no rows, so the caller still has to check for an empty result before reading the figures.
// The figures are those of the moment of opening, and boxes made later appear only after another
// call.
bool TRastreabilidadePecas::AbreRastreabilidade(const QString& codigo_produto, double id_item_tabela_pcp)
{
    try {
        // Closed before the new values are set, so that open runs the statement again and does not
        // keep the rows of the former item.
        Q_Rastreabilidade.close();
        Q_Rastreabilidade.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(codigo_produto);
        Q_Rastreabilidade.paramByName(QStringLiteral("ID_ITEM_TABELA_PCP")).setAsFloat(id_item_tabela_pcp);
        Q_Rastreabilidade.open();
        return true;
    } catch (...) {
        // The exception text can be taken only inside the handler, where current_exception still
        // refers to the failure. The item id is logged with it so that the entry can be traced to
        // an order.
        qDebug().noquote() << "piece traceability of item" << id_item_tabela_pcp
                           << "could not be read:" << ExceptionText(std::current_exception());
        // Closing here leaves no half-opened query behind, so after false there are no rows that
        // could be taken for the figures of this item.
        Q_Rastreabilidade.close();
        return false;
    }
}
