/*
 * Builds the dialog that empties a pallet and ties its widgets to Desmontagem, which handles the
 * codes and the confirmation. A code comes from the serial reader, the manual prompt or the code
 * edit, and all three routes meet in ComDataPacketLeitorPacket. Desmontagem works back on the
 * screen through the private overrides that fill the texts and grid, switch the confirm button and
 * close the dialog. FormShow loads the station's parameters first, because they decide between the
 * serial port and the code edit.
 */
#include "pallet/U_PalletDesmontar.h"

#include "devices/PacketSplitter.h"
#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "devices/U_PortaImpressao.h"
#include "frame/EventGuard.h"
#include "frame/FocoLeitura.h"
#include "frame/IniFile.h"
#include "frame/KeyDispatcher.h"
#include "frame/Label3D.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/CodigoBarrasManual.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Turns null by itself when the dialog is destroyed, so it can be tested instead of dangling.
QPointer<TF_PalletDesmontar> F_PalletDesmontar;

// Desmontagem receives this dialog as its screen before any widget exists, so it may keep the
// reference during construction but must not call back through it yet.
TF_PalletDesmontar::TF_PalletDesmontar(TF_Pallet* owner)
    : TFilter5(owner)
    , Desmontagem(*this)
    , pallet_(owner)
{
    setObjectName(QStringLiteral("F_PalletDesmontar"));
    setWindowTitle(S("Desmontar Pallet"));
    resize(860, 560);
    SpeedButton2->setText(S("<F5> &Confirma"));
    SpeedButton2->setEnabled(false);
    SpeedButton1->setText(S("<F4> &Cancela"));
    B_CodBarManual = AddToolButton(QStringLiteral("B_CodBarManual"), S("CodBar &Manual"));

    auto* raiz = new QVBoxLayout(ClientArea());
    Label3D1 = new TLabel3D(ClientArea());
    Label3D1->setObjectName(QStringLiteral("Label3D1"));
    QFont titulo = Label3D1->font();
    titulo.setPointSize(16);
    titulo.setBold(true);
    Label3D1->setFont(titulo);
    Label3D1->SetFontColor(QColor(0, 0, 128));
    Label3D1->SetCaption(S("Desmontar Pallet"));
    raiz->addWidget(Label3D1);

    auto* dados = new QGridLayout;
    struct Campo {
        const char* legenda;
        const char* campo;
    };
    const Campo campos[] = {{"Pallet", "ID_PALLET"},
                            {"Data Abertura", "DATA_ABERTURA"},
                            {"Usuário Abertura", "USUARIO_ABERTURA"},
                            {"Situação", "SITUACAO"},
                            {"Produto", "PRODUTO"},
                            {"Total Caixas", "QUANTIDADE_CAIXAS"},
                            {"Contrato", "CONTRATO"},
                            {"Cliente", "CLIENTE"}};
    // Four fields per line, each legend with its text one grid row below. For i = 5 ("Total
    // Caixas") the legend lands on row (5 / 4) * 2 = 2, column 1, and the text on row 3, column 1.
    int i = 0;
    for (const Campo& c : campos) {
        dados->addWidget(new QLabel(S(c.legenda), ClientArea()), (i / 4) * 2, i % 4);
        auto* texto = new QLabel(ClientArea());
        texto->setObjectName(QStringLiteral("txt") + QLatin1String(c.campo));
        texto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        dados->addWidget(texto, (i / 4) * 2 + 1, i % 4);
        // The key is the column name that MostraPallet looks up in the query, so a further text
        // needs just another entry in campos.
        txtCampos.insert(QLatin1String(c.campo), texto);
        ++i;
    }
    raiz->addLayout(dados);

    grpEtiquetas = new QGroupBox(S("Etiquetas"), ClientArea());
    auto* etiquetas = new QVBoxLayout(grpEtiquetas);
    DBGrid1 = new ui::DataGrid(grpEtiquetas);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->SetRowSelect(true);
    DBGrid1->Model()->setColumns({QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("DESCRICAO_PRODUTO"),
                                  QStringLiteral("NUMERO_CAIXA"), QStringLiteral("PESO"), QStringLiteral("QUANTIDADE"),
                                  QStringLiteral("CODIGO_ALMOXARIFADO"), QStringLiteral("DATA_PRODUCAO")},
                                 {S("Código"), S("Produto"), S("Número de Série"), S("Peso"), S("Quantidade"),
                                  S("Almoxarifado"), S("Data Produção")});
    // Q_Pallet_ItemAfterOpen.
    DBGrid1->Model()->setDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.000"));
    etiquetas->addWidget(DBGrid1);
    raiz->addWidget(grpEtiquetas, 1);

    pnlCodBar = new QFrame(ClientArea());
    pnlCodBar->setObjectName(QStringLiteral("pnlCodBar"));
    auto* codigo = new QHBoxLayout(pnlCodBar);
    codigo->addWidget(new QLabel(S("Código de Barras"), pnlCodBar));
    EdtCodBar = new QLineEdit(pnlCodBar);
    EdtCodBar->setObjectName(QStringLiteral("EdtCodBar"));
    codigo->addWidget(EdtCodBar, 1);
    raiz->addWidget(pnlCodBar);

    ComPort3 = new SerialPort(QStringLiteral("ComPort3"), this);
    // Without settings in the port file the reader is on COM1 at 9600 baud, 8N1.
    ComPort3->setPort(QStringLiteral("COM1"));
    ComDataPacketLeitor = new PacketSplitter(this);
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    ComDataPacketLeitor->setPort(ComPort3);

    // The code edit takes upper case.
    connect(EdtCodBar, &QLineEdit::textEdited, EdtCodBar, [this](const QString& t) {
        // setText moves the cursor to the end, which would disturb typing in the middle of a code,
        // hence the saved position. It does not emit textEdited, so this handler does not call
        // itself.
        const int cursor = EdtCodBar->cursorPosition();
        EdtCodBar->setText(t.toUpper());
        EdtCodBar->setCursorPosition(cursor);
    });
    guardedConnect(B_CodBarManual, &QToolButton::clicked, this, [this] { B_CodBarManualClick(); });
    guardedConnect(ComDataPacketLeitor, &PacketSplitter::packet, this,
                   [this](const QString& str) { ComDataPacketLeitorPacket(str); });
    SetExitHandler(EdtCodBar, [this] { EdtCodBarExit(); });
    // Codes are read in the code edit while its panel is shown (a station without a serial reader).
    SetCampoLeitura(this, [e = QPointer<QLineEdit>(EdtCodBar)]() -> QWidget* { return e; });
}

TF_PalletDesmontar::~TF_PalletDesmontar()
{
    // The port object is still alive here: Qt deletes child objects in the base destructor, after
    // this body.
    FechaPorta();
}

bool TF_PalletDesmontar::LeitorSerial() const
{
    // Every value other than "S", including an empty one, selects the code edit. The answer is
    // meaningful once FormShow has loaded the parameters.
    return parametroPeriferico.TipoLeitor == QLatin1String("S");
}

void TF_PalletDesmontar::FormShow()
{
    TFilter5::FormShow();
    CarregarParametrizacaoPerifericoPadrao(GetEmpresaAtual().toInt(), NomeEstacao(), parametroPeriferico);
    if (!LeitorSerial()) {
        B_CodBarManual->setVisible(false);
        pnlCodBar->setVisible(true);
        EdtCodBar->clear();
        EdtCodBar->setFocus();
        return;
    }
    // Settings are loaded into a closed port, even if the dialog is shown again with the port
    // still open.
    FechaPorta();
    ComPort3->loadSettings(IniFile(ArquivoPortasEstacao()));
    // A failed open does not end the dialog. The code panel is hidden in this mode, so the manual
    // button stays as the way to enter a code, and the message names the port.
    const bool aberta = ComPort3->open();
    if (aberta)
        ComDataPacketLeitor->setStopString(QStringLiteral("\r\n")); // ComPort3AfterOpen
    B_CodBarManual->setVisible(true);
    pnlCodBar->setVisible(false);
    if (!aberta) {
        TMensagemPallet m;
        m.texto = S("Não foi possível iniciar o leitor na porta: ") + ComPort3->port();
        m.silencia = false;
        MostraMensagem(m);
    }
}

void TF_PalletDesmontar::FechaPorta()
{
    // Several exits call this one after another (FechaDialogo, FormClose, the destructor), so a
    // port already closed must be left alone.
    if (ComPort3 && ComPort3->connected())
        ComPort3->close();
}

void TF_PalletDesmontar::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
    FechaPorta();
}

void TF_PalletDesmontar::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // The base form sees the key first; if it sets the key to 0, neither test below matches.
    // Zeroing it here marks it as used before the button acts.
    TFilter5::FormKeyDown(key, shift);
    if (key == Qt::Key_F5) {
        key = 0;
        ClickButton(SpeedButton2);
    } else if (key == Qt::Key_F4) {
        key = 0;
        ClickButton(SpeedButton1);
    }
}

void TF_PalletDesmontar::ComDataPacketLeitorPacket(const QString& Str)
{
    Desmontagem.ComDataPacketLeitorPacket(Str);
}

void TF_PalletDesmontar::B_CodBarManualClick()
{
    const QString codigo = CodigoBarrasManual(this);
    if (!codigo.isEmpty())
        ComDataPacketLeitorPacket(codigo);
}

void TF_PalletDesmontar::EdtCodBarExit()
{
    // A blank edit returns before the guard exists, so the operator can leave the field for a
    // button without the focus being pulled back.
    const QString codigo = EdtCodBar->text().trimmed();
    if (codigo.isEmpty())
        return;
    // Runs after the code is handled, also when that throws, and leaves the edit empty for the
    // next reading. Focus is still moving while an exit handler runs, so taking it back waits for
    // the event loop; by then the edit may be gone or hidden, hence both tests.
    const auto volta = qScopeGuard([this] {
        EdtCodBar->clear();
        QTimer::singleShot(0, EdtCodBar, [e = QPointer<QLineEdit>(EdtCodBar)] {
            if (e && e->isVisible())
                e->setFocus();
        });
    });
    ComDataPacketLeitorPacket(codigo);
}

void TF_PalletDesmontar::SpeedButton2Click()
{
    Desmontagem.Confirma();
}

int TF_PalletDesmontar::MostraMensagem(const TMensagemPallet& mensagem)
{
    // The pallet screen's strip, with its automatic close when the company asks for it.
    TMensagemPallet m = mensagem;
    m.silencia = false;
    return pallet_->MostraMensagem(m);
}

void TF_PalletDesmontar::SilenciaLeitor()
{
    if (LeitorSerial() && ComPort3->connected())
        SilenciaPortaLeitor(*ComPort3);
}

void TF_PalletDesmontar::ReiniciaLeitor()
{
    ReiniciaPortaLeitor(*ComPort3);
}

void TF_PalletDesmontar::MostraPallet(const db::Query& pallet, const db::Query& caixas)
{
    const db::FormatSettings& f = db::moduleSession().formats;
    // Just the first row of the pallet query is shown. An empty query, or a field the query does
    // not return, blanks its text, so nothing from the previous pallet stays on screen.
    for (auto i = txtCampos.cbegin(); i != txtCampos.cend(); ++i) {
        QString texto;
        if (!pallet.isEmpty()) {
            int coluna = -1;
            for (size_t c = 0; c < pallet.columns().size(); ++c)
                if (pallet.columns()[c].name.compare(i.key(), Qt::CaseInsensitive) == 0)
                    coluna = int(c);
            if (coluna >= 0)
                texto = ui::FormatValue(pallet.rows()[0][size_t(coluna)], QString(), f);
        }
        i.value()->setText(texto);
    }
    DBGrid1->Load(caixas);
}

void TF_PalletDesmontar::HabilitaConfirma(bool habilita)
{
    SpeedButton2->setEnabled(habilita);
}

void TF_PalletDesmontar::FechaDialogo()
{
    // Releases the port before the modal loop is told to end.
    FechaPorta();
    SetModalResult(mrOk);
}

void RegistraDialogoDesmontarPallet()
{
    RegistraSatelitePallet(TSatelitePallet::Desmontar, [](TF_Pallet& tela) {
        F_PalletDesmontar = new TF_PalletDesmontar(&tela);
        // Deletes the dialog when ShowModal returns or throws, which also resets F_PalletDesmontar
        // to null.
        const auto libera = qScopeGuard([] { delete F_PalletDesmontar.data(); });
        F_PalletDesmontar->ShowModal();
    });
}
