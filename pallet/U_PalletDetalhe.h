#pragma once

#include "frame/C_Form5.h"
#include "pallet/DetalhePallet.h"

#include <QPointer>

class QLabel;
class QToolButton;
class TF_Pallet;
namespace ui {
class DataGrid;
}

// "Detalhes do Pallet": every box of the pallet selected on the pallet screen, with its dates,
// lot, tares and weights, and the printed detail with its totals.
class TF_PalletDetalhe : public TF_Single_Form5, private TTelaPalletDetalhe {
    Q_OBJECT
public:
    explicit TF_PalletDetalhe(TF_Pallet* owner);

    QToolButton* b_Imprimir;
    // The pallet screen's current pallet.
    QLabel* txtPallet;
    QLabel* txtQuantidadeCaixas;
    QLabel* txtProduto;
    QLabel* txtCliente;
    ui::DataGrid* DBGrid1;

    TPalletDetalhe Detalhe;
    db::Query& Q_LoteEntrada = Detalhe.Q_LoteEntrada;

    void b_ImprimirClick();

    // Where the preview prints (tests: a PDF file); null: the print dialog chooses.
    QPrinter* impressoraPreview = nullptr;

protected:
    void FormShow() override;

private:
    void MostraColunaProduto(bool visivel) override;
    void MostraCaixas(const db::Query& caixas) override;
    void Visualiza(ui::TRelatorio& relatorio) override;

    TF_Pallet* pallet_;
};

extern QPointer<TF_PalletDetalhe> F_PalletDetalhe;

// The pallet screen's F11 (or double click) and "Etiq&uetas".
void RegistraDialogosDetalhePallet();
