/*
 * Drives the pallet maintenance screen: it turns scanned codes and the F1 to F12 actions into
 * reads, closings, labels and dialogs over one grid of pallets. A code from the serial reader, the
 * code field, the manual dialog or the search takes one road, ComDataPacketLeitorPacket, into
 * TLeituraPallet. The number of the pallet in work is shared by reading, closing, label printing
 * and row colours; when it is empty, closing and label printing take the grid's current row.
 * MudaModo moves the screen between idle, read and assemble modes and sets which actions are
 * enabled. Dialogs and the assembly step are functions registered beforehand, so an action without
 * one does nothing or says so.
 */
#include "pallet/U_Pallet.h"

#include "devices/ConfiguraPortaSerial.h"
#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/FocoLeitura.h"
#include "frame/IniFile.h"
#include "frame/KeyDispatcher.h"
#include "frame/LibraryBoundary.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "pallet/CodigoBarrasManual.h"
#include "pallet/FechamentoPallet.h"
#include "platform/ui/DataGrid.h"

#include <QComboBox>
#include <QDebug>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

// While UsaLayoutCaixa is false, its start value, EtiquetaCaixaLida prints nothing for a box that
// was read.
bool UsaLayoutCaixa = false;
int IdLayoutCaixa = 0;
bool UsaLayoutPallet = false;
int IdLayoutPallet = 0;

// A QPointer turns null by itself when the screen is destroyed, so it never dangles. The
// destructor compares it with `this` to tell whether the restart hook belongs to the screen going
// away.
QPointer<TF_Pallet> F_Pallet;

namespace {

// Blue marks a mode button that can start its mode. Red marks the same button while it suspends
// the mode, and also the grid row of the pallet in work. Green marks a row whose RESTANTE is below
// zero.
const QColor kAzul(0, 0, 255);
const QColor kVermelho(255, 0, 0);
const QColor kVerde(0, 128, 0);
// The selected row: white on a dark selection while the grid has the focus, the row's own
// colour on a light one otherwise, so that green, red and black all stay readable.
const QColor kSelecaoComFoco(0, 70, 140);
const QColor kSelecaoSemFoco(232, 242, 253);

// The table is a static inside the function, so it exists by the first registration, even one made
// while other static objects are still being built. The key is the enum value as an int.
QHash<int, TAbreSatelitePallet>& satelites()
{
    static QHash<int, TAbreSatelitePallet> abre;
    return abre;
}

// Holds an empty function until RegistraPesquisaPallet fills it; B_PesquisaPalletClick tests for
// that and does nothing when it is empty.
TPesquisaPallet& pesquisaPallet()
{
    static TPesquisaPallet pesquisa;
    return pesquisa;
}

// Same arrangement for the assembly step; AbreMontagemPallet tells the operator when it is still
// empty.
TMontagemPallet& montagemPallet()
{
    static TMontagemPallet montagem;
    return montagem;
}

// The caption's colour is the enabled look only: a disabled button keeps the platform's.
void pintaTexto(QPushButton* b, const QString& texto, const QColor& cor)
{
    // Only the Active and Inactive groups are coloured. Setting the role for all groups would
    // paint the disabled caption too, and a disabled button would look usable.
    b->setText(texto);
    QPalette p = b->palette();
    p.setColor(QPalette::Active, QPalette::ButtonText, cor);
    p.setColor(QPalette::Inactive, QPalette::ButtonText, cor);
    b->setPalette(p);
}

// Paints the grid's text in the row colours of the pallet in work.
class CorLinhaDelegate : public QStyledItemDelegate {
public:
    // The grid is the QObject parent, so it deletes the delegate. The screen pointer is not owned
    // and must stay valid as long as the grid paints.
    CorLinhaDelegate(TF_Pallet* tela, ui::DataGrid* grid)
        : QStyledItemDelegate(grid)
        , tela_(tela)
        , grid_(grid)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills in the option from the model; colours set
        // before it could be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        const bool selecionada = index.row() == grid_->CurrentRow();
        const QColor cor = tela_->CorLinhaGrid(index.row(), selecionada, grid_->hasFocus());
        // An invalid colour means "no opinion": the palette keeps what the base class and the
        // platform chose.
        if (cor.isValid())
            option->palette.setColor(QPalette::Text, cor);
        // A selected row is drawn with HighlightedText on Highlight, not with Text, so the colour
        // set above would not show on it. Both roles are replaced as a pair to keep the text
        // readable on its background.
        if (option->state & QStyle::State_Selected) {
            const TF_Pallet::TCoresLinha cores = tela_->CoresLinhaSelecionada(index.row(), grid_->hasFocus());
            if (cores.texto.isValid())
                option->palette.setColor(QPalette::HighlightedText, cores.texto);
            if (cores.fundo.isValid())
                option->palette.setColor(QPalette::Highlight, cores.fundo);
        }
    }

private:
    TF_Pallet* tela_;
    ui::DataGrid* grid_;
};

} // namespace

void RegistraSatelitePallet(TSatelitePallet satelite, TAbreSatelitePallet abre)
{
    // Inserting under a key already present replaces the former function, so the last registration
    // for a dialog wins.
    satelites().insert(int(satelite), std::move(abre));
}

void RegistraPesquisaPallet(TPesquisaPallet pesquisa)
{
    pesquisaPallet() = std::move(pesquisa);
}

void RegistraMontagemPallet(TMontagemPallet montagem)
{
    montagemPallet() = std::move(montagem);
}

TF_Pallet* CriarF_Pallet(QWidget* owner)
{
    // The global is set from the value CreateForm returns, so code running inside the constructor
    // still sees the former F_Pallet.
    F_Pallet = ApplicationLibrary().CreateForm<TF_Pallet>(owner);
    return F_Pallet;
}

QString TF_Pallet::TextoMontagemIndisponivel()
{
    return S("A montagem de pallets ainda não está disponível nesta estação.");
}

TF_Pallet::TF_Pallet(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_Pallet"));
    setWindowTitle(S("Manutenção Pallet"));
    // The reading logic receives the screen itself and its queries. It is made before MontaTela so
    // that the handlers connected there find leitura_ in place.
    leitura_ = std::make_unique<TLeituraPallet>(*this, Consultas);
    // Must come before the strip is connected below, because Timer2 is created in it.
    MontaTela();

    // FormCreate: the shared message strip belongs to the first screen that needs it.
    TF_ImpressaoEtiquetasMensagem* mensagem = CriaImpressaoEtiquetasMensagem(this);
    // The automatic close belongs to the notice it was started for: however the strip closes,
    // the timer stops, so it can never answer a later question.
    connect(mensagem, &QDialog::finished, Timer2, &QTimer::stop);
    // The hook is global and may be called after the screen is gone; the QPointer turns that call
    // into nothing.
    QPointer<TF_Pallet> self(this);
    SetReinicioLeituraPallet([self] {
        if (self)
            self->ReiniciaLeituraPorta();
    });
}

TF_Pallet::~TF_Pallet()
{
    // The hook is cleared when this is the current screen or when there is no current one. If
    // F_Pallet already points to another screen, the hook is that screen's and must survive this
    // destructor.
    if (F_Pallet == this || !F_Pallet)
        SetReinicioLeituraPallet({});
    LiberaImpressaoEtiquetasMensagem(this);
}

void TF_Pallet::MontaTela()
{
    // Controls are built from top to bottom (port strip, grid, code strip, action bar), then the
    // timer and the reader. Connections come last, since each one needs its sender to exist.
    resize(1000, 600);
    B_Detalhes = AddToolButton(QStringLiteral("B_Detalhes"), S("<&F11> Detalhes"));
    B_Transferir = AddToolButton(QStringLiteral("B_Transferir"), S("<F12> Transfer&ir Câmara"));
    // Hidden but still created and connected: MudaModo enables and disables it, and FormKeyDown
    // maps F12 to it, so the pointer must be valid.
    B_Transferir->setVisible(false);
    B_Caixas = AddToolButton(QStringLiteral("B_Caixas"), S("Etiq&uetas"));
    B_PesquisaPallet = AddToolButton(QStringLiteral("B_PesquisaPallet"), S("&Pesquisar Pallet"));
    B_CodBarManual = AddToolButton(QStringLiteral("B_CodBarManual"), S("CodBar Ma&nual"));
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), S("C&onfigurar"));
    B_CarregarGRF = AddToolButton(QStringLiteral("B_CarregarGRF"), S("Carregar GRF"));

    QWidget* area = ClientArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 4, 4, 4);

    Panel1 = new QFrame(area);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* portaLayout = new QHBoxLayout(Panel1);
    portaLayout->setContentsMargins(0, 0, 0, 0);
    auto* portaLabel = new QLabel(S("Porta Impressora"), Panel1);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                         QStringLiteral("LPT3"), QStringLiteral("COM1"), QStringLiteral("COM2"),
                         QStringLiteral("COM3")});
    // Any port name may be typed (a spooler queue, another serial port); the list stays the
    // usual ones.
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    LarguraDoTexto(ComboBox1);
    // The port is chosen with a click; the focus never comes to it on its own (Tab, a window
    // coming back), where a scan would be typed into it and stored as the port by F5.
    ComboBox1->setFocusPolicy(Qt::ClickFocus);
    portaLayout->addWidget(portaLabel);
    portaLayout->addWidget(ComboBox1);
    portaLayout->addStretch();
    // Stays hidden until FormShow reveals it.
    Panel1->setVisible(false);
    layout->addWidget(Panel1);

    DBGrid1 = new ui::DataGrid(area);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetRowSelect(true);
    DBGrid1->Model()->setColumns({QStringLiteral("ID_PALLET"), QStringLiteral("PRODUTO"), QStringLiteral("CONTRATOOV"),
                                  QStringLiteral("CAMARA"), QStringLiteral("QUANTIDADE_MINIMA"),
                                  QStringLiteral("QUANTIDADE_CAIXAS"), QStringLiteral("RESTANTE"),
                                  QStringLiteral("CLIENTE")},
                                 {S("Pallet"), S("Produto"), S("Contrato"), S("Câmara"), S("Qtde Mínima"),
                                  S("Qtde Caixa"), S("Restante"), S("Cliente")});
    // A view does not take ownership of its delegate, hence the grid as the delegate's parent. The
    // screen is passed because the colours depend on the pallet in work, which the model does not
    // know.
    DBGrid1->setItemDelegate(new CorLinhaDelegate(this, DBGrid1));
    DBGrid1->SetFitColumnsToContents(true);
    // The stretch of 1 gives the spare height to the grid, as the other strips have none.
    layout->addWidget(DBGrid1, 1);

    pnlCodBar = new QFrame(area);
    pnlCodBar->setObjectName(QStringLiteral("pnlCodBar"));
    auto* cod = new QGridLayout(pnlCodBar);
    EdtCodBar = new QLineEdit(pnlCodBar);
    EdtCodBar->setObjectName(QStringLiteral("EdtCodBar"));
    auto total = [this](const char* nome) {
        auto* l = new QLabel(pnlCodBar);
        l->setObjectName(QLatin1String(nome));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(90);
        return l;
    };
    txtQtdeMinima = total("txtQtdeMinima");
    txtQtdeCaixa = total("txtQtdeCaixa");
    txtPesoTotal = total("txtPesoTotal");
    txtRestante = total("txtRestante");
    cod->addWidget(new QLabel(S("Código de Barras"), pnlCodBar), 0, 0);
    cod->addWidget(EdtCodBar, 1, 0);
    const char* titulos[] = {"Qtde Mínima", "Qtde Caixa", "Peso Total", "Restante"};
    QLabel* valores[] = {txtQtdeMinima, txtQtdeCaixa, txtPesoTotal, txtRestante};
    // The two arrays run in parallel and must keep the same order. Column 0 belongs to the code
    // field, so entry i goes to column i + 1: "Restante", with i = 3, lands in column 4 above
    // txtRestante.
    for (int i = 0; i < 4; ++i) {
        cod->addWidget(new QLabel(S(titulos[i]), pnlCodBar), 0, i + 1);
        cod->addWidget(valores[i], 1, i + 1);
    }
    cod->setColumnStretch(0, 1);
    // IniciaLeitor shows this strip when the station has no serial reader; with one, the codes do
    // not pass through the field.
    pnlCodBar->setVisible(false);
    layout->addWidget(pnlCodBar);

    auto* barra = new QFrame(area);
    barra->setObjectName(QStringLiteral("pnlAcoes"));
    auto* acoes = new QGridLayout(barra);
    acoes->setContentsMargins(0, 0, 0, 0);
    // The key label is derived from the column: column 0 reads "F1" and column 9 reads "F10".
    // FormKeyDown has its own key table, so moving a button here means changing that table too.
    auto acao = [&](int coluna, const char* nome, const QString& texto) {
        auto* tecla = new QLabel(QStringLiteral("F%1").arg(coluna + 1), barra);
        tecla->setAlignment(Qt::AlignCenter);
        acoes->addWidget(tecla, 0, coluna);
        auto* b = new QPushButton(texto, barra);
        b->setObjectName(QLatin1String(nome));
        // Without this a click would take the focus from the code field, and the next scan typed
        // by a keyboard-like reader would not reach it.
        b->setFocusPolicy(Qt::NoFocus);
        // In a Qt dialog Enter presses an auto-default button, and a keyboard-like reader may send
        // Enter after a code; this keeps a scan from triggering an action.
        b->setAutoDefault(false);
        acoes->addWidget(b, 1, coluna);
        return b;
    };
    B_Ler = acao(0, "B_Ler", S("&Ler"));
    B_Montar = acao(1, "B_Montar", S("&Montar"));
    B_Encerrar = acao(2, "B_Encerrar", S("En&cerrar"));
    B_Desmontar = acao(3, "B_Desmontar", S("&Desmontar"));
    B_Etiqueta = acao(4, "B_Etiqueta", S("E&tiqueta"));
    B_Enderecar = acao(5, "B_Enderecar", S("&Endereçar"));
    B_Consultar = acao(6, "B_Consultar", S("Cons&ultar"));
    B_SegundaVia = acao(7, "B_SegundaVia", S("2ª &Via"));
    B_Alocar = acao(8, "B_Alocar", S("&Alocar"));
    B_Retirar = acao(9, "B_Retirar", S("&Retirar"));
    pintaTexto(B_Ler, S("&Ler"), kAzul);
    pintaTexto(B_Montar, S("&Montar"), kAzul);
    layout->addWidget(barra);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    // A notice that may close by itself stays for 3 seconds. The timer repeats, so Timer2Timer and
    // the end of MostraMensagem have to stop it.
    Timer2->setInterval(3000);
    Timer2->setSingleShot(false);

    ComPortLeitor = new SerialPort(QStringLiteral("ComPortLeitor"), this);
    ComDataPacketLeitor = new PacketSplitter(this);
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    ComDataPacketLeitor->setPort(ComPortLeitor);

    guardedConnect(B_Ler, &QPushButton::clicked, this, [this] { B_LerClick(); });
    guardedConnect(B_Montar, &QPushButton::clicked, this, [this] { B_MontarClick(); });
    guardedConnect(B_Encerrar, &QPushButton::clicked, this, [this] { B_EncerrarClick(); });
    guardedConnect(B_Desmontar, &QPushButton::clicked, this, [this] { B_DesmontarClick(); });
    guardedConnect(B_Etiqueta, &QPushButton::clicked, this, [this] { B_EtiquetaClick(); });
    guardedConnect(B_Enderecar, &QPushButton::clicked, this, [this] { B_EnderecarClick(); });
    guardedConnect(B_Consultar, &QPushButton::clicked, this, [this] { B_ConsultarClick(); });
    guardedConnect(B_SegundaVia, &QPushButton::clicked, this, [this] { B_SegundaViaClick(); });
    guardedConnect(B_Alocar, &QPushButton::clicked, this, [this] { B_AlocarClick(); });
    guardedConnect(B_Retirar, &QPushButton::clicked, this, [this] { B_RetirarClick(); });
    guardedConnect(B_Detalhes, &QToolButton::clicked, this, [this] { B_DetalhesClick(); });
    guardedConnect(B_Transferir, &QToolButton::clicked, this, [this] { B_TransferirClick(); });
    guardedConnect(B_Caixas, &QToolButton::clicked, this, [this] { B_CaixasClick(); });
    guardedConnect(B_PesquisaPallet, &QToolButton::clicked, this, [this] { B_PesquisaPalletClick(); });
    guardedConnect(B_CodBarManual, &QToolButton::clicked, this, [this] { B_CodBarManualClick(); });
    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { B_ConfigurarClick(); });
    guardedConnect(B_CarregarGRF, &QToolButton::clicked, this, [this] { B_CarregarGRFClick(); });
    guardedConnect(DBGrid1, &ui::DataGrid::rowDoubleClicked, this, [this] { B_DetalhesClick(); });
    guardedConnect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    guardedConnect(ComDataPacketLeitor, &PacketSplitter::packet, this,
                   [this](const QString& str) { ComDataPacketLeitorPacket(ComDataPacketLeitor, str); });
    // Fires for a row chosen by the operator and also when code moves the current row, so the
    // totals follow SetCurrentRow without a separate call.
    guardedConnect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { Q_PalletAfterScroll(); });
    // Leaving the field is what submits a code; there is no other submit action on it.
    SetExitHandler(EdtCodBar, [this] { EdtCodBarExit(); });
    // Codes are read in the code field while it is shown; otherwise the grid holds the focus,
    // where a scan changes nothing.
    SetCampoLeitura(this, [this]() -> QWidget* {
        return pnlCodBar->isVisibleTo(this) ? static_cast<QWidget*>(EdtCodBar) : DBGrid1;
    });
}

// ---------------------------------------------------------------------------------------------
// Opening

void TF_Pallet::FormShow()
{
    // Prepares a showing of the screen in order: company, reader type, grid, parameters, printer
    // port, reader row, layouts. The steps run after the base class, and the company read here
    // keys the queries that follow.
    TF_Single_Form5::FormShow();
    const double empresa = GetEmpresaAtual().toDouble();
    leitura_->setCodigoEmpresa(empresa);
    CarregarParametrizacaoPerifericoPadrao(int(empresa), NomeEstacao(), parametroPeriferico);

    ApagaClausulaIn(ChavePalletsTela);
    RecarregaGridPallet();

    operacao = QStringLiteral("L");
    modo_ = TModoPallet::Parado;

    Consultas.AbreParametros(empresa);
    Consultas.AbreLayout(empresa);

    Panel1->setVisible(true);
    // Read only after AbreParametros, since the answer comes from the parameters it opens.
    // MudaModo applies the same condition again at each change of mode.
    B_Etiqueta->setEnabled(Consultas.Parametro(QStringLiteral("imp_etiqueta_montagem_pallet")) == 1);

    // Item 0 is chosen first so that "PRN" becomes the default passed to readString. With nothing
    // stored the result is "PRN"; a stored "LPT2" selects that item; a stored name outside the
    // list goes into the edit text.
    ComboBox1->setCurrentIndex(0);
    const IniFile portas(ArquivoPortasEstacao());
    const QString porta = portas.readString(objectName(), QStringLiteral("Port"), ComboBox1->currentText());
    // A name of the list is chosen; any other is shown and used as it is.
    if (const int item = ComboBox1->findText(porta); item >= 0)
        ComboBox1->setCurrentIndex(item);
    else
        ComboBox1->setEditText(porta);

    // The query is closed before its parameters change and reopened for this station, whose name
    // is passed in upper case. IniciaLeituraPorta depends on it being open and having a row.
    Q_ParametroLeitor.close();
    Q_ParametroLeitor.paramByName(QStringLiteral("estacao")).setAsString(NomeEstacao().toUpper());
    Q_ParametroLeitor.paramByName(QStringLiteral("codigo_empresa")).setAsInteger(qlonglong(empresa));
    Q_ParametroLeitor.open();

    // Starts disabled and is first enabled when MudaModo goes back to the idle mode.
    B_Retirar->setEnabled(false);

    Consultas.AbreLayout(empresa);
    // Before Q_Grf opens, the id list of the company's three pallet layouts is refilled.
    Q_Grf.close();
    ApagaClausulaIn(ChaveLayoutsPallet);
    for (const char* coluna : {"LAYOUT_PALLET_MISTO", "LAYOUT_PALLET_HOMOGENEO", "LAYOUT_PALLET_PESO"}) {
        // When the company has no layout row, 0 is written for each of the three columns, so the
        // list is still refilled and nothing of a former company stays in it.
        const double layout = Q_Layout.isEmpty() ? 0 : Q_Layout.fieldByName(QLatin1String(coluna)).asFloat();
        GravaClausulaIn(ChaveLayoutsPallet, QVariant(layout));
    }
    Q_Grf.open();
}

// ---------------------------------------------------------------------------------------------
// Reader

bool TF_Pallet::LeitorSerial() const
{
    // The comparison is exact: "S" means a serial reader, and any other text makes the screen use
    // the code field.
    return parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void TF_Pallet::IniciaLeituraPorta()
{
    // Returning when the port is already open makes repeated calls harmless, but it also means new
    // parameters are not applied. IniciaLeitor therefore closes the port first.
    if (!LeitorSerial() || ComPortLeitor->connected())
        return;
    // Three cases mean "no port configured": the query is not open, it found no row, or the port
    // column is null. The function returns instead of throwing, so IniciaLeitor does not go on to
    // ask its question about a failed port.
    if (!Q_ParametroLeitor.active() || Q_ParametroLeitor.isEmpty()
        || Q_ParametroLeitor.fieldByName(QStringLiteral("porta_leitor")).isNull()) {
        TMensagemPallet m;
        m.texto = S("É necessário configurar a porta do Leitor\rnos \"Parâmetros de Produção\"!");
        m.local = TLocalMensagem::Label1;
        m.fechaSozinha = false;
        MostraMensagem(m);
        return;
    }
    AplicaParametroLeitor(*ComPortLeitor, Q_ParametroLeitor);
    ComDataPacketLeitor->setStartString(QString());
    // A packet is complete at carriage return plus line feed; until both arrive the splitter has
    // no end of code to cut at.
    ComDataPacketLeitor->setStopString(QStringLiteral("\r\n"));
    // An adapter pulled out while the screen reads is told, or the operator would go on
    // scanning into nothing.
    ComPortLeitor->setLostMessage(LeitorIndisponivel(ComPortLeitor->port()));
    // The system's error text of the port is not the operator's language: the port is named.
    if (!ComPortLeitor->open())
        throw Exception(S("Não foi possível iniciar o leitor na porta: ") + ComPortLeitor->port());
    // Bytes that were waiting in the port belong to no read the operator has just made. The mute
    // is lifted as well, since an earlier message may have left it on.
    ComPortLeitor->clearBuffers();
    ComPortLeitor->setMuted(false);
}

void AplicaParametroLeitor(SerialPort& porta, db::Query& r)
{
    // Copies one row of reader parameters onto the port. IniciaLeituraPorta calls it while the
    // port is closed, just before opening it.
    porta.setPort(r.fieldByName(QStringLiteral("porta_leitor")).asString());
    AplicarBaudLeitor(porta, int(r.fieldByName(QStringLiteral("bits_segundos_leitor")).asInteger()));

    // The row's texts as written; a flow-control text outside the three keeps the port's own.
    const TControleFluxo fluxoDaPorta = porta.flowControl() == QSerialPort::HardwareControl ? cfHardware
        : porta.flowControl() == QSerialPort::SoftwareControl                               ? cfSoftware
                                                                                            : cfNenhum;
    // Stop bits are read as a float because serial lines also allow 1.5. Parity and flow-control
    // texts are matched with their case.
    AplicarSerial(porta,
                  {int(r.fieldByName(QStringLiteral("bits_dados_leitor")).asInteger()),
                   r.fieldByName(QStringLiteral("Bits_Parada_leitor")).asFloat(),
                   ParidadeDoTexto(r.fieldByName(QStringLiteral("Paridade_leitor")).asString(), Qt::CaseSensitive),
                   ControleFluxoDoTexto(r.fieldByName(QStringLiteral("Controle_Fluxo_leitor")).asString(),
                                        Qt::CaseSensitive)
                       .value_or(fluxoDaPorta)});
}

void TF_Pallet::SuspendeLeituraPorta()
{
    // Mutes instead of closing: the port stays open and reading can resume without opening the
    // device again. The mute lasts until ReiniciaLeituraPorta or IniciaLeituraPorta lifts it.
    if (LeitorSerial())
        ComPortLeitor->setMuted(true);
}

void TF_Pallet::ReiniciaLeituraPorta()
{
    try {
        // The buffers are emptied while the reader is still muted, so a label scanned during a
        // message is dropped instead of being handled as soon as reading resumes.
        if (ComPortLeitor->connected())
            ComPortLeitor->clearBuffers();
        ComPortLeitor->setMuted(false);
    } catch (...) {
        // A reader that cannot be restarted here is told by its own lost-device message.
    }
}

void TF_Pallet::FechaLeituraPorta()
{
    if (ComPortLeitor->connected())
        FecharDispositivo(ComPortLeitor);
}

// The reader started for read or assemble mode; false when the operator gave up after the
// port failed.
bool TF_Pallet::IniciaLeitor()
{
    // Without a serial reader there is nothing that can fail: the code field is shown empty and
    // focused, and the manual-code button is hidden because the field does its work.
    if (!LeitorSerial()) {
        pnlCodBar->setVisible(true);
        B_CodBarManual->setVisible(false);
        EdtCodBar->clear();
        EdtCodBar->setFocus();
        return true;
    }
    // An open port would make IniciaLeituraPorta return at once; closing it forces the current
    // parameters to be applied.
    FechaLeituraPorta();
    try {
        IniciaLeituraPorta();
    } catch (const EAbort&) {
        // An abort is not a port failure: it goes on to the caller and no question is asked.
        throw;
    } catch (...) {
        TMensagemPallet pergunta;
        pergunta.tipo = TTipoMensagem::Pergunta;
        pergunta.local = TLocalMensagem::Label1;
        pergunta.silencia = false;
        pergunta.fechaSozinha = false;
        pergunta.texto = S("Não foi possível iniciar o leitor na porta: ") + ComPortLeitor->port() + S("\r")
            + S("Deseja Continuar?");
        // "No" returns false and the caller leaves the mode as it was. With the other answer the
        // mode starts without the reader, and codes can still be entered through the manual-code
        // button shown below.
        if (MostraMensagem(pergunta) == RespostaNao)
            return false;
    }
    pnlCodBar->setVisible(false);
    B_CodBarManual->setVisible(true);
    return true;
}

void TF_Pallet::ComDataPacketLeitorPacket(QObject* sender, const QString& Str)
{
    Q_UNUSED(sender);
    // The meeting point of all four code sources: serial packets, the code field, the manual
    // dialog and the search. The sender has no influence on how a code is handled.
    leitura_->ComDataPacketLeitorPacket(Str);
}

void TF_Pallet::LocalizaParametros(const QString& coluna_relacionada, double campo_chave)
{
    leitura_->Layout().LocalizaParametros(coluna_relacionada, campo_chave);
}

// ---------------------------------------------------------------------------------------------
// Messages, sound, grid and totals

int TF_Pallet::MostraMensagem(const TMensagemPallet& m)
{
    // Muting happens before the strip appears, so a scan cannot act behind an open message.
    // Nothing in this function lifts the mute.
    if (m.silencia)
        SuspendeLeituraPorta();
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(this);
    f->montagem_pallet = true;
    const bool aviso = m.tipo == TTipoMensagem::Aviso;
    f->Prepara(m.texto, m.local == TLocalMensagem::Label1, !aviso);
    // Three conditions must hold for the automatic close: it is a notice and not a question, the
    // message allows it, and the company's parameter is 1. A question therefore waits for a
    // person.
    if (aviso && m.fechaSozinha && Consultas.Parametro(QStringLiteral("mensagem_automatica")) == 1)
        Timer2->start();
    // Modal, so the call returns when the strip is closed; meanwhile the event loop keeps running,
    // which is how Timer2 can fire and close it.
    f->ShowModal();
    Timer2->stop();
    // Callers that asked a question compare this with RespostaSim or RespostaNao; those that
    // showed a notice ignore it.
    return f->resultado;
}

void TF_Pallet::Timer2Timer()
{
    // Stopped first because the timer repeats and the click below may run further code before it
    // returns.
    Timer2->stop();
    // Closes the strip by pressing its own button, so a timed close takes the same path as one
    // made by the operator.
    if (F_ImpressaoEtiquetasMensagem && F_ImpressaoEtiquetasMensagem->isVisible())
        ClickButton(F_ImpressaoEtiquetasMensagem->SpeedButton1);
}

void TF_Pallet::TocaSomOk()
{
    try {
        Sounds().playOk();
    } catch (...) {
        // The confirmation sound is a courtesy; a missing sound device must not stop the read.
    }
}

void TF_Pallet::RecarregaGridPallet()
{
    // Loads the whole list again, passing id 0 when no pallet is in work. The order matters: the
    // current row is set after the load, and the close button's rule reads that row.
    const QString numero = numero_pallet().trimmed();
    Consultas.AbrePallet(numero.isEmpty() ? 0 : numero.toDouble());
    DBGrid1->Load(Q_Pallet);
    // Null and empty have different meanings here: null says the grid was never loaded, empty says
    // it was loaded with no pallet in work. A null number is turned into an empty one to keep that
    // distinction for AtualizaGridPallet.
    numeroNoGrid_ = numero.isNull() ? QStringLiteral("") : numero;
    if (!numero.isEmpty())
        DBGrid1->SetCurrentRow(DBGrid1->FindRow(QStringLiteral("ID_PALLET"), numero.toDouble()));
    AplicaRegraEncerrar();
    // Row colours depend on the pallet in work and not on cell data alone, so a repaint is
    // requested even where the cells did not change.
    DBGrid1->viewport()->update();
}

void TF_Pallet::AtualizaGridPallet()
{
    // The reading road writes to the pallet in work only: its whole row is read again. Another
    // pallet in work moves to the top and the former one to its place: a whole load.
    const QString numero = numero_pallet().trimmed();
    // Refreshing in place works only if the grid was loaded for this same pallet. With "15" loaded
    // and "16" now in work, or with no pallet in work, the whole list is read again.
    if (numero.isEmpty() || numeroNoGrid_.isNull() || numero != numeroNoGrid_) {
        RecarregaGridPallet();
        return;
    }
    const double id = numero.toDouble();
    Consultas.AbreLinhaPallet(id);
    // The pallet in work is listed first.
    DBGrid1->RefreshRow(QStringLiteral("ID_PALLET"), id, Consultas.Q_PalletLinha, 0);
    // Other stations put boxes on the listed pallets, close and address them: when anything
    // may have changed, what they change is read again for every row, in place. A pallet that
    // came back to the list needs its whole row.
    if (Consultas.AbreEstadoPallets() && !DBGrid1->RefreshRows(QStringLiteral("ID_PALLET"), Consultas.Q_PalletEstado)) {
        // RefreshRows returned false, so the rows could not all be updated in place; the full load
        // replaces them and does the remaining steps itself.
        RecarregaGridPallet();
        return;
    }
    const int linha = DBGrid1->FindRow(QStringLiteral("ID_PALLET"), id, 0);
    if (linha >= 0)
        DBGrid1->SetCurrentRow(linha);
    // The refreshed row may have become COMPLETO, so the close button is judged again even if the
    // current row did not move.
    AplicaRegraEncerrar();
    DBGrid1->viewport()->update();
}

void TF_Pallet::AplicaRegraEncerrar()
{
    // Closing needs a current row that is not already COMPLETO. SITUACAO is read from the query's
    // result, although it is not among the columns given to the grid.
    B_Encerrar->setEnabled(DBGrid1->RowCount() > 0
                           && DBGrid1->CurrentValue(QStringLiteral("SITUACAO")).toString()
                               != QLatin1String("COMPLETO"));
}

double TF_Pallet::IdPalletGridAtual()
{
    // A null value converts to 0, so with no current row the totals are asked for id 0.
    return DBGrid1->CurrentValue(QStringLiteral("ID_PALLET")).toDouble();
}

void TF_Pallet::Q_PalletAfterScroll()
{
    AtualizaTotais(IdPalletGridAtual());
}

void TF_Pallet::AtualizaTotais(double idPallet)
{
    Consultas.AbreTotais(idPallet);
    const db::FormatSettings& f = db::moduleSession().formats;
    auto numero = [&](const char* campo, const char* mascara) {
        // No row, or a null column, leaves the label blank, so that an unknown total is not
        // mistaken for a real 0.
        if (Q_Totais.isEmpty())
            return QString();
        const db::Field& c = Q_Totais.fieldByName(QLatin1String(campo));
        return c.isNull()
            ? QString()
            : ui::FormatNumberMask(c.asFloat(), QLatin1String(mascara), f.decimalSeparator, f.thousandSeparator);
    };
    // The masks set grouping and decimals with the session's separators: with a point for
    // thousands and a comma for decimals, a weight of 1234.5 reads 1.234,500. The box count below
    // is shown as the field's plain text.
    txtQtdeMinima->setText(numero("QUANTIDADE_MINIMA", "##,###,##0"));
    txtQtdeCaixa->setText(Q_Totais.isEmpty() ? QString()
                                             : Q_Totais.fieldByName(QStringLiteral("QTDE_CAIXAS")).asString());
    txtPesoTotal->setText(numero("PESO", "##,###,##0.000"));
    txtRestante->setText(numero("RESTANTE", "##,###,##0"));
}

TF_Pallet::TCoresLinha TF_Pallet::CoresLinhaSelecionada(int row, bool gridComFoco) const
{
    // Text and background are returned together. When CorLinhaGrid gives no colour, both stay
    // invalid and the delegate leaves the platform's selection untouched.
    const QColor cor = CorLinhaGrid(row, true, gridComFoco);
    if (!cor.isValid())
        return {};
    return {cor, gridComFoco ? kSelecaoComFoco : kSelecaoSemFoco};
}

QColor TF_Pallet::CorLinhaGrid(int row, bool selecionada, bool gridComFoco) const
{
    // With no pallet in work, or number "0", rows get no colour of their own. Otherwise the first
    // rule that fits wins: white for the selected row of a focused grid, green below zero, red for
    // the pallet in work, black for the rest.
    const QString numero = numero_pallet().trimmed();
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return QColor();
    if (selecionada && gridComFoco)
        return Qt::white;
    const ui::QueryTableModel* m = DBGrid1->Model();
    const double restante = m->resultValue(row, m->resultIndex(QStringLiteral("RESTANTE"))).toDouble();
    // Tested before the pallet in work: with pallet 15 in work, its row is green at RESTANTE -2
    // and red at 3. Exactly 0 is not green.
    if (restante < 0)
        return kVerde;
    const double id = m->resultValue(row, m->resultIndex(QStringLiteral("ID_PALLET"))).toDouble();
    return id == numero.toDouble() ? kVermelho : QColor(Qt::black);
}

// ---------------------------------------------------------------------------------------------
// Modes and keys

void TF_Pallet::MudaModo(TModoPallet modo)
{
    // The one place where mode, captions and enabled buttons change together; a mode set without
    // it would leave the buttons showing the former one. Calling it with the present mode is
    // allowed and simply applies the states again.
    modo_ = modo;
    operacao = modo == TModoPallet::Montagem ? QStringLiteral("M") : QStringLiteral("L");
    const bool lendo = modo == TModoPallet::Leitura;
    const bool montando = modo == TModoPallet::Montagem;
    pintaTexto(B_Ler, lendo ? S("&Suspender") : S("&Ler"), lendo ? kVermelho : kAzul);
    pintaTexto(B_Montar, montando ? S("&Suspender") : S("&Montar"), montando ? kVermelho : kAzul);
    // In read mode B_Ler carries the "&Suspender" mnemonic, so the exit button gives up Alt+S.
    B_Sair->setText(lendo ? S("Sair") : S("&Sair"));
    const bool livre = modo == TModoPallet::Parado;
    // The list type is written out because it mixes push buttons and tool buttons, which share
    // only the QAbstractButton base.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{B_Desmontar, B_Enderecar, B_Consultar,
                                                                      B_SegundaVia, B_Alocar, B_Retirar, B_Transferir})
        b->setEnabled(livre);
    // The label action stays with the company's parameter, whatever the mode.
    B_Etiqueta->setEnabled(livre && Consultas.Parametro(QStringLiteral("imp_etiqueta_montagem_pallet")) == 1);
    // Each mode button is disabled during the other's mode, so going from reading to assembling
    // passes through idle, where the reader is closed and set up anew.
    B_Ler->setEnabled(!montando);
    B_Montar->setEnabled(!lendo);
    AplicaRegraEncerrar();
    // Comes last, once the buttons have their final states, because disabling a focused control
    // makes Qt move the focus elsewhere.
    DevolveFocoLeitura(this);
}

void TF_Pallet::B_LerClick()
{
    if (!B_Ler->isEnabled())
        return;
    // The button is a toggle: in read mode it stops reading. The serial branch also has a port to
    // close; the other one empties the field so a half-typed code does not wait for the next
    // start.
    if (modo_ == TModoPallet::Leitura) {
        if (LeitorSerial()) {
            FechaLeituraPorta();
            pnlCodBar->setVisible(false);
            B_CodBarManual->setVisible(true);
        } else {
            pnlCodBar->setVisible(false);
            B_CodBarManual->setVisible(false);
            EdtCodBar->clear();
        }
        MudaModo(TModoPallet::Parado);
        return;
    }
    operacao = QStringLiteral("L");
    // When the operator gives up, modo_ has not been touched yet, so the buttons still match the
    // idle screen.
    if (!IniciaLeitor())
        return;
    MudaModo(TModoPallet::Leitura);
}

void TF_Pallet::B_MontarClick()
{
    if (!B_Montar->isEnabled())
        return;
    if (modo_ == TModoPallet::Montagem) {
        FechaLeituraPorta();
        pnlCodBar->setVisible(false);
        MudaModo(TModoPallet::Parado);
        return;
    }
    // Set before the reader starts, so a code arriving early is already taken as assembly. It is
    // put back to "L" below if the operator gives up.
    operacao = QStringLiteral("M");
    if (!IniciaLeitor()) {
        operacao = QStringLiteral("L");
        return;
    }
    MudaModo(TModoPallet::Montagem);
    // Called after the mode has changed, so the assembly step finds the screen in assemble mode
    // and can leave it through EncerraModoMontagem.
    AbreMontagemPallet();
}

void TF_Pallet::AbreMontagemPallet()
{
    if (montagemPallet()) {
        montagemPallet()(*this);
        return;
    }
    TMensagemPallet m;
    m.texto = TextoMontagemIndisponivel();
    MostraMensagem(m);
    // With no assembly step registered the screen would be stuck in a mode that has nothing to do,
    // so it returns to idle after the message.
    EncerraModoMontagem();
}

void TF_Pallet::EncerraModoMontagem()
{
    MudaModo(TModoPallet::Parado);
    pnlCodBar->setVisible(false);
    B_CodBarManual->setVisible(true);
    // Cleared before the reload, which then runs with id 0 and leaves the rows without colours.
    setNumeroPallet(QString());
    RecarregaGridPallet();
}

void TF_Pallet::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The base form sees the key first; if it changes the key to something outside the table, the
    // default case returns and no action runs here.
    TF_Single_Form5::FormKeyDown(key, shift);
    QAbstractButton* botao = nullptr;
    switch (key) {
    case Qt::Key_F1: botao = B_Ler; break;
    case Qt::Key_F2: botao = B_Montar; break;
    case Qt::Key_F3: botao = B_Encerrar; break;
    case Qt::Key_F4: botao = B_Desmontar; break;
    case Qt::Key_F5: botao = B_Etiqueta; break;
    case Qt::Key_F6: botao = B_Enderecar; break;
    case Qt::Key_F7: botao = B_Consultar; break;
    case Qt::Key_F8: botao = B_SegundaVia; break;
    case Qt::Key_F9: botao = B_Alocar; break;
    case Qt::Key_F10: botao = B_Retirar; break;
    case Qt::Key_F11: botao = B_Detalhes; break;
    case Qt::Key_F12: botao = B_Transferir; break;
    default: return;
    }
    // Zero marks the key as used, so the function key has no second effect after the button's
    // action.
    key = 0;
    // A scope guard, so the focus goes back to the reading control even when the action throws.
    const auto foco = qScopeGuard([this] { DevolveFocoLeitura(this); });
    ClickButton(botao);
}

// ---------------------------------------------------------------------------------------------
// Code entry without a serial reader

void TF_Pallet::EdtCodBarExit()
{
    // Handling a code may open a message with its own event loop; read-only keeps characters
    // arriving meanwhile out of the field.
    EdtCodBar->setReadOnly(true);
    const QString codigo = EdtCodBar->text().trimmed();
    // Runs on normal return and on an exception alike, so the field cannot stay read-only. Whether
    // there was a code is captured now, because the field is cleared later; leaving an empty field
    // just lets the focus go.
    const auto volta = qScopeGuard([this, tratado = !codigo.isEmpty()] {
        EdtCodBar->setReadOnly(false);
        if (tratado) {
            EdtCodBar->clear();
            // The focus is leaving the field at this very moment, so taking it back is postponed
            // to the next turn of the event loop. By then the field may be hidden or deleted,
            // hence the QPointer and the visibility test.
            QTimer::singleShot(0, EdtCodBar, [e = QPointer<QLineEdit>(EdtCodBar)] {
                if (e && e->isVisible())
                    e->setFocus();
            });
        }
    });
    if (!codigo.isEmpty())
        ComDataPacketLeitorPacket(EdtCodBar, codigo);
}

void TF_Pallet::B_CodBarManualClick()
{
    const QString codigo = CodigoBarrasManual(this);
    // An empty text, with nothing to read, never reaches the reading logic.
    if (!codigo.isEmpty())
        ComDataPacketLeitorPacket(B_CodBarManual, codigo);
}

void TF_Pallet::B_PesquisaPalletClick()
{
    if (!pesquisaPallet())
        return;
    try {
        const std::optional<double> id = pesquisaPallet()(*this);
        // No value means no pallet was chosen; the mode and the pallet in work stay as they are.
        if (!id)
            return;
        // Read mode starts unless it is on already (or assemble mode keeps Ler disabled).
        if (modo_ != TModoPallet::Leitura)
            ClickButton(B_Ler);
        // The result is passed on as if a pallet label had been scanned: id 1234567 becomes
        // "P1234567". Going through an integer matters, since QString::number on that double would
        // give "1.23457e+06".
        ComDataPacketLeitorPacket(B_PesquisaPallet, QLatin1Char('P') + QString::number(qlonglong(std::llround(*id))));
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        Messages().messageBox(this, S("Problemas ao pesquisar os pallets."), S(".:: Advertência ::."), MsgIcon::Warning,
                              MsgOk);
    }
}

void TF_Pallet::B_ConfigurarClick()
{
    // The port is closed while its settings are edited and opened again with the new ones. The
    // final restart then empties the buffers and lifts any mute.
    FechaLeituraPorta();
    ConfiguraPortaSerial(*ComPortLeitor, this);
    ComPortLeitor->open();
    ReiniciaLeituraPorta();
}

// ---------------------------------------------------------------------------------------------
// Close and labels

void TF_Pallet::ClicaEncerrar()
{
    // Goes through the button so that closing asked for by code takes the same path as a click,
    // including the enabled test in B_EncerrarClick.
    ClickButton(B_Encerrar);
}

void TF_Pallet::B_EncerrarClick()
{
    if (!B_Encerrar->isEnabled())
        return;
    // The pallet in work comes before the current row: a row selected in the grid is closed only
    // when no number is set.
    if (numero_pallet().isEmpty()) {
        const QVariant atual = DBGrid1->CurrentValue(QStringLiteral("ID_PALLET"));
        // Nothing to close without a pallet: the package is never called with a null id.
        if (atual.isNull())
            return;
        // The row's pallet becomes the pallet in work, and this handler does not clear it
        // afterwards. Rounding before the integer conversion keeps a double such as 1233.9999999
        // from becoming 1233.
        setNumeroPallet(QString::number(qlonglong(std::llround(atual.toDouble()))));
    }
    EncerraPalletEmTrabalho();
}

void TF_Pallet::EncerraPallet(double idPallet)
{
    // The close road works on the pallet in work; for another screen's pallet it is that
    // pallet for the time of the road, and the screen's own comes back afterwards.
    const QString emTrabalho = numero_pallet();
    // Created before the number changes, so the screen's own pallet returns on every way out,
    // including an early return or an exception.
    const auto volta = qScopeGuard([this, emTrabalho] { setNumeroPallet(emTrabalho); });
    setNumeroPallet(QString::number(qlonglong(std::llround(idPallet))));
    EncerraPalletEmTrabalho();
}

void TF_Pallet::EncerraPalletEmTrabalho()
{
    // The pallet is looked up first; if it is not found, the road ends without closing anything or
    // showing a message. The id passed to the closing comes from the row found.
    Consultas.AbreBuscaPallet(numero_pallet().toDouble());
    if (Q_BuscaPallet.isEmpty())
        return;
    Consultas.FechaPallet(Q_BuscaPallet.fieldByName(QStringLiteral("id_pallet")).asFloat());

    TMensagemPallet aviso;
    aviso.texto = S("Pallet já concluído! ");
    MostraMensagem(aviso);

    // The label question is asked only when the company's parameter is 1. The pallet is already
    // closed by now, so the answer decides about the label alone.
    if (Consultas.Parametro(QStringLiteral("imp_etiqueta_montagem_pallet")) == 1) {
        Timer2->stop();
        TMensagemPallet pergunta;
        pergunta.tipo = TTipoMensagem::Pergunta;
        pergunta.local = TLocalMensagem::Panel1;
        pergunta.silencia = false;
        pergunta.fechaSozinha = false;
        pergunta.texto = S("Pallet Encerrado! Deseja Imprimir a Etiqueta?");
        if (MostraMensagem(pergunta) == RespostaSim) {
            // MudaModo keeps this button disabled in read and assemble modes, and B_EtiquetaClick
            // returns at once on a disabled button; without this line the label would silently not
            // be printed.
            B_Etiqueta->setEnabled(true);
            ImprimeEtiquetaPalletEncerrado();
            // The label was asked for; the mode's buttons come back.
            if (modo_ != TModoPallet::Parado)
                MudaModo(modo_);
            // The closed pallet's new state is loaded before the assembly step starts on the next
            // one.
            RecarregaGridPallet();
            // Assembly goes on with the next pallet; a cancelled dialog ends assemble mode.
            if (modo_ == TModoPallet::Montagem)
                AbreMontagemPallet();
        }
    }
    // Also covers the paths without a label, and any change of pallet made by the assembly step
    // above.
    RecarregaGridPallet();
}

void TF_Pallet::ImprimeEtiquetaPalletEncerrado()
{
    // The pallet is closed for good whatever happens to its label: a label that could not start
    // is told as such, with the way to print it, after the reason.
    try {
        B_EtiquetaClick();
    } catch (const EAbort&) {
        // A missing or inactive layout has said so in its own box.
    } catch (...) {
        // The reason is reported first and the hint follows. Swallowing the exception here lets
        // EncerraPalletEmTrabalho finish its reloads and continue the assembly.
        HandleException(std::current_exception());
        TMensagemPallet aviso;
        aviso.texto = S("A etiqueta do pallet não foi impressa!\rPressione F5 (Etiqueta) para imprimi-la.");
        aviso.fechaSozinha = false;
        MostraMensagem(aviso);
    }
}

void TF_Pallet::B_EtiquetaClick()
{
    if (!B_Etiqueta->isEnabled())
        return;
    // Saved under the screen's object name, the same key FormShow reads, so the port used last
    // comes back at the next opening. It is stored even when there turns out to be no pallet to
    // print.
    IniFile(ArquivoPortasEstacao()).writeString(objectName(), QStringLiteral("Port"), ComboBox1->currentText());
    if (numero_pallet().isEmpty()) {
        const QVariant atual = DBGrid1->CurrentValue(QStringLiteral("ID_PALLET"));
        if (!atual.isNull())
            setNumeroPallet(QString::number(qlonglong(std::llround(atual.toDouble()))));
    }
    // Reached with no number only if the grid had no current pallet either; then nothing is
    // printed. The helper object lives just for this call and shares the screen's queries.
    if (!numero_pallet().isEmpty())
        TFechamentoPallet(Consultas, this).ImprimeEtiquetasPallet(numero_pallet().toDouble(), ComboBox1->currentText());
}

void TF_Pallet::ImprimeEtiquetaCaixaLayout(const QString& numeroCaixa)
{
    TFechamentoPallet(Consultas, this).ImprimeEtiquetaCaixaLayout(numeroCaixa, ComboBox1->currentText());
}

void TF_Pallet::EtiquetaCaixaLida(const QString& numeroCaixa)
{
    if (UsaLayoutCaixa)
        ImprimeEtiquetaCaixaLayout(numeroCaixa);
}

// ---------------------------------------------------------------------------------------------
// Satellite dialogs

void TF_Pallet::AbreSatelite(TSatelitePallet satelite, TArredoresSatelite arredores)
{
    // An unregistered dialog yields an empty function, and the return comes before the reader or
    // the grid is touched.
    const TAbreSatelitePallet abre = satelites().value(int(satelite));
    if (!abre)
        return;
    // Preparation runs before the scope guard exists: if the reload fails here, the dialog does
    // not open and the follow-up steps do not run.
    if (arredores.fechaLeitor)
        FechaLeituraPorta();
    if (arredores.atualizaAntes)
        RecarregaGridPallet();
    // What follows the dialog also runs when it ends with an error. Its own failure cannot leave
    // the scope (the dialog's error may be on its way out already), so it is logged.
    const auto depois = qScopeGuard([this, arredores] {
        try {
            // The dialog may have changed any listed pallet through this station's connection.
            Consultas.MarcaGridDesatualizado();
            // The grid is reloaded before the reader restarts, so a new scan works on current
            // rows.
            if (arredores.atualizaDepois)
                RecarregaGridPallet();
            // Does nothing on a station without a serial reader, because IniciaLeituraPorta checks
            // that itself.
            if (arredores.reiniciaLeitor)
                IniciaLeituraPorta();
        } catch (...) {
            qWarning().noquote() << "pallet screen: after a dialog:" << ExceptionText(std::current_exception());
        }
    });
    abre(*this);
}

void TF_Pallet::B_DetalhesClick()
{
    // Also reached by a double click on a row. The list is reloaded first so the dialog starts
    // from current data, and the reader is not closed.
    AbreSatelite(TSatelitePallet::Detalhes, {.atualizaAntes = true});
}

void TF_Pallet::B_CaixasClick()
{
    AbreSatelite(TSatelitePallet::Caixas, {.atualizaAntes = true});
}

void TF_Pallet::B_DesmontarClick()
{
    // Taking a pallet apart changes the list, so it is reloaded afterwards. The reader is closed
    // and not restarted by this action; the next start of a mode opens it again.
    if (B_Desmontar->isEnabled())
        AbreSatelite(TSatelitePallet::Desmontar, {.fechaLeitor = true, .atualizaDepois = true});
}

void TF_Pallet::B_EnderecarClick()
{
    // The addressing screen reads labels through a SerialPort of its own, and a serial port is
    // normally held by one opener at a time, so this screen lets go of the reader first and takes
    // it back afterwards.
    if (B_Enderecar->isEnabled())
        AbreSatelite(TSatelitePallet::Enderecar, {.fechaLeitor = true, .reiniciaLeitor = true});
}

void TF_Pallet::B_ConsultarClick()
{
    if (B_Consultar->isEnabled())
        AbreSatelite(TSatelitePallet::Consultar, {.fechaLeitor = true, .reiniciaLeitor = true});
}

void TF_Pallet::B_SegundaViaClick()
{
    // No surroundings are requested: this action neither closes the reader nor reloads the grid.
    if (B_SegundaVia->isEnabled())
        AbreSatelite(TSatelitePallet::SegundaVia, {});
}

void TF_Pallet::B_AlocarClick()
{
    // Needs all three follow-ups: the reader is released for the dialog, the list is reloaded
    // after it, and then the reader starts again.
    if (B_Alocar->isEnabled())
        AbreSatelite(TSatelitePallet::Alocar, {.fechaLeitor = true, .atualizaDepois = true, .reiniciaLeitor = true});
}

void TF_Pallet::B_RetirarClick()
{
    if (B_Retirar->isEnabled())
        AbreSatelite(TSatelitePallet::Retirar, {.fechaLeitor = true, .atualizaDepois = true, .reiniciaLeitor = true});
}

void TF_Pallet::B_TransferirClick()
{
    // Has no enabled test of its own, unlike the handlers above; MudaModo enables the button only
    // in the idle mode.
    AbreSatelite(TSatelitePallet::Transferir, {});
}

void TF_Pallet::B_CarregarGRFClick()
{
    AbreSatelite(TSatelitePallet::CarregarGRF, {});
}
