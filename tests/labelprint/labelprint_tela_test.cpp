// The production-exit screen's shell in-process on the stand-in: hidden creation beside another
// owner's message strip, the library's number format, the show on a line, F1 and the keys.

#include "ImpressaoFixture.h"

#include "devices/PacketSplitter.h"
#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include "devices/Rotinas.h"
#include "devices/SerialPort.h"
#include "platform/db/Query.h"
#include "support/ExpectedExceptions.h"
#include "support/Pty.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Fixture that swaps the screen's business steps for recorders, so a test can check which steps
// the shell calls and in what order without running them. Helpers such as linha() and sql()
// prepare the database first, then mostra() logs in, creates and shows the screen.
class Tela : public ImpressaoTest {
protected:
    void SetUp() override
    {
        ImpressaoTest::SetUp();
        // The number format lives in the module session and the screen changes it, so a known
        // comma and point are set before each test; the checks made after a screen is gone rely on
        // them.
        db::moduleSession().formats.decimalSeparator = QLatin1Char(',');
        db::moduleSession().formats.thousandSeparator = QLatin1Char('.');
    }
    void TearDown() override
    {
        // The login form goes before the base class takes its environment down. In tests that have
        // no login form left the pointer is null, and deleting null does nothing.
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }

    // The login context as after a successful login on line 1, and the screen shown on it.
    TF_ImpressaoEtiquetas* mostra()
    {
        TF_ImpressaoEtiquetas* tela = CriarF_ImpressaoEtiquetas(LoginNaLinha());
        // The recorders go in between creation and show, so the steps called by the show are
        // already captured. Installing them after showAndActivate would lose those.
        gravaPassos(tela);
        guitest::showAndActivate(tela);
        return tela;
    }

    // Records the named steps the shell calls.
    void gravaPassos(TF_ImpressaoEtiquetas* t)
    {
        // Builds one recorder per step. It keeps the bare char pointer, which is sound because the
        // names passed in are string literals, and it writes into this fixture, so the fixture has
        // to outlive the screen.
        auto grava = [this](const char* nome) { return [this, nome] { passos << QString::fromLatin1(nome); }; };
        t->Passos.BuscaLote = grava("BuscaLote");
        t->Passos.MontaListaBalancas = grava("MontaListaBalancas");
        t->Passos.ConectarBalanca = grava("ConectarBalanca");
        t->Passos.AbreLeitorProduto = grava("AbreLeitorProduto");
        t->Passos.ConfiguraObjBalanca = grava("ConfiguraObjBalanca");
        t->Passos.AbreOrdemProducao = grava("AbreOrdemProducao");
        t->Passos.B_TaraClick = grava("B_TaraClick");
        t->Passos.B_SegundaViaClick = grava("B_SegundaViaClick");
        t->Passos.btnProdutoClick = grava("btnProdutoClick");
        t->Passos.b_reabrirpalletClick = grava("b_reabrirpalletClick");
        t->Passos.B_LoteClick = grava("B_LoteClick");
        t->Passos.btnLerPreEtiquetaClick = grava("btnLerPreEtiquetaClick");
        t->Passos.BitBtn3Click = grava("BitBtn3Click");
        t->Passos.ConfiguraSelecaoBalanca = grava("ConfiguraSelecaoBalanca");
        // This step takes arguments; the user is appended to the name so a test can check who the
        // summary was asked for, as in "BuscaResumoProducao ZEFRA". The number is ignored.
        t->Passos.BuscaResumoProducao
            = [this](const QString& usuario, double) { passos << "BuscaResumoProducao " + usuario; };
    }

public:
    // Step names in call order. The list keeps growing until a test clears it, which is done after
    // mostra() when only the steps of a later action matter.
    QStringList passos;
};

// Runs the hidden creation twice, first with a message strip that belongs to another widget and
// then with none, to show who creates and who frees the strip in each case.
TEST_F(Tela, HiddenCreationRunsFormCreateAndLeavesAnotherOwnersStrip)
{
    for (bool outroDono : {true, false}) {
        SCOPED_TRACE(outroDono ? "beside the pallet screen's strip" : "alone");
        QWidget pallet;
        if (outroDono)
            CriaImpressaoEtiquetasMensagem(&pallet);
        // Guards the starting point of both passes: a strip left over from the first pass would
        // make the second one meaningless.
        ASSERT_EQ(bool(F_ImpressaoEtiquetasMensagem), outroDono);
        // A QPointer turns null when its object dies, so the comparison after the delete proves in
        // the first pass that the very same strip survived, and in the second that there is none.
        QPointer<TF_ImpressaoEtiquetasMensagem> faixaAntes = F_ImpressaoEtiquetasMensagem;

        sql(QStringLiteral("DELETE FROM ZEFRA.CLAUSULA_IN"));
        // A marker row under key 0. Creating and destroying the screen must leave it alone, which
        // the count of 1 near the end of the pass confirms.
        sql(QStringLiteral("INSERT INTO ZEFRA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (0, 42)"));
        TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(&pallet);
        QPointer<TF_ImpressaoEtiquetas> tela = CriarF_ImpressaoEtiquetas(&pallet);
        EXPECT_FALSE(tela->isVisible());
        EXPECT_TRUE(F_ImpressaoEtiquetasTara && F_ImpressaoEtiquetaSaldoProducao && F_ImpressaoEtiquetaQuantidade
                    && F_ControleParadaProducao);
        ASSERT_TRUE(F_ImpressaoEtiquetasMensagem);
        // The strip is a child of the screen exactly when nobody else had made one: with another
        // owner the comparison must be false, alone it must be true.
        EXPECT_EQ(F_ImpressaoEtiquetasMensagem->parent() == tela, !outroDono);
        EXPECT_EQ(db::moduleSession().formats.decimalSeparator, QLatin1Char('.'));
        EXPECT_EQ(login->ID_Local_Producao, 0) << "never shown: the context stays as created";
        EXPECT_TRUE(login->v_origem.isEmpty());

        // Parameters open with their check on a hidden screen too.
        EXPECT_TRUE(Guard([&] { tela->AbreParametros(1); }));
        EXPECT_EQ(tela->v_especieMovimento, QStringLiteral("PRO"));
        EXPECT_EQ(tela->v_especieReprocessamento, QStringLiteral("REP"));
        EXPECT_TRUE(tela->v_especieReclassificacao.isEmpty());
        // Guard gives true when the call ran to its end and false when an exception cut it short,
        // so false here means AbreParametros threw for company 2 and the caller's next steps would
        // not run.
        EXPECT_FALSE(Guard([&] { tela->AbreParametros(2); })) << "a company without parameters stops the caller";
        EXPECT_EQ(servicos.messages.texts(),
                  QStringList{QStringLiteral("É necessário configurar a especie de movimentação da produção nos "
                                             "Parâmetros de Produção!")});
        // The second pass compares the whole message list again, so the text from this one must
        // not remain in it.
        servicos.messages.clear();

        delete tela.data();
        EXPECT_TRUE(F_ImpressaoEtiquetas.isNull());
        EXPECT_TRUE(F_ImpressaoEtiquetasTara.isNull());
        EXPECT_EQ(bool(F_ImpressaoEtiquetasMensagem), outroDono) << "only the owner frees the strip";
        EXPECT_EQ(F_ImpressaoEtiquetasMensagem, faixaAntes.data());
        // The login form is alive at this point, so the return of the comma is tied to the end of
        // the screen and not to the login.
        EXPECT_EQ(db::moduleSession().formats.decimalSeparator, QLatin1Char(','));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0")).toInt(), 1)
            << "key 0 untouched";
        delete login;
        // Frees the strip made for the pallet widget in the first pass. In the second pass it has
        // already gone with the screen that owned it.
        LiberaImpressaoEtiquetasMensagem(&pallet);
    }
}

TEST_F(Tela, NumbersUseThePointWhileAScreenExistsAndTheCommaAfterwards)
{
    // Starting from the point as well tells a fixed comma apart from a restored value: if the
    // screen merely put back what it found, the second round would end with the point and "1,5"
    // would not read as 1.5.
    for (QChar antes : {QLatin1Char(','), QLatin1Char('.')}) {
        db::moduleSession().formats.decimalSeparator = antes;
        auto* tela = CriarF_ImpressaoEtiquetas(nullptr);
        // The edit outlives the screen on purpose. The same object reads "1.5" before the delete
        // and "1,5" after it, so it has to follow the session's current format and not one
        // remembered from its construction.
        TNumEdit edit;
        edit.setText(QStringLiteral("1.5"));
        EXPECT_DOUBLE_EQ(edit.Value(), 1.5);
        EXPECT_TRUE(tela->TestaReal(QStringLiteral("1.5")));
        EXPECT_FALSE(tela->TestaReal(QStringLiteral("1,5")));
        delete tela;
        edit.setText(QStringLiteral("1,5"));
        EXPECT_DOUBLE_EQ(edit.Value(), 1.5);
        bool ok = false;
        // With the comma as decimal sign the point is the thousand separator, and "1.5" must be
        // refused instead of being read as 15 or 1.5.
        db::moduleSession().formats.parseFloat(QStringLiteral("1.5"), &ok);
        EXPECT_FALSE(ok) << "after the screen, whatever held before";
        EXPECT_EQ(db::moduleSession().formats.thousandSeparator, QLatin1Char('.'));
    }
}

TEST_F(Tela, ShowPreparesTheScreenForTheLoginsLine)
{
    linha(1, QStringLiteral("DESOSSA"));
    // Right 'U' covers just the reversal of the last label: below, b_EstornaUltimaEtiqueta is
    // enabled while B_Estorno stays disabled. Right 'T' in the table test enables both.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO) "
        "VALUES (1, 'ZEFRA', 'U')"));
    TF_ImpressaoEtiquetas* t = mostra();
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << servicos.messages.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(t->Operacao, QStringLiteral("PR"));
    EXPECT_EQ(t->Origem, QStringLiteral("P"));
    EXPECT_EQ(t->findChild<QLabel*>(QStringLiteral("Label15"))->text(), QStringLiteral("Desossa"));
    EXPECT_EQ(t->Label14->text(), kUsuario);
    EXPECT_EQ(t->generica, 1);
    EXPECT_TRUE(t->layout_padrao);
    EXPECT_FALSE(t->producao);
    EXPECT_TRUE(t->B_Producao->isEnabled());
    EXPECT_FALSE(t->B_Estorno->isEnabled());
    EXPECT_TRUE(t->b_EstornaUltimaEtiqueta->isEnabled());
    EXPECT_FALSE(t->Edit2->isEnabled());
    EXPECT_EQ(t->cmbBalanca->Text(), QStringLiteral("BALANCA 1"));
    EXPECT_FALSE(t->b_Liga->isVisible()) << "a station without a serial scale port";
    EXPECT_FALSE(t->parametrizado);
    // The scale's packets are framed by the control characters 2 and 3 (STX and ETX), and the show
    // is what sets them on the splitter.
    EXPECT_EQ(t->ComDataPacketBalanca->startString(), QString(QChar(2)));
    EXPECT_EQ(t->ComDataPacketBalanca->stopString(), QString(QChar(3)));
    EXPECT_EQ(t->vEmpresaEtiqueta, QStringLiteral("1"));
    EXPECT_EQ(t->nomeTerminal, kEstacao);
    // The whole list is compared, so order counts and so does absence: AbreLeitorProduto and
    // MontaListaBalancas belong to the show on a serial station and must not appear here.
    EXPECT_EQ(passos,
              (QStringList{QStringLiteral("ConfiguraSelecaoBalanca"), QStringLiteral("AbreOrdemProducao"),
                           QStringLiteral("BuscaResumoProducao ZEFRA")}));
}

// The summary grid sits at the bottom and takes what the panels above it leave: the form opens,
// and follows the lot panels, as tall as its panels ask, as far as the screen holds; on a screen
// that holds them all the grid keeps its own height.
TEST_F(Tela, TheFormIsAsTallAsItsPanelsAskSoTheSummaryGridIsNotSqueezed)
{
    linha(1, QStringLiteral("DESOSSA"));
    TF_ImpressaoEtiquetas* t = mostra();
    auto* grade = t->findChild<QWidget*>(QStringLiteral("DBCtrlGrid1"));
    ASSERT_NE(grade, nullptr);
    auto* lotes = t->Comportamento<TLotesAbateTela>();
    ASSERT_NE(lotes, nullptr);
    const int tela = t->screen()->availableGeometry().height();
    // Hidden, shown, hidden again: the last round checks that the form also shrinks back and does
    // not keep the height it grew to.
    for (const bool paineis : {false, true, false}) {
        SCOPED_TRACE(paineis ? "lot panels shown" : "lot panels hidden");
        lotes->MostraPaineis(paineis);
        // Layout changes are delivered as events, so they are processed before measuring;
        // otherwise the heights could be those of the previous round.
        QCoreApplication::processEvents();
        const int pedida = t->sizeHint().height();
        // The window's frame takes its share of the screen.
        const int moldura = t->frameGeometry().height() - t->height();
        // Lower bound: the height asked for, or what the screen leaves beside the frame. If the
        // panels ask for 900 on a screen of 800 with a frame of 30, the form must be at least 770
        // tall.
        EXPECT_GE(t->height(), qMin(pedida, tela - moldura));
        // Upper bound: no taller than the panels ask, unless the form's own minimum height is
        // larger.
        EXPECT_LE(t->height(), qMax(pedida, t->minimumHeight()));
        if (pedida <= tela) {
            EXPECT_GE(grade->height(), grade->sizeHint().height());
        }
    }
}

TEST_F(Tela, F1StartsProductionOnceAndLeavesTheConfirmationForTheWeighing)
{
    // INFORMAR_QTDE_PECAS = 1 makes the line ask for a piece count, which is why TavrelSpinEdit1
    // must be enabled after F1. Without it the field stays disabled, as the test of F1's effects
    // shows.
    linha(1, QStringLiteral("DESOSSA"), QStringLiteral("D"), true, QStringLiteral("INFORMAR_QTDE_PECAS = 1"));
    TF_ImpressaoEtiquetas* t = mostra();
    passos.clear();
    // Enabled by hand so that finding it disabled after F1 proves that F1 did it.
    t->BitBtn3->setEnabled(true);
    guitest::pressKey(t, Qt::Key_F1);
    EXPECT_TRUE(t->producao);
    EXPECT_TRUE(t->pesagemAtiva);
    EXPECT_TRUE(t->Nova_Pesagem);
    EXPECT_FALSE(t->B_Producao->isEnabled());
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_TRUE(t->Edit2->isEnabled());
    EXPECT_TRUE(t->TavrelSpinEdit1->isEnabled());
    EXPECT_TRUE(t->b_Liga->StateOn()) << "manual weighing switches the scale on";
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
    EXPECT_EQ(passos, (QStringList{QStringLiteral("BuscaLote"), QStringLiteral("MontaListaBalancas")}))
        << "a station without a serial port connects nothing";

    passos.clear();
    // The flag is reset by hand while B_Producao stays disabled. If the second F1 got through, it
    // would set the flag again and record BuscaLote.
    t->producao = false;
    guitest::pressKey(t, Qt::Key_F1);
    EXPECT_TRUE(passos.isEmpty()) << "the second press finds F1 disabled";
    EXPECT_FALSE(t->producao);
    EXPECT_FALSE(t->BitBtn3->isEnabled());
}

TEST_F(Tela, KeysReachTheirStepsAndAltRowsNeverFallThrough)
{
    linha(1, QStringLiteral("DESOSSA"));
    TF_ImpressaoEtiquetas* t = mostra();
    // With the reopen button on display, plain F6 has a target. An Alt+F6 that fell through to it
    // while B_Tara is disabled would therefore show up as b_reabrirpalletClick.
    t->PnlPallet->show();
    t->b_reabrirpallet->show();
    t->B_Tara->setEnabled(false);
    passos.clear();
    guitest::pressKey(t, Qt::Key_F6, Qt::AltModifier);
    EXPECT_TRUE(passos.isEmpty()) << passos.join(QLatin1Char(',')).toStdString();
    t->B_Tara->setEnabled(true);
    guitest::pressKey(t, Qt::Key_F6, Qt::AltModifier);
    guitest::pressKey(t, Qt::Key_F6);
    guitest::pressKey(t, Qt::Key_F10, Qt::ControlModifier);
    guitest::pressKey(t, Qt::Key_F2);
    guitest::pressKey(t, Qt::Key_F9, Qt::AltModifier);
    guitest::pressKey(t, Qt::Key_F9);
    guitest::pressKey(t, Qt::Key_F5);
    // One step per key, in the order pressed: Alt+F6 tare, F6 reopen pallet, Ctrl+F10 second copy,
    // F2 product, Alt+F9 lot, F9 pre-label, F5 BitBtn3. F6 and F9 lead to different steps with and
    // without Alt.
    EXPECT_EQ(passos,
              (QStringList{QStringLiteral("B_TaraClick"), QStringLiteral("b_reabrirpalletClick"),
                           QStringLiteral("B_SegundaViaClick"), QStringLiteral("btnProdutoClick"),
                           QStringLiteral("B_LoteClick"), QStringLiteral("btnLerPreEtiquetaClick"),
                           QStringLiteral("BitBtn3Click")}));
    EXPECT_EQ(t->teclaPressionada, Qt::Key_F5);
}

TEST_F(Tela, ShowFollowsTheStationTheRightsAndTheParameters)
{
    // One row of the table: prepara changes the database before the screen is created, confere
    // checks the screen after the show. Both receive the fixture as an argument, so the lambdas
    // need not capture it.
    struct Caso {
        const char* nome;
        std::function<void(Tela&)> prepara;
        std::function<void(Tela&, TF_ImpressaoEtiquetas*)> confere;
    };
    const QString semProducao = QStringLiteral("É necessário configurar a especie de movimentação da produção nos "
                                               "Parâmetros de Produção!");
    const Caso casos[] = {
        {"right T",
         [](Tela& t) {
             // The user is stored in lower case here and in capitals in the other tests; the right
             // must be found either way.
             t.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, "
                                  "TIPO_PERMISSAO_ESTORNO) VALUES (1, 'zefra', 'T')"));
         },
         [](Tela&, TF_ImpressaoEtiquetas* f) {
             EXPECT_TRUE(f->B_Estorno->isEnabled());
             EXPECT_TRUE(f->b_EstornaUltimaEtiqueta->isEnabled());
         }},
        {"no right", [](Tela&) {},
         [](Tela&, TF_ImpressaoEtiquetas* f) {
             EXPECT_FALSE(f->B_Estorno->isEnabled());
             EXPECT_FALSE(f->b_EstornaUltimaEtiqueta->isEnabled());
         }},
        {"no scale", [](Tela& t) { t.sql(QStringLiteral("DELETE FROM ZEFRA_PCP.PARAMETRO_BALANCA_ITEM")); },
         [](Tela& t, TF_ImpressaoEtiquetas* f) {
             EXPECT_EQ(t.servicos.messages.texts(),
                       QStringList{
                           QStringLiteral("ATENÇÃO! Não existem balanças parametrizadas. Por favor verifique.")});
             EXPECT_EQ(t.servicos.messages.last().icon, MsgIcon::Warning);
             EXPECT_FALSE(f->B_Producao->isEnabled());
             EXPECT_TRUE(t.passos.contains(QStringLiteral("AbreOrdemProducao"))) << "the show goes on";
             // Drops the steps of the show, so the empty list below speaks for F1 alone.
             t.passos.clear();
             guitest::pressKey(f, Qt::Key_F1);
             EXPECT_FALSE(f->producao) << "F1 does nothing";
             EXPECT_TRUE(t.passos.isEmpty());
         }},
        {"empty factory code while box numbers carry it",
         [](Tela& t) { t.sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET CODIGO_FABRICA = NULL")); },
         [](Tela& t, TF_ImpressaoEtiquetas*) {
             EXPECT_EQ(t.servicos.messages.texts(),
                       QStringList{QStringLiteral("É necessário preencher o Código de Fábrica no Cadastro de Linhas de "
                                                  "Produção!")});
             EXPECT_EQ(t.servicos.messages.last().icon, MsgIcon::Error);
             // AbreOrdemProducao serves as the mark of how far the show got: present after the
             // warning about missing scales, absent after this error.
             EXPECT_FALSE(t.passos.contains(QStringLiteral("AbreOrdemProducao"))) << "the show stops there";
         }},
        {"empty factory code while box numbers do not carry it",
         [](Tela& t) {
             t.sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET CODIGO_FABRICA = NULL"));
             t.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_NUMERO_ETIQUETA SET IMPRIME_EMPRESA = 0"));
         },
         [](Tela& t, TF_ImpressaoEtiquetas*) {
             EXPECT_TRUE(t.servicos.messages.texts().isEmpty());
             EXPECT_TRUE(t.passos.contains(QStringLiteral("AbreOrdemProducao")));
         }},
        {"no production movement type",
         [](Tela& t) { t.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET PRODUCAO = NULL")); },
         [semProducao](Tela& t, TF_ImpressaoEtiquetas* f) {
             EXPECT_EQ(t.servicos.messages.texts(), QStringList{semProducao});
             EXPECT_TRUE(t.passos.isEmpty()) << "the show stops before the scales";
             // Origem is filled later in the show than the parameter check; on a normal line it
             // would be "P" by now.
             EXPECT_TRUE(f->Origem.isEmpty());
         }},
        {"serial station without a scale file",
         [](Tela& t) { t.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TERMINAL_SEM_PORTA_SERIAL = 0")); },
         [](Tela& t, TF_ImpressaoEtiquetas* f) {
             // isHidden() looks at the widget's own flag and does not depend on whether its
             // parents are visible. Without ARQUIVO_BALANCA the switch is hidden even on a serial
             // station; the next case adds that setting and expects it back.
             EXPECT_TRUE(f->b_Liga->isHidden());
             EXPECT_TRUE(f->parametrizado);
             EXPECT_TRUE(t.passos.contains(QStringLiteral("AbreLeitorProduto")));
             EXPECT_TRUE(t.passos.contains(QStringLiteral("MontaListaBalancas")));
         }},
        {"serial station with a scale file",
         [](Tela& t) {
             t.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TERMINAL_SEM_PORTA_SERIAL = 0"));
             t.sql(QStringLiteral(
                 "INSERT INTO ZEFRA.CONFIG_ZEFRA (ID_CONFIG_ZEFRA, ARQUIVO_BALANCA) VALUES (1, '/tmp/peso.txt')"));
         },
         [](Tela&, TF_ImpressaoEtiquetas* f) { EXPECT_FALSE(f->b_Liga->isHidden()); }},
        {"standard weight allowed",
         [](Tela& t) { t.sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 1")); },
         [](Tela&, TF_ImpressaoEtiquetas* f) {
             // The permission alone makes the box appear; it cannot be ticked yet, and the weight
             // field that goes with it stays hidden.
             EXPECT_FALSE(f->CheckBox5->isHidden());
             EXPECT_FALSE(f->CheckBox5->isEnabled());
             EXPECT_TRUE(f->ndtPesoPadrao->isHidden());
         }},
        {"standard weight not allowed",
         [](Tela& t) { t.sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET UTILIZA_PESO_PADRAO = 0")); },
         [](Tela&, TF_ImpressaoEtiquetas* f) { EXPECT_TRUE(f->CheckBox5->isHidden()); }},
        {"offal line",
         [](Tela& t) {
             // Process type 'M' has to come through as Origem "M" and as the caption "Miúdos".
             t.sql(QStringLiteral("UPDATE ZEFRA_PCP.LINHA_PRODUCAO SET TIPO_PROCESSO = 'M'"));
             t.sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET IMPRIMIR_ETIQUETA_MIUDOS = 1"));
         },
         [](Tela&, TF_ImpressaoEtiquetas* f) {
             EXPECT_EQ(f->Origem, QStringLiteral("M"));
             EXPECT_EQ(f->Label15->text(), QStringLiteral("Miúdos"));
             EXPECT_FALSE(f->BitBtn3->isEnabled());
             EXPECT_FALSE(f->LedConfirma->StateOn());
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The framework has already run SetUp for this test and will run TearDown at its end, so
        // calling them in this order keeps the pairs balanced and gives each case a fresh screen
        // and fixture.
        TearDown();
        SetUp();
        // SetUp does not empty this list, so the steps of the previous case would otherwise leak
        // into this one.
        passos.clear();
        linha(1, QStringLiteral("DESOSSA"));
        // Runs after linha() because several cases update the rows of the line, and before
        // mostra() because the show reads them.
        c.prepara(*this);
        TF_ImpressaoEtiquetas* f = mostra();
        c.confere(*this, f);
    }
}

TEST_F(Tela, F1EffectsAndItsClosingStepAlsoAfterAnError)
{
    linha(1, QStringLiteral("DESOSSA"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA_ITEM SET PROTOCOLO_CAPTURA_PESO = 1"));
    TF_ImpressaoEtiquetas* t = mostra();

    // Pieces by the line; a reprocess mode is left; a read-command scale waits for the weighing.
    EXPECT_FALSE(t->TavrelSpinEdit1->isEnabled());
    // These three modes are switched on by hand, so that finding them all off afterwards shows
    // that starting production leaves them.
    t->reprocessa = true;
    t->segunda_via = true;
    t->Estorno = true;
    t->Edit2->setText(QStringLiteral("1234"));
    t->CheckBox2->setChecked(true);
    t->B_ProducaoClick();
    EXPECT_FALSE(t->TavrelSpinEdit1->isEnabled()) << "the line asks for no piece count";
    EXPECT_FALSE(t->reprocessa || t->segunda_via || t->Estorno);
    EXPECT_TRUE(t->B_SegundaVia->isEnabled());
    EXPECT_TRUE(t->LedConfirma->StateOn());
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("Aguardando pesagem..."));
    // Written with a point because the screen is alive and holds the session's decimal sign at the
    // point.
    EXPECT_EQ(t->lblPesoLiq->text(), QStringLiteral("0.000"));
    EXPECT_FALSE(t->b_Liga->StateOn()) << "automatic weighing leaves the switch alone";

    // A database error inside F1 still disables the confirmation and gives the scale back.
    testsupport::ExpectExceptions();
    // The first click left this button disabled, so it is enabled again before the second start.
    // BitBtn3 is enabled too, to make its later disabling visible.
    t->B_Producao->setEnabled(true);
    t->BitBtn3->setEnabled(true);
    // BuscaLote is called from within F1, so a throw here leaves B_ProducaoClick halfway. The
    // checks below hold only if its closing step also runs when an exception passes through.
    t->Passos.BuscaLote = [] { throw db::DatabaseError(QStringLiteral("ORA-00942: table or view does not exist")); };
    EXPECT_FALSE(Guard([t] { t->B_ProducaoClick(); }));
    EXPECT_FALSE(t->BitBtn3->isEnabled());
    EXPECT_EQ(t->ComDataPacketBalanca->port(), t->ComPortBalanca);
}

TEST_F(Tela, EnablingAndDisablingTheEntry)
{
    linha(1, QStringLiteral("DESOSSA"), QStringLiteral("D"), true, QStringLiteral("INFORMAR_QTDE_PECAS = 1"));
    // Right 'T' is needed for the second half: enabling the entry must bring both reversal buttons
    // back for a user who holds it.
    sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.PARAMETRO_USUARIO_ESTORNO (CODIGO_EMPRESA, USUARIO, TIPO_PERMISSAO_ESTORNO) "
        "VALUES (1, 'ZEFRA', 'T')"));
    TF_ImpressaoEtiquetas* t = mostra();
    // The fields are enabled and filled, and B_Producao disabled, so that each check after the
    // call sees a real change and not a state that was there before.
    t->Edit2->setEnabled(true);
    t->Edit2->setText(QStringLiteral("1234"));
    t->Label5->setText(QStringLiteral("PICANHA"));
    t->B_Producao->setEnabled(false);
    t->Habilita_Desabilita_Botoes(false);
    EXPECT_TRUE(t->Edit2->text().isEmpty());
    EXPECT_TRUE(t->Label5->text().isEmpty());
    EXPECT_FALSE(t->Edit2->isEnabled() || t->SpeedButton1->isEnabled() || t->TavrelSpinEdit1->isEnabled());
    EXPECT_FALSE(t->B_Estorno->isEnabled() || t->b_EstornaUltimaEtiqueta->isEnabled() || t->B_Lote->isEnabled());
    // B_Producao works against the rest: it becomes available when the entry is switched off, so
    // production can be started again.
    EXPECT_TRUE(t->B_Producao->isEnabled());
    EXPECT_TRUE(t->edtEtiqueta->isEnabled());
    EXPECT_TRUE(t->AbortaProcesso);

    t->Habilita_Desabilita_Botoes(true);
    EXPECT_TRUE(t->Edit2->isEnabled() && t->SpeedButton1->isEnabled() && t->TavrelSpinEdit1->isEnabled());
    EXPECT_TRUE(t->BitBtn3->isEnabled() && t->B_Lote->isEnabled() && t->B_UltimaEtiqueta->isEnabled());
    EXPECT_TRUE(t->B_Estorno->isEnabled() && t->b_EstornaUltimaEtiqueta->isEnabled());
    EXPECT_FALSE(t->AbortaProcesso);
}

TEST_F(Tela, PortsShowCloseAndDestroy)
{
    // Pseudo-terminals take the place of the serial reader and the two scales, so the ports are
    // really opened and closed without any device.
    Pty leitor;
    Pty balanca;
    Pty outraBalanca;
    ASSERT_TRUE(leitor.valid() && balanca.valid() && outraBalanca.valid());
    linha(1, QStringLiteral("DESOSSA"));
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TIPO_LEITOR = 'S', PORTA_LEITOR = :P"),
        {{QStringLiteral("P"), plantdb::BindType::Text, leitor.path}});

    TF_ImpressaoEtiquetasLogin* login = LoginNaLinha(false);
    // The screen is created here without mostra(), because the ports must be opened and fed
    // between creation and show. The step recorders are not installed either.
    QPointer<TF_ImpressaoEtiquetas> t = CriarF_ImpressaoEtiquetas(login);
    t->ComPortBalanca->setPort(balanca.path);
    ASSERT_TRUE(t->ComPortBalanca->open());
    QStringList pacotes;
    QObject::connect(t->ComDataPacketBalanca, &PacketSplitter::packet, [&](const QString& p) { pacotes << p; });
    // The show would set these delimiters, but data has to arrive before it, so they are set by
    // hand.
    t->ComDataPacketBalanca->setStartString(QStringLiteral("\x02"));
    t->ComDataPacketBalanca->setStopString(QStringLiteral("\x03"));
    // Half a packet: a start character with no stop character, which the splitter has to hold
    // while it waits for the rest.
    t->ComDataPacketBalanca->feed(QByteArray("\x02S 001"));
    // Owned by the login and not by the screen, so the object survives the screen's deletion and
    // can be asked at the end whether it was closed.
    auto* lista = new SerialPort(QStringLiteral("ComPortBalanca2"), login);
    lista->setPort(outraBalanca.path);
    ASSERT_TRUE(lista->open());
    t->FListaDeBalanca << lista;
    t->ComPortLeitor->setPort(leitor.path);
    ASSERT_TRUE(t->ComPortLeitor->open());

    guitest::showAndActivate(t);
    // Completes the earlier half and adds a whole packet. Had the show kept the buffer, the two
    // pieces would join into "S 0012.50" and two packets would arrive; with the buffer dropped,
    // "2.50" has no start character and just "S 0013.00" comes out.
    t->ComDataPacketBalanca->feed(QByteArray("2.50\x03\x02S 0013.00\x03"));
    EXPECT_EQ(pacotes, QStringList{QStringLiteral("\x02S 0013.00\x03")})
        << "what the scale sent before the show is dropped";

    t->Close();
    EXPECT_FALSE(t->ComPortLeitor->connected()) << "a serial reader is closed with the screen";
    // Read after Close(), which must have written the reader's settings to the station's port file
    // by then.
    QFile portas(ArquivoPortasEstacao());
    ASSERT_TRUE(portas.open(QIODevice::ReadOnly));
    EXPECT_TRUE(portas.readAll().contains("[ComPortLeitor]")) << "its settings are kept";
    // Closing the screen does not touch the ports in the scale list; they stay open until the
    // screen is destroyed.
    EXPECT_TRUE(lista->connected());

    delete t.data();
    EXPECT_FALSE(lista->connected()) << "the scale list's ports close with the screen";
}

} // namespace
