// ZEFRA_PCP.PKG_ENDERECAMENTO_CAIXA: moves one box to another chamber (and address, or none)
// inside the caller's transaction. The box's stay at its old address ends and a new one opens,
// so the box's history of addresses stays whole. A box on a pallet is moved with its pallet: the
// pallet and every box on it go to the destination, so that no box lies in one chamber while its
// pallet is recorded in another.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/LugarDaCaixa.h"
#include "platform/plantdb/packages/PackageSupport.h"

#include <QVariant>

namespace {

using plantdb::CallContext;
using plantdb::Connection;
using plantdb::idText;
using plantdb::numberBind;
using plantdb::refuse;
using plantdb::ResultSet;
using plantdb::RoutineKind;

// transferir_caixa_camara_end(p_id_camara_destino, id_lote_entrada, id_endereco)
QVariant transferirCaixaCamaraEnd(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 3, "TRANSFERIR_CAIXA_CAMARA_END");
    Connection& c = ctx.connection;
    const QVariant idCamara = args[0];
    const QVariant idLote = args[1];
    const QVariant idEndereco = args[2];

    if (idLote.isNull())
        refuse(20020, QStringLiteral("Caixa não informada!"));
    const ResultSet caixa
        = c.engine().run(QStringLiteral("SELECT NVL(CANCELADO, 0), NVL(EXPEDIDO, 0), NUMERO_CAIXA, ID_PALLET"
                                        "  FROM ZEFRA_PCP.LOTE_ENTRADA"
                                        " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                         {numberBind("ID_LOTE_ENTRADA", idLote)});
    if (caixa.rows.empty())
        refuse(20020, QStringLiteral("Caixa %1 não cadastrada!").arg(idText(idLote)));
    const QString numero = caixa.rows[0][2].toString();
    if (caixa.rows[0][0].toDouble() == 1)
        refuse(20021, QStringLiteral("Caixa %1 cancelada! Não é possível transferi-la.").arg(numero));
    if (caixa.rows[0][1].toDouble() == 1)
        refuse(20022, QStringLiteral("Caixa %1 expedida! Não é possível transferi-la.").arg(numero));

    const ResultSet camara
        = c.engine().run(QStringLiteral("SELECT NVL(ATIVO, 0) FROM ZEFRA_MAT.CAMARA WHERE ID_CAMARA = :ID_CAMARA"),
                         {numberBind("ID_CAMARA", idCamara)});
    if (idCamara.isNull() || camara.rows.empty() || camara.rows[0][0].toDouble() != 1)
        refuse(20023, QStringLiteral("Câmara de destino %1 inexistente ou inativa!").arg(idText(idCamara)));

    const QVariant idPallet = caixa.rows[0][3];
    if (!idPallet.isNull()) {
        plantdb::lugar::palletPara(c, idPallet, idCamara, idEndereco);
        return {};
    }
    c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA"
                                  "   SET ID_CAMARA = :ID_CAMARA, ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"
                                  " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                   {numberBind("ID_CAMARA", idCamara), numberBind("ID_ENDERECO", idEndereco),
                    numberBind("ID_LOTE_ENTRADA", idLote)});
    c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.ENDERECAMENTO_CAIXA SET DATA_SAIDA = SYSDATE"
                                  " WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA AND DATA_SAIDA IS NULL"),
                   {numberBind("ID_LOTE_ENTRADA", idLote)});
    plantdb::lugar::abreEstadia(c, idLote, idCamara, idEndereco);
    return {};
}

const plantdb::RegisterRoutine
    transferir(QStringLiteral("ZEFRA_PCP.PKG_ENDERECAMENTO_CAIXA.TRANSFERIR_CAIXA_CAMARA_END"), RoutineKind::Procedure,
               transferirCaixaCamaraEnd);

} // namespace
