/*
 * Turns a report design made of bands and a table of rows into pages of items placed in
 * millimetres, then paints those pages through a QPainter, on screen or on a printer. TRelatorio
 * holds the design and the rows; its Gera hands itself to a Diagramador, which walks the rows
 * once, opens and closes groups, keeps the sums and a vertical cursor, and breaks pages. Design
 * and rows must be set before Gera runs. The pages it returns stand alone, so painting needs
 * neither the report nor its rows.
 */
#include "platform/ui/Relatorio.h"

#include "platform/db/Query.h"
#include "platform/ui/MedidaTexto.h"
#include "platform/ui/QueryTableModel.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <map>

namespace ui {

QStringList TPaginaRelatorio::Textos() const
{
    QStringList t;
    for (const TItemPagina& i : itens)
        if (i.tipo == TItemPagina::Tipo::Texto)
            t << i.texto;
    return t;
}

QStringList TPaginaRelatorio::Textos(const QString& nome) const
{
    QStringList t;
    for (const TItemPagina& i : itens)
        if (i.tipo == TItemPagina::Tipo::Texto && i.nome == nome)
            t << i.texto;
    return t;
}

// The reference points into the vector `elementos`, so it holds only until the next Adiciona,
// which may move the elements.
TElementoBanda& TBanda::Adiciona(TElementoBanda::Tipo tipo, const QString& nome, double x, double y, double largura,
                                 double altura)
{
    TElementoBanda e;
    e.tipo = tipo;
    e.nome = nome;
    e.x = x;
    e.y = y;
    e.largura = largura;
    e.altura = altura;
    elementos.push_back(e);
    return elementos.back();
}

// The first element with exactly this name, or nullptr; the pointer lasts no longer than a
// reference from Adiciona.
TElementoBanda* TBanda::Elemento(const QString& nome)
{
    for (TElementoBanda& e : elementos)
        if (e.nome == nome)
            return &e;
    return nullptr;
}

TRelatorio::TRelatorio()
    : formatos_(db::moduleSession().formats)
{
}

void TRelatorio::SetDados(const db::Query& query)
{
    SetDados(query.columns(), query.rows());
}

void TRelatorio::SetDados(std::vector<plantdb::ResultColumn> colunas, std::vector<std::vector<QVariant>> linhas)
{
    colunas_ = std::move(colunas);
    linhas_ = std::move(linhas);
}

// Case is ignored, and the first match wins when two columns share a name; -1 when none matches.
int TRelatorio::IndiceCampo(const QString& campo) const
{
    for (size_t i = 0; i < colunas_.size(); ++i)
        if (colunas_[i].name.compare(campo, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TRelatorio::Valor(int linha, const QString& campo) const
{
    const int c = IndiceCampo(campo);
    // Gera passes row -1 when there is no data, and a row may hold fewer values than there are
    // columns; both give a null value.
    if (c < 0 || linha < 0 || linha >= int(linhas_.size()) || c >= int(linhas_[size_t(linha)].size()))
        return QVariant();
    return linhas_[size_t(linha)][size_t(c)];
}

QString TRelatorio::Formata(const QVariant& valor, const QString& formato) const
{
    return FormatValue(valor, formato, formatos_);
}

namespace {

// The page being filled and the running state of one layout.
class Diagramador {
public:
    explicit Diagramador(TRelatorio& r)
        : r_(r)
    {
        impressao_ = r.dataImpressao.isValid() ? r.dataImpressao : QDateTime::currentDateTime();
        // Where the page footer starts and the body must end: margins of 10 and a footer 8 high
        // give 297 - 10 - 8 = 279. Computed once, so AntesCabecalho cannot move it.
        fundo_ = kAlturaA4 - (r.margemInferior >= 0 ? r.margemInferior : r.margem) - r.rodapePagina.altura;
    }

    // Works once per object, since the pages are moved out at the end. Each row closes the groups
    // that ended, opens the new ones, places the detail and only then joins the sums; added
    // earlier, its values would show in the footer of the group before.
    std::vector<TPaginaRelatorio> Gera()
    {
        const int n = r_.Linhas();
        const size_t niveis = r_.grupos.size();
        somasGrupo_.assign(niveis, {});
        // With no rows, -1 makes the header's fields null, and the report still gets one page.
        NovaPagina(n > 0 ? 0 : -1);
        for (int linha = 0; linha < n; ++linha) {
            // The first level whose value changes opens its group and every inner one.
            size_t quebra = niveis;
            for (size_t g = 0; g < niveis; ++g) {
                if (linha == 0 || r_.Valor(linha, r_.grupos[g].campo) != r_.Valor(linha - 1, r_.grupos[g].campo)) {
                    quebra = g;
                    break;
                }
            }
            // Inner groups close before outer ones, using the previous row, the last that belongs
            // to them. With two levels, a change in the inner one alone gives quebra = 1, so the
            // outer group stays open and keeps its sums.
            if (linha > 0)
                for (size_t g = niveis; g-- > quebra;)
                    FechaGrupo(g, linha - 1);
            for (size_t g = quebra; g < niveis; ++g) {
                somasGrupo_[g].clear();
                Coloca(r_.grupos[g].cabecalho, linha, nullptr);
            }
            Coloca(r_.detalhe, linha, nullptr);
            Acumula(linha);
        }
        if (n > 0)
            for (size_t g = niveis; g-- > 0;)
                FechaGrupo(g, n - 1);
        Coloca(r_.sumario, n > 0 ? n - 1 : -1, &somasTotais_);
        FechaPagina();
        return std::move(paginas_);
    }

private:
    using Somas = std::map<QString, double>;

    void FechaGrupo(size_t g, int linha) { Coloca(r_.grupos[g].rodape, linha, &somasGrupo_[g]); }

    // First gives each summed field an entry, then adds the row to the entries. Keys are in upper
    // case, so elements summing "peso" and "PESO" share one entry and the value is added once. A
    // null or unknown field counts as 0.
    void Acumula(int linha)
    {
        auto soma = [&](const TBanda& banda, Somas& somas) {
            for (const TElementoBanda& e : banda.elementos)
                if (e.tipo == TElementoBanda::Tipo::Soma)
                    somas[e.campo.toUpper()] += 0; // present even when every value is null
        };
        for (size_t g = 0; g < r_.grupos.size(); ++g)
            soma(r_.grupos[g].rodape, somasGrupo_[g]);
        soma(r_.sumario, somasTotais_);
        auto adiciona = [&](Somas& somas) {
            for (auto& [campo, total] : somas)
                total += r_.Valor(linha, campo).toDouble();
        };
        for (Somas& s : somasGrupo_)
            adiciona(s);
        adiciona(somasTotais_);
    }

    // The page is added before its header is laid out because NumeroPagina reads the last page,
    // and topo_ is taken after it so that Coloca can tell a page without body.
    void NovaPagina(int linha)
    {
        paginas_.emplace_back();
        paginas_.back().numero = int(paginas_.size());
        y_ = r_.margem;
        if (r_.AntesCabecalho)
            r_.AntesCabecalho(r_);
        Emite(r_.cabecalho, linha, nullptr);
        topo_ = y_;
    }

    // The footer sits at a fixed height wherever the body stopped. It goes through Emite because
    // Coloca would find no room below fundo_ and close the page again, without end.
    void FechaPagina()
    {
        y_ = fundo_;
        Emite(r_.rodapePagina, -1, nullptr);
    }

    // A band at the current place, on a new page when it no longer fits.
    void Coloca(const TBanda& banda, int linha, const Somas* somas)
    {
        if (banda.altura <= 0 && banda.elementos.empty())
            return;
        double altura = 0;
        std::vector<TItemPagina> itens = Diagrama(banda, linha, somas, altura);
        // A band moves on only if something already stands below the header, so one taller than a
        // page does not leave an empty page before it. With fundo_ at 279, a band 4 high at y_ =
        // 276 would end at 280 and moves. The 1e-9 absorbs rounding.
        if (y_ + altura > fundo_ + 1e-9 && y_ > topo_ + 1e-9) {
            FechaPagina();
            NovaPagina(linha);
            // Laid out again because the page number has changed and AntesCabecalho may have
            // altered the band.
            itens = Diagrama(banda, linha, somas, altura);
        }
        Assenta(std::move(itens), altura);
    }

    void Emite(const TBanda& banda, int linha, const Somas* somas)
    {
        double altura = 0;
        std::vector<TItemPagina> itens = Diagrama(banda, linha, somas, altura);
        Assenta(std::move(itens), altura);
    }

    // The band's items at the current place; the next band goes below it.
    void Assenta(std::vector<TItemPagina> itens, double altura)
    {
        TPaginaRelatorio& pagina = paginas_.back();
        for (TItemPagina& item : itens) {
            item.area.translate(r_.margem, y_);
            pagina.itens.push_back(std::move(item));
        }
        y_ += altura;
    }

    // The band's items from its top left, each text whole in its element: a text wider than its
    // element is wrapped into lines and the element grows downwards, pushing down what lies
    // below it in the band and the band's own height.
    std::vector<TItemPagina> Diagrama(const TBanda& banda, int linha, const Somas* somas, double& altura)
    {
        std::vector<TItemPagina> itens;
        std::vector<const TElementoBanda*> origem;
        for (const TElementoBanda& e : banda.elementos) {
            TItemPagina item;
            if (!e.visivel || !Item(e, linha, somas, item))
                continue;
            itens.push_back(std::move(item));
            origem.push_back(&e);
        }
        // How much each item grows, then how far each is pushed down by those above it.
        std::vector<double> cresce(itens.size(), 0);
        for (size_t i = 0; i < itens.size(); ++i) {
            TItemPagina& item = itens[i];
            if (item.tipo != TItemPagina::Tipo::Texto || item.texto.isEmpty())
                continue;
            const double largura = std::max(0.0, item.area.width() - 2 * kFolgaTexto);
            if (!item.texto.contains(QLatin1Char('\n'))
                && LarguraTexto(item.texto, item.tamanhoFonte, item.negrito) <= largura)
                continue;
            const QStringList linhas = QuebraLinhas(item.texto, largura, item.tamanhoFonte, item.negrito);
            item.texto = linhas.join(QLatin1Char('\n'));
            item.alinhamento = (item.alinhamento & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
            // A screen rounds each line up to its pixels: a little room per line for that.
            const double necessaria = linhas.size() * (AlturaLinha(item.tamanhoFonte, item.negrito) + 0.3);
            // If a line takes 3.2 mm, three lines need 3 * 3.5 = 10.5 mm, so an element 4 high
            // grows by 6.5; spare room does not shrink it.
            cresce[i] = std::max(0.0, necessaria - item.area.height());
        }
        std::vector<size_t> ordem(itens.size());
        for (size_t i = 0; i < ordem.size(); ++i)
            ordem[i] = i;
        // Going from top to bottom makes the shift of an element final before it is passed on to
        // those below.
        std::stable_sort(ordem.begin(), ordem.end(), [&](size_t a, size_t b) { return origem[a]->y < origem[b]->y; });
        std::vector<double> desce(itens.size(), 0);
        altura = banda.altura;
        for (size_t k = 0; k < ordem.size(); ++k) {
            const size_t i = ordem[k];
            for (size_t j = 0; j < k; ++j) {
                const size_t acima = ordem[j];
                // Only an element that ends, in the design, at or above this one's top pushes it;
                // neighbours side by side do not. If one from 0 to 4 grows by 6.5, one starting at
                // 4 moves down 6.5. The largest push counts, not their sum.
                if (origem[acima]->y + origem[acima]->altura <= origem[i]->y + 1e-9)
                    desce[i] = std::max(desce[i], desce[acima] + cresce[acima]);
            }
            itens[i].area.translate(0, desce[i]);
            itens[i].area.setHeight(itens[i].area.height() + cresce[i]);
            // Keeps the design's blank space under the lowest element: pushed down by 6.5, a band
            // 8 high becomes 14.5.
            altura = std::max(altura, banda.altura + desce[i] + cresce[i]);
        }
        return itens;
    }

    // One element as it prints for the row; false for nothing to print.
    bool Item(const TElementoBanda& e, int linha, const Somas* somas, TItemPagina& item)
    {
        item.nome = e.nome;
        item.area = QRectF(e.x, e.y, e.largura, e.altura);
        item.tamanhoFonte = e.tamanhoFonte;
        item.negrito = e.negrito;
        item.alinhamento = e.alinhamento;
        switch (e.tipo) {
        case TElementoBanda::Tipo::Texto: item.texto = e.texto; break;
        case TElementoBanda::Tipo::Campo: item.texto = r_.Formata(r_.Valor(linha, e.campo), e.formato); break;
        case TElementoBanda::Tipo::Soma: {
            double total = 0;
            // Bands placed without sums, such as the page header, show 0 here.
            if (somas) {
                const auto i = somas->find(e.campo.toUpper());
                if (i != somas->end())
                    total = i->second;
            }
            item.texto = r_.Formata(QVariant(total), e.formato);
            break;
        }
        case TElementoBanda::Tipo::Linha: item.tipo = TItemPagina::Tipo::Linha; break;
        case TElementoBanda::Tipo::Imagem:
            if (e.imagem.isNull())
                return false;
            item.tipo = TItemPagina::Tipo::Imagem;
            item.imagem = e.imagem;
            break;
        case TElementoBanda::Tipo::DataImpressao:
            item.texto = impressao_.toString(e.formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : e.formato);
            break;
        case TElementoBanda::Tipo::NumeroPagina: item.texto = QString::number(paginas_.back().numero); break;
        }
        return true;
    }

    TRelatorio& r_;
    QDateTime impressao_;
    double fundo_ = 0;
    double topo_ = 0; // below the page header
    double y_ = 0;
    std::vector<TPaginaRelatorio> paginas_;
    std::vector<Somas> somasGrupo_;
    Somas somasTotais_;
};

} // namespace

std::vector<TPaginaRelatorio> TRelatorio::Gera()
{
    return Diagramador(*this).Gera();
}

void PintaPagina(QPainter& p, const TPaginaRelatorio& pagina, double pixelsPorMm, std::vector<QRectF>* desenhados)
{
    p.save();
    p.fillRect(QRectF(0, 0, kLarguraA4 * pixelsPorMm, kAlturaA4 * pixelsPorMm), Qt::white);
    auto emPixels = [pixelsPorMm](const QRectF& r) {
        return QRectF(r.x() * pixelsPorMm, r.y() * pixelsPorMm, r.width() * pixelsPorMm, r.height() * pixelsPorMm);
    };
    QPen caneta(Qt::black);
    // At least one pixel wide: at 3 pixels per millimetre, 0.2 mm would be only 0.6.
    caneta.setWidthF(std::max(1.0, 0.2 * pixelsPorMm));
    p.setPen(caneta);
    if (desenhados)
        desenhados->assign(pagina.itens.size(), QRectF());
    for (size_t n = 0; n < pagina.itens.size(); ++n) {
        const TItemPagina& i = pagina.itens[n];
        const QRectF area = emPixels(i.area);
        switch (i.tipo) {
        case TItemPagina::Tipo::Texto: {
            // In Qt, TextSingleLine treats line breaks as spaces, so it is set only for text
            // without them.
            const bool umaLinha = !i.texto.contains(QLatin1Char('\n'));
            const QRectF dentro = i.area.adjusted(kFolgaTexto, 0, -kFolgaTexto, 0);
            const QRectF ocupado
                = DesenhaTexto(p, dentro, int(i.alinhamento) | (umaLinha ? int(Qt::TextSingleLine) : 0), i.texto,
                               i.tamanhoFonte, i.negrito, pixelsPorMm);
            if (desenhados && !i.texto.isEmpty())
                (*desenhados)[n] = ocupado;
            break;
        }
        case TItemPagina::Tipo::Linha: p.drawLine(area.topLeft(), area.topRight()); break;
        case TItemPagina::Tipo::Imagem: {
            // A 200 by 100 image in an 80 by 80 area is drawn 80 by 40, against the top left
            // corner.
            const QSizeF tamanho = QSizeF(i.imagem.size()).scaled(area.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(area.topLeft(), tamanho), i.imagem);
            if (desenhados)
                (*desenhados)[n] = QRectF(i.area.topLeft(), tamanho / pixelsPorMm);
            break;
        }
        }
    }
    p.restore();
}

bool ImprimeRelatorio(QPrinter& impressora, const std::vector<TPaginaRelatorio>& paginas)
{
    // The page layout is set before the painter begins. Full page puts the origin at the corner of
    // the paper instead of the printable area, which is what the items' positions are measured
    // from.
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setFullPage(true);
    int primeira = 1;
    int ultima = int(paginas.size());
    // A page number of 0 means not set. A range of 3 to 9 over 5 pages prints 3 to 5; without an
    // end page it runs to the last.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        primeira = std::max(1, impressora.fromPage());
        ultima = std::min(ultima, impressora.toPage() > 0 ? impressora.toPage() : ultima);
    }
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    const double pixelsPorMm = impressora.resolution() / 25.4;
    for (int n = primeira; n <= ultima; ++n) {
        // Beginning the painter already opened the first sheet, so a new one is needed only
        // between pages.
        if (n > primeira)
            impressora.newPage();
        PintaPagina(p, paginas[size_t(n - 1)], pixelsPorMm);
    }
    return p.end();
}

} // namespace ui
