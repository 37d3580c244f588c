/*
 * Takes a workstation's scale and barcode reader from a parameter record to an open serial port or
 * TCP socket, and closes them again. Setup closes the device first, fills it from the record or,
 * for a serial port of a station without a row, from PORT.INI, and opens it last. Closing an open
 * serial port writes its settings to that same file, where a later setup without a row finds them.
 * A scale that may sit on another port is searched for by opening ports in turn and listening, and
 * a new find goes to the database.
 */
#include "devices/Rotinas.h"

#include "devices/Advertencia.h"
#include "devices/CaminhoPorta.h"
#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"
#include "devices/TcpClient.h"
#include "frame/IniFile.h"
#include "frame/Services.h"
#include "frame/StationSettings.h"
#include "platform/db/Query.h"

#include <QDir>

#include <algorithm>
#include <array>

namespace {

const QString ArquivoPortas = QStringLiteral("PORT.INI");

constexpr std::array BaudsBalanca{110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                  19200, 38400, 56000, 57600, 115200, 128000, 256000};
constexpr std::array BaudsLeitor{2400, 4800, 9600, 14400, 19200, 38400};

// Attempts to find the scale: the current port, then COM1 to COM20.
constexpr int UltimaPortaDetectada = 20;
// TestarPortaBalanca: reads of up to 1024 characters, 4 ms apart.
constexpr int TentativasTeste = 31;
constexpr int EsperaTesteMs = 4;
constexpr int TamanhoLeituraTeste = 1024;
// The two 300 ms waits the station always allowed a TCP scale to answer.
constexpr int EsperaConexaoIpMs = 600;

QString PortaIndisponivel(const QString& porta)
{
    return QStringLiteral("Porta de Comunicação parametrizada \"") + porta
        + QStringLiteral("\" não existe ou está indisponível.");
}

void DispositivoDesconhecido()
{
    MostrarAdvertencia(QStringLiteral("Dispositivo desconhecido.\rEntre em contato com o suporte técnico!"));
}

// The path is worked out anew on each call, so the station folder in force at that moment is the
// one used.
IniFile PortasEstacao()
{
    return IniFile(ArquivoPortasEstacao());
}

// Opens the port with clean buffers; `aviso` is what the station is told when the port is
// missing or busy now, or vanishes later.
bool AbrirPorta(SerialPort& porta, const QString& aviso)
{
    // The message is set before the open, so a device that vanishes right after it already has its
    // text.
    porta.setLostMessage(aviso);
    if (!porta.open()) {
        MostrarAdvertencia(aviso);
        return false;
    }
    // Bytes that arrived before the setup was complete must not be taken for the start of a frame.
    porta.clearBuffers();
    return true;
}

template <size_t N>
void AplicarBaud(SerialPort& porta, int baud, const std::array<int, N>& aceitos)
{
    // 56000 is in the scale's table but not in the readers', so a reader given 56000 keeps the
    // rate it had; so does either device given 0, the record's default.
    if (std::find(aceitos.begin(), aceitos.end(), baud) != aceitos.end())
        porta.setBaudRate(baud);
}

} // namespace

QString LeitorIndisponivel(const QString& porta)
{
    return QStringLiteral("Leitor Serial parametrizado \"") + porta
        + QStringLiteral("\" não existe ou está indisponível.");
}

void AplicarBaudBalanca(SerialPort& porta, int baud)
{
    AplicarBaud(porta, baud, BaudsBalanca);
}

void AplicarBaudLeitor(SerialPort& porta, int baud)
{
    AplicarBaud(porta, baud, BaudsLeitor);
}

// The values are positional here and in the reader's twin below: data bits, stop bits, parity,
// flow control, in the order TConfiguracaoSerial takes them.
TConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& p)
{
    return {p.BitsDados, p.BitsParada, p.Paridade, p.ControleFluxo};
}

TConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& p)
{
    return {p.BitsDadosLeitor, p.BitsParadaLeitor, p.ParidadeLeitor, p.ControleFluxoLeitor};
}

QString ArquivoPortasEstacao()
{
    return QDir(StationSettings::folder()).filePath(ArquivoPortas);
}

bool ConfigurarPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros)
{
    // Closing comes before any new value is set, because it stores the settings the open port has
    // been using; afterwards they would already be overwritten.
    FecharDispositivo(dispositivo);

    // The device's real class picks the branch. A null pointer fails both casts and ends at the
    // unknown-device warning with false.
    if (auto* porta = qobject_cast<SerialPort*>(dispositivo)) {
        if (parametros.Parametrizado) {
            porta->setPort(parametros.PortaComunicacao);
            AplicarBaudBalanca(*porta, parametros.BitsSegundos);
            AplicarSerial(*porta, ConfiguracaoSerialBalanca(parametros));
        } else {
            porta->loadSettings(PortasEstacao());
        }
        // A station without a row gets its stored settings but no open port.
        if (parametros.PortaComunicacao.isEmpty())
            return false;
        return AbrirPorta(*porta, PortaIndisponivel(parametros.PortaComunicacao));
    }

    if (auto* socket = qobject_cast<TcpClient*>(dispositivo)) {
        socket->closeConnection();
        socket->setHost(parametros.balancaIP);
        socket->setPort(quint16(parametros.balancaIpPorta));
        socket->setLostMessage(PortaIndisponivel(socket->address()));
        if (!socket->open()) {
            MostrarAdvertencia(QStringLiteral("Não foi possível abrir a porta de comunicação \"") + socket->address()
                               + QLatin1Char('\r') + socket->errorString());
        }
        return false;
    }

    DispositivoDesconhecido();
    return false;
}

bool ConfigurarPortaLeitor(QObject* dispositivo, PacketSplitter* pacote, const TParametrizacaoPeriferico& parametros)
{
    FecharDispositivo(dispositivo);
    auto* porta = qobject_cast<SerialPort*>(dispositivo);
    if (!porta) {
        DispositivoDesconhecido();
        return false;
    }

    // The name is kept apart from the record because a station without a row opens the port its
    // file names; the warning must quote the port that was really tried.
    QString nome = parametros.PortaComunicacaoLeitor;
    if (parametros.Parametrizado) {
        porta->setPort(nome);
        AplicarBaudLeitor(*porta, parametros.BitsSegundosLeitor);
        AplicarSerial(*porta, ConfiguracaoSerialLeitor(parametros));
    } else {
        porta->loadSettings(PortasEstacao());
        nome = porta->port();
    }

    // The splitter is optional. It gets its port and its packet marks before the port opens, so it
    // is ready for the first bytes.
    if (pacote) {
        pacote->setPort(porta);
        pacote->setStartString(parametros.StringInicioLeitor);
        pacote->setStopString(parametros.StringFimLeitor);
    }
    return AbrirPorta(*porta, LeitorIndisponivel(nome));
}

void FecharDispositivo(QObject* dispositivo)
{
    if (auto* porta = qobject_cast<SerialPort*>(dispositivo)) {
        // Only an open port is stored, so closing one that was never opened leaves the file's
        // entries as they are.
        if (!porta->connected())
            return;
        SalvarConfiguracaoPorta(porta, QString(), ArquivoPortas);
        porta->clearBuffers();
        porta->close();
    } else if (auto* socket = qobject_cast<TcpClient*>(dispositivo)) {
        if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->closeConnection();
    }
}

void SilenciaPortaLeitor(SerialPort& leitor)
{
    // The port stays open while muted: its bytes are still taken from the device, but not passed
    // on.
    leitor.setDiscardNull(true);
    leitor.setMuted(true);
}

void ReiniciaPortaLeitor(SerialPort& leitor)
{
    try {
        // Clearing comes before the unmuting, so that remains of the muted time are thrown away
        // instead of being delivered as a new packet.
        if (leitor.connected())
            leitor.clearBuffers();
        leitor.setDiscardNull(false);
        leitor.setMuted(false);
    } catch (...) {
        // Best effort: a reader that is gone reports itself through its lost-device message.
    }
}

void SalvarConfiguracaoPorta(QObject* dispositivo, const QString& pasta, const QString& arquivo)
{
    auto* porta = qobject_cast<SerialPort*>(dispositivo);
    if (!porta)
        return;
    // Trimming serves only the blank test: "  " means the station folder, while any other folder
    // is used exactly as given. The settings go under the port's component name, so several ports
    // can share one file.
    const QString destino = pasta.trimmed().isEmpty() ? StationSettings::folder() : pasta;
    IniFile ini(QDir(destino).filePath(arquivo));
    porta->storeSettings(ini);
}

bool PortaSerialExiste(const QString& porta)
{
    const QString dispositivo = CaminhoDispositivoPorta(porta);
    if (dispositivo.isEmpty())
        return false;
    // Qt opens serial devices for exclusive access, so a port in use fails here too. The trial
    // port is closed at once to leave the device free for the real one.
    QSerialPort teste;
    teste.setPortName(dispositivo);
    if (!teste.open(QIODevice::ReadWrite))
        return false;
    teste.close();
    return true;
}

bool VerificarConexaoBalancaIP(TcpClient* socket)
{
    // A missing socket is answered silently; only a connection that does not come up in time is
    // shown to the user.
    if (!socket)
        return false;
    if (socket->waitActive(EsperaConexaoIpMs))
        return true;
    MostrarAdvertencia(PortaIndisponivel(socket->address()));
    return false;
}

// Needs a non-null port. One that cannot be opened gives the same empty result as a silent one,
// without a warning, since a search tries many absent ports. After a successful open the port
// stays open on `nome`, so a search that succeeds leaves it ready for use.
void TestarPortaBalanca(SerialPort* porta, const QString& nome, QString& recebido)
{
    recebido.clear();
    porta->close();
    porta->setPort(nome);
    if (!porta->open())
        return;
    // A silent port costs at most about 31 x 4 = 124 ms of waiting. The first data to arrive ends
    // the test, even if it is only part of a frame.
    for (int i = 0; i < TentativasTeste; ++i) {
        const QByteArray dados = porta->waitAndRead(EsperaTesteMs, TamanhoLeituraTeste);
        if (!dados.isEmpty()) {
            // Latin-1 turns each byte into exactly one character, so no byte value is lost or
            // merged.
            recebido = QString::fromLatin1(dados);
            return;
        }
    }
}

void DetectarPortaBalanca(const TParametrizacaoPeriferico& parametros, SerialPort* porta)
{
    if (parametros.detectar_porta_serial != 1 || !porta)
        return;

    // The port's present name is tried first; if anything arrives there, the search ends and
    // nothing is stored. What the data says is not examined, only that some came.
    QString recebido;
    TestarPortaBalanca(porta, porta->port(), recebido);
    if (!recebido.isEmpty())
        return;

    // With the first try this makes up to 21 tests, so about 21 x 124 = 2604 ms of listening when
    // no port answers, plus the time the opens take.
    for (int n = 1; n <= UltimaPortaDetectada; ++n) {
        const QString nome = QStringLiteral("COM") + QString::number(n);
        TestarPortaBalanca(porta, nome, recebido);
        if (recebido.isEmpty())
            continue;
        // The record is written only on a change: an answer on COM3 with COM3 in the record stores
        // nothing, with COM1 it stores COM3.
        if (nome != parametros.PortaComunicacao)
            GravarPortaSerialBalanca(parametros, nome);
        return;
    }
    Messages().messageBox(nullptr,
                          QStringLiteral("Atenção! Balança não localizada! Verifique se a Balança está ligada e "
                                         "conectada na Estação de Trabalho!!"),
                          QStringLiteral("Aviso"), MsgIcon::Warning, MsgOk);
}

void GravarPortaSerialBalanca(const TParametrizacaoPeriferico& parametros, const QString& porta)
{
    // A blank name is ignored, so it cannot wipe the port already stored.
    if (porta.trimmed().isEmpty())
        return;
    db::Query q(QStringLiteral("data_base"));
    q.setSql(QStringList{
        QStringLiteral(" begin  "),
        QStringLiteral(
            "   zefra_pcp.pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, "),
        QStringLiteral(":p_porta);"),
        QStringLiteral(" end; "),
    });
    q.paramByName(QStringLiteral("p_id_parametro_balanca_item"))
        .setAsFloat(parametros.id_parametro_balanca_item.toDouble());
    q.paramByName(QStringLiteral("p_porta")).setAsString(porta);
    q.execSql();
}
