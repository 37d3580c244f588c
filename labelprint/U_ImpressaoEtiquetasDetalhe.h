#pragma once

#include "frame/C_Filter5.h"
#include "labelprint/ImpressaoEtiquetasDetalhe.h"

#include <QPointer>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;
class PacketSplitter;
class SerialPort;
namespace ui {
class Switch;
}

// "Informe o Número da Etiqueta....": names one existing box before a second copy, a reprint,
// a reprocessing or a reversal. The lookups and checks live in TImpressaoEtiquetasDetalhe; the
// dialog holds the controls, its own reader port and the entry modes. Callers set
// origemChamada, v_OrigemEstorno and empresaLinha, show it (or type Edit1 and call Edit1Exit
// without showing it) and read back Edit1, CheckBox3, Q_Etiqueta, Label4, Edit3 and
// edtMotivoEstorno.
class TF_ImpressaoEtiquetasDetalhe : public TFilter5, private TTelaImpressaoEtiquetasDetalhe {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasDetalhe(QWidget* owner = nullptr);
    ~TF_ImpressaoEtiquetasDetalhe() override;

    TImpressaoEtiquetasDetalhe Detalhe{*this};
    QString& origemChamada = Detalhe.origemChamada;
    QString& v_OrigemEstorno = Detalhe.v_OrigemEstorno;
    QVariant& empresaLinha = Detalhe.empresaLinha;
    bool& cancelou = Detalhe.cancelou;
    db::Query& Q_Etiqueta = Detalhe.Q_Etiqueta;
    db::Query& Q_Produto = Detalhe.Q_Produto;

    QRadioButton* TavrelRadioButton1 = nullptr; // "Leitor"
    QRadioButton* TavrelRadioButton2 = nullptr; // "Manual"
    QCheckBox* CheckBox1 = nullptr;             // "Etiqueta"
    QCheckBox* CheckBox2 = nullptr;             // "Produto"
    QCheckBox* CheckBox3 = nullptr;             // "Pré-Etiqueta"
    QLineEdit* Edit1 = nullptr;
    QFrame* pnlPreEtiqueta = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label20 = nullptr;
    QFrame* pnlIDPreEtiqueta = nullptr;
    QLabel* Label33 = nullptr;
    QFrame* pnlMotivoSegundaVia = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* SpeedButton6 = nullptr;
    QLabel* Label21 = nullptr;
    QFrame* pnlMotivoEstorno = nullptr;
    QLineEdit* edtMotivoEstorno = nullptr;
    QToolButton* btnMotivoEstorno = nullptr;
    QLabel* lblMotivoEstorno = nullptr;
    QToolButton* B_ConfigScanner = nullptr;
    ui::Switch* ComLed3 = nullptr;
    SerialPort* ComPortLeitor = nullptr;
    PacketSplitter* DataPacketLeitor = nullptr;

    void DataPacketLeitorPacket(const QString& Str);
    void Edit1Exit();
    void SpeedButton2Click() override;
    void SpeedButton1Click() override;
    void TavrelRadioButton1Click();
    void TavrelRadioButton2Click();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void B_ConfigScannerClick();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void btnMotivoEstornoClick();

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

private:
    // The dialog's side of the lookups.
    bool EntradaManual() override;
    TTipoEntrada TipoEntrada() override;
    QString Texto(TCampoDetalhe campo) override;
    void SetTexto(TCampoDetalhe campo, const QString& texto) override;
    void SetDescricao(TCampoDetalhe campo, const QString& descricao) override;
    void Foca(TCampoDetalhe campo) override;
    void MostraDetalhes(const TDetalhesEtiqueta& detalhes, bool comUsuario) override;
    void MostraIdPreEtiqueta(const QVariant& id) override;
    void HabilitaOk(bool habilita) override;
    void Mensagem(const QString& texto) override;
    void Advertencia(const QString& texto) override;
    void SuspendeLeitor() override;
    void ReiniciaLeitor() override;
    void TocaSomOk() override;
    bool Reprocessa() override;
    QVariant LimiteTempoEstorno() override;
    void SetIdiomaPadrao(double idioma) override;

    void MontaEntrada(QWidget* area);
    void MontaDetalhes(QWidget* area);
    void MontaMotivos(QWidget* area);
    QLineEdit* Edit(TCampoDetalhe campo) const;
    bool LeitorSerial() const;
    void AbreLeitor();
    void FechaLeitor();
    // A field's look: editable (white), or read-only in white or grey, with or without tab stop.
    static void Estilo(QLineEdit* edit, bool editavel, bool cinza, bool tabStop);
    void Pesquisa(QLineEdit* edit, const QString& sql);
    // The box the details panel shows now: its number, product and pre-label.
    QString CaixaExibida() const;
    // A new way of naming the box drops the box shown: its details go and OK waits for the
    // next lookup.
    void EsqueceCaixa();
};

extern QPointer<TF_ImpressaoEtiquetasDetalhe> F_ImpressaoEtiquetasDetalhe;

// Creates the dialog into F_ImpressaoEtiquetasDetalhe, owned by `owner`.
TF_ImpressaoEtiquetasDetalhe* CriarF_ImpressaoEtiquetasDetalhe(QWidget* owner);
