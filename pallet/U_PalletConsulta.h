#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Form5.h"
#include "pallet/ConsultaCaixa.h"

#include <QPointer>

class QLineEdit;
class QToolButton;
class PacketSplitter;
class SerialPort;
class TDetalhesCaixa;
class TF_Pallet;
class TLeitorDialogoCaixa;

// "Consulta Caixa": the operator reads or types a box label, sees the box with its product,
// lot, weights, pallet, pallet situation, address and chamber, and "<F5> &OK" takes it off its
// pallet (when opened by the pallet screen's Retirar).
class TF_PalletConsulta : public TF_Single_Form5, private TTelaConsultaCaixa {
    Q_OBJECT
public:
    explicit TF_PalletConsulta(TF_Pallet* owner);
    ~TF_PalletConsulta() override;

    QLineEdit* Edit1;
    QToolButton* SpeedButton1;   // "<F9>": search
    QToolButton* SpeedButton4;   // "<F5> &OK"
    QToolButton* SpeedButton2;   // "<F4> &Cancel"
    QToolButton* SpeedButton3;   // "<F8> Configurar"
    TDetalhesCaixa* grpDetalhes;
    TLeitorDialogoCaixa* Leitor;
    SerialPort* ComPort2;
    PacketSplitter* ComDataPacket2;

    TParametrizacaoPeriferico parametroPeriferico;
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
    int MostraMensagem(const TMensagemCaixa& mensagem) override;
    void MensagemInformacao(const QString& texto) override;
    bool LeitorSerial() const override;
    void SilenciaLeitor() override;
    void ReiniciaLeitor() override;
    void TocaSomOk() override;
    void MostraNumeroCaixa(const QString& numero) override;
    void SelecionaTexto() override;
    void CaixaAberta(db::Query& caixa) override;
    void FechaDialogo() override;
};

extern QPointer<TF_PalletConsulta> F_PalletConsulta;

// The pallet screen's F10 (Retirar).
void RegistraDialogoConsultaCaixa();
