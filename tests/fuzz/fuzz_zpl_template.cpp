// A label template and the texts of one row of its statement (values come from the plant's
// tables, which operators fill) through the template filler, plain and "<<UNICODE ...>>" fields.
//
// Payload: the template, then a line holding only "--", then one "NAME=value" line per column.

#include "FuzzInput.h"

#include "devices/U_EtiquetaZPL.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString texto = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype corte = texto.indexOf(QStringLiteral("\n--\n"));
    const QString modelo = corte < 0 ? texto : texto.left(corte);
    QStringList colunas;
    QStringList valores;
    if (corte >= 0) {
        for (const QString& linha : texto.mid(corte + 4).split(QLatin1Char('\n'))) {
            const qsizetype igual = linha.indexOf(QLatin1Char('='));
            colunas << (igual < 0 ? linha : linha.left(igual));
            valores << (igual < 0 ? QString() : linha.mid(igual + 1));
        }
    }
    // A row may also carry fewer texts than columns.
    if (!valores.isEmpty() && valores.constLast().isEmpty())
        valores.removeLast();

    const QString etiqueta = PreencheLayoutZPL(modelo, colunas, valores);
    if (!modelo.contains(QStringLiteral("<<")))
        FUZZ_CHECK(etiqueta == modelo);
    FUZZ_CHECK(PreencheLayoutZPL(modelo, {}, {}) == modelo);
    return 0;
}
