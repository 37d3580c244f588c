/*
 * Lists accounting inconsistencies in a grid with a row total and prints them as a report. The
 * constructor builds the controls, sets the query's SQL and the heading texts, and then loads the
 * rows through AbreInconsistencias. Printing goes from B_ImprimeClick, which picks the default
 * printer, to Imprime, which generates the pages from the layout that Relatorio describes. Grid
 * and report share Q_Inconsistencia, so the query has to be open before either can use it.
 */
#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/DataGrid.h"

#include <QLabel>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Field names and titles are paired by position, so a column added to one list needs its title at
// the same place in the other. The titles also head the printed columns in Relatorio.
const QStringList kCampos{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),      QStringLiteral("CHAVE"),
                          QStringLiteral("ESPECIE"),        QStringLiteral("DOCUMENTO"), QStringLiteral("DESCRICAO")};
const QStringList kTitulos{QStringLiteral("Empresa"), QStringLiteral("Data"),      QStringLiteral("Chave"),
                           QStringLiteral("Espécie"), QStringLiteral("Documento"), QStringLiteral("Descrição")};

} // namespace

TF_ProcessarContabilizacaoInconsistencia::TF_ProcessarContabilizacaoInconsistencia(QWidget* parent)
    : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_ProcessarContabilizacaoInconsistencia"));
    setWindowTitle(QStringLiteral("Inconsistências Contábeis"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    resize(780, 460);

    B_Imprime = AddToolButton(QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                              QStringLiteral("Imprimir o relatório"));
    guardedConnect(B_Imprime, &QToolButton::clicked, this, [this] { B_ImprimeClick(); });

    auto* layout = new QVBoxLayout(ClientArea());
    cxGrid1 = new ui::DataGrid(ClientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->SetRowSelect(true);
    cxGrid1->Model()->setColumns(kCampos, kTitulos);
    layout->addWidget(cxGrid1, 1);
    lblTotal = new QLabel(ClientArea());
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    layout->addWidget(lblTotal);

    // The query returns the error text twice: i.* brings the full descricao_erro for the report,
    // and descricao holds its first 250 characters for the grid.
    Q_Inconsistencia.setSql(QStringList{
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from zefra_fis.inconsistencia_contabilizacao i"),
        QStringLiteral(" order by data, especie"),
    });

    // These two texts appear only in the printed heading. Both ends of the period are the server's
    // current date, in the session's short date format, so the heading reads as a single day.
    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    const QString data = DataHoraServidor().date().toString(db::moduleSession().formats.shortDateFormat);
    sPeriodoContabil = data + QStringLiteral(" a ") + data;

    // Comes last because it needs the SQL, the grid's columns and the total label to be in place.
    AbreInconsistencias();
}

// Closing first makes open run the query again, so a repeated call reloads the rows and brings the
// grid and the total up to date together.
void TF_ProcessarContabilizacaoInconsistencia::AbreInconsistencias()
{
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    cxGrid1->Load(Q_Inconsistencia);
    lblTotal->setText(QStringLiteral("Total: %1").arg(Q_Inconsistencia.recordCount()));
}

// Prints without a dialog. The missing default printer is reported before a QPrinter is built on
// it.
void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        throw Exception(QStringLiteral("Nenhuma impressora padrão definida."));
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    Imprime(printer);
}

// Takes whatever printer it is given, so the layout does not depend on the default one chosen by
// B_ImprimeClick. A false result from the print call becomes an exception.
void TF_ProcessarContabilizacaoInconsistencia::Imprime(QPrinter& printer)
{
    if (!ui::ImprimeRelatorio(printer, Relatorio().Gera()))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão."));
}

// Describes the layout in three bands: a page heading with the column titles, a detail line per
// row and a page footer. Positions are offsets inside a band, and widths derive from the page
// width less both side margins, 2 x 6.35 = 12.7 in total.
ui::TRelatorio TF_ProcessarContabilizacaoInconsistencia::Relatorio() const
{
    using Tipo = ui::TElementoBanda::Tipo;
    ui::TRelatorio r;
    r.nome = QStringLiteral("Relação Inconsistências Contabilização");
    r.margem = 6.35;
    r.margemInferior = 19.05;
    r.SetDados(Q_Inconsistencia);
    const double largura = ui::kLarguraA4 - 2 * r.margem;

    ui::TBanda& h = r.cabecalho;
    h.altura = 26;
    ui::TElementoBanda& titulo = h.Adiciona(Tipo::Texto, QStringLiteral("titulo"), 0, 0, largura, 7);
    titulo.texto = r.nome;
    titulo.tamanhoFonte = 12;
    titulo.negrito = true;
    titulo.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    ui::TElementoBanda& empresa = h.Adiciona(Tipo::Texto, QStringLiteral("empresa"), 0, 9, largura, 4.5);
    empresa.texto = QStringLiteral("Empresa: ") + sEmpresaContabil;
    empresa.negrito = true;
    ui::TElementoBanda& periodo = h.Adiciona(Tipo::Texto, QStringLiteral("periodo"), 0, 13.5, largura, 4.5);
    periodo.texto = QStringLiteral("Período: ") + sPeriodoContabil;
    periodo.negrito = true;

    // Column widths as parts of the page's width; the description takes what is left and grows.
    const double partes[] = {0.09, 0.10, 0.14, 0.10, 0.13, 0.44};
    // Runs parallel to the width parts and to kTitulos, so all three must keep the same length and
    // order. It differs from kCampos in the last field: the report prints the full DESCRICAO_ERRO,
    // not the shortened text of the grid.
    const QStringList detalhe{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"),
                              QStringLiteral("CHAVE"),          QStringLiteral("ESPECIE"),
                              QStringLiteral("DOCUMENTO"),      QStringLiteral("DESCRICAO_ERRO")};
    r.detalhe.altura = 4.5;
    // Running left edge. The parts add up to 1, so the columns fill the width exactly: CHAVE
    // starts at 0.09 + 0.10 = 0.19 of it and ends at 0.33.
    double x = 0;
    for (int c = 0; c < detalhe.size(); ++c) {
        const double w = largura * partes[c];
        // The title goes into the heading band and its field into the detail band with the same x
        // and width, which keeps them aligned. Titles end at 20 + 4.5 = 24.5, just above the line
        // at 25 in a band 26 high.
        ui::TElementoBanda& t = h.Adiciona(Tipo::Texto, QStringLiteral("titulo_") + detalhe[c], x, 20, w, 4.5);
        t.texto = kTitulos[c];
        t.negrito = true;
        ui::TElementoBanda& d = r.detalhe.Adiciona(Tipo::Campo, detalhe[c], x, 0, w, 4.5);
        d.campo = detalhe[c];
        if (detalhe[c] == QLatin1String("DATA"))
            d.formato = db::moduleSession().formats.shortDateFormat;
        x += w;
    }
    h.Adiciona(Tipo::Linha, QStringLiteral("linhaTitulos"), 0, 25, largura, 0);

    // The footer is split into thirds: system name on the left, print time in the centre, page
    // number on the right. Its texts end at 1.5 + 4.5 = 6, the band's full height, so a taller
    // text needs a taller band.
    ui::TBanda& f = r.rodapePagina;
    f.altura = 6;
    f.Adiciona(Tipo::Linha, QStringLiteral("linhaRodape"), 0, 0.5, largura, 0);
    f.Adiciona(Tipo::Texto, QStringLiteral("sistema"), 0, 1.5, largura / 3, 4.5).texto
        = QStringLiteral("Zefra - Sistemas Corporativos - RB");
    ui::TElementoBanda& emissao
        = f.Adiciona(Tipo::DataImpressao, QStringLiteral("emissao"), largura / 3, 1.5, largura / 3, 4.5);
    // The part between single quotes is literal text; without the quotes its letters could be read
    // as date codes.
    emissao.formato = QStringLiteral("'Emissão: 'dd/MM/yyyy hh:mm:ss");
    emissao.alinhamento = Qt::AlignHCenter | Qt::AlignVCenter;
    // Label and number are two boxes 12 wide, side by side and ending at the right margin.
    ui::TElementoBanda& pag = f.Adiciona(Tipo::Texto, QStringLiteral("paginaLegenda"), largura - 24, 1.5, 12, 4.5);
    pag.texto = QStringLiteral("Pag.:");
    pag.alinhamento = Qt::AlignRight | Qt::AlignVCenter;
    f.Adiciona(Tipo::NumeroPagina, QStringLiteral("pagina"), largura - 12, 1.5, 12, 4.5).alinhamento
        = Qt::AlignRight | Qt::AlignVCenter;
    return r;
}
