// Stored objects of the ZEFRA schema that the frame calls: the session's national-language
// settings, the current company, and the user's wording of technical error texts.

#include "platform/plantdb/Connection.h"
#include "platform/plantdb/Engine.h"
#include "platform/plantdb/Session.h"
#include "platform/plantdb/StoredObjects.h"
#include "platform/plantdb/packages/PackageSupport.h"
#include "platform/plantdb/plsql/Errors.h"
#include "platform/plantdb/plsql/Values.h"

#include <QRegularExpression>

namespace plantdb {

namespace {

// Dates and numbers travel as values, never as text, so the settings have nothing to convert;
// the session only remembers that its client asked for them.
const RegisterRoutine setNls(QStringLiteral("ZEFRA.SET_NLS_PARAMETERS"), RoutineKind::Procedure,
                             [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
                                 requireArgs(args, 0, "SET_NLS_PARAMETERS");
                                 ctx.session.setNlsParametersSet(true);
                                 return {};
                             });

const RegisterRoutine setEmpresa(QStringLiteral("ZEFRA.PKG_ZEFRA.SET_EMPRESA"), RoutineKind::Procedure,
                                 [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
                                     requireArgs(args, 1, "SET_EMPRESA");
                                     const QVariant company = plsql::toNumber(args[0]);
                                     if (company.isNull())
                                         throw plsql::oraError(20000, QStringLiteral("Empresa não informada."));
                                     ctx.session.setCompany(company.toDouble());
                                     return {};
                                 });

const RegisterRoutine getEmpresa(QStringLiteral("ZEFRA.PKG_ZEFRA.GET_EMPRESA"), RoutineKind::Function,
                                 [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
                                     requireArgs(args, 0, "GET_EMPRESA");
                                     return plsql::numberValue(ctx.session.company());
                                 });

// The user's wording of a technical error text: the first row of ZEFRA.MENSAGEM_ERRO whose
// TRECHO occurs in the text (without regard to case), in the order of PRIORIDADE. Without one,
// an application error (ORA-20000 to ORA-20999) shows its own message, and anything else the
// technical text as it is.
const RegisterRoutine mensagemErro(
    QStringLiteral("ZEFRA.PKG_ERRO.MENSAGEM_ERRO"), RoutineKind::Function,
    [](CallContext& ctx, std::vector<QVariant>& args) -> QVariant {
        requireArgs(args, 1, "MENSAGEM_ERRO");
        const QVariant technical = plsql::toText(args[0]);
        if (technical.isNull())
            return {};
        const QString text = technical.toString();
        const ResultSet map = ctx.connection.engine().run(
            QStringLiteral("SELECT TRECHO, MENSAGEM FROM ZEFRA.MENSAGEM_ERRO ORDER BY PRIORIDADE, ID_MENSAGEM_ERRO"),
            {});
        for (const auto& row : map.rows) {
            const QString fragment = row[0].toString();
            if (!fragment.isEmpty() && text.contains(fragment, Qt::CaseInsensitive))
                return row[1];
        }
        // The message is every line the application raised, up to the error stack that follows
        // it (the lines of further ORA- codes).
        static const QRegularExpression application(QStringLiteral(
                                                        "^\\s*ORA-20\\d{3}:\\s*(.*?)(?:\\n\\s*ORA-\\d{5}|\\z)"),
                                                    QRegularExpression::DotMatchesEverythingOption);
        const auto m = application.match(text);
        if (m.hasMatch() && !m.captured(1).trimmed().isEmpty())
            return m.captured(1).trimmed();
        return text;
    });

} // namespace

} // namespace plantdb
