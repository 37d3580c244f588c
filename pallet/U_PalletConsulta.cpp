/*
 * Runs a dialog that looks up a box and shows its pallet, situation, address and chamber. A typed
 * code and a reader packet enter by different handlers, but both go to the same object,
 * Consulta.Leitura(). The opened box comes back through CaixaAberta, which decides whether OK may
 * confirm it. The reader is started when the form is shown and closed on Cancel, on exit and again
 * in the destructor. The registration at the end ties the dialog to the pallet screen's removal
 * button, with the screen as owner.
 */
#include "pallet/U_PalletConsulta.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"
#include "pallet/U_Pallet.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

QPointer<TF_PalletConsulta> F_PalletConsulta;

TF_PalletConsulta::TF_PalletConsulta(TF_Pallet* owner)
    : TF_Single_Form5(owner)
    , Consulta(*this, owner->Consultas)
{
    setObjectName(QStringLiteral("F_PalletConsulta"));
    setWindowTitle(S("Consulta Caixa"));
    resize(760, 330);
    B_Sair->setText(S("<F10> &Sair"));
    SpeedButton4 = AddToolButton(QStringLiteral("SpeedButton4"), S("<F5> &OK"));
    // Stays off until CaixaAberta receives a query that holds a row.
    SpeedButton4->setEnabled(false);
    SpeedButton2 = AddToolButton(QStringLiteral("SpeedButton2"), S("<F4> &Cancel"));
    SpeedButton3 = AddToolButton(QStringLiteral("SpeedButton3"), S("<F8> Configurar"));

    // Has to run before the aliases and connections below, which use the search button and the
    // reader's port and packet objects.
    MontaLeitura(this, ClientArea(), new QVBoxLayout(ClientArea()), QStringLiteral("SpeedButton1"),
                 {{"Pallet", "ID_PALLET"},
                  {"Situação do Pallet", "SITUACAO"},
                  {"Endereço", "ENDERECO"},
                  {"Câmara", "CAMARA"}});
    SpeedButton1 = BotaoPesquisa;
    ComPort2 = Leitor->ComPort2;
    ComDataPacket2 = Leitor->ComDataPacket2;

    guardedConnect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    guardedConnect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    guardedConnect(SpeedButton3, &QToolButton::clicked, this, [this] { SpeedButton3Click(); });
    guardedConnect(SpeedButton4, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    guardedConnect(ComDataPacket2, &PacketSplitter::packet, this,
                   [this](const QString& s) { ComDataPacket2Packet(s); });
}

TF_PalletConsulta::~TF_PalletConsulta()
{
    // Covers a dialog released without passing through B_SairClick or FechaDialogo.
    Leitor->Fecha();
}

void TF_PalletConsulta::FormShow()
{
    TF_Single_Form5::FormShow();
    const double empresa = GetEmpresaAtual().toDouble();
    // The company is set before the reader starts, so a first packet is not handled without it.
    Consulta.setCodigoEmpresa(empresa);
    // A failed start is only reported: the dialog stays open and a code can still be typed and
    // searched.
    if (!IniciaLeitura(empresa)) {
        TMensagemCaixa m;
        m.texto = S("Não foi possível iniciar o leitor na porta: ") + ComPort2->port();
        MostraMensagem(m);
    }
    SpeedButton3->setVisible(LeitorSerial());
}

void TF_PalletConsulta::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    QAbstractButton* botao = nullptr;
    switch (key) {
    case Qt::Key_F10: botao = B_Sair; break;
    case Qt::Key_F9:
    case Qt::Key_Return: botao = SpeedButton1; break;
    case Qt::Key_F5: botao = SpeedButton4; break;
    case Qt::Key_F4: botao = SpeedButton2; break;
    case Qt::Key_F8: botao = SpeedButton3; break;
    default: return;
    }
    // Zero marks the key as handled; keys outside the switch return earlier with their value
    // untouched.
    key = 0;
    ClickButton(botao);
}

void TF_PalletConsulta::FormKeyPress(QChar& key)
{
    // Enter searches (in the key down); it does not move the focus as well.
    if (key == QLatin1Char('\r'))
        key = QChar();
    else
        TF_Single_Form5::FormKeyPress(key);
}

void TF_PalletConsulta::ComDataPacket2Packet(const QString& Str)
{
    Consulta.Leitura().ComDataPacket2Packet(Str);
}

void TF_PalletConsulta::SpeedButton1Click()
{
    Consulta.Leitura().Pesquisa(Edit1->text());
}

void TF_PalletConsulta::SpeedButton4Click()
{
    if (SpeedButton4->isEnabled())
        Consulta.Confirma();
}

void TF_PalletConsulta::SpeedButton2Click()
{
    FechaDialogo();
}

void TF_PalletConsulta::SpeedButton3Click()
{
    if (LeitorSerial())
        Leitor->Configura(this, true);
}

void TF_PalletConsulta::B_SairClick()
{
    Leitor->Fecha();
    TF_Single_Form5::B_SairClick();
}

void TF_PalletConsulta::FechaDialogo()
{
    Leitor->Fecha();
    Close();
}

void TF_PalletConsulta::CaixaAberta(db::Query& caixa)
{
    TJanelaLeituraCaixa::CaixaAberta(caixa);
    // Evaluated on each call, so an empty result after a successful search turns OK off again.
    SpeedButton4->setEnabled(caixa.active() && !caixa.isEmpty());
}

void RegistraDialogoConsultaCaixa()
{
    RegistraSatelitePallet(TSatelitePallet::Retirar, [](TF_Pallet& tela) {
        F_PalletConsulta = new TF_PalletConsulta(&tela);
        // Releases the dialog even when ShowModal throws. If the dialog is already gone, the
        // QPointer is null and the delete does nothing.
        const auto libera = qScopeGuard([] { delete F_PalletConsulta.data(); });
        F_PalletConsulta->retirar = true;
        F_PalletConsulta->B_Sair->setVisible(false);
        F_PalletConsulta->SpeedButton4->setVisible(true);
        F_PalletConsulta->SpeedButton2->setVisible(true);
        F_PalletConsulta->ShowModal();
    });
}
