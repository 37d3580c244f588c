// ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL: the on-line accounting collects its inconsistencies in
// the package's memory while it works (so that they survive the rollback of the failed
// transaction), then raises an error holding "CTB_ONLINE". The frame's error translator writes
// them into the session's table ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO, lists them and clears both.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Errors.h"
#include "platform/plantdb/plsql/Values.h"

namespace plantdb {

namespace {

const QString kPending = QStringLiteral("ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.INCONSISTENCIAS");

const char* const kColumns[] = {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"};
constexpr size_t kColumnCount = std::size(kColumns);

// adiciona_inconsistencia(codigo_empresa, data, chave, especie, documento, descricao_erro):
// what the accounting calls for each inconsistency it finds.
const RegisterRoutine adiciona(QStringLiteral("ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.ADICIONA_INCONSISTENCIA"),
                               RoutineKind::Procedure, [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
                                   requireArgs(args, kColumnCount, "ADICIONA_INCONSISTENCIA");
                                   ctx.session.packageList(kPending).append(
                                       QVariant(QVariantList(args.begin(), args.end())));
                                   return {};
                               });

const RegisterRoutine grava(
    QStringLiteral("ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"), RoutineKind::Procedure,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 0, "GRAVA_INCONSISTENCIA");
        const QString insert = QStringLiteral(
            "INSERT INTO ZEFRA_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
            "DESCRICAO_ERRO) VALUES (:CODIGO_EMPRESA, :DATA, :CHAVE, :ESPECIE, :DOCUMENTO, :DESCRICAO_ERRO)");
        const BindType types[]
            = {BindType::Float, BindType::Date, BindType::Text, BindType::Text, BindType::Text, BindType::Text};
        for (const QVariant& entry : ctx.session.packageList(kPending)) {
            const QVariantList values = entry.toList();
            std::vector<BindValue> binds;
            for (size_t i = 0; i < kColumnCount; ++i) {
                QVariant v = values.value(int(i));
                v = types[i] == BindType::Float  ? plsql::toNumber(v)
                    : types[i] == BindType::Date ? plsql::toDate(v)
                                                 : plsql::toText(v);
                binds.push_back(BindValue{QString::fromLatin1(kColumns[i]), types[i], v});
            }
            ctx.connection.engine().run(insert, binds);
        }
        return {};
    });

const RegisterRoutine zera(QStringLiteral("ZEFRA_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"),
                           RoutineKind::Procedure, [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
                               requireArgs(args, 0, "ZERA_INCONSISTENCIA");
                               ctx.session.packageList(kPending).clear();
                               return {};
                           });

} // namespace

} // namespace plantdb
