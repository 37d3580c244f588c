/*
 * Collects the labels of a box and has Conferencia check them one by one. The serial reader, the
 * wedge reader and the keyboard all put their code into edtCodBarManual, and edtCodBarManualExit
 * then validates it, redraws the list and readies the edit for the next label. Conferencia owns
 * the list and the current row and answers through Recusa and SomOk. The dialog ends with F5,
 * which sets vConfirmado, or with one of two ways of leaving without confirming.
 */
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "frame/Controles.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_MensagemPadrao.h"
#include "frame/U_ZEFRA.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/QueryTableModel.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_ImpressaoEtiquetaConferencia> F_ImpressaoEtiquetaConferencia;

QString TF_ImpressaoEtiquetaConferencia::TextoCancela()
{
    return S("Essa operação cancela todas as etiqueta lidas, deseja continuar?");
}

TF_ImpressaoEtiquetaConferencia::TF_ImpressaoEtiquetaConferencia(QWidget* parent)
    : TFilter5(parent)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaConferencia"));
    setWindowTitle(S("Etiquetas Lidas"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    SpeedButton2->setText(S("&F5 - OK"));
    SpeedButton1->setText(S("&ESC - Cancela"));
    resize(420, 420);

    auto* v = new QVBoxLayout(ClientArea());
    auto* linha = new QHBoxLayout;
    linha->addWidget(new QLabel(S("Etiqueta "), ClientArea()));
    edtCodBarManual = new QLineEdit(ClientArea());
    edtCodBarManual->setObjectName(QStringLiteral("edtCodBarManual"));
    edtCodBarManual->setReadOnly(true);
    CorCampo(edtCodBarManual, true);
    // textEdited is sent for typing and not for setText, so the upper-case rewrite does not call
    // itself again.
    connect(edtCodBarManual, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper())
            edtCodBarManual->setText(t.toUpper());
    });
    linha->addWidget(edtCodBarManual, 1);
    v->addLayout(linha);
    grdEtq = new ui::DataGrid(ClientArea());
    grdEtq->setObjectName(QStringLiteral("grdEtq"));
    grdEtq->SetRowSelect(true);
    v->addWidget(grdEtq, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(S("Lidas"), ClientArea()));
    lblLidas = new QLabel(QStringLiteral("000"), ClientArea());
    lblLidas->setObjectName(QStringLiteral("lblLidas"));
    QFont f = lblLidas->font();
    f.setPointSize(20);
    f.setBold(true);
    lblLidas->setFont(f);
    rodape->addWidget(lblLidas);
    v->addLayout(rodape);

    ComPortLeitor = new SerialPort(QStringLiteral("ComPortLeitor"), this);
    DataPacketLeitor = new PacketSplitter(this);
    DataPacketLeitor->setPort(ComPortLeitor);
    guardedConnect(DataPacketLeitor, &PacketSplitter::packet, this,
                   [this](const QString& p) { DataPacketLeitorPacket(p); });
    TimerLeitorUSB = new QTimer(this);
    TimerLeitorUSB->setObjectName(QStringLiteral("TimerLeitorUSB"));
    TimerLeitorUSB->setInterval(1000);
    TimerLeitorUSB->setSingleShot(true);
    // Empties the edit one second after the first key of a burst, which removes what was typed too
    // slowly to come from a reader.
    connect(TimerLeitorUSB, &QTimer::timeout, this, [this] { edtCodBarManual->clear(); });

    SetExitHandler(edtCodBarManual, [this] { edtCodBarManualExit(); });
    edtCodBarManual->installEventFilter(this);
    // Keeps Conferencia.atual equal to the grid's current row, -1 when there is none. It also
    // fires while the model is being refilled, which MostraLidas has to allow for.
    connect(grdEtq->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { Conferencia.atual = atual.isValid() ? atual.row() : -1; });
    MostraLidas();
}

TF_ImpressaoEtiquetaConferencia::~TF_ImpressaoEtiquetaConferencia()
{
    if (ComPortLeitor->connected())
        FecharDispositivo(ComPortLeitor);
}

// Clears the last confirmation and sets the edit up for the station's reader. A station without a
// serial port gets a writable edit. With reader type S the port is configured and the edit stays
// as it was, read-only from the constructor. Any other type makes it writable, for the wedge types
// into it, but with the same colour as the serial case.
void TF_ImpressaoEtiquetaConferencia::FormShow()
{
    vConfirmado = false;
    CarregarParametrizacaoPerifericoPadrao(int(codigoEmpresa), NomeEstacao(), parametroPeriferico);
    if (parametroPeriferico.TerminalSemPortaSerial != 0) {
        edtCodBarManual->setReadOnly(false);
        CorCampo(edtCodBarManual, false);
    } else {
        if (parametroPeriferico.TipoLeitor == QLatin1String("S"))
            ConfigurarPortaLeitor(ComPortLeitor, DataPacketLeitor, parametroPeriferico);
        else
            edtCodBarManual->setReadOnly(false);
        CorCampo(edtCodBarManual, true);
    }
    lblLidas->setText(Conferencia.Contador());
}

void TF_ImpressaoEtiquetaConferencia::FormActivate()
{
    QCoreApplication::processEvents();
}

void TF_ImpressaoEtiquetaConferencia::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (key == Qt::Key_F5) {
        // A key handled here is set to 0 and does not reach the base form.
        key = 0;
        SpeedButton2Click();
    } else if (key == Qt::Key_Escape) {
        // Esc leaves at once, without the question of "&ESC - Cancela".
        key = 0;
        Close();
    } else {
        TFilter5::FormKeyDown(key, shift);
    }
}

void TF_ImpressaoEtiquetaConferencia::SpeedButton2Click()
{
    vConfirmado = true;
    SetModalResult(mrOk);
}

// With labels read, a refusal returns before the modal result is set, so the dialog stays open and
// the list is intact. An empty list closes without a question and without calling zeraPecas.
void TF_ImpressaoEtiquetaConferencia::SpeedButton1Click()
{
    if (!Conferencia.lidas.empty()) {
        if (Messages().messageBox(this, TextoCancela(), S("Confirmação"), MsgIcon::Question, MsgYes | MsgNo) != MsgYes)
            return;
        if (zeraPecas)
            zeraPecas();
    }
    SetModalResult(mrCancel);
}

void TF_ImpressaoEtiquetaConferencia::DataPacketLeitorPacket(const QString& Str)
{
    const QString valor = ValorAposIgual(Str);
    // A packet in which ValorAposIgual finds nothing is taken whole.
    edtCodBarManual->setText(valor.isEmpty() ? Str : valor);
    auto leitor = [this](bool mudo) {
        // A reader that fails while it is muted or released still leaves the label checked.
        try {
            // On release the buffers are emptied before the reader is unmuted, so codes that
            // arrived during the check are dropped and not taken for the next label.
            if (!mudo)
                ComPortLeitor->clearBuffers();
            ComPortLeitor->setMuted(mudo);
        } catch (...) {
            qDebug().noquote() << "conference reader:" << ExceptionText(std::current_exception());
        }
    };
    leitor(true);
    // The guard releases the reader however the check ends; it stays muted meanwhile because a
    // refusal message can keep the operator waiting.
    const auto solta = qScopeGuard([&] { leitor(false); });
    edtCodBarManualExit();
}

// The common end of all the reading paths. The text goes to Valida even when empty, so Valida
// decides what an empty code means. The clean-up sits in a guard and thus follows success and
// failure alike; aposLeitura must not throw, as it runs in a destructor.
void TF_ImpressaoEtiquetaConferencia::edtCodBarManualExit()
{
    v_QRCODE.clear();
    const auto limpa = qScopeGuard([this] {
        edtCodBarManual->clear();
        MostraLidas();
        if (aposLeitura)
            aposLeitura();
        // This can run while the focus is moving to another control, so taking it back waits for
        // the next turn of the event loop. Visibility is tested again there because the dialog may
        // have closed by then.
        if (isVisible())
            QTimer::singleShot(0, edtCodBarManual, [e = edtCodBarManual] {
                if (e->isVisible())
                    e->setFocus();
            });
    });
    try {
        Conferencia.Valida(edtCodBarManual->text());
    } catch (...) {
        // A label part that is not a number: the operator reads the error, the edit is ready
        // for the next label.
        HandleException(std::current_exception());
    }
}

// Rebuilds the whole grid from Conferencia.lidas. The three fields are loaded, but just the bar
// code gets a column.
void TF_ImpressaoEtiquetaConferencia::MostraLidas()
{
    std::vector<std::vector<QVariant>> linhas;
    for (const TEtiquetaInterna& e : Conferencia.lidas)
        linhas.push_back({e.CODIGO_BARRA, e.ID, e.CODIGO_PRODUTO});
    grdEtq->Model()->setResult({{QStringLiteral("CODBAR_ETIQUETA"), plantdb::ColumnType::Text},
                                {QStringLiteral("ID"), plantdb::ColumnType::Float},
                                {QStringLiteral("CODIGO_PRODUTO"), plantdb::ColumnType::Float}},
                               std::move(linhas));
    grdEtq->Model()->setColumns({QStringLiteral("CODBAR_ETIQUETA")}, {S("Código de Barras")});
    // Refilling the model and selecting a row both fire currentRowChanged, which overwrites
    // Conferencia.atual. The value is saved before the selection and written back after it.
    const int atual = Conferencia.atual;
    if (atual >= 0)
        grdEtq->SetCurrentRow(atual);
    Conferencia.atual = atual;
    lblLidas->setText(Conferencia.Contador());
}

void TF_ImpressaoEtiquetaConferencia::Recusa(const QString& texto)
{
    ExibirMensagemPadrao(texto, 20, false);
}

void TF_ImpressaoEtiquetaConferencia::SomOk()
{
    Sounds().playOk();
}

bool TF_ImpressaoEtiquetaConferencia::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == edtCodBarManual && evento->type() == QEvent::KeyPress) {
        // Keys without text, such as the arrows and function keys, give an empty string and go
        // straight to the base filter.
        const QString texto = static_cast<QKeyEvent*>(evento)->text();
        if (texto.size() == 1 && edtCodBarManualKeyPress(texto.front()))
            return true;
    }
    return TFilter5::eventFilter(objeto, evento);
}

// Picks the digits between = and & out of a longer code as its keys arrive. Keys before the code
// is complete also reach the edit, whose text is replaced once v_QRCODE has kTamanho digits. A
// code without = is not collected and stays in the edit as typed.
bool TF_ImpressaoEtiquetaConferencia::edtCodBarManualKeyPress(QChar tecla)
{
    if (parametroPeriferico.TipoLeitor == QLatin1String("S"))
        return false;
    // A wedge types a whole code within the second; a slower hand finds the edit emptied.
    if (!TimerLeitorUSB->isActive())
        TimerLeitorUSB->start();
    // The code is complete: further keys are swallowed so that the rest of the QR text cannot
    // spoil the edit. Enter alone passes.
    if (v_QRCODE.size() == TConferenciaEtiquetas::kTamanho)
        return tecla != QLatin1Char('\r');
    // Opens the collection only while no digit is held, so a later = cannot restart it. If more
    // than two digits are needed, =12&34 holds just 12, because & closed the collection.
    if (tecla == QLatin1Char('=') && v_QRCODE.isEmpty()) {
        v_lerQRCODE = true;
        edtCodBarManual->clear();
    } else if (tecla == QLatin1Char('&')) {
        v_lerQRCODE = false;
    } else if (v_lerQRCODE && tecla.isDigit()) {
        v_QRCODE += tecla;
    }
    if (v_QRCODE.size() == TConferenciaEtiquetas::kTamanho) {
        edtCodBarManual->setText(v_QRCODE);
        // The last digit is already in the text just set; letting the key through would add it
        // twice.
        return true;
    }
    return false;
}
