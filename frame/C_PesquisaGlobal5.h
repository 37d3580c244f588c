#pragma once

#include "frame/C_Global_Form5.h"
#include "frame/PainelPesquisa.h"
#include "platform/db/Query.h"

#include <QVariant>

class QAction;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolButton;
namespace ui {
class DataGrid;
}

enum pgStyle { pgSingle = 0, pgWordSearch = 1 };

// The lookup dialog: lists the rows of a caller's SELECT, lets the operator narrow them with a
// search line (column, operator, text, letter case) and sort them by a column title, and
// returns one column of the chosen row, or Null when the operator cancels. One instance is
// reused by every call, so the search text and letter case stay for the next call. The
// search text always reaches the database as a bound parameter.
class TF_PesquisaGlobal5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);

    // ResultField, DefaultField and DefaultOperator are 1-based positions.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = QString());

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // columns
    QComboBox* ComboBox2 = nullptr; // operators
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    db::Query Query;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    void B_LocalizaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(int column);
    void Localizar1Click();

    // The predicate for an operator of ComboBox2, on the bound search text.
    static QString Predicado(const QString& operador);
    // The text bound for an operator ("%" signs added for the LIKE operators).
    static QString ValorPesquisa(const QString& operador, const QString& valor);
    // Name of the bound search parameter.
    static QString ParametroPesquisa() { return ::ParametroPesquisa(); }

protected:
    void FormShow() override;

private:
    void QueryAfterOpen();
    TPainelPesquisa Painel() const;

    pgStyle style_ = pgSingle;
};

// The search dialog of this library, created at load and freed by LibExit.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
