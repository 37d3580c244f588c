#include "platform/ui/Relatorio.h"

#include "platform/db/Query.h"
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
        fundo_ = kAlturaA4 - r.margem - r.rodapePagina.altura;
    }

    std::vector<TPaginaRelatorio> Gera()
    {
        const int n = r_.Linhas();
        const size_t niveis = r_.grupos.size();
        somasGrupo_.assign(niveis, {});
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

    void NovaPagina(int linha)
    {
        paginas_.emplace_back();
        paginas_.back().numero = int(paginas_.size());
        y_ = r_.margem;
        if (r_.AntesCabecalho)
            r_.AntesCabecalho(r_);
        Emite(r_.cabecalho, linha, nullptr);
    }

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
        if (y_ + banda.altura > fundo_ + 1e-9 && y_ > r_.margem + r_.cabecalho.altura + 1e-9) {
            FechaPagina();
            NovaPagina(linha);
        }
        Emite(banda, linha, somas);
    }

    void Emite(const TBanda& banda, int linha, const Somas* somas)
    {
        TPaginaRelatorio& pagina = paginas_.back();
        for (const TElementoBanda& e : banda.elementos) {
            if (!e.visivel)
                continue;
            TItemPagina item;
            item.nome = e.nome;
            item.area = QRectF(r_.margem + e.x, y_ + e.y, e.largura, e.altura);
            item.tamanhoFonte = e.tamanhoFonte;
            item.negrito = e.negrito;
            item.alinhamento = e.alinhamento;
            switch (e.tipo) {
            case TElementoBanda::Tipo::Texto: item.texto = e.texto; break;
            case TElementoBanda::Tipo::Campo: item.texto = r_.Formata(r_.Valor(linha, e.campo), e.formato); break;
            case TElementoBanda::Tipo::Soma: {
                double total = 0;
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
                    continue;
                item.tipo = TItemPagina::Tipo::Imagem;
                item.imagem = e.imagem;
                break;
            case TElementoBanda::Tipo::DataImpressao:
                item.texto = impressao_.toString(e.formato.isEmpty() ? QStringLiteral("dd/MM/yyyy") : e.formato);
                break;
            case TElementoBanda::Tipo::NumeroPagina: item.texto = QString::number(pagina.numero); break;
            }
            pagina.itens.push_back(std::move(item));
        }
        y_ += banda.altura;
    }

    TRelatorio& r_;
    QDateTime impressao_;
    double fundo_ = 0;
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

void PintaPagina(QPainter& p, const TPaginaRelatorio& pagina, double pixelsPorMm)
{
    p.save();
    p.fillRect(QRectF(0, 0, kLarguraA4 * pixelsPorMm, kAlturaA4 * pixelsPorMm), Qt::white);
    const double dpi = p.device() ? p.device()->logicalDpiY() : 96.0;
    auto emPixels = [pixelsPorMm](const QRectF& r) {
        return QRectF(r.x() * pixelsPorMm, r.y() * pixelsPorMm, r.width() * pixelsPorMm, r.height() * pixelsPorMm);
    };
    QPen caneta(Qt::black);
    caneta.setWidthF(std::max(1.0, 0.2 * pixelsPorMm));
    p.setPen(caneta);
    QFont fonte(QStringLiteral("DejaVu Sans"));
    double tamanho = -1;
    bool negrito = false;
    for (const TItemPagina& i : pagina.itens) {
        const QRectF area = emPixels(i.area);
        switch (i.tipo) {
        case TItemPagina::Tipo::Texto: {
            if (i.tamanhoFonte != tamanho || i.negrito != negrito || tamanho < 0) {
                tamanho = i.tamanhoFonte;
                negrito = i.negrito;
                // Points on paper → device pixels → the device's own points.
                const double pixels = tamanho * 25.4 / 72.0 * pixelsPorMm;
                fonte.setPointSizeF(std::max(0.5, pixels * 72.0 / dpi));
                fonte.setBold(negrito);
                p.setFont(fonte);
            }
            p.drawText(area, int(i.alinhamento) | Qt::TextSingleLine, i.texto);
            break;
        }
        case TItemPagina::Tipo::Linha: p.drawLine(area.topLeft(), area.topRight()); break;
        case TItemPagina::Tipo::Imagem: {
            const QSizeF tamanho = QSizeF(i.imagem.size()).scaled(area.size(), Qt::KeepAspectRatio);
            p.drawImage(QRectF(area.topLeft(), tamanho), i.imagem);
            break;
        }
        }
    }
    p.restore();
}

bool ImprimeRelatorio(QPrinter& impressora, const std::vector<TPaginaRelatorio>& paginas)
{
    impressora.setPageSize(QPageSize(QPageSize::A4));
    impressora.setPageOrientation(QPageLayout::Portrait);
    impressora.setFullPage(true);
    int primeira = 1;
    int ultima = int(paginas.size());
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        primeira = std::max(1, impressora.fromPage());
        ultima = std::min(ultima, impressora.toPage() > 0 ? impressora.toPage() : ultima);
    }
    QPainter p;
    if (!p.begin(&impressora))
        return false;
    const double pixelsPorMm = impressora.resolution() / 25.4;
    for (int n = primeira; n <= ultima; ++n) {
        if (n > primeira)
            impressora.newPage();
        PintaPagina(p, paginas[size_t(n - 1)], pixelsPorMm);
    }
    return p.end();
}

} // namespace ui
