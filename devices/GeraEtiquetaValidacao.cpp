/*
 * Decides whether a label may go on, and reports the outcome only through the flag validouEtq on
 * the caller's object. ValidarDadosEtiqueta builds a short-lived checker over that object and its
 * label data, and executar picks the checks from the label's flags, process origin and screen
 * operation. No check raises the flag again, so it has to be true on entry or every check is
 * skipped. How a failing query counts differs by check: some refuse the label, others let it pass.
 * The checks mostly read, but the one for generic orders can also set the order's item to
 * concluded.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "devices/U_RastreioOrigem.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/QueryTableModel.h"

#include <functional>

// The checks of a label before anything of it is written: the production order and its item,
// the product's limits, the dates and the raw material that entered the order. They run in a
// fixed order while the label is valid, so the operator sees at most one refusal.

using namespace geraetiqueta;

// Lives for one validation run and owns nothing: it keeps references to the caller and its label,
// so it must not outlive them. Checks return no result; they call recusar or leave the flag as it
// is.
class TValidacaoEtiqueta {
public:
    // The member e is an alias of w.etiqueta, not a copy, so the checks see the label's current
    // values. It is built from the constructor's parameter w, which hides the member of the same
    // name here.
    TValidacaoEtiqueta(TGeraEtiquetaTesteira& w)
        : w(w)
        , e(w.etiqueta)
    {
    }

    void executar();

private:
    // Reads the caller's flag afresh at each call, which is how a refusal deep inside one check
    // stops the ones after it.
    bool valida() const { return w.validouEtq; }
    void recusar(const QString& texto, int fonte)
    {
        // The flag falls before the message is shown, so the label stays refused even if showing
        // the message throws, also inside ignorandoErros, which would swallow that exception.
        w.validouEtq = false;
        w.Mensagem(texto, fonte);
    }
    // A refusal without a message.
    void recusarEmSilencio() { w.validouEtq = false; }

    // The two overloads split by source: computed doubles go through the caller's number format,
    // while label keys held as QVariant go through its text conversion.
    QString numero(double v) const { return w.formatos_.formatFloat(v); }
    QString numero(const QVariant& v) const { return w.texto(v); }
    // An invalid date gives an empty text here, so a message built from one shows empty
    // parentheses.
    QString data(const QDateTime& d) const { return d.date().toString(QStringLiteral("dd/MM/yyyy")); }
    QString fixo(double v, int decimais) const { return ui::FormatFixed(v, decimais, w.formatos_.decimalSeparator); }
    // The weight this label takes from the order: the whole return for a raw-material return.
    double pesoDaEtiqueta() const { return e.etiquetaRetornoMateriaPrima ? e.pesoRetornoMateriaPrima : e.pesoLiquido; }
    // Origin and operation codes are compared exactly, with case, so "d" would not count as "D".
    bool origem(const char* tipo) const { return e.origemProcessoLinha == QLatin1String(tipo); }
    bool operacao(const char* tipo) const { return e.operacaoProcessoTela == QLatin1String(tipo); }

    // Binds a label key as a floating-point parameter, with its type stated explicitly because the
    // key arrives as a QVariant. The value passes through dadoOuNulo first, so callers hand over
    // the raw label field without testing it.
    static void numerico(db::Query& q, const char* nome, const QVariant& valor)
    {
        db::Param& p = q.paramByName(QLatin1String(nome));
        p.setDataType(db::ParamType::Float);
        p.setValue(dadoOuNulo(valor));
    }
    // A check whose query may fail: its failure lets the label pass.
    void ignorandoErros(const char* nome, const std::function<void()>& verificacao)
    {
        // Only the exception is dropped, not what the check did before it: a refusal already made
        // when the query fails stays in force. Exceptions not derived from std::exception still
        // reach the caller.
        try {
            verificacao();
        } catch (const std::exception& erro) {
            qCDebug(lcEtiqueta) << "check" << nome << "passed on a failing query:" << textoErro(erro);
        }
    }

    void pecasRastreabilidade();
    void codigoFabricaLinhaTendal();
    void ordemELote();
    void situacaoItem();
    void ordemGenerica();
    void idiomaProduto();
    void diasEstoque();
    void ordemIniciada();
    void parametroRendimento();
    void rastreioOrigem();
    void saldoRetorno();

    TGeraEtiquetaTesteira& w;
    TEtiqueta& e;
    // Server time read once at the start of executar, so the expiry check and the stock-days check
    // measure against the same instant even if the run crosses midnight.
    QDateTime agora;
};

// Entry point for the rest of the class. The checker is a temporary that is gone when the call
// ends, so callers read the outcome from validouEtq.
void TGeraEtiquetaTesteira::ValidarDadosEtiqueta()
{
    TValidacaoEtiqueta(*this).executar();
}

// Each step tests valida() again because the step before may have cleared the flag. A new check
// belongs behind the same test, otherwise the operator could get a second message for one label.
void TValidacaoEtiqueta::executar()
{
    // Read outside any try block: if the server time cannot be had, the exception goes to the
    // caller and no check has run yet.
    agora = DataHoraServidor();
    if (valida() && e.validaPcPrdRastreabilidade)
        pecasRastreabilidade();
    // Origin "T" gets this single check in place of ordemELote, so the lot, piece, weight and
    // item-status rules do not apply to it.
    if (valida() && origem("T"))
        codigoFabricaLinhaTendal();
    // Skipping this for "RE" and "RP" also skips what ordemELote calls in turn: item status,
    // generic order, product language and the weight range.
    if (valida() && !origem("T") && !operacao("RE") && !operacao("RP"))
        ordemELote();
    if (valida() && e.validarDataValidade)
        diasEstoque();
    // A date that was never set is the calendar's day zero, long past.
    const QDateTime validade = e.dataValidade.isValid() ? e.dataValidade : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // The comparison includes the time of day, and an expiry equal to the server time still
    // passes. An unset expiry date was replaced above, so it is refused here and the message shows
    // 30/12/1899.
    if (valida() && validade < agora)
        recusar(QStringLiteral("Data de Validade(") + data(validade) + QStringLiteral(") inválida!!"), 20);
    // With yield control on, origin "D" needs a started order, except for operation "RE". The
    // yield parameter check below has no such exception, but asks for producao to be 1.
    if (valida() && e.utilizaRendimento && origem("D") && !operacao("RE"))
        ordemIniciada();
    if (valida() && e.utilizaRendimento && origem("D") && e.producao == 1)
        parametroRendimento();
    if (valida() && dado(e.idRastreioOrigem))
        rastreioOrigem();
    // Returns need a started order whatever the origin or yield setting. A return that already
    // passed this check above simply asks the database again.
    if (valida() && e.etiquetaRetornoMateriaPrima)
        ordemIniciada();
    // Comes after the started-order check, so an order that is not started is reported as such and
    // not as a missing balance.
    if (valida() && e.etiquetaRetornoMateriaPrima)
        saldoRetorno();
}

// Pieces still allowed by the raw material that entered the order: the heads that entered,
// converted by the item's factor, less what the order's boxes of this product, of its group
// and of its compositions already took.
void TValidacaoEtiqueta::pecasRastreabilidade()
{
    double restante = 0;
    // Does not use ignorandoErros on purpose of its result: without a count there is nothing to
    // compare with, so a failing query refuses the label instead of letting it pass.
    try {
        db::Query q(w.dataBaseNameThread);
        // Example: 40 heads entered and the item's factor is 2, so 80 pieces are possible. This
        // product's boxes took 30. Another product of the group took 20 at factor 4, which is 5
        // heads, or 10 pieces at this item's factor. Compositions took 6. The remainder is 80 - 30
        // - 10 - 6 = 34. A box whose item has a null or zero factor counts with its plain
        // quantity, which also avoids a division by zero. The line is outer-joined, so an order
        // without one still gives a row, with no heads entered.
        q.setSql(QStringList{
            // Pieces that entered the order, converted by the item's factor, less those its boxes
            // took, in one level: a column of a derived table that the remainder reads again is
            // counted again, and these counts read thousands of boxes.
            QStringLiteral("SELECT /*PRG# 8214*/"),
            QStringLiteral("       ROUND("),
            // Heads that entered: deboning weighings of the group's raw materials and of no
            // group's, carcasses for the item's sales order, carcasses for the home market.
            QStringLiteral(
                "        (NVL((SELECT COUNT(*) FROM ZEFRA_PCP.ORDEM_PRODUCAO OP, ZEFRA_PEC.PESAGEM_DESOSSA PD,"),
            QStringLiteral("                     ZEFRA_PCP.GRUPO_MATERIA_PRIMA GM"),
            QStringLiteral(
                "               WHERE OP.ID_TABELA_PCP = T.ID_TABELA_PCP AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
            QStringLiteral("                 AND LP.TIPO_PROCESSO = 'D'"),
            QStringLiteral(
                "                 AND GM.ID_GRUPO = P.ID_GRUPO AND GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO), 0)"),
            QStringLiteral(
                "       + NVL((SELECT COUNT(*) FROM ZEFRA_PCP.ORDEM_PRODUCAO OP, ZEFRA_PEC.PESAGEM_DESOSSA PD"),
            QStringLiteral(
                "               WHERE OP.ID_TABELA_PCP = T.ID_TABELA_PCP AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
            QStringLiteral("                 AND LP.TIPO_PROCESSO = 'D'"),
            QStringLiteral("                 AND NOT EXISTS (SELECT 1 FROM ZEFRA_PCP.GRUPO_MATERIA_PRIMA GM"),
            QStringLiteral(
                "                                  WHERE GM.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO)), 0)"),
            QStringLiteral("       + NVL((SELECT COUNT(*) FROM ZEFRA_PEC.CARCACA_PESAGEM C, ZEFRA_PEC.LOTE_ABATE LA,"),
            QStringLiteral(
                "                     ZEFRA_PEC.ORDEM_COMPRA_GADO O, ZEFRA_PEC.REGISTRO_ABATE R, ZEFRA_VEN.ORDEM_VENDA OV,"),
            QStringLiteral("                     ZEFRA_PEC.DESTINO_ABATE DA"),
            QStringLiteral(
                "               WHERE LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE AND O.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO"),
            QStringLiteral(
                "                 AND O.DATA_ABATE = T.DATA_PROGRAMACAO AND O.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
            QStringLiteral("                 AND R.ID_REGISTRO_ABATE = C.ID_REGISTRO_ABATE AND LP.TIPO_PROCESSO = 'M'"),
            QStringLiteral(
                "                 AND OV.ID_ORDEM_VENDA = I.ID_ORDEM_VENDA AND DA.ID_DESTINO_ABATE = OV.ID_DESTINO_ABATE"),
            QStringLiteral(
                "                 AND ((DA.MODELO_RASTREABILIDADE = 'N' AND R.RESULTADO_CLASSIFICACAO IN ('EX', 'NR'))"),
            QStringLiteral(
                "                   OR (DA.MODELO_RASTREABILIDADE IN ('S','B') AND R.RESULTADO_CLASSIFICACAO = 'EX'))), 0)"),
            QStringLiteral("       + NVL((SELECT COUNT(*) FROM ZEFRA_PEC.CARCACA_PESAGEM C, ZEFRA_PEC.LOTE_ABATE LA,"),
            QStringLiteral(
                "                     ZEFRA_PEC.ORDEM_COMPRA_GADO O, ZEFRA_PEC.REGISTRO_ABATE R, ZEFRA_PEC.DESTINO_ABATE DA"),
            QStringLiteral(
                "               WHERE LA.ID_LOTE_ABATE = C.ID_LOTE_ABATE AND O.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO"),
            QStringLiteral(
                "                 AND O.DATA_ABATE = T.DATA_PROGRAMACAO AND O.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
            QStringLiteral("                 AND R.ID_REGISTRO_ABATE = C.ID_REGISTRO_ABATE AND LP.TIPO_PROCESSO = 'M'"),
            QStringLiteral("                 AND I.ID_ORDEM_VENDA IS NULL"),
            QStringLiteral("                 AND DA.MERCADO_INTERNO = 1 AND DA.TIPO_DESTINO = 'D'), 0))"),
            QStringLiteral("        * I.FATOR_RASTREABILIDADE_DESOSSA"),
            // Taken: this product's boxes, ...
            QStringLiteral("        - (NVL((SELECT SUM(L.QUANTIDADE) FROM ZEFRA_PCP.LOTE_ENTRADA L"),
            QStringLiteral(
                "                 WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO), 0)"),
            // ... the group's other products, each box by its own item's factor (each sum goes
            // from the products it counts to their boxes in the order, so that a label reads
            // only the boxes that count, whatever else the order holds) ...
            QStringLiteral(
                "           + ROUND(NVL((SELECT SUM(NVL((SELECT SUM(DECODE(NVL(II.FATOR_RASTREABILIDADE_DESOSSA,1),0,"),
            QStringLiteral("                                               L.QUANTIDADE,"),
            QStringLiteral(
                "                                               L.QUANTIDADE/NVL(II.FATOR_RASTREABILIDADE_DESOSSA,1)))"),
            QStringLiteral(
                "                                          FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_PCP.ITEM_TABELA_PCP II"),
            QStringLiteral("                                         WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
            QStringLiteral(
                "                                           AND L.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO"),
            QStringLiteral(
                "                                           AND II.ID_ITEM_TABELA_PCP (+) = L.ID_ITEM_TABELA_PCP), 0))"),
            QStringLiteral("                        FROM ZEFRA_VEN.PRODUTO PR"),
            QStringLiteral(
                "                       WHERE PR.ID_GRUPO = P.ID_GRUPO AND PR.CODIGO_PRODUTO <> P.CODIGO_PRODUTO), 0)"),
            QStringLiteral("                 * I.FATOR_RASTREABILIDADE_DESOSSA, 2)"),
            // ... and the compositions: the largest product of a composition group of this
            // product, plus the composition products of this product's group.
            QStringLiteral("           + (NVL((SELECT MAX(NVL((SELECT SUM(L.QUANTIDADE) FROM ZEFRA_PCP.LOTE_ENTRADA L"),
            QStringLiteral("                                    WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
            QStringLiteral(
                "                                      AND L.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO), 0))"),
            QStringLiteral("                     FROM ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO F, ZEFRA_VEN.PRODUTO PR"),
            QStringLiteral(
                "                    WHERE F.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND PR.ID_GRUPO = F.ID_GRUPO), 0)"),
            QStringLiteral(
                "              + NVL((SELECT SUM(NVL((SELECT SUM(L.QUANTIDADE) FROM ZEFRA_PCP.LOTE_ENTRADA L"),
            QStringLiteral("                                      WHERE L.ID_TABELA_PCP = I.ID_TABELA_PCP"),
            QStringLiteral(
                "                                        AND L.SEQUENCIAL_PRODUTO = F.SEQUENCIAL_PRODUTO), 0))"),
            QStringLiteral("                       FROM ZEFRA_PCP.FAMILIA_COMPOSICAO_PRODUTO F"),
            QStringLiteral("                      WHERE F.ID_GRUPO = P.ID_GRUPO), 0))),"),
            QStringLiteral("        2) QUANTIDADE_PC_RESTANTE"),
            QStringLiteral("  FROM ZEFRA_VEN.PRODUTO P, ZEFRA_PCP.ITEM_TABELA_PCP I, ZEFRA_PCP.TABELA_PCP T,"),
            QStringLiteral("       ZEFRA_PCP.LINHA_PRODUCAO LP"),
            QStringLiteral(" WHERE I.ID_ITEM_TABELA_PCP = :ID_ITEM_TABELA_PCP"),
            QStringLiteral("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
            QStringLiteral("   AND T.ID_TABELA_PCP = I.ID_TABELA_PCP"),
            QStringLiteral("   AND LP.ID_LINHA_PRODUCAO (+) = T.ID_LINHA_PRODUCAO"),
        });
        // The statement does not join the item to the product, so the two keys bound here must
        // already belong together: the factor comes from the item, the group and the boxes from
        // the product.
        numerico(q, "ID_ITEM_TABELA_PCP", e.idItemTabelaPcp);
        q.paramByName(QStringLiteral("CODIGO_PRODUTO")).setAsString(e.codigoProduto);
        q.open();
        restante = q.fieldByName(QStringLiteral("QUANTIDADE_PC_RESTANTE")).asFloat();
    } catch (const std::exception& erro) {
        // Logged as a warning because the refusal that follows shows no message, so this entry is
        // where the cause can be found.
        qCWarning(lcEtiqueta) << "the traceability pieces could not be counted; the label is refused:"
                              << textoErro(erro);
        recusarEmSilencio();
        return;
    }
    // Returns true when it has refused, so the caller can stop before a second message. Using up
    // the remainder exactly is allowed: with 34 left, 34 passes and 35 is refused.
    auto excede = [&](double quantidade) {
        if (restante >= quantidade)
            return false;
        recusar(QStringLiteral("Rastreabilidade Ativada para esta OP!\r\rQuantidade de Peças informada (")
                    + numero(quantidade) + QStringLiteral(") ultrapassou a quantidade restante possível(")
                    + numero(restante) + QStringLiteral(") em Relação a Matéria Prima que Entrou na Produção!"),
                18);
        return true;
    };
    // A return has to fit twice, first by its number of labels and then, like any other label, by
    // its piece count.
    if (e.etiquetaRetornoMateriaPrima && excede(e.qtdEtiquetas))
        return;
    // The result can be ignored because excede has already cleared the flag when the quantity is
    // too large.
    excede(e.qtdPC);
}

// Needs no query: it only matters when the bar code carries the factory code, and then an empty
// code is refused with the line's id, so that the operator knows which record to complete.
void TValidacaoEtiqueta::codigoFabricaLinhaTendal()
{
    if (e.imprimeCodigoFabricaCodBar && e.codigoFabricaCodBar.isEmpty())
        recusar(QStringLiteral(
                    "É necessário parametrizar o Código de Fábrica no Cadastro de Linhas de Produção! Linha código => ")
                    + numero(e.idLinhaProducao),
                20);
}

// The checks of production labels (neither hanging-rail lines nor reprints and reprocessing).
void TValidacaoEtiqueta::ordemELote()
{
    // Searches the key's own column and returns that same column, so it is an existence test: a
    // value comes back only if the key is in the table. A failed lookup gives an empty QVariant,
    // which looks the same as a missing key.
    auto busca = [](const char* tabela, const char* campo, const QVariant& chave) {
        try {
            return BuscaValorCampo(QLatin1String(tabela), QLatin1String(campo), QLatin1String(campo), chave);
        } catch (const std::exception& erro) {
            // Counts as missing: the check refuses it below.
            qCDebug(lcEtiqueta) << "looking up" << tabela << "failed:" << textoErro(erro);
            return QVariant();
        }
    };
    // Both keys are looked up before the chain below starts, so the lot query runs even when the
    // order is missing; the chain then decides which of the two is reported.
    const QVariant ordem = busca("ZEFRA_PCP.TABELA_PCP", "ID_TABELA_PCP", e.idTabelaPcp);
    const QVariant lote = busca("ZEFRA_PCP.PARAMETRO_LOTE", "Numero_Lote", e.numeroLote);
    // The chain runs from what identifies the label to its quantities, and the first match ends
    // it, so a label without a lot and without pieces is told about the lot only. Tare, weight and
    // the two piece limits each depend on their own switch. The limits are inclusive: with 5 and
    // 10, boxes of 5 and 10 pieces pass, 4 and 11 are refused.
    if (!dado(ordem))
        recusar(QStringLiteral("Ordem de Produção não informada!\rÉ necessário Informar!"), 24);
    else if (!dado(lote))
        recusar(QStringLiteral("Informe o Lote!"), 35);
    else if (e.codigoProduto.trimmed().isEmpty())
        recusar(QStringLiteral("Informe o Produto!"), 35);
    else if (e.qtdPC == 0)
        recusar(QStringLiteral("Informe a Quantidade de Peças!"), 35);
    else if (e.validaTara && e.tara < 0)
        recusar(QStringLiteral("Tara inválida, não pode ser negativa!"), 30);
    else if (e.validaPeso && e.pesoLiquido == 0)
        recusar(QStringLiteral("Peso inválido!\rPeso 0(zerado)!"), 30);
    else if (e.validaQtdMinima && e.qtdPC < e.qtdPcMinima)
        recusar(QStringLiteral("Quantidade inferior à quantidade mínima exigida para cada caixa!\r( Mínimo: ")
                    + QString::number(e.qtdPcMinima) + QStringLiteral(" )"),
                20);
    else if (e.validaQtdMaxima && e.qtdPC > e.qtdPcMaxima)
        recusar(QStringLiteral("Quantidade superior à quantidade máxima permitida para cada caixa! ( Máximo: ")
                    + QString::number(e.qtdPcMaxima) + QStringLiteral(" )"),
                20);
    if (valida())
        situacaoItem();
    // Must stay after situacaoItem. This check may set the item to concluded, and in the other
    // order the label that closes the item could be refused because of its own update.
    if (valida() && e.OrdemProducaoGenerica)
        ordemGenerica();
    if (valida() && e.validaIdiomaProduto)
        idiomaProduto();
    // Both ends of the range are allowed: between 10 and 12 Kg, 12.000 passes and 12.001 is
    // refused. The message shows three decimals so that such small differences stay visible.
    if (valida() && e.validaPesoMinimoMaximo && (e.pesoLiquido > e.pesoMaximo || e.pesoLiquido < e.pesoMinimo))
        recusar(QStringLiteral("Peso inválido!\rDeve estar entre ") + fixo(e.pesoMinimo, 3) + QStringLiteral(" Kg e ")
                    + fixo(e.pesoMaximo, 3) + QStringLiteral(" Kg"),
                23);
}

// Refuses a paused or concluded item, and one with manually entered production. Unlike the checks
// under ignorandoErros, a database error here refuses the label and its text is shown to the
// operator; other kinds of exception go on to the caller.
void TValidacaoEtiqueta::situacaoItem()
{
    try {
        db::Query q(w.dataBaseNameThread);
        q.setSql(QStringList{QStringLiteral("SELECT /*PRG #8214*/ i.situacao, i.quantidade_produzida"),
                             QStringLiteral("  FROM zefra_pcp.item_tabela_pcp i, zefra_ven.produto p"),
                             QStringLiteral(" WHERE i.sequencial_produto = p.sequencial_produto"),
                             QStringLiteral("   AND i.id_item_tabela_pcp = :id_item_tabela_pcp"),
                             QStringLiteral("   AND p.codigo_produto = :codigo_produto")});
        numerico(q, "id_item_tabela_pcp", e.idItemTabelaPcp);
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
        q.open();
        // No row means that the item id and the product code do not match each other, or that one
        // is unknown; the label then passes this check.
        if (q.isEmpty())
            return;
        const QString situacao = q.fieldByName(QStringLiteral("situacao")).asString();
        // The produced quantity is looked at only when the item is neither paused nor concluded,
        // so the status takes precedence in the message.
        if (situacao == QLatin1String("P"))
            recusar(QStringLiteral("Item em Pausa!"), 35);
        else if (situacao == QLatin1String("C"))
            recusar(QStringLiteral("Item já concluído!"), 35);
        else if (q.fieldByName(QStringLiteral("quantidade_produzida")).asFloat() > 0)
            recusar(QStringLiteral("Operação não permitida! Já existe lançamento de produção manual para este produto ")
                        + e.codigoProduto + QStringLiteral(" e OP ") + numero(e.idTabelaPcp) + QStringLiteral(" !"),
                    18);
    } catch (const db::DatabaseError& erro) {
        recusar(erro.text(), 12);
    }
}

// A generic order's item is closed by the box that reaches its programmed quantity (with its
// tolerance); a raw-material return may not go past it.
void TValidacaoEtiqueta::ordemGenerica()
{
    // Example by weight: 1000 Kg programmed with a tolerance of 5 gives a limit of 1050. With 1040
    // Kg recorded, a label of 10 Kg reaches 1050 and leaves the item open. One of 12 Kg makes 1052
    // and closes the item.
    ignorandoErros("generic order", [this] {
        db::Query q(w.dataBaseNameThread);
        // The join needs at least one box already recorded for the item. Before that the grouping
        // yields no row, and the first label passes without being compared with the limit.
        q.setSql(QStringList{
            QStringLiteral("SELECT /*PRG #8214*/ COUNT(1) quantidade, SUM(l.peso) peso, i.situacao,"),
            QStringLiteral(
                "       i.quantidade_produzir + ((i.quantidade_produzir * nvl(i.tolerancia,0))/100) quantidade_produzir"),
            QStringLiteral("  FROM zefra_ven.produto p, zefra_pcp.lote_entrada l, zefra_pcp.item_tabela_pcp i"),
            QStringLiteral(" WHERE p.sequencial_produto = l.sequencial_produto"),
            QStringLiteral("   AND l.id_tabela_pcp = :id_tabela_pcp"),
            QStringLiteral("   AND p.codigo_produto = :codigo_produto"),
            QStringLiteral("   AND l.id_item_tabela_pcp = :id_item_tabela_pcp"),
            QStringLiteral("   AND i.id_item_tabela_pcp = :id_item_tabela_pcp"),
            QStringLiteral(" GROUP BY i.situacao, i.quantidade_produzir, i.tolerancia")});
        numerico(q, "id_tabela_pcp", e.idTabelaPcp);
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
        numerico(q, "id_item_tabela_pcp", e.idItemTabelaPcp);
        q.open();
        if (q.isEmpty() || q.fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("A"))
            return;
        // For unit "U" the total counts recorded boxes, not the pieces inside them: one more for
        // an ordinary label, or the number of labels for a return. Other units add up weight,
        // where pesoDaEtiqueta supplies the whole returned weight.
        const double total = e.unidadeMedidaProduto == QLatin1String("U")
            ? q.fieldByName(QStringLiteral("quantidade")).asFloat()
                + (e.etiquetaRetornoMateriaPrima ? e.qtdEtiquetas : 1)
            : q.fieldByName(QStringLiteral("peso")).asFloat() + pesoDaEtiqueta();
        // Reaching the limit exactly returns here, so the update below runs only when this label
        // would go past it.
        if (q.fieldByName(QStringLiteral("quantidade_produzir")).asFloat() >= total)
            return;
        db::Query fecha(w.dataBaseNameThread);
        fecha.setSql(QStringList{QStringLiteral("update /*PRG #8214*/ zefra_pcp.item_tabela_pcp"),
                                 QStringLiteral("   set situacao = 'C'"),
                                 QStringLiteral(" where id_item_tabela_pcp = :id_item_tabela_pcp"),
                                 QStringLiteral("   and sequencial_produto = :sequencial_produto")});
        numerico(fecha, "id_item_tabela_pcp", e.idItemTabelaPcp);
        fecha.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
        fecha.execSql();
        // An ordinary label stays valid even though it closed the item, so it is the last one
        // accepted. Later production labels meet status 'C' in situacaoItem.
        if (e.etiquetaRetornoMateriaPrima)
            recusar(QStringLiteral("Peso do retorno Matéria-Prima, ultrapassou o item programado na OP!"), 35);
    });
}

// Requires a description of the product in the label's language. A missing or non-numeric id, a
// missing text and a failed lookup all end in the same refusal, so the log is what tells a failed
// query apart.
void TValidacaoEtiqueta::idiomaProduto()
{
    // The condition is written by us from the language id as a number; anything else counts as
    // a language the product has no text in.
    bool numerico = false;
    // numerico turns true only if the whole value converts to a number. Without an id the
    // conversion is not tried, the flag stays false and the lookup is skipped.
    const double idioma = dado(e.idIdioma) ? e.idIdioma.toDouble(&numerico) : 0;
    QVariant descricao;
    if (numerico) {
        try {
            // The language id goes into the condition as text, not as a parameter. Printing it
            // from a double keeps it a plain number: an id of 2 becomes ID_IDIOMA = 2, with no
            // locale-dependent separators.
            descricao = BuscaValorCampo(QStringLiteral("ZEFRA_VEN.PRODUTO_PCP"), QStringLiteral("DESCRICAO"),
                                        QStringLiteral("SEQUENCIAL_PRODUTO"), e.sequencialProduto,
                                        QStringLiteral("ID_IDIOMA = ") + QString::number(idioma, 'g', 15));
        } catch (const std::exception& erro) {
            qCDebug(lcEtiqueta) << "the product's language text could not be read:" << textoErro(erro);
        }
    }
    if (!dado(descricao))
        recusar(QStringLiteral("Idioma não cadastrado para o produto selecionado!"), 20);
}

// Limits how far ahead the production date may lie, using a setting of the company that owns the
// product's warehouse. Products without such a row are not limited, and dates in the past are not
// tested here.
void TValidacaoEtiqueta::diasEstoque()
{
    ignorandoErros("stock days", [this] {
        db::Query q(w.dataBaseNameThread);
        q.setSql(QStringList{QStringLiteral("SELECT /*PRG #8214*/ NVL(dias_futuros_estoque,0) dias_futuros_estoque"),
                             QStringLiteral("  FROM zefra_ven.produto pr, zefra_mat.almoxarifado a,"),
                             QStringLiteral("       zefra_mat.parametro_materiais p"),
                             QStringLiteral(" WHERE p.codigo_empresa = a.codigo_empresa"),
                             QStringLiteral("   AND a.codigo_almoxarifado = pr.codigo_almoxarifado"),
                             QStringLiteral("   AND pr.codigo_produto = :codigo_produto")});
        q.paramByName(QStringLiteral("codigo_produto")).setAsString(e.codigoProduto);
        q.open();
        if (q.isEmpty())
            return;
        // Whole days are compared, without the time. If the server's date is the 10th and the
        // setting is 3, production on the 13th passes and on the 14th is refused. A null setting
        // counts as 0, so today is then the latest day.
        const QDate maior = agora.date().addDays(q.fieldByName(QStringLiteral("dias_futuros_estoque")).asInteger());
        if (e.dataProducao.date() > maior)
            recusar(
                QStringLiteral("Data de Produção(") + data(e.dataProducao) + QStringLiteral(") inválida!!")
                    + QStringLiteral("\r")
                    + QStringLiteral(
                        "A maior data possível setada nos parâmetros de Materiais (parâmetro \"Dias Futuro Estoque\") é ")
                    + maior.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(".") + QStringLiteral("\r")
                    + QStringLiteral("Altere o parâmetro ou modifique a data de produção na Ordem de Produção."),
                20);
    });
}

// Asks a database package function for the order's state. Selecting from dual gives one row for
// any order id, which is why no test for an empty result is needed.
void TValidacaoEtiqueta::ordemIniciada()
{
    ignorandoErros("order started", [this] {
        db::Query q(w.dataBaseNameThread);
        q.setSql(QStringList{QStringLiteral(
            "SELECT /*PRG #8214*/ substr(zefra_pcp.pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(:id_tabela_pcp),1,30) situacao FROM dual")});
        numerico(q, "id_tabela_pcp", e.idTabelaPcp);
        q.open();
        // Any text other than exactly "Iniciada" refuses the label, so a change in the wording or
        // case of the function's result would stop these labels.
        if (q.fieldByName(QStringLiteral("situacao")).asString() != QLatin1String("Iniciada"))
            recusar(QStringLiteral("Ordem de Produção não Iniciada pelo Controle de Produção!"), 25);
    });
}

// Tests that a chain of records exists, from the product through its group and family to the
// family's raw material and a product made for that material. All joins are inner, so one missing
// link gives no row and refuses the label.
void TValidacaoEtiqueta::parametroRendimento()
{
    ignorandoErros("yield parameter", [this] {
        db::Query q(w.dataBaseNameThread);
        q.setSql(QStringList{QStringLiteral("SELECT /*PRG #8214*/ 1"),
                             QStringLiteral("  FROM zefra_ven.produto p, zefra_pcp.grupo g, zefra_pcp.familia f,"),
                             QStringLiteral("       zefra_pcp.familia_materia_prima fmp, zefra_mat.material m,"),
                             QStringLiteral("       zefra_ven.produto pmp"),
                             QStringLiteral(" WHERE p.sequencial_produto = :sequencial_produto"),
                             QStringLiteral("   AND g.id_grupo = p.id_grupo"),
                             QStringLiteral("   AND f.id_familia = g.id_familia"),
                             QStringLiteral("   AND fmp.id_familia = f.id_familia"),
                             QStringLiteral("   AND m.codigo_material = fmp.codigo_material"),
                             QStringLiteral("   AND pmp.codigo_material = m.codigo_material")});
        q.paramByName(QStringLiteral("sequencial_produto")).setAsFloat(e.sequencialProduto);
        q.open();
        if (q.isEmpty())
            recusar(QStringLiteral("Rendimento ativado!!!\rProduto ") + e.codigoProduto.trimmed()
                        + QStringLiteral(" não possui \"parâmetro de rendimento\" cadastrado.") + QStringLiteral("\r")
                        + QStringLiteral("Processo abortado!"),
                    25);
    });
}

// Compares the label's weight with the balance of the tracked receipt. The caller has already made
// sure that an id is present. The lookup runs inside ignorandoErros, so a failure there lets the
// label pass.
void TValidacaoEtiqueta::rastreioOrigem()
{
    ignorandoErros("tracked raw material", [this] {
        const TRastreioOrigem r = BuscarRastreioOrigem(e.idRastreioOrigem.toDouble());
        // The balance is compared only when it is kept in kilograms, in upper or lower case,
        // because the label's side is a weight. Using it up exactly is allowed: with 100 left, 100
        // passes and 100.5 is refused.
        if (r.unidadeMedida.toUpper() != QLatin1String("KG") || pesoDaEtiqueta() <= r.saldoProduzir)
            return;
        recusar(QStringLiteral("Atenção! Saldo a produzir insuficiente! Quantidade recepcionada: ")
                    + fixo(r.pesoRecepcionado, 2) + QStringLiteral(" Kg, Quantidade Produzida ")
                    + fixo(r.pesoProduzido, 2) + QStringLiteral(" Kg. Ordem de Recebimento ")
                    + numero(r.idOrdemRecebimento) + QStringLiteral(" de ") + data(r.dataRecebimento)
                    + QStringLiteral(" ID. Rastreio: ") + numero(e.idRastreioOrigem),
                18);
    });
}

// What the order's deboning weighings of the returned kind of piece brought in, less what was
// already returned, per production order: the largest balance must cover this return.
void TValidacaoEtiqueta::saldoRetorno()
{
    ignorandoErros("stock-return balance", [this] {
        db::Query q(w.dataBaseNameThread);
        // The intake is summed per production order in the inner query before the returns are
        // joined. Joined directly, each return row would repeat the intake: 500 Kg in with returns
        // of 120 and 80 must give 300, not 1000 - 200. The outer join with NVL keeps orders
        // without returns at their full intake.
        q.setSql(QStringList{
            QStringLiteral(
                "SELECT /*PRG #8214*/ T.ID_ORDEM_PRODUCAO, T.PESO_ENTRADA - NVL(SUM(EDR.PESO_RETORNO),0) SALDO_RETORNO"),
            QStringLiteral("  FROM (SELECT OP.ID_ORDEM_PRODUCAO, SUM(PD.PESO) PESO_ENTRADA"),
            QStringLiteral(
                "          FROM ZEFRA_PCP.ORDEM_PRODUCAO OP, ZEFRA_PEC.PESAGEM_DESOSSA PD, ZEFRA_VEN.PRODUTO P,"),
            QStringLiteral(
                "               ZEFRA_PCP.TABELA_PCP T, ZEFRA_PCP.PARAMETROS PR, ZEFRA_PCP.PARAMETROS_PRODUTO_RETORNO PPR"),
            QStringLiteral("         WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP"),
            QStringLiteral("           AND PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO"),
            QStringLiteral("           AND P.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO"),
            QStringLiteral("           AND T.ID_TABELA_PCP = OP.ID_TABELA_PCP"),
            QStringLiteral("           AND PR.CODIGO_EMPRESA = T.CODIGO_EMPRESA"),
            QStringLiteral("           AND PPR.CODIGO_EMPRESA = PR.CODIGO_EMPRESA"),
            QStringLiteral("           AND PPR.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO"),
            QStringLiteral("           AND P.TIPO_PECA = PPR.TIPO_PECA_RETORNO"),
            QStringLiteral("         GROUP BY OP.ID_ORDEM_PRODUCAO) T, ZEFRA_PEC.ENTRADA_DESOSSA_RETORNO EDR"),
            QStringLiteral(" WHERE EDR.ID_ORDEM_PRODUCAO (+) = T.ID_ORDEM_PRODUCAO"),
            QStringLiteral(" GROUP BY T.ID_ORDEM_PRODUCAO, T.PESO_ENTRADA"),
            QStringLiteral(" ORDER BY SALDO_RETORNO DESC")});
        numerico(q, "ID_TABELA_PCP", e.idTabelaPcp);
        q.paramByName(QStringLiteral("SEQUENCIAL_PRODUTO")).setAsFloat(e.sequencialProduto);
        q.open();
        // No row means that no weighing of the order matches the piece type set for this product's
        // return; the label then passes.
        if (q.isEmpty())
            return;
        // Only the first row is read, so the descending sort in the statement is what makes this
        // the largest balance. Balances of several production orders are not added together.
        const double saldo = q.fieldByName(QStringLiteral("SALDO_RETORNO")).asFloat();
        // With a balance of 300, a return of 300 passes and one of 320 is refused. The message
        // then gives the shortfall of 20 Kg, not the balance, since that is the weight still to be
        // entered.
        if (saldo - e.pesoRetornoMateriaPrima < 0)
            recusar(QStringLiteral(
                        "Atenção! Não há saldo para realizar o Retorno de Estoque. Para esta operação é necessário que "
                        "exista ao menos ")
                        + ui::FormatThousands(e.pesoRetornoMateriaPrima - saldo, 3, w.formatos_.decimalSeparator,
                                              w.formatos_.thousandSeparator)
                        + QStringLiteral("Kg lançados na Entrada da Produção !"),
                    25);
    });
}
