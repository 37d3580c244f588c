#pragma once

#include "frame/C_Form5.h"
#include "pallet/ConsultaCaixa.h"
#include "pallet/LeitorDialogoCaixa.h"

#include <QPointer>

class QToolButton;
class PacketSplitter;
class SerialPort;
class TF_Pallet;

// "Consulta Caixa": the operator reads or types a box label, sees the box with its product,
// lot, weights, pallet, pallet situation, address and chamber, and "<F5> &OK" takes it off its
// pallet (when opened by the pallet screen's Retirar).
class TF_PalletConsulta : public TF_Single_Form5, private TJanelaLeituraCaixa, private TTelaConsultaCaixa {
    Q_OBJECT
public:
    explicit TF_PalletConsulta(TF_Pallet* owner);
    ~TF_PalletConsulta() override;

    using TJanelaLeituraCaixa::Edit1;
    using TJanelaLeituraCaixa::grpDetalhes;
    QToolButton* SpeedButton1; // "<F9>": search
    QToolButton* SpeedButton4; // "<F5> &OK"
    QToolButton* SpeedButton2; // "<F4> &Cancel"
    QToolButton* SpeedButton3; // "<F8> Configurar"
    SerialPort* ComPort2;
    PacketSplitter* ComDataPacket2;

    TConsultaCaixa Consulta;
    db::Query& Q_LoteEntrada = Consulta.Q_LoteEntrada;
    bool& retirar = Consulta.retirar;

    void ComDataPacket2Packet(const QString& Str);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void B_SairClick() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormKeyPress(QChar& key) override;

protected:
    void FormShow() override;

private:
    void CaixaAberta(db::Query& caixa) override;
    void FechaDialogo() override;
};

extern QPointer<TF_PalletConsulta> F_PalletConsulta;

// The pallet screen's F10 (Retirar).
void RegistraDialogoConsultaCaixa();
