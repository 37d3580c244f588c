// The company check of the production-exit login: whether the session's user may work for a
// company.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// 1 when USER has a row for the company in ZEFRA.USUARIO_EMPRESA, else 0.
const RegisterRoutine permissaoEmpresa(
    QStringLiteral("ZEFRA.PERMISSAO_EMPRESA"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "PERMISSAO_EMPRESA");
        const QVariant empresa = plsql::toNumber(args[0]);
        if (empresa.isNull())
            return plsql::numberValue(0);
        const ResultSet r
            = ctx.connection.engine().run(QStringLiteral(
                                              "SELECT 1 FROM ZEFRA.USUARIO_EMPRESA WHERE UPPER(USUARIO) = :USUARIO"
                                              " AND CODIGO_EMPRESA = :EMPRESA"),
                                          {BindValue{QStringLiteral("USUARIO"), BindType::Text, ctx.session.user()},
                                           BindValue{QStringLiteral("EMPRESA"), BindType::Float, empresa}});
        return plsql::numberValue(r.rows.empty() ? 0 : 1);
    });

} // namespace

} // namespace plantdb
