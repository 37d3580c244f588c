/*
 * Builds the search line, menus and tool bar of the search dialogs and edits a dialog's SELECT to
 * filter and order it. The statement is a list of lines in which two marker comments fix the
 * places of WHERE and ORDER BY: SqlBasePesquisa appends them, AplicaCondicao rewrites the lines
 * between them, and OrdenaPorCampo those from the second one on. Filter and order can thus change
 * independently and repeatedly without any parsing of SQL. AplicaCondicao hands the search text
 * back beside the statement, for its caller to bind.
 */
#include "frame/PainelPesquisa.h"

#include "frame/C_Global_Form5.h"
#include "frame/KeyDispatcher.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// Searches from the end because the caller's statement comes before the markers: the same text
// inside that statement is not mistaken for the marker. Gives -1 when no line contains it.
int ultimaLinhaCom(const QStringList& linhas, const QString& marca)
{
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(marca))
            return i;
    return -1;
}

QRadioButton* radio(QWidget* parent, const char* nome, const QString& texto)
{
    auto* b = new QRadioButton(texto, parent);
    b->setObjectName(QLatin1String(nome));
    return b;
}

} // namespace

QStringList OperadoresPesquisa()
{
    // PredicadoPesquisa and ValorPesquisa compare the three words literally. A word renamed here
    // alone would pass the list check there and go into the SQL as if it were an operator.
    return {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
            QStringLiteral("="),        QStringLiteral("<"),          QStringLiteral("<="),
            QStringLiteral(">"),        QStringLiteral(">="),         QStringLiteral("<>")};
}

QString MarcaWhere()
{
    // Being an SQL comment, the marker can stay in the statement while there is no condition.
    return QStringLiteral("/* Clausula WHERE */");
}

QString MarcaOrderBy()
{
    return QStringLiteral("/* Clausula ORDER BY */");
}

QString IdentificadorEntreAspas(const QString& nome)
{
    QString n = nome;
    // A quote inside the name would otherwise end the identifier early: A"B becomes "A""B".
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QStringList SqlBasePesquisa(const QString& prefixo, const QString& sql, const QString& sufixo)
{
    QStringList linhas{prefixo};
    // "\r\n" is tried first, so a Windows line end gives one break and not an extra empty line.
    // The markers below get entries of their own because the later edits cut and insert whole
    // entries.
    linhas << sql.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    linhas << sufixo << MarcaWhere() << MarcaOrderBy();
    return linhas;
}

QStringList OrdenaPorCampo(QStringList sql, const QString& campo)
{
    const int orderBy = ultimaLinhaCom(sql, MarcaOrderBy());
    // The marker goes together with the old ordering and is appended again below, so repeated
    // title clicks leave a single ORDER BY. Without a marker both lines are simply added at the
    // end. A condition in front of the marker is untouched.
    if (orderBy >= 0)
        sql.erase(sql.begin() + orderBy, sql.end());
    sql << MarcaOrderBy() << QStringLiteral("ORDER BY ") + IdentificadorEntreAspas(campo);
    return sql;
}

QString PredicadoPesquisa(const QString& operador)
{
    // "Contendo" gives "LIKE :TEXTO_PESQUISA" and "<=" gives "<= :TEXTO_PESQUISA". The percent
    // signs belong to the bound value, so ValorPesquisa must be called with the same operator.
    const QString parametro = QLatin1Char(':') + ParametroPesquisa();
    if (operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
        || operador == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + parametro;
    // Only the operators of the list reach the SQL text.
    const QString op = OperadoresPesquisa().contains(operador) ? operador : QStringLiteral("=");
    return op + QLatin1Char(' ') + parametro;
}

// "Iniciado" with AB gives "AB%", "Finalizado" gives "%AB". An empty text gives "%" or "%%", which
// match every value that is not null. For the comparison operators the text is bound unchanged.
QString ValorPesquisa(const QString& operador, const QString& valor)
{
    if (operador == QLatin1String("Contendo"))
        return QLatin1Char('%') + valor + QLatin1Char('%');
    if (operador == QLatin1String("Iniciado"))
        return valor + QLatin1Char('%');
    if (operador == QLatin1String("Finalizado"))
        return QLatin1Char('%') + valor;
    return valor;
}

TPainelPesquisa TPainelPesquisa::Cria(QWidget* parent, const QStringList& operadores, bool minusculasPrimeiro)
{
    // The struct only carries pointers: Panel1 belongs to `parent` and the other widgets to
    // Panel1, so copies of the struct are cheap and free nothing. ComboBox1 is returned without
    // columns.
    TPainelPesquisa p;
    p.Panel1 = new QFrame(parent);
    p.Panel1->setObjectName(QStringLiteral("Panel1"));
    p.ComboBox1 = new QComboBox(p.Panel1);
    p.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    p.ComboBox2 = new QComboBox(p.Panel1);
    p.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    p.ComboBox2->addItems(operadores);
    p.Word_Search = new QLineEdit(p.Panel1);
    p.Word_Search->setObjectName(QStringLiteral("Word_Search"));
    p.RadioMaiuscula = radio(p.Panel1, "RadioMaiuscula", QStringLiteral("&Maiúsculas"));
    // The three buttons share Panel1 as parent, so Qt keeps them exclusive and checking another
    // one clears this one.
    p.RadioMaiuscula->setChecked(true);
    p.RadioMinuscula = radio(p.Panel1, "RadioMinuscula", QStringLiteral("Mi&núsculas"));
    p.RadioIdentico = radio(p.Panel1, "RadioIdentico", QStringLiteral("&Idêntico"));

    auto* linha = new QHBoxLayout(p.Panel1);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->addWidget(p.ComboBox1);
    linha->addWidget(p.ComboBox2);
    linha->addWidget(p.Word_Search, 1);
    if (minusculasPrimeiro) {
        linha->addWidget(p.RadioMinuscula);
        linha->addWidget(p.RadioMaiuscula);
    } else {
        linha->addWidget(p.RadioMaiuscula);
        linha->addWidget(p.RadioMinuscula);
    }
    linha->addWidget(p.RadioIdentico);
    return p;
}

TPainelPesquisa::Condicao TPainelPesquisa::AplicaCondicao(const QStringList& sqlAtual) const
{
    QStringList sql = sqlAtual;
    int where = ultimaLinhaCom(sql, MarcaWhere());
    const int orderBy = ultimaLinhaCom(sql, MarcaOrderBy());
    if (where >= 0 && orderBy > where)
        sql.erase(sql.begin() + where, sql.begin() + orderBy);
    else
        where = orderBy >= 0 ? orderBy : int(sql.size());

    QString coluna = IdentificadorEntreAspas(ComboBox1->currentText());
    QString texto = Word_Search->text().trimmed();
    // Column and text are folded the same way, or a mixed-case entry would miss its match. With
    // RadioIdentico neither is changed and the case must agree.
    if (RadioMaiuscula->isChecked()) {
        coluna = QStringLiteral("Upper(") + coluna + QLatin1Char(')');
        texto = texto.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        coluna = QStringLiteral("Lower(") + coluna + QLatin1Char(')');
        texto = texto.toLower();
    }
    const QString operador = ComboBox2->currentText();
    sql.insert(where, MarcaWhere());
    // For column NOME, "Iniciado", capitals and the text "sil", this line is WHERE Upper("NOME")
    // LIKE :TEXTO_PESQUISA and the value to bind is "SIL%".
    sql.insert(where + 1, QStringLiteral("WHERE ") + coluna + QLatin1Char(' ') + PredicadoPesquisa(operador));
    return {sql, ValorPesquisa(operador, texto)};
}

TMenusPesquisa TMenusPesquisa::Cria(QWidget* form, QWidget* grade, QWidget* busca, const QString& pesquisar,
                                    const QString& nomeLocalizar, const QString& localizar, Acoes acoes)
{
    TMenusPesquisa m;
    m.PopupMenu1 = new QMenu(form);
    m.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    m.Pesquisar1 = AddMenuItem(m.PopupMenu1, QStringLiteral("Pesquisar1"), pesquisar, QKeySequence(Qt::Key_F3),
                               std::move(acoes.pesquisar));
    m.OK1 = AddMenuItem(m.PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), QKeySequence(Qt::Key_Return),
                        std::move(acoes.ok));
    m.Cancela1 = AddMenuItem(m.PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                             QKeySequence(Qt::Key_Escape), std::move(acoes.cancela));
    SetPopupMenu(form, m.PopupMenu1);
    SetPopupMenu(grade, m.PopupMenu1);
    m.PopupMenu2 = new QMenu(form);
    m.PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    // The same key as OK1, but on a menu attached to the search edit, so that Enter can locate
    // there and confirm on the form and its grid.
    m.Localizar1
        = AddMenuItem(m.PopupMenu2, nomeLocalizar, localizar, QKeySequence(Qt::Key_Return), std::move(acoes.localizar));
    SetPopupMenu(busca, m.PopupMenu2);
    return m;
}

TBotoesPesquisa TBotoesPesquisa::Cria(TF_Global_Form5* form, const QString& nomeBusca, const QString& textoBusca,
                                      const QString& dicaBusca)
{
    TBotoesPesquisa b;
    b.B_OK = form->AddToolButton(QStringLiteral("B_OK"), QStringLiteral("&OK"));
    b.B_Cancela = form->AddToolButton(QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"));
    // Without a name Busca stays null, so code that uses it must know which kind of dialog it
    // serves.
    if (!nomeBusca.isEmpty()) {
        form->AddToolSeparator();
        b.Busca = form->AddToolButton(nomeBusca, textoBusca, dicaBusca);
    }
    b.B_Tabela = form->AddToolButton(QStringLiteral("B_Tabela"), QStringLiteral("&Tabela"));
    b.B_Tabela->setVisible(false);
    return b;
}
