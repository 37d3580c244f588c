// The production-exit screen's rules and key table, without a window.

#include "labelprint/RegrasImpressaoEtiquetas.h"
#include "labelprint/TeclasImpressaoEtiquetas.h"
#include "support/AvisosGravados.h"

#include <gtest/gtest.h>

namespace {

// Checks the screen's decision functions as plain calls: a test builds its inputs as values, calls
// a function and compares the returned struct, optional, number or text. It starts with the line
// type and the reversal right, goes on to the state of the controls, then to text cut out between
// two marks and tested as a number, then to the movement type. The key table comes last: a row
// there gives a key, its modifiers and a state of the screen, and expects one action. The tests
// share no data, so their order does not matter.
TEST(LinhaTipo, EachLineTypeHasItsOriginAndCaptionAndOthersNone)
{
    const struct {
        const char* tipo;
        const char* origem;
        const char* rotulo;
    } casos[] = {{"D", "P", "Desossa"},
                 {"E", "E", "Embutidos"},
                 {"M", "M", "Miúdos"},
                 {"I", "I", "Industrializados"},
                 {"T", "T", "Tendal"}};
    for (const auto& c : casos) {
        const auto o = OrigemDaLinha(QString::fromUtf8(c.tipo));
        // ASSERT and not EXPECT: the next lines dereference the optional, which must not happen
        // when it is empty.
        ASSERT_TRUE(o.has_value()) << c.tipo;
        EXPECT_EQ(o->Origem, QString::fromUtf8(c.origem));
        // The captions are read as UTF-8 because of "Miúdos"; read as Latin-1, its accented letter
        // would become two characters and the comparison would fail.
        EXPECT_EQ(o->Label15, QString::fromUtf8(c.rotulo));
    }
    // "P" is what "D" maps to, so the lookup goes one way only: giving an origin back to it finds
    // nothing.
    EXPECT_FALSE(OrigemDaLinha(QStringLiteral("P")).has_value()) << "the origin code is not a line type";
    EXPECT_FALSE(OrigemDaLinha(QString()).has_value());
    EXPECT_FALSE(OrigemDaLinha(QStringLiteral("d")).has_value());
}

// "T" grants both buttons and "U" only the one for the last label, so the wider right includes the
// narrower one.
TEST(DireitoEstorno, AnyLabelLastLabelOrNone)
{
    EXPECT_TRUE(BotoesEstorno(QStringLiteral("T")).B_Estorno);
    EXPECT_TRUE(BotoesEstorno(QStringLiteral("T")).b_EstornaUltimaEtiqueta);
    EXPECT_FALSE(BotoesEstorno(QStringLiteral("U")).B_Estorno);
    EXPECT_TRUE(BotoesEstorno(QStringLiteral("U")).b_EstornaUltimaEtiqueta);
    // A right that is empty, in lower case or unknown grants neither button: the match is exact
    // and the fallback is refusal.
    for (const char* outro : {"", "t", "X"}) {
        EXPECT_FALSE(BotoesEstorno(QString::fromLatin1(outro)).B_Estorno) << outro;
        EXPECT_FALSE(BotoesEstorno(QString::fromLatin1(outro)).b_EstornaUltimaEtiqueta) << outro;
    }
}

TEST(HabilitaDesabilita, EnablingFollowsTheLineTheProductAndTheRight)
{
    TEntradaHabilitacao e;
    e.dataMarcada = true;
    e.informarQtdePecas = true;
    e.tipoPermissaoEstorno = QStringLiteral("U");
    e.identificaCodigoBarras = true;
    // This result and the later one come from the same input with only two fields changed, so the
    // differences between them are due to those two fields.
    const TControlesEntrada c = Habilita_Desabilita_Botoes(true, e);
    EXPECT_TRUE(c.TavrelDateTimeEdit1);
    EXPECT_TRUE(c.Edit2 && c.SpeedButton1 && c.B_Lote && c.B_UltimaEtiqueta);
    EXPECT_TRUE(c.TavrelSpinEdit1);
    EXPECT_EQ(c.corSpinEdit, TCorControle::Branco);
    EXPECT_EQ(c.corEdit2, TCorControle::BtnFace) << "a barcode line's product field looks read-only";
    // Compared with a filled optional, because an empty one is a third answer beside true and
    // false: it gives no new state for the control, as with LedConfirma below.
    EXPECT_EQ(c.BitBtn3, std::optional<bool>(true));
    EXPECT_FALSE(c.LedConfirma.has_value());
    EXPECT_FALSE(c.estorno.B_Estorno);
    EXPECT_TRUE(c.estorno.b_EstornaUltimaEtiqueta);
    EXPECT_FALSE(c.B_Producao.has_value());
    EXPECT_FALSE(c.limpaEntrada);
    EXPECT_FALSE(c.AbortaProcesso);

    // informarQtdePecas is still true from above, yet the pieces field ends up disabled and grey:
    // reading internal labels outranks typing the pieces.
    e.produtoExigeLeituraEtiqueta = true;
    e.identificaCodigoBarras = false;
    const TControlesEntrada sem = Habilita_Desabilita_Botoes(true, e);
    EXPECT_FALSE(sem.TavrelSpinEdit1) << "internal labels give the pieces";
    EXPECT_EQ(sem.corSpinEdit, TCorControle::BtnFace);
    EXPECT_EQ(sem.corEdit2, TCorControle::Branco);
}

TEST(HabilitaDesabilita, DisablingClearsTheEntryAndKeepsConfirmationOnDeboningSausageAndReplicas)
{
    const struct {
        const char* origem;
        int replicar;
        // True where disabling must also switch the confirmation off. "M" appears twice to show
        // that replication alone changes the answer: with 0 the confirmation goes off, with 1 it
        // is not touched.
        bool confirmacaoDesligada;
    } casos[] = {{"M", 0, true}, {"T", 0, true}, {"I", 0, true}, {"D", 0, false}, {"E", 0, false}, {"M", 1, false}};
    for (const auto& caso : casos) {
        TEntradaHabilitacao e;
        e.v_origem = QString::fromLatin1(caso.origem);
        e.replicar = caso.replicar;
        // The widest right is given on purpose: with "T" both reversal buttons would be on, so
        // finding them off shows that disabling wins over the right.
        e.tipoPermissaoEstorno = QStringLiteral("T");
        const TControlesEntrada c = Habilita_Desabilita_Botoes(false, e);
        EXPECT_TRUE(c.limpaEntrada);
        EXPECT_FALSE(c.Edit2 || c.SpeedButton1 || c.TavrelSpinEdit1 || c.B_Lote || c.B_UltimaEtiqueta);
        EXPECT_FALSE(c.estorno.B_Estorno || c.estorno.b_EstornaUltimaEtiqueta) << "whatever the right";
        EXPECT_EQ(c.B_Producao, std::optional<bool>(true));
        EXPECT_EQ(c.edtEtiqueta, std::optional<bool>(true));
        EXPECT_TRUE(c.AbortaProcesso);
        if (caso.confirmacaoDesligada) {
            EXPECT_EQ(c.BitBtn3, std::optional<bool>(false)) << caso.origem << caso.replicar;
            EXPECT_EQ(c.LedConfirma, std::optional<bool>(false));
        } else {
            // An empty optional is expected here, not false: for these cases the function must not
            // decide the confirmation at all, and a false would turn it off.
            EXPECT_FALSE(c.BitBtn3.has_value()) << caso.origem << caso.replicar;
            EXPECT_FALSE(c.LedConfirma.has_value());
        }
    }
}

// The last closed pair wins: "(1)(2)(3)" gives "3", while "(1)(2)(3" falls back to "2". The text
// between the marks is returned as it stands, so " 0013.00" keeps its leading space and zeros.
TEST(RetornaValor, TheTextOfTheLastCompletePair)
{
    const struct {
        const char* ini;
        const char* fim;
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"(", ")", "(12.5)", "12.5"}, {"(", ")", "(1)(2)(3)", "3"},
        {"(", ")", "(1)(2)(3", "2"}, // an open pair at the end counts not
        {"(", ")", ")(7)", "7"},     // an end mark before the start is dropped
        {"(", ")", "abc", ""},        {"(", ")", "", ""},
        {"(", ")", "()", ""},         {"[", "]", "x[ 0012.50]y[ 0013.00]", " 0013.00"},
        {"(", ")", "((5))", "(5"}, // the first start mark before the first end mark
    };
    for (const auto& c : casos)
        EXPECT_EQ(RetornaValor(QString::fromLatin1(c.ini), QString::fromLatin1(c.fim), QString::fromLatin1(c.texto)),
                  QString::fromLatin1(c.esperado))
            << c.texto;
}

TEST(TestaReal, FollowsTheModuleSeparator)
{
    db::FormatSettings f;
    // Switches the settings object to a decimal point. The function takes the object as an
    // argument, so f, local to this test, carries the change from one call to the next.
    AjustaSeparadoresNumericos(f);
    EXPECT_TRUE(TestaReal(QStringLiteral("1.5"), f));
    // A leading space and leading zeros are accepted, which is the form RetornaValor returns in
    // the "x[ 0012.50]y[ 0013.00]" case.
    EXPECT_TRUE(TestaReal(QStringLiteral(" 0012.50"), f));
    EXPECT_FALSE(TestaReal(QStringLiteral("1,5"), f));
    EXPECT_FALSE(TestaReal(QStringLiteral(""), f));
    EXPECT_FALSE(TestaReal(QStringLiteral("12a"), f));
    RestauraSeparadoresNumericos(f);
    EXPECT_EQ(f.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(f.thousandSeparator, QLatin1Char('.'));
    EXPECT_TRUE(TestaReal(QStringLiteral("1,5"), f));
    // The point is the thousand separator by now, and "1.5" is refused rather than read as 15.
    EXPECT_FALSE(TestaReal(QStringLiteral("1.5"), f));
    EXPECT_EQ(EscolheValor(true, 1, 2), 1);
    EXPECT_EQ(EscolheValor(false, 1, 2), 2);
}

TEST(TipoMovimento, ANumberIsTheTypeAndACodeThatIsNoneSaysSoInTheLog)
{
    db::FormatSettings f;
    AjustaSeparadoresNumericos(f);
    // Made before the first call, since the test counts the warnings that both calls leave in this
    // category.
    AvisosGravados log("plant.labelprint.regras");
    EXPECT_EQ(TipoMovimentoProducao(QStringLiteral("10"), 1, f), 10);
    // A numeric code must leave the log empty; this also makes the single entry expected below
    // belong to 'PRD'.
    EXPECT_TRUE(log.avisos.isEmpty());
    EXPECT_EQ(TipoMovimentoProducao(QStringLiteral("PRD"), 1, f), 0);
    // Stops the test when there is no entry, because the next lines read element 0.
    ASSERT_EQ(log.avisos.size(), 1);
    EXPECT_TRUE(log.avisos[0].contains(QLatin1String("PRODUCAO"))) << log.avisos[0].toStdString();
    EXPECT_TRUE(log.avisos[0].contains(QLatin1String("'PRD'"))) << log.avisos[0].toStdString();
}

// ----- the key table -----

struct CasoTecla {
    const char* nome;
    int tecla;
    Qt::KeyboardModifiers mods;
    TEstadoTeclado estado;
    TAcaoTecla acao;
};

// Starts from a default state and lets the callback change it, so a row of the table names only
// the fields that matter to it.
TEstadoTeclado Com(std::function<void(TEstadoTeclado&)> f)
{
    TEstadoTeclado e;
    f(e);
    return e;
}

TEST(Teclado, FirstMatchingRowActs)
{
    const TEstadoTeclado nada;
    const CasoTecla casos[] = {
        {"F1", Qt::Key_F1, {}, nada, TAcaoTecla::Producao},
        {"Shift+F1 ignores the modifier", Qt::Key_F1, Qt::ShiftModifier, nada, TAcaoTecla::Producao},
        {"F2", Qt::Key_F2, {}, nada, TAcaoTecla::Produto},
        {"F4 without the pallet panel", Qt::Key_F4, {}, nada, TAcaoTecla::Nenhuma},
        {"F4", Qt::Key_F4, {}, Com([](auto& e) { e.palletVisivel = true; }), TAcaoTecla::FechaPallet},
        {"F5 weighing", Qt::Key_F5, {}, nada, TAcaoTecla::ConfirmaPesagem},
        {"F5 lots", Qt::Key_F5, {}, Com([](auto& e) { e.confirmaLotePodeFoco = true; }), TAcaoTecla::ConfirmaLoteAbate},
        {"Alt+F6 tare", Qt::Key_F6, Qt::AltModifier, Com([](auto& e) { e.taraHabilitado = true; }), TAcaoTecla::Tara},
        {"Alt+F6 with tare disabled does not reopen the pallet", Qt::Key_F6, Qt::AltModifier,
         Com([](auto& e) { e.reabrirPalletVisivel = true; }), TAcaoTecla::Nenhuma},
        {"Ctrl+Alt+F6 is no Alt row", Qt::Key_F6, Qt::AltModifier | Qt::ControlModifier, Com([](auto& e) {
             // Both ways are open here, so the result tells which row matched: Alt counts only
             // when it is the sole modifier, and Ctrl+Alt+F6 is therefore handled as plain F6.
             e.reabrirPalletVisivel = true;
             e.taraHabilitado = true;
         }),
         TAcaoTecla::ReabrePallet},
        {"F6 reopen", Qt::Key_F6, {}, Com([](auto& e) { e.reabrirPalletVisivel = true; }), TAcaoTecla::ReabrePallet},
        {"F6 without the pallet panel", Qt::Key_F6, {}, nada, TAcaoTecla::Nenhuma},
        {"Alt+F11", Qt::Key_F11, Qt::AltModifier, Com([](auto& e) { e.estornaUltimaHabilitado = true; }),
         TAcaoTecla::EstornaUltima},
        {"Alt+F11 disabled never reaches F11", Qt::Key_F11, Qt::AltModifier, nada, TAcaoTecla::Nenhuma},
        {"F11", Qt::Key_F11, {}, nada, TAcaoTecla::Estorno},
        {"F7 without the label panel", Qt::Key_F7, {}, nada, TAcaoTecla::Nenhuma},
        {"F7", Qt::Key_F7, {}, Com([](auto& e) { e.etiquetaVisivel = true; }), TAcaoTecla::FocoEtiqueta},
        {"F10", Qt::Key_F10, {}, nada, TAcaoTecla::SegundaVia},
        {"Ctrl+F10 acts as F10", Qt::Key_F10, Qt::ControlModifier, nada, TAcaoTecla::SegundaVia},
        {"F8", Qt::Key_F8, {}, nada, TAcaoTecla::UltimaEtiqueta},
        {"F3 lots", Qt::Key_F3, {}, Com([](auto& e) { e.loteAbateVisivel = true; }), TAcaoTecla::LoteAbate},
        {"F3 internal labels", Qt::Key_F3, {}, nada, TAcaoTecla::EtiquetaInterna},
        {"Alt+F9 lot", Qt::Key_F9, Qt::AltModifier, nada, TAcaoTecla::Lote},
        {"F9 pre-label", Qt::Key_F9, {}, nada, TAcaoTecla::PreEtiqueta},
        {"Shift+Alt+F9 is no Alt row", Qt::Key_F9, Qt::AltModifier | Qt::ShiftModifier, nada, TAcaoTecla::PreEtiqueta},
        {"F12", Qt::Key_F12, {}, Com([](auto& e) { e.pararVisivel = true; }), TAcaoTecla::Parar},
        {"F12 in the pieces edit",
         Qt::Key_F12,
         {},
         Com([](auto& e) {
             // The stop panel is visible as in the plain F12 row, so the focus is the only thing
             // that can hold the key back.
             e.pararVisivel = true;
             e.focoQuantidadePecas = true;
         }),
         TAcaoTecla::Nenhuma},
        {"F12 in the lot edit",
         Qt::Key_F12,
         {},
         Com([](auto& e) {
             e.pararVisivel = true;
             e.focoNumeroLote = true;
         }),
         TAcaoTecla::Nenhuma},
        {"F12 without the stop panel", Qt::Key_F12, {}, nada, TAcaoTecla::Nenhuma},
        {"Left",
         Qt::Key_Left,
         {},
         Com([](auto& e) {
             // Both conditions are needed: the focus is in the pieces field and the lot field can
             // take it. The "Left elsewhere" row drops the first and gets no action.
             e.focoQuantidadePecas = true;
             e.numeroLotePodeFoco = true;
         }),
         TAcaoTecla::FocoNumeroLote},
        {"Left elsewhere", Qt::Key_Left, {}, Com([](auto& e) { e.numeroLotePodeFoco = true; }), TAcaoTecla::Nenhuma},
        {"Right",
         Qt::Key_Right,
         {},
         Com([](auto& e) {
             e.focoNumeroLote = true;
             e.quantidadePecasPodeFoco = true;
         }),
         TAcaoTecla::FocoQuantidadePecas},
        {"Up", Qt::Key_Up, {}, Com([](auto& e) { e.focoNumeroLote = true; }), TAcaoTecla::LoteAcima},
        {"Down", Qt::Key_Down, {}, Com([](auto& e) { e.focoQuantidadePecas = true; }), TAcaoTecla::LoteAbaixo},
        {"Down elsewhere", Qt::Key_Down, {}, nada, TAcaoTecla::Nenhuma},
        {"a letter", Qt::Key_A, {}, nada, TAcaoTecla::Nenhuma},
    };
    for (const auto& c : casos) {
        const TDecisaoTecla d = DecideTecla(c.tecla, c.mods, c.estado);
        // Compared as int, so that a failure prints the two action numbers beside the row's name.
        EXPECT_EQ(int(d.acao), int(c.acao)) << c.nome;
        // Consuming is separate from acting: F1 has an action and is still not consumed, while F2
        // is both acted on and consumed.
        EXPECT_EQ(d.consome, c.tecla == Qt::Key_F2) << c.nome << ": only F2 is consumed";
    }
}

} // namespace
