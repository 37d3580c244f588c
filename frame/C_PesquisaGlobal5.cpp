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
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

namespace {

const QString kMarcaWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcaOrderBy = QStringLiteral("/* Clausula ORDER BY */");
const QStringList kOperadores{QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                              QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
                              QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};

int lastLineWith(const QStringList& lines, const QString& mark)
{
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[i].contains(mark))
            return i;
    return -1;
}

} // namespace

QString IdentificadorEntreAspas(const QString& nome)
{
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent)
    : TF_Global_Form5(parent)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setWindowTitle(QStringLiteral("Pesquisa "));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    resize(640, 420);

    B_OK = AddToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    B_Cancela = AddToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    AddToolSeparator();
    B_Localiza = AddToolButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                               QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
    B_Tabela = AddToolButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    B_Tabela->setVisible(false);

    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    Panel1 = new QFrame(ClientArea());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* search = new QHBoxLayout(Panel1);
    search->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(kOperadores);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    search->addWidget(ComboBox1);
    search->addWidget(ComboBox2);
    search->addWidget(Word_Search, 1);
    search->addWidget(RadioMaiuscula);
    search->addWidget(RadioMinuscula);
    search->addWidget(RadioIdentico);
    layout->addWidget(Panel1);

    DBGrid1 = new ui::DataGrid(ClientArea());
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
    setTabOrder(Word_Search, RadioMaiuscula);
    setTabOrder(RadioMaiuscula, DBGrid1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = AddMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), QStringLiteral("&Localizar"),
                             QKeySequence(Qt::Key_F3), [this] { B_LocalizaClick(); });
    OK1 = AddMenuItem(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                      [this] { B_OKClick(); });
    Cancela1 = AddMenuItem(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                           QKeySequence(Qt::Key_Escape), [this] { B_CancelaClick(); });
    SetPopupMenu(this, PopupMenu1);
    SetPopupMenu(DBGrid1, PopupMenu1);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = AddMenuItem(PopupMenu2, QStringLiteral("Localizar1"), QStringLiteral("Localizar"),
                             QKeySequence(Qt::Key_Return), [this] { Localizar1Click(); });
    SetPopupMenu(Word_Search, PopupMenu2);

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
    QStringList lines{QStringLiteral("SELECT * FROM (")};
    lines << SQL.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    lines << QStringLiteral(")") << kMarcaWhere << kMarcaOrderBy;
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + IdentificadorEntreAspas(OrderField.trimmed());
    Query.setSql(lines);
    try {
        Query.open();
    } catch (...) {
        Query.close();
        throw;
    }
    QueryAfterOpen();

    style_ = Style;
    if (Style == pgWordSearch) {
        B_Localiza->setVisible(true);
        Panel1->setVisible(true);
        Pesquisar1->setEnabled(true);
        ComboBox1->clear();
        ComboBox1->addItems(Query.fieldNames());
        ComboBox1->setCurrentIndex(DefaultField - 1);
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
        const int row = DBGrid1->RowCount() > 0 ? DBGrid1->CurrentRow() : -1;
        if (row >= 0)
            result = DBGrid1->Model()->resultValue(row, ResultField - 1);
    }
    Query.close();
    return result;
}

void TF_PesquisaGlobal5::FormShow()
{
    if (style_ == pgWordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    DBGrid1->Load(Query);
    for (int c = 0; c < DBGrid1->Model()->columnCount(); ++c)
        DBGrid1->setColumnHidden(c, DBGrid1->Model()->fieldName(c).toUpper() == QLatin1String("ROWID"));
}

QString TF_PesquisaGlobal5::Predicado(const QString& operador)
{
    const QString parametro = QLatin1Char(':') + ParametroPesquisa();
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + parametro;
    // Only the operators of the list reach the SQL text.
    const QString op = kOperadores.contains(operador) ? operador : QStringLiteral("=");
    return op + QLatin1Char(' ') + parametro;
}

QString TF_PesquisaGlobal5::ValorPesquisa(const QString& operador, const QString& valor)
{
    if (operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + valor + QLatin1Char('%');
    if (operador == QLatin1String("Iniciado"))
        return valor + QLatin1Char('%');
    if (operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + valor;
    return valor;
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    WaitCursor espera;
    QStringList sql = Query.sql();
    int where = lastLineWith(sql, kMarcaWhere);
    const int orderBy = lastLineWith(sql, kMarcaOrderBy);
    if (where >= 0 && orderBy > where)
        sql.erase(sql.begin() + where, sql.begin() + orderBy);
    else
        where = orderBy >= 0 ? orderBy : int(sql.size());

    QString coluna = IdentificadorEntreAspas(ComboBox1->currentText());
    QString texto = Word_Search->text().trimmed();
    if (RadioMaiuscula->isChecked()) {
        coluna = QStringLiteral("Upper(") + coluna + QLatin1Char(')');
        texto = texto.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        coluna = QStringLiteral("Lower(") + coluna + QLatin1Char(')');
        texto = texto.toLower();
    }
    const QString operador = ComboBox2->currentText();
    sql.insert(where, kMarcaWhere);
    sql.insert(where + 1, QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + Predicado(operador));

    Query.close();
    Query.setSql(sql);
    Query.paramByName(ParametroPesquisa()).setAsString(ValorPesquisa(operador, texto));
    Query.open();
    QueryAfterOpen();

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
    QStringList sql = Query.sql();
    const int orderBy = lastLineWith(sql, kMarcaOrderBy);
    if (orderBy >= 0)
        sql.erase(sql.begin() + orderBy, sql.end());
    sql << kMarcaOrderBy << QStringLiteral("ORDER BY ") + IdentificadorEntreAspas(campo);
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
