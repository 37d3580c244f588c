#pragma once

#include "devices/PacotesGrf.h"
#include "frame/C_Form5.h"

class QPushButton;
class QTabWidget;
class QToolButton;
namespace ui {
class DataGrid;
}

// "Selecionar Pacotes GRF": the graphics packages, those of the caller's layouts (the id list of
// key 99) ticked, for the operator to confirm and send to the station's label printer.
class TF_ImpressaoEtiquetaInternaGRF : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget* parent = nullptr);

    TPacotesGrf Pacotes;

    QToolButton* btnConfirmar = nullptr; // "&Arquivos"
    QToolButton* btnPorta = nullptr;
    QTabWidget* PageControl1 = nullptr;
    ui::DataGrid* grdPacotes = nullptr;
    ui::DataGrid* grdLayouts = nullptr;
    QPushButton* b_SelecionarTodos = nullptr;
    QPushButton* b_DesmarcarTodos = nullptr;
    QPushButton* b_InverterSelecao = nullptr;

    void btnConfirmarClick();
    void btnPortaClick();
    void B_SairClick() override;

protected:
    void FormShow() override;

private:
    QWidget* CriaAbaPacotes();
    QWidget* CriaAbaLayouts();
};

// The dialog while it is shown by AbreImpressaoEtiquetaInternaGRF.
extern TF_ImpressaoEtiquetaInternaGRF* F_ImpressaoEtiquetaInternaGRF;

// What a screen does once the id list of key 99 holds its layouts: creates the dialog with the
// screen as owner, shows it modally and frees it (also when it fails).
void AbreImpressaoEtiquetaInternaGRF(QWidget* dono);
