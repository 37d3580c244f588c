#pragma once

#include "platform/db/Database.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The generic, parametrised scale reader. It knows no scale model: the production screen
// copies the frame layout of the station's scale row into the public settings below before
// use. Two separate jobs: cutting fixed-length frames out of a TCP scale's byte stream
// (geraStringLeitura) and reading one frame into a weight and a stability flag
// (processarString). Bad frames never raise: they keep the previous reading.
//
// Numbers are converted with the format settings given at construction (the plug-in's own
// by default), read at each call, so a switch of the decimal separator takes effect at once.
class TBalanca {
public:
    explicit TBalanca(const db::FormatSettings& formatos = db::moduleSession().formats);

    // Frame layout and stability rules (all start at 0, empty or false).
    short PosicaoCaracterEstabilizacao = 0;  // 1-based position of the status character
    QString CaracterPesoEstavel;             // status character of a stable weight
    short PosicaoInicioPeso = 0;             // 1-based start of the weight field
    short TamanhoPeso = 0;                   // length of the weight field
    short CasasDecimaisPeso = 0;             // implied decimals of the weight field
    short UtilizaEstabilizacaoBalanca = 0;   // 1 = status character; 0 = equal consecutive readings
    short QuantidadeVerificacoesPeso = 0;    // equal consecutive readings needed for stability
    bool StringProcessada = false;           // the last frame produced a new reading
    bool UtilizaProtocoloPrt1 = false;       // on-demand protocol: every reading is stable
    short ProtocoloCapturaPeso = 0;          // 2 = bracketed frames, three equal ones confirm
    int CaracterInicioString = 0;            // code of the character that starts a stream frame
    QDateTime UltimaLeituraBalanca;          // time of the last data received (set by the caller)
    short TamanhoBuffer = 0;                 // frame length; 0 = not fixed (25 when cutting a stream)
    short FormaEnvioPeso = 0;                // 1 = frames carry a weighing-sequence number
    short PosicaoInicioIndicadorPesagem = 0; // 1-based start of the weighing-sequence number
    short TamanhoIndicadorPesagem = 0;       // its length, recomputed from each frame

    double Peso() const { return FPeso; }
    bool PesoEstavel() const { return FPesoEstavel; }

    // Reads one frame (a serial packet or a frame cut from the TCP stream).
    void processarString(const QString& stringBalanca);

    // Appends a chunk of the TCP stream and hands out the next complete frame in `frame`: the
    // TamanhoBuffer (or 25) characters after the start character. An empty frame when the
    // buffered text holds no complete one; `frame` is left untouched while fewer characters
    // than a frame are buffered. The buffer keeps at most its last 200 characters.
    void geraStringLeitura(const QString& str, QString& frame);

    // The stream text not yet handed out.
    const QString& bufferSerial() const { return FStringSerial; }

private:
    QString LeCaracterEstabilizacao(const QString& frame) const;
    double FatorCasasDecimais() const;
    std::optional<double> LePesoPosicional(const QString& frame) const;
    double LeSequenciaPesagem(const QString& frame);
    std::optional<double> LePesoProtocolo2(const QString& frame);
    bool FormaProtocolo2Valida(const QString& frame) const;

    const db::FormatSettings& formatos;

    double FPeso = 0;
    bool FPesoEstavel = false;
    double FPesoAnterior = 0;
    bool FPesoEstavelAnterior = false;
    int QuantidadeVezesPesoVerificado = 0;
    double FPesoAnteriorChecagem = 0;
    int QuantidadeChecagemPeso = 0;
    double vSeqPesagemAnterior = 0;
    QString FStringSerial;
};
