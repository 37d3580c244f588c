#pragma once

#include "frame/C_Form5.h"
#include "pallet/AlocacaoManual.h"

#include <QHash>
#include <QPointer>

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QToolButton;
class TF_Pallet;
class TNumEdit;
namespace ui {
class DataGrid;
}

// "Alocar Pallet Manualmente": an open pallet chosen by number (F3 lists them), its product,
// contract, counts and customer and the grid of its boxes; "<F1>" adds a box, "<F2>" removes
// one (through the box dialog) and "&Imprimir" prints the pallet's list.
class TF_PalletManual : public TF_Single_Form5, private TTelaPalletManual {
    Q_OBJECT
public:
    explicit TF_PalletManual(TF_Pallet* owner);

    TNumEdit* NumEdit1;
    QToolButton* SpeedButton1;  // lookup (F3)
    QToolButton* SpeedButton10; // "<F1>"
    QToolButton* SpeedButton12; // "<F2>"
    QToolButton* SpeedButton2;  // "&Imprimir"
    // One data text per field of Q_Pallet (PRODUTO, CONTRATOOV, ...).
    QHash<QString, QLabel*> txtCampos;
    ui::DataGrid* DBGrid1;
    QMenu* PopupMenu1;
    QAction* Adiciona1;
    QAction* Modifica1;
    QAction* Exclui1;

    TPalletManual Manual;
    db::Query& Q_Pallet = Manual.Q_Pallet;
    db::Query& Q_LoteEntrada = Manual.Q_LoteEntrada;

    void NumEdit1Exit();
    void SpeedButton1Click();
    void SpeedButton10Click();
    void SpeedButton12Click();
    void SpeedButton2Click();
    void AtualizaGrid();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormKeyPress(QChar& key) override;

    // Where the preview prints (tests: a PDF file); null: the print dialog chooses.
    QPrinter* impressoraPreview = nullptr;

    TF_Pallet* PalletTela() const { return pallet_; }

protected:
    void FormShow() override;

private:
    double NumeroPallet() const;
    void MensagemDlg(const QString& texto, MsgIcon icone) override;
    void FocaPallet() override;
    void MostraPallet(db::Query& pallet, db::Query& caixas) override;
    void HabilitaExclui(bool habilita) override;
    bool AbreDetalhe(int tipoProcesso) override;
    void Visualiza(ui::TRelatorio& relatorio) override;

    TF_Pallet* pallet_;
};

extern QPointer<TF_PalletManual> F_PalletManual;

// The pallet screen's F9 (Alocar).
void RegistraDialogosAlocacaoManual();
