#include "platform/ui/MedidaTexto.h"

#include <QFontMetricsF>
#include <QImage>

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

// Measures are taken at a fine resolution, so that they are the font's own and not a screen's
// rounding of it.
constexpr double kDpiMedida = 1200.0;
constexpr double kPixelsPorMm = kDpiMedida / 25.4;

// A report measures every text of every row in a few sizes: the metrics of each size are kept.
const QFontMetricsF& Metricas(double pontos, bool negrito)
{
    thread_local const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = int(kDpiMedida / 0.0254 + 0.5);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    thread_local std::map<std::pair<double, bool>, QFontMetricsF> guardadas;
    const auto chave = std::make_pair(pontos, negrito);
    auto i = guardadas.find(chave);
    if (i == guardadas.end())
        i = guardadas
                .emplace(chave, QFontMetricsF(FonteRelatorio(pontos, negrito, kPixelsPorMm, kDpiMedida), &referencia))
                .first;
    return i->second;
}

} // namespace

QFont FonteRelatorio(double pontos, bool negrito, double pixelsPorMm, double dpiLogico)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    // Points on paper → device pixels → the device's own points (a preview draws the page at
    // its zoom on a device that counts its fonts at the screen's resolution).
    const double pixels = pontos * 25.4 / 72.0 * pixelsPorMm;
    fonte.setPointSizeF(std::max(0.5, pixels * 72.0 / std::max(1.0, dpiLogico)));
    fonte.setBold(negrito);
    // Advances as the font designs them, at every resolution.
    fonte.setHintingPreference(QFont::PreferNoHinting);
    return fonte;
}

double LarguraTexto(const QString& texto, double pontos, bool negrito)
{
    return Metricas(pontos, negrito).horizontalAdvance(texto) / kPixelsPorMm;
}

double AlturaLinha(double pontos, bool negrito)
{
    return Metricas(pontos, negrito).lineSpacing() / kPixelsPorMm;
}

QStringList QuebraLinhas(const QString& texto, double largura, double pontos, bool negrito)
{
    const QFontMetricsF& m = Metricas(pontos, negrito);
    const double limite = largura * kPixelsPorMm;
    QStringList linhas;
    for (const QString& paragrafo : texto.split(QLatin1Char('\n'))) {
        QString linha;
        auto fecha = [&] {
            linhas << linha;
            linha.clear();
        };
        const QStringList palavras = paragrafo.split(QLatin1Char(' '));
        for (int i = 0; i < palavras.size(); ++i) {
            const QString& palavra = palavras[i];
            const QString junta = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (m.horizontalAdvance(junta) <= limite) {
                linha = junta;
                continue;
            }
            if (!linha.isEmpty())
                fecha();
            // A word wider than the line alone is cut where the line ends.
            for (const QChar c : palavra) {
                if (!linha.isEmpty() && m.horizontalAdvance(linha + c) > limite)
                    fecha();
                linha += c;
            }
        }
        fecha();
    }
    return linhas;
}

} // namespace ui
