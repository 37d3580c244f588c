// ZEFRA_PCP.PKG_PALLET, storage part: puts a pallet into an address of a cold-store chamber and
// takes it out again. Both run inside the caller's transaction and are idempotent, because the
// addressing screen sends its whole list again with every pallet read: a pallet already at the
// address, or already without one, is accepted unchanged. An address's ALOCADO stays equal to
// "holds a pallet".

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

struct PalletEnderecado {
    QString situacao;
    QVariant idEndereco; // null: at no address
};

PalletEnderecado lePallet(Connection& c, const QVariant& idPallet)
{
    if (idPallet.isNull())
        refuse(20001, QStringLiteral("Pallet não informado!"));
    const ResultSet r = c.engine().run(
        QStringLiteral("SELECT SITUACAO, ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = :ID_PALLET"),
        {numberBind("ID_PALLET", idPallet)});
    if (r.rows.empty())
        refuse(20001, QStringLiteral("Pallet %1 não cadastrado!").arg(idText(idPallet)));
    const QString situacao = r.rows[0][0].toString();
    if (situacao != QLatin1String("C") && situacao != QLatin1String("I"))
        refuse(20010,
               QStringLiteral("Pallet %1 não está completo nem incompleto: não pode ser endereçado nem retirado "
                              "do endereço!")
                   .arg(idText(idPallet)));
    return {situacao, r.rows[0][1]};
}

// alocar_pallet(p_id_pallet, p_id_endereco_almoxarifado, p_id_camara): the pallet goes to the
// address (out of any other) with its boxes, which the label query then finds there; a chamber
// not given (null or 0) is the address's own, and another chamber is refused: an address lies in
// one chamber.
QVariant alocarPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 3, "ALOCAR_PALLET");
    Connection& c = ctx.connection;
    const QVariant idPallet = args[0];
    const QVariant idEndereco = args[1];
    const PalletEnderecado pallet = lePallet(c, idPallet);

    const ResultSet e
        = c.engine().run(QStringLiteral(
                             "SELECT NVL(E.ATIVO, 0), NVL(E.SITUACAO, 'A'), E.TIPO_ENDERECO, NVL(E.NUMERO_POSICOES, 0),"
                             "       E.ID_CAMARA, E.DESCRICAO,"
                             "       (SELECT COUNT(*) FROM ZEFRA_PCP.PALLET P"
                             "         WHERE P.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO"
                             "           AND P.ID_PALLET <> :ID_PALLET) OUTROS"
                             "  FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO E"
                             " WHERE E.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO"),
                         {numberBind("ID_PALLET", idPallet), numberBind("ID_ENDERECO", idEndereco)});
    if (idEndereco.isNull() || e.rows.empty())
        refuse(20011, QStringLiteral("Endereço %1 não cadastrado!").arg(idText(idEndereco)));
    const auto& end = e.rows[0];
    const QString descricao = end[5].toString();
    if (end[0].toDouble() != 1)
        refuse(20012, QStringLiteral("Endereço %1 inativo!").arg(descricao));
    if (end[1].toString() == QLatin1String("B"))
        refuse(20013, QStringLiteral("Endereço %1 bloqueado!").arg(descricao));

    const bool jaEsta = !pallet.idEndereco.isNull() && pallet.idEndereco.toDouble() == idEndereco.toDouble();
    if (!jaEsta) {
        const QString tipo = end[2].toString();
        const double outros = end[6].toDouble();
        if (tipo == QLatin1String("U") && outros > 0)
            refuse(20014, QStringLiteral("Endereço %1 do tipo Único já possui pallet endereçado!").arg(descricao));
        if (tipo == QLatin1String("C") && outros >= end[3].toDouble())
            refuse(20015,
                   QStringLiteral("Endereço %1 do tipo Coletivo já está com todas as %2 posições ocupadas!")
                       .arg(descricao, idText(end[3])));
    }

    const bool camaraDada = !args[2].isNull() && args[2].toDouble() > 0;
    if (camaraDada && !end[4].isNull() && args[2].toDouble() != end[4].toDouble())
        refuse(20016, QStringLiteral("Câmara %1 não é a câmara do endereço %2!").arg(idText(args[2]), descricao));
    const QVariant idCamara = camaraDada ? args[2] : end[4];
    c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO,"
                                  "       ID_CAMARA = NVL(:ID_CAMARA, ID_CAMARA)"
                                  " WHERE ID_PALLET = :ID_PALLET"),
                   {numberBind("ID_ENDERECO", idEndereco), numberBind("ID_CAMARA", idCamara),
                    numberBind("ID_PALLET", idPallet)});
    plantdb::lugar::caixasSeguemOPallet(c, idPallet);
    plantdb::lugar::atualizaAlocado(c, idEndereco);
    if (!jaEsta)
        plantdb::lugar::atualizaAlocado(c, pallet.idEndereco);
    return {};
}

// desalocar_pallet(p_id_pallet): the pallet leaves its address with its boxes; the pallet's
// chamber, and so theirs, stays recorded.
QVariant desalocarPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 1, "DESALOCAR_PALLET");
    Connection& c = ctx.connection;
    const QVariant idPallet = args[0];
    const PalletEnderecado pallet = lePallet(c, idPallet);
    if (pallet.idEndereco.isNull())
        return {};
    c.engine().run(QStringLiteral(
                       "UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = NULL WHERE ID_PALLET = :ID_PALLET"),
                   {numberBind("ID_PALLET", idPallet)});
    plantdb::lugar::caixasSeguemOPallet(c, idPallet);
    plantdb::lugar::atualizaAlocado(c, pallet.idEndereco);
    return {};
}

const plantdb::RegisterRoutine alocar(QStringLiteral("ZEFRA_PCP.PKG_PALLET.ALOCAR_PALLET"), RoutineKind::Procedure,
                                      alocarPallet);
const plantdb::RegisterRoutine desalocar(QStringLiteral("ZEFRA_PCP.PKG_PALLET.DESALOCAR_PALLET"),
                                         RoutineKind::Procedure, desalocarPallet);

} // namespace
