#pragma once

#include "frame/C_Form5.h"
#include "platform/db/Query.h"

#include <QPointer>

#include <optional>

class QStandardItemModel;
class QToolButton;
class QTreeView;

// The pallets that are not closed, grouped by opening date (the newest group open), for the
// operator to pick one instead of reading its code. Pesquisou tells whether a pallet was
// confirmed; id_pallet is the pallet of the current row when the dialog closed.
class TF_PalletPesquisa : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_PalletPesquisa(QWidget* owner = nullptr);

    bool Pesquisou = false;
    double id_pallet = 0;

    QToolButton* B_Confirma = nullptr;
    QTreeView* grdPallet = nullptr; // the grouped, read-only table view (DTVpallet)
    QStandardItemModel* DTVpallet = nullptr;
    db::Query Q_Pallet;

    void B_ConfirmaClick();
    void DTVpalletCellDblClick();

    // The grid's column titles, in order.
    static QStringList Titulos();
    // The pallet of the current row; when a group row is current, the data row last current
    // (at first the newest group's first pallet); 0 when the list is empty.
    double IdPalletAtual() const;
    // Makes the row of `idPallet` the current one; false when it is not listed.
    bool SelecionaPallet(double idPallet);

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    void CarregaGrade();
    void AjustaColunas();

    int linhaAtual_ = -1; // row of Q_Pallet last made current
};

extern QPointer<TF_PalletPesquisa> F_PalletPesquisa;

// The pallet screen's search: the dialog with no owner, shown modally and released; the chosen
// pallet, or nothing when the operator left without confirming one.
std::optional<double> PesquisaPallet();
