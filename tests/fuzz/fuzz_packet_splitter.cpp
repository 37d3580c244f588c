// Bytes as a serial reader or scale sends them, in chunks, through the packet splitter with
// the start and stop strings, size and buffer bound a station can set, while the packet handler
// mutes the port or clears it as the screens do.
//
// Settings line: size include-strings(0/1) max-buffer chunk-size handler-action(0 none, 1 mute
// and restart, 2 clear buffers) every-nth-packet start-length stop-length
// The start and stop strings are taken from the front of the payload (start-length, then
// stop-length bytes); the rest is the data received.

#include "FuzzInput.h"

#include "devices/PacketSplitter.h"
#include "devices/SerialPort.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Input in(data, size);
    const int tamanho = in.number(0, -1, 4096);
    const bool incluiStrings = in.number(1, 0, 1) == 1;
    const int limite = in.number(2, 1, 4096);
    const int pedaco = in.number(3, 0, 4096);
    const int acao = in.number(4, 0, 2);
    const int cada = in.number(5, 1, 1000);
    const QByteArray inicio = in.payload.left(in.number(6, 0, 8));
    in.payload.remove(0, inicio.size());
    const QByteArray fim = in.payload.left(in.number(7, 0, 8));
    in.payload.remove(0, fim.size());

    SerialPort porta(QStringLiteral("ComPortLeitor"));
    PacketSplitter splitter;
    splitter.setPort(&porta);
    splitter.setStartString(QString::fromLatin1(inicio));
    splitter.setStopString(QString::fromLatin1(fim));
    splitter.setSize(tamanho);
    splitter.setIncludeStrings(incluiStrings);
    splitter.setMaxBufferSize(limite);

    qsizetype recebidos = 0;
    int pacotes = 0;
    QObject::connect(&splitter, &PacketSplitter::packet, [&](const QString& pacote) {
        ++pacotes;
        // A packet is cut from what was received: never longer than all of it with its strings.
        FUZZ_CHECK(pacote.size() <= recebidos + inicio.size() + fim.size());
        if (tamanho > 0) {
            const qsizetype corpo = tamanho + (incluiStrings ? inicio.size() + fim.size() : 0);
            FUZZ_CHECK(pacote.size() <= corpo);
        }
        if (pacotes % cada != 0)
            return;
        if (acao == 1)
            porta.setMuted(true);
        else if (acao == 2)
            porta.clearBuffers();
    });

    for (const QByteArray& dados : in.chunks(pedaco)) {
        recebidos += dados.size();
        splitter.feed(dados);
        if (porta.muted()) {
            porta.clearBuffers();
            porta.setMuted(false);
        }
    }
    return 0;
}
