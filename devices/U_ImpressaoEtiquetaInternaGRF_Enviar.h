#pragma once

#include "frame/C_Form5.h"

#include <QString>

class QPlainTextEdit;
class QToolButton;
class TF_ImpressaoEtiquetaInternaGRF;
namespace ui {
class DataGrid;
}

// "Selecionar Arquivos": the files of the packages chosen in the package dialog that opens it
// (and owns it), sent to the port `sPorta` with a line per file in Memo1.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF_Enviar(TF_ImpressaoEtiquetaInternaGRF* dono);

    QString sPorta;

    QToolButton* btnConfirmar = nullptr; // "&Enviar"
    ui::DataGrid* grdArquivos = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

    void btnConfirmarClick();

private:
    TF_ImpressaoEtiquetaInternaGRF* pacotes_;
};
