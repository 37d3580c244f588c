#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
class QWidget;
class TF_Global_Form5;

// The search line that the search dialogs share, and the statement edits behind it. A dialog's
// SQL text is the caller's statement wrapped as
//     SELECT ... FROM (
//     <the caller's statement>
//     ) ...
//     /* Clausula WHERE */
//     /* Clausula ORDER BY */
//     [ORDER BY "<column>"]
// A search puts its condition between the two markers; a title click puts its ordering after
// the second. The search text always reaches the database as a bound parameter.

// The search panel: column, operator, text and letter case.
struct TPainelPesquisa {
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // columns
    QComboBox* ComboBox2 = nullptr; // operators
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    // The panel with `operadores` in ComboBox2 and the letter-case buttons in the order
    // Maiúsculas, Minúsculas, Idêntico (or Minúsculas first), Maiúsculas selected.
    static TPainelPesquisa Cria(QWidget* parent, const QStringList& operadores, bool minusculasPrimeiro = false);

    // The statement with the condition of the panel's current choice between the markers (the
    // previous condition replaced), and the value to bind under ParametroPesquisa().
    struct Condicao {
        QStringList sql;
        QString valor;
    };
    Condicao AplicaCondicao(const QStringList& sql) const;
};

// The tool bar of the search dialogs: B_OK "&OK", B_Cancela "&Cancela", then (when `nomeBusca`
// is given) a divider and the search button, and the hidden B_Tabela "&Tabela".
struct TBotoesPesquisa {
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* Busca = nullptr;
    QToolButton* B_Tabela = nullptr;

    static TBotoesPesquisa Cria(TF_Global_Form5* form, const QString& nomeBusca = QString(),
                                const QString& textoBusca = QString(), const QString& dicaBusca = QString());
};

// The pop-up menus of the search dialogs: PopupMenu1 on the form and its grid with Pesquisar1
// (F3), OK1 (Enter) and Cancela1 (Esc); PopupMenu2 on the search edit with one item (Enter).
struct TMenusPesquisa {
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr; // the item of PopupMenu2, whatever its name

    struct Acoes {
        std::function<void()> pesquisar;
        std::function<void()> ok;
        std::function<void()> cancela;
        std::function<void()> localizar;
    };
    // `pesquisar` is Pesquisar1's caption; `nomeLocalizar` and `localizar` are the name and
    // caption of PopupMenu2's item.
    static TMenusPesquisa Cria(QWidget* form, QWidget* grade, QWidget* busca, const QString& pesquisar,
                               const QString& nomeLocalizar, const QString& localizar, Acoes acoes);
};

// The operators of the search line, in the order of the current dialog.
QStringList OperadoresPesquisa();

// The markers.
QString MarcaWhere();
QString MarcaOrderBy();

// `prefixo` ("SELECT * FROM (" ...), the caller's statement line by line, `sufixo` (")" ...), and
// the two markers.
QStringList SqlBasePesquisa(const QString& prefixo, const QString& sql, const QString& sufixo);

// The statement ordered by `campo` ascending: whatever followed the ORDER BY marker is replaced.
QStringList OrdenaPorCampo(QStringList sql, const QString& campo);

// The predicate for an operator on the bound search text, and the text bound for it ("%" signs
// added for the LIKE operators). An operator outside the list compares with "=".
QString PredicadoPesquisa(const QString& operador);
QString ValorPesquisa(const QString& operador, const QString& valor);
// Name of the bound search parameter.
inline QString ParametroPesquisa()
{
    return QStringLiteral("TEXTO_PESQUISA");
}

// A double-quoted SQL identifier (inner double quotes doubled).
QString IdentificadorEntreAspas(const QString& nome);
