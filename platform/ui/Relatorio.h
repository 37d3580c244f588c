#pragma once

#include "platform/db/Database.h"
#include "platform/plantdb/Connection.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
namespace db {
class Query;
}

namespace ui {

// The printed lists of the screens: an A4 report laid out from bands over the rows of a query.
// Laying out gives pages of drawn items (texts, lines, an image) in millimetres, each text whole
// in its element (wrapped, the element and its band grown, when it is wider than the element);
// the preview window paints them on screen, a printer (or a PDF file) gets the same items, and
// tests read them.

constexpr double kLarguraA4 = 210.0;
constexpr double kAlturaA4 = 297.0;

// One drawn item of a laid-out page. Positions and sizes in millimetres from the page's top left.
struct TItemPagina {
    enum class Tipo { Texto, Linha, Imagem };
    Tipo tipo = Tipo::Texto;
    QString nome; // the element's name in the design
    QRectF area;
    QString texto;
    double tamanhoFonte = 8; // points
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    QImage imagem;
};

struct TPaginaRelatorio {
    int numero = 0;
    std::vector<TItemPagina> itens;

    // Every text of the page, in the order laid out.
    QStringList Textos() const;
    // The texts of the items of one design element, in the order laid out.
    QStringList Textos(const QString& nome) const;
};

// One element of a band. Positions in millimetres from the band's top left.
struct TElementoBanda {
    enum class Tipo {
        Texto,         // `texto` as it stands
        Campo,         // the value of `campo` in the current row, by `formato`
        Soma,          // the sum of `campo` over the group (in a group footer) or the whole report
        Linha,         // a horizontal line across the element's width
        Imagem,        // `imagem`, scaled into the element keeping its proportions
        DataImpressao, // the print date, by `formato` (default "dd/MM/yyyy")
        NumeroPagina,  // the page number
    };
    Tipo tipo = Tipo::Texto;
    QString nome;
    QString texto;
    QString campo;
    QString formato; // a display format such as "#,0.000;-#,0.000" or "0"
    double x = 0;
    double y = 0;
    double largura = 20;
    double altura = 4;
    double tamanhoFonte = 8;
    bool negrito = false;
    Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter;
    bool visivel = true;
    QImage imagem;
};

struct TBanda {
    double altura = 0;
    std::vector<TElementoBanda> elementos;

    // Adds an element and returns it for further settings.
    TElementoBanda& Adiciona(TElementoBanda::Tipo tipo, const QString& nome, double x, double y, double largura,
                             double altura = 4);
    TElementoBanda* Elemento(const QString& nome);
};

// A group: a header before the first row of each value of `campo`, a footer (with the group's
// sums) after its last.
struct TGrupoRelatorio {
    QString campo;
    TBanda cabecalho;
    TBanda rodape;
};

class TRelatorio {
public:
    TRelatorio();

    QString nome;
    double margem = 10;                  // on every side, millimetres
    double margemInferior = -1;          // below the page footer when other than `margem` (>= 0)
    TBanda cabecalho;                    // at the top of every page
    TBanda detalhe;                      // once per row
    std::vector<TGrupoRelatorio> grupos; // outermost first
    TBanda sumario;                      // after the last row
    TBanda rodapePagina;                 // at the bottom of every page
    QDateTime dataImpressao;             // invalid: the time of laying out

    // Runs before the page header is laid out on each page (the screens load a logo here).
    std::function<void(TRelatorio&)> AntesCabecalho;

    // The rows laid out: a copy of the query's whole result.
    void SetDados(const db::Query& query);
    void SetDados(std::vector<plantdb::ResultColumn> colunas, std::vector<std::vector<QVariant>> linhas);
    int Linhas() const { return int(linhas_.size()); }
    // A value of a row (Null for an unknown field).
    QVariant Valor(int linha, const QString& campo) const;

    // Separators of numbers and the date format (the library's current ones until set).
    void SetFormatos(const db::FormatSettings& formatos) { formatos_ = formatos; }

    // Lays the report out into pages.
    std::vector<TPaginaRelatorio> Gera();

    // A value as the design shows it by a display format.
    QString Formata(const QVariant& valor, const QString& formato) const;

private:
    int IndiceCampo(const QString& campo) const;

    std::vector<plantdb::ResultColumn> colunas_;
    std::vector<std::vector<QVariant>> linhas_;
    db::FormatSettings formatos_;
};

// Paints one laid-out page with `pixelsPorMm` device pixels per millimetre (a white page). A text
// is drawn inside its item, clear of the item's sides by kFolgaTexto (MedidaTexto.h). With
// `desenhados`, one rectangle per item of the page, in millimetres: where its text or image was
// actually drawn (empty for a line or an empty text), for tests of the printed page.
void PintaPagina(QPainter& painter, const TPaginaRelatorio& pagina, double pixelsPorMm,
                 std::vector<QRectF>* desenhados = nullptr);

// Prints the pages on the printer (its own page range when it has one), one sheet per page.
// False when the printer cannot start.
bool ImprimeRelatorio(QPrinter& impressora, const std::vector<TPaginaRelatorio>& paginas);

} // namespace ui
