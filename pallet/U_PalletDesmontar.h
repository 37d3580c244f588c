#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Filter5.h"
#include "pallet/DesmontagemPallet.h"

#include <QHash>
#include <QPointer>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class PacketSplitter;
class SerialPort;
class TF_Pallet;
class TLabel3D;
namespace ui {
class DataGrid;
}

// "Desmontar Pallet": the operator reads or types a pallet's code, sees the pallet and its boxes,
// and "<F5> &Confirma" empties it through the pallet package.
class TF_PalletDesmontar : public TFilter5, private TTelaDesmontagemPallet {
    Q_OBJECT
public:
    explicit TF_PalletDesmontar(TF_Pallet* owner);
    ~TF_PalletDesmontar() override;

    TLabel3D* Label3D1;
    QToolButton* B_CodBarManual;
    // One data text per field of Q_Pallet (ID_PALLET, DATA_ABERTURA, ...).
    QHash<QString, QLabel*> txtCampos;
    QGroupBox* grpEtiquetas;
    ui::DataGrid* DBGrid1;
    QFrame* pnlCodBar;
    QLineEdit* EdtCodBar;
    SerialPort* ComPort3;
    PacketSplitter* ComDataPacketLeitor;

    TParametrizacaoPeriferico parametroPeriferico;
    TDesmontagemPallet Desmontagem;
    db::Query& Q_Pallet = Desmontagem.Q_Pallet;
    db::Query& Q_Pallet_Item = Desmontagem.Q_Pallet_Item;

    void ComDataPacketLeitorPacket(const QString& Str);
    void B_CodBarManualClick();
    void EdtCodBarExit();
    void SpeedButton2Click() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    bool LeitorSerial() const;
    void FechaPorta();

    int MostraMensagem(const TMensagemPallet& mensagem) override;
    void SilenciaLeitor() override;
    void ReiniciaLeitor() override;
    void MostraPallet(const db::Query& pallet, const db::Query& caixas) override;
    void HabilitaConfirma(bool habilita) override;
    void FechaDialogo() override;

    TF_Pallet* pallet_;
};

extern QPointer<TF_PalletDesmontar> F_PalletDesmontar;

// The pallet screen's F4.
void RegistraDialogoDesmontarPallet();
