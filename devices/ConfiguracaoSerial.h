#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class SerialPort;

enum TParidadePeriferico : std::uint8_t { ppNenhum, ppPar, ppImpar, ppMarca, ppEspaco };
enum TControleFluxo : std::uint8_t { cfNenhum, cfHardware, cfSoftware };

// A serial device's line settings as the station's rows keep them (the scale's, a reader's),
// and the one mapping of each onto a port.
struct TConfiguracaoSerial {
    int BitsDados = 0;     // 5 to 8; another count leaves the port's
    double BitsParada = 0; // exactly 1 is one, exactly 1.5 one and a half, anything else two
    TParidadePeriferico Paridade = ppNenhum;
    TControleFluxo ControleFluxo = cfNenhum;
};

void AplicarSerial(SerialPort& porta, const TConfiguracaoSerial& configuracao);

// The rows' texts: parity "Nenhum", "Par", "Ímpar", "Marca", any other text space parity; flow
// control "Nenhum", "Hardware", "Software", any other text none of them. The station loader
// reads them in any case, the pallet screen's reader row as written.
TParidadePeriferico ParidadeDoTexto(const QString& texto, Qt::CaseSensitivity caixa = Qt::CaseInsensitive);
std::optional<TControleFluxo> ControleFluxoDoTexto(const QString& texto,
                                                   Qt::CaseSensitivity caixa = Qt::CaseInsensitive);
