#include "platform/ui/MedidaTexto.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <utility>

namespace ui {

namespace {

// Measures are taken at a fine resolution, so that they are the font's own and not a screen's
// rounding of it.
constexpr double kDpiMedida = 1200.0;
constexpr double kPixelsPorMm = kDpiMedida / 25.4;

// The reports' font at `pontos` points on paper, laid out at the measures' resolution.
QFont Fonte(double pontos, bool negrito)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setPointSizeF(std::max(0.5, pontos));
    fonte.setBold(negrito);
    // Advances as the font designs them.
    fonte.setHintingPreference(QFont::PreferNoHinting);
    return fonte;
}

// A device of the measures' resolution.
const QImage& Referencia()
{
    thread_local const QImage referencia = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int pontosPorMetro = int(kDpiMedida / 0.0254 + 0.5);
        i.setDotsPerMeterX(pontosPorMetro);
        i.setDotsPerMeterY(pontosPorMetro);
        return i;
    }();
    return referencia;
}

// A report measures every text of every row in a few sizes: the metrics of each size are kept.
const QFontMetricsF& Metricas(double pontos, bool negrito)
{
    thread_local std::map<std::pair<double, bool>, QFontMetricsF> guardadas;
    const auto chave = std::make_pair(pontos, negrito);
    auto i = guardadas.find(chave);
    if (i == guardadas.end())
        i = guardadas.emplace(chave, QFontMetricsF(Fonte(pontos, negrito), &Referencia())).first;
    return i->second;
}

} // namespace

QRectF DesenhaTexto(QPainter& p, const QRectF& area, int flags, const QString& texto, double pontos, bool negrito,
                    double pixelsPorMm)
{
    p.save();
    const double escala = pixelsPorMm / kPixelsPorMm;
    p.scale(escala, escala);
    // The device counts its fonts' points at its own resolution; the font is sized so that it
    // has, in the scaled coordinates, the size it has at the measures' resolution.
    const double dpi = p.device() ? p.device()->logicalDpiY() : kDpiMedida;
    QFont fonte = Fonte(pontos, negrito);
    fonte.setPointSizeF(std::max(0.5, pontos * kDpiMedida / dpi));
    p.setFont(fonte);
    const QRectF emPixels(area.x() * kPixelsPorMm, area.y() * kPixelsPorMm, area.width() * kPixelsPorMm,
                          area.height() * kPixelsPorMm);
    QRectF ocupado;
    p.drawText(emPixels, flags, texto, &ocupado);
    p.restore();
    return QRectF(ocupado.x() / kPixelsPorMm, ocupado.y() / kPixelsPorMm, ocupado.width() / kPixelsPorMm,
                  ocupado.height() / kPixelsPorMm);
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
