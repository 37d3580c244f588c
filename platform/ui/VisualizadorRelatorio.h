#pragma once

#include "platform/ui/Relatorio.h"

#include <QScrollArea>

#include <vector>

namespace ui {

// The viewer of laid-out report pages: one page at a time at a zoom, scrolled within the page.
class VisualizadorRelatorio : public QScrollArea {
    Q_OBJECT
public:
    enum class Zoom { LarguraPagina, PaginaInteira, Percentual };

    explicit VisualizadorRelatorio(QWidget* parent = nullptr);

    void SetPaginas(std::vector<TPaginaRelatorio> paginas);
    const std::vector<TPaginaRelatorio>& Paginas() const { return paginas_; }
    int TotalPaginas() const { return int(paginas_.size()); }
    // 1-based; 0 while there are no pages.
    int PaginaAtual() const { return atual_; }
    const TPaginaRelatorio* Pagina() const;

    // A number outside 1..last goes to the nearest page.
    void IrParaPagina(int numero);
    void PrimeiraPagina() { IrParaPagina(1); }
    void PaginaAnterior() { IrParaPagina(atual_ - 1); }
    void ProximaPagina() { IrParaPagina(atual_ + 1); }
    void UltimaPagina() { IrParaPagina(TotalPaginas()); }

    void SetZoom(Zoom zoom, int percentual = 100);
    Zoom ModoZoom() const { return zoom_; }
    int Percentual() const { return percentual_; }
    // Device pixels per millimetre at the current zoom and size.
    double PixelsPorMm() const;

    // Scrolling by scroll increments (negative: up or left).
    void RolaVertical(int incrementos);
    void RolaHorizontal(int incrementos);
    void RolaTopo();
    void RolaFim();
    bool NoTopo() const;
    bool NoFim() const;

    QString Status() const { return status_; }

signals:
    void paginaMudou(int pagina);
    void statusMudou(const QString& status);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void Ajusta();
    void SetStatus(const QString& s);

    std::vector<TPaginaRelatorio> paginas_;
    int atual_ = 0;
    Zoom zoom_ = Zoom::LarguraPagina;
    int percentual_ = 100;
    QString status_;
    QWidget* folha_;
};

} // namespace ui
