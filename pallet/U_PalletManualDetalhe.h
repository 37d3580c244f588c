#pragma once

#include "frame/C_Filter5.h"
#include "pallet/AlocacaoManual.h"
#include "pallet/LeitorDialogoCaixa.h"

#include <QPointer>

class QToolButton;
class PacketSplitter;
class SerialPort;
class TF_Pallet;

// "Detalhes Pallet Manual": the box dialog of manual allocation. The operator reads or types a
// box label, sees the box, and "<F5> &OK" puts it on the chosen pallet or takes it off its
// pallet (by `tipoProcesso`).
class TF_PalletManualDetalhe : public TFilter5, private TJanelaLeituraCaixa, private TTelaPalletManualDetalhe {
    Q_OBJECT
public:
    // `pallet`: the pallet screen; `alvo`: the chosen pallet (the manual screen's Q_Pallet).
    TF_PalletManualDetalhe(QWidget* owner, TF_Pallet* pallet, db::Query& alvo);
    ~TF_PalletManualDetalhe() override;

    using TJanelaLeituraCaixa::Edit1;
    using TJanelaLeituraCaixa::grpDetalhes;
    QToolButton* SpeedButton3; // "<F9>": search
    QToolButton* SpeedButton4; // "<F8> Configurar"
    SerialPort* ComPort2;
    PacketSplitter* ComDataPacket2;

    TPalletManualDetalhe Detalhe;
    db::Query& Q_LoteEntrada = Detalhe.Q_LoteEntrada;
    int& tipoProcesso = Detalhe.tipoProcesso;

    void ComDataPacket2Packet(const QString& Str);
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormKeyPress(QChar& key) override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    void EncerraPallet(double idPallet) override;
    void FechaComOk() override;

    TF_Pallet* pallet_;
};

extern QPointer<TF_PalletManualDetalhe> F_PalletManualDetalhe;
