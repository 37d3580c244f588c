/*
 * Joins the label screen to the station's scales. Frames come from a serial port through the
 * packet splitter or from a TCP client; both go through Recebe, which may hold them in fila_, and
 * then Le, which hands them to Leitura. Leitura reports back through the methods at the end, which
 * write to the screen. A scale file polled by Timer2 is a further source, and naming one silences
 * the two others. Everything relies on t_.parametroPeriferico holding the chosen scale's settings,
 * so these are loaded before connecting or reading.
 */
#include "labelprint/BalancaTela.h"

#include "devices/CaminhoPorta.h"
#include "devices/PacketSplitter.h"
#include "devices/RotinasTexto.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "devices/U_RotinaBalanca.h"
#include "frame/EventGuard.h"
#include "frame/Services.h"
#include "frame/U_ZEFRA.h"
#include "labelprint/CamposConsulta.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTextStream>
#include <QTimer>

namespace {

const QColor kBtnFace(240, 240, 240);
const QColor kJanela(255, 255, 255);

} // namespace

// The lambdas hold this object while the connections belong to the screen, so this object must
// live as long as the screen's timers and devices can still signal. The waiting timer is a child
// of the screen and is deleted with it.
TBalancaTela::TBalancaTela(TF_ImpressaoEtiquetas& tela)
    : Leitura(*this, tela, db::moduleSession().formats)
    , t_(tela)
    , espera_(new QTimer(&tela))
{
    // Gives one row per port with the lowest item id on it. The inner query sorts before ROWNUM
    // counts, so INDICE runs from 0 in port order: ports COM1 and COM3 get 0 and 1.
    Q_ListaBalanca.setSql(QStringList{
        QStringLiteral("SELECT /*PRG# 4902*/ ROWNUM -1 INDICE, X.PORTA, X.ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("  FROM (SELECT PB.PORTA, MIN(PB.ID_PARAMETRO_BALANCA_ITEM) ID_PARAMETRO_BALANCA_ITEM"),
        QStringLiteral("          FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM PB,"),
        QStringLiteral("               ZEFRA_PCP.PARAMETRO_BALANCA P"),
        QStringLiteral("         WHERE PB.ID_PARAMETRO_BALANCA = P.ID_PARAMETRO_BALANCA"),
        QStringLiteral("           AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("           AND P.ESTACAO = :NOME_ESTACAO"),
        QStringLiteral("         GROUP BY PB.PORTA"),
        QStringLiteral("         ORDER BY PB.PORTA) X"),
    });
    Q_ListaBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setDataType(db::ParamType::Float);
    Q_ListaBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setDataType(db::ParamType::Text);

    // Single shot, because it is started anew for the deadline of whichever frame is first in the
    // queue.
    espera_->setSingleShot(true);
    guardedConnect(espera_, &QTimer::timeout, &t_, [this] { LeAguardando(); });
    guardedConnect(t_.ComDataPacketBalanca, &PacketSplitter::packet, &t_,
                   [this](const QString& p) { ComDataPacketBalancaPacket(p); });
    guardedConnect(t_.ssClientBalanca, &QIODevice::readyRead, &t_, [this] { ssClientBalancaRead(); });
    guardedConnect(t_.cmbBalanca, &ui::LookupComboBox::closeUp, &t_, [this] { cmbBalancaClick(); });
    guardedConnect(t_.Timer1, &QTimer::timeout, &t_, [this] { Timer1Timer(); });
    guardedConnect(t_.Timer2, &QTimer::timeout, &t_, [this] { Timer2Timer(); });
    guardedConnect(t_.b_Liga, &QAbstractButton::toggled, &t_, [this](bool ligado) {
        if (ligado)
            Liga();
        else
            Desliga();
    });
    t_.Timer1->start();
}

TBalancaTela::~TBalancaTela() = default;

double TBalancaTela::Empresa() const
{
    return CampoNumero(t_.Login().Q_Linha, "CODIGO_EMPRESA");
}

QString TBalancaTela::ModeloAtual() const
{
    return CampoTexto(t_.qryBalanca, "NOME_MODELO_BALANCA");
}

// True when frames from the devices must be dropped: the operator ticked the box, or the weights
// come from a file.
bool TBalancaTela::IgnoraBalanca() const
{
    return t_.CheckBox5->isChecked() || !t_.Login().arquivo_balanca.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// The station's scales

void TBalancaTela::MontaListaBalancas()
{
    if (listaMontada_)
        return;
    // Set before the query, so a later call adds no second set of devices, even when this one
    // threw halfway.
    listaMontada_ = true;
    TF_ImpressaoEtiquetasLogin& login = t_.Login();
    Q_ListaBalanca.close();
    Q_ListaBalanca.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(Empresa());
    Q_ListaBalanca.paramByName(QStringLiteral("NOME_ESTACAO")).setAsString(NomeEstacao());
    Q_ListaBalanca.open();
    for (Q_ListaBalanca.first(); !Q_ListaBalanca.eof(); Q_ListaBalanca.next()) {
        const int item = int(Q_ListaBalanca.fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asFloat());
        // Overwrites the screen's current settings for every row. After the loop they are those of
        // the last scale listed, so the chosen scale's must be loaded again before use.
        CarregarParametrizacaoPeriferico(int(Empresa()), NomeEstacao(), item, t_.parametroPeriferico);
        const QString comunicacao = t_.parametroPeriferico.balancaComunicacao;
        if (comunicacao == QLatin1String("S")) {
            // The port's settings are the scale's: they are kept under the scale port's name.
            auto* porta = new SerialPort(QStringLiteral("ComPortBalanca"), &login);
            const QString nome = Q_ListaBalanca.fieldByName(QStringLiteral("PORTA")).asString();
            porta->setPort(nome);
            // The normalised name is what PortaDaLista compares, so both sides must go through
            // NomePortaNormalizado.
            porta->setProperty("portaLista", NomePortaNormalizado(nome));
            t_.FListaDeBalanca << porta;
        } else if (comunicacao == QLatin1String("I")) {
            t_.FListaDeBalanca << new TcpClient(QStringLiteral("ssClientBalanca"), &login);
        }
    }
}

// Null for an index outside the list and for a device that was destroyed meanwhile.
QObject* TBalancaTela::BalancaDaLista(int indice) const
{
    if (indice < 0 || indice >= t_.FListaDeBalanca.size())
        return nullptr;
    return t_.FListaDeBalanca.at(indice).data();
}

SerialPort* TBalancaTela::PortaDaLista(const QString& porta, int indice) const
{
    // Each serial port of the station has its device; a scale row always finds its own port's,
    // whatever rows of other kinds lie before it in the list.
    const QString nome = NomePortaNormalizado(porta);
    // The name is tried before the index because rows that are neither serial nor TCP add no
    // device. If row 0 is such a row, the serial port of row 1 lies at position 0 of the list.
    for (const QPointer<QObject>& o : t_.FListaDeBalanca) {
        auto* serial = qobject_cast<SerialPort*>(o.data());
        if (serial && !nome.isEmpty() && serial->property("portaLista").toString() == nome)
            return serial;
    }
    // Without a match by name the index decides; a TCP client at that place gives null.
    return qobject_cast<SerialPort*>(BalancaDaLista(indice));
}

void TBalancaTela::ConfiguraSelecaoBalanca()
{
    if (t_.parametroPeriferico.TerminalSemPortaSerial != 0) {
        t_.cmbBalanca->setVisible(false);
        t_.lblBalanca->setVisible(false);
        return;
    }
    t_.cmbBalanca->setVisible(true);
    t_.lblBalanca->setVisible(true);
    // Exactly one scale leaves nothing to choose, so the box is locked and grey, as it is while
    // the query is closed.
    const bool varias = t_.qryBalanca.active() && t_.qryBalanca.recordCount() != 1;
    t_.cmbBalanca->setEnabled(varias);
    QPalette p = t_.cmbBalanca->palette();
    p.setColor(QPalette::Base, varias ? kJanela : kBtnFace);
    p.setColor(QPalette::Button, varias ? kJanela : kBtnFace);
    t_.cmbBalanca->setPalette(p);
}

// Copies the frame layout of the current settings into the object that cuts and reads generic
// frames. Most values are narrowed to 16 bits, so they must fit in a short.
void TBalancaTela::ConfiguraObjBalanca()
{
    const TParametrizacaoPeriferico& p = t_.parametroPeriferico;
    TBalanca& b = *t_.objBalanca;
    b.PosicaoCaracterEstabilizacao = short(p.PosicoesInicioEstab);
    b.CaracterPesoEstavel = p.CaracterEstab;
    b.PosicaoInicioPeso = short(p.PosicoesInicioPeso);
    b.TamanhoPeso = short(p.TamanhoString);
    b.CasasDecimaisPeso = short(p.NumeroDecimais);
    b.UtilizaEstabilizacaoBalanca = short(p.UtilizaEstabilizacaoBalanca);
    b.QuantidadeVerificacoesPeso = short(p.QuantidadeVerificacaoPeso);
    b.UtilizaProtocoloPrt1 = p.protocoloBalancaPrix == 1;
    b.TamanhoBuffer = short(p.TamanhoBuffer);
    b.CaracterInicioString = p.CaracterInicio;
    b.FormaEnvioPeso = short(p.FormaEnvioPeso);
    b.PosicaoInicioIndicadorPesagem = short(p.PosicaoInicioIndicadorPesagem);
    b.TamanhoIndicadorPesagem = short(p.TamanhoIndicadorPesagem);
    b.ProtocoloCapturaPeso = p.protocoloCapturaPeso;
}

// Opens the scale of the current row of qryBalanca with the settings already in
// parametroPeriferico; the row and the settings must belong to the same scale. The device of the
// other kind is closed first, so serial and TCP do not both deliver weights.
void TBalancaTela::ConectarBalanca()
{
    TParametrizacaoPeriferico& p = t_.parametroPeriferico;
    if (p.balancaComunicacao == QLatin1String("S")) {
        FecharDispositivo(t_.ssClientBalanca);
        const int indice = int(CampoNumero(t_.qryBalanca, "INDICE"));
        // When no device is found, the port in use so far stays and gets the new settings.
        if (SerialPort* porta = PortaDaLista(CampoTexto(t_.qryBalanca, "PORTA"), indice))
            t_.ComPortBalanca = porta;
        t_.ComDataPacketBalanca->setPort(t_.ComPortBalanca);
        t_.ComDataPacketBalanca->setStartString(MarcaQuadro(p.CaracterInicio));
        t_.ComDataPacketBalanca->setStopString(MarcaQuadro(p.CaracterFim));
        // Closed before the settings change, so the port is configured while shut.
        if (t_.ComPortBalanca->connected())
            t_.ComPortBalanca->close();
        ConfigurarPortaBalanca(t_.ComPortBalanca, p);
        // Stored before the detection, which receives the same settings and so sees the chosen
        // scale's id.
        p.id_parametro_balanca_item = CampoNumero(t_.qryBalanca, "ID_PARAMETRO_BALANCA_ITEM");
        DetectarPortaBalanca(p, t_.ComPortBalanca);
    } else if (p.balancaComunicacao == QLatin1String("I") && !t_.ssClientBalanca->active()) {
        FecharDispositivo(t_.ComPortBalanca);
        ConfigurarPortaBalanca(t_.ssClientBalanca, p);
        VerificarConexaoBalancaIP(t_.ssClientBalanca);
    }
}

void TBalancaTela::DescartaNulosBalanca()
{
    t_.ComPortBalanca->setDiscardNull(true);
}

void TBalancaTela::cmbBalancaClick()
{
    // Nothing the previous scale sent is read for the new one; the splitter goes back to the
    // chosen serial scale's port (ConectarBalanca) and stays detached for a TCP one.
    fila_.clear();
    // Stopped along with the emptied queue. The next frame held back starts it for its own
    // deadline.
    espera_->stop();
    t_.ComDataPacketBalanca->setPort(nullptr);
    // Whatever stops the change (a database error, a station without a scale port), a serial
    // scale keeps talking to the screen.
    const auto religa = qScopeGuard([this] {
        if (!t_.ComDataPacketBalanca->port() && t_.parametroPeriferico.balancaComunicacao != QLatin1String("I"))
            t_.ComDataPacketBalanca->setPort(t_.ComPortBalanca);
    });

    CarregarParametrizacaoPeriferico(int(Empresa()), NomeEstacao(), int(t_.cmbBalanca->KeyValue().toDouble()),
                                     t_.parametroPeriferico);
    const TParametrizacaoPeriferico& p = t_.parametroPeriferico;
    if (p.TerminalSemPortaSerial != 0)
        return;
    // Done before connecting, as frames may arrive once the device is open and must be cut by the
    // new scale's layout.
    if (p.TipoRotinaBalanca == QLatin1String("G"))
        ConfiguraObjBalanca();
    ConectarBalanca();

    // With a scale that weighs on demand, the button is what asks for the weight, so it has to be
    // enabled beforehand. With other scales it stays off until a reading calls Confirmacao.
    if (t_.AguardaBalancaSobDemanda()) {
        t_.BitBtn3->setEnabled(true);
        t_.MostraAguardandoPesagem();
    } else {
        t_.lblPesoBruto->setText(QStringLiteral("0.00"));
        t_.BitBtn3->setEnabled(false);
        t_.LedConfirma->SetStateOn(false);
    }
    t_.Passos.ConfiguraPesoPadrao(false);
}

void TBalancaTela::Timer1Timer()
{
    const bool serial = t_.ComPortBalanca && t_.ComPortBalanca->connected() && t_.ComDataPacketBalanca;
    t_.StatusBalanca->SetStateOn(serial || t_.ssClientBalanca->active());
}

// ---------------------------------------------------------------------------------------------
// Frames

void TBalancaTela::ComDataPacketBalancaPacket(const QString& pacote)
{
    TF_ImpressaoEtiquetas::AjustaSeparadoresNumericos();
    if (IgnoraBalanca())
        return;
    // Only under this protocol setting does a serial frame also confirm the weighing.
    Recebe(pacote, t_.parametroPeriferico.protocoloBalancaPrix == 1);
}

void TBalancaTela::ssClientBalancaRead()
{
    // Read before the check, so bytes that arrive while the scale is ignored are thrown away and
    // not shown later as a fresh weight.
    const QByteArray dados = t_.ssClientBalanca->readAll();
    if (IgnoraBalanca())
        return;
    t_.objBalanca->UltimaLeituraBalanca = QDateTime::currentDateTime();
    // Every complete frame of the chunk, in order: a scale that streams faster than it is read
    // is never shown late.
    QString pedaco = QString::fromLatin1(dados);
    // The first pass hands in the new bytes, later ones an empty text, so those can only draw on
    // what objBalanca still holds. With two frames in the chunk, passes one and two return one
    // each and the third returns blank and ends the loop.
    for (;;) {
        QString quadro;
        t_.objBalanca->geraStringLeitura(pedaco, quadro);
        if (quadro.trimmed().isEmpty())
            break;
        Recebe(quadro, false);
        pedaco.clear();
    }
}

void TBalancaTela::Recebe(const QString& quadro, bool confirma)
{
    // A generic scale's frames wait the station's TempoEspera, in their order of arrival.
    const int espera = t_.parametroPeriferico.TempoEspera;
    // A frame is read at once only when none is waiting; otherwise it would overtake older ones.
    // With a wait of 200 ms, frames arriving at 0 and 50 ms are read at about 200 and 250 ms.
    if (fila_.empty() && (espera <= 0 || t_.parametroPeriferico.TipoRotinaBalanca != QLatin1String("G"))) {
        Le(quadro, confirma);
        return;
    }
    // A deadline built from -1 would never expire and would block the queue, so a negative wait
    // counts as 0.
    fila_.push_back({quadro, confirma, QDeadlineTimer(std::max(espera, 0))});
    // A timer already running is set for the front frame, which this one does not change.
    if (!espera_->isActive())
        espera_->start(int(fila_.front().quando.remainingTime()));
}

void TBalancaTela::LeAguardando()
{
    while (!fila_.empty() && fila_.front().quando.hasExpired()) {
        // Copied and removed before it is read: reading can open a message box, and meanwhile new
        // frames may be added or a change of scale may empty the queue.
        const Quadro q = fila_.front();
        fila_.pop_front();
        // Production stopped meanwhile: what waited is dropped.
        if (!t_.pesagemAtiva) {
            fila_.clear();
            return;
        }
        Le(q.texto, q.confirma);
    }
    // The front frame is not due yet, so the timer is set for the time it still has to wait.
    if (!fila_.empty())
        espera_->start(int(fila_.front().quando.remainingTime()));
}

// Type "G" is read by the layout in objBalanca, other types by the model name in qryBalanca. The
// confirmation comes last, since it works with the weight just read.
void TBalancaTela::Le(const QString& quadro, bool confirma)
{
    if (t_.parametroPeriferico.TipoRotinaBalanca == QLatin1String("G"))
        Leitura.LeituraGenerica(quadro);
    else
        Leitura.LeituraModelo(ModeloAtual(), quadro);
    // An on-demand scale's answer carries the weight the confirmation asked for: it confirms
    // without asking the scale again.
    if (confirma)
        t_.Passos.BitBtn3ClickBalanca();
}

// Sends the one-byte command that asks the scale for a weight. Nothing is sent while the splitter
// has no open port, which is also the case with a TCP scale.
void TBalancaTela::SolicitaPesagemBalanca()
{
    SerialPort* porta = t_.ComDataPacketBalanca->port();
    if (!porta || !porta->connected())
        return;
    const int comando = t_.parametroPeriferico.ComandoLeituraPrix;
    // The command must fit in one byte, and 0 means that there is none: 5 sends the byte 05, while
    // 0 and 256 send nothing.
    if (comando > 0 && comando < 256)
        porta->write(QByteArray(1, char(comando)));
}

// ---------------------------------------------------------------------------------------------
// The scale file

void TBalancaTela::Liga()
{
    t_.Timer2->start();
    Leitura.Liga();
    // A file left from before would be taken as a new reading. Timer2 is already running, but its
    // tick needs the event loop and so cannot come before this removal.
    const QString arquivo = t_.Login().arquivo_balanca;
    if (!arquivo.isEmpty() && QFile::exists(arquivo))
        QFile::remove(arquivo);
}

void TBalancaTela::Desliga()
{
    t_.Timer2->stop();
}

void TBalancaTela::Timer2Timer()
{
    const QString arquivo = t_.Login().arquivo_balanca;
    // While Edit2 is blank the file is left where it is; the removal below is set up only after
    // this test.
    if (t_.Edit2->text().trimmed().isEmpty() || arquivo.isEmpty() || !QFile::exists(arquivo))
        return;
    // The scale writes a new file for every reading: each one is read once, whatever happens.
    const auto apaga = qScopeGuard([&arquivo] { QFile::remove(arquivo); });
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // Only the first line counts, without its line end.
    const QString primeira = QString::fromLatin1(f.readLine()).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // Closed before the reading, which may show a message, so the file is not held open meanwhile.
    f.close();
    Leitura.LeituraArquivo(primeira, ModeloAtual(), t_.Login().v_origem == QLatin1String("T"));
}

// ---------------------------------------------------------------------------------------------
// TTelaLeituraBalanca

bool TBalancaTela::ProdutoAberto()
{
    // Tested for being open first, so a closed query counts as no product.
    return t_.Q_DetalhesProduto.active() && !t_.Q_DetalhesProduto.isEmpty();
}

double TBalancaTela::LimitePeso()
{
    return CampoNumero(t_.Q_DetalhesProduto, "LIMITE_PESO");
}

QString TBalancaTela::DescricaoProduto()
{
    return t_.Label5->text();
}

bool TBalancaTela::PesagemAutomatica()
{
    return t_.CheckBox2->isChecked();
}

void TBalancaTela::MostraPeso(const QString& bruto, const QString& liquido)
{
    t_.lblPesoBruto->setText(bruto);
    t_.lblPesoLiq->setText(liquido);
}

// The lamp and the button change together, so the button can be pressed just when the lamp shows a
// weight ready to confirm.
void TBalancaTela::Confirmacao(bool acesa)
{
    t_.LedConfirma->SetStateOn(acesa);
    t_.BitBtn3->setEnabled(acesa);
}

void TBalancaTela::TrataPesagemConcluida()
{
    t_.Passos.TrataPesagemConcluida();
}

void TBalancaTela::AtualizaTara()
{
    t_.Passos.Atualiza_Tara();
}

// The box waits for the operator while events go on, so frames can still arrive behind it.
void TBalancaTela::MostraErro(const QString& texto)
{
    Messages().messageBox(&t_, texto, QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
}
