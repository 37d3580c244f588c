#pragma once

#include "frame/C_Global_Form5.h"
#include "frame/PainelPesquisa.h"
#include "platform/db/Query.h"

#include <QVariant>
#include <QVector>

class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
namespace ui {
class DataGrid;
}

// The oldest search dialog: the caller prepares Query with a parameter WordSearch in its text
// (when the search line is wanted), sets ResultField and WordSearch and calls Open, which
// returns one column of the chosen row and keeps the whole row for GetResults.
class TF_PesquisaGlobal : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);

    int ResultField = 1;     // 1-based column returned by Open
    bool WordSearch = false; // show the search line
    QVector<QVariant> Results;

    // The column ResultField of the chosen row on OK (the whole row into Results); else Null.
    QVariant Open();
    // The element `index` (1-based) of Results; Null outside it.
    QVariant GetResults(int index) const;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "Conteúdo"
    QRadioButton* RadioButton2 = nullptr; // "Iniciado por"
    QRadioButton* RadioButton3 = nullptr; // "Finalizado por"
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Tabela = nullptr;
    ui::DataGrid* DBGrid1 = nullptr;
    db::Query Query;
    TMenusPesquisa Menus; // PopupMenu2's item is Pesquisar2 "&Localizar"

    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    void Pesquisar2Click();

protected:
    void FormShow() override;

private:
    QWidget* CriaPainelPesquisa();
    void Reabre();
};

// Sorts a grid over a query by a clicked column: successive clicks on one title alternate
// ascending and descending, a click on another title sorts ascending by it. The statement is
// split at its first "where" and "order by"; the query's parameter values are kept. A sort that
// the database refuses shows "Erro no filtro!" and brings the previous statement back. Without a
// query, nothing happens.
void OrdenaGridPorColuna(ui::DataGrid* grid, db::Query* query, int column);

extern TF_PesquisaGlobal* F_PesquisaGlobal;
