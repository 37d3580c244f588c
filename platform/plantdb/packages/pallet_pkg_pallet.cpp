// ZEFRA_PCP.PKG_PALLET: the plant database's procedures that move boxes onto and off pallets,
// close pallets and dismantle them. They run inside the caller's transaction (a block without commit leaves the
// change to the caller) and refuse with application errors the screens show as they are. A
// pallet's weight is kept by the boxes' own triggers, whatever road moves a box.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/LugarDaCaixa.h"
#include "platform/plantdb/packages/PackageSupport.h"

#include <QVariant>

#include <cmath>

namespace {

using plantdb::BindType;
using plantdb::BindValue;
using plantdb::CallContext;
using plantdb::Connection;
using plantdb::DatabaseError;
using plantdb::ResultSet;
using plantdb::RoutineKind;

[[noreturn]] void recusa(int code, const QString& text)
{
    throw DatabaseError(QStringLiteral("ORA-%1: %2").arg(code).arg(text), code);
}

QString textoId(const QVariant& id)
{
    return QString::number(qlonglong(std::llround(id.toDouble())));
}

BindValue numero(const char* name, const QVariant& v)
{
    return BindValue{QLatin1String(name), BindType::Float, v.isNull() ? QVariant() : QVariant(v.toDouble())};
}

// The pallet's row (SITUACAO), or a refusal when there is none.
QString situacaoPallet(Connection& c, const QVariant& idPallet)
{
    if (idPallet.isNull())
        recusa(20001, QStringLiteral("Pallet não informado!"));
    const ResultSet r
        = c.engine().run(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = :ID_PALLET"),
                         {numero("ID_PALLET", idPallet)});
    if (r.rows.empty())
        recusa(20001, QStringLiteral("Pallet %1 não cadastrado!").arg(textoId(idPallet)));
    return r.rows[0][0].toString();
}

struct Caixa {
    QVariant idPallet;
    bool cancelada = false;
    bool expedida = false;
    QString numero;
};

// The box's row, or a refusal when there is none.
Caixa leCaixa(Connection& c, const QVariant& idLote)
{
    if (idLote.isNull())
        recusa(20003, QStringLiteral("Caixa não informada!"));
    const ResultSet r
        = c.engine().run(QStringLiteral(
                             "SELECT ID_PALLET, NVL(CANCELADO, 0) CANCELADO, NVL(EXPEDIDO, 0) EXPEDIDO, NUMERO_CAIXA"
                             "  FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
                         {numero("ID_LOTE_ENTRADA", idLote)});
    if (r.rows.empty())
        recusa(20003, QStringLiteral("Caixa %1 não cadastrada!").arg(textoId(idLote)));
    const auto& linha = r.rows[0];
    return {linha[0], linha[1].toDouble() == 1, linha[2].toDouble() == 1, linha[3].toString()};
}

// adiciona_caixa_pallet(id_pallet, id_camara, id_lote_entrada): puts the box on the pallet,
// taking it off any other pallet and out of that pallet's address: the box is where its new
// pallet is (in the chamber given when the pallet has none).
QVariant adicionaCaixaPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 3, "ADICIONA_CAIXA_PALLET");
    Connection& c = ctx.connection;
    const QVariant idPallet = args[0];
    const QVariant idCamara = args[1];
    const QVariant idLote = args[2];

    if (situacaoPallet(c, idPallet) == QLatin1String("E"))
        recusa(20002, QStringLiteral("Pallet %1 encerrado! Não é possível incluir caixas.").arg(textoId(idPallet)));
    const Caixa caixa = leCaixa(c, idLote);
    if (caixa.cancelada)
        recusa(20004, QStringLiteral("Caixa %1 cancelada! Não é possível incluí-la no pallet.").arg(caixa.numero));
    if (caixa.expedida)
        recusa(20005, QStringLiteral("Caixa %1 expedida! Não é possível incluí-la no pallet.").arg(caixa.numero));

    plantdb::lugar::caixaNoPallet(c, idLote, idPallet, idCamara);
    return {};
}

// retira_caixa_pallet(id_lote_entrada, id_camara): takes the box off its pallet and out of the
// pallet's address; it stays in its chamber (or the one given).
QVariant retiraCaixaPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 2, "RETIRA_CAIXA_PALLET");
    Connection& c = ctx.connection;
    const QVariant idLote = args[0];
    const Caixa caixa = leCaixa(c, idLote);
    if (caixa.idPallet.isNull())
        recusa(20006, QStringLiteral("Caixa %1 não pertence a nenhum pallet!").arg(caixa.numero));
    if (situacaoPallet(c, caixa.idPallet) == QLatin1String("E"))
        recusa(20002,
               QStringLiteral("Pallet %1 encerrado! Não é possível retirar caixas.").arg(textoId(caixa.idPallet)));
    plantdb::lugar::caixaForaDoPallet(c, idLote, args[1]);
    return {};
}

// fechar_pallet(id_pallet): the pallet is complete; the screens never write its state.
QVariant fecharPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 1, "FECHAR_PALLET");
    Connection& c = ctx.connection;
    const QVariant idPallet = args[0];
    if (situacaoPallet(c, idPallet) == QLatin1String("E"))
        recusa(20002, QStringLiteral("Pallet %1 já encerrado!").arg(textoId(idPallet)));
    c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'C' WHERE ID_PALLET = :ID_PALLET"),
                   {numero("ID_PALLET", idPallet)});
    return {};
}

// desmontar_pallet(id_pallet, modo): every box off the pallet (its weight 0 by the boxes'
// triggers) and out of its address, left in its chamber; the pallet out of its address and
// chamber. The address stays allocated while another pallet is on it.
QVariant desmontarPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 2, "DESMONTAR_PALLET");
    Connection& c = ctx.connection;
    const QVariant idPallet = args[0];
    if (situacaoPallet(c, idPallet) == QLatin1String("E"))
        recusa(20002, QStringLiteral("Pallet %1 encerrado! Não é possível desmontá-lo.").arg(textoId(idPallet)));
    const ResultSet r
        = c.engine().run(QStringLiteral(
                             "SELECT ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = :ID_PALLET"),
                         {numero("ID_PALLET", idPallet)});
    const QVariant endereco = r.rows.empty() ? QVariant() : r.rows[0][0];
    plantdb::lugar::desmontaPallet(c, idPallet);
    c.engine().run(QStringLiteral("UPDATE ZEFRA_PCP.PALLET"
                                  "   SET ID_ENDERECO_ALMOXARIFADO = NULL, ID_CAMARA = NULL"
                                  " WHERE ID_PALLET = :ID_PALLET"),
                   {numero("ID_PALLET", idPallet)});
    plantdb::lugar::atualizaAlocado(c, endereco);
    return {};
}

// What a pallet weighs, recomputed for the pallets that `quais` names (a condition on the pallet
// row, written with the trigger's OLD and NEW): its live boxes, neither cancelled nor reversed, as
// the line's panel counts them.
QString pesoDosPallets(const QString& quais)
{
    return QStringLiteral(" BEGIN UPDATE zefra_pcp__pallet SET PESO ="
                          "   (SELECT ROUND(COALESCE(SUM(COALESCE(L.PESO, 0)), 0), 3) FROM zefra_pcp__lote_entrada L"
                          "     WHERE L.ID_PALLET = zefra_pcp__pallet.ID_PALLET"
                          "       AND COALESCE(L.CANCELADO, 0) = 0 AND COALESCE(L.ESTORNO, 0) = 0)"
                          " WHERE %1; END")
        .arg(quais);
}

// caixa_nova_no_pallet(id_lote_entrada, id_pallet): a box written straight onto a pallet (the
// label worker's line pallet, which may already be stored) lies where that pallet lies, with its
// stay at the pallet's address. Runs from the box's insert trigger.
QVariant caixaNovaNoPallet(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 2, "CAIXA_NOVA_NO_PALLET");
    const ResultSet caixa = ctx.connection.engine().run(
        QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
        {numero("ID_LOTE_ENTRADA", args[0])});
    const QVariant camaraDaCaixa = caixa.rows.empty() ? QVariant() : caixa.rows[0][0];
    plantdb::lugar::caixaNoPallet(ctx.connection, args[0], args[1], camaraDaCaixa);
    return 1;
}

// instala_gatilhos: run once by the schema script (and by the upgrade of an older plant). The
// plant's database keeps a pallet's weight equal to its boxes' on every road that writes a box:
// the label worker's new box, its undoing, a reversal or cancellation, a weight corrected, a box
// moved onto, off or between pallets; and a box written onto a pallet in a chamber or at an
// address takes that chamber and address.
QVariant instalaGatilhos(CallContext& ctx, std::vector<QVariant>& args)
{
    plantdb::requireArgs(args, 0, "INSTALA_GATILHOS");
    Connection& c = ctx.connection;
    plantdb::runNativeDdl(c,
                          QStringLiteral(
                              "CREATE TRIGGER IF NOT EXISTS zefra_pcp__tg_lote_entrada_lugar_ins"
                              " AFTER INSERT ON zefra_pcp__lote_entrada"
                              " WHEN NEW.ID_PALLET IS NOT NULL AND EXISTS (SELECT 1 FROM zefra_pcp__pallet P"
                              "   WHERE P.ID_PALLET = NEW.ID_PALLET"
                              "     AND (P.ID_CAMARA IS NOT NULL OR P.ID_ENDERECO_ALMOXARIFADO IS NOT NULL))"
                              " BEGIN"
                              "   SELECT plantdb_call('ZEFRA_PCP.PKG_PALLET.CAIXA_NOVA_NO_PALLET', NEW.ID_LOTE_ENTRADA,"
                              "                       NEW.ID_PALLET);"
                              " END"));
    plantdb::runNativeDdl(c,
                          QStringLiteral("CREATE TRIGGER IF NOT EXISTS zefra_pcp__tg_lote_entrada_peso_ins"
                                         " AFTER INSERT ON zefra_pcp__lote_entrada WHEN NEW.ID_PALLET IS NOT NULL")
                              + pesoDosPallets(QStringLiteral("ID_PALLET = NEW.ID_PALLET")));
    plantdb::runNativeDdl(c,
                          QStringLiteral("CREATE TRIGGER IF NOT EXISTS zefra_pcp__tg_lote_entrada_peso_upd"
                                         " AFTER UPDATE OF ID_PALLET, PESO, CANCELADO, ESTORNO"
                                         " ON zefra_pcp__lote_entrada"
                                         " WHEN OLD.ID_PALLET IS NOT NEW.ID_PALLET OR OLD.PESO IS NOT NEW.PESO"
                                         "   OR OLD.CANCELADO IS NOT NEW.CANCELADO OR OLD.ESTORNO IS NOT NEW.ESTORNO")
                              + pesoDosPallets(QStringLiteral("ID_PALLET IN (OLD.ID_PALLET, NEW.ID_PALLET)")));
    plantdb::runNativeDdl(c,
                          QStringLiteral("CREATE TRIGGER IF NOT EXISTS zefra_pcp__tg_lote_entrada_peso_del"
                                         " AFTER DELETE ON zefra_pcp__lote_entrada WHEN OLD.ID_PALLET IS NOT NULL")
                              + pesoDosPallets(QStringLiteral("ID_PALLET = OLD.ID_PALLET")));
    return {};
}

const plantdb::RegisterRoutine gatilhos(QStringLiteral("ZEFRA_PCP.PKG_PALLET.INSTALA_GATILHOS"), RoutineKind::Procedure,
                                        instalaGatilhos);
const plantdb::RegisterRoutine caixaNova(QStringLiteral("ZEFRA_PCP.PKG_PALLET.CAIXA_NOVA_NO_PALLET"),
                                         RoutineKind::Function, caixaNovaNoPallet);
const plantdb::RegisterRoutine adiciona(QStringLiteral("ZEFRA_PCP.PKG_PALLET.ADICIONA_CAIXA_PALLET"),
                                        RoutineKind::Procedure, adicionaCaixaPallet);
const plantdb::RegisterRoutine retira(QStringLiteral("ZEFRA_PCP.PKG_PALLET.RETIRA_CAIXA_PALLET"),
                                      RoutineKind::Procedure, retiraCaixaPallet);
const plantdb::RegisterRoutine fechar(QStringLiteral("ZEFRA_PCP.PKG_PALLET.FECHAR_PALLET"), RoutineKind::Procedure,
                                      fecharPallet);
const plantdb::RegisterRoutine desmontar(QStringLiteral("ZEFRA_PCP.PKG_PALLET.DESMONTAR_PALLET"),
                                         RoutineKind::Procedure, desmontarPallet);

} // namespace
