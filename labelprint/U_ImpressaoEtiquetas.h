#pragma once

#include "frame/C_Form5.h"
#include "labelprint/ConsultasImpressaoEtiquetas.h"
#include "labelprint/EstadoImpressaoEtiquetas.h"
#include "labelprint/PassosImpressaoEtiquetas.h"
#include "labelprint/TeclasImpressaoEtiquetas.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <typeindex>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class QToolButton;
class PacketSplitter;
class SerialPort;
class TcpClient;
class TNumEdit;
class TF_ImpressaoEtiquetasLogin;
namespace ui {
class DataGrid;
class DataSource;
class LookupComboBox;
class Switch;
} // namespace ui

// A behaviour of the screen that lives as long as the screen (a lot control, a tare routine,
// the adapter that lets a widget-free class reach the screen's controls).
class TComportamentoTela {
public:
    virtual ~TComportamentoTela() = default;
};

// The production-exit screen: the operator picks line, process, scale and production order,
// identifies the product, weighs it and confirms, and the box label is printed by the label
// worker. This class is the shell: its controls, the parameters it reads, creation, showing,
// closing and destruction, the start of production (F1), the entry controls' states and the
// keyboard. Every other behaviour is a named step (Passos) that the behaviour wires in
// LigaPassos. While any instance exists the library reads and writes numbers with "." as
// decimal separator.
class TF_ImpressaoEtiquetas : public TF_Single_Form5, public TEstadoImpressaoEtiquetas {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetas(QWidget* owner = nullptr);
    ~TF_ImpressaoEtiquetas() override;

    // ----- tool bar 1 (the base's, beside B_Sair) -----
    QToolButton* B_SaldoProducao = nullptr;
    QToolButton* btnEtqPallet = nullptr;
    QToolButton* btnCarregarGRF = nullptr;
    QToolButton* btnLerPreEtiqueta = nullptr;

    // ----- tool bar 2: the actions -----
    QFrame* ToolBar2 = nullptr;
    QToolButton* B_Producao = nullptr;
    QToolButton* btnProduto = nullptr;
    QToolButton* B_UltimaEtiqueta = nullptr;
    QToolButton* B_SegundaVia = nullptr;
    QToolButton* B_Estorno = nullptr;
    QToolButton* b_EstornaUltimaEtiqueta = nullptr;
    QToolButton* B_Tara = nullptr;
    QToolButton* B_Lote = nullptr;
    QToolButton* B_Reprocessamento = nullptr;
    QFrame* pnlParar = nullptr;
    QToolButton* b_parar = nullptr;

    // ----- line, process, scale, order (Panel3) -----
    QFrame* Panel3 = nullptr;
    QLabel* Label14 = nullptr; // user
    QLabel* Label15 = nullptr; // origin text
    QLabel* Label22 = nullptr; // lot number
    QLabel* Label16 = nullptr; // lot description
    QLabel* Label17 = nullptr; // caption of the lot summary
    ui::LookupComboBox* DBLookupComboBox2 = nullptr;
    QFrame* pnlProcesso = nullptr;
    ui::LookupComboBox* cmbProcessoDetalhe = nullptr;
    QLabel* lblBalanca = nullptr;
    ui::LookupComboBox* cmbBalanca = nullptr;
    ui::Switch* StatusBalanca = nullptr;
    ui::LookupComboBox* cmbPrioridadeOP = nullptr;
    QFrame* pnlEtiqueta = nullptr;
    QLineEdit* edtEtiqueta = nullptr;

    // ----- product and weighing -----
    QLineEdit* Edit2 = nullptr; // product
    QToolButton* SpeedButton1 = nullptr;
    QLabel* Label5 = nullptr; // product description
    QSpinBox* TavrelSpinEdit1 = nullptr;
    QDateTimeEdit* TavrelDateTimeEdit1 = nullptr;
    QCheckBox* Checkbox_Data = nullptr;
    QCheckBox* cbDataFixa = nullptr;
    QLabel* lblDataImpressao = nullptr;
    QLabel* lblFixar = nullptr;
    QLabel* lblPesoBruto = nullptr;
    QLabel* lblTara = nullptr;
    QLabel* lblPesoLiq = nullptr;
    // The weights panel: standard weight, automatic weighing and the weighing switch, locked
    // together while slaughter lots are entered.
    QFrame* PnlPesos = nullptr;
    QCheckBox* CheckBox5 = nullptr; // standard weight
    QCheckBox* cbPesoPadraoVariavel = nullptr;
    TNumEdit* ndtPesoPadrao = nullptr;
    QCheckBox* CheckBox2 = nullptr; // automatic weighing
    QCheckBox* CheckBox1 = nullptr; // multiple labels
    QPushButton* BitBtn3 = nullptr; // confirm the label's print
    ui::Switch* LedConfirma = nullptr;
    ui::Switch* b_Liga = nullptr; // weighing switch
    QFrame* pnlEtiquetaExpedida = nullptr;
    QLabel* lblConfirmaPesagem = nullptr;

    // ----- slaughter lots -----
    QFrame* pnlLoteAbate = nullptr;
    QLineEdit* dbeQuantidadePecas = nullptr;
    QLineEdit* dbeNumeroLote = nullptr;
    QToolButton* b_confirmaLote = nullptr;

    // ----- pallet on the line -----
    QFrame* PnlPallet = nullptr;
    QToolButton* b_pallet = nullptr;
    QToolButton* b_reabrirpallet = nullptr;
    QLabel* lb_Programado = nullptr;
    QLabel* lb_Produzido = nullptr;
    QLabel* lb_Saldo = nullptr;
    QLabel* lb_UndProgramado = nullptr;
    QLabel* lb_UndProduzido = nullptr;
    QLabel* lb_UndSaldo = nullptr;
    QFrame* pnlDescricaoPallet = nullptr;
    QLabel* lb_Pallet = nullptr;

    // ----- products grid -----
    QFrame* pnlProdutosProcessos = nullptr;
    ui::DataGrid* ctrlProdutos = nullptr;
    int ctrlProdutosRowCount = 0; // rows the products grid shows (FormResize)
    QComboBox* cmbItens = nullptr;
    QComboBox* cmbClassificar = nullptr;
    QProgressBar* cxDBProgressBarProducao = nullptr;
    QLabel* txtPercentual = nullptr;

    // ----- summary, traceability, slaughter date -----
    QFrame* PnlResumo = nullptr;
    ui::DataGrid* DBCtrlGrid1 = nullptr;
    QFrame* pnlResumoLote = nullptr;
    ui::DataGrid* DBCtrlGrid2 = nullptr;
    QGroupBox* gbRastreabilidadePc = nullptr;
    QLabel* txtPcProduzidas = nullptr;      // QUANTIDADE_PC_SAIDA_PRODUTO
    QLabel* txtPcRestante = nullptr;        // QUANTIDADE_PC_RESTANTE
    QLabel* txtPcTotais = nullptr;          // QUANTIDADE_PC_ENTRADA_CONV
    QLabel* txtPcProduzidasGrupo = nullptr; // QUANTIDADE_PC_SAIDA_GRUPO
    QFrame* pnlDataAbate = nullptr;
    QDateTimeEdit* cxDataAbateRep = nullptr;

    // ----- devices and timers -----
    SerialPort* ComPortBalanca = nullptr;
    PacketSplitter* ComDataPacketBalanca = nullptr;
    TcpClient* ssClientBalanca = nullptr;
    QTimer* Timer1 = nullptr; // 500 ms
    QTimer* Timer2 = nullptr; // 500 ms, off
    SerialPort* ComPortLeitor = nullptr;
    PacketSplitter* DataPacketLeitor = nullptr;
    QTimer* TimerLeitorUSB = nullptr;    // 200 ms, off
    QTimer* TimerEtiquetaLida = nullptr; // 4000 ms, off

    // ----- queries -----
    TConsultasImpressaoEtiquetas Consultas;
    db::Query& Q_Parametros = Consultas.Q_Parametros;
    db::Query& qryBalanca = Consultas.qryBalanca;
    db::Query& Q_ParametroNumeroEtiqueta = Consultas.Q_ParametroNumeroEtiqueta;
    db::Query& Q_OrdemProducao = Consultas.Q_OrdemProducao;
    db::Query& Q_Resumo = Consultas.Q_Resumo;
    db::Query& Q_ResumoLote = Consultas.Q_ResumoLote;
    db::Query& Q_DetalhesProduto = Consultas.Q_DetalhesProduto;
    db::Query& Q_ParametroLote = Consultas.Q_ParametroLote;
    ui::DataSource* dsBalanca = nullptr;
    ui::DataSource* dsOrdemProducao = nullptr;

    // The behaviours' steps (no-ops until wired).
    TPassosImpressaoEtiquetas Passos;

    // ----- events and routines of the shell -----
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void FormKeyPress(QChar& key) override;
    void B_ProducaoClick();
    void Habilita_Desabilita_Botoes(bool situacao);
    // The reversal buttons by the login's reversal right.
    void AplicaDireitoEstorno();
    // A read-command scale weighs when the operator confirms: not on standard weight, and only
    // once a product is entered.
    bool AguardaBalancaSobDemanda() const;
    // The confirmation led on, "Aguardando pesagem..." and a zero net weight.
    void MostraAguardandoPesagem();
    // Opens Q_Parametros for a company; its after-open check may abort the caller.
    void AbreParametros(double codigoEmpresa);
    void Q_ParametrosAfterOpen();
    // Runs the action of one key row.
    void ExecutaAcaoTecla(TAcaoTecla acao);
    // The state the key table looks at, read from the controls.
    TEstadoTeclado EstadoTeclado() const;
    // Lays out the line's panels (the login's AjustaProcessosLinha): processes and products
    // panels with the balance button, the order-label panel, the heights of Panel3.
    void AjustaPaineisLinha(bool possuiEtapas, bool localizaPorEtiqueta);
    // The form as tall as its panels ask, as far as the screen holds: the summary grid at the
    // bottom takes what the panels above it leave, and a shorter form squeezes it first.
    void AjustaAlturaAoConteudo();
    // A line or a process chosen on the screen.
    void DBLookupComboBox2CloseUp();
    void cmbProcessoDetalheCloseUp();
    // Entering the line or the process combo empties the product field: the next product is
    // named on the line and process chosen there.
    void DBLookupComboBox2Enter();
    void cmbProcessoDetalheEnter();
    // "&Múltiplas Etiquetas" or "&Pesagem Automática" clicked, or set by the screen: a replicated
    // weighing exactly while "&Múltiplas Etiquetas" is checked.
    void CheckBox1Click();
    // The notice on the reading screens' message strip: the text in its panel, OK only.
    void MostraMensagemFaixa(const QString& texto, int tamanhoFonte);
    // The question on the strip: the text in its panel, "&Sim" and "&Não"; true for Sim.
    bool PerguntaFaixa(const QString& texto, int tamanhoFonte);
    // Width of the screen for a line with or without steps.
    static constexpr int LarguraComEtapas = 1023;
    static constexpr int LarguraSemEtapasBase = 1035;

    bool TestaReal(const QString& Linha) const;
    static QString RetornaValor(const QString& cIni, const QString& cFim, const QString& sS);
    static int EscolheValor(bool flag, int a, int b);
    static void AjustaSeparadoresNumericos();

    // The product details row for an order, item and product code of this screen's origin,
    // opened by the product road's own routine.
    void ReabreDetalhesProduto(double ordem, double item, const QString& produto);

    // The login context (F_ImpressaoEtiquetasLogin); throws when there is none.
    TF_ImpressaoEtiquetasLogin& Login() const;

    // Behaviours owned by the screen, one of each type.
    template <typename T, typename... A>
    T& Adiciona(A&&... args)
    {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        comportamentos_.push_back(std::move(c));
        return ref;
    }
    template <typename T>
    T* Comportamento() const
    {
        for (const auto& c : comportamentos_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }

    // Texts of this system's own.
    static QString TextoAguardandoPesagem();

protected:
    void FormShow() override;
    void FormClose(TCloseAction& action) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // One builder per panel.
    void MontaBarrasFerramentas();
    void MontaPainelLinha(QWidget* pai);
    void MontaPainelProduto(QWidget* pai);
    void MontaPainelLoteAbate(QWidget* pai);
    void MontaPainelPallet(QWidget* pai);
    void MontaPainelProdutosProcessos(QWidget* pai);
    void MontaPainelResumo(QWidget* pai);
    void MontaPainelRastreabilidade(QWidget* pai);
    void MontaDispositivos();
    void LigaBotoes();
    // Wires the behaviours' steps (ImpressaoEtiquetasPassos.cpp).
    void LigaPassos();

    void FormResize();
    // The station's scales for a company, the station's record and its ports.
    void CarregaBalancas(double empresa);
    // CheckBox5 by the user's standard-weight right.
    void PesoPadraoPorDireito();
    // The factory code of the line, needed when box numbers carry it (stops the caller).
    void VerificaCodigoFabrica(double empresa);
    // Production mode ("PR", no reprint, reprocess or reversal) with the entry controls off.
    void ModoProducaoSemEntrada();
    // The resets of a line or process change.
    void ReiniciaEntrada();
    // A line or process change forgets the last product: its details, the standard weight, the
    // weights shown and the confirmation light.
    void EsqueceProduto();
    // Automatic weighing by the line type's automatic printing.
    void AplicaPesagemAutomatica();
    void AplicaControles(const struct TControlesEntrada& c);
    void HabilitaEntradaProducao();
    void FocoLoteAbateF3();

    bool mensagemPropria_ = false; // this screen created the message strip
    std::vector<std::unique_ptr<TComportamentoTela>> comportamentos_;
};

// The production line text at the last line change.
extern QString LinhaProducaoAnterior;

// The screen while it exists.
extern QPointer<TF_ImpressaoEtiquetas> F_ImpressaoEtiquetas;

// Creates the screen into F_ImpressaoEtiquetas, owned by `owner` (the login, or the pallet
// screen for its hidden use).
TF_ImpressaoEtiquetas* CriarF_ImpressaoEtiquetas(QWidget* owner);
