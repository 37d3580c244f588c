// Bytes as a scale sends them, through the frame reader in every mode a station can set: serial
// packets read one by one, or a TCP stream cut into frames first; positional fields with a
// status character or with equal consecutive readings, the on-demand protocol, bracketed
// frames, weighing-sequence numbers; either decimal separator.
//
// Settings line: TamanhoBuffer PosicaoInicioPeso TamanhoPeso CasasDecimaisPeso
//   PosicaoCaracterEstabilizacao UtilizaEstabilizacaoBalanca QuantidadeVerificacoesPeso
//   UtilizaProtocoloPrt1 ProtocoloCapturaPeso CaracterInicioString FormaEnvioPeso
//   PosicaoInicioIndicadorPesagem channel(0 serial, 1 TCP) chunk-size decimal(0 ",", 1 ".")
//   stable-character-code

#include "FuzzInput.h"

#include "devices/U_RotinaBalanca.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace {

constexpr int MinShort = std::numeric_limits<short>::min();
constexpr int MaxShort = std::numeric_limits<short>::max();

short Short(const fuzz::Input& in, size_t i)
{
    return short(in.number(i, MinShort, MaxShort));
}

void CheckReading(const TBalanca& balanca)
{
    // A weight that is not a number would pass every limit check of the weighing screen.
    FUZZ_CHECK(std::isfinite(balanca.Peso()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Input in(data, size);
    db::FormatSettings formatos;
    if (in.number(14, 0, 1) == 1) {
        formatos.decimalSeparator = QLatin1Char('.');
        formatos.thousandSeparator = QLatin1Char(',');
    }
    TBalanca balanca(formatos);
    balanca.TamanhoBuffer = Short(in, 0);
    balanca.PosicaoInicioPeso = Short(in, 1);
    balanca.TamanhoPeso = Short(in, 2);
    balanca.CasasDecimaisPeso = short(in.number(3, 0, 6)); // a station sets 0 to 6 decimals
    balanca.PosicaoCaracterEstabilizacao = Short(in, 4);
    balanca.UtilizaEstabilizacaoBalanca = Short(in, 5);
    balanca.QuantidadeVerificacoesPeso = Short(in, 6);
    balanca.UtilizaProtocoloPrt1 = in.number(7, 0, 1) == 1;
    balanca.ProtocoloCapturaPeso = Short(in, 8);
    balanca.CaracterInicioString = in.number(9, 0, 255);
    balanca.FormaEnvioPeso = Short(in, 10);
    balanca.PosicaoInicioIndicadorPesagem = Short(in, 11);
    const bool tcp = in.number(12, 0, 1) == 1;
    const int chunk = in.number(13, 0, 4096);
    balanca.CaracterPesoEstavel = QString(QChar(char16_t(in.number(15, 0, 255))));

    const int tamanhoQuadro = balanca.TamanhoBuffer > 0 ? balanca.TamanhoBuffer : 25;
    for (const QByteArray& pedaco : in.chunks(chunk)) {
        const QString texto = QString::fromLatin1(pedaco);
        if (!tcp) {
            balanca.processarString(texto);
            CheckReading(balanca);
            continue;
        }
        QString quadro;
        balanca.geraStringLeitura(texto, quadro);
        FUZZ_CHECK(quadro.isEmpty() || quadro.size() == tamanhoQuadro);
        FUZZ_CHECK(balanca.bufferSerial().size() < tamanhoQuadro || balanca.bufferSerial().size() <= 200);
        if (!quadro.isEmpty()) {
            balanca.processarString(quadro);
            CheckReading(balanca);
        }
    }
    return 0;
}
