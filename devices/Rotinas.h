#pragma once

#include "devices/ConfiguracaoSerial.h"
#include "devices/RotinasTexto.h"

#include <QString>
#include <QVariant>

#include <cstdint>

class QObject;
class PacketSplitter;
class SerialPort;
class TcpClient;

// Station peripherals: the record of one workstation's scale, barcode readers, pH reader,
// carcass-classification equipment and label printer ports, its loaders, and the routines that
// put it into a screen's serial port or TCP socket and open it.

// One station's settings, copied by value between the loader, the screens and the port
// routines. Fields marked "carried" are loaded and handed on; nothing here depends on them.
struct TParametrizacaoPeriferico {
    bool Parametrizado = false;           // the station has a row
    bool ArmazenaBuffer = false;          // carried
    QString Balanca;                      // scale model name, upper case
    QString TipoRotinaBalanca;            // "G" = generic frame reader (TBalanca); else by model
    QString PortaComunicacao;             // scale serial port ("COM1" ...), upper case
    int TempoEspera = 0;                  // ms to wait before a serial scale frame is parsed
    QString CaracterEstab;                // status character of a stable weight
    QString CaracterOsc;                  // status character of an oscillating weight
    QString MascaraStringPeso;            // carried
    int UtilizaEstabilizacaoBalanca = 1;  // 1 = status character; 0 = equal readings
    int UtilizaEstabilizacaoBalancao = 1; // carried
    int TamanhoBuffer = 0;                // frame length; 0 = not fixed
    int TamanhoString = 0;                // weight field length
    int NumeroDecimais = 0;               // implied decimals of the weight
    int CaracterInicio = 0;               // code of the frame's start character; 0 = none
    int CaracterFim = 0;                  // code of the frame's end character; 0 = none
    int PosicoesInicioPeso = 0;           // 1-based start of the weight field
    int PosicoesInicioEstab = 0;          // 1-based position of the status character
    int QuantidadeVerificacaoPeso = 0;    // equal readings that make a weight stable
    double VariacaoVerificacaoPeso = 0;   // carried (a whole number)
    int BitsSegundos = 0;                 // scale baud rate
    int BitsDados = 0;
    double BitsParada = 0; // 1, 1.5, 2
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
    int IntervaloPeso = 0; // carried

    QString PortaComunicacaoLeitor; // first barcode reader, upper case
    QString TipoLeitor;             // "S" = serial reader
    QString StringInicioLeitor;
    QString StringFimLeitor;
    int BitsSegundosLeitor = 0;
    int BitsDadosLeitor = 0;
    double BitsParadaLeitor = 0;
    TParidadePeriferico ParidadeLeitor = ppNenhum;
    TControleFluxo ControleFluxoLeitor = cfNenhum;
    int EnviarFeedBackLeitorSerial = 0; // carried

    int FormaEnvioPeso = 0; // 1 = frames carry a weighing-sequence number
    int PosicaoInicioIndicadorPesagem = 0;
    int TamanhoIndicadorPesagem = 0;

    int AtivaLeitor2 = 0; // second reader, carried
    QString PortaComunicacaoLeitor2;
    QString TipoLeitor2;
    QString StringInicioLeitor2;
    QString StringFimLeitor2;
    int BitsSegundosLeitor2 = 0;
    int BitsDadosLeitor2 = 0;
    double BitsParadaLeitor2 = 0;
    TParidadePeriferico ParidadeLeitor2 = ppNenhum;
    TControleFluxo ControleFluxoLeitor2 = cfNenhum;
    int EnviarFeedBackLeitorSerial2 = 0;

    QString PortaComunicacaoLeitorPH; // pH reader, carried
    QString TipoLeitorPH;
    int BitsSegundosLeitorPH = 0;
    int BitsDadosLeitorPH = 0;
    double BitsParadaLeitorPH = 0;
    TParidadePeriferico ParidadeLeitorPH = ppNenhum;
    TControleFluxo ControleFluxoLeitorPH = cfNenhum;
    int TerminalPossuiLeitorPH = 0;
    QString StringInicioLeitorPH;
    QString StringFimLeitorPH;
    int TamanhoMedicaoPH = 0;
    int PosicaoInicioMedicaoPH = 0;
    int NumeroDecimaisMedicaoPH = 0;

    bool UsaSpoolImpressaoEtiqueta = false; // carried
    int TerminalSemPortaSerial = 0;         // non-zero: the station has no scale port
    int utilizaRFID = 0;                    // carried

    bool EquipClasConfirmacaoAuto = false; // classification equipment, carried
    QString EquipClasCarcIniStr;
    QString EquipClasCarcFimStr;
    QString EquipClasPortaComunicacao;
    int EquipClasBitsSegundos = 0;
    int EquipClasBitsDados = 0;
    double EquipClasBitsParada = 0;
    TParidadePeriferico EquipClasParidade = ppNenhum;
    TControleFluxo EquipClasControleFluxo = cfNenhum;
    short PosicaoInicialToucinho = 0;
    short TamanhoToucinho = 0;
    short PosicaoInicialLombo = 0;
    short TamanhoLombo = 0;
    short PosicaoCarneMagra = 0;
    short TamanhoCarneMagra = 0;

    short ComandoLeituraPrix = 0;   // code of the character that asks for a weight
    short protocoloBalancaPrix = 0; // 1 = on-demand capture
    short trocarProdBalancaZerada = 0;
    short protocoloCapturaPeso = 0; // 2 = bracketed frames
    QString portaImpressora1;
    QString portaImpressora2;   // carried
    QString balancaComunicacao; // "S" serial, "I" TCP
    QString balancaIP;
    int balancaIpPorta = 0;          // TCP port (up to 65535)
    short terminalDIF = 0;           // carried
    short detectar_porta_serial = 0; // 1 = find the scale's serial port
    QVariant id_parametro_balanca_item = 0.0;
    QVariant id_parametro_balanca = 0.0;

    bool operator==(const TParametrizacaoPeriferico&) const = default;
};

// Loads company `empresa`'s record of the station `estacao` (NomeEstacao()) for scale row
// `item`, or its default scale row when `item` is 0. No row is no error: the record comes back
// reset with Parametrizado false. Database errors propagate.
void CarregarParametrizacaoPeriferico(int empresa, const QString& estacao, int item,
                                      TParametrizacaoPeriferico& parametros);
void CarregarParametrizacaoPerifericoPadrao(int empresa, const QString& estacao, TParametrizacaoPeriferico& parametros);

// Sets up and opens a scale device: a SerialPort (true when it opened) or a TcpClient (the
// connection completes later: always false; check it with VerificarConexaoBalancaIP). Problems
// are shown in a warning box.
bool ConfigurarPortaBalanca(QObject* dispositivo, const TParametrizacaoPeriferico& parametros);
// Sets up and opens a barcode reader port with its packet splitter; true when opened.
bool ConfigurarPortaLeitor(QObject* porta, PacketSplitter* pacote, const TParametrizacaoPeriferico& parametros);
// What a station is told when its serial barcode reader on `porta` is missing or vanishes.
QString LeitorIndisponivel(const QString& porta);
// Closes a serial port, storing its settings in the port file first, or a TCP client.
void FecharDispositivo(QObject* dispositivo);
// A barcode reader muted while one of its packets is handled: whatever it sends meanwhile is
// dropped. Afterwards it listens again with its buffers cleared, as far as it can: a reader that
// is gone reports itself through its lost-device message.
void SilenciaPortaLeitor(SerialPort& leitor);
void ReiniciaPortaLeitor(SerialPort& leitor);
// Stores a serial port's settings in `pasta` + `arquivo`; a blank folder is the station folder.
// Failures are ignored.
void SalvarConfiguracaoPorta(QObject* porta, const QString& pasta, const QString& arquivo);
// True when the port can be opened now: an absent or busy port is false.
bool PortaSerialExiste(const QString& porta);
// Waits up to 600 ms (no other handler runs meanwhile) for the scale's connection.
bool VerificarConexaoBalancaIP(TcpClient* socket);
// Finds the serial port on which the scale talks, when the station asks for it, and stores a
// port found elsewhere than the record says.
void DetectarPortaBalanca(const TParametrizacaoPeriferico& parametros, SerialPort* porta);
// Opens the port on `nome` and waits briefly for data; `recebido` is empty when none came.
void TestarPortaBalanca(SerialPort* porta, const QString& nome, QString& recebido);
void GravarPortaSerialBalanca(const TParametrizacaoPeriferico& parametros, const QString& porta);
// The station's one port file, PORT.INI in the station folder (StationSettings::folder): the
// label printer port of graphics uploads on its first line, then the serial settings of the
// readers and scales by component name and the pallet screen's printer port.
QString ArquivoPortasEstacao();

// The scale's and the readers' baud tables: a rate outside the table leaves the port's own.
void AplicarBaudBalanca(SerialPort& porta, int baud);
void AplicarBaudLeitor(SerialPort& porta, int baud);
// The record's line settings of the scale and of the first reader.
TConfiguracaoSerial ConfiguracaoSerialBalanca(const TParametrizacaoPeriferico& parametros);
TConfiguracaoSerial ConfiguracaoSerialLeitor(const TParametrizacaoPeriferico& parametros);
