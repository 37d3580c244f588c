// The weighing decisions without a window: the four model readers frame by frame, the generic
// reading's automatic take and re-arm, and the file scale's readings.

#include "labelprint/LeituraBalanca.h"

#include "../devices/BalancaGenerica.h"
#include "devices/U_RotinaBalanca.h"
#include "platform/db/Database.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// The same characters as CaracterInicio 2 and CaracterFim 3 in the fixture; the two pairs have to
// agree or the model readers find no frame.
const QString STX = QString(QChar(2));
const QString ETX = QString(QChar(3));

// Records what the decisions do to the screen.
struct TelaFalsa : TTelaLeituraBalanca {
    bool produto = true;
    double limite = 0;
    QString descricao = QStringLiteral("PICANHA");
    bool automatica = false;
    std::function<void()> aoAtualizarTara;

    // The starting text doubles as "nothing read yet": a case that expects "0.000" after a
    // non-zero frame checks that the frame was ignored or counted as 0.
    QString bruto = QStringLiteral("0.000");
    QString liquido = QStringLiteral("0.000");
    bool luz = false;
    int tomadas = 0;
    int taras = 0;
    QStringList erros;

    bool ProdutoAberto() override { return produto; }
    // Without an open product the limit is 0, whatever the test put in limite.
    double LimitePeso() override { return produto ? limite : 0; }
    QString DescricaoProduto() override { return descricao; }
    bool PesagemAutomatica() override { return automatica; }
    void MostraPeso(const QString& b, const QString& l) override
    {
        bruto = b;
        liquido = l;
    }
    void Confirmacao(bool acesa) override { luz = acesa; }
    // Only counts. Re-arming is left to the reader, which keeps it in the state's Nova_Pesagem.
    void TrataPesagemConcluida() override { ++tomadas; }
    void AtualizaTara() override
    {
        ++taras;
        if (aoAtualizarTara)
            aoAtualizarTara();
    }
    void MostraErro(const QString& texto) override { erros << texto; }
};

// Starts with weighing active, the scale parametrised and the next load ready to be taken. A test
// changes only what its case is about.
class Leitura : public ::testing::Test {
protected:
    Leitura()
    {
        // Fixed separators keep "12.345" the same on machines whose regional settings use a
        // decimal comma.
        formatos.decimalSeparator = QLatin1Char('.');
        formatos.thousandSeparator = QLatin1Char(',');
        estado.objBalanca = std::make_unique<TBalanca>(formatos);
        // Three conditions for the tests: pesagemAtiva lets frames be read at all, parametrizado
        // makes the configured marks and decimals count, and Nova_Pesagem says the next steady
        // load has not been taken yet.
        estado.pesagemAtiva = true;
        estado.parametrizado = true;
        estado.Nova_Pesagem = true;
        TParametrizacaoPeriferico& p = estado.parametroPeriferico;
        p.CaracterInicio = 2;
        p.CaracterFim = 3;
        // S marks a stable weight and M a moving one; DIGITRON cases replace S with their own
        // mark.
        p.CaracterEstab = QStringLiteral("S");
        p.CaracterOsc = QStringLiteral("M");
    }

    // The demo plant's generic frames as a serial packet carries them: STX, status (S stable),
    // blank, 7 characters of weight with 2 implied decimals, ETX.
    static void LayoutDemo(TBalanca& b)
    {
        // Applied first, because the next two lines replace positions in it. They count from 1
        // with STX included: STX is 1, the status 2, the blank 3, and the weight runs from 4 to
        // 10.
        LayoutPosicional(b);
        b.PosicaoCaracterEstabilizacao = 2;
        b.PosicaoInicioPeso = 4;
    }

    // leitura is built from the three members above it, so it has to stay last: members are
    // initialised in declaration order.
    db::FormatSettings formatos;
    TEstadoImpressaoEtiquetas estado;
    TelaFalsa tela;
    TLeituraBalanca leitura{tela, estado, formatos};
};

// One frame and what the screen shows after it.
struct Quadro {
    QString texto;
    // The light expected after this frame alone; it is checked for each frame, unlike the weight.
    bool luz;
    const char* bruto = nullptr; // nullptr: not checked
};

// One reader scenario: a model name, an optional change to the default state and the frames to
// feed in order. The frames share one reader, so a result can depend on those before it.
struct CasoModelo {
    const char* nome;
    const char* modelo;
    // May be empty, in which case the defaults stay as they are.
    std::function<void(TEstadoImpressaoEtiquetas&, TelaFalsa&)> prepara;
    std::vector<Quadro> quadros;
    int tomadas = 0;
};

// Checks only the cutting of the text between the marks; status and weight play no part yet.
TEST_F(Leitura, PayloadsAreCutByEachModelsMarks)
{
    // The models differ when a packet holds several frames. LIDER takes the last complete pair, so
    // "1S", "2S" and an unfinished "3" give "2S", while TOLEDO takes the first. TOLEDO also drops
    // one character after STX, turning "0S 012345" into "S 012345". DIGITRON keeps STX in the
    // result, so its positions count from STX as 1.
    const struct {
        const char* nome;
        // The cutters are static, so a plain function pointer can hold them and no reader is
        // needed. The arguments are the frame, the start mark and the end mark.
        QString (*corte)(const QString&, const QString&, const QString&);
        QString frame;
        QString esperado;
    } casos[] = {
        {"LIDER: the last complete pair", &TLeituraBalanca::PayloadLider,
         STX + "1S" + ETX + STX + "2S" + ETX + STX + "3", QStringLiteral("2S")},
        {"LIDER: an end mark before the start", &TLeituraBalanca::PayloadLider, ETX + STX + "7S" + ETX,
         QStringLiteral("7S")},
        {"LIDER: no pair", &TLeituraBalanca::PayloadLider, STX + "7S", QString()},
        {"TOLEDO skips the character after the start", &TLeituraBalanca::PayloadToledo, STX + "0S 012345" + ETX,
         QStringLiteral("S 012345")},
        {"TOLEDO: two frames, the first", &TLeituraBalanca::PayloadToledo,
         STX + "0S 012345" + ETX + STX + "0S 054321" + ETX, QStringLiteral("S 012345")},
        {"TOLEDO: end before start", &TLeituraBalanca::PayloadToledo, ETX + "0S 012345" + STX, QString()},
        {"LIBRATEK", &TLeituraBalanca::PayloadLibraTek, STX + "ABC" + ETX, QStringLiteral("ABC")},
        {"DIGITRON keeps the start character", &TLeituraBalanca::PayloadDigitron, STX + "E0012345" + ETX,
         STX + "E0012345"},
        {"DIGITRON without the end", &TLeituraBalanca::PayloadDigitron, STX + "E0012345", QString()},
    };
    for (const auto& c : casos) {
        // Puts the row's name into a failure message, since all the rows share one check.
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.corte(c.frame, STX, ETX), c.esperado);
    }
    EXPECT_TRUE(TLeituraBalanca::PayloadToledo(STX + "0S 012345" + ETX, QString(), QString()).isEmpty())
        << "no marks: nothing is cut";
}

// Feeds each model whole sequences of frames, because the light depends on earlier readings as
// much as on the current one.
TEST_F(Leitura, ModelReadersFrameByFrame)
{
    // The weight comes first and the status letter last, as in "0012.345S".
    auto lider = [](const char* corpo) { return STX + QString::fromLatin1(corpo) + ETX; };
    // The "0" after STX is the character that the TOLEDO cutter skips; the status, a blank and six
    // digits follow.
    auto toledo = [](const char* status, const char* campo) {
        return STX + "0" + QString::fromLatin1(status) + " " + QString::fromLatin1(campo) + ETX;
    };
    // LIBRATEK: 25 characters, the stable mark at 1, the weight in the 7 from 19.
    auto libratek = [](const char* peso, int tamanho = 25) {
        // One S and 17 fillers make 18 characters, so the seven of the weight stand at 19 to 25.
        QString corpo = QStringLiteral("S") + QString(17, QLatin1Char('x')) + QString::fromLatin1(peso);
        // A size of 24 cuts the last digit off the weight, giving a body one character short. With
        // 25 nothing is cut and no blank is added.
        corpo = corpo.left(tamanho);
        return STX + corpo + QString(tamanho - corpo.size(), QLatin1Char(' ')) + ETX;
    };
    // DIGITRON: the start character, the status at 2, the weight in the 6 from 3.
    auto digitron = [](const char* status, const char* peso) {
        return STX + QString::fromLatin1(status) + QString::fromLatin1(peso) + ETX;
    };
    // Each model reacts differently without parameters: LIDER still reads its weight, TOLEDO
    // divides by 100, and LIBRATEK reads 0.
    auto naoParametrizado = [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) { e.parametrizado = false; };
    // Six digits with three implied decimals: 012345 becomes 12.345.
    auto decimais3 = [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) { e.parametroPeriferico.NumeroDecimais = 3; };
    auto digitronLayout = [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) {
        // Positions count from STX as 1, so the status is at 2 and six weight digits fill 3 to 8.
        e.parametroPeriferico.PosicoesInicioEstab = 2;
        e.parametroPeriferico.PosicoesInicioPeso = 3;
        e.parametroPeriferico.TamanhoString = 6;
        e.parametroPeriferico.NumeroDecimais = 3;
        e.parametroPeriferico.CaracterEstab = QStringLiteral("E");
    };

    // LIDER lights at the fourth equal reading, the other three models at the second. A frame that
    // gives no stable weight does not break the pair: TOLEDO with S, M, S lights on the third
    // frame, and DIGITRON does so across a frame without its end mark. The model name "Lider "
    // shows that letter case and a trailing blank do not matter.
    const CasoModelo casos[] = {
        {"LIDER unparametrised: STX/ETX, 'I' unstable, four equal readings",
         "lider",
         naoParametrizado,
         {{lider("0012.345S"), false, "012.345"},
          {lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), true, "012.345"},
          {lider("0012.345I"), false}}},
        {"LIDER: the weighing switch's warm-up counts a full box as 0",
         "LIDER",
         [](TEstadoImpressaoEtiquetas& e, TelaFalsa& t) {
             // While ligou is 1, 12.345 is above the limit of 5 and counts as 0, so four equal
             // frames light nothing. The fifth, 4.000, ends the warm-up. Four more equal readings
             // are then needed, which puts the light on the ninth frame.
             e.ligou = 1;
             t.limite = 5;
         },
         {{lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0004.000S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), false},
          {lider("0012.345S"), true}}},
        {"LIDER: an empty oscillation character marks nothing",
         "Lider ",
         [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) { e.parametroPeriferico.CaracterOsc.clear(); },
         {{lider("0001.000M"), false},
          {lider("0001.000M"), false},
          {lider("0001.000M"), false},
          {lider("0001.000M"), true}}},
        {"LIDER: not a number changes nothing", "LIDER", naoParametrizado, {{lider("00A2.345S"), false, "0.000"}}},
        {"TOLEDO: NumeroDecimais 3, two equal stable readings",
         "TOLEDO",
         decimais3,
         {{toledo("S", "012345"), false, "12.345"}, {toledo("S", "012345"), true, "12.345"}}},
        {"TOLEDO unparametrised divides by 100",
         "TOLEDO",
         naoParametrizado,
         {{toledo("S", "001250"), false, "12.500"}, {toledo("S", "001250"), true}}},
        {"TOLEDO: a net of 0.8 is refused while the lot checks weights",
         "TOLEDO",
         [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) {
             // 000800 with three decimals is 0.800. It is displayed, but the third equal reading
             // still does not light, so the refusal is not a matter of waiting for more frames.
             e.parametroPeriferico.NumeroDecimais = 3;
             e.validaPesoMinimoMaximo = true;
         },
         {{toledo("S", "000800"), false, "0.800"}, {toledo("S", "000800"), false}, {toledo("S", "000800"), false}}},
        {"TOLEDO: moving weights are shown and never lit",
         "TOLEDO",
         decimais3,
         {{toledo("S", "012345"), false}, {toledo("M", "012345"), false, "12.345"}, {toledo("S", "012345"), true}}},
        {"TOLEDO: an empty stable character is never found",
         "TOLEDO",
         [](TEstadoImpressaoEtiquetas& e, TelaFalsa&) { e.parametroPeriferico.CaracterEstab.clear(); },
         {{toledo("S", "012345"), false, "0.000"}, {toledo("S", "012345"), false, "0.000"}}},
        {"TOLEDO: two frames in one packet read as one",
         "TOLEDO",
         decimais3,
         {{toledo("S", "012345") + toledo("S", "054321"), false, "12.345"},
          {toledo("S", "012345") + toledo("S", "054321"), true, "12.345"}}},
        {"TOLEDO: product description '-' reads nothing",
         "TOLEDO",
         [](TEstadoImpressaoEtiquetas& e, TelaFalsa& t) {
             // With "-" as the description the frames are not even displayed, although they are
             // stable and equal.
             e.parametroPeriferico.NumeroDecimais = 3;
             t.descricao = QStringLiteral("-");
         },
         {{toledo("S", "012345"), false, "0.000"}, {toledo("S", "012345"), false, "0.000"}}},
        {"LIBRATEK: 25 characters, the weight as written",
         "LIBRATEK",
         nullptr,
         {{libratek("12.3450"), false, "12.345"}, {libratek("12.3450"), true}}},
        {"LIBRATEK: 24 characters are nothing", "LIBRATEK", nullptr, {{libratek("12.3450", 24), false, "0.000"}}},
        {"LIBRATEK unparametrised reads 0",
         "LIBRATEK",
         naoParametrizado,
         {{libratek("12.3450"), false, "0.000"}, {libratek("12.3450"), false}}},
        {"DIGITRON: status at its position, digits only",
         "DIGITRON",
         digitronLayout,
         {{digitron("E", "012345"), false, "12.345"},
          {digitron("E", "012345"), true},
          {digitron("O", "012340"), false, "12.340"}}},
        {"DIGITRON: a frame without its end character reads nothing",
         "DIGITRON",
         digitronLayout,
         {{digitron("E", "012345"), false, "12.345"},
          {STX + "E054321", false, "12.345"},
          {digitron("E", "012345"), true}}},
        {"DIGITRON: a stable mark inside the weight is no status",
         "DIGITRON",
         [digitronLayout](TEstadoImpressaoEtiquetas& e, TelaFalsa& t) {
             // The layout goes first because it sets the stable mark to E, which the next line
             // replaces. The digit 1 stands at position 4 of the frame, within the weight, while
             // the status position holds O; searching the whole frame for the mark would wrongly
             // find it stable.
             digitronLayout(e, t);
             e.parametroPeriferico.CaracterEstab = QStringLiteral("1");
         },
         {{digitron("O", "012345"), false}, {digitron("O", "012345"), false}}},
    };
    for (const CasoModelo& c : casos) {
        SCOPED_TRACE(c.nome);
        // New state, screen and reader for each case, so readings counted in one cannot help to
        // light the next. Only the marks are copied from the fixture.
        TEstadoImpressaoEtiquetas e;
        e.pesagemAtiva = true;
        e.parametrizado = true;
        e.Nova_Pesagem = true;
        e.parametroPeriferico = estado.parametroPeriferico;
        TelaFalsa t;
        // Calling an empty std::function throws, and some LIBRATEK cases pass nullptr.
        if (c.prepara)
            c.prepara(e, t);
        TLeituraBalanca l(t, e, formatos);
        int i = 0;
        for (const Quadro& q : c.quadros) {
            // Numbers the frames from 1 in failure messages, since frames of one case are often
            // identical.
            SCOPED_TRACE(++i);
            // True means that the model is known, not that a weight came out: frames that are too
            // short or not a number return true as well.
            EXPECT_TRUE(l.LeituraModelo(QString::fromLatin1(c.modelo), q.texto));
            EXPECT_EQ(t.luz, q.luz);
            if (q.bruto) {
                EXPECT_EQ(t.bruto, QString::fromLatin1(q.bruto));
            }
        }
        // Many of the cases end with the light on, so this shows that lighting and taking are
        // separate steps when automatic weighing is off.
        EXPECT_EQ(t.tomadas, 0) << "nothing is taken without automatic weighing";
        EXPECT_TRUE(e.Linha.isEmpty());
    }
}

TEST_F(Leitura, NothingIsReadWhileWeighingIsOffOrForAnotherModel)
{
    estado.pesagemAtiva = false;
    estado.parametroPeriferico.NumeroDecimais = 3;
    // Four rounds, because LIDER needs four equal readings; fewer could leave the light off for
    // that reason alone.
    for (const char* modelo : {"LIDER", "TOLEDO", "LIBRATEK", "DIGITRON"}) {
        for (int i = 0; i < 4; ++i)
            leitura.LeituraModelo(QString::fromLatin1(modelo), STX + "0S 012345" + ETX);
    }
    leitura.LeituraGenerica(STX + "S 0012.50" + ETX);
    EXPECT_EQ(tela.bruto, QStringLiteral("0.000"));
    EXPECT_FALSE(tela.luz);
    estado.pesagemAtiva = true;
    // Weighing is active again here, so the false result comes from the unknown model name and not
    // from the switch.
    EXPECT_FALSE(leitura.LeituraModelo(QStringLiteral("FILIZOLA"), STX + "0S 012345" + ETX));
    EXPECT_EQ(tela.bruto, QStringLiteral("0.000"));
}

// Drives LeituraToledo directly, with automatic weighing on, to watch Nova_Pesagem go from armed
// to taken and back.
TEST_F(Leitura, TwoReadingModelsTakeOnceAndReArmWhenUnloaded)
{
    tela.automatica = true;
    tela.limite = 5;
    estado.validaPesoMinimoMaximo = true;
    estado.parametroPeriferico.NumeroDecimais = 3;
    auto quadro = [](const char* status, const char* campo) { return STX + "0" + status + " " + campo + ETX; };
    // The second 12.345 completes the pair and is taken, which clears Nova_Pesagem. The third and
    // fourth are just as steady but find it cleared.
    for (const char* campo : {"012345", "012345", "012345", "012345"})
        leitura.LeituraToledo(quadro("S", campo));
    EXPECT_EQ(tela.tomadas, 1) << "a resting load is taken once";
    EXPECT_FALSE(estado.Nova_Pesagem);
    // 3.000 is below the limit of 5. The frame is marked as moving, so re-arming does not wait for
    // the scale to come to rest.
    leitura.LeituraToledo(quadro("M", "003000"));
    EXPECT_TRUE(estado.Nova_Pesagem) << "below the product's limit the scale counts as unloaded";
    // Again two equal readings are needed; the first 12.000 differs from the load before it and
    // takes nothing.
    leitura.LeituraToledo(quadro("S", "012000"));
    leitura.LeituraToledo(quadro("S", "012000"));
    EXPECT_EQ(tela.tomadas, 2);
}

// Unlike the model readers, the generic one lights on a single stable frame and needs no second
// equal reading.
TEST_F(Leitura, GenericReadingTakesTheFirstSteadyWeightOnceUntilTheScaleIsUnloaded)
{
    // The generic reader finds the status and the weight through these positions, so they are set
    // before the first frame.
    LayoutDemo(*estado.objBalanca);
    tela.automatica = true;
    tela.limite = 5;
    estado.p_tara = 0.5;
    auto quadro = [](const char* corpo) { return STX + QString::fromLatin1(corpo) + ETX; };

    // The expected counters are running totals, and the order of the rows matters. After the first
    // take, 8.00 is above the limit of 5 and does not re-arm, so the 12.50 that follows stays
    // untaken. 0.00 and later 4.00 do re-arm, which lets 11.00 be taken twice. On a resting load
    // the light goes off as well, as the third row shows.
    const struct {
        const char* quadro;
        bool luz;
        int tomadas;
        const char* bruto;
        const char* liquido;
    } passos[] = {
        {"M 0012.40", false, 0, "12.400", "11.900"},
        {"S 0012.50", true, 1, "12.500", "12.000"},
        {"S 0012.50", false, 1, "12.500", "12.000"}, // the same load again: not a new box
        {"M 0008.00", false, 1, "8.000", "7.500"},   // moving, but above the limit: still loaded
        {"S 0012.50", false, 1, nullptr, nullptr},
        {"S 0000.00", false, 1, "0.000", "-0.500"}, // the scale empty at rest re-arms
        {"S 0011.00", true, 2, "11.000", "10.500"},
        {"M 0004.00", false, 2, nullptr, nullptr}, // at or below the limit re-arms
        {"S 0011.00", true, 3, nullptr, nullptr},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.quadro);
        leitura.LeituraGenerica(quadro(p.quadro));
        EXPECT_EQ(tela.luz, p.luz);
        EXPECT_EQ(tela.tomadas, p.tomadas);
        // Rows without a gross have no net either, so one test covers both pointers.
        if (p.bruto) {
            EXPECT_EQ(tela.bruto, QString::fromLatin1(p.bruto));
            EXPECT_EQ(tela.liquido, QString::fromLatin1(p.liquido));
        }
    }
    // What is kept for saving is the net of the last load taken, 11.00 - 0.5, and not the gross.
    EXPECT_DOUBLE_EQ(estado.Peso_Gravar, 10.5);
}

// Automatic weighing stays off, so no frame uses up Nova_Pesagem and the same frame can be read
// again under each new tare.
TEST_F(Leitura, GenericReadingNeverLightsANetAboveTheGrossOrBelowZero)
{
    LayoutDemo(*estado.objBalanca);
    const QString frame = STX + "S 0012.50" + ETX;

    // A tare above the gross while the lot checks weights.
    estado.validaPesoMinimoMaximo = true;
    estado.p_tara = 13;
    leitura.LeituraGenerica(frame);
    EXPECT_FALSE(tela.luz);
    // 12.50 - 13 = -0.500: the net is still displayed, only the confirmation is withheld.
    EXPECT_EQ(tela.liquido, QStringLiteral("-0.500"));

    // A negative total tare keeps the confirmation off whatever the net.
    estado.validaPesoMinimoMaximo = false;
    estado.p_tara = -1;
    // The flag is set by hand beside the negative tare. Without a tare below zero the net could
    // not exceed the gross; here it would be 12.50 + 1 = 13.50.
    estado.taraNegativa = true;
    leitura.LeituraGenerica(frame);
    EXPECT_FALSE(tela.luz);
    estado.taraNegativa = false;
    estado.p_tara = 0;
    leitura.LeituraGenerica(frame);
    // The same frame lights once the tare is back to 0, so the refusals before it left nothing
    // behind that blocks a reading.
    EXPECT_TRUE(tela.luz);

    // Plastic packaging adds its aggregated tare back to the gross shown.
    estado.vUtilizaEmbalagemPlastica = 1;
    estado.p_tara = 0.25;
    estado.taraAgregada = 0.3;
    leitura.LeituraGenerica(frame);
    // The gross shown is the net plus the aggregated tare: 12.50 - 0.25 = 12.25, and 12.25 + 0.3 =
    // 12.55. It is not the 12.50 that came from the scale.
    EXPECT_EQ(tela.bruto, QStringLiteral("12.550"));
    EXPECT_EQ(tela.liquido, QStringLiteral("12.250"));
}

// Reads text lines as they would stand in the scale's file; there are no marks and no status
// letter, so steadiness comes from comparing readings.
TEST_F(Leitura, FileScaleReadings)
{
    struct Caso {
        const char* nome;
        const char* modelo;
        bool tendal;
        // linhas and luzes run in parallel and must have the same length: the loop takes its bound
        // from linhas and uses the same index in both.
        std::vector<const char*> linhas;
        std::vector<bool> luzes;
        int tomadas;
        double ultimo;
    };
    // A weight is steady when the last reading and the one two before it are equal or exactly 100
    // g apart; the middle one does not count. So 12.40, 12.45, 12.50 lights, while 12.40, 12.50,
    // 12.45 does not, being 50 g apart. TOLEDO lines carry no decimal point: 001240 is 12.40 in
    // hundredths, and 000124 is 12.4 in tenths when tendal is true.
    const Caso casos[] = {
        {"equal first and third reading",
         "LIDER",
         false,
         {"00012.40", "00012.50", "00012.40"},
         {false, false, true},
         1,
         12.4},
        {"exactly 100 g apart", "DIGITRON", false, {"00012.40", "00012.45", "00012.50"}, {false, false, true}, 1, 12.5},
        {"50 g apart", "LIDER", false, {"00012.40", "00012.50", "00012.45"}, {false, false, false}, 0, 12.45},
        {"TOLEDO in hundredths",
         "TOLEDO",
         false,
         {"   001240", "   001240", "   001240"},
         {false, false, true},
         1,
         12.4},
        {"TOLEDO in tenths on a T line",
         "TOLEDO",
         true,
         {"   000124", "   000124", "   000124"},
         {false, false, true},
         1,
         12.4},
        {"a resting load is taken once",
         "LIDER",
         false,
         {"00012.40", "00012.40", "00012.40", "00012.40", "00012.40"},
         {false, false, true, true, true},
         1,
         12.4},
        {"unloaded in between: taken again",
         "LIDER",
         false,
         {"00012.40", "00012.40", "00012.40", "00000.00", "00000.00", "00000.00", "00011.00", "00011.00", "00011.00"},
         {false, false, true, false, false, false, false, false, true},
         2,
         11},
        {"zeros never light", "LIDER", false, {"00000.00", "00000.00", "00000.00"}, {false, false, false}, 0, 0},
        {"an unknown model keeps its reading",
         "FILIZOLA",
         false,
         {"00012.40", "00012.40", "00012.40"},
         {false, false, false},
         0,
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TEstadoImpressaoEtiquetas e;
        TelaFalsa t;
        TLeituraBalanca l(t, e, formatos);
        // Liga() starts the warm-up by setting ligou to 1. It is put back to 0 on the next line so
        // that full loads count from the first reading.
        l.Liga();
        e.ligou = 0;
        e.Nova_Pesagem = true; // production started
        for (size_t i = 0; i < c.linhas.size(); ++i) {
            SCOPED_TRACE(c.linhas[i]);
            // An unknown model still returns true here. False is for a line that cannot be read,
            // as the warm-up test below shows.
            EXPECT_TRUE(l.LeituraArquivo(QString::fromLatin1(c.linhas[i]), QString::fromLatin1(c.modelo), c.tendal));
            EXPECT_EQ(t.luz, c.luzes[i]);
        }
        // automatica is false on this screen, yet steady loads are taken: the file scale does not
        // depend on that switch.
        EXPECT_EQ(t.tomadas, c.tomadas);
        // The last reading is kept even when it lit nothing, as with 12.45. For the unknown model
        // it stays at 0.
        EXPECT_DOUBLE_EQ(e.nPeso, c.ultimo);
        // The fake screen only counts the request and leaves verifica_tara false, so each line
        // asks for the tare again.
        EXPECT_EQ(t.taras, int(c.linhas.size())) << "the tare is computed while it is not known";
    }
}

TEST_F(Leitura, FileScaleWarmUpAndUnreadableLines)
{
    tela.limite = 5;
    tela.automatica = true;
    leitura.Liga();
    EXPECT_EQ(estado.ligou, 1);
    // Three equal readings would normally light; during the warm-up 12.40 is above the limit of 5
    // and is replaced by 0.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(leitura.LeituraArquivo(QStringLiteral("00012.40"), QStringLiteral("LIDER"), false));
    EXPECT_FALSE(tela.luz) << "a full box on the scale when switched on counts as 0";
    EXPECT_EQ(tela.bruto, QStringLiteral("0.000"));
    // 4.00 is not above the limit, so the scale counts as unloaded and the warm-up ends with this
    // reading.
    EXPECT_TRUE(leitura.LeituraArquivo(QStringLiteral("00004.00"), QStringLiteral("LIDER"), false));
    EXPECT_EQ(estado.ligou, 0);

    // An unreadable line changes nothing.
    const double antes = estado.nPeso;
    // A text that is not a number and an empty line both return false, and the last weight stays
    // in nPeso.
    EXPECT_FALSE(leitura.LeituraArquivo(QStringLiteral("ERRO"), QStringLiteral("LIDER"), false));
    EXPECT_FALSE(leitura.LeituraArquivo(QString(), QStringLiteral("TOLEDO"), false));
    EXPECT_EQ(estado.nPeso, antes);

    // The tare is computed once it is known; a negative one lights nothing.
    estado.verifica_tara = true;
    estado.taraNegativa = true;
    for (int i = 0; i < 3; ++i)
        leitura.LeituraArquivo(QStringLiteral("00012.40"), QStringLiteral("LIDER"), false);
    // The warm-up is over and the three readings are equal, so only the negative tare keeps the
    // light off.
    EXPECT_FALSE(tela.luz);
    // Three warm-up lines and the 4.00 asked for the tare; the two unreadable lines did not.
    EXPECT_EQ(tela.taras, 4);
    EXPECT_EQ(tela.tomadas, 0);
}

TEST_F(Leitura, AnErrorOfTheGenericReadingIsShown)
{
    tela.produto = false;
    // A layout without STX: in "S123" the status is at 1 and the three characters of the weight
    // start at 2.
    estado.objBalanca->UtilizaEstabilizacaoBalanca = 1;
    estado.objBalanca->PosicaoCaracterEstabilizacao = 1;
    estado.objBalanca->CaracterPesoEstavel = QStringLiteral("S");
    estado.objBalanca->PosicaoInicioPeso = 2;
    estado.objBalanca->TamanhoPeso = 3;
    // Throws from the display step, so the error arises in the middle of a reading whose frame is
    // well formed.
    struct Lanca : TelaFalsa {
        void MostraPeso(const QString&, const QString&) override { throw std::runtime_error("falha"); }
    } lanca;
    // A second reader on the fixture's state, because the fixture's own one is tied to the screen
    // that does not throw.
    TLeituraBalanca l(lanca, estado, formatos);
    l.LeituraGenerica(QStringLiteral("S123"));
    // The exception does not leave LeituraGenerica. It reaches the screen once, as the fixed text
    // followed by what() of the exception.
    EXPECT_EQ(lanca.erros, QStringList{QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:falha")});
}

} // namespace
