// links: zefra_devices
//
// The parsers must never be what slows a station: at 115200 baud a line carries at most 11520
// characters a second, about 440 scale frames of 26 characters or 770 reader codes of 15. The
// goal is a hundred times that (44 000 frames and 77 000 packets a second).

#include "devices/BalancaGenerica.h" // tests/devices
#include "devices/PacketSplitter.h"

#include <benchmark/benchmark.h>

namespace {

// The tests' generic scale, stable after three equal readings.
void Posicional(TBalanca& b)
{
    LayoutPosicional(b);
    b.UtilizaEstabilizacaoBalanca = 0;
    b.QuantidadeVerificacoesPeso = 3;
}

void BM_TBalanca_ProcessarStringPosicional(benchmark::State& state)
{
    db::FormatSettings formatos;
    TBalanca b(formatos);
    Posicional(b);
    const QString frames[] = {QStringLiteral("S 0012.50 kg\r\n"), QStringLiteral("M 0012.55 kg\r\n")};
    size_t i = 0;
    for (auto _ : state) {
        b.processarString(frames[(i++ >> 2) & 1]);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TBalanca_ProcessarStringPosicional);

void BM_TBalanca_ProcessarStringProtocolo2(benchmark::State& state)
{
    db::FormatSettings formatos;
    formatos.decimalSeparator = QLatin1Char('.');
    TBalanca b(formatos);
    b.ProtocoloCapturaPeso = 2;
    b.UtilizaEstabilizacaoBalanca = 1;
    const QString frame = QStringLiteral("[U0012.50]\r\n");
    for (auto _ : state) {
        b.processarString(frame);
        benchmark::DoNotOptimize(b.Peso());
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TBalanca_ProcessarStringProtocolo2);

// A TCP scale's stream arriving in reads of 13 characters, half a frame each, cut and parsed.
void BM_TBalanca_CortaEProcessaFluxo(benchmark::State& state)
{
    db::FormatSettings formatos;
    TBalanca b(formatos);
    Posicional(b);
    b.CaracterInicioString = 2;
    const QString quadro = QStringLiteral("\x02S 0012.50 kg ..........\r\n"); // 1 + 25 characters
    const QString leituras[] = {quadro.left(13), quadro.mid(13)};
    int64_t frames = 0;
    size_t i = 0;
    for (auto _ : state) {
        QString frame;
        b.geraStringLeitura(leituras[i++ & 1], frame);
        if (!frame.isEmpty()) {
            b.processarString(frame);
            ++frames;
        }
    }
    state.counters["frames/s"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TBalanca_CortaEProcessaFluxo);

// Reader codes of 13 digits and CR LF, arriving in reads of 64 bytes across packet borders.
void BM_PacketSplitter_Leitor(benchmark::State& state)
{
    PacketSplitter s;
    s.setStopString(QStringLiteral("\r\n"));
    int64_t packets = 0;
    QObject::connect(&s, &PacketSplitter::packet, [&](const QString&) { ++packets; });
    QByteArray stream;
    while (stream.size() < 64 * 15)
        stream += "7891234567890\r\n";
    size_t at = 0;
    for (auto _ : state) {
        s.feed(stream.mid(qsizetype(at), 64));
        at = (at + 64) % size_t(stream.size());
    }
    state.counters["packets/s"] = benchmark::Counter(double(packets), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PacketSplitter_Leitor);

} // namespace

BENCHMARK_MAIN();
