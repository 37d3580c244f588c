// ZEFRA_PCP.PKG_LOTE_ENTRADA: what the production exit's label reversal asks of the boxes'
// package: a box's manufacturing processes removed, and the box reversed with its reason.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

struct CaixaEstorno {
    bool expedida = false;
    bool estornada = false;
};

// The box's row, or a refusal when there is none.
CaixaEstorno leCaixa(Connection& c, const QVariant& idLote, const char* rotina)
{
    if (idLote.isNull())
        refuse(20010, QStringLiteral("%1: caixa não informada!").arg(QLatin1String(rotina)));
    const ResultSet r
        = c.engine().run(QStringLiteral("SELECT NVL(EXPEDIDO, 0), NVL(ESTORNO, 0) FROM ZEFRA_PCP.LOTE_ENTRADA"
                                        " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                         {numberBind("ID_LOTE_ENTRADA", idLote)});
    if (r.rows.empty())
        refuse(20010, QStringLiteral("%1: caixa %2 não cadastrada!").arg(QLatin1String(rotina), idText(idLote)));
    return {r.rows[0][0].toDouble() != 0, r.rows[0][1].toDouble() != 0};
}

// apagar_processos_fabricacao(id_lote_entrada): the box's manufacturing-process rows go.
const RegisterRoutine apagarProcessos(
    QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.APAGAR_PROCESSOS_FABRICACAO"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "APAGAR_PROCESSOS_FABRICACAO");
        const QVariant id = plsql::toNumber(args[0]);
        leCaixa(ctx.connection, id, "APAGAR_PROCESSOS_FABRICACAO");
        ctx.connection.engine().run(
            QStringLiteral("DELETE FROM ZEFRA_PCP.PROCESSO_FABRICACAO_LOTE WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
            {numberBind("ID_LOTE_ENTRADA", id)});
        return {};
    });

// estorna_lote_entrada(id_lote_entrada, id_motivo_estorno): the box is marked reversed with the
// reason, the session's user and the date. A shipped or already reversed box is refused.
const RegisterRoutine estornaLoteEntrada(
    QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 2, "ESTORNA_LOTE_ENTRADA");
        const QVariant id = plsql::toNumber(args[0]);
        const CaixaEstorno caixa = leCaixa(ctx.connection, id, "ESTORNA_LOTE_ENTRADA");
        if (caixa.expedida)
            refuse(20011, QStringLiteral("Caixa %1 já expedida não pode ser estornada!").arg(idText(id)));
        if (caixa.estornada)
            refuse(20012, QStringLiteral("Caixa %1 já estornada!").arg(idText(id)));
        ctx.connection.engine()
            .run(QStringLiteral(
                     "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ESTORNO = 1, ID_MOTIVO_ESTORNO = :ID_MOTIVO,"
                     " USUARIO_ESTORNO = :USUARIO, DATA_ESTORNO = SYSDATE WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                 {numberBind("ID_MOTIVO", plsql::toNumber(args[1])),
                  BindValue{QStringLiteral("USUARIO"), BindType::Text, ctx.session.user()},
                  numberBind("ID_LOTE_ENTRADA", id)});
        return {};
    });

} // namespace

} // namespace plantdb
