// ZEFRA_PEC.PKG_LOTE_ABATE: what the label query screen asks of the slaughter lots.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// propriedade_rural_lote_cidade(id_lote_abate): where the cattle of a slaughter lot came from,
// as "property - city/state" of the lot's purchase order. Null for an unknown lot or one
// without a property.
const RegisterRoutine propriedadeRuralLoteCidade(
    QStringLiteral("ZEFRA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE_CIDADE"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "PROPRIEDADE_RURAL_LOTE_CIDADE");
        const ResultSet r = ctx.connection.engine().run(
            QStringLiteral(
                "SELECT PR.NOME || ' - ' || PR.CIDADE || '/' || PR.UF ORIGEM"
                "  FROM ZEFRA_PEC.LOTE_ABATE LA, ZEFRA_PEC.ORDEM_COMPRA_GADO OC, ZEFRA_PEC.PROPRIEDADE_RURAL PR"
                " WHERE LA.ID_LOTE_ABATE = :ID"
                "   AND OC.ID_ORDEM_COMPRA_GADO = LA.ID_ORDEM_COMPRA_GADO"
                "   AND PR.ID_PROPRIEDADE_RURAL = OC.ID_PROPRIEDADE_RURAL"),
            {BindValue{QStringLiteral("ID"), BindType::Float, plsql::toNumber(args[0])}});
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    });

} // namespace

} // namespace plantdb
