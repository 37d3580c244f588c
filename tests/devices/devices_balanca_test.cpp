/*
 * Checks two stages of reading a scale: turning a complete frame into a weight with its stability,
 * and cutting frames out of a stream that arrives in arbitrary chunks. Both are driven by tables,
 * where a case sets up a new TBalanca and then feeds it several inputs in order. The scale carries
 * state from one input to the next (last weight, count of equal readings, unread characters), so
 * the steps of a case can't be reordered or run alone. The two stages are tested apart: the frame
 * cases call processarString directly and never go through the stream buffer.
 */
#include "BalancaGenerica.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// Supplies the part of the test name after the slash. GoogleTest accepts only letters, digits and
// underscores there, and no duplicates within a suite, which limits what nome may hold. The
// parameter is generic so that both tables can use it.
const auto NomeDoCaso = [](const auto& info) { return std::string(info.param.nome); };

// One frame and the state the scale must show after it, which is not always what the frame itself
// says: a refused frame repeats the weight before it.
struct Passo {
    QString frame;
    double peso;
    // With the bracketed protocol this can change before the weight does: the first "[5.0]" gives
    // weight 0, stable, not processed.
    bool estavel;
    // False for a refused frame, and also for a good bracketed frame that still waits for its
    // repeats.
    bool processada;
};

struct Caso {
    const char* nome;
    QChar separador;
    // Runs once on the new scale, before the first frame. What it leaves alone keeps the defaults
    // of TBalanca.
    std::function<void(TBalanca&)> ajuste;
    std::vector<Passo> passos;
};

// GoogleTest finds this through the namespace of Caso, so it has to stay beside the type. Without
// it a failure would print the raw bytes of the case.
void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

class FrameReading : public ::testing::TestWithParam<Caso> { };

TEST_P(FrameReading, ReadsEachFrameIntoWeightAndStability)
{
    const Caso& c = GetParam();
    db::FormatSettings formatos;
    formatos.decimalSeparator = c.separador;
    // The separator is set before the scale is built, and formatos outlives b, so the case holds
    // whether the scale copies the settings or refers to them.
    TBalanca b(formatos);
    c.ajuste(b);
    // One scale takes all the frames of the case; a new one per frame would lose the previous
    // reading and the count of equal ones.
    for (size_t i = 0; i < c.passos.size(); ++i) {
        const Passo& p = c.passos[i];
        b.processarString(p.frame);
        // Labels the three checks below with the frame's index and text, since many steps of a
        // case expect the same values.
        SCOPED_TRACE(testing::Message() << "frame " << i << " \"" << p.frame.toStdString() << "\"");
        EXPECT_DOUBLE_EQ(b.Peso(), p.peso);
        EXPECT_EQ(b.PesoEstavel(), p.estavel);
        EXPECT_EQ(b.StringProcessada, p.processada);
    }
}

const QChar Virgula(u',');
const QChar Ponto(u'.');

// With 2 implied decimals the field "0012.50" is 1250 hundredths, 12.5, whatever its separator.
// With none, "0010.5" under the comma separator reads 105. Counting equal readings takes one
// reading plus the set number of repeats: with 3, the fourth equal frame is the first stable one.
// Rejected frames neither add to that count nor restart it: with 2, the good frames after the two
// bad ones are repeats one and two, so the second is stable. In the bracketed cases "[U12.5]" and
// "[12.5]" carry the same weight, and the U only makes it unstable.
INSTANTIATE_TEST_SUITE_P(
    TBalanca, FrameReading,
    ::testing::Values(
        Caso{"status_character_decides_stability", Virgula, LayoutPosicional,
             {{"S 0012.50", 12.5, true, true}, {"M 0012.60", 12.6, false, true}, {"S 0000.00", 0, true, true}}},
        Caso{"comma_field_with_implied_decimals", Virgula, LayoutPosicional,
             {{"S  012,50", 12.5, true, true}, {"S 0012,50", 12.5, true, true}}},
        Caso{"implied_decimals_do_not_depend_on_the_separator", Ponto, LayoutPosicional,
             {{"S 0012,50", 12.5, true, true}, {"S 0012.50", 12.5, true, true}}},
        Caso{"second_point_converts_only_under_point_separator", Ponto,
             [](TBalanca& b) { LayoutPosicional(b); b.CasasDecimaisPeso = 0; b.TamanhoPeso = 6; },
             {{"S 12.3.4", 123.4, true, true}}},
        Caso{"second_point_is_rejected_under_comma_separator", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.CasasDecimaisPeso = 0; b.TamanhoPeso = 6; },
             {{"S 0010.5", 105, true, true}, {"M 12.3.4", 105, true, false}}},
        Caso{"stray_characters_and_negatives_keep_the_previous_reading", Virgula, LayoutPosicional,
             {{"M 0012.50", 12.5, false, true},
              {"S 0012A40", 12.5, false, false},
              {"S -012.50", 12.5, false, false},
              {"S        ", 12.5, false, false}}},
        Caso{"carriage_return_and_line_feed_are_not_part_of_the_layout", Virgula, LayoutPosicional,
             {{"\r\nS 0007.25\r\n", 7.25, true, true}}},
        Caso{"frame_shorter_than_buffer_keeps_previous_reading", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.TamanhoBuffer = 9; },
             {{"S 0012.50", 12.5, true, true}, {"M 0013.5", 12.5, true, false}}},
        Caso{"frame_longer_than_buffer_is_cut", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.TamanhoBuffer = 9; },
             {{"S 0012.50999", 12.5, true, true}}},
        Caso{"equal_readings_stable_from_the_fourth", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 3; },
             {{"M 0012.50", 12.5, false, true},
              {"M 0012.50", 12.5, false, true},
              {"M 0012.50", 12.5, false, true},
              {"M 0012.50", 12.5, true, true},
              {"M 0012.50", 12.5, true, true},
              {"M 0012.55", 12.55, false, true}}},
        // A rejected frame is no reading: it must not confirm the weight before it.
        Caso{"rejected_frames_do_not_count_as_equal_readings", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.UtilizaEstabilizacaoBalanca = 0; b.QuantidadeVerificacoesPeso = 2; },
             {{"M 0012.50", 12.5, false, true},
              {"M 00#2.50", 12.5, false, false},
              {"M 00#2.50", 12.5, false, false},
              {"M 0012.50", 12.5, false, true},
              {"M 0012.50", 12.5, true, true}}},
        Caso{"no_verification_count_is_never_stable", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.UtilizaEstabilizacaoBalanca = 0; },
             {{"S 0012.50", 12.5, false, true}, {"S 0012.50", 12.5, false, true}}},
        Caso{"on_demand_protocol_is_always_stable", Virgula,
             [](TBalanca& b) { LayoutPosicional(b); b.UtilizaEstabilizacaoBalanca = 0; b.UtilizaProtocoloPrt1 = true; },
             {{"M 0012.50", 12.5, true, true}}},
        Caso{"weighing_sequence_reports_stable_zero_then_the_weight", Virgula,
             [](TBalanca& b) {
                 // In this mode a change of the indicator, here the leading 17 or 18, starts a new
                 // weighing and is answered with a stable zero; the weight follows on the next
                 // frame. From 12.50 to 12.60 the indicator stays 17, so no zero comes between
                 // them.
                 b.FormaEnvioPeso = 1;
                 b.PosicaoInicioIndicadorPesagem = 1;
                 b.TamanhoPeso = 7;
                 b.CasasDecimaisPeso = 2;
                 b.QuantidadeVerificacoesPeso = 1;
                 b.UtilizaEstabilizacaoBalanca = 1;
             },
             {{"17 0012.50", 0, true, true},
              {"17 0012.50", 12.5, true, true},
              {"17 0012.60", 12.6, true, true},
              {"18 0003.00", 0, true, true},
              {"18 0003.00", 3, true, true}}},
        // The weight of the weighing before must not come back for the new one.
        Caso{"unreadable_frame_after_a_new_weighing_keeps_its_zero", Virgula,
             [](TBalanca& b) {
                 b.FormaEnvioPeso = 1;
                 b.PosicaoInicioIndicadorPesagem = 1;
                 b.TamanhoPeso = 7;
                 b.CasasDecimaisPeso = 2;
                 // "18 0003.00" is exactly 10 characters. That makes "18 0003." fail for its
                 // length and "18 00#3.00" for its stray character, and both must keep the zero of
                 // weighing 18 instead of the 12.5 of weighing 17.
                 b.TamanhoBuffer = 10;
                 b.QuantidadeVerificacoesPeso = 1;
                 b.UtilizaEstabilizacaoBalanca = 1;
             },
             {{"17 0012.50", 0, true, true},
              {"17 0012.50", 12.5, true, true},
              {"18 0003.00", 0, true, true},
              {"18 0003.", 0, true, false},
              {"18 00#3.00", 0, true, false}}},
        Caso{"bracketed_protocol_needs_three_equal_frames", Ponto,
             [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
             {{"[U12.5]", 0, false, false},
              {"[U12.5]", 0, false, false},
              {"[U12.5]", 12.5, false, true},
              {"[12.5]", 12.5, true, true},
              {"[7.25]\r\n", 12.5, true, false}}},
        Caso{"bracketed_protocol_under_comma_separator", Virgula,
             [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
             {{"[-1.5]", 0, true, false}, {"[-1.5]", 0, true, false}, {"[-1.5]", -1.5, true, true}}},
        Caso{"bracketed_protocol_rejects_malformed_frames", Ponto,
             [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
             {{"[5.0]", 0, true, false},
              {"[5.0]", 0, true, false},
              {"[5.0]", 5, true, true},
              {"[[5.0]", 5, true, false},
              {"[5.0.0]", 5, true, false},
              {"[5U.0]", 5, true, false},
              {"[U5.0U]", 5, true, false},
              {"[5,0]", 5, true, false}}},
        Caso{"bracketed_protocol_takes_no_infinity_for_a_weight", Virgula,
             [](TBalanca& b) { b.ProtocoloCapturaPeso = 2; b.UtilizaEstabilizacaoBalanca = 1; },
             {{"[5.0]", 0, true, false},
              {"[5.0]", 0, true, false},
              {"[5.0]", 5, true, true},
              {"[inf]", 5, true, false},
              {"[-inf]", 5, true, false},
              {"[inf]", 5, true, false}}}),
    NomeDoCaso);

// --- Stream cutting -------------------------------------------------------------------------

const QString Stx(QChar(u'\x02'));

struct Corte {
    const char* nome;
    // 0 stands for frames of 25 characters, as the cases with Vinte5 show.
    short tamanho;
    // quadros is indexed alongside this list without a check, so it needs at least as many
    // entries. There nullopt is expected when the buffer begins with a start character and the
    // frame is incomplete; an empty string when no start character is found, or when noise or a
    // cut frame was dropped on that call.
    std::vector<QString> pedacos;
    // The frame after each chunk; nullopt = the caller's variable untouched.
    std::vector<std::optional<QString>> quadros;
    // What is left in the buffer after the last chunk, including the start character of a frame
    // not yet handed out.
    QString restante;
};

void PrintTo(const Corte& c, std::ostream* os)
{
    *os << c.nome;
}

class StreamCutting : public ::testing::TestWithParam<Corte> { };

TEST_P(StreamCutting, HandsOutOneFrameAfterTheStartCharacter)
{
    const Corte& c = GetParam();
    TBalanca b;
    b.TamanhoBuffer = c.tamanho;
    // The code of the character in Stx.
    b.CaracterInicioString = 2;
    for (size_t i = 0; i < c.pedacos.size(); ++i) {
        // A marker that no chunk contains, set again for each call, tells "left alone" apart from
        // "set to empty".
        const QString intocado = QStringLiteral("<untouched>");
        QString frame = intocado;
        // The chunk is added to what is already buffered, so even an empty chunk can bring out a
        // frame that was waiting.
        b.geraStringLeitura(c.pedacos[i], frame);
        SCOPED_TRACE(testing::Message() << "chunk " << i);
        EXPECT_EQ(frame, c.quadros[i].value_or(intocado));
    }
    EXPECT_EQ(b.bufferSerial(), c.restante);
}

// 25 different characters, so a lost, repeated or swapped one shows in the comparison.
const QString Vinte5 = QStringLiteral("0123456789ABCDEFGHIJKLMNO");

// With length 4, the chunks STX "12" and "34" STX "5678" give "1234" on the second call; the next
// frame is complete but stays buffered, because a call hands out one at most. In the last case 150
// + 101 characters make 251, so the oldest 51 go and 99 of the x remain.
INSTANTIATE_TEST_SUITE_P(
    TBalanca, StreamCutting,
    ::testing::Values(
        Corte{"noise_start_frame_and_a_tail", 0, {"ab" + Stx + Vinte5 + "cd"}, {Vinte5}, "cd"},
        Corte{"frame_split_across_chunks",
              0,
              {Stx + Vinte5.left(10), Vinte5.mid(10, 10), Vinte5.mid(20)},
              {std::nullopt, std::nullopt, Vinte5},
              ""},
        Corte{"fixed_length_frames", 4, {Stx + "12", "34" + Stx + "5678"}, {std::nullopt, "1234"}, Stx + "5678"},
        Corte{"two_frames_in_one_chunk_come_out_one_per_call",
              4,
              {Stx + "1234" + Stx + "5678", ""},
              {"1234", "5678"},
              ""},
        Corte{
            "incomplete_frame_waits_at_its_start_character", 4, {"xxxxx" + Stx + "12", "34"}, {QString(), "1234"}, ""},
        Corte{"no_start_character_gives_an_empty_frame", 4, {"abcdef"}, {QString()}, "abcdef"},
        // a frame cut short (the link lost mid-frame) is dropped, never glued to the next one
        Corte{"cut_frame_is_not_glued_to_the_next", 4, {Stx + "99", Stx + "1234"}, {std::nullopt, "1234"}, ""},
        Corte{"cut_frame_waits_for_the_next_whole_one", 4, {Stx + "99" + Stx + "12", "34"}, {QString(), "1234"}, ""},
        Corte{"buffer_keeps_only_its_last_200_characters",
              0,
              {QString(150, u'x'), QString(100, u'y') + "z"},
              {QString(), QString()},
              QString(99, u'x') + QString(100, u'y') + "z"}),
    NomeDoCaso);

} // namespace
