/*
 * Lets the operator pick a row from a caller's SELECT and returns one of its columns. Open wraps
 * and runs the statement, fills the search line for pgWordSearch and blocks in ShowModal. In the
 * meantime B_LocalizaClick and DBGrid1TitleClick replace the statement in the shared Query, and
 * each reopening is followed by QueryAfterOpen, which reloads the grid and hides ROWID again. The
 * row is read after the dialog ends and before Query is closed.
 */
#include "frame/C_PesquisaGlobal5.h"

#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    resize(640, 420);

    const TBotoesPesquisa botoes
        = TBotoesPesquisa::Cria(this, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"));
    B_OK = botoes.B_OK;
    B_Cancela = botoes.B_Cancela;
    B_Localiza = botoes.Busca;
    // Stays disabled while the search text is empty; Enter and the menu call B_LocalizaClick
    // directly and do not depend on the button.
    B_Localiza->setEnabled(false);
    B_Tabela = botoes.B_Tabela;

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    const TPainelPesquisa painel = TPainelPesquisa::Cria(ClientArea(), OperadoresPesquisa());
    Panel1 = painel.Panel1;
    ComboBox1 = painel.ComboBox1;
    ComboBox2 = painel.ComboBox2;
    Word_Search = painel.Word_Search;
    RadioMaiuscula = painel.RadioMaiuscula;
    RadioMinuscula = painel.RadioMinuscula;
    RadioIdentico = painel.RadioIdentico;
    layout->addWidget(Panel1);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, DBGrid1);

    const TMenusPesquisa menus = TMenusPesquisa::Cria(this, DBGrid1, Word_Search, QStringLiteral("&Localizar"),
                                                      QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                                                      {[this] { B_LocalizaClick(); }, [this] { B_OKClick(); },
                                                       [this] { B_CancelaClick(); }, [this] { Localizar1Click(); }});
    PopupMenu1 = menus.PopupMenu1;
    Pesquisar1 = menus.Pesquisar1;
    OK1 = menus.OK1;
    Cancela1 = menus.Cancela1;
    PopupMenu2 = menus.PopupMenu2;
    Localizar1 = menus.Localizar1;

    guardedConnect(B_OK, &QToolButton::clicked, this, [this] { B_OKClick(); });
    guardedConnect(B_Cancela, &QToolButton::clicked, this, [this] { B_CancelaClick(); });
    guardedConnect(B_Localiza, &QToolButton::clicked, this, [this] { B_LocalizaClick(); });
    guardedConnect(Word_Search, &QLineEdit::textChanged, this,
                   [this](const QString& t) { B_Localiza->setEnabled(!t.isEmpty()); });
    SetKeyDownHandler(Word_Search, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            B_LocalizaClick();
    });
    guardedConnect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { B_OKClick(); });
    guardedConnect(DBGrid1, &ui::DataGrid::titleClicked, this, [this](int column) { DBGrid1TitleClick(column); });
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    Query.close();
    QStringList lines = SqlBasePesquisa(QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(")"));
    // The order goes outside the wrapped SELECT. The name is trimmed and quoted as an identifier;
    // a blank one adds no ORDER BY.
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + IdentificadorEntreAspas(OrderField.trimmed());
    Query.setSql(lines);
    try {
        Query.open();
    } catch (...) {
        // The caller still gets the error, but with the query closed.
        Query.close();
        throw;
    }
    QueryAfterOpen();

    // Needed before ShowModal, because FormShow picks the focus by it.
    style_ = Style;
    if (Style == pgWordSearch) {
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(Query.fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
        // DefaultField counts the ROWID column too, so the choice is made before ROWID is removed.
        // With ROWID, CODE, NAME and DefaultField 2, index 1 is CODE, and the combo box keeps CODE
        // selected when index 0 goes. Walking backwards keeps the indexes still to be visited
        // valid.
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
                ComboBox1->removeItem(i);
        ComboBox2->setCurrentIndex(DefaultOperator - 1);
    } else {
        B_Localiza->setVisible(false);
        Panel1->setVisible(false);
        Pesquisar1->setEnabled(false);
    }

    QVariant result;
    const int r = ShowModal();
    if (r == mrOk) {
        // An empty grid gives -1: OK then returns Null, like Cancel.
        const int row = DBGrid1->RowCount() > 0 ? DBGrid1->CurrentRow() : -1;
        if (row >= 0)
            result = DBGrid1->Model()->resultValue(row, ResultField - 1);
    }
    Query.close();
    return result;
}

TPainelPesquisa TF_PesquisaGlobal5::Painel() const
{
    // Positional initialisation: the values have to follow the field order of TPainelPesquisa.
    return {Panel1, ComboBox1, ComboBox2, Word_Search, RadioMaiuscula, RadioMinuscula, RadioIdentico};
}

void TF_PesquisaGlobal5::FormShow()
{
    if (style_ == pgWordSearch) {
        Word_Search->setFocus();
        // The text of the previous call is still there; selecting it lets the first key typed
        // replace it.
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    DBGrid1->Load(Query);
    // Set for each column, false as well as true, so a column hidden for an earlier statement
    // shows again when its position now holds another field. Hiding affects the view alone; the
    // model keeps ROWID.
    for (int c = 0; c < DBGrid1->Model()->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, DBGrid1->Model()->fieldName(c).toUpper() == QLatin1String("ROWID"));
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador)
{
    return PredicadoPesquisa(operador);
}

QString TF_PesquisaGlobal5::ValorPesquisa(const QString& operador, const QString& valor)
{
    // The leading :: is needed: without it the member would call itself without end.
    return ::ValorPesquisa(operador, valor);
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    WaitCursor espera;
    const TPainelPesquisa::Condicao condicao = Painel().AplicaCondicao(Query.sql());
    Query.close();
    Query.setSql(condicao.sql);
    Query.paramByName(ParametroPesquisa()).setAsString(condicao.valor);
    Query.open();
    QueryAfterOpen();

    // A single hit is taken as the answer and ends the dialog. With several, the first row becomes
    // current; with none, the dialog stays open for another search.
    if (Query.recordCount() == 1) {
        B_OKClick();
    } else if (Query.recordCount() > 1) {
        DBGrid1->SetCurrentRow(0);
    }
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    WaitCursor espera;
    const QString campo = DBGrid1->Model()->fieldName(column);
    if (campo.isEmpty())
        return;
    // Built from the statement now in Query, not from the one Open received, and computed before
    // Query is touched.
    const QStringList sql = OrdenaPorCampo(Query.sql(), campo);
    Query.close();
    Query.setSql(sql);
    Query.open();
    QueryAfterOpen();
}

void TF_PesquisaGlobal5::Localizar1Click()
{
    B_LocalizaClick();
    DBGrid1->setFocus();
}

void TF_PesquisaGlobal5::B_OKClick()
{
    SetModalResult(mrOk);
}

void TF_PesquisaGlobal5::B_CancelaClick()
{
    SetModalResult(mrCancel);
}
