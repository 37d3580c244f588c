/*
 * Modal dialog that lists pallets in a tree grouped by opening date and hands back the id of the
 * one picked. PesquisaPallet shows it and copies the result before destroying it. FormShow runs
 * the query and CarregaGrade turns its rows into tree items tagged with their query row index. The
 * selection handler keeps that index in linhaAtual_, and FormClose uses it to read the id. The
 * tags are plain positions, so reopening Q_Pallet requires rebuilding the tree.
 */
#include "pallet/U_PalletPesquisa.h"

#include "frame/EventGuard.h"
#include "frame/Texto.h"
#include "platform/ui/QueryTableModel.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

QPointer<TF_PalletPesquisa> F_PalletPesquisa;

namespace {

// The row of Q_Pallet that a grid row shows (-1 on a group row).
constexpr int kLinhaConsulta = Qt::UserRole + 1;

// One grid column. campo is matched exactly, case included, against the query's field names; a
// name not found gives blank cells.
struct Coluna {
    const char* campo;
    const char* titulo;
    const char* mascara; // number display format, or null
};

// Titulos and CarregaGrade both walk this table in order, which keeps titles and cells aligned. A
// mask also right-aligns the column.
const Coluna kColunas[] = {
    {"ID_PALLET", "Pallet", nullptr},
    {"DESCRICAO_TIPO_PALLET", "Tipo", nullptr},
    {"CODIGO_PRODUTO", "Cód. Produto", nullptr},
    {"DESCRICAO_PRODUTO", "Descrição Produto", nullptr},
    {"CODIGO_CLIENTE", "Cód. Cliente", nullptr},
    {"RAZAO_SOCIAL_CLIENTE", "Razão Social Cliente", nullptr},
    {"PESO", "Peso", ",0.000"},
    {"SITUACAO", "Situação", nullptr},
    {"QUANTIDADE_MINIMA", "Qtd. Mínima", "0"},
    {"QUANTIDADE_CAIXAS", "Qtd. Etiquetas", "0"},
    {"RESTANTE", "Qtd. Restante", "0"},
    {"CONTRATOOV", "Contrato", nullptr},
    {"CAMARA", "Câmara", nullptr},
    {"USUARIO_ABERTURA", "Usuário Abertura", nullptr},
    {"DATA_ABERTURA_HORA", "Data/Hora Abertura", nullptr},
};

QString Texto(const QVariant& v, const char* mascara)
{
    const db::FormatSettings& f = db::moduleSession().formats;
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::QDateTime)
        return f.formatDateTime(v.toDateTime());
    if (mascara)
        return ui::FormatNumberMask(v.toDouble(), QLatin1String(mascara), f.decimalSeparator, f.thousandSeparator);
    if (v.typeId() == QMetaType::Double)
        return f.formatFloat(v.toDouble());
    return v.toString();
}

} // namespace

std::optional<double> PesquisaPallet()
{
    std::unique_ptr<TF_PalletPesquisa> dialogo(new TF_PalletPesquisa(nullptr));
    F_PalletPesquisa = dialogo.get();
    dialogo->ShowModal();
    // Both results are copied out here because the fields die with the dialog on reset.
    const bool pesquisou = dialogo->Pesquisou;
    const double id = dialogo->id_pallet;
    dialogo.reset();
    F_PalletPesquisa = nullptr;
    // The id alone cannot tell a cancelled search, since FormClose fills it without looking at
    // Pesquisou.
    if (!pesquisou)
        return std::nullopt;
    return id;
}

QStringList TF_PalletPesquisa::Titulos()
{
    QStringList t;
    for (const Coluna& c : kColunas)
        t << S(c.titulo);
    return t;
}

TF_PalletPesquisa::TF_PalletPesquisa(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_PalletPesquisa"));
    setWindowTitle(S("Pesquisa de Pallets"));
    resize(1000, 560);

    B_Confirma = AddToolButton(QStringLiteral("B_Confirma"), S("&Confirmar"), S("Fechar a tela"));

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    grdPallet = new QTreeView(ClientArea());
    grdPallet->setObjectName(QStringLiteral("grdPallet"));
    grdPallet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPallet->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPallet->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPallet->setUniformRowHeights(true);
    grdPallet->setAlternatingRowColors(true);
    DTVpallet = new QStandardItemModel(this);
    DTVpallet->setObjectName(QStringLiteral("DTVpallet"));
    DTVpallet->setHorizontalHeaderLabels(Titulos());
    grdPallet->setModel(DTVpallet);
    layout->addWidget(grdPallet);

    // The (+) joins keep pallets that lack a product, order, client or chamber. RESTANTE counts
    // only for pallets without a client: a minimum of 50 with 42 labels gives 8, while a pallet
    // with a client gives 0. DATA_ABERTURA is cut to the day for grouping and DATA_ABERTURA_HORA
    // keeps the time for display. Origin P or R also excludes situation I, which origin E lets
    // through.
    Q_Pallet.setSql(QStringList{
        QStringLiteral("SELECT /*PRG #7940*/ TMP.*,"),
        QStringLiteral(
            "       DECODE(TMP.CODIGO_CLIENTE, NULL, TMP.QUANTIDADE_MINIMA - TMP.QUANTIDADE_CAIXAS, 0) RESTANTE"),
        QStringLiteral("  FROM (SELECT P.ID_PALLET,"),
        QStringLiteral("               P.ID_ORDEM_VENDA,"),
        QStringLiteral("               P.DATA_ABERTURA DATA_ABERTURA_HORA,"),
        QStringLiteral("               TRUNC(P.DATA_ABERTURA) DATA_ABERTURA,"),
        QStringLiteral("               P.USUARIO_ABERTURA,"),
        QStringLiteral("               P.PESO,"),
        QStringLiteral("               P.ID_CAMARA,"),
        QStringLiteral(
            "               DECODE(P.SITUACAO, 'I', 'IMCOMPLETO', 'E', 'ENCERRADO', 'C', 'COMPLETO') SITUACAO,"),
        QStringLiteral("               (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA LE"),
        QStringLiteral("                 WHERE LE.ID_PALLET = P.ID_PALLET) QUANTIDADE_CAIXAS,"),
        QStringLiteral("               NVL(PR.QUANTIDADE_CAIXA_PALLET, 0) QUANTIDADE_MINIMA,"),
        QStringLiteral("               PR.SEQUENCIAL_PRODUTO,"),
        QStringLiteral("               PR.CODIGO_PRODUTO,"),
        QStringLiteral("               PR.DESCRICAO DESCRICAO_PRODUTO,"),
        QStringLiteral("               C.CODIGO_CLIENTE,"),
        QStringLiteral("               C.RAZAO_SOCIAL RAZAO_SOCIAL_CLIENTE,"),
        QStringLiteral("               TO_CHAR(OV.ID_ORDEM_VENDA, '00000000') || ' - ' || OV.DESCRICAO CONTRATOOV,"),
        QStringLiteral("               CA.DESCRICAO CAMARA,"),
        QStringLiteral("               DECODE(P.TIPO, 'M', 'Misto', 'Normal') DESCRICAO_TIPO_PALLET,"),
        QStringLiteral("               P.TIPO TIPO_PALLET"),
        QStringLiteral("          FROM ZEFRA_PCP.PALLET P, ZEFRA_VEN.PRODUTO PR, ZEFRA_VEN.ORDEM_VENDA OV,"),
        QStringLiteral("               ZEFRA_FIN.CLIENTE C, ZEFRA_MAT.CAMARA CA"),
        QStringLiteral("         WHERE PR.SEQUENCIAL_PRODUTO (+) = P.SEQUENCIAL_PRODUTO"),
        QStringLiteral("           AND OV.ID_ORDEM_VENDA (+) = P.ID_ORDEM_VENDA"),
        QStringLiteral("           AND C.CODIGO_CLIENTE (+) = P.CODIGO_CLIENTE"),
        QStringLiteral("           AND CA.ID_CAMARA (+) = P.ID_CAMARA"),
        QStringLiteral("           AND ((P.ORIGEM = 'E') OR (P.ORIGEM IN ('P', 'R') AND P.SITUACAO <> 'I'))"),
        QStringLiteral("           AND P.SITUACAO <> 'E') TMP"),
    });

    guardedConnect(B_Confirma, &QToolButton::clicked, this, [this] { B_ConfirmaClick(); });
    // The columns fit the rows on view, so a group opened later widens them as it needs.
    guardedConnect(grdPallet, &QTreeView::expanded, this, [this] { AjustaColunas(); });
    // A group heading has no parent, so double-clicking one does not confirm.
    guardedConnect(grdPallet, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.parent().isValid())
            DTVpalletCellDblClick();
    });
    // Connected after setModel, which gives the view a new selection model. Moving to a group
    // heading leaves linhaAtual_ alone, so the last pallet row stays the answer.
    guardedConnect(grdPallet->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   [this](const QModelIndex& atual) {
                       const QModelIndex linha = atual.siblingAtColumn(0);
                       if (linha.parent().isValid())
                           linhaAtual_ = linha.data(kLinhaConsulta).toInt();
                   });
}

void TF_PalletPesquisa::FormShow()
{
    TF_Single_Form5::FormShow();
    // Cleared on each showing so that an earlier choice cannot be returned again.
    Pesquisou = false;
    id_pallet = 0;
    Q_Pallet.close();
    Q_Pallet.open();
    CarregaGrade();
}

void TF_PalletPesquisa::CarregaGrade()
{
    // removeRows keeps the column titles, which clear would drop. The old row index goes too, as
    // it points into the previous result.
    DTVpallet->removeRows(0, DTVpallet->rowCount());
    linhaAtual_ = -1;

    // Groups by opening date, the newest first (pallets without a date last).
    const QStringList nomes = Q_Pallet.fieldNames();
    const int data = int(nomes.indexOf(QStringLiteral("DATA_ABERTURA")));
    const auto& linhas = Q_Pallet.rows();
    std::vector<QDate> datas;
    for (const auto& l : linhas) {
        // A null date becomes an invalid QDate, and invalid dates compare equal, so undated
        // pallets share one group.
        const QDate d = l[data].isNull() ? QDate() : l[data].toDateTime().date();
        if (std::find(datas.begin(), datas.end(), d) == datas.end())
            datas.push_back(d);
    }
    std::sort(datas.begin(), datas.end(), [](const QDate& a, const QDate& b) {
        // For two invalid dates this gives false, as std::sort requires of equal elements; it
        // gives true when just b is invalid.
        if (!a.isValid() || !b.isValid())
            return a.isValid();
        return a > b;
    });

    const db::FormatSettings& f = db::moduleSession().formats;
    for (const QDate& d : datas) {
        auto* grupo
            = new QStandardItem(S("Data Abertura : ") + (d.isValid() ? d.toString(f.shortDateFormat) : QString()));
        grupo->setData(-1, kLinhaConsulta);
        QFont negrito = grupo->font();
        negrito.setBold(true);
        grupo->setFont(negrito);
        // Scans all rows once per date, so 3 dates and 200 rows take 600 checks. Rows of one date
        // keep the query's order.
        for (int r = 0; r < int(linhas.size()); ++r) {
            const QVariant& v = linhas[r][data];
            if ((v.isNull() ? QDate() : v.toDateTime().date()) != d)
                continue;
            QList<QStandardItem*> celulas;
            for (const Coluna& c : kColunas) {
                const int i = int(nomes.indexOf(QLatin1String(c.campo)));
                auto* item = new QStandardItem(i < 0 ? QString() : Texto(linhas[r][i], c.mascara));
                if (c.mascara)
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // r is the position in Q_Pallet, not in the group: the first pallet of the second
                // group may carry 7.
                item->setData(r, kLinhaConsulta);
                celulas << item;
            }
            grupo->appendRow(celulas);
        }
        DTVpallet->appendRow(grupo);
        // Spanning is set by row number, so the group must already be in the model.
        grdPallet->setFirstColumnSpanned(DTVpallet->rowCount() - 1, QModelIndex(), true);
    }

    if (DTVpallet->rowCount() == 0) {
        // With no group to expand, the expanded signal does not come, so the columns are fitted
        // here.
        AjustaColunas();
        return;
    }
    const QModelIndex primeiro = DTVpallet->index(0, 0);
    // expand fits the columns through its signal, and setCurrentIndex sets linhaAtual_ through
    // currentChanged. Dates come from the rows themselves, so a group has at least one child to
    // select.
    grdPallet->expand(primeiro);
    grdPallet->setCurrentIndex(DTVpallet->index(0, 0, primeiro));
}

void TF_PalletPesquisa::AjustaColunas()
{
    for (int c = 0; c < DTVpallet->columnCount(); ++c)
        grdPallet->resizeColumnToContents(c);
}

double TF_PalletPesquisa::IdPalletAtual() const
{
    if (linhaAtual_ < 0 || linhaAtual_ >= Q_Pallet.recordCount())
        return 0;
    const int coluna = int(Q_Pallet.fieldNames().indexOf(QStringLiteral("ID_PALLET")));
    return Q_Pallet.rows()[linhaAtual_][coluna].toDouble();
}

// Walks the tree because the view needs a tree index; the tag leads back to the query row for the
// id. Making the row current updates linhaAtual_ through the selection handler. Ids are compared
// exactly as doubles, which is precise for whole numbers up to 2^53.
bool TF_PalletPesquisa::SelecionaPallet(double idPallet)
{
    for (int g = 0; g < DTVpallet->rowCount(); ++g) {
        const QModelIndex grupo = DTVpallet->index(g, 0);
        for (int r = 0; r < DTVpallet->rowCount(grupo); ++r) {
            const QModelIndex linha = DTVpallet->index(r, 0, grupo);
            const int l = linha.data(kLinhaConsulta).toInt();
            const int coluna = int(Q_Pallet.fieldNames().indexOf(QStringLiteral("ID_PALLET")));
            if (Q_Pallet.rows()[l][coluna].toDouble() == idPallet) {
                grdPallet->expand(grupo);
                grdPallet->setCurrentIndex(linha);
                return true;
            }
        }
    }
    return false;
}

void TF_PalletPesquisa::B_ConfirmaClick()
{
    Pesquisou = true;
    Close();
}

// The clicks have already made this row current, so linhaAtual_ holds it and the index need not be
// passed.
void TF_PalletPesquisa::DTVpalletCellDblClick()
{
    Pesquisou = true;
    Close();
}

void TF_PalletPesquisa::FormClose(TCloseAction& action)
{
    TF_Single_Form5::FormClose(action);
    // This does not depend on confirmation, so callers must test Pesquisou. With no rows,
    // id_pallet keeps the 0 set in FormShow.
    if (!Q_Pallet.isEmpty())
        id_pallet = IdPalletAtual();
}
