/*
 * Gives manual allocation its box dialog: a label comes from the reader or from the edit, and both
 * ways end in the reading object held by Detalhe. The dialog has little logic of its own; it turns
 * keys, clicks and packets into calls on Detalhe, which calls back through EncerraPallet and
 * FechaComOk. The reader is opened when the form is shown and closed on OK, on cancel, on form
 * close and in the destructor.
 */
#include "pallet/U_PalletManualDetalhe.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/LeitorDialogoCaixa.h"
#include "pallet/U_Pallet.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_PalletManualDetalhe> F_PalletManualDetalhe;

// `pallet` must not be null: its Consultas is read in the initializer list, before the body runs.
TF_PalletManualDetalhe::TF_PalletManualDetalhe(QWidget* owner, TF_Pallet* pallet, db::Query& alvo)
    : TFilter5(owner)
    , Detalhe(*this, pallet->Consultas, alvo)
    , pallet_(pallet)
{
    setObjectName(QStringLiteral("F_PalletManualDetalhe"));
    setWindowTitle(S("Detalhes Pallet Manual"));
    resize(720, 280);
    SpeedButton2->setText(S("<F5> &OK"));
    SpeedButton1->setText(S("<F4> &Cancel"));
    SpeedButton4 = AddToolButton(QStringLiteral("SpeedButton4"), S("<F8> Configurar"));

    // MontaLeitura has to come first, because the lines below copy BotaoPesquisa and the ports of
    // Leitor, and the connections then use those copies.
    MontaLeitura(this, ClientArea(), new QVBoxLayout(ClientArea()), QStringLiteral("SpeedButton3"), {});
    SpeedButton3 = BotaoPesquisa;
    ComPort2 = Leitor->ComPort2;
    ComDataPacket2 = Leitor->ComDataPacket2;

    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    guardedConnect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    guardedConnect(ComDataPacket2, &PacketSplitter::packet, this,
                   [this](const QString& s) { ComDataPacket2Packet(s); });
}

TF_PalletManualDetalhe::~TF_PalletManualDetalhe()
{
    Leitor->Fecha();
}

void TF_PalletManualDetalhe::FormShow()
{
    TFilter5::FormShow();
    const double empresa = GetEmpresaAtual().toDouble();
    Detalhe.setCodigoEmpresa(empresa);
    // A reader that cannot be opened leaves the typing.
    IniciaLeitura(empresa);
    // Asked after IniciaLeitura, so the button reflects the reader just set up for this company.
    SpeedButton4->setVisible(LeitorSerial());
}

void TF_PalletManualDetalhe::FormClose(TCloseAction& action)
{
    Q_UNUSED(action);
    Leitor->Fecha();
}

void TF_PalletManualDetalhe::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    QAbstractButton* botao = nullptr;
    switch (key) {
    case Qt::Key_F5: botao = SpeedButton2; break;
    case Qt::Key_F4: botao = SpeedButton1; break;
    case Qt::Key_F9:
    case Qt::Key_Return: botao = SpeedButton3; break;
    case Qt::Key_F8: botao = SpeedButton4; break;
    default: return;
    }
    // Cleared through the reference before the click, so the key already counts as used whatever
    // the handler does.
    key = 0;
    ClickButton(botao);
}

void TF_PalletManualDetalhe::FormKeyPress(QChar& key)
{
    // Enter searches (in the key down); it does not move the focus as well.
    if (key == QLatin1Char('\r'))
        key = QChar();
    else
        TFilter5::FormKeyPress(key);
}

void TF_PalletManualDetalhe::ComDataPacket2Packet(const QString& Str)
{
    Detalhe.Leitura().ComDataPacket2Packet(Str);
}

void TF_PalletManualDetalhe::SpeedButton3Click()
{
    Detalhe.Leitura().Pesquisa(Edit1->text());
}

void TF_PalletManualDetalhe::SpeedButton4Click()
{
    // Tested here as well, since FormShow sets the button's visibility just once per showing.
    if (LeitorSerial())
        Leitor->Configura(this, false);
}

void TF_PalletManualDetalhe::SpeedButton2Click()
{
    Detalhe.Confirma();
}

void TF_PalletManualDetalhe::SpeedButton1Click()
{
    TFilter5::SpeedButton1Click();
    Leitor->Fecha();
}

void TF_PalletManualDetalhe::EncerraPallet(double idPallet)
{
    pallet_->EncerraPallet(idPallet);
}

void TF_PalletManualDetalhe::FechaComOk()
{
    // The reader is closed before the modal result ends the dialog.
    Leitor->Fecha();
    SetModalResult(mrOk);
}
