/*
 * Builds the number in stages: the line's factory code is read and kept in the label, then the
 * line leads to its company, the company to its number format, and the sequence supplies the
 * value. The two try blocks separate what may be missing from what may not: a failed read of the
 * factory code is just logged, while any later failure gives an empty number.
 */
#include "devices/U_GeraEtiquetaTesteira.h"

#include "devices/GeraEtiquetaComum.h"
#include "devices/RotinasTexto.h"
#include "frame/U_ZEFRA.h"

#include <cmath>

// The box number of a label: the next value of the box sequence in the company's number
// format, with the line's factory code when the company prints it.

using namespace geraetiqueta;

// With the default format, sequence value 1234 becomes 00001234; if the company prints the factory
// code and the line's code is 7, the result is 00001234007.
QString TGeraEtiquetaTesteira::GerarNumeroCaixa()
{
    try {
        db::Query fabrica(dataBaseNameThread);
        fabrica.setSql(QStringList{QStringLiteral("SELECT /*PRG #8214*/ lp.codigo_fabrica"),
                                   QStringLiteral("  FROM zefra_pcp.linha_producao lp"),
                                   QStringLiteral(" WHERE lp.id_linha_producao = :id_linha_producao")});
        fabrica.paramByName(QStringLiteral("id_linha_producao")).setAsFloat(etiqueta.idLinhaProducao);
        fabrica.open();
        // A line that is not found leaves an empty code, which matters below only when the company
        // prints it.
        etiqueta.codigoFabricaCodBar = fabrica.isEmpty() ? QString() : fabrica.field(0).asString();
    } catch (const std::exception& erro) {
        // The number does not need the code unless the company prints it, and then its
        // absence empties the number below.
        qCDebug(lcEtiqueta) << "the line's factory code could not be read:" << textoErro(erro);
    }

    try {
        const QVariant empresa
            = BuscaValorCampo(QStringLiteral("ZEFRA_PCP.LINHA_PRODUCAO"), QStringLiteral("CODIGO_EMPRESA"),
                              QStringLiteral("ID_LINHA_PRODUCAO"), etiqueta.idLinhaProducao);
        db::Query formato(dataBaseNameThread);
        formato.setSql(QStringList{QStringLiteral("SELECT /*PRG #8214*/ p.*, e.sif, p.imprime_empresa"),
                                   QStringLiteral("  FROM zefra_pcp.parametro_numero_etiqueta p, zefra_fis.empresa e"),
                                   QStringLiteral(" WHERE p.codigo_empresa = e.codigo_empresa"),
                                   QStringLiteral("   AND e.codigo_empresa = :codigo_empresa")});
        db::Param& codigoEmpresa = formato.paramByName(QStringLiteral("codigo_empresa"));
        codigoEmpresa.setDataType(db::ParamType::Float);
        // Without a company the parameter is null and the query finds no row, so the number takes
        // the default format and no factory code.
        codigoEmpresa.setValue(dadoOuNulo(empresa));
        formato.open();
        QString mascara;
        bool imprimeEmpresa = false;
        if (!formato.isEmpty()) {
            mascara = formato.fieldByName(QStringLiteral("FORMATO_NUMERO_CAIXA")).asString();
            imprimeEmpresa = formato.fieldByName(QStringLiteral("IMPRIME_EMPRESA")).asInteger() == 1;
        }
        // Covers both a company without a format row and a row whose format is empty.
        if (mascara.isEmpty())
            mascara = QStringLiteral("00000000");
        // The value is drawn before the factory code is checked, so a number refused below is used
        // up and leaves a gap.
        const double valor = ProximoSequencial(QStringLiteral("ZEFRA_PCP.SQ_NUMERO_CAIXA"));
        QString numero = FormatarFiguraInteira(qlonglong(valor), mascara);
        if (imprimeEmpresa) {
            bool ok = false;
            const double codigo = formatos_.parseFloat(etiqueta.codigoFabricaCodBar.trimmed(), &ok);
            // An empty or unreadable code is thrown to the handler below, so that no number goes
            // out without the part the company expects.
            if (!ok)
                throw db::DatabaseError(
                    QStringLiteral("'%1' is not a valid floating point value").arg(etiqueta.codigoFabricaCodBar));
            numero += FormatarFiguraInteira(qlonglong(std::llround(codigo)), QStringLiteral("000"));
        }
        return numero;
    } catch (const std::exception& erro) {
        // An empty number: the run refuses the label once its checks are through.
        qCWarning(lcEtiqueta) << "no box number for label" << etiqueta.iteracaoEtiquetas << ":" << textoErro(erro);
        return QString();
    }
}
