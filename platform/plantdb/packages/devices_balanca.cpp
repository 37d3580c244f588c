// ZEFRA_PCP.PKG_PARAMETRO_BALANCA_ITEM: the station's scale rows. The scale-port detection of a
// workstation stores the serial port on which it found the scale.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"

namespace {

using plantdb::BindType;
using plantdb::BindValue;
using plantdb::CallContext;
using plantdb::RoutineKind;

// (p_id_parametro_balanca_item, p_porta): the row's serial port becomes p_porta; no row, no
// change. Runs in the caller's transaction.
const plantdb::RegisterRoutine setarPortaSerial(
    QStringLiteral("ZEFRA_PCP.PKG_PARAMETRO_BALANCA_ITEM.SETAR_PORTA_SERIAL_BALANCA"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        plantdb::requireArgs(args, 2, "SETAR_PORTA_SERIAL_BALANCA");
        ctx.connection.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PORTA = :PORTA"
                                                   " WHERE ID_PARAMETRO_BALANCA_ITEM = :ID"),
                                    {BindValue{QStringLiteral("PORTA"), BindType::Text, args[1]},
                                     BindValue{QStringLiteral("ID"), BindType::Float, args[0]}});
        return {};
    });

} // namespace
