/*
 * Keeps the database in step with what happened to a printed label. Second copies are flagged on
 * the box by its number and the flag can be withdrawn again; slaughter records are marked as
 * printed by badge, date and company. CancelarEtiqueta takes back what the label has stored,
 * guided by the label's settings and by the flags that the insert steps raised on the way, and it
 * works once per label until etiquetaCancelada_ is reset.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"

#include <QScopeGuard>

// The database side of one label: second copies, slaughter records and the cancellation of a
// label whose production failed half-way.

using namespace geraetiqueta;
using db::ParamType;

// Flags the box and then records the reason and the station. Neither statement is caught here, so
// a database error reaches the caller.
void TGeraEtiquetaTesteira::MarcarSegundaVia()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("update /*PRG #8214*/ zefra_pcp.lote_entrada"),
                         QStringLiteral("set segunda_via = 1"), QStringLiteral("where numero_caixa = :numero_caixa")});
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
    q.execSql();

    // The same query object is reused: setSql replaces the text, and the parameters of the new
    // statement have to be bound afresh.
    q.setSql(QStringList{QStringLiteral("INSERT INTO ZEFRA_PCP.SEGUNDA_VIA ("), QStringLiteral("ID_LOTE_ENTRADA,"),
                         QStringLiteral("ID_MOTIVO_SEGUNDA_VIA,"), QStringLiteral("ESTACAO)"),
                         QStringLiteral("VALUES ("), QStringLiteral(":ID_LOTE_ENTRADA,"),
                         QStringLiteral(":ID_MOTIVO_SEGUNDA_VIA,"), QStringLiteral(":ESTACAO)")});
    db::Param& lote = q.paramByName(QStringLiteral("ID_LOTE_ENTRADA"));
    lote.setDataType(ParamType::Float);
    lote.setValue(dado(etiqueta.idLoteEntrada) ? etiqueta.idLoteEntrada : QVariant());
    db::Param& motivo = q.paramByName(QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"));
    motivo.setDataType(ParamType::Float);
    motivo.setValue(dado(etiqueta.idMotivoSegundaVia) ? etiqueta.idMotivoSegundaVia : QVariant());
    q.paramByName(QStringLiteral("ESTACAO")).setAsString(etiqueta.nomeTerminal);
    q.execSql();
}

// Withdraws the flag alone; the row that MarcarSegundaVia added to SEGUNDA_VIA stays as a record.
void TGeraEtiquetaTesteira::DesmarcarSegundaVia()
{
    db::Query q(dataBaseNameThread);
    q.setSql(QStringList{QStringLiteral("update /*PRG #8214*/ zefra_pcp.lote_entrada"),
                         QStringLiteral("set segunda_via = 0"), QStringLiteral("where numero_caixa = :numero_caixa")});
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(etiqueta.numeroCaixa);
    q.execSql();
}

// Marks a first printing through IMPRIMIU and a repeated one through SEGUNDA_VIA.
void TGeraEtiquetaTesteira::RegistrarImpressaoAbate(const TEtiqueta& etq)
{
    // Works on its own copy, so the values bound below stay the same even if the label behind the
    // reference changes meanwhile.
    const TEtiqueta copia = etq;
    // Just the first four characters of the badge count: 1234A and 1234B address the same records
    // of that date and company. The lines carry no semicolon because they serve both the block and
    // the plain update.
    const QString filtro[] = {
        QStringLiteral("  WHERE SUBSTR(CRACHA,1,4) = SUBSTR(:CRACHA,1,4)"),
        QStringLiteral("    AND DATA_ABATE = :DATA_ABATE"),
        QStringLiteral("    AND CODIGO_EMPRESA = :CODIGO_EMPRESA"),
    };
    QStringList sql;
    // A second copy is recorded on rows already printed. If there are none, the update finds
    // nothing and the block falls back to marking the first printing, so a copy asked for too
    // early still leaves IMPRIMIU at 1.
    if (copia.seta2ViaImpressa) {
        sql << QStringLiteral("BEGIN") << QStringLiteral(" UPDATE /*PRG #8214*/ ZEFRA_PEC.REGISTRO_ABATE")
            << QStringLiteral("    SET SEGUNDA_VIA = 1,") << QStringLiteral("        USUARIO_SEGUNDA_VIA = TRIM(USER)");
        for (const QString& l : filtro)
            sql << l;
        sql << QStringLiteral("    AND NVL(IMPRIMIU,0) = 1;") << QStringLiteral(" IF SQL%NOTFOUND THEN")
            << QStringLiteral("   UPDATE ZEFRA_PEC.REGISTRO_ABATE") << QStringLiteral("      SET IMPRIMIU = 1");
        for (const QString& l : filtro)
            sql << l;
        // Inside the block the second update needs its terminator, which is added to the last
        // filter line; the plain update below goes without one.
        sql.last() += QLatin1Char(';');
        sql << QStringLiteral(" END IF;") << QStringLiteral("END;");
    } else {
        sql << QStringLiteral("UPDATE /*PRG #8214*/ ZEFRA_PEC.REGISTRO_ABATE") << QStringLiteral("   SET IMPRIMIU = 1");
        for (const QString& l : filtro)
            sql << l;
    }
    db::Query q(dataBaseNameThread);
    q.setSql(sql);
    q.paramByName(QStringLiteral("CRACHA")).setAsString(copia.cracha);
    db::Param& dataAbate = q.paramByName(QStringLiteral("DATA_ABATE"));
    dataAbate.setDataType(ParamType::Date);
    dataAbate.setValue(comoData(copia.dataAbate));
    db::Param& empresa = q.paramByName(QStringLiteral("CODIGO_EMPRESA"));
    empresa.setDataType(ParamType::Float);
    empresa.setValue(dado(copia.codigoEmpresa) ? copia.codigoEmpresa : QVariant());
    q.execSql();
}

// Undoes the label in the reverse sense of its creation: first the references to the box, then the
// box row, then the earlier box of a reprocessing.
void TGeraEtiquetaTesteira::CancelarEtiqueta(const QString& motivo)
{
    if (etiquetaCancelada_)
        return;
    // Set before the database work, so a cancellation that fails half-way is not started a second
    // time by another handler.
    etiquetaCancelada_ = true;
    // A label undone is an abnormal end of that label: the operator saw its message, the log
    // keeps the motive for whoever looks into the station later.
    qCWarning(lcEtiqueta) << "label" << etiqueta.iteracaoEtiquetas << "cancelled:" << motivo;

    // With no box stored the id is bound as null, and since a comparison with null matches no row,
    // the statements below then change nothing.
    auto bindId = [](db::Query& q, const QVariant& id) {
        db::Param& p = q.paramByName(QStringLiteral("id_lote_entrada"));
        p.setDataType(ParamType::Float);
        p.setValue(dado(id) ? id : QVariant());
    };
    EsperaBanco(esperaCancelamentoMs_);
    // The cancellation runs under its own database wait; the guard brings the usual one back on
    // every way out, exceptions included.
    auto restaura = qScopeGuard([this] { EsperaBanco(esperaBancoMs_); });
    bool executou = false;
    db::Query q(dataBaseNameThread);
    // The rows of `tabela` that point to the box point to none again.
    auto solta = [&](const char* tabela) {
        q.setSql(QStringList{QStringLiteral("UPDATE /*PRG #8214*/ zefra_pcp.") + QLatin1String(tabela),
                             QStringLiteral("SET id_lote_entrada = null"),
                             QStringLiteral("WHERE id_lote_entrada = :id_lote_entrada")});
        bindId(q, etiqueta.idLoteEntradaGerado);
        q.execSql();
        executou = true;
    };
    // Slots and internal labels are released before the box row is deleted, so none of them is
    // left pointing to a row that is gone.
    if (etiqueta.atualizaPrateleira)
        solta("item_prateleira");
    // The pieces may be read again for another box.
    if (etiquetasInternasVinculadas_)
        solta("etiqueta_interna");
    if (etiqueta.geraLoteEntrada) {
        // The package variables live as long as the database session. The block therefore sets
        // v_cancelando_impressao back to 0 after the delete and also in the exception branch,
        // before raising the error again; left at 1, it would still be set for later work in the
        // session.
        q.setSql(QStringList{QStringLiteral("begin"), QStringLiteral("begin"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 1;"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_motivo_nao_impressao ::= :motivo;"),
                             QStringLiteral("delete zefra_pcp.lote_entrada"),
                             QStringLiteral("where id_lote_entrada = :id_lote_entrada ;"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
                             QStringLiteral("exception when others then"),
                             QStringLiteral("zefra_pcp.pkg_lote_entrada.v_cancelando_impressao ::= 0;"),
                             QStringLiteral("raise;"), QStringLiteral("end;"), QStringLiteral("end;")});
        bindId(q, etiqueta.idLoteEntradaGerado);
        q.paramByName(QStringLiteral("motivo")).setAsString(motivo);
        q.execSql();
        executou = true;
    }
    // Both conditions are needed: a label may ask for reprocessing and fail before the earlier box
    // was touched. The delete removes the newest account entry of that box created today; 0.99999
    // of a day is 86399 seconds, so the range runs to 23:59:59.
    if (etiqueta.reprocessamento == 1 && reprocessamentoRealizado) {
        q.setSql(
            QStringList{QStringLiteral("Begin"), QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA"),
                        QStringLiteral("SET REPROCESSAMENTO = 0,"), QStringLiteral("CANCELADO = 0"),
                        QStringLiteral("WHERE ID_LOTE_ENTRADA = :id_lote_entrada;"),
                        QStringLiteral("DELETE zefra_pcp.conta_corrente_lote cc"),
                        QStringLiteral("WHERE cc.id_conta_corrente_lote IN (SELECT max(id_conta_corrente_lote)"),
                        QStringLiteral("FROM zefra_pcp.conta_corrente_lote cc2"),
                        QStringLiteral("WHERE cc2.id_lote_entrada = :id_lote_entrada"),
                        QStringLiteral("AND cc2.data_criacao BETWEEN trunc(SYSDATE) AND (trunc(SYSDATE)+0.99999) );"),
                        QStringLiteral("End;")});
        // Here the id is that of the earlier box, which returns to the stock, while the statements
        // above work on the new one.
        bindId(q, etiqueta.idLoteAnteriorRep);
        q.execSql();
        executou = true;
    }
    // A label that had nothing to undo sends no commit either.
    if (executou) {
        q.setSql(QStringList{QStringLiteral("Begin"), QStringLiteral("commit;"), QStringLiteral("End;")});
        q.execSql();
    }
}
