/*
 * Reverses a produced box, either one picked in the dialog or the one on the summary's current
 * row. Both click handlers follow the same course: refusals that leave the screen untouched,
 * Prepara, AbreProduto, the checks on the box, then Estorna. Q_Produto is the shared state:
 * AbreProduto must have filled it before CaixaPodeSerEstornada and Estorna read it. Once Prepara
 * has run, a scope guard calls FimComum on each way out, so early returns need no clean-up of
 * their own.
 */
#include "labelprint/EstornoEtiqueta.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/ProdutoCaixa.h"

#include <QScopeGuard>

namespace {

// The words that name the screen which reverses boxes of a line type.
QString TelaDoTipo(const QString& origem)
{
    if (origem == QLatin1String("M"))
        return S("pelo Miúdos");
    if (origem == QLatin1String("P"))
        return S("pela Desossa");
    if (origem == QLatin1String("E"))
        return S("pelo Embutidos");
    if (origem == QLatin1String("I"))
        return S("pelo Industrializados");
    if (origem == QLatin1String("T"))
        return S("pelo Tendal");
    // An unlisted letter gives an empty text, and the refusal then names no screen.
    return QString();
}

// One statement of the box, its id bound; `q` may take further parameters before it runs.
db::Query& Comando(db::Query& q, const QStringList& sql, const QVariant& idLoteEntrada)
{
    q.setSql(sql);
    // Some statements spell this parameter in lower case, so the lookup relies on names matching
    // regardless of case.
    db::Param& p = q.paramByName(QStringLiteral("ID_LOTE_ENTRADA"));
    p.setDataType(db::ParamType::Float);
    p.setValue(idLoteEntrada);
    return q;
}

void Executa(const QStringList& sql, const QVariant& idLoteEntrada)
{
    db::Query q;
    Comando(q, sql, idLoteEntrada).execSql();
}

} // namespace

TEstornoEtiqueta::TEstornoEtiqueta(TTelaEstornoEtiqueta& tela, TEstadoTela& estado, TEstadoPreEtiqueta& preEtiqueta)
    : tela_(tela)
    , estado_(estado)
    , preEtiqueta_(preEtiqueta)
{
    PreparaProdutoCaixa(Q_Produto);
}

QString TEstornoEtiqueta::TextoSemDireito()
{
    return S("ATENÇÃO: É necessário configurar a permissão de Estorno Produção para o usuário: em Parâmetros "
             "Módulo Produção -> Aba Permissões -> Aba Estorno Produção.");
}

void TEstornoEtiqueta::Prepara()
{
    tela_.SuspendePesagem();
    // The modes exclude one another here: the rest are cleared before Estorno is set. FimComum
    // turns only `producao` back on; the others stay false after the reversal.
    estado_.producao = false;
    estado_.segunda_via = false;
    estado_.reimpressao = false;
    estado_.reprocessa = false;
    estado_.reclassifica = false;
    estado_.ultima_etiqueta = false;
    estado_.Estorno = true;
    tela_.Habilita_Desabilita_Botoes(false);
}

// Runs from a scope guard's destructor, so nothing called here may let an exception out: that
// would end the program. `rastreabilidade` is false on the exits that must leave the traceability
// panel as it is.
void TEstornoEtiqueta::FimComum(bool rastreabilidade)
{
    estado_.Estorno = false;
    tela_.LiberaDialogo();
    estado_.producao = true;
    tela_.Habilita_Desabilita_Botoes(true);
    tela_.ControlesAposEstorno();
    if (rastreabilidade)
        tela_.AtualizaRastreabilidadeDataImpressao();
}

bool TEstornoEtiqueta::AbreProduto(const TCaixaEstorno& caixa)
{
    // Several boxes may carry one number: the checks concern the one the dialog found.
    return AbreProdutoCaixa(Q_Produto, caixa.numero, caixa.idLoteEntrada);
}

bool TEstornoEtiqueta::CaixaPodeSerEstornada(const QString& numero)
{
    // The checks run in a fixed order and stop at the first refusal, so the user sees one message
    // at most. A box of origin "M" on a screen whose Origem is "P" is refused with "deverá ser
    // estornada pelo Miúdos!", before its reversal or shipping is looked at.
    const QString origem = Q_Produto.fieldByName(QStringLiteral("origem")).asString();
    if (!Q_Produto.fieldByName(QStringLiteral("origem")).isNull() && origem != estado_.Origem) {
        tela_.Mensagem(S("A Etiqueta ") + numero + S(" deverá ser estornada ") + TelaDoTipo(origem) + S("!"), 20,
                       TCorMensagem::Padrao);
        return false;
    }
    if (Q_Produto.fieldByName(QStringLiteral("origem")).isNull() && origem != estado_.Origem)
        return false;
    if (Q_Produto.fieldByName(QStringLiteral("estorno")).asFloat() != 0) {
        tela_.Mensagem(S("A Etiqueta ") + numero + S(" já passou pelo Estorno!"), 20, TCorMensagem::Vermelha);
        return false;
    }
    if (Q_Produto.fieldByName(QStringLiteral("expedido")).asFloat() != 0) {
        tela_.Mensagem(S("A Etiqueta ") + numero + S(" já foi Expedida!"), 20, TCorMensagem::Vermelha);
        return false;
    }
    return true;
}

bool TEstornoEtiqueta::Estorna(const QVariant& idMotivo, bool producaoAutomatica)
{
    // Read once, so that each statement below works on the same box whatever happens to the
    // query's row.
    const QVariant id = Q_Produto.fieldByName(QStringLiteral("id_lote_entrada")).value();
    db::Database& banco = db::moduleSession().database(QStringLiteral("Data_Base"));
    // All or nothing: a box left in stock with its slot and labels freed would be lost to both.
    if (!banco.inTransaction())
        banco.startTransaction();
    try {
        // The updates find their rows by the very column they clear, so the box's id must be bound
        // from `id`; it can't be read back from these tables afterwards.
        Executa({S("UPDATE /*PRG# 4902*/ ZEFRA_PCP.ITEM_PRATELEIRA"), S("   SET ID_LOTE_ENTRADA = NULL"),
                 S(" WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA")},
                id);
        Executa({S(" BEGIN "), S(" ZEFRA_PCP.PKG_LOTE_ENTRADA.APAGAR_PROCESSOS_FABRICACAO(:ID_LOTE_ENTRADA);"),
                 S(" END; ")},
                id);
        if (producaoAutomatica) {
            // The table keeps a text, not the reason's id, so the description is fetched first. A
            // null reason is looked up with an empty key.
            const QString motivo = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO"),
                                                   QStringLiteral("DESCRICAO"), QStringLiteral("ID_MOTIVO_ESTORNO"),
                                                   idMotivo.isNull() ? QString() : idMotivo.toString())
                                       .toString();
            // The reason's text is bound: it is the plant's data, never part of the statement.
            db::Query q;
            Comando(q,
                    {S("UPDATE /*PRG# 4902*/ ZEFRA_PCP.PRODUCAO_AUTOMATICA"),
                     S("   SET ID_LOTE_ENTRADA = NULL, MENSAGEM_ERRO = :MENSAGEM_ERRO"),
                     S(" WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA")},
                    id);
            // A reason described as "Peso errado" is stored as "REGISTRO ESTORNADO - < Peso errado
            // > ".
            q.paramByName(QStringLiteral("MENSAGEM_ERRO"))
                .setAsString(S("REGISTRO ESTORNADO - < ") + motivo + S(" > "));
            q.execSql();
        }
        Executa({S("BEGIN"), S("  UPDATE /*PRG# 4902*/ ZEFRA_PCP.ETIQUETA_INTERNA"),
                 S("     SET ID_LOTE_ENTRADA = NULL"), S("   WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA;"), S("END;")},
                id);
        // The package call shares the transaction with the releases above; if it fails, they are
        // undone as well.
        db::Query estorna;
        Comando(estorna,
                {S("BEGIN"),
                 S("  zefra_pcp.pkg_lote_entrada.estorna_lote_entrada(:id_lote_entrada,:id_motivo_estorno);"),
                 S("END;")},
                id);
        db::Param& motivo = estorna.paramByName(QStringLiteral("id_motivo_estorno"));
        motivo.setDataType(db::ParamType::Float);
        motivo.setValue(idMotivo.isNull() ? QVariant() : QVariant(idMotivo.toDouble()));
        estorna.execSql();
        banco.commit();
    } catch (const db::DatabaseError& erro) {
        // Rolled back before the message, so no row stays locked while the user reads it.
        banco.rollback();
        tela_.MensagemPadrao(erro.text() + S("\r") + S("Processo Cancelado!"), 12, true);
        return false;
    } catch (...) {
        // Anything but a database error is passed on instead of being reported as a refusal. The
        // caller's scope guard still restores the screen as the exception unwinds.
        banco.rollback();
        throw;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// F11: any box

void TEstornoEtiqueta::B_EstornoClick()
{
    if (!tela_.EstornoHabilitado()) {
        tela_.AtualizaRastreabilidadeDataImpressao();
        return;
    }
    // The reading form doubles as the permission: empty means no right. It is checked before
    // Prepara, so a refusal leaves weighing and the mode flags alone.
    const QString forma = tela_.FormaLeitura();
    if (forma.isEmpty()) {
        tela_.Advertencia(TextoSemDireito());
        return;
    }
    Prepara();
    bool rastreabilidade = true;
    // Captures `rastreabilidade` by reference, so a later change to it still reaches FimComum. The
    // flag must be declared before the guard, because locals are destroyed in reverse order.
    const auto fim = qScopeGuard([&] { FimComum(rastreabilidade); });

    const std::optional<TCaixaEstorno> caixa = tela_.PedeCaixa(forma);
    if (!caixa)
        return;
    const QString numero = caixa->numero.trimmed();
    if (!AbreProduto(*caixa)) {
        tela_.Mensagem(S("Número de Etiqueta inexistente! [") + numero + S("]"), 0, TCorMensagem::Vermelha);
        return;
    }
    if (LayoutCaixaInativo(Q_Produto)) {
        tela_.Advertencia(S("Layout (") + Q_Produto.fieldByName(QStringLiteral("id_layout_exp")).asString()
                          + S(") encontra-se Inativo! Alterar o layout do Produto Origem para prosseguir com a "
                              "cópia! [")
                          + numero + S("]"));
        return;
    }
    // Taken from the box, not from the line, and kept on the screen's state after the handler
    // ends. It is used again below to decide whether the automatic-production record is released.
    preEtiqueta_.vUtilizaPrePesagem = Q_Produto.fieldByName(QStringLiteral("utiliza_pre_pesagem")).asFloat() == 1;
    if (!CaixaPodeSerEstornada(numero))
        return;

    QVariant palletReimprimir;
    // Asked before anything is written, so answering No leaves the box and its pallet unchanged.
    if (tela_.OrdemImprimeEtiquetaPallet()) {
        db::Query pallet;
        Comando(pallet,
                {S("SELECT /*PRG# 4902*/ P.SITUACAO, P.ID_PALLET,"),
                 S("       (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA X WHERE X.ID_PALLET = P.ID_PALLET) QTDE"),
                 S("  FROM ZEFRA_PCP.PALLET P, ZEFRA_PCP.LOTE_ENTRADA L"), S(" WHERE P.ID_PALLET = L.ID_PALLET"),
                 S("   AND L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA")},
                Q_Produto.fieldByName(QStringLiteral("id_lote_entrada")).value());
        pallet.open();
        // QTDE counts this box too. With 12 boxes on the pallet the question appears; with 1 there
        // would be no other box left to label, so neither question nor label follows.
        if (!pallet.isEmpty() && pallet.fieldByName(QStringLiteral("SITUACAO")).asString() != QLatin1String("I")
            && pallet.fieldByName(QStringLiteral("QTDE")).asFloat() > 1) {
            const QString idPallet = pallet.fieldByName(QStringLiteral("ID_PALLET")).asString();
            if (!tela_.Pergunta(S("Atenção! Essa etiqueta pertence ao Pallet ") + idPallet
                                + S(" já finalizado, caso confirme a operação uma nova Etiqueta de Pallet será "
                                    "impressa!"))) {
                rastreabilidade = false;
                return;
            }
            // Doubles as the flag for the print below: it stays null unless the user agreed to a
            // new pallet label.
            palletReimprimir = pallet.fieldByName(QStringLiteral("ID_PALLET")).value();
        }
    }

    if (!Estorna(caixa->idMotivo, tela_.LinhaUsaEsteira() || preEtiqueta_.vUtilizaPrePesagem))
        return;
    // Printed only after the commit, so a reversal that was rolled back yields no new label.
    if (!palletReimprimir.isNull())
        tela_.ImprimeEtiquetaPallet(palletReimprimir.toDouble());
    const QVariant workflow = LeConfiguracaoGeral(QStringLiteral("UTILIZA_WF_PRODUCAO"));
    // An unset configuration counts as workflow on: null or 1 announces that the reversal was sent
    // for approval, and only 0 announces it as done.
    tela_.Mensagem(workflow.isNull() || workflow.toDouble() != 0 ? S("Estorno encaminhado para aprovação!")
                                                                 : S("Estorno de Etiqueta realizado com sucesso!"),
                   0, TCorMensagem::Azul);
    tela_.AtualizaAposEstorno();
}

// ---------------------------------------------------------------------------------------------
// Alt+F11: the summary's box

void TEstornoEtiqueta::b_EstornaUltimaEtiquetaClick()
{
    // The question is asked only when the button is enabled, thanks to the short circuit. Either
    // way out just refreshes the panel.
    if (!tela_.EstornoUltimaHabilitado() || !tela_.Pergunta(S("Deseja estornar a última pesagem?"))) {
        tela_.AtualizaRastreabilidadeDataImpressao();
        return;
    }
    if (tela_.FormaLeitura().isEmpty()) {
        tela_.Advertencia(TextoSemDireito());
        return;
    }
    // No dialog is shown on this path, so the reason comes from the production parameters. Null
    // and 0 both count as not configured and stop the reversal before Prepara.
    const QVariant motivo = tela_.MotivoEstornoParametros();
    if (motivo.isNull() || motivo.toDouble() == 0) {
        tela_.Advertencia(S("ATENÇÃO: É necessário configurar nos parâmetros da produção o motivo do estorno!"));
        return;
    }
    Prepara();
    bool rastreabilidade = true;
    const auto fim = qScopeGuard([&] { FimComum(rastreabilidade); });

    const std::optional<QString> numero = tela_.CaixaResumo();
    if (!numero) {
        tela_.Advertencia(S("ATENÇÃO: Não foi encontrada a última etiqueta para esta Estação de Trabalho ou esta "
                            "O.P! "));
        rastreabilidade = false;
        return;
    }
    TCaixaEstorno caixa;
    caixa.numero = numero->trimmed();
    // The time limit's refusal was told by the dialog: nothing is reversed.
    bool recusou = false;
    // Guard returns false when the lookup throws, which is how the time limit refuses a box.
    // Finding no box is different: `caixa` then keeps the trimmed number with a null id, and
    // AbreProduto decides.
    if (!Guard([&] {
            if (const std::optional<TCaixaEstorno> achada = tela_.CaixaUltimaEtiqueta(caixa.numero))
                caixa = *achada;
        }))
        recusou = true;
    if (recusou)
        return;
    if (!AbreProduto(caixa)) {
        tela_.Mensagem(S("Número de Etiqueta inexistente!"), 0, TCorMensagem::Vermelha);
        return;
    }
    // A box that came from a pre-label is turned away here and sent to the other button, whose
    // handler reads the pre-weighing flag from the box.
    if (Q_Produto.fieldByName(QStringLiteral("possui_pre_etiqueta")).asFloat() >= 1) {
        tela_.MensagemPadrao(S("Operação não permitida! Última etiqueta gerada através da Pré-Etiqueta. Utilize o "
                               "botão \"Estorno\" !"),
                             15, false);
        return;
    }
    if (!CaixaPodeSerEstornada(caixa.numero))
        return;
    // Passing false leaves the automatic-production record untouched, so the reason's description
    // is not looked up either.
    if (!Estorna(motivo, false))
        return;
    // This path prints no pallet label; it only enables the pallet controls when the order uses
    // such labels.
    if (tela_.OrdemImprimeEtiquetaPallet())
        tela_.HabilitarPallet(true);
    tela_.AtualizaAposEstorno();
}
