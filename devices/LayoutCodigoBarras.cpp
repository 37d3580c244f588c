/*
 * Finds where the box number lies in a barcode of a given length and cuts it out. One layout
 * query, owned by the caller, is reopened for each lookup, so a new lookup replaces the rows of
 * the previous one. CortaNumeroCaixa looks up two pieces in turn and takes the company's setting
 * into account for the final length.
 */
#include "devices/LayoutCodigoBarras.h"

#include "frame/Texto.h"

TLayoutCodigoBarras::TLayoutCodigoBarras(db::Query& layout, const QString& programa)
    : layout_(layout)
    , programa_(programa)
{
}

void TLayoutCodigoBarras::LocalizaParametros(const QString& colunaRelacionada, double campoChave)
{
    layout_.close();
    layout_.paramByName(QStringLiteral("campo_chave")).setAsFloat(campoChave);
    layout_.paramByName(QStringLiteral("coluna_relacionada")).setAsString(colunaRelacionada);
    layout_.open();
}

bool TLayoutCodigoBarras::ExisteLayout(int comprimento)
{
    // The code's length is the lookup key. The query stays open on the pieces of that layout after
    // the answer.
    LocalizaParametros(QString(), comprimento);
    return !layout_.isEmpty();
}

std::pair<int, int> TLayoutCodigoBarras::PosicaoDigitos()
{
    if (layout_.isEmpty())
        return {0, 0};
    layout_.first();
    return {int(layout_.fieldByName(QStringLiteral("posicao")).asInteger()),
            int(layout_.fieldByName(QStringLiteral("qtd_digitos")).asInteger())};
}

bool TLayoutCodigoBarras::ImprimeEmpresa(double codigoEmpresa)
{
    db::Query q(layout_.databaseName());
    q.setSql(QStringList{
        QStringLiteral("select /*PRG# %1*/ imprime_empresa from zefra_pcp.parametro_numero_etiqueta ").arg(programa_),
        QStringLiteral(" where codigo_empresa = :codigo_empresa "),
    });
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(codigoEmpresa);
    q.open();
    // A company without a row counts as not printing the factory code.
    return !q.isEmpty() && q.fieldByName(QStringLiteral("imprime_empresa")).asInteger() == 1;
}

std::optional<QString> TLayoutCodigoBarras::CortaNumeroCaixa(const QString& codigo, double codigoEmpresa)
{
    const int comprimento = int(codigo.length());
    LocalizaParametros(QStringLiteral("NUMERO_CAIXA"), comprimento);
    // Both numbers are copied out here because the next lookup replaces the open rows.
    auto [posicao, digitos] = PosicaoDigitos();
    LocalizaParametros(QStringLiteral("CODIGO_FABRICA"), comprimento);
    const int digitosFabrica = PosicaoDigitos().second;
    // The factory code printed after the generated number is part of the stored box number.
    if (ImprimeEmpresa(codigoEmpresa))
        digitos += digitosFabrica;
    // The factory digits extend the cut from the same start: 10 digits plus a factory code of 3
    // cut 13.
    const QString numero = Copia(codigo, posicao, digitos);
    // A shorter result means the code ended inside the piece: 12 characters where 13 were wanted
    // give nothing.
    if (numero.length() != digitos)
        return std::nullopt;
    return numero;
}
