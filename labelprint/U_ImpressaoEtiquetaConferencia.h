#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Filter5.h"
#include "labelprint/ConferenciaEtiquetas.h"

#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QTimer;
class PacketSplitter;
class SerialPort;
namespace ui {
class DataGrid;
}

// "Etiquetas Lidas": the operator reads the internal label of every piece of the box, from the
// station's serial reader, a keyboard-wedge reader or the keyboard; each label is checked as it
// arrives and "&F5 - OK" confirms the list.
class TF_ImpressaoEtiquetaConferencia : public TFilter5, public TTelaConferencia {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaConferencia(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetaConferencia() override;

    bool vConfirmado = false;
    TConferenciaEtiquetas Conferencia{*this};
    double& vIdItemTabelaPCP = Conferencia.vIdItemTabelaPCP;

    // The company whose station record the dialog loads (the selected line's).
    double codigoEmpresa = 0;
    // Run after every label checked (the screen empties the label read in its product field),
    // and by "&ESC - Cancela" when the labels read are given up (the box's pieces := 0).
    std::function<void()> aposLeitura;
    std::function<void()> zeraPecas;

    QLineEdit* edtCodBarManual = nullptr;
    ui::DataGrid* grdEtq = nullptr;
    QLabel* lblLidas = nullptr;
    SerialPort* ComPortLeitor = nullptr;
    PacketSplitter* DataPacketLeitor = nullptr;
    QTimer* TimerLeitorUSB = nullptr;

    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void DataPacketLeitorPacket(const QString& Str);
    // The validation of the label in the edit (its exit), with the clean-up after every outcome.
    void edtCodBarManualExit();
    // The grid shows the labels read again, the last one current.
    void MostraLidas();

    void Recusa(const QString& texto) override;
    void SomOk() override;

    static QString TextoCancela();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // A key typed into the edit by a keyboard-wedge reader; true when it is swallowed.
    bool edtCodBarManualKeyPress(QChar tecla);

    TParametrizacaoPeriferico parametroPeriferico;
    QString v_QRCODE;
    bool v_lerQRCODE = false;
};

// The dialog while it is open.
extern QPointer<TF_ImpressaoEtiquetaConferencia> F_ImpressaoEtiquetaConferencia;
