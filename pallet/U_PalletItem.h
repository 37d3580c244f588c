#pragma once

#include "frame/C_Form5.h"
#include "pallet/DetalhePallet.h"

#include <QPointer>

class QLabel;
class QToolButton;
class TF_Pallet;
class TNumEdit;
namespace ui {
class DataGrid;
}

// "Pallet - Etiquetas Alocadas": the boxes of the pallet selected on the pallet screen,
// optionally of one product, with the count, total and average weight.
class TF_PalletItem : public TF_Single_Form5, private TTelaPalletItem {
    Q_OBJECT
public:
    explicit TF_PalletItem(TF_Pallet* owner);

    TNumEdit* NumEdit1;        // product code filter
    QToolButton* SpeedButton1; // its search
    QLabel* Label2;            // the product's description or "<Todos>"
    ui::DataGrid* DBGrid1;
    QLabel* txtQuantidadeTotal;
    QLabel* txtPesoTotal;
    QLabel* txtPesoMedio;

    TPalletItem Item;
    db::Query& Q_Pallet_Item = Item.Q_Pallet_Item;

    void NumEdit1Exit();
    void SpeedButton1Click();

protected:
    void FormShow() override;

private:
    void MostraDescricao(const QString& descricao) override;
    void MostraCaixas(const db::Query& caixas) override;

    TF_Pallet* pallet_;
};

extern QPointer<TF_PalletItem> F_PalletItem;
