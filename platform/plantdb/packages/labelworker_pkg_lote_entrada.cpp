// ZEFRA_PCP.PKG_LOTE_ENTRADA and ZEFRA_PCP.PKG_CONTA_CORRENTE_LOTE: what the label worker asks
// of the boxes' packages.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

// Set by a session while it deletes a box whose label failed, with the reason; the box's
// deletion then records the box and the reason in ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO.
const RegisterPackageVariable cancelandoImpressao(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO"),
                                                  QStringLiteral("NUMBER"), 0);
const RegisterPackageVariable motivoNaoImpressao(QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO"),
                                                 QStringLiteral("VARCHAR2(4000)"));

// registra_nao_impresso(id_lote_entrada): the box as it is, with the session's motive, into the
// record of labels that were undone. Runs from the box's delete trigger, before the row goes.
const RegisterRoutine registraNaoImpresso(
    QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.REGISTRA_NAO_IMPRESSO"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "REGISTRA_NAO_IMPRESSO");
        ctx.connection.engine().run(
            QStringLiteral("INSERT INTO ZEFRA_PCP.LOTE_ENTRADA_NAO_IMPRESSO (ID_LOTE_ENTRADA, NUMERO_CAIXA,"
                           " SEQUENCIAL_PRODUTO, PESO, ID_TABELA_PCP, NOME_TERMINAL, MOTIVO)"
                           " SELECT L.ID_LOTE_ENTRADA, L.NUMERO_CAIXA, L.SEQUENCIAL_PRODUTO, L.PESO, L.ID_TABELA_PCP,"
                           " L.NOME_TERMINAL, :MOTIVO FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_LOTE_ENTRADA = :ID"),
            {BindValue{QStringLiteral("MOTIVO"), BindType::Text,
                       ctx.session.packageVariable(
                           QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.V_MOTIVO_NAO_IMPRESSAO"))},
             BindValue{QStringLiteral("ID"), BindType::Float, plsql::toNumber(args[0])}});
        return 1;
    });

// instala_gatilhos: run once by the schema script. The stand-in's triggers are C++ routines
// that a SQLite trigger calls: a box deleted while the session is cancelling a label is recorded
// with the session's motive first.
const RegisterRoutine instalaGatilhos(
    QStringLiteral("ZEFRA_PCP.PKG_LOTE_ENTRADA.INSTALA_GATILHOS"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 0, "INSTALA_GATILHOS");
        runNativeDdl(
            ctx.connection,
            QStringLiteral(
                "CREATE TRIGGER IF NOT EXISTS zefra_pcp__tg_lote_entrada_nao_impresso"
                " BEFORE DELETE ON zefra_pcp__lote_entrada"
                " WHEN plantdb_call('ZEFRA_PCP.PKG_LOTE_ENTRADA.V_CANCELANDO_IMPRESSAO') = 1"
                " BEGIN"
                "   SELECT plantdb_call('ZEFRA_PCP.PKG_LOTE_ENTRADA.REGISTRA_NAO_IMPRESSO', OLD.ID_LOTE_ENTRADA);"
                " END"));
        return {};
    });

// incluir(id_lote_entrada, five unused, sequencial_produto, codigo_almoxarifado, numero_caixa,
// data_producao, peso, id_lote_entrada_origem, tipo_movimento, especie_movimento, unused,
// entrada_saida, unused): one stock movement of a box.
const RegisterRoutine incluirContaCorrente(
    QStringLiteral("ZEFRA_PCP.PKG_CONTA_CORRENTE_LOTE.INCLUIR"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 17, "INCLUIR");
        auto num = [&](const char* nome, int i) {
            return BindValue{QString::fromLatin1(nome), BindType::Float, plsql::toNumber(args[size_t(i)])};
        };
        auto txt = [&](const char* nome, int i) {
            return BindValue{QString::fromLatin1(nome), BindType::Text, plsql::toText(args[size_t(i)])};
        };
        const std::vector<BindValue> binds = {num("ID", 0),
                                              num("PRODUTO", 6),
                                              num("ALMOX", 7),
                                              txt("CAIXA", 8),
                                              BindValue{QStringLiteral("DATA"), BindType::Date, plsql::toDate(args[9])},
                                              num("PESO", 10),
                                              num("ORIGEM", 11),
                                              num("TIPO", 12),
                                              txt("ESPECIE", 13),
                                              txt("ES", 15)};
        ctx.connection.engine().run(
            QStringLiteral("INSERT INTO ZEFRA_PCP.CONTA_CORRENTE_LOTE (ID_CONTA_CORRENTE_LOTE, ID_LOTE_ENTRADA,"
                           " SEQUENCIAL_PRODUTO, CODIGO_ALMOXARIFADO, NUMERO_CAIXA, DATA_PRODUCAO, PESO,"
                           " ID_LOTE_ENTRADA_ORIGEM, TIPO_MOVIMENTO, ESPECIE_MOVIMENTO, ENTRADA_SAIDA)"
                           " VALUES (ZEFRA_PCP.SQ_CONTA_CORRENTE_LOTE.NEXTVAL, :ID, :PRODUTO, :ALMOX, :CAIXA, :DATA,"
                           " :PESO, :ORIGEM, :TIPO, :ESPECIE, :ES)"),
            binds);
        return {};
    });

} // namespace

} // namespace plantdb
