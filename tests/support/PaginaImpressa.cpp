#include "support/PaginaImpressa.h"

#include "platform/ui/MedidaTexto.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

namespace testsupport {

namespace {

// Lengths in millimetres. Drawing at a screen's resolution may place a glyph a fraction of a pixel
// off the measure the layout took.
constexpr double kTolerancia = 0.15;
// The least space between two texts on one line: what the layout keeps on both sides of a text,
// less the tolerance.
constexpr double kEspacoMinimo = 2 * ui::kFolgaTexto - 2 * kTolerancia;

QString Nome(const ui::TItemPagina& i)
{
    return QStringLiteral("%1 \"%2\"").arg(i.nome, QString(i.texto).replace(QLatin1Char('\n'), QLatin1Char('|')));
}

QString Retangulo(const QRectF& r)
{
    return QStringLiteral("[%1,%2 %3x%4]")
        .arg(r.x(), 0, 'f', 2)
        .arg(r.y(), 0, 'f', 2)
        .arg(r.width(), 0, 'f', 2)
        .arg(r.height(), 0, 'f', 2);
}

bool Sobrepoe(const QRectF& a, const QRectF& b, double folga = 0)
{
    return a.left() < b.right() - folga && b.left() < a.right() - folga && a.top() < b.bottom() - folga
        && b.top() < a.bottom() - folga;
}

void Confere(const ui::TPaginaRelatorio& pagina, const std::vector<QRectF>& desenhados, const QString& onde,
             QStringList& defeitos)
{
    const auto& itens = pagina.itens;
    const QRectF papel(0, 0, ui::kLarguraA4, ui::kAlturaA4);
    const QString pag = QStringLiteral("%1, page %2: ").arg(onde).arg(pagina.numero);
    for (size_t i = 0; i < itens.size(); ++i) {
        const ui::TItemPagina& a = itens[i];
        if (a.tipo == ui::TItemPagina::Tipo::Linha)
            continue;
        if (!papel.contains(a.area))
            defeitos << pag + Nome(a) + QStringLiteral(" lies off the paper ") + Retangulo(a.area);
        const QRectF& d = desenhados[i];
        if (!d.isEmpty() && !a.area.adjusted(-kTolerancia, -kTolerancia, kTolerancia, kTolerancia).contains(d))
            defeitos << pag + Nome(a) + QStringLiteral(" is drawn at ") + Retangulo(d)
                    + QStringLiteral(" outside its place ") + Retangulo(a.area);
        for (size_t j = i + 1; j < itens.size(); ++j) {
            const ui::TItemPagina& b = itens[j];
            if (b.tipo == ui::TItemPagina::Tipo::Linha)
                continue;
            if (Sobrepoe(a.area, b.area, 1e-6))
                defeitos << pag + Nome(a) + QStringLiteral(" and ") + Nome(b) + QStringLiteral(" share a place ")
                        + Retangulo(a.area) + QLatin1Char(' ') + Retangulo(b.area);
            const QRectF& e = desenhados[j];
            if (d.isEmpty() || e.isEmpty())
                continue;
            // On one line (their drawn heights overlap) two texts keep a space between them.
            const bool mesmaLinha = d.top() < e.bottom() - kTolerancia && e.top() < d.bottom() - kTolerancia;
            const double espaco = std::max(e.left() - d.right(), d.left() - e.right());
            if (mesmaLinha && espaco < kEspacoMinimo)
                defeitos << pag + Nome(a) + QStringLiteral(" and ") + Nome(b) + QStringLiteral(" are drawn ")
                        + Retangulo(d) + QLatin1Char(' ') + Retangulo(e) + QStringLiteral(" with no space between");
        }
    }
}

// The pages painted on a device, the drawn rectangles checked.
void Pinta(const std::vector<ui::TPaginaRelatorio>& paginas, QPaintDevice& dispositivo, double pixelsPorMm,
           const std::function<void()>& proxima, const QString& onde, QStringList& defeitos)
{
    QPainter p(&dispositivo);
    for (size_t n = 0; n < paginas.size(); ++n) {
        if (n > 0)
            proxima();
        std::vector<QRectF> desenhados;
        ui::PintaPagina(p, paginas[n], pixelsPorMm, &desenhados);
        Confere(paginas[n], desenhados, onde, defeitos);
    }
}

} // namespace

QStringList DefeitosDasPaginas(const std::vector<ui::TPaginaRelatorio>& paginas)
{
    QStringList defeitos;
    // The preview at the screen's 96 dots per inch.
    const double telaPorMm = 96.0 / 25.4;
    for (const ui::TPaginaRelatorio& pagina : paginas) {
        QImage tela(int(ui::kLarguraA4 * telaPorMm) + 1, int(ui::kAlturaA4 * telaPorMm) + 1, QImage::Format_RGB32);
        tela.setDotsPerMeterX(int(96.0 / 0.0254 + 0.5));
        tela.setDotsPerMeterY(int(96.0 / 0.0254 + 0.5));
        Pinta(
            {pagina}, tela, telaPorMm, [] {}, QStringLiteral("preview"), defeitos);
    }
    // The PDF as the preview's print button writes it.
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&pdf);
    escritor.setPageSize(QPageSize(QPageSize::A4));
    escritor.setPageMargins(QMarginsF(0, 0, 0, 0));
    Pinta(
        paginas, escritor, escritor.resolution() / 25.4, [&] { escritor.newPage(); }, QStringLiteral("PDF"), defeitos);
    return defeitos;
}

} // namespace testsupport
