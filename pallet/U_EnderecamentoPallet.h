#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Form5.h"
#include "pallet/EnderecamentoPallet.h"

#include <QPointer>

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTimer;
class QToolButton;
class PacketSplitter;
class SerialPort;
class TNumEdit;
namespace ui {
class DataGrid;
}

// "Endereçamento Pallets": the operator chooses entry or exit, for an entry the chamber and the
// address, and reads pallet labels; each read stores the whole list at the address, or takes
// it out. The decisions are TEnderecamentoPallet's; this screen is its controls.
class TF_EnderecamentoPallet : public TF_Single_Form5, public TTelaEnderecamentoPallet {
    Q_OBJECT
public:
    explicit TF_EnderecamentoPallet(QWidget* owner = nullptr);
    ~TF_EnderecamentoPallet() override;

    QToolButton* b_consulta;   // "<F2> &Consulta", hidden
    QToolButton* SpeedButton3; // "<F8> Configurar"
    QToolButton* B_CodBarManual;

    QGroupBox* rgOperacao; // "Operação - F7"
    QRadioButton* rbEntrada;
    QRadioButton* rbSaida;
    QFrame* pnlCamara;
    TNumEdit* nEdtCamara;
    QLabel* lblCamara;
    QToolButton* b_Camara;
    QFrame* pnlEndereco;
    TNumEdit* nEdtEndereco;
    QLabel* lblEndereco;
    QToolButton* b_endereco;
    QFrame* pnlCodBar;
    QLineEdit* EdtCodBar;
    ui::DataGrid* grdEndPallet;

    SerialPort* ComPort3;
    PacketSplitter* ComDataPacketLeitor;
    QTimer* TimerMensagem;

    TParametrizacaoPeriferico parametroPeriferico;
    bool montando_pallet = false;

    TEnderecamentoPallet& Enderecamento() { return *enderecamento_; }

    void ComDataPacketLeitorPacket(const QString& Str);
    void EdtCodBarExit();
    void B_CodBarManualClick();
    void SpeedButton3Click();
    void B_ConsultaClick();
    void cxRadioGroup1PropertiesChange();
    void TimerMensagemTimer();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    // TTelaEnderecamentoPallet
    void MostraMensagem(const QString& texto, TLocalMensagem local, int tamanhoFonte = 0) override;
    void MensagemDlg(const QString& texto, MsgIcon icone) override;
    void SilenciaLeitor() override;
    void LiberaLeitor() override;
    double CodigoCamara() const override;
    void setCodigoCamara(double codigo) override;
    void setDescricaoCamara(const QString& texto) override;
    bool PainelCamaraVisivel() const override;
    double CodigoEndereco() const override;
    QString TextoEndereco() const override;
    void setCodigoEndereco(const QString& codigo) override;
    void setDescricaoEndereco(const QString& texto) override;
    void FocaCamara() override;
    void FocaEndereco() override;
    void FocaCodigo() override;
    void setCodigoLido(const QString& codigo) override;
    void CarregaGrid(const db::Query& grid) override;
    QVariant Pesquisa(const QString& sql, int resultField, int defaultField, int defaultOperator) override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MontaTela();
    bool LeitorSerial() const;
    void MostraPaineis();
    void Foca(QWidget* controle);

    std::unique_ptr<TEnderecamentoPallet> enderecamento_;
};

// The pallet screen's Endereçar action: the screen shown modally over `owner` and released.
void AbreEnderecamentoPallet(QWidget* owner, bool montandoPallet);

// Registers the storage dialogs as the pallet screen's satellites.
void RegistraDialogosEnderecamento();
