/*
 * Offers a caller's SELECT in a modal grid and returns the chosen data as a list of texts, from
 * one row or from several ticked ones. The caller fills parametrosPesquisa and calls Open; Prepara
 * runs the statement once to learn its columns and sets up the controls, then FormShow starts the
 * first filtered search through B_LocalizaClick. Resultado reads the answer from Modelo after OK.
 * The parameters serve one call: they are reset after OK, on a cancelled close and on failure.
 * Modelo also colours the rows, following the grid's current row.
 */
#include "frame/C_PesquisaGlobal5Report.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Tick column of a multiple selection. SqlBase adds no such column, so the caller's SELECT has to
// return it; 1 means ticked.
const QString kSel = QStringLiteral("SEL");
constexpr int kColunasDados = 9; // data columns besides the selection column

} // namespace

// ---------------------------------------------------------------------------------------------
// TModeloPesquisaReport

QColor TModeloPesquisaReport::CorSelecao()
{
    // Blue, green, red from the high byte down: 6956042 is 0x6A240A, so the masks give red 10,
    // green 36 and blue 106.
    constexpr quint32 bgr = 6956042;
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

void TModeloPesquisaReport::SetLinhaAtual(int linha)
{
    const int anterior = linhaAtual_;
    linhaAtual_ = linha;
    // Both rows change colour, the one left and the one entered. Either may be -1 or lie past the
    // end after a reload, hence the range test.
    for (int r : {anterior, linha})
        if (r >= 0 && r < rowCount() && columnCount() > 0)
            emit dataChanged(index(r, 0), index(r, columnCount() - 1), {Qt::ForegroundRole, Qt::BackgroundRole});
}

QVariant TModeloPesquisaReport::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::ForegroundRole && role != Qt::BackgroundRole))
        return ui::QueryTableModel::data(index, role);
    const bool atual = index.row() == linhaAtual_;
    if (role == Qt::BackgroundRole)
        return atual ? QVariant(CorSelecao()) : QVariant();
    if (atual)
        return QColor(Qt::white);
    // A flag text other than "1" counts as inactive, an empty one too. Without a flag field no row
    // turns red.
    const bool inativo
        = !campoAtivo_.isEmpty() && resultText(index.row(), resultIndex(campoAtivo_)) != QLatin1String("1");
    return QColor(inativo ? Qt::red : Qt::black);
}

// ---------------------------------------------------------------------------------------------
// TF_PesquisaGlobal5Report

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5Report"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(720, 460);

    const TBotoesPesquisa botoes
        = TBotoesPesquisa::Cria(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"));
    B_OK = botoes.B_OK;
    B_Cancela = botoes.B_Cancela;
    B_Localiza = botoes.Busca;
    B_Localiza->setEnabled(false);
    B_Tabela = botoes.B_Tabela;

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    Painel = TPainelPesquisa::Cria(ClientArea(), OperadoresPesquisa());
    auto* topo = new QHBoxLayout;
    topo->addWidget(Painel.Panel1, 1);
    topo->addWidget(CriaPainelAtivo());
    layout->addLayout(topo);

    cxGrid1 = new ui::DataGrid(ClientArea());
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->UseModel(&Modelo);
    cxGrid1->SetRowSelect(true);
    QPalette cores = cxGrid1->palette();
    cores.setColor(QPalette::Highlight, TModeloPesquisaReport::CorSelecao());
    cores.setColor(QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(cores);
    // Connected after UseModel, because a Qt view gets a new selection model when its model is
    // set. An invalid index, as with no current row, is passed on as -1 and removes the
    // current-row colours.
    connect(cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { Modelo.SetLinhaAtual(atual.isValid() ? atual.row() : -1); });
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(CriaPainelMultiplasSelecao());
    Menus = TMenusPesquisa::Cria(this, cxGrid1, Painel.Word_Search, QStringLiteral("&Localizar"),
                                 QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                 {[this] { B_LocalizaClick(); }, [this] { B_OKClick(); }, [this] { B_CancelaClick(); },
                                  [this] {
                                      B_LocalizaClick();
                                      cxGrid1->setFocus();
                                  }});

    guardedConnect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    guardedConnect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    guardedConnect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    guardedConnect(Painel.Word_Search, &QLineEdit::textChanged, this,
                   [this](const QString& t) { B_Localiza->setEnabled(!t.isEmpty()); });
    SetKeyDownHandler(Painel.Word_Search, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            B_LocalizaClick();
    });
    guardedConnect(cxGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { cxGrid1DBTableView1DblClick(); });
    guardedConnect(cxGrid1, &ui::DataGrid::titleClicked, this, [this](int column) {
        WaitCursor espera;
        const QString campo = Modelo.fieldName(column);
        if (campo.isEmpty())
            return;
        // The sort changes the statement now in Query; the next B_LocalizaClick starts again from
        // SqlBase, so the sort lasts until then.
        Query.close();
        Query.setSql(OrdenaPorCampo(Query.sql(), campo));
        Query.open();
        Modelo.load(Query);
    });
    parametrosPesquisa.Reseta();
}

QFrame* TF_PesquisaGlobal5Report::CriaPainelAtivo()
{
    pnlAtivo = new QFrame(ClientArea());
    pnlAtivo->setObjectName(QStringLiteral("pnlAtivo"));
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    // Only the operator's clicks search again, not the ticks that FormShow sets.
    guardedConnect(chkAtivos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    guardedConnect(chkInativos, &QCheckBox::clicked, this, [this] { B_LocalizaClick(); });
    auto* linha = new QHBoxLayout(pnlAtivo);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(chkAtivos);
    linha->addWidget(chkInativos);
    return pnlAtivo;
}

QFrame* TF_PesquisaGlobal5Report::CriaPainelMultiplasSelecao()
{
    pnlMultiplasSelecao = new QFrame(ClientArea());
    pnlMultiplasSelecao->setObjectName(QStringLiteral("pnlMultiplasSelecao"));
    auto botao = [this](const char* nome, const QString& dica) {
        auto* b = new QPushButton(dica, pnlMultiplasSelecao);
        b->setObjectName(QLatin1String(nome));
        b->setToolTip(dica);
        return b;
    };
    b_SelecionarTodos = botao("b_SelecionarTodos", QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botao("b_DesmarcarTodos", QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botao("b_InverterSelecao", QStringLiteral("Inverter Seleção"));
    guardedConnect(b_SelecionarTodos, &QPushButton::clicked, this, [this] { b_SelecionarTodosClick(); });
    guardedConnect(b_DesmarcarTodos, &QPushButton::clicked, this, [this] { b_DesmarcarTodosClick(); });
    guardedConnect(b_InverterSelecao, &QPushButton::clicked, this, [this] { b_InverterSelecaoClick(); });
    auto* linha = new QHBoxLayout(pnlMultiplasSelecao);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(b_SelecionarTodos);
    linha->addWidget(b_DesmarcarTodos);
    linha->addWidget(b_InverterSelecao);
    linha->addStretch();
    return pnlMultiplasSelecao;
}

QStringList TF_PesquisaGlobal5Report::SqlBase() const
{
    return SqlBasePesquisa(QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "));
}

// No value means cancelled or failed; an empty list means OK with nothing ticked or no row.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> resultado;
    try {
        Prepara();
        if (ShowModal() == mrOk) {
            resultado = Resultado();
            parametrosPesquisa.Reseta();
        }
    } catch (...) {
        // The caller asked for a choice and gets none; the reason stays in the debug log.
        qDebug().noquote() << "multi-select search failed:" << ExceptionText(std::current_exception());
        parametrosPesquisa.Reseta();
        resultado.reset();
    }
    Query.close();
    return resultado;
}

void TF_PesquisaGlobal5Report::Prepara()
{
    TParametrosPesquisa& p = parametrosPesquisa;
    multipla_ = p.utilizaMultiplasSelecao;
    pnlMultiplasSelecao->setVisible(multipla_);
    // A guess from the text, checked against the result further down. A SELECT that mentions just
    // INATIVO also matches, but without a column ATIVO the name is cleared again and no filter
    // applies.
    if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
        p.nomeCampoAtivo = QStringLiteral("ATIVO");

    Query.close();
    Query.setSql(SqlBase());
    Query.open();

    // The flag's name goes into the filter's SQL text: only a plain identifier that names a
    // column of the result is taken; anything else means no filter.
    if (!IdentificadorSqlValido(p.nomeCampoAtivo) || !Query.findField(p.nomeCampoAtivo))
        p.nomeCampoAtivo.clear();
    const bool ativo = !p.nomeCampoAtivo.isEmpty();
    pnlAtivo->setVisible(ativo);
    // With a flag column, hiding the boxes does not switch the filter off: the panel stays and
    // FormShow ticks "Ativos", so such a call lists the rows with flag 1 alone.
    chkAtivos->setVisible(!p.EscondeCheckAtivoInativo);
    chkInativos->setVisible(!p.EscondeCheckAtivoInativo);
    Modelo.SetCampoAtivo(p.nomeCampoAtivo);

    // At most nine data columns besides the selection column, which comes first in a multiple
    // selection and has no title.
    const QStringList campos = Query.fieldNames();
    Modelo.setColumns(campos.mid(0, kColunasDados + (multipla_ ? 1 : 0)));
    Modelo.setCheckField(multipla_ ? kSel : QString());
    if (multipla_)
        Modelo.setTitle(kSel, QString());
    Modelo.load(Query);

    // Filled from the whole result, so columns beyond the displayed ones can be searched too. The
    // flag has its own boxes and the ticks are no search data.
    Painel.ComboBox1->clear();
    for (const QString& campo : campos)
        if (campo.compare(p.nomeCampoAtivo, Qt::CaseInsensitive) != 0 && campo.compare(kSel, Qt::CaseInsensitive) != 0)
            Painel.ComboBox1->addItem(campo);

    if (Modelo.columnCount() > 3) {
        cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    } else {
        cxGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    }
    // Counted from 1 in the combo box as filled above, that is, without the flag and SEL. A value
    // that is no number gives 0, then -1, no selection.
    Painel.ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1);
    Painel.ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1);
}

QStringList TF_PesquisaGlobal5Report::Resultado() const
{
    QStringList lista;
    const int colunas = int(Modelo.resultColumns().size());
    auto linhaInteira = [&](int r) {
        for (int c = 0; c < colunas; ++c)
            lista << Modelo.resultText(r, c);
    };
    if (!multipla_) {
        if (cxGrid1->CurrentRow() >= 0)
            linhaInteira(cxGrid1->CurrentRow());
        return lista;
    }
    // A search with one hit accepts itself through B_OKClick before anything is ticked, so the
    // only row counts as chosen, ticked or not. It comes back whole, not as the single column
    // ResultField.
    if (Modelo.rowCount() == 1) {
        linhaInteira(0);
        return lista;
    }
    // No 1 is subtracted here: SEL leads the result at index 0, so ResultField 1 already means the
    // first data column.
    const int coluna = parametrosPesquisa.ResultField.toInt();
    for (int r = 0; r < Modelo.rowCount(); ++r)
        if (Modelo.fieldValue(r, kSel).toInt() == 1)
            lista << Modelo.resultText(r, coluna);
    return lista;
}

void TF_PesquisaGlobal5Report::FormShow()
{
    Painel.Word_Search->setFocus();
    Painel.Word_Search->selectAll();
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // The first listing uses the text left in the search line and, given a flag column, active
    // rows alone. If it finds exactly one row, B_LocalizaClick already answers OK.
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::FormCloseQuery(bool& canClose)
{
    Q_UNUSED(canClose);
    // After OK the parameters must survive, because Open has yet to call Resultado. canClose is
    // left as it came, so nothing is blocked here.
    if (ModalResult() != mrOk)
        parametrosPesquisa.Reseta();
}

void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    // isHidden reports the explicit setting from Prepara; isVisible would also be false while the
    // form itself is not yet shown.
    const bool ativo = !pnlAtivo->isHidden();
    const bool ativos = chkAtivos->isChecked();
    const bool inativos = chkInativos->isChecked();
    if (ativo && !ativos && !inativos) {
        Messages().messageBox(this, QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                              QStringLiteral("Informação"), MsgIcon::Information, MsgOk);
        return;
    }
    WaitCursor espera;
    // Rebuilt from the caller's SELECT each time, so conditions of earlier searches do not pile
    // up.
    TPainelPesquisa::Condicao condicao = Painel.AplicaCondicao(SqlBase());
    // Both boxes ticked add no condition. That is also the one case that lists rows with a null
    // flag, since neither = 1 nor = 0 matches null in SQL.
    if (ativo && ativos != inativos) {
        // The last marker is taken because the caller's own SELECT comes earlier and may hold an
        // equal line. With the marker at index 4, linhaWhere is 5 and the flag goes in at 6, after
        // the line that follows the marker.
        const int linhaWhere = int(condicao.sql.lastIndexOf(MarcaWhere())) + 1;
        condicao.sql.insert(linhaWhere + 1,
                            QStringLiteral(" AND ") + parametrosPesquisa.nomeCampoAtivo
                                + (ativos ? QStringLiteral(" = 1 ") : QStringLiteral(" = 0 ")));
    }
    Query.close();
    Query.setSql(condicao.sql);
    Query.paramByName(ParametroPesquisa()).setAsString(condicao.valor);
    Query.open();
    Modelo.load(Query);

    if (Query.recordCount() == 1)
        B_OKClick();
    else if (Query.recordCount() > 1)
        cxGrid1->SetCurrentRow(0);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Modelo.rowCount() == 0)
        return;
    // Resultado returns ticked rows, so the clicked one is ticked before OK; rows ticked earlier
    // are returned along with it.
    if (multipla_)
        Modelo.setFieldValue(cxGrid1->CurrentRow(), kSel, 1);
    B_OKClick();
}

// Gives each loaded row the tick that valor derives from its present one, then puts the current
// row back where it was. Rows the search left out are not touched.
void TF_PesquisaGlobal5Report::MarcaLinhas(int (*valor)(int))
{
    if (Modelo.rowCount() == 0)
        return;
    const int atual = cxGrid1->CurrentRow();
    for (int r = 0; r < Modelo.rowCount(); ++r)
        Modelo.setFieldValue(r, kSel, valor(Modelo.fieldValue(r, kSel).toInt()));
    cxGrid1->SetCurrentRow(atual);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    MarcaLinhas([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    MarcaLinhas([](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // An empty tick reads as 0 and becomes 1; a non-zero value becomes 0.
    MarcaLinhas([](int sel) { return sel != 0 ? 0 : 1; });
}

void TF_PesquisaGlobal5Report::B_OKClick()
{
    SetModalResult(mrOk);
}

void TF_PesquisaGlobal5Report::B_CancelaClick()
{
    SetModalResult(mrCancel);
}
