#pragma once

#include "frame/C_PesquisaGlobal5.h"

// The search dialog before the current one: the same search line, with the operators
// "Contendo" first and no automatic choice (the result stays in the grid however many rows it
// has); no column is hidden.
class TF_PesquisaGlobal2 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);

    // ResultField, DefaultField and DefaultOperator are 1-based positions.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Pesquisa = nullptr;
    QToolButton* B_Tabela = nullptr;
    TPainelPesquisa Painel;
    ui::DataGrid* DBGrid1 = nullptr;
    db::Query Query;
    TMenusPesquisa Menus;

    void B_PesquisaClick();
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(int column);
    void Localizar1Click();

    // The operators of this dialog, in its order.
    static QStringList Operadores();

protected:
    void FormShow() override;

private:
    void Reabre();
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
