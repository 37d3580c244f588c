// ZEFRA_PCP.PKG_LOTE_ENTRADA: what the production exit's label reversal asks of the boxes'
// package: a box's manufacturing processes removed, and the box reversed with its reason.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/LugarDaCaixa.h"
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
// reason, the session's user and the date, leaves its pallet (whose count and weight no longer
// hold it) and its chamber and address, and is recorded in ZEFRA_PCP.LOTE_ENTRADA_ESTORNO as the
// plant's history reads reversals: who, when, why (the production reason whose ID_MOTIVO_ESTORNO
// was given), its store and its order. A shipped or already reversed box is refused.
const RegisterRoutine estornaLoteEntrada(
    QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.ESTORNA_LOTE_ENTRADA"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 2, "ESTORNA_LOTE_ENTRADA");
        const QVariant id = plsql::toNumber(args[0]);
        const QVariant motivo = plsql::toNumber(args[1]);
        const CaixaEstorno caixa = leCaixa(ctx.connection, id, "ESTORNA_LOTE_ENTRADA");
        if (caixa.expedida)
            refuse(20011, QStringLiteral("Caixa %1 já expedida não pode ser estornada!").arg(idText(id)));
        if (caixa.estornada)
            refuse(20012, QStringLiteral("Caixa %1 já estornada!").arg(idText(id)));
        Engine& e = ctx.connection.engine();
        const BindValue usuario{QStringLiteral("USUARIO"), BindType::Text, ctx.session.user()};
        e.run(QStringLiteral(
                  "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ESTORNO = 1, ID_MOTIVO_ESTORNO = :ID_MOTIVO,"
                  " USUARIO_ESTORNO = :USUARIO, DATA_ESTORNO = SYSDATE WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"),
              {numberBind("ID_MOTIVO", motivo), usuario, numberBind("ID_LOTE_ENTRADA", id)});
        lugar::caixaForaDoEstoque(ctx.connection, id);
        e.run(QStringLiteral(
                  "INSERT INTO ZEFRA_PCP.LOTE_ENTRADA_ESTORNO"
                  " (ID_LOTE_ENTRADA, NUMERO_CAIXA, DATA_PRODUCAO, DATA_ABATE, DATA_ETIQUETA, DATA_VALIDADE,"
                  "  SEQUENCIAL_PRODUTO, PESO, TARA_TOTAL, QUANTIDADE, ID_PARAMETRO_LOTE, ID_TABELA_PCP,"
                  "  ID_ITEM_TABELA_PCP, ID_PALLET, ID_CAMARA, ID_ENDERECO_ALMOXARIFADO, CODIGO_ALMOXARIFADO,"
                  "  CODIGO_SIF, SEGUNDA_VIA, DATA_ESTORNO, USUARIO_ESTORNO, ID_MOTIVO_ESTORNO_PRODUCAO)"
                  " SELECT L.ID_LOTE_ENTRADA, L.NUMERO_CAIXA, L.DATA_PRODUCAO, L.DATA_ABATE, L.DATA_ETIQUETA,"
                  "        L.DATA_VALIDADE, L.SEQUENCIAL_PRODUTO, L.PESO, L.TARA_TOTAL, L.QUANTIDADE,"
                  "        L.ID_PARAMETRO_LOTE, L.ID_TABELA_PCP, L.ID_ITEM_TABELA_PCP, L.ID_PALLET, L.ID_CAMARA,"
                  "        L.ID_ENDERECO_ALMOXARIFADO, NVL(L.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO), L.CODIGO_SIF,"
                  "        L.SEGUNDA_VIA, L.DATA_ESTORNO, L.USUARIO_ESTORNO,"
                  "        NVL((SELECT MIN(ME.ID_MOTIVO_ESTORNO_PRODUCAO) FROM ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO ME"
                  "              WHERE ME.ID_MOTIVO_ESTORNO = :ID_MOTIVO), :ID_MOTIVO)"
                  "   FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_VEN.PRODUTO P, ZEFRA_MAT.MATERIAL M"
                  "  WHERE L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA"
                  "    AND P.SEQUENCIAL_PRODUTO(+) = L.SEQUENCIAL_PRODUTO"
                  "    AND M.CODIGO_MATERIAL(+) = P.CODIGO_MATERIAL"),
              {numberBind("ID_MOTIVO", motivo), numberBind("ID_LOTE_ENTRADA", id)});
        return {};
    });

} // namespace

} // namespace plantdb
