/*
 * Runs the modal screen where pallets are entered into an address or taken out of it by barcode. A
 * code comes from the serial reader, from leaving the barcode edit or from the manual prompt, and
 * all three ways meet in ComDataPacketLeitorPacket, which passes it to TEnderecamentoPallet. That
 * object keeps the operation, "E" or "S", and answers through the screen's message, focus and grid
 * methods. FormShow loads the station's settings first, because they decide between serial port
 * and typing. Closing the form saves the port settings.
 */
#include "pallet/U_EnderecamentoPallet.h"

#include "devices/ConfiguraPortaSerial.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "pallet/CodigoBarrasManual.h"
#include "pallet/MensagemDlg.h"
#include "pallet/U_ConsultaPallet.h"
#include "pallet/U_EnderecamentoCaixaTransferencia.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kArquivoPortas = QStringLiteral("PORT.INI");

QToolButton* BotaoPesquisa(QWidget* pai, const char* nome)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QLatin1String(nome));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// One panel of the chamber or the address: caption, code edit, lookup button, description.
QFrame* PainelCodigo(QWidget* pai, const char* nome, const QString& legenda, TNumEdit*& edit, const char* nomeEdit,
                     QToolButton*& botao, const char* nomeBotao, QLabel*& descricao, const char* nomeDescricao)
{
    auto* painel = new QFrame(pai);
    painel->setObjectName(QLatin1String(nome));
    auto* layout = new QHBoxLayout(painel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(legenda, painel));
    edit = new TNumEdit(painel);
    edit->setObjectName(QLatin1String(nomeEdit));
    edit->SetDecimals(0);
    edit->SetShowSeparator(false);
    edit->setMaximumWidth(120);
    layout->addWidget(edit);
    botao = BotaoPesquisa(painel, nomeBotao);
    layout->addWidget(botao);
    descricao = new QLabel(painel);
    descricao->setObjectName(QLatin1String(nomeDescricao));
    layout->addWidget(descricao, 1);
    return painel;
}

} // namespace

void RegistraDialogosEnderecamento()
{
    // Each opener is stored as a callback, so this has to run before the pallet screen first asks
    // for one. Addressing opened this way passes true for montandoPallet.
    RegistraSatelitePallet(TSatelitePallet::Enderecar, [](TF_Pallet& tela) { AbreEnderecamentoPallet(&tela, true); });
    RegistraSatelitePallet(TSatelitePallet::Transferir, [](TF_Pallet& tela) { AbreTransferenciaCaixa(&tela); });
}

void AbreEnderecamentoPallet(QWidget* owner, bool montandoPallet)
{
    std::unique_ptr<TF_EnderecamentoPallet> tela(new TF_EnderecamentoPallet(owner));
    // Set after construction, because the constructor resets the flag to false, and before
    // ShowModal, because MostraMensagem hands it to the message dialog, even for a message raised
    // while the screen opens.
    tela->montando_pallet = montandoPallet;
    tela->ShowModal();
}

TF_EnderecamentoPallet::TF_EnderecamentoPallet(QWidget* owner)
    : TF_Single_Form5(owner)
{
    setObjectName(QStringLiteral("F_EnderecamentoPallet"));
    setWindowTitle(S("Endereçamento Pallets"));
    // The logic receives the screen before its widgets exist, so calls into it wait until
    // MontaTela is done; ReiniciaLista is the first of them.
    enderecamento_ = std::make_unique<TEnderecamentoPallet>(*this);
    MontaTela();
    CriaImpressaoEtiquetasMensagem(this);
    montando_pallet = false;
    enderecamento_->ReiniciaLista();
}

TF_EnderecamentoPallet::~TF_EnderecamentoPallet()
{
    // FormClose closes the port too; this covers a form that is destroyed without having been
    // closed. ComPort3 is a child object and still exists here.
    if (ComPort3->connected())
        ComPort3->close();
    LiberaImpressaoEtiquetasMensagem(this);
}

void TF_EnderecamentoPallet::MontaTela()
{
    resize(900, 560);
    B_Sair->setText(S("<F1> &Sair"));
    b_consulta = AddToolButton(QStringLiteral("b_consulta"), S("<F2> &Consulta"));
    b_consulta->setVisible(false);
    SpeedButton3 = AddToolButton(QStringLiteral("SpeedButton3"), S("<F8> Configurar"));
    B_CodBarManual = AddToolButton(QStringLiteral("B_CodBarManual"), S("CodBar &Manual"));

    QWidget* area = ClientArea();
    auto* layout = new QVBoxLayout(area);
    layout->setContentsMargins(4, 4, 4, 4);

    rgOperacao = new QGroupBox(S("Operação - F7"), area);
    rgOperacao->setObjectName(QStringLiteral("rgOperacao"));
    rbEntrada = new QRadioButton(S("Entrada"), rgOperacao);
    rbEntrada->setObjectName(QStringLiteral("rbEntrada"));
    rbSaida = new QRadioButton(S("Saída"), rgOperacao);
    rbSaida->setObjectName(QStringLiteral("rbSaida"));
    auto* grupo = new QButtonGroup(rgOperacao);
    grupo->addButton(rbEntrada);
    grupo->addButton(rbSaida);
    auto* operacao = new QHBoxLayout(rgOperacao);
    operacao->addWidget(rbEntrada);
    operacao->addWidget(rbSaida);
    operacao->addStretch();
    // Checked before the toggled signals are connected, so building the screen does not run
    // cxRadioGroup1PropertiesChange.
    rbEntrada->setChecked(true);
    layout->addWidget(rgOperacao);

    pnlCamara = PainelCodigo(area, "pnlCamara", S("Câmara - F4"), nEdtCamara, "nEdtCamara", b_Camara, "b_Camara",
                             lblCamara, "lblCamara");
    layout->addWidget(pnlCamara);
    pnlEndereco = PainelCodigo(area, "pnlEndereco", S("Endereço - F6"), nEdtEndereco, "nEdtEndereco", b_endereco,
                               "b_endereco", lblEndereco, "lblEndereco");
    layout->addWidget(pnlEndereco);

    pnlCodBar = new QFrame(area);
    pnlCodBar->setObjectName(QStringLiteral("pnlCodBar"));
    auto* cod = new QHBoxLayout(pnlCodBar);
    cod->setContentsMargins(0, 0, 0, 0);
    cod->addWidget(new QLabel(S("Código de Barras"), pnlCodBar));
    EdtCodBar = new QLineEdit(pnlCodBar);
    EdtCodBar->setObjectName(QStringLiteral("EdtCodBar"));
    QFont grande = EdtCodBar->font();
    grande.setPointSize(14);
    EdtCodBar->setFont(grande);
    cod->addWidget(EdtCodBar, 1);
    layout->addWidget(pnlCodBar);

    grdEndPallet = new ui::DataGrid(area);
    grdEndPallet->setObjectName(QStringLiteral("grdEndPallet"));
    grdEndPallet->SetRowSelect(true);
    grdEndPallet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdEndPallet->Model()->setColumns({QStringLiteral("ID_PALLET"), QStringLiteral("TIPO_DESCRICAO"),
                                       QStringLiteral("PRODUTO"), QStringLiteral("CLIENTE"), QStringLiteral("CONTRATO"),
                                       QStringLiteral("ENDERECO"), QStringLiteral("CAMARA"),
                                       QStringLiteral("QUANTIDADE_CAIXA"), QStringLiteral("SITUACAO_DESCRICAO"),
                                       QStringLiteral("ORIGEM")},
                                      {S("Pallet"), S("Tipo"), S("Produto"), S("Cliente"), S("Contrato"),
                                       S("Endereço Almoxarifado"), S("Câmara"), S("Qtde Etiquetas"), S("Situação"),
                                       S("Origem")});
    layout->addWidget(grdEndPallet, 1);

    TimerMensagem = new QTimer(this);
    TimerMensagem->setObjectName(QStringLiteral("TimerMensagem"));
    // A message that closes by itself stays for about three seconds. The timer repeats, so both
    // MostraMensagem and the timeout handler stop it.
    TimerMensagem->setInterval(3000);

    ComPort3 = new SerialPort(QStringLiteral("ComPort3"), this);
    ComDataPacketLeitor = new PacketSplitter(this);
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    ComDataPacketLeitor->setPort(ComPort3);
    // ComPort3BeforeOpen: a reader's packet ends in CR LF.
    ComDataPacketLeitor->setStopString(QStringLiteral("\r\n"));

    guardedConnect(B_CodBarManual, &QToolButton::clicked, this, [this] { B_CodBarManualClick(); });
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    guardedConnect(b_consulta, &QToolButton::clicked, this, [this] { B_ConsultaClick(); });
    guardedConnect(b_Camara, &QToolButton::clicked, this, [this] { enderecamento_->PesquisaCamara(); });
    guardedConnect(b_endereco, &QToolButton::clicked, this, [this] { enderecamento_->PesquisaEndereco(); });
    // A switch makes both radio buttons emit toggled; acting only for the one now on runs the
    // change once.
    guardedConnect(rbEntrada, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            cxRadioGroup1PropertiesChange();
    });
    guardedConnect(rbSaida, &QRadioButton::toggled, this, [this](bool ligado) {
        if (ligado)
            cxRadioGroup1PropertiesChange();
    });
    guardedConnect(TimerMensagem, &QTimer::timeout, this, [this] { TimerMensagemTimer(); });
    guardedConnect(ComDataPacketLeitor, &PacketSplitter::packet, this,
                   [this](const QString& str) { ComDataPacketLeitorPacket(str); });

    SetExitHandler(nEdtCamara, [this] { enderecamento_->SaidaCamara(); });
    SetExitHandler(nEdtEndereco, [this] { enderecamento_->SaidaEndereco(); });
    SetExitHandler(EdtCodBar, [this] { EdtCodBarExit(); });
    SetKeyDownHandler(nEdtCamara, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && b_Camara->isEnabled() && pnlEndereco->isVisible()) {
            key = 0;
            ClickButton(b_Camara);
        }
    });
    SetKeyDownHandler(nEdtEndereco, [this](int& key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && b_endereco->isEnabled() && pnlEndereco->isVisible()) {
            key = 0;
            ClickButton(b_endereco);
        }
    });
    // The codes as they were when the edits were entered (their OnEnter).
    nEdtCamara->installEventFilter(this);
    nEdtEndereco->installEventFilter(this);
    // The code edit takes upper case.
    connect(EdtCodBar, &QLineEdit::textEdited, EdtCodBar, [e = EdtCodBar](const QString& texto) {
        // setText moves the cursor to the end, so its place is saved and put back: a "b" typed
        // inside "AC" gives "ABC" with the cursor still after the B. setText does not emit
        // textEdited, so this handler does not call itself.
        const int cursor = e->cursorPosition();
        e->setText(texto.toUpper());
        e->setCursorPosition(cursor);
    });
}

bool TF_EnderecamentoPallet::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed here: the logic is told first, then the base class handles it, so
    // the edit takes the focus as usual.
    if (event->type() == QEvent::FocusIn) {
        if (watched == nEdtCamara)
            Guard([this] { enderecamento_->EntraCamara(); });
        else if (watched == nEdtEndereco)
            Guard([this] { enderecamento_->EntraEndereco(); });
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

bool TF_EnderecamentoPallet::LeitorSerial() const
{
    // Only "S" counts as a serial reader; an empty or different type means the code is typed. The
    // answer holds only once FormShow has loaded the parameters.
    return parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void TF_EnderecamentoPallet::FormShow()
{
    TF_Single_Form5::FormShow();
    const double empresa = GetEmpresaAtual().toDouble();
    // Must come before Abre and the branch below, since LeitorSerial reads the parameters loaded
    // here.
    CarregarParametrizacaoPerifericoPadrao(int(empresa), NomeEstacao(), parametroPeriferico);
    enderecamento_->Abre(empresa, LeitorSerial());

    if (!LeitorSerial()) {
        if (parametroPeriferico.TipoLeitor.isEmpty())
            MostraMensagem(S("Atenção!\rEstação de trabalho ") + NomeEstacao()
                               + S(" não configurada nos Parâmetros de Produção!"),
                           TLocalMensagem::Label1);
        // Without a serial reader the barcode edit is usable and the manual and port buttons are
        // hidden; with one, the reverse is set below.
        pnlCodBar->setEnabled(true);
        B_CodBarManual->setVisible(false);
        SpeedButton3->setVisible(false);
        EdtCodBar->clear();
    } else {
        try {
            if (ComPort3->connected())
                ComPort3->close();
            // A missing port is reported by the set-up itself; the screen goes on with the
            // manual code and the port dialog.
            ConfigurarPortaLeitor(ComPort3, ComDataPacketLeitor, parametroPeriferico);
            // Set again because ConfigurarPortaLeitor receives the splitter too; a packet then
            // ends in CR LF whatever that call did to it.
            ComDataPacketLeitor->setStopString(QStringLiteral("\r\n"));
            pnlCodBar->setEnabled(false);
            B_CodBarManual->setVisible(true);
            SpeedButton3->setVisible(true);
        } catch (const EAbort&) {
            // An abort passes on untouched. Other failures become a message naming the port, and
            // FormShow goes on to set the operation and the focus.
            throw;
        } catch (...) {
            MostraMensagem(S("Não foi possível iniciar o leitor na porta: ") + ComPort3->port(),
                           TLocalMensagem::Panel1);
        }
    }
    // The logic gets "E" before the radio button is checked, so a toggle caused by setChecked
    // finds the operation unchanged and returns early.
    enderecamento_->MudaOperacao(QStringLiteral("E"));
    rbEntrada->setChecked(true);
    MostraPaineis();
    // A usable barcode edit gets the focus first. With a serial reader it is disabled, so the
    // focus goes to the chamber, or to the address when the chamber panel is hidden.
    if (pnlCodBar->isEnabled())
        Foca(EdtCodBar);
    else
        Foca(pnlCamara->isVisible() ? nEdtCamara : nEdtEndereco);
}

// The panels of the operation: an exit needs neither chamber nor address; an entry always
// needs the address, and the chamber when the company asks for it.
void TF_EnderecamentoPallet::MostraPaineis()
{
    const bool entrada = enderecamento_->operacao() == QLatin1String("E");
    pnlCamara->setVisible(entrada && enderecamento_->InformaCamara());
    pnlEndereco->setVisible(entrada);
}

void TF_EnderecamentoPallet::cxRadioGroup1PropertiesChange()
{
    const QString operacao = rbSaida->isChecked() ? QStringLiteral("S") : QStringLiteral("E");
    if (operacao == enderecamento_->operacao())
        return;
    enderecamento_->MudaOperacao(operacao);
    MostraPaineis();
    if (operacao == QLatin1String("S")) {
        // For an exit with the serial reader there is no edit to focus: the chamber and address
        // panels are hidden and the barcode edit is disabled.
        if (pnlCodBar->isEnabled())
            Foca(EdtCodBar);
    } else {
        Foca(enderecamento_->InformaCamara() ? nEdtCamara : nEdtEndereco);
    }
}

void TF_EnderecamentoPallet::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
    // The reader's settings are the station's, whatever kind of reader it has.
    if (ComPort3->connected())
        ComPort3->close();
    SalvarConfiguracaoPorta(ComPort3, QString(), kArquivoPortas);
}

void TF_EnderecamentoPallet::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The base class runs first and may zero the key, which then matches no case. Cases that act
    // zero it as well; F4 and F6 leave it as it is when their edit is hidden or disabled.
    TF_Single_Form5::FormKeyDown(key, shift);
    switch (key) {
    case Qt::Key_F1:
        key = 0;
        ClickButton(B_Sair);
        break;
    case Qt::Key_F2:
        key = 0;
        ClickButton(b_consulta);
        break;
    case Qt::Key_F7:
        // Checks the button that is off. The exclusive group clears the other one, and the toggled
        // signal carries the change to cxRadioGroup1PropertiesChange.
        key = 0;
        (rbEntrada->isChecked() ? rbSaida : rbEntrada)->setChecked(true);
        break;
    case Qt::Key_F4:
        if (pnlCamara->isVisible() && nEdtCamara->isVisible() && nEdtCamara->isEnabled()) {
            key = 0;
            nEdtCamara->setFocus();
        }
        break;
    case Qt::Key_F6:
        if (pnlEndereco->isVisible() && nEdtEndereco->isVisible() && nEdtEndereco->isEnabled()) {
            key = 0;
            nEdtEndereco->setFocus();
        }
        break;
    case Qt::Key_F8:
        key = 0;
        ClickButton(SpeedButton3);
        break;
    case Qt::Key_E:
        // Ctrl+Shift+E opens the manual prompt without testing the reader type, so it also works
        // where B_CodBarManual is hidden. An empty answer is ignored.
        if ((shift & Qt::ControlModifier) && (shift & Qt::ShiftModifier)) {
            key = 0;
            const QString codigo
                = CodigoBarrasManual(this, S("CodBar Manual - Código de Barras"), S("Código de Barras:"));
            if (!codigo.isEmpty())
                ComDataPacketLeitorPacket(codigo);
        }
        break;
    default: break;
    }
}

void TF_EnderecamentoPallet::ComDataPacketLeitorPacket(const QString& Str)
{
    enderecamento_->ComDataPacketLeitorPacket(Str);
}

void TF_EnderecamentoPallet::EdtCodBarExit()
{
    // Leaving the edit is what submits the code. The text is cleared afterwards, so the next exit
    // without typing finds it empty and returns at once.
    const QString codigo = EdtCodBar->text().trimmed();
    if (codigo.isEmpty())
        return;
    // Text typed while this code is being handled would be lost in the clear below, so the edit
    // refuses it until then.
    EdtCodBar->setReadOnly(true);
    // Created before the work starts, so that it runs on every way out, exceptions included, and
    // the edit cannot stay read-only. The focus comes back through the event loop, after the move
    // that caused this exit has ended.
    const auto volta = qScopeGuard([this] {
        EdtCodBar->setReadOnly(false);
        EdtCodBar->clear();
        QTimer::singleShot(0, EdtCodBar, [e = QPointer<QLineEdit>(EdtCodBar)] {
            if (e && e->isVisible() && e->isEnabled())
                e->setFocus();
        });
    });
    CriaImpressaoEtiquetasMensagem(this);
    ComDataPacketLeitorPacket(codigo);
}

void TF_EnderecamentoPallet::B_CodBarManualClick()
{
    const QString codigo = CodigoBarrasManual(this);
    if (!codigo.isEmpty())
        ComDataPacketLeitorPacket(codigo);
}

void TF_EnderecamentoPallet::SpeedButton3Click()
{
    if (!LeitorSerial())
        return;
    if (ComPort3->connected())
        ComPort3->close();
    ConfiguraPortaSerial(*ComPort3, this);
    // Saved before the port is opened, so the choice is kept even if opening fails with it.
    SalvarConfiguracaoPorta(ComPort3, QString(), kArquivoPortas);
    ComPort3->open();
    // Emptied once the port is open, so that bytes left from before do not become part of the
    // first packet.
    ComPort3->clearBuffers();
    ComPort3->setDiscardNull(false);
}

void TF_EnderecamentoPallet::B_ConsultaClick()
{
    AbreConsultaPallet(this);
}

// ---------------------------------------------------------------------------------------------
// What the addressing road asks of the screen

void TF_EnderecamentoPallet::MostraMensagem(const QString& texto, TLocalMensagem local, int tamanhoFonte)
{
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(this);
    f->montagem_pallet = montando_pallet;
    f->Prepara(texto, local == TLocalMensagem::Label1, false);
    // The size goes to Label1 whichever place holds the text, as the old screen set it.
    const TTamanhoFonteMensagem tamanho(f->Label1, tamanhoFonte);
    // Started before ShowModal, which blocks until the dialog closes. With mensagem_automatica at
    // 1 the timeout clicks the dialog's SpeedButton1 after 3 seconds; with another value the
    // dialog waits for the user.
    if (enderecamento_->Parametro(QStringLiteral("mensagem_automatica")) == 1)
        TimerMensagem->start();
    f->ShowModal();
    // Ends the count when the user closes the dialog early; otherwise the repeating timer would go
    // on firing every 3 seconds.
    TimerMensagem->stop();
}

void TF_EnderecamentoPallet::TimerMensagemTimer()
{
    TimerMensagem->stop();
    if (F_ImpressaoEtiquetasMensagem && F_ImpressaoEtiquetasMensagem->isVisible())
        ClickButton(F_ImpressaoEtiquetasMensagem->SpeedButton1);
}

void TF_EnderecamentoPallet::MensagemDlg(const QString& texto, MsgIcon icone)
{
    MessageDlg(this, texto, icone);
}

void TF_EnderecamentoPallet::SilenciaLeitor()
{
    SilenciaPortaLeitor(*ComPort3);
}

void TF_EnderecamentoPallet::LiberaLeitor()
{
    ReiniciaPortaLeitor(*ComPort3);
}

double TF_EnderecamentoPallet::CodigoCamara() const
{
    return nEdtCamara->Value();
}

void TF_EnderecamentoPallet::setCodigoCamara(double codigo)
{
    nEdtCamara->SetValue(codigo);
}

void TF_EnderecamentoPallet::setDescricaoCamara(const QString& texto)
{
    lblCamara->setText(texto);
}

bool TF_EnderecamentoPallet::PainelCamaraVisivel() const
{
    // isVisible is also false while a parent is hidden, so the answer reflects the operation's
    // panels only when the screen itself is showing.
    return pnlCamara->isVisible();
}

double TF_EnderecamentoPallet::CodigoEndereco() const
{
    return nEdtEndereco->Value();
}

QString TF_EnderecamentoPallet::TextoEndereco() const
{
    return nEdtEndereco->FixedText(nEdtEndereco->Value());
}

void TF_EnderecamentoPallet::setCodigoEndereco(const QString& codigo)
{
    nEdtEndereco->SetValue(codigo.trimmed().toDouble());
}

void TF_EnderecamentoPallet::setDescricaoEndereco(const QString& texto)
{
    lblEndereco->setText(texto);
}

void TF_EnderecamentoPallet::Foca(QWidget* controle)
{
    // After the handler in progress: a focus move that is under way would take it back.
    QTimer::singleShot(0, controle, [c = QPointer<QWidget>(controle)] {
        // Tested when the call runs and not when it was asked for, as a panel may have been hidden
        // or disabled in between. The QPointer is null if the widget has been deleted.
        if (c && c->isVisible() && c->isEnabled())
            c->setFocus();
    });
}

void TF_EnderecamentoPallet::FocaCamara()
{
    Foca(nEdtCamara);
}

void TF_EnderecamentoPallet::FocaEndereco()
{
    Foca(nEdtEndereco);
}

void TF_EnderecamentoPallet::FocaCodigo()
{
    // While pnlCodBar is disabled this does nothing: a child of a disabled panel counts as
    // disabled, and Foca skips it.
    Foca(EdtCodBar);
}

void TF_EnderecamentoPallet::setCodigoLido(const QString& codigo)
{
    // setText does not emit textEdited, so a code shown this way is not changed to upper case.
    EdtCodBar->setText(codigo);
}

void TF_EnderecamentoPallet::CarregaGrid(const db::Query& grid)
{
    grdEndPallet->Load(grid);
}

QVariant TF_EnderecamentoPallet::Pesquisa(const QString& sql, int resultField, int defaultField, int defaultOperator)
{
    // Without the search form the result is an invalid QVariant, which a caller can detect with
    // isNull().
    if (!F_PesquisaGlobal5)
        return QVariant();
    return F_PesquisaGlobal5->Open(sql, resultField, defaultField, defaultOperator, pgWordSearch);
}
