// Stored routines of production orders that the production exit calls: whether an order is
// seen in the current shift, the order's situation and that of its open working period, and
// the closing of an order whose items are all closed.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

#include <QTime>

namespace plantdb {

namespace {

BindValue Ordem(const QVariant& ordem)
{
    return BindValue{QStringLiteral("ORDEM"), BindType::Float, plsql::toNumber(ordem)};
}

// Whether a time of day lies in [inicio, fim]; a window whose end comes before its start
// passes midnight.
bool DentroDaJanela(const QString& agora, const QString& inicio, const QString& fim)
{
    if (inicio <= fim)
        return agora >= inicio && agora <= fim;
    return agora >= inicio || agora <= fim;
}

// Null when the order has no shift window; 1 when the server time lies in one of its windows,
// else 0. The line and the screen's code do not change the answer.
const RegisterRoutine visualizaOpTurno(
    QStringLiteral("ZEFRA_PCP.PKG_LINHA_PRODUCAO.VISUALIZAOPTURNO"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 3, "VISUALIZAOPTURNO");
        const ResultSet janelas = ctx.connection.engine().run(
            QStringLiteral("SELECT HORA_INICIO, HORA_FIM FROM ZEFRA_PCP.TABELA_PCP_TURNO WHERE ID_TABELA_PCP = :ORDEM"),
            {Ordem(args[0])});
        if (janelas.rows.empty())
            return {};
        const QString agora = ctx.connection.engine().serverNow().time().toString(QStringLiteral("HH:mm"));
        for (const auto& j : janelas.rows)
            if (DentroDaJanela(agora, j[0].toString(), j[1].toString()))
                return plsql::numberValue(1);
        return plsql::numberValue(0);
    });

// "Encerrada" with a closing date, "Iniciada" with a working period, else "Não Iniciada".
const RegisterRoutine situacaoTabelaPcp(
    QStringLiteral("ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "SITUACAO_TABELA_PCP");
        const ResultSet r = ctx.connection.engine().run(
            QStringLiteral(
                "SELECT T.DATA_ENCERRAMENTO,"
                " (SELECT COUNT(*) FROM ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP H WHERE H.ID_TABELA_PCP = T.ID_TABELA_PCP)"
                " FROM ZEFRA_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ORDEM"),
            {Ordem(args[0])});
        if (!r.rows.empty() && !r.rows[0][0].isNull())
            return QStringLiteral("Encerrada");
        if (!r.rows.empty() && r.rows[0][1].toLongLong() > 0)
            return QStringLiteral("Iniciada");
        return QString::fromUtf8("Não Iniciada");
    });

// The situation of the order's open working period (no DATA_FIM); null when none is open.
const RegisterRoutine situacaoHistorico(
    QStringLiteral("ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_HISTORICO"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "SITUACAO_HISTORICO");
        const ResultSet r
            = ctx.connection.engine().run(QStringLiteral(
                                              "SELECT SITUACAO FROM ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP"
                                              " WHERE ID_TABELA_PCP = :ORDEM AND DATA_FIM IS NULL"
                                              " ORDER BY DATA_INICIO DESC, ID_HISTORICO_HORAS_TABELA_PCP DESC"),
                                          {Ordem(args[0])});
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    });

// Closes the order when every item is closed ('C'): situation 'E', closing date now, and its
// open working periods ended. An order with an open item is left as it is.
const RegisterRoutine encerraOrdemProducao(
    QStringLiteral("ZEFRA_PCP.PKG_TABELA_PCP.ENCERRA_ORDEM_PRODUCAO"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "ENCERRA_ORDEM_PRODUCAO");
        Engine& e = ctx.connection.engine();
        const ResultSet itens = e.run(QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN SITUACAO = 'C' THEN 0 ELSE 1 END)"
                                                     " FROM ZEFRA_PCP.ITEM_TABELA_PCP WHERE ID_TABELA_PCP = :ORDEM"),
                                      {Ordem(args[0])});
        if (itens.rows.empty() || itens.rows[0][0].toLongLong() == 0 || itens.rows[0][1].toLongLong() != 0)
            return {};
        e.run(QStringLiteral("UPDATE ZEFRA_PCP.TABELA_PCP SET SITUACAO = 'E', DATA_ENCERRAMENTO = SYSDATE"
                             " WHERE ID_TABELA_PCP = :ORDEM"),
              {Ordem(args[0])});
        e.run(QStringLiteral("UPDATE ZEFRA_PCP.HISTORICO_HORAS_TABELA_PCP SET DATA_FIM = SYSDATE"
                             " WHERE ID_TABELA_PCP = :ORDEM AND DATA_FIM IS NULL"),
              {Ordem(args[0])});
        return {};
    });

} // namespace

} // namespace plantdb
