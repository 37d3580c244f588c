#pragma once

#include "frame/C_Form5.h"
#include "pallet/ConsultaPallet.h"

#include <QPointer>

class QLabel;
class QToolButton;
class TNumEdit;
namespace ui {
class DataGrid;
}

// "Consulta Pallet": the addresses that hold a pallet, a product's pallets, or every stored
// pallet, listed again whenever an edit is left.
class TF_ConsultaPallet : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaPallet(QWidget* owner = nullptr);

    TNumEdit* NumEdit1; // pallet
    QToolButton* b_pallet;
    TNumEdit* NumEdit2; // product code
    QToolButton* b_produto;
    QLabel* Label3;
    ui::DataGrid* DBGrid1;

    TConsultaPallet Consulta;

    void b_palletClick();
    void b_produtoClick();
    void NumEdit1Exit();
    void NumEdit2Exit();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaTela();
    void Localiza();
    void Pesquisa(TNumEdit* edit, const QString& sql);
};

extern QPointer<TF_ConsultaPallet> F_ConsultaPallet;

// The addressing screen's F2: the query shown modally over `owner` and released.
void AbreConsultaPallet(QWidget* owner);
