// ZEFRA_VEN.PKG_LAYOUT_EXP: what the frame asks of the export layouts.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// setar_data_utilizacao(id_layout_exp): records when the layout was last used. An unknown
// layout changes nothing.
const RegisterRoutine setarDataUtilizacao(
    QStringLiteral("ZEFRA_VEN.PKG_LAYOUT_EXP.SETAR_DATA_UTILIZACAO"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "SETAR_DATA_UTILIZACAO");
        ctx.connection.engine()
            .run(QStringLiteral(
                     "UPDATE ZEFRA_VEN.LAYOUT_EXP SET DATA_ULTIMA_UTILIZACAO = SYSDATE WHERE ID_LAYOUT_EXP = :ID"),
                 {BindValue{QStringLiteral("ID"), BindType::Float, plsql::toNumber(args[0])}});
        return {};
    });

} // namespace

} // namespace plantdb
