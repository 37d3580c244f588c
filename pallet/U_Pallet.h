#pragma once

#include "devices/Rotinas.h"
#include "frame/C_Form5.h"
#include "pallet/ConsultasPallet.h"
#include "pallet/LeituraPallet.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QToolButton;
class PacketSplitter;
class SerialPort;
class TF_Pallet;
namespace ui {
class DataGrid;
}

// Set by the assembly road and read by the reading and label roads: print one box label per
// box read, and the pallet label with a chosen layout.
extern bool UsaLayoutCaixa;
extern int IdLayoutCaixa;
extern bool UsaLayoutPallet;
extern int IdLayoutPallet;

// The dialogs that the pallet screen opens around itself. Each arrives with its own unit, which
// registers how it is created, set up, shown modally and released (with the screen as owner);
// the screen does what goes around it (reader, grid). Until a dialog is registered its button
// does nothing.
enum class TSatelitePallet {
    Detalhes,    // F11 / double click: pallet details
    Caixas,      // "Etiq&uetas": boxes of the pallet
    Desmontar,   // F4
    Enderecar,   // F6
    Consultar,   // F7: label query
    SegundaVia,  // F8
    Alocar,      // F9: manual allocation
    Retirar,     // F10: box removal
    Transferir,  // F12: chamber transfer
    CarregarGRF, // tool bar "Carregar GRF"
};
using TAbreSatelitePallet = std::function<void(TF_Pallet& tela)>;
void RegistraSatelitePallet(TSatelitePallet satelite, TAbreSatelitePallet abre);

// The pallet search dialog: the chosen pallet's id, nothing when the operator left without one.
using TPesquisaPallet = std::function<std::optional<double>(TF_Pallet& tela)>;
void RegistraPesquisaPallet(TPesquisaPallet pesquisa);

// The assembly road (F2): creates a pallet or cancels. Until it is registered F2 refuses with a
// notice and leaves assemble mode.
using TMontagemPallet = std::function<void(TF_Pallet& tela)>;
void RegistraMontagemPallet(TMontagemPallet montagem);

// Read mode (F1), assemble mode (F2) or neither. The captions, colours and buttons of the
// action bar follow the mode, and so does `operacao`.
enum class TModoPallet { Parado, Leitura, Montagem };

// The pallet maintenance screen: the pallets handled since it was opened, reading boxes into
// the pallet in work, and the way into every pallet dialog.
class TF_Pallet : public TF_Single_Form5, public TTelaLeituraPallet {
    Q_OBJECT
public:
    explicit TF_Pallet(QWidget* owner = nullptr);
    ~TF_Pallet() override;

    // Tool bar (besides B_Sair).
    QToolButton* B_Detalhes;
    QToolButton* B_Transferir;
    QToolButton* B_Caixas;
    QToolButton* B_PesquisaPallet;
    QToolButton* B_CodBarManual;
    QToolButton* SpeedButton2; // "C&onfigurar"
    QToolButton* B_CarregarGRF;

    ui::DataGrid* DBGrid1;

    // Action bar, F1 to F10.
    QPushButton* B_Ler;
    QPushButton* B_Montar;
    QPushButton* B_Encerrar;
    QPushButton* B_Desmontar;
    QPushButton* B_Etiqueta;
    QPushButton* B_Enderecar;
    QPushButton* B_Consultar;
    QPushButton* B_SegundaVia;
    QPushButton* B_Alocar;
    QPushButton* B_Retirar;

    QFrame* pnlCodBar;
    QLineEdit* EdtCodBar;
    QLabel* txtQtdeMinima;
    QLabel* txtQtdeCaixa;
    QLabel* txtPesoTotal;
    QLabel* txtRestante;

    QFrame* Panel1;
    QComboBox* ComboBox1; // the label printer port of this screen

    QTimer* Timer2; // closes a notice by itself after 3000 ms
    SerialPort* ComPortLeitor;
    PacketSplitter* ComDataPacketLeitor;

    // The screen's queries (Q_Pallet, Q_BuscaPallet, Q_Parametros, ...), also used by the
    // pallet dialogs through F_Pallet.
    TConsultasPallet Consultas;
    db::Query& Q_Pallet = Consultas.Q_Pallet;
    db::Query& Q_Totais = Consultas.Q_Totais;
    db::Query& Q_Parametros = Consultas.Q_Parametros;
    db::Query& Q_Layout = Consultas.Q_Layout;
    db::Query& Q_ParametroLeitor = Consultas.Q_ParametroLeitor;
    db::Query& Q_Grf = Consultas.Q_Grf;
    db::Query& Q_LoteEntrada = Consultas.Q_LoteEntrada;
    db::Query& Q_BuscaPallet = Consultas.Q_BuscaPallet;
    db::Query& Q_Similar = Consultas.Q_Similar;
    db::Query& Q_ParametoCodigoBarras = Consultas.Q_ParametoCodigoBarras;

    TParametrizacaoPeriferico parametroPeriferico;
    QString operacao; // "L" read mode (and no mode), "M" assemble mode
    TModoPallet Modo() const { return modo_; }

    // The pallet in work ("" when none).
    QString numero_pallet() const { return leitura_->numero_pallet(); }
    void setNumeroPallet(const QString& numero) { leitura_->setNumeroPallet(numero); }

    // Called by the message strip's buttons and after the port set-up: buffers cleared, the
    // reader listening again.
    void ReiniciaLeituraPorta() override;
    // The barcode layout rows of one piece (or, with "", of the whole layout) for a code length.
    void LocalizaParametros(const QString& coluna_relacionada, double campo_chave);

    // Every code read or typed.
    void ComDataPacketLeitorPacket(QObject* sender, const QString& Str);

    // Messages of the pallet roads on the shared message strip (muting the reader, closing a
    // notice by itself when the company asks for it). Returns the strip's answer.
    int MostraMensagem(const TMensagemPallet& mensagem) override;

    // Opens the reader port from the station's reader row; a port that cannot be opened throws.
    void IniciaLeituraPorta();
    void SuspendeLeituraPorta() override;
    void FechaLeituraPorta();
    void TocaSomOk() override;
    // After a read: while the pallet in work is the one the grid was loaded with, its row is
    // read again, and the other rows only where they may have changed (another connection
    // committed, or a dialog ran), in place; a read costs the same however many pallets the
    // grid lists while nothing else changes them. Otherwise, and always through
    // RecarregaGridPallet, the whole grid.
    void AtualizaGridPallet() override;
    void RecarregaGridPallet();
    void AtualizaTotais(double idPallet) override;

    // Actions (handlers of the buttons and keys).
    void B_LerClick();
    void B_MontarClick();
    void B_EncerrarClick();
    void B_EtiquetaClick();
    void B_DesmontarClick();
    void B_EnderecarClick();
    void B_ConsultarClick();
    void B_SegundaViaClick();
    void B_AlocarClick();
    void B_RetirarClick();
    void B_DetalhesClick();
    void B_TransferirClick();
    void B_CaixasClick();
    void B_PesquisaPalletClick();
    void B_CodBarManualClick();
    void B_ConfigurarClick();
    void B_CarregarGRFClick();
    void EdtCodBarExit();
    void Timer2Timer();

    // The label of one box read (when the assembly chose a box layout).
    void ImprimeEtiquetaCaixaLayout(const QString& numeroCaixa);

    // The close action for a pallet that another dialog filled (manual allocation), whatever
    // the grid shows and whichever pallet is in work: the pallet closed through the package and
    // its label offered; the pallet in work stays.
    void EncerraPallet(double idPallet);

    // Ends assemble mode without a pallet (the assembly dialog cancelled).
    void EncerraModoMontagem();

    // Text colour of a grid row, as DBGrid1DrawColumnCell paints it; invalid = the default.
    QColor CorLinhaGrid(int row, bool selecionada, bool gridComFoco) const;
    // The selected row's text and background: white on the selection colour while the grid
    // has the focus; else the row's colour on a light selection that keeps it readable.
    // Invalid colours = the platform's own.
    struct TCoresLinha {
        QColor texto;
        QColor fundo;
    };
    TCoresLinha CoresLinhaSelecionada(int row, bool gridComFoco) const;

    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

    // Texts of this system's own.
    static QString TextoMontagemIndisponivel();

protected:
    void FormShow() override;

private:
    double IdPalletGridAtual() override;
    void AplicaRegraEncerrar() override;
    void ClicaEncerrar() override;
    void EtiquetaCaixaLida(const QString& numeroCaixa) override;

    void MontaTela();
    bool IniciaLeitor();
    // Enters a mode: captions and colours of Ler and Montar, B_Sair's caption, the actions
    // that the mode leaves available, `operacao` and the close rule.
    void MudaModo(TModoPallet modo);
    // What the screen does around a satellite dialog; each step also runs when the dialog
    // ends with an error.
    struct TArredoresSatelite {
        bool fechaLeitor = false;    // the reader port is closed first
        bool atualizaAntes = false;  // the grid is reloaded before
        bool atualizaDepois = false; // the grid is reloaded after
        bool reiniciaLeitor = false; // the reader is started again after
    };
    void AbreSatelite(TSatelitePallet satelite, TArredoresSatelite arredores);
    void AbreMontagemPallet();
    // The close road for the pallet in work (numero_pallet).
    void EncerraPalletEmTrabalho();
    // F5 for the pallet just closed: a label that could not start is told, with F5 to print it.
    void ImprimeEtiquetaPalletEncerrado();
    bool LeitorSerial() const;
    void Q_PalletAfterScroll();

    std::unique_ptr<TLeituraPallet> leitura_;
    TModoPallet modo_ = TModoPallet::Parado;
    // The pallet in work when the grid was last loaded whole; null before the first load.
    QString numeroNoGrid_;
};

// Puts the station's reader row (Q_ParametroLeitor) into the reader port: port name, baud rate
// (the reader's rates only), data bits, stop bits, parity and flow control by their texts.
void AplicaParametroLeitor(SerialPort& porta, db::Query& linha);

// The screen while it exists (set by CriarF_Pallet).
extern QPointer<TF_Pallet> F_Pallet;

// Creates the screen through the library's application object into F_Pallet.
TF_Pallet* CriarF_Pallet(QWidget* owner);
