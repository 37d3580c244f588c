#include "frame/U_ProcessarContabilizacaoInconsistencia.h"

#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/DataGrid.h"

#include <QLabel>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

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

    Q_Inconsistencia.setSql(QStringList{
        QStringLiteral("select i.*,"),
        QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
        QStringLiteral("  from zefra_fis.inconsistencia_contabilizacao i"),
        QStringLiteral(" order by data, especie"),
    });

    sEmpresaContabil = GetNomeEmpresa(GetEmpresaAtual().toDouble());
    const QString data = DataHoraServidor().date().toString(db::moduleSession().formats.shortDateFormat);
    sPeriodoContabil = data + QStringLiteral(" a ") + data;

    AbreInconsistencias();
}

void TF_ProcessarContabilizacaoInconsistencia::AbreInconsistencias()
{
    Q_Inconsistencia.close();
    Q_Inconsistencia.open();
    cxGrid1->Load(Q_Inconsistencia);
    lblTotal->setText(QStringLiteral("Total: %1").arg(Q_Inconsistencia.recordCount()));
}

void TF_ProcessarContabilizacaoInconsistencia::B_ImprimeClick()
{
    if (QPrinterInfo::defaultPrinter().isNull())
        throw Exception(QStringLiteral("Nenhuma impressora padrão definida."));
    QPrinter printer(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution);
    Imprime(printer);
}

void TF_ProcessarContabilizacaoInconsistencia::Imprime(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(6.35, 6.35, 6.35, 19.05), QPageLayout::Millimeter));
    printer.setFullPage(false);
    QPainter p;
    if (!p.begin(&printer))
        throw Exception(QStringLiteral("Não foi possível iniciar a impressão."));

    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());
    const double mm = printer.resolution() / 25.4;
    const int footerHeight = int(8 * mm);
    const int bottom = area.bottom() - footerHeight;

    QFont normal(QStringLiteral("Arial"), 8);
    QFont bold = normal;
    bold.setBold(true);
    QFont title = bold;
    title.setPointSize(12);

    // Column positions across the page, as fractions of its width.
    const double widths[] = {0.09, 0.10, 0.14, 0.10, 0.13, 0.44};
    QList<QRect> columns;
    int x = 0;
    for (double w : widths) {
        columns << QRect(x, 0, int(area.width() * w), 0);
        x += int(area.width() * w);
    }

    const QString emissao = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    int pageNo = 0;
    int y = 0;
    auto header = [&] {
        ++pageNo;
        y = 0;
        p.setFont(title);
        const int th = p.fontMetrics().height();
        p.drawText(QRect(0, y, area.width(), th), Qt::AlignHCenter,
                   QStringLiteral("Relação Inconsistências Contabilização"));
        y += th + int(2 * mm);
        p.setFont(bold);
        const int lh = p.fontMetrics().height();
        p.drawText(QRect(0, y, area.width(), lh), Qt::AlignLeft, QStringLiteral("Empresa: ") + sEmpresaContabil);
        y += lh;
        p.drawText(QRect(0, y, area.width(), lh), Qt::AlignLeft, QStringLiteral("Período: ") + sPeriodoContabil);
        y += lh + int(2 * mm);
        for (int c = 0; c < columns.size(); ++c)
            p.drawText(QRect(columns[c].x(), y, columns[c].width(), lh), Qt::AlignLeft, kTitulos[c]);
        y += lh;
        p.drawLine(0, y, area.width(), y);
        y += int(1 * mm);
    };
    auto footer = [&] {
        p.setFont(normal);
        const int lh = p.fontMetrics().height();
        const int fy = area.bottom() - lh;
        p.drawLine(0, fy - int(1 * mm), area.width(), fy - int(1 * mm));
        p.drawText(QRect(0, fy, area.width() / 3, lh), Qt::AlignLeft,
                   QStringLiteral("Zefra - Sistemas Corporativos - RB"));
        p.drawText(QRect(area.width() / 3, fy, area.width() / 3, lh), Qt::AlignHCenter,
                   QStringLiteral("Emissão: ") + emissao);
        p.drawText(QRect(2 * area.width() / 3, fy, area.width() / 3, lh), Qt::AlignRight,
                   QStringLiteral("Pag.: ") + QString::number(pageNo));
    };

    header();
    const db::FormatSettings& fs = db::moduleSession().formats;
    const QStringList detail{QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("DATA"), QStringLiteral("CHAVE"),
                             QStringLiteral("ESPECIE"), QStringLiteral("DOCUMENTO")};
    p.setFont(normal);
    for (Q_Inconsistencia.first(); !Q_Inconsistencia.eof(); Q_Inconsistencia.next()) {
        p.setFont(normal);
        const int lh = p.fontMetrics().height();
        const QString descricao = Q_Inconsistencia.fieldByName(QStringLiteral("DESCRICAO_ERRO")).asString();
        const QRect memo
            = p.boundingRect(QRect(columns.last().x(), 0, columns.last().width(), 100000), Qt::TextWordWrap, descricao);
        const int h = qMax(lh, memo.height());
        if (y + h > bottom) {
            footer();
            printer.newPage();
            header();
            p.setFont(normal);
        }
        for (int c = 0; c < detail.size(); ++c) {
            const db::Field& f = Q_Inconsistencia.fieldByName(detail[c]);
            QString text = f.asString();
            if (f.dataType() == db::FieldType::Date && !f.isNull())
                text = f.asDateTime().date().toString(fs.shortDateFormat);
            p.drawText(QRect(columns[c].x(), y, columns[c].width(), lh), Qt::AlignLeft, text);
        }
        p.drawText(QRect(columns.last().x(), y, columns.last().width(), h), Qt::TextWordWrap, descricao);
        y += h;
    }
    footer();
    p.end();
}
