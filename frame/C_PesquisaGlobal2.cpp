/*
 * Runs a modal search over a caller's SELECT and hands back one column of the chosen row. Open
 * wraps the SELECT, loads the grid and waits in ShowModal; meanwhile the search line and the
 * column titles rewrite the text of the shared Query and reload the grid through Reabre. OK and
 * Cancel just set the modal result, and Open reads the row afterwards, before its query is closed.
 */
#include "frame/C_PesquisaGlobal2.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// The order is part of the interface, since DefaultOperator counts from 1 in this list: 1 is
// "Contendo", 4 is "=" and 9 is "<>".
QStringList TF_PesquisaGlobal2::Operadores()
{
    return {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
            QStringLiteral("="),        QStringLiteral("<"),        QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),       QStringLiteral("<>")};
}

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    resize(640, 420);

    const TBotoesPesquisa botoes
        = TBotoesPesquisa::Cria(this, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
    B_OK = botoes.B_OK;
    B_Cancela = botoes.B_Cancela;
    B_Pesquisa = botoes.Busca;
    B_Tabela = botoes.B_Tabela;

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    Painel = TPainelPesquisa::Cria(ClientArea(), Operadores(), true);
    layout->addWidget(Painel.Panel1);
    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);

    Menus = TMenusPesquisa::Cria(this, DBGrid1, Painel.Word_Search, QStringLiteral("&Pesquisar"),
                                 QStringLiteral("Localizar1"), QStringLiteral("&Localizar"),
                                 {[this] { B_PesquisaClick(); }, [this] { B_OKClick(); }, [this] { B_CancelaClick(); },
                                  [this] { Localizar1Click(); }});

    guardedConnect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    guardedConnect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    guardedConnect(B_Pesquisa, &QToolButton::clicked, this, [this] { B_PesquisaClick(); });
    SetKeyDownHandler(Painel.Word_Search, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            B_PesquisaClick();
    });
    SetKeyDownHandler(DBGrid1, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            B_OKClick();
    });
    guardedConnect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { B_OKClick(); });
    guardedConnect(DBGrid1, &ui::DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    Query.close();
    Query.setSql(SqlBasePesquisa(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")")));
    // Set before open, so the query is closed on each way out, also when open or ShowModal throws.
    auto fecha = qScopeGuard([this] { Query.close(); });
    Query.open();
    DBGrid1->Load(Query);

    const bool busca = Style == pgWordSearch;
    B_Pesquisa->setVisible(busca);
    Painel.Panel1->setVisible(busca);
    Menus.Pesquisar1->setEnabled(busca);
    if (busca) {
        Painel.ComboBox1->clear();
        Painel.ComboBox1->addItems(Query.fieldNames());
        // Positions arrive counted from 1: 3 selects index 2, and 0 becomes -1, which leaves the
        // combo box without a selection.
        Painel.ComboBox1->setCurrentIndex(DefaultField - 1);
        Painel.ComboBox2->setCurrentIndex(DefaultOperator - 1);
    }

    QVariant resultado;
    if (ShowModal() == mrOk) {
        // An empty grid gives -1, so OK without rows returns Null just as Cancel does.
        const int linha = DBGrid1->RowCount() > 0 ? DBGrid1->CurrentRow() : -1;
        if (linha >= 0)
            resultado = DBGrid1->Model()->resultValue(linha, ResultField - 1);
    }
    return resultado;
}

void TF_PesquisaGlobal2::FormShow()
{
    // isVisibleTo asks whether the box would show once the form does, so the test works while the
    // form is still hidden; with the search panel hidden for pgSingle the focus is left alone.
    if (Painel.Word_Search->isVisibleTo(this) && Painel.Word_Search->isEnabled())
        Painel.Word_Search->setFocus();
}

void TF_PesquisaGlobal2::Reabre()
{
    Query.close();
    Query.open();
    DBGrid1->Load(Query);
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    WaitCursor espera;
    // The condition is built from the statement now in Query, and the text travels apart from it
    // in condicao.valor, to be bound once the new statement is set.
    const TPainelPesquisa::Condicao condicao = Painel.AplicaCondicao(Query.sql());
    Query.close();
    Query.setSql(condicao.sql);
    Query.paramByName(ParametroPesquisa()).setAsString(condicao.valor);
    Reabre();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    WaitCursor espera;
    const QString campo = DBGrid1->Model()->fieldName(column);
    if (campo.isEmpty())
        return;
    Query.close();
    Query.setSql(OrdenaPorCampo(Query.sql(), campo));
    Reabre();
}

void TF_PesquisaGlobal2::Localizar1Click()
{
    B_PesquisaClick();
    // With the focus in the grid, the next Enter accepts the current row.
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_OKClick()
{
    SetModalResult(mrOk);
}

void TF_PesquisaGlobal2::B_CancelaClick()
{
    SetModalResult(mrCancel);
}
