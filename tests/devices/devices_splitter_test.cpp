/*
 * Feeds chunks of bytes straight into a PacketSplitter, without a port, and compares the packets
 * it emits. A table of cases run by one parameterized test covers start and stop strings, sizes
 * and the buffer limit; separate tests cover clear() and a handler that deletes the splitter.
 * Passing the chunks by hand fixes exactly where the stream is cut.
 */
#include "devices/PacketSplitter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

// GoogleTest builds test names from this, so each nome must be unique and hold only letters,
// digits and underscores.
const auto NomeDoCaso = [](const auto& info) { return std::string(info.param.nome); };

struct Divisao {
    const char* nome;
    QString inicio;
    QString fim;
    int tamanho;
    bool incluir;
    std::vector<QByteArray> pedacos;
    QStringList pacotes;
};

// GoogleTest finds this overload by argument type and prints the name instead of the raw bytes of
// the struct.
void PrintTo(const Divisao& d, std::ostream* os)
{
    *os << d.nome;
}

class Splitting : public ::testing::TestWithParam<Divisao> { };

TEST_P(Splitting, CutsTheStreamIntoPackets)
{
    const Divisao& d = GetParam();
    PacketSplitter s;
    s.setStartString(d.inicio);
    s.setStopString(d.fim);
    s.setSize(d.tamanho);
    s.setIncludeStrings(d.incluir);
    // Small enough for the runaway case to exceed: its second chunk would bring 20 characters
    // together without a stop string.
    s.setMaxBufferSize(16);
    QStringList vistos;
    QObject::connect(&s, &PacketSplitter::packet, [&](const QString& p) { vistos << p; });
    for (const QByteArray& p : d.pedacos)
        s.feed(p);
    EXPECT_EQ(vistos, d.pacotes);
}

// In the size-or-stop case 12 ends at the stop, 3456 fills the size and 78 ends at the next stop.
// With a fixed size the leftover 9 is held back.
INSTANTIATE_TEST_SUITE_P(
    PacketSplitter, Splitting,
    ::testing::Values(
        Divisao{"reader_code_split_across_reads",
                "",
                "\r\n",
                0,
                false,
                {"789123", "4\r\n12", "3\r", "\n"},
                {"7891234", "123"}},
        Divisao{"noise_before_the_start_is_dropped_and_strings_kept",
                "\x02",
                "\x03",
                0,
                true,
                {"xx\x02 12.5\x03yy\x02", " 7\x03"},
                {"\x02 12.5\x03", "\x02 7\x03"}},
        Divisao{"start_string_cut_by_the_chunking", "<<", ">>", 0, false, {"noise<", "<abc>", ">"}, {"abc"}},
        Divisao{"fixed_size_packets", "", "", 4, false, {"123456789"}, {"1234", "5678"}},
        Divisao{"size_or_stop_whichever_first", "", "\r", 4, false, {"12\r345678\r"}, {"12", "3456", "78"}},
        Divisao{"without_stop_and_size_each_chunk_is_a_packet", "", "", 0, false, {"ab", "cd"}, {"ab", "cd"}},
        Divisao{"runaway_packet_is_dropped_at_the_buffer_limit",
                "",
                "\r\n",
                0,
                false,
                {"0123456789", "0123456789", "ab\r\n"},
                {"ab"}},
        Divisao{"bytes_are_latin1_characters",
                "",
                "\r\n",
                0,
                false,
                {QByteArray("\xC7\xE3o\r\n")},
                {QStringLiteral("Ção")}}),
    NomeDoCaso);

TEST(PacketSplitterState, ClearDropsThePartialPacket)
{
    PacketSplitter s;
    s.setStartString("\x02");
    s.setStopString("\x03");
    QStringList vistos;
    QObject::connect(&s, &PacketSplitter::packet, [&](const QString& p) { vistos << p; });
    s.feed("\x02"
           "12");
    // Also forgets that a start was seen: 34 has no start of its own and is lost, leaving 56.
    s.clear();
    s.feed("34\x03\x02"
           "56\x03");
    EXPECT_EQ(vistos, QStringList{"56"});
}

// The screen may close and destroy its splitter from inside the packet handler.
TEST(PacketSplitterState, SurvivesBeingDestroyedByItsHandler)
{
    auto* s = new PacketSplitter;
    s->setStopString("\r\n");
    int n = 0;
    QObject::connect(s, &PacketSplitter::packet, [&] {
        ++n;
        // Runs in the middle of feed(), with b still unsent, so feed() must not touch its members
        // after the signal returns.
        delete s;
    });
    s->feed("a\r\nb\r\n");
    EXPECT_EQ(n, 1);
}

} // namespace
