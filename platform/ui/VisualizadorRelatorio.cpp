/*
 * Shows one laid-out page at a time on a sheet widget inside a scroll area. The zoom mode and the
 * viewport give one scale, PixelsPorMm, which both sizes the sheet in Ajusta and paints it in
 * Folha, so the two agree. Page changes go through IrParaPagina, which keeps the current number in
 * range, repaints and sends the signals.
 */
#include "platform/ui/VisualizadorRelatorio.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace ui {

namespace {

// The sheet of paper inside the scroll area: paints the viewer's current page.
class Folha : public QWidget {
public:
    explicit Folha(VisualizadorRelatorio* v)
        : QWidget(v)
        , v_(v)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (const TPaginaRelatorio* pagina = v_->Pagina())
            PintaPagina(p, *pagina, v_->PixelsPorMm());
    }

private:
    VisualizadorRelatorio* v_;
};

constexpr int kMargemFolha = 8; // grey around the sheet, pixels

} // namespace

VisualizadorRelatorio::VisualizadorRelatorio(QWidget* parent)
    : QScrollArea(parent)
    , folha_(new Folha(this))
{
    setBackgroundRole(QPalette::Dark);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWidget(folha_);
    // The sheet keeps the size that Ajusta gives it; a resizable widget would be stretched to the
    // viewport instead.
    setWidgetResizable(false);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    SetStatus(QStringLiteral("..."));
}

const TPaginaRelatorio* VisualizadorRelatorio::Pagina() const
{
    return atual_ > 0 && atual_ <= TotalPaginas() ? &paginas_[size_t(atual_ - 1)] : nullptr;
}

void VisualizadorRelatorio::SetPaginas(std::vector<TPaginaRelatorio> paginas)
{
    paginas_ = std::move(paginas);
    // Forgetting the old page makes IrParaPagina(1) emit paginaMudou even when page 1 was already
    // showing.
    atual_ = 0;
    Ajusta();
    IrParaPagina(1);
}

void VisualizadorRelatorio::IrParaPagina(int numero)
{
    const int n = paginas_.empty() ? 0 : std::clamp(numero, 1, TotalPaginas());
    const bool mudou = n != atual_;
    atual_ = n;
    folha_->update();
    SetStatus(n == 0 ? QStringLiteral("Nenhuma página") : QStringLiteral("Página %1 de %2").arg(n).arg(TotalPaginas()));
    // Also emitted when the number was out of range, so that a control showing it can be
    // corrected: asking for 9 on page 5 of 5 emits 5.
    if (mudou || n != numero)
        emit paginaMudou(atual_);
}

void VisualizadorRelatorio::SetZoom(Zoom zoom, int percentual)
{
    zoom_ = zoom;
    percentual_ = std::clamp(percentual, 1, 1000);
    Ajusta();
}

double VisualizadorRelatorio::PixelsPorMm() const
{
    // Leaves the grey margin on both sides: a viewport 856 wide gives (856 - 16) / 210 = 4 pixels
    // per millimetre. The floor of 0.1 keeps the scale positive in a tiny window.
    const QSize area = viewport()->size() - QSize(2 * kMargemFolha, 2 * kMargemFolha);
    switch (zoom_) {
    case Zoom::LarguraPagina: return std::max(0.1, area.width() / kLarguraA4);
    case Zoom::PaginaInteira: return std::max(0.1, std::min(area.width() / kLarguraA4, area.height() / kAlturaA4));
    case Zoom::Percentual: break;
    }
    return logicalDpiX() / 25.4 * percentual_ / 100.0;
}

void VisualizadorRelatorio::Ajusta()
{
    const double s = PixelsPorMm();
    folha_->resize(int(kLarguraA4 * s + 0.5), int(kAlturaA4 * s + 0.5));
    folha_->update();
}

void VisualizadorRelatorio::resizeEvent(QResizeEvent* e)
{
    QScrollArea::resizeEvent(e);
    // A percentage depends on the screen's resolution and not on the viewport, so resizing leaves
    // that sheet as it is.
    if (zoom_ != Zoom::Percentual)
        Ajusta();
}

void VisualizadorRelatorio::RolaVertical(int incrementos)
{
    QScrollBar* b = verticalScrollBar();
    b->setValue(b->value() + incrementos * b->singleStep());
}

void VisualizadorRelatorio::RolaHorizontal(int incrementos)
{
    QScrollBar* b = horizontalScrollBar();
    b->setValue(b->value() + incrementos * b->singleStep());
}

void VisualizadorRelatorio::RolaTopo()
{
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void VisualizadorRelatorio::RolaFim()
{
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

bool VisualizadorRelatorio::NoTopo() const
{
    return verticalScrollBar()->value() <= verticalScrollBar()->minimum();
}

// When the sheet fits without scrolling, minimum and maximum are equal, so NoTopo and NoFim are
// both true.
bool VisualizadorRelatorio::NoFim() const
{
    return verticalScrollBar()->value() >= verticalScrollBar()->maximum();
}

void VisualizadorRelatorio::SetStatus(const QString& s)
{
    if (s == status_)
        return;
    status_ = s;
    emit statusMudou(s);
}

} // namespace ui
