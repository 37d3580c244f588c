// ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP: the state of a production order as the production
// control's hour history gives it.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// situacao_tabela_pcp(id_tabela_pcp): the order's state text ("Iniciada" once the production
// control started it), kept with the order; null for an unknown order.
const RegisterRoutine situacaoTabelaPcp(
    QStringLiteral("ZEFRA_PCP.PKG_HISTORICO_HORAS_TABELA_PCP.SITUACAO_TABELA_PCP"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "SITUACAO_TABELA_PCP");
        const ResultSet r = ctx.connection.engine().run(
            QStringLiteral("SELECT SITUACAO_HISTORICO_HORAS FROM ZEFRA_PCP.TABELA_PCP WHERE ID_TABELA_PCP = :ID"),
            {BindValue{QStringLiteral("ID"), BindType::Float, plsql::toNumber(args[0])}});
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    });

} // namespace

} // namespace plantdb
