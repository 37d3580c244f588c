#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Form5.h"
#include "pallet/U_ConsultaEtiquetaConsultas.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QToolButton;
class PacketSplitter;
class SerialPort;

// A label that acts as a link: it reports the pointer entering and leaving it, and clicks.
class TLabelLink : public QLabel {
    Q_OBJECT
public:
    explicit TLabelLink(QWidget* parent = nullptr)
        : QLabel(parent)
    {
    }

signals:
    void mouseEntered();
    void mouseLeft();
    void clicked();

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

// "Consulta Etiqueta": what is this box? The operator reads a box label with the station's
// serial reader, or types it, and sees the box's product, lot, weights, dates, pallet, chamber
// and address, the colour-coded state of its newest operation and its whole history.
class TF_ConsultaEtiqueta : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ConsultaEtiqueta(QWidget* owner = nullptr);
    ~TF_ConsultaEtiqueta() override;

    // Tool bar (besides B_Sair).
    QToolButton* btnLocalizar;
    QToolButton* B_DetalhesEtiqueta;

    // Reading.
    QGroupBox* grpLeitura;
    QCheckBox* cbCodBarManual;
    QLineEdit* edtCodBar;

    // The box: one data text per field of Q_LoteEntrada, by field name (DESCRICAO, ...).
    QGroupBox* grpDetalhes;
    QHash<QString, QLabel*> txtCampos;
    TLabelLink* lblEndereco;
    QFrame* pnlStatus;
    QLabel* txtStatus;

    // The history: one panel per operation, newest first.
    QGroupBox* grpHistorico;
    QListWidget* ctrlgrdOperacao;

    SerialPort* ComPort2;
    PacketSplitter* ComDataPacket2;

    TConsultasEtiqueta Consultas;
    db::Query& Q_LoteEntrada = Consultas.Q_LoteEntrada;
    db::Query& Q_ParametoCodigoBarras = Consultas.Q_ParametoCodigoBarras;
    db::Query& Q_Operacoes = Consultas.Q_Operacoes;

    TParametrizacaoPeriferico parametroPeriferico;
    QString DadosEntrada;
    QString numero_caixa;

    // Handlers.
    void ComDataPacket2Packet(const QString& Str);
    void edtCodBarExit();
    void cbCodBarManualClick();
    void btnLocalizarClick();
    void B_DetalhesEtiquetaClick();
    void lblEnderecoClick();
    void B_SairClick() override;
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormKeyPress(QChar& key) override;

    // The colour the status panel shows now.
    QColor CorStatus() const;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    void MontaTela();
    void LocalizaCaixa();
    void Q_LoteEntradaAfterOpen();
    void Q_OperacoesAfterOpen();
    void MostraCaixa();
    void MostraHistorico();
    void ctrlgrdOperacaoRowChanged(int row);
    void AplicaCorStatus(int cor);
    bool LeitorSerial() const;
    void IniciaLeitor();
    void FechaLeitor();
    // A notice on the shared message strip, OK only; created again when the screen that owned
    // it has gone.
    void MostraMensagem(const QString& texto);
};

// The screen that Ex_F_ConsultaEtiqueta opened last, while it exists.
extern QPointer<TF_ConsultaEtiqueta> F_ConsultaEtiqueta;

// Creates the screen through the library's application object into F_ConsultaEtiqueta.
TF_ConsultaEtiqueta* CriarF_ConsultaEtiqueta(QWidget* owner);

// The pallet screen's query action: the screen shown modally over `owner` and released.
void AbreConsultaEtiqueta(QWidget* owner);
