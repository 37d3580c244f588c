#include "EtiquetasImpressas.h"

#include <QRegularExpression>

namespace {

// A box label's barcode is the demo's code of 30 characters, which starts with the box number
// and its factory code; older labels carry the box number alone.
constexpr qsizetype kCodigoCaixa = 30;
constexpr qsizetype kNumeroCaixa = 12;

QString Identifica(const QString& barras)
{
    return barras.size() == kCodigoCaixa ? barras.left(kNumeroCaixa) : barras;
}

} // namespace

std::vector<TEtiquetaImpressa> EtiquetasImpressas(const std::vector<TcpPrinterSink::Job>& trabalhos)
{
    static const QRegularExpression barras(QStringLiteral("\\^BC[^\\^]*\\^FD(P?[0-9]+)\\^FS"));
    static const QRegularExpression conteudo(QStringLiteral("\\^FDCaixas: ([0-9]+) +Peso: ([0-9.,]+) kg"));
    std::vector<TEtiquetaImpressa> r;
    for (const TcpPrinterSink::Job& t : trabalhos) {
        const int64_t quando
            = std::chrono::duration_cast<std::chrono::nanoseconds>(t.lastByte.time_since_epoch()).count();
        const size_t antes = r.size();
        const QString texto = QString::fromUtf8(t.bytes);
        qsizetype de = 0;
        while (de < texto.size()) {
            const qsizetype ini = texto.indexOf(QLatin1String("^XA"), de);
            if (ini < 0)
                break;
            const qsizetype fim = texto.indexOf(QLatin1String("^XZ"), ini);
            const QString etiqueta = texto.mid(ini, fim < 0 ? -1 : fim + 3 - ini);
            const QRegularExpressionMatch m = barras.match(etiqueta);
            TEtiquetaImpressa e{m.hasMatch() ? Identifica(m.captured(1)) : QString(), fim >= 0, quando};
            if (const QRegularExpressionMatch c = conteudo.match(etiqueta); c.hasMatch()) {
                e.caixas = c.captured(1).toInt();
                // The plant writes weights with "," for the decimals and "." between thousands.
                e.peso = c.captured(2).remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            }
            r.push_back(e);
            if (fim < 0)
                break;
            de = fim + 3;
        }
        // Bytes that never made a label's start are a label cut off too.
        if (r.size() == antes && !t.bytes.trimmed().isEmpty())
            r.push_back({QString(), false, quando});
    }
    return r;
}
