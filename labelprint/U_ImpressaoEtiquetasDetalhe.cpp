/*
 * Builds the box-naming dialog and connects its controls to the lookups held in Detalhe. A number
 * arrives typed, searched or as a packet from the serial reader; the handlers here pass it to
 * Detalhe, which reads and fills the controls through the private overrides at the end. The two
 * radio buttons and three check boxes decide which field is open for typing, and a change of mode
 * drops the box shown. The enabled state of SpeedButton2 carries the result: a lookup turns it on
 * through HabilitaOk, and OK tests it before confirming. The reader port is opened when the dialog
 * is shown and released when it closes or is destroyed.
 */
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"

#include "devices/ConfiguraPortaSerial.h"
#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null by itself when the dialog is destroyed, so code holding this global can
// test it before use.
QPointer<TF_ImpressaoEtiquetasDetalhe> F_ImpressaoEtiquetasDetalhe;

TF_ImpressaoEtiquetasDetalhe* CriarF_ImpressaoEtiquetasDetalhe(QWidget* owner)
{
    auto* f = new TF_ImpressaoEtiquetasDetalhe(owner);
    // A second call points the global at the new dialog; an earlier one stays with its owner.
    F_ImpressaoEtiquetasDetalhe = f;
    return f;
}

TF_ImpressaoEtiquetasDetalhe::TF_ImpressaoEtiquetasDetalhe(QWidget* owner)
    : TFilter5(owner)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetasDetalhe"));
    setWindowTitle(S("Informe o Número da Etiqueta...."));
    SpeedButton2->setText(S("<F5> &OK"));
    SpeedButton1->setText(S("<F4> &Cancel"));
    B_ConfigScanner = new QToolButton(ToolBar1);
    B_ConfigScanner->setObjectName(QStringLiteral("B_ConfigScanner"));
    B_ConfigScanner->setText(S("<F8> Configurar"));
    B_ConfigScanner->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (ToolBar1->layout())
        ToolBar1->layout()->addWidget(B_ConfigScanner);

    // Passing ClientArea() to the constructor installs the layout there. The three Monta methods
    // add their parts through area->layout(), so it has to exist before they run, and their order
    // is the order on screen.
    auto* raiz = new QVBoxLayout(ClientArea());
    MontaEntrada(ClientArea());
    MontaDetalhes(ClientArea());
    MontaMotivos(ClientArea());
    Q_UNUSED(raiz);

    // The port and the splitter are children of the dialog, so Qt deletes them after the
    // destructor's body has run; FechaLeitor can still use them there.
    ComPortLeitor = new SerialPort(QStringLiteral("ComPortLeitor"), this);
    // Without settings in the port file the reader is on COM1 at 9600 baud, 8N1.
    ComPortLeitor->setPort(QStringLiteral("COM1"));
    DataPacketLeitor = new PacketSplitter(this);
    DataPacketLeitor->setObjectName(QStringLiteral("DataPacketLeitor"));
    DataPacketLeitor->setPort(ComPortLeitor);

    // The current company is the starting value; a caller may replace it through empresaLinha
    // before showing the dialog.
    Detalhe.empresaLinha = GetEmpresaAtual();

    guardedConnect(DataPacketLeitor, &PacketSplitter::packet, this,
                   [this](const QString& str) { DataPacketLeitorPacket(str); });
    // clicked comes from the operator, not from setChecked. Code that checks one of these buttons
    // itself must therefore also call the matching Click method, as FormShow does.
    guardedConnect(TavrelRadioButton1, &QRadioButton::clicked, this, [this] { TavrelRadioButton1Click(); });
    guardedConnect(TavrelRadioButton2, &QRadioButton::clicked, this, [this] { TavrelRadioButton2Click(); });
    guardedConnect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    guardedConnect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });
    guardedConnect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
    guardedConnect(B_ConfigScanner, &QToolButton::clicked, this, [this] { B_ConfigScannerClick(); });
    guardedConnect(SpeedButton5, &QToolButton::clicked, this, [this] { SpeedButton5Click(); });
    guardedConnect(SpeedButton6, &QToolButton::clicked, this, [this] { SpeedButton6Click(); });
    guardedConnect(btnMotivoEstorno, &QToolButton::clicked, this, [this] { btnMotivoEstornoClick(); });
    SetExitHandler(Edit1, [this] { Edit1Exit(); });
    // The pre-label field shares the label field's exit handler; TipoEntrada tells the lookup
    // which kind of number is being given.
    SetExitHandler(Edit4, [this] { Edit1Exit(); });
    SetExitHandler(Edit2, [this] { Detalhe.Edit2Exit(); });
    SetExitHandler(Edit3, [this] { Detalhe.Edit3Exit(); });
    SetExitHandler(edtMotivoEstorno, [this] { Detalhe.edtMotivoEstornoExit(); });
    const struct {
        QLineEdit* edit;
        QToolButton* botao;
    } pesquisas[] = {{Edit2, SpeedButton5}, {Edit3, SpeedButton6}, {edtMotivoEstorno, btnMotivoEstorno}};
    for (const auto& p : pesquisas)
        SetKeyDownHandler(p.edit, [edit = p.edit, botao = p.botao](int& key, Qt::KeyboardModifiers) {
            // F3 on a read-only field is ignored, so a search cannot fill a field that the entry
            // mode has closed.
            if (key != Qt::Key_F3 || edit->isReadOnly())
                return;
            // A zeroed key counts as used: FormKeyDown, for one, finds no case for 0.
            key = 0;
            ClickButton(botao);
        });
}

TF_ImpressaoEtiquetasDetalhe::~TF_ImpressaoEtiquetasDetalhe()
{
    // Covers a dialog that is destroyed without passing through FormClose; if the port is already
    // closed, this only sets the indicator to off.
    FechaLeitor();
}

void TF_ImpressaoEtiquetasDetalhe::MontaEntrada(QWidget* area)
{
    auto* grupo = new QGroupBox(S("Forma de Entrada"), area);
    auto* g = new QGridLayout(grupo);
    // Radio buttons with the same parent exclude each other without help. The check boxes below do
    // not, which is why each CheckBox Click method unchecks the other two.
    TavrelRadioButton1 = new QRadioButton(S("Leitor"), grupo);
    TavrelRadioButton1->setObjectName(QStringLiteral("TavrelRadioButton1"));
    TavrelRadioButton2 = new QRadioButton(S("Manual"), grupo);
    TavrelRadioButton2->setObjectName(QStringLiteral("TavrelRadioButton2"));
    CheckBox1 = new QCheckBox(S("Etiqueta"), grupo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox2 = new QCheckBox(S("Produto"), grupo);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox3 = new QCheckBox(S("Pré-Etiqueta"), grupo);
    CheckBox3->setObjectName(QStringLiteral("CheckBox3"));
    g->addWidget(TavrelRadioButton1, 0, 0);
    g->addWidget(TavrelRadioButton2, 0, 1);
    g->addWidget(CheckBox1, 1, 0);
    g->addWidget(CheckBox2, 1, 1);
    g->addWidget(CheckBox3, 1, 2);

    auto edit = [&](const char* nome, QWidget* pai) {
        auto* e = new QLineEdit(pai);
        e->setObjectName(QLatin1String(nome));
        return e;
    };
    Edit1 = edit("Edit1", grupo);
    g->addWidget(new QLabel(S("Etiqueta"), grupo), 2, 0);
    g->addWidget(Edit1, 2, 1, 1, 2);
    pnlPreEtiqueta = new QFrame(grupo);
    pnlPreEtiqueta->setObjectName(QStringLiteral("pnlPreEtiqueta"));
    auto* pre = new QHBoxLayout(pnlPreEtiqueta);
    pre->setContentsMargins(0, 0, 0, 0);
    pre->addWidget(new QLabel(S("Pré-Etiqueta"), pnlPreEtiqueta));
    Edit4 = edit("Edit4", pnlPreEtiqueta);
    pre->addWidget(Edit4, 1);
    // Hidden until FormShow has looked at the line and the production screen.
    pnlPreEtiqueta->setVisible(false);
    g->addWidget(pnlPreEtiqueta, 3, 0, 1, 3);
    Edit2 = edit("Edit2", grupo);
    SpeedButton5 = new QToolButton(grupo);
    SpeedButton5->setObjectName(QStringLiteral("SpeedButton5"));
    SpeedButton5->setText(QStringLiteral("..."));
    // Without focus of its own, the button does not pull the operator out of Edit2 when clicked;
    // Pesquisa decides when the field's exit handler runs.
    SpeedButton5->setFocusPolicy(Qt::NoFocus);
    Label1 = new QLabel(grupo);
    Label1->setObjectName(QStringLiteral("Label1"));
    g->addWidget(new QLabel(S("Produto"), grupo), 4, 0);
    g->addWidget(Edit2, 4, 1);
    g->addWidget(SpeedButton5, 4, 2);
    g->addWidget(Label1, 5, 1, 1, 2);
    area->layout()->addWidget(grupo);
}

void TF_ImpressaoEtiquetasDetalhe::MontaDetalhes(QWidget* area)
{
    auto* grupo = new QGroupBox(S("Etiqueta"), area);
    auto* g = new QGridLayout(grupo);
    int linha = 0;
    // Adds one caption and value row and returns the value label. The row counter moves on after
    // the second widget, so both land in the same row and the next call starts one lower.
    auto campo = [&](const char* nome, const QString& titulo) {
        auto* l = new QLabel(grupo);
        l->setObjectName(QLatin1String(nome));
        g->addWidget(new QLabel(titulo, grupo), linha, 0);
        g->addWidget(l, linha++, 1);
        return l;
    };
    Label4 = campo("Label4", S("Produto"));
    // The product's code and description run long: they wrap within the dialog's width.
    Label4->setWordWrap(true);
    Label18 = campo("Label18", S("Lote"));
    Label6 = campo("Label6", S("Data Produção"));
    Label8 = campo("Label8", S("Quantidade"));
    Label10 = campo("Label10", S("Número Caixa"));
    Label14 = campo("Label14", S("Peso Bruto"));
    Label15 = campo("Label15", S("Tara"));
    Label16 = campo("Label16", S("Peso Líquido"));
    Label20 = campo("Label20", S("Usuário"));
    pnlIDPreEtiqueta = new QFrame(grupo);
    pnlIDPreEtiqueta->setObjectName(QStringLiteral("pnlIDPreEtiqueta"));
    auto* id = new QHBoxLayout(pnlIDPreEtiqueta);
    id->setContentsMargins(0, 0, 0, 0);
    id->addWidget(new QLabel(S("ID Pré-Etiqueta"), pnlIDPreEtiqueta));
    Label33 = new QLabel(pnlIDPreEtiqueta);
    Label33->setObjectName(QStringLiteral("Label33"));
    id->addWidget(Label33, 1);
    pnlIDPreEtiqueta->setVisible(false);
    // The nine calls above used rows 0 to 8, so linha is 9 here. A field added above moves this
    // panel down by itself.
    g->addWidget(pnlIDPreEtiqueta, linha, 0, 1, 2);
    area->layout()->addWidget(grupo);
}

void TF_ImpressaoEtiquetasDetalhe::MontaMotivos(QWidget* area)
{
    // Builds one reason row. The edit, button and description go back through reference parameters
    // straight into the members, so those are null until this has run.
    auto painel = [&](const char* nome, const QString& titulo, const char* edit, const char* botao,
                      const char* descricao, QLineEdit*& e, QToolButton*& b, QLabel*& d) {
        auto* p = new QFrame(area);
        p->setObjectName(QLatin1String(nome));
        auto* l = new QHBoxLayout(p);
        l->addWidget(new QLabel(titulo, p));
        e = new QLineEdit(p);
        e->setObjectName(QLatin1String(edit));
        b = new QToolButton(p);
        b->setObjectName(QLatin1String(botao));
        b->setText(QStringLiteral("..."));
        b->setFocusPolicy(Qt::NoFocus);
        d = new QLabel(p);
        d->setObjectName(QLatin1String(descricao));
        l->addWidget(e);
        l->addWidget(b);
        l->addWidget(d, 1);
        area->layout()->addWidget(p);
        return p;
    };
    pnlMotivoSegundaVia = painel("pnlMotivoSegundaVia", S("Motivo 2ª Via"), "Edit3", "SpeedButton6", "Label21", Edit3,
                                 SpeedButton6, Label21);
    pnlMotivoEstorno = painel("pnlMotivoEstorno", S("Motivo Estorno"), "edtMotivoEstorno", "btnMotivoEstorno",
                              "lblMotivoEstorno", edtMotivoEstorno, btnMotivoEstorno, lblMotivoEstorno);
    ComLed3 = new ui::Switch(area);
    ComLed3->setObjectName(QStringLiteral("ComLed3"));
    // An indicator only: disabled so that the operator cannot flip it, and set from the reader
    // methods through SetStateOn.
    ComLed3->setEnabled(false);
    area->layout()->addWidget(ComLed3);
}

// ---------------------------------------------------------------------------------------------
// Showing and closing

void TF_ImpressaoEtiquetasDetalhe::FormShow()
{
    TFilter5::FormShow();
    // Comes before the rest because the steps below read Detalhe's peripheral settings to decide
    // whether there is a serial reader.
    Detalhe.Abre(NomeEstacao());
    // ESTORNO_PRODUCAO asks for a reversal reason and NORMAL for a second-copy reason; with
    // another origin neither panel is shown. The caller must set origemChamada before the dialog
    // is shown.
    pnlMotivoEstorno->setVisible(origemChamada == QLatin1String("ESTORNO_PRODUCAO"));
    pnlMotivoSegundaVia->setVisible(origemChamada == QLatin1String("NORMAL"));

    bool esteira = false;
    if (F_ImpressaoEtiquetasLogin && F_ImpressaoEtiquetasLogin->Q_Linha.active()
        && !F_ImpressaoEtiquetasLogin->Q_Linha.isEmpty())
        if (db::Field* f = F_ImpressaoEtiquetasLogin->Q_Linha.findField(QStringLiteral("UTILIZA_ESTEIRA_AUTOMATIZADA")))
            esteira = f->asInteger() == 1;
    // The pre-label field appears when either the production screen works with pre-weighing or the
    // line has its automated conveyor flag set to 1.
    pnlPreEtiqueta->setVisible((F_ImpressaoEtiquetas && F_ImpressaoEtiquetas->vUtilizaPrePesagem) || esteira);

    const TParametrizacaoPeriferico& p = Detalhe.parametroPeriferico;
    // A station marked as having no serial port gets neither an open port nor the button to
    // configure one.
    if (p.TerminalSemPortaSerial != 0) {
        B_ConfigScanner->setVisible(false);
    } else {
        AbreLeitor();
        if (LeitorSerial())
            B_ConfigScanner->setVisible(true);
    }

    MostraDetalhes(TDetalhesEtiqueta(), true);
    // Starts from the reader mode's state, with the fields emptied and closed; the branches below
    // then apply the mode that fits this station.
    TavrelRadioButton1Click();

    // Checking a reading choice here applies its rules as the operator's click does, even when
    // a caller checked it before the dialog was shown.
    auto manual = [this] {
        TavrelRadioButton2->setChecked(true);
        TavrelRadioButton2->setFocus();
        TavrelRadioButton2Click();
        CheckBox1->setChecked(true);
        CheckBox1Click();
        Edit1->setFocus();
    };
    // Without a serial reader the only way in is typing, so the reader choice is disabled and
    // manual entry by label number is selected. With one, the reader mode is preferred, and manual
    // is taken when the reader choice is disabled.
    if (!LeitorSerial()) {
        if (TavrelRadioButton1->isEnabled()) {
            TavrelRadioButton1->setEnabled(false);
            TavrelRadioButton2->setEnabled(true);
        }
        manual();
    } else if (TavrelRadioButton1->isEnabled()) {
        TavrelRadioButton1->setChecked(true);
        TavrelRadioButton1->setFocus();
        TavrelRadioButton1Click();
    } else if (TavrelRadioButton2->isEnabled()) {
        manual();
    }
    // Last, so that OK is off whatever path was taken above; it waits for a lookup to call
    // HabilitaOk(true).
    SpeedButton2->setEnabled(false);
}

void TF_ImpressaoEtiquetasDetalhe::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
    // The port is released on closing, not just on destruction, so a dialog that is kept for later
    // does not hold it.
    FechaLeitor();
}

bool TF_ImpressaoEtiquetasDetalhe::LeitorSerial() const
{
    // Only the value "S" counts as serial. This gates opening, configuring, suspending and
    // restarting the reader; FechaLeitor goes by the port's own state instead, so an open port is
    // closed even if the setting has changed.
    return Detalhe.parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void TF_ImpressaoEtiquetasDetalhe::AbreLeitor()
{
    if (!LeitorSerial())
        return;
    // An open port is closed first, so the settings are applied to a closed one.
    FechaLeitor();
    const bool aberta = ConfigurarPortaLeitor(ComPortLeitor, DataPacketLeitor, Detalhe.parametroPeriferico);
    // The stop string is set after ConfigurarPortaLeitor, which also receives the splitter, so
    // that CR LF is what ends a reading.
    if (aberta)
        DataPacketLeitor->setStopString(QStringLiteral("\r\n"));
    ComLed3->SetStateOn(aberta);
}

void TF_ImpressaoEtiquetasDetalhe::FechaLeitor()
{
    if (ComPortLeitor && ComPortLeitor->connected())
        FecharDispositivo(ComPortLeitor);
    // The indicator goes off even when the port was not open, so it cannot keep showing a reader
    // that has gone.
    if (ComLed3)
        ComLed3->SetStateOn(false);
}

void TF_ImpressaoEtiquetasDetalhe::B_ConfigScannerClick()
{
    if (!B_ConfigScanner->isEnabled() || !LeitorSerial())
        return;
    // The port is closed while its settings are edited, and opened again below with the new ones.
    FechaLeitor();
    ConfiguraPortaSerial(*ComPortLeitor, this);
    // Kept under the port's name in the station's port file: a station without its reader row
    // opens the reader with these settings next time.
    SalvarConfiguracaoPorta(ComPortLeitor, QString(), QStringLiteral("PORT.INI"));
    DataPacketLeitor->setStopString(QStringLiteral("\r\n"));
    // Opened directly and not through AbreLeitor, which would apply the station's peripheral
    // settings over those just chosen.
    ComPortLeitor->open();
    // The indicator follows the port's real state, since the new settings may fail to open it.
    ComLed3->SetStateOn(ComPortLeitor->connected());
    // Bytes already waiting are dropped, or they would be joined to the front of the next label
    // read.
    if (ComPortLeitor->connected())
        ComPortLeitor->clearBuffers();
}

// ---------------------------------------------------------------------------------------------
// Entry modes

void TF_ImpressaoEtiquetasDetalhe::Estilo(QLineEdit* edit, bool editavel, bool cinza, bool tabStop)
{
    // The four flags are independent: grey is only a colour, and ClickFocus takes a field out of
    // the Tab chain but still lets it be clicked. For example, (Edit2, false, true, false) gives a
    // read-only grey field that Tab skips.
    edit->setReadOnly(!editavel);
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, cinza ? QColor(Qt::lightGray) : QColor(Qt::white));
    edit->setPalette(p);
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
}

void TF_ImpressaoEtiquetasDetalhe::EsqueceCaixa()
{
    // Passing true also empties the user label, which MostraDetalhes otherwise leaves alone.
    MostraDetalhes(TDetalhesEtiqueta(), true);
    // A null id empties Label33 and hides its panel; the text matters too, as CaixaExibida reads
    // it.
    MostraIdPreEtiqueta(QVariant());
    HabilitaOk(false);
}

void TF_ImpressaoEtiquetasDetalhe::TavrelRadioButton1Click()
{
    // Reader mode always starts on label number, with the other two choices off. These calls emit
    // no clicked signal, so no CheckBox handler runs in between.
    CheckBox1->setChecked(true);
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    Edit1->clear();
    Edit4->clear();
    // Both number fields are closed to typing but stay white and in the Tab order; the product
    // field is greyed and skipped.
    Estilo(Edit1, false, false, true);
    Estilo(Edit4, false, false, true);
    Edit2->clear();
    Estilo(Edit2, false, true, false);
    SpeedButton5->setEnabled(false);
    EsqueceCaixa();
}

void TF_ImpressaoEtiquetasDetalhe::TavrelRadioButton2Click()
{
    // Does something only if "Etiqueta" is the checked choice; the call at the end repeats it
    // because the lines between can change that choice.
    CheckBox1Click();
    // A copy or a reversal names its box by number or pre-label, never by the product's last
    // box; a "Produto" left checked would still choose that road.
    const bool reimprime = F_ImpressaoEtiquetas && (F_ImpressaoEtiquetas->segunda_via || F_ImpressaoEtiquetas->Estorno);
    CheckBox2->setEnabled(!reimprime);
    // This leaves both boxes checked for a moment. With "Produto" checked on a reversal, CheckBox1
    // is checked here and the closing CheckBox1Click unchecks CheckBox2 and opens Edit1 for
    // typing.
    if (reimprime && CheckBox2->isChecked())
        CheckBox1->setChecked(true);
    EsqueceCaixa();
    // Focus moves only when the dialog is the active window, so a caller working with it unshown
    // keeps its own focus.
    if (isActiveWindow())
        Edit1->setFocus();
    CheckBox1Click();
}

void TF_ImpressaoEtiquetasDetalhe::CheckBox1Click()
{
    // Unchecking the box changes nothing else; with no box checked, TipoEntrada still answers
    // Etiqueta.
    if (!CheckBox1->isChecked())
        return;
    CheckBox2->setChecked(false);
    CheckBox3->setChecked(false);
    // In reader mode the choice only becomes exclusive; the fields stay closed to typing.
    if (!TavrelRadioButton2->isChecked())
        return;
    EsqueceCaixa();
    // Edit1 opens and keeps its text, while the pre-label is emptied and closed so that a single
    // number remains to name the box.
    Estilo(Edit1, true, false, true);
    Edit4->clear();
    Estilo(Edit4, false, false, true);
    Estilo(Edit2, false, true, false);
    pnlIDPreEtiqueta->setVisible(false);
    SpeedButton5->setEnabled(false);
}

void TF_ImpressaoEtiquetasDetalhe::CheckBox2Click()
{
    if (!CheckBox2->isChecked())
        return;
    CheckBox1->setChecked(false);
    CheckBox3->setChecked(false);
    if (!TavrelRadioButton2->isChecked())
        return;
    EsqueceCaixa();
    // Naming by product greys and closes both number fields and makes this the one mode in which
    // Edit2 and its search button work.
    Estilo(Edit1, false, true, true);
    Estilo(Edit4, false, true, true);
    Estilo(Edit2, true, false, true);
    pnlIDPreEtiqueta->setVisible(false);
    SpeedButton5->setEnabled(true);
}

void TF_ImpressaoEtiquetasDetalhe::CheckBox3Click()
{
    if (!CheckBox3->isChecked())
        return;
    CheckBox1->setChecked(false);
    CheckBox2->setChecked(false);
    if (!TavrelRadioButton2->isChecked())
        return;
    EsqueceCaixa();
    // The label number is emptied so that it cannot stand beside the pre-label as a second name
    // for the box.
    Edit1->clear();
    Estilo(Edit1, false, false, true);
    Estilo(Edit4, true, false, true);
    Estilo(Edit2, false, true, false);
    SpeedButton5->setEnabled(false);
}

// ---------------------------------------------------------------------------------------------
// Lookups, searches and OK

void TF_ImpressaoEtiquetasDetalhe::DataPacketLeitorPacket(const QString& Str)
{
    Detalhe.DataPacketLeitorPacket(Str);
}

void TF_ImpressaoEtiquetasDetalhe::Edit1Exit()
{
    Detalhe.Edit1Exit();
}

void TF_ImpressaoEtiquetasDetalhe::Pesquisa(QLineEdit* edit, const QString& sql)
{
    edit->setFocus();
    if (!F_PesquisaGlobal5)
        return;
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 2, 3, pgWordSearch);
    // A null result means nothing was chosen: the field keeps its text and no lookup runs.
    if (escolhido.isNull())
        return;
    edit->setText(escolhido.toString());
    // setText does not run the exit handler, so it is run by hand; the chosen code is then looked
    // up exactly like a typed one.
    RunExitHandler(edit);
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton5Click()
{
    Pesquisa(Edit2,
             S("SELECT /*PRG# 4903*/ p.codigo_produto \"Código\", p.descricao \"Descrição\" FROM "
               "zefra_ven.produto p "));
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton6Click()
{
    Pesquisa(Edit3,
             S("SELECT /*PRG# 4903*/ M.ID_MOTIVO_SEGUNDA_VIA \"Código\", M.DESCRICAO \"Descrição\" FROM "
               "ZEFRA_PCP.MOTIVO_SEGUNDA_VIA M "));
}

void TF_ImpressaoEtiquetasDetalhe::btnMotivoEstornoClick()
{
    Pesquisa(edtMotivoEstorno,
             S("SELECT /*PRG# 4903*/ M.ID_MOTIVO_ESTORNO \"Código\", M.DESCRICAO \"Descrição\" FROM "
               "ZEFRA_PCP.MOTIVO_ESTORNO_PRODUCAO M "));
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton2Click()
{
    // The method is public and can be called without a click, so it repeats the test that the
    // disabled button makes.
    if (!SpeedButton2->isEnabled())
        return;
    // A number typed and not yet left is looked up first: the checks below, and the caller
    // after them, see the box the dialog shows; a lookup that refused keeps the dialog open.
    // A lookup that found another box shows it and waits for the next OK: what is copied or
    // reversed is always the box the operator saw when confirming.
    const QString exibida = CaixaExibida();
    ExitActiveControl(this);
    // Example: box 12 is shown, the operator types 15 and presses OK. Leaving the field shows box
    // 15, the texts differ and the method returns; a second OK finds no change and goes on to
    // confirm box 15.
    if (!SpeedButton2->isEnabled() || CaixaExibida() != exibida)
        return;
    // Confirma has the last word: if it returns false, the dialog stays open with everything as
    // typed.
    if (!Detalhe.Confirma())
        return;
    SetModalResult(mrOk);
}

void TF_ImpressaoEtiquetasDetalhe::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The base class sees the key first; if it zeroes the key, the switch below falls to default.
    // Every case here zeroes it too, whether or not its button can act.
    TFilter5::FormKeyDown(key, shift);
    switch (key) {
    case Qt::Key_F5:
        // OK only once a box was found: a dialog closed with OK always names one.
        key = 0;
        if (SpeedButton2->isEnabled())
            ClickButton(SpeedButton2);
        break;
    case Qt::Key_F8:
        // The key its caption names: setting the reader up never confirms a copy or a reversal.
        key = 0;
        // Where FormShow hid the button, F8 is used up without effect.
        if (!B_ConfigScanner->isHidden())
            ClickButton(B_ConfigScanner);
        break;
    case Qt::Key_F4:
        key = 0;
        ClickButton(SpeedButton1);
        break;
    case Qt::Key_F9:
        // Runs the lookup at once, without the operator having to leave the field.
        key = 0;
        Edit1Exit();
        break;
    default: break;
    }
}

void TF_ImpressaoEtiquetasDetalhe::SpeedButton1Click()
{
    // Set before the base class closes the dialog, so the flag is already true for whoever reads
    // it after closing. It is a reference to Detalhe's own flag, so the lookups see it as well.
    cancelou = true;
    TFilter5::SpeedButton1Click();
}

// ---------------------------------------------------------------------------------------------
// The dialog's side of the lookups

QLineEdit* TF_ImpressaoEtiquetasDetalhe::Edit(TCampoDetalhe campo) const
{
    switch (campo) {
    case TCampoDetalhe::Etiqueta: return Edit1;
    case TCampoDetalhe::PreEtiqueta: return Edit4;
    case TCampoDetalhe::Produto: return Edit2;
    case TCampoDetalhe::MotivoSegundaVia: return Edit3;
    case TCampoDetalhe::MotivoEstorno: return edtMotivoEstorno;
    }
    // Reached only by a value outside the five fields; it keeps the result from being null, as the
    // callers use it unchecked.
    return Edit1;
}

bool TF_ImpressaoEtiquetasDetalhe::EntradaManual()
{
    return TavrelRadioButton2->isChecked();
}

TTipoEntrada TF_ImpressaoEtiquetasDetalhe::TipoEntrada()
{
    // The order settles the case of two boxes checked at once: pre-label wins over product, and
    // product over label number.
    if (CheckBox3->isChecked())
        return TTipoEntrada::PreEtiqueta;
    if (CheckBox2->isChecked())
        return TTipoEntrada::Produto;
    return TTipoEntrada::Etiqueta;
}

QString TF_ImpressaoEtiquetasDetalhe::Texto(TCampoDetalhe campo)
{
    return Edit(campo)->text();
}

void TF_ImpressaoEtiquetasDetalhe::SetTexto(TCampoDetalhe campo, const QString& texto)
{
    // Writing the text does not start the field's exit handler, so a lookup can correct a field
    // without setting off another lookup.
    Edit(campo)->setText(texto);
}

void TF_ImpressaoEtiquetasDetalhe::SetDescricao(TCampoDetalhe campo, const QString& descricao)
{
    switch (campo) {
    case TCampoDetalhe::Produto: Label1->setText(descricao); break;
    case TCampoDetalhe::MotivoSegundaVia: Label21->setText(descricao); break;
    case TCampoDetalhe::MotivoEstorno: lblMotivoEstorno->setText(descricao); break;
    // The two number fields have no description label, so a description sent for them is dropped.
    default: break;
    }
}

void TF_ImpressaoEtiquetasDetalhe::Foca(TCampoDetalhe campo)
{
    // A field that cannot take the focus now leaves it where it is.
    QLineEdit* e = Edit(campo);
    // isVisible is also false when a parent is hidden, such as a reason panel or the whole unshown
    // dialog.
    if (e->isVisible() && e->isEnabled())
        e->setFocus();
}

void TF_ImpressaoEtiquetasDetalhe::MostraDetalhes(const TDetalhesEtiqueta& d, bool comUsuario)
{
    Label4->setText(d.produto);
    Label18->setText(d.lote);
    Label6->setText(d.dataProducao);
    Label8->setText(d.quantidade);
    Label10->setText(d.numeroCaixa);
    Label14->setText(d.pesoBruto);
    Label15->setText(d.tara);
    Label16->setText(d.pesoLiquido);
    // With comUsuario false the user label keeps its earlier text while the other labels change.
    if (comUsuario)
        Label20->setText(d.usuario);
}

QString TF_ImpressaoEtiquetasDetalhe::CaixaExibida() const
{
    // Taken from the labels, because the point is what the operator saw. The line break keeps the
    // parts apart: number 1 with product 23 must not equal number 12 with product 3.
    return QStringList{Label10->text(), Label4->text(), Label33->text()}.join(QLatin1Char('\n'));
}

void TF_ImpressaoEtiquetasDetalhe::MostraIdPreEtiqueta(const QVariant& id)
{
    Label33->setText(id.isNull() ? QString() : id.toString());
    pnlIDPreEtiqueta->setVisible(!id.isNull());
}

void TF_ImpressaoEtiquetasDetalhe::HabilitaOk(bool habilita)
{
    SpeedButton2->setEnabled(habilita);
}

void TF_ImpressaoEtiquetasDetalhe::Mensagem(const QString& texto)
{
    MostraAvisoFaixa(this, texto);
}

void TF_ImpressaoEtiquetasDetalhe::Advertencia(const QString& texto)
{
    Messages().messageBox(this, texto, S("Atenção"), MsgIcon::Warning, MsgOk);
}

void TF_ImpressaoEtiquetasDetalhe::SuspendeLeitor()
{
    // Paired with ReiniciaLeitor, which turns the setting off again; a port that is not open is
    // left alone.
    if (LeitorSerial() && ComPortLeitor->connected())
        ComPortLeitor->setDiscardNull(true);
}

void TF_ImpressaoEtiquetasDetalhe::ReiniciaLeitor()
{
    if (!LeitorSerial())
        return;
    try {
        // What the reader sent in the meantime is thrown away before the setting is turned off, so
        // an old reading is not taken for a new one.
        if (ComPortLeitor->connected())
            ComPortLeitor->clearBuffers();
        ComPortLeitor->setDiscardNull(false);
    } catch (const std::exception&) {
        // A reader that is gone reports itself through its lost-device message.
    }
}

void TF_ImpressaoEtiquetasDetalhe::TocaSomOk()
{
    Sounds().playOk();
}

bool TF_ImpressaoEtiquetasDetalhe::Reprocessa()
{
    return F_ImpressaoEtiquetas && F_ImpressaoEtiquetas->reprocessa;
}

QVariant TF_ImpressaoEtiquetasDetalhe::LimiteTempoEstorno()
{
    // A null answer means that no parameters are loaded, which the lookup must be able to tell
    // from a real limit.
    if (!F_ImpressaoEtiquetas || !F_ImpressaoEtiquetas->Q_Parametros.active()
        || F_ImpressaoEtiquetas->Q_Parametros.isEmpty())
        return QVariant();
    return F_ImpressaoEtiquetas->Q_Parametros.fieldByName(QStringLiteral("LIMITE_TEMPO_ESTORNO_ETIQUETA")).value();
}

void TF_ImpressaoEtiquetasDetalhe::SetIdiomaPadrao(double idioma)
{
    // Without a production screen there is nowhere to keep the language, and the call does
    // nothing.
    if (F_ImpressaoEtiquetas)
        F_ImpressaoEtiquetas->idioma_padrao = idioma;
}
