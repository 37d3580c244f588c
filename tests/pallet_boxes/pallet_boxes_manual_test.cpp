// Manual allocation through the real pallet screen (F9): the pallet chosen in its edit, the box
// dialog over it adding a typed label, the refusals on the real message strip with their sizes,
// flag and automatic close, and a full pallet closed by the pallet screen's own close road.

#include "pallet_boxes/CaixasFixture.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/StationFixture.h"

#include "frame/C_PesquisaGlobal5.h"
#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_Preview.h"
#include "frame/U_ZEFRA.h"
#include "pallet/LeitorDialogoCaixa.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletManual.h"
#include "pallet/U_PalletManualDetalhe.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/VisualizadorRelatorio.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Two modal levels are driven from here: aloca() runs steps inside the manual screen, and caixa()
// opens the box dialog over it. Pallet 10 starts with box 2 on it, which the expected rows and
// counts build on.
class AlocacaoManual : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        SetSounds(&sons);
        qputenv("ClientName", "ESTACAO01");
        PreparaPlantaCaixas(b);
        // Turns on the messages that close by themselves; the refusal test sees this through the
        // pallet screen's Timer2.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET MENSAGEM_AUTOMATICA = 1"));
        b.estacaoLeitor(QStringLiteral("T"));
        // Box 2 is the one already on the pallet, used for the duplicate refusal and for the
        // removal. Box 4 is shipped, so adding it must be refused.
        b.caixa(2, numeroCaixa(2), 1, 2, QStringLiteral("ID_PALLET = 10"));
        b.caixa(4, numeroCaixa(4), 1, 4, QStringLiteral("EXPEDIDO = 1"));
        // The handler keeps `this`, so TearDown replaces it before the fixture goes away.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { erros << ExceptionText(e); });
        RegistraDialogosAlocacaoManual();
    }
    void TearDown() override
    {
        // Deleted before the handler and the sounds are detached, since closing the screen may
        // still use them.
        delete F_Pallet.data();
        SetApplicationExceptionHandler({});
        qunsetenv("ClientName");
        SetSounds(nullptr);
        StationFixture::TearDown();
    }

    // The pallet screen, idle; F9 opens manual allocation and `passos` run inside it.
    void aloca(const std::function<void(TF_PalletManual*)>& passos)
    {
        TF_Pallet* tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        // Set up before F9, because the key press returns only when the manual screen has closed.
        // `passos` must therefore finish with F10, or the wait would run to its limit.
        guitest::ModalAnswer dialogo(
            [&](QWidget* w) {
                auto* d = qobject_cast<TF_PalletManual*>(w);
                ASSERT_NE(d, nullptr);
                passos(d);
            },
            60000);
        tela->activateWindow();
        guitest::pressKey(tela, Qt::Key_F9);
        EXPECT_TRUE(dialogo.answered());
        EXPECT_EQ(dialogo.title(), QStringLiteral("Alocar Pallet Manualmente"));
        // Closing must clear the global pointer, so the next opening does not find a destroyed
        // screen.
        EXPECT_EQ(F_PalletManual, nullptr);
    }
    static void escolhe(TF_PalletManual* d, const QString& pallet)
    {
        guitest::focus(d->NumEdit1);
        // Selecting first makes the typed number replace what the edit holds; otherwise "10" could
        // be added to an earlier value.
        d->NumEdit1->selectAll();
        QTest::keyClicks(d->NumEdit1, pallet);
        QTest::keyClick(d->NumEdit1, Qt::Key_Return);
    }
    static void tecla(QWidget* d, Qt::Key k)
    {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        guitest::pressKey(d, k);
    }
    // F1 (or F2) on the manual screen opens the box dialog; the label is typed, then F5.
    void caixa(TF_PalletManual* d, Qt::Key acao, const QString& rotulo, bool* okAoFim = nullptr)
    {
        // This wait sits inside the one in aloca(), so it needs its own answerer, ready before the
        // key that opens the box dialog.
        guitest::ModalAnswer detalhe(
            [&](QWidget* w) {
                auto* dd = qobject_cast<TF_PalletManualDetalhe*>(w);
                ASSERT_NE(dd, nullptr);
                EXPECT_FALSE(dd->SpeedButton4->isVisible()); // no serial reader here
                guitest::focus(dd->Edit1);
                QTest::keyClicks(dd->Edit1, rotulo);
                QTest::keyClick(dd->Edit1, Qt::Key_Return);
                tecla(dd, Qt::Key_F5);
                // An accepted label closes the dialog on F5, and its result is read here while the
                // object still exists. A refused one leaves it open, so F4 closes it and okAoFim
                // is not written; callers start their flag at false for that reason.
                if (dd->isVisible())
                    tecla(dd, Qt::Key_F4);
                else if (okAoFim)
                    *okAoFim = dd->ModalResult() == mrOk;
            },
            60000);
        tecla(d, acao);
        EXPECT_TRUE(detalhe.answered());
    }

    BancoPallet b;
    FaixaMensagem faixa;
    FakeSoundService sons;
    QStringList erros;
};

TEST_F(AlocacaoManual, ATypedLabelGoesOnTheChosenPalletAndTheGridFollows)
{
    QList<QStringList> antes;
    QList<QStringList> depois;
    QStringList dados;
    bool ok = false;
    aloca([&](TF_PalletManual* d) {
        // With no pallet chosen there is nothing to remove, so the F2 button starts disabled and
        // is enabled once the grid has a row.
        EXPECT_FALSE(d->SpeedButton12->isEnabled());
        escolhe(d, QStringLiteral("10"));
        EXPECT_EQ(d->ActiveControl(), d->NumEdit1); // Enter does not move on
        // The rows are copied as text before and after the addition, because the grid is destroyed
        // with the screen.
        antes = guitest::gridRows(d->DBGrid1);
        EXPECT_TRUE(d->SpeedButton12->isEnabled());
        caixa(d, Qt::Key_F1, codigo(1), &ok);
        depois = guitest::gridRows(d->DBGrid1);
        dados = QStringList{d->txtCampos.value(QStringLiteral("PRODUTO"))->text(),
                            d->txtCampos.value(QStringLiteral("QUANTIDADE_CAIXAS"))->text(),
                            d->txtCampos.value(QStringLiteral("RESTANTE"))->text()};
        tecla(d, Qt::Key_F10);
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(antes.size(), 1);
    ASSERT_EQ(depois.size(), 2);
    // The new box is listed first, above box 2, which was on the pallet from the start.
    EXPECT_EQ(depois[0][2], numeroCaixa(1));
    EXPECT_EQ(depois[0][3], QStringLiteral("10,500"));
    // Two boxes and one place left add up to the three that fill this pallet, the same limit the
    // full-pallet test reaches.
    EXPECT_EQ(dados,
              (QStringList{QStringLiteral(" 00000111 - PRODUTO 111"), QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 10);
    // The addition must be committed by the time the screens are closed, not left pending on the
    // connection.
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_EQ(sons.count("ok"), 2); // found, then added
    EXPECT_TRUE(faixa.vistas.empty());
}

TEST_F(AlocacaoManual, RefusalsShowOnTheStripWithTheirSizeFlagAndAutomaticClose)
{
    std::vector<bool> temporizador;
    // Notes whether the automatic-close timer is running while the strip is still up, then
    // dismisses it by its button so that the test does not depend on the timer firing.
    auto registra = [&](TF_ImpressaoEtiquetasMensagem* f) {
        temporizador.push_back(F_Pallet->Timer2->isActive());
        ClickButton(f->SpeedButton1);
    };
    // One action for each expected strip, in order: the label already on the pallet, then the
    // shipped one.
    faixa.acoes = {registra, registra};
    const QString antes = b.estado();
    aloca([&](TF_PalletManual* d) {
        escolhe(d, QStringLiteral("10"));
        // A flag left off by an earlier message stays off for the messages that keep it.
        F_ImpressaoEtiquetasMensagem->montagem_pallet = false;
        // Box 2 is already on pallet 10. Its message leaves the flag as it finds it, so the false
        // set above is still there when the strip is recorded.
        caixa(d, Qt::Key_F1, codigo(2));
        // Box 4's message sets the flag itself, so the value left by the previous strip must not
        // carry over.
        caixa(d, Qt::Key_F1, codigo(4));
        tecla(d, Qt::Key_F10);
    });
    ASSERT_EQ(faixa.vistas.size(), 2u);
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Esta Etiqueta já pertence a este Pallet !"));
    // This message enlarges its text; the next one has to return to 16, which shows that the size
    // does not leak from one strip to another.
    EXPECT_EQ(faixa.vistas[0].tamanhoPanel1, 20);
    EXPECT_FALSE(faixa.vistas[0].montagemPallet);
    EXPECT_EQ(faixa.vistas[1].panel1, QStringLiteral("Esta etiqueta está expedida no sistema !"));
    EXPECT_EQ(faixa.vistas[1].tamanhoPanel1, 16); // the strip's own size again
    EXPECT_TRUE(faixa.vistas[1].montagemPallet);
    // The timer follows the flag: off for the strip shown with it false, and running for the one
    // shown with it true.
    EXPECT_EQ(temporizador, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.estado(), antes);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(AlocacaoManual, AFullPalletIsClosedByThePalletScreenAndTheBoxStaysOff)
{
    // Together with box 2 from SetUp these make three boxes, so the pallet is full before box 1 is
    // typed.
    b.caixa(20, numeroCaixa(20), 1, 1, QStringLiteral("ID_PALLET = 10"));
    b.caixa(21, numeroCaixa(21), 1, 1, QStringLiteral("ID_PALLET = 10"));
    bool ok = false;
    QString situacao;
    aloca([&](TF_PalletManual* d) {
        escolhe(d, QStringLiteral("10"));
        caixa(d, Qt::Key_F1, codigo(1), &ok);
        situacao = d->txtCampos.value(QStringLiteral("QUANTIDADE_CAIXAS"))->text();
        tecla(d, Qt::Key_F10);
    });
    // The dialog ends with OK although the box was not placed: the result says that the dialog
    // finished its work, here closing the pallet, and not that the label was added.
    EXPECT_TRUE(ok);
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).toString(),
              QStringLiteral("C"));
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    // Still three boxes, so the fourth was not counted for a moment and then taken back.
    EXPECT_EQ(situacao, QStringLiteral("3"));
    // The pallet screen's close road: its notice, then its label question (answered "Não").
    ASSERT_EQ(faixa.vistas.size(), 2u);
    // The text ends with a blank after the exclamation mark, and the comparison is exact.
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Pallet já concluído! "));
    EXPECT_EQ(faixa.vistas[1].panel1, QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?"));
    // The pallet screen's own pallet in work is what it was: none.
    EXPECT_TRUE(F_Pallet->numero_pallet().isEmpty());
}

TEST_F(AlocacaoManual, ImprimirShowsThePalletsListInThePreview)
{
    QStringList numeros;
    QStringList pallet;
    aloca([&](TF_PalletManual* d) {
        escolhe(d, QStringLiteral("10"));
        // The preview is modal too, so it must be answered from within the click that opens it.
        guitest::ModalAnswer preview([&](QWidget* p) {
            auto* janela = qobject_cast<TF_Preview*>(p);
            ASSERT_NE(janela, nullptr);
            const auto paginas = janela->ppViewer1->Paginas();
            // Fatal, because the page is indexed next; the pallet's one box fits on one page.
            ASSERT_EQ(paginas.size(), 1u);
            numeros = paginas[0].Textos(QStringLiteral("NUMERO_CAIXA"));
            pallet = paginas[0].Textos(QStringLiteral("id_pallet"));
            // Closing the preview lets the click return, and the manual screen can then be closed
            // with F10.
            janela->Close();
        });
        d->SpeedButton2->click();
        EXPECT_TRUE(preview.answered());
        tecla(d, Qt::Key_F10);
    });
    // Box 2 is the one box on pallet 10, so any other number here would mean that the report
    // ignored the chosen pallet.
    EXPECT_EQ(numeros, QStringList{numeroCaixa(2)});
    EXPECT_EQ(pallet, QStringList{QStringLiteral("10")});
}

TEST_F(AlocacaoManual, AMissingPalletKeepsTheFocusAndF1AsksForOne)
{
    bool foco = false;
    int detalhes = 0;
    aloca([&](TF_PalletManual* d) {
        escolhe(d, QStringLiteral("999"));
        foco = d->ActiveControl() == d->NumEdit1;
        // Emptied so that F1 runs with no pallet at all, which is a different refusal from the
        // unknown number above.
        d->NumEdit1->clear();
        // Expected never to fire. Should F1 open the box dialog after all, this counts and closes
        // it, so the test fails on the count instead of hanging in a modal window.
        guitest::ModalAnswer nenhum([&](QWidget* w) {
            ++detalhes;
            w->close();
        });
        tecla(d, Qt::Key_F1);
        tecla(d, Qt::Key_F10);
    });
    EXPECT_TRUE(foco);
    EXPECT_EQ(detalhes, 0);
    // The order matters: the first text answers the unknown pallet 999 and the second answers F1
    // with the edit empty.
    EXPECT_EQ(messages.texts(),
              (QStringList{QStringLiteral("Pallet não localizado!"),
                           QStringLiteral(
                               "É necessário informar um Pallet válido para fazer a inclusão da etiqueta!")}));
}

TEST_F(AlocacaoManual, RemovingAsksOnTheStripAndReloadsAfterSim)
{
    // Answers the confirmation strip with yes; the removal is made only after that answer.
    faixa.acoes = {FaixaMensagem::Sim()};
    QList<QStringList> depois;
    bool ok = false;
    aloca([&](TF_PalletManual* d) {
        escolhe(d, QStringLiteral("10"));
        caixa(d, Qt::Key_F2, codigo(2), &ok);
        depois = guitest::gridRows(d->DBGrid1);
        // Box 2 was the last one on the pallet, so the reloaded grid is empty and the F2 button is
        // disabled again.
        EXPECT_FALSE(d->SpeedButton12->isEnabled());
        tecla(d, Qt::Key_F10);
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Confirma a retirada da caixa do Pallet 10 ?"));
    // A real question: yes and no are offered, and the plain OK is not.
    EXPECT_TRUE(faixa.vistas[0].sim && faixa.vistas[0].nao && !faixa.vistas[0].ok);
    EXPECT_TRUE(depois.isEmpty());
    EXPECT_TRUE(b.palletDaCaixa(2).isNull());
}

TEST_F(AlocacaoManual, F3ListsTheOpenPalletsAndTheGridMenuOpensTheBoxDialog)
{
    b.pallet(11, QStringLiteral("N"), 1, QStringLiteral("E"));
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    // The test owns the search window the screen uses through a global. The guard frees it on
    // every way out, a fatal assertion included, and resets the pointer so that later tests do not
    // see a dangling one.
    const auto libera = qScopeGuard([] {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
    });
    QList<QStringList> listados;
    QString escolhido;
    std::vector<int> tipos;
    aloca([&](TF_PalletManual* d) {
        guitest::ModalAnswer pesquisa([&](QWidget* w) {
            auto* grade = w->findChild<ui::DataGrid*>(QStringLiteral("DBGrid1"));
            ASSERT_NE(grade, nullptr);
            listados = guitest::gridRows(grade);
            // The row is made current before the OK button is clicked, because the search hands
            // back the current row.
            grade->SetCurrentRow(0);
            ClickButton(w->findChild<QToolButton*>(QStringLiteral("B_OK")));
        });
        guitest::focus(d->NumEdit1);
        guitest::pressKey(d, Qt::Key_F3);
        EXPECT_TRUE(pesquisa.answered());
        escolhido = d->txtCampos.value(QStringLiteral("PRODUTO"))->text();
        // Insert and Ctrl+Del on the grid: the box dialog to add, then to remove.
        for (const auto& [tecla, mods] :
             {std::pair{Qt::Key_Insert, Qt::NoModifier}, std::pair{Qt::Key_Delete, Qt::ControlModifier}}) {
            // Created anew on each pass, because each key opens a box dialog of its own.
            guitest::ModalAnswer detalhe([&](QWidget* w) {
                auto* dd = qobject_cast<TF_PalletManualDetalhe*>(w);
                ASSERT_NE(dd, nullptr);
                // The two passes must give 0 for adding and 1 for removing, in the order the keys
                // are pressed.
                tipos.push_back(dd->tipoProcesso);
                // Written out in full because the loop's own variable named tecla hides the helper
                // here.
                dd->activateWindow();
                QApplication::setActiveWindow(dd);
                guitest::pressKey(dd, Qt::Key_F4);
            });
            // The shortcuts are tried from the grid, so it must have the focus again after each
            // dialog closes.
            guitest::focus(d->DBGrid1);
            guitest::pressKey(d, tecla, mods);
            EXPECT_TRUE(detalhe.answered());
        }
        EXPECT_FALSE(d->Modifica1->isEnabled());
        d->activateWindow();
        QApplication::setActiveWindow(d);
        guitest::pressKey(d, Qt::Key_F10);
    });
    ASSERT_EQ(listados.size(), 1); // the closed pallet 11 is not offered
    EXPECT_EQ(listados[0][0], QStringLiteral("10"));
    EXPECT_EQ(listados[0][1], QStringLiteral(" 00000111 - PRODUTO 111"));
    EXPECT_EQ(escolhido, QStringLiteral(" 00000111 - PRODUTO 111"));
    EXPECT_EQ(tipos, (std::vector<int>{0, 1}));
}

// F3's search finds an open pallet by the day it opened, as the operator reads the date: the
// one match closes the search and becomes the pallet chosen.
TEST_F(AlocacaoManual, F3FindsAnOpenPalletByItsOpeningDay)
{
    // The opening has a time of day as well, so the search for "14/03" must match part of the date
    // as shown, not the whole stored value.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET DATA_ABERTURA = TO_DATE('14/03/2024 07:30', "
                         "'DD/MM/YYYY HH24:MI') WHERE ID_PALLET = 10"));
    // A second open pallet, one day later. Without a working date filter the search would have two
    // candidates and could not settle on one.
    b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("I"),
             QStringLiteral("DATA_ABERTURA = TO_DATE('15/03/2024', 'DD/MM/YYYY')"));
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    const auto libera = qScopeGuard([] {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
    });
    double escolhido = 0;
    aloca([&](TF_PalletManual* d) {
        guitest::ModalAnswer pesquisa([&](QWidget* w) {
            auto* dialogo = qobject_cast<TF_PesquisaGlobal5*>(w);
            ASSERT_NE(dialogo, nullptr);
            dialogo->ComboBox1->setCurrentText(QStringLiteral("Data Abertura"));
            dialogo->ComboBox2->setCurrentText(QStringLiteral("Contendo"));
            dialogo->Word_Search->setText(QStringLiteral("14/03"));
            // Enter runs the search; with a single match the window closes by itself and passes
            // pallet 10 to the edit.
            guitest::pressKey(dialogo->Word_Search, Qt::Key_Return);
            // Reached when the search did not settle on one pallet. Cancelling lets the test go on
            // to fail on the chosen number rather than wait in the modal window.
            if (dialogo->isVisible())
                dialogo->B_CancelaClick();
        });
        guitest::focus(d->NumEdit1);
        guitest::pressKey(d, Qt::Key_F3);
        EXPECT_TRUE(pesquisa.answered());
        escolhido = d->NumEdit1->Value();
        d->activateWindow();
        QApplication::setActiveWindow(d);
        guitest::pressKey(d, Qt::Key_F10);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(escolhido, 10);
}

// The tool bar tells what F1 and F2 do, and the box grid shows its long texts (a chamber's
// description, a product's, a weight in the thousands) whole.
TEST_F(AlocacaoManual, TheToolBarNamesItsKeysAndTheBoxGridCutsNoText)
{
    b.sql(QStringLiteral("INSERT INTO ZEFRA_MAT.CAMARA (ID_CAMARA, CODIGO_CAMARA, DESCRICAO, NUMERO_CAMARA, ATIVO) "
                         "VALUES (3, 3, 'CAMARA 03 - RUA E - UNIAO EUROPEIA', 3, 1)"));
    // There is no WHERE clause, so whatever product the box belongs to gets the long description.
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET DESCRICAO = 'LOMBO SUINO CONGELADO EM CAIXA DE 20 KG'"));
    // Box 2 is the grid's one row here. Its 7206.5 must appear as "7.206,500", the widest form
    // because it has both a thousands point and three decimals.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_CAMARA = 3, PESO = 7206.5 WHERE ID_LOTE_ENTRADA = 2"));
    QStringList botoes, dicas, cortados;
    QList<QStringList> linhas;
    aloca([&](TF_PalletManual* d) {
        for (QToolButton* botao : {d->SpeedButton10, d->SpeedButton12}) {
            botoes << botao->text();
            dicas << botao->toolTip();
            // Compares the button's width with that of its text in its own font; a text that does
            // not fit is collected by name, so a failure says which one.
            if (botao->width() < botao->fontMetrics().horizontalAdvance(botao->text()))
                cortados << botao->text();
        }
        escolhe(d, QStringLiteral("10"));
        linhas = guitest::gridRows(d->DBGrid1);
        // The grid's cut texts join the same list as the buttons', so one check at the end covers
        // both.
        cortados << guitest::cutTexts(d->DBGrid1);
        tecla(d, Qt::Key_F10);
    });
    EXPECT_EQ(botoes, (QStringList{QStringLiteral("<F1> Inclui Item"), QStringLiteral("<F2> Exclui Item")}));
    EXPECT_EQ(dicas, (QStringList{QStringLiteral("Inclui Item"), QStringLiteral("Exclui Item")}));
    ASSERT_EQ(linhas.size(), 1);
    // The chamber's description is the last column, the one most easily pushed out of view by the
    // wide ones before it.
    EXPECT_EQ(linhas[0].last(), QStringLiteral("CAMARA 03 - RUA E - UNIAO EUROPEIA"));
    EXPECT_TRUE(linhas[0].contains(QStringLiteral("7.206,500"))) << linhas[0].join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
}

} // namespace
