// The package dialog opened by the pallet screen's "Carregar GRF": the packages of the pallet's
// layouts ticked (a package linked twice and a link to a missing package included), the tick
// buttons, the refusals of "&Arquivos" and leaving with "&Sair".

#include "GrfFixture.h"

#include "devices/U_ImpressaoEtiquetaInternaGRF.h"
#include "devices/U_ImpressaoEtiquetaInternaGRF_Enviar.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ZEFRA.h"
#include "pallet/FechamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"

#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace {

// Drives the package dialog through the pallet screen's own button, against a plant where layouts
// 4501 and 4502 are the pallet's and 7777 is not. SetUp writes the links before it creates the
// screen; carregaGrf then queues a step for the dialog, clicks the button and checks that the step
// ran. Results are copied into locals inside the step and mostly judged after the dialog has gone.
// The expected ticks follow from the links: 1 and 2, with 1 listed once, 0 absent and 3 left
// unticked.
class Pacotes : public GrfTest {
protected:
    void SetUp() override
    {
        GrfTest::SetUp();
        RegistraDialogosMontagemPallet();
        layoutPallet(4501);
        layoutPallet(4502);
        parametro(QStringLiteral("LAYOUT_PALLET_HOMOGENEO = 4501, LAYOUT_PALLET_EAN = 4502"));
        liga(4501, 1);
        liga(4502, 1); // the same package through a second layout
        liga(4501, 0); // a link to a package that no longer exists
        liga(4502, 2);
        liga(7777, 3); // a layout the pallet does not use
        tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
    }
    void TearDown() override
    {
        // Frees the screen before the base fixture tears down what it stands on; the QPointer
        // gives null if the screen is already gone, and deleting null does nothing.
        delete tela.data();
        GrfTest::TearDown();
    }

    // "Carregar GRF", with `fn` on the package dialog while it is up.
    void carregaGrf(std::function<void(TF_ImpressaoEtiquetaInternaGRF*)> fn)
    {
        // The step is queued before the click because the dialog comes up, and is worked, during
        // the click itself.
        roteiro.depois(acao::Com<TF_ImpressaoEtiquetaInternaGRF>([fn](TF_ImpressaoEtiquetaInternaGRF* d) {
            fn(d);
            // `fn` may already have left the dialog through "&Sair"; one still showing, as after a
            // refusal, is closed here so that the click can return.
            if (d->isVisible())
                d->Close();
        }));
        ClickButton(tela->B_CarregarGRF);
        // Without this check, a dialog that never came up would skip the expectations inside `fn`
        // unnoticed.
        EXPECT_TRUE(roteiro.terminou());
        EXPECT_EQ(roteiro.inesperados(), 0);
    }

    // Reads the tick as the grid shows it, through the check-state role, and lists the ids in row
    // order, so the expected lists below depend on that order too.
    static QList<int> marcados(TF_ImpressaoEtiquetaInternaGRF* d)
    {
        QList<int> ids;
        const ui::QueryTableModel& m = d->Pacotes.Pacotes;
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.index(r, m.columnOf("SELECIONADO")).data(Qt::CheckStateRole).toInt() == Qt::Checked)
                ids << m.fieldValue(r, "ID_PACOTE_GRF").toInt();
        return ids;
    }

    QPointer<TF_Pallet> tela;
    RoteiroModal roteiro;
};

TEST_F(Pacotes, ThePalletLayoutsPackagesAreTickedAndTheButtonsTickAllNoneOrTheOthers)
{
    QVariantList layouts;
    QList<QList<int>> vistos;
    QStringList titulos, abas;
    carregaGrf([&](TF_ImpressaoEtiquetaInternaGRF* d) {
        layouts = lista(ChaveLayoutsGrf);
        titulos = guitest::gridTitles(d->grdPacotes);
        abas << d->PageControl1->tabText(0) << d->PageControl1->tabText(1);
        vistos << marcados(d);
        d->b_SelecionarTodos->click();
        vistos << marcados(d);
        d->b_DesmarcarTodos->click();
        vistos << marcados(d);
        // Row 1 holds package 2. With only that row ticked after "none", the inversion must give 1
        // and 3.
        d->Pacotes.Pacotes.setFieldValue(1, "SELECIONADO", 1);
        d->b_InverterSelecao->click();
        vistos << marcados(d);
        // Layout 7777 has a link as well, but it must not show here since the pallet's parameters
        // don't name it.
        EXPECT_EQ(guitest::gridRows(d->grdLayouts),
                  (QList<QStringList>{{"4501", "LAYOUT 4501"}, {"4502", "LAYOUT 4502"}}));
    });
    EXPECT_TRUE(layouts.contains(4501) && layouts.contains(4502)) << layouts.size();
    EXPECT_EQ(titulos, (QStringList{"", QString::fromUtf8("Código Pacote"), QString::fromUtf8("Descrição Pacote")}));
    EXPECT_EQ(abas, (QStringList{"Pacotes", "Layouts Utilizados"}));
    // Stops the test here if a snapshot is lacking, as the lines below index the list up to 3.
    ASSERT_EQ(vistos.size(), 4);
    EXPECT_EQ(vistos[0], (QList<int>{1, 2}));
    EXPECT_EQ(vistos[1], (QList<int>{1, 2, 3}));
    EXPECT_EQ(vistos[2], QList<int>{});
    EXPECT_EQ(vistos[3], (QList<int>{1, 3}));
    // The ticks are the dialog's own: the packages table is unchanged.
    EXPECT_EQ(contar("ZEFRA_PCP.PACOTE_GRF"), 3);
}

TEST_F(Pacotes, SairEmptiesTheLayoutListAndClosingOtherwiseKeepsIt)
{
    carregaGrf([](TF_ImpressaoEtiquetaInternaGRF* d) { d->B_Sair->click(); });
    EXPECT_TRUE(lista(ChaveLayoutsGrf).isEmpty());
    EXPECT_EQ(F_ImpressaoEtiquetaInternaGRF, nullptr);

    // The first visit left the list empty, so finding it filled now shows both that opening the
    // dialog writes it again and that a plain close keeps it.
    carregaGrf([](TF_ImpressaoEtiquetaInternaGRF* d) { d->close(); });
    EXPECT_FALSE(lista(ChaveLayoutsGrf).isEmpty());
}

TEST_F(Pacotes, ArquivosRefusesWithoutAPortBeforeTheChosenListIsWritten)
{
    GravaClausulaIn(ChavePacotesGrf, QVariant(555)); // a list of before
    bool aberto = false;
    carregaGrf([&](TF_ImpressaoEtiquetaInternaGRF* d) {
        d->btnConfirmar->click();
        // Read inside the step, because carregaGrf closes the dialog right after it.
        aberto = d->isVisible();
    });
    EXPECT_TRUE(aberto);
    EXPECT_EQ(caixas(), QStringList{QString::fromUtf8("A porta de impressão não foi selecionada!")});
    // Neither 555 nor the ticked 1 and 2 may be there: the old list is cleared although the
    // refusal comes before the new one is written.
    EXPECT_TRUE(lista(ChavePacotesGrf).isEmpty());
}

TEST_F(Pacotes, ArquivosRefusesPackagesWithoutFiles)
{
    // With a port chosen, the refusal for the port is out of the way and the one for the files can
    // be reached.
    escolhePorta("LPT2");
    carregaGrf([&](TF_ImpressaoEtiquetaInternaGRF* d) {
        d->b_DesmarcarTodos->click();
        d->Pacotes.Pacotes.setFieldValue(2, "SELECIONADO", 1); // FONTES, no file
        d->btnConfirmar->click();
    });
    EXPECT_EQ(caixas(), QStringList{QString::fromUtf8("É Necessário selecionar ao menos um pacote com arquivo!")});
    // The list already holds 3 despite the refusal, so it is written before the files are checked.
    EXPECT_EQ(lista(ChavePacotesGrf), QVariantList{3});
}

TEST_F(Pacotes, ArquivosShowsTheFilesOfTheTickedPackagesWithTheStationPort)
{
    // The blanks around the name are deliberate: the files dialog must receive "LPT2" without
    // them.
    escolhePorta("  LPT2 ");
    QString porta;
    QList<QStringList> linhas;
    QStringList titulos;
    carregaGrf([&](TF_ImpressaoEtiquetaInternaGRF* d) {
        // Queued from within the running step, since the files dialog opens during the click on
        // btnConfirmar below.
        roteiro.depois([&](QWidget* w) {
            auto* envio = qobject_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar*>(w);
            // A failed ASSERT leaves only this lambda, not the test; `linhas` then stays empty and
            // the size check further down fails as well.
            ASSERT_NE(envio, nullptr);
            porta = envio->sPorta;
            titulos = guitest::gridTitles(envio->grdArquivos);
            linhas = guitest::gridRows(envio->grdArquivos);
            envio->B_Sair->click();
        });
        d->btnConfirmar->click();
    });
    EXPECT_EQ(porta, "LPT2");
    EXPECT_EQ(titulos, (QStringList{"", "Arquivo GRF", "ID", "Pacote", "Status"}));
    ASSERT_EQ(linhas.size(), 3);
    // mid(1, 3) drops the untitled first column and the status, leaving file, id and package.
    EXPECT_EQ(linhas[0].mid(1, 3), (QStringList{"LOGO.GRF", "11", "LOGOTIPOS"}));
    EXPECT_EQ(linhas[2].mid(1, 3), (QStringList{"SELO.GRF", "22", "SELOS"}));
    EXPECT_EQ(lista(ChavePacotesGrf), (QVariantList{1, 2}));
}

// The package, layout and file grids show their long names whole.
TEST_F(Pacotes, TheGridsCutNoText)
{
    // Package 1 is ticked from the start, so its long name reaches both the package grid and the
    // file grid.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PACOTE_GRF SET DESCRICAO = 'LOGOTIPO DA EMPRESA E SELOS DE INSPECAO FEDERAL' "
                       "WHERE ID_PACOTE_GRF = 1"));
    escolhePorta("LPT2");
    QStringList cortados;
    int linhasArquivos = 0;
    carregaGrf([&](TF_ImpressaoEtiquetaInternaGRF* d) {
        cortados << guitest::cutTexts(d->grdPacotes) << guitest::cutTexts(d->grdLayouts);
        roteiro.depois([&](QWidget* w) {
            auto* envio = qobject_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar*>(w);
            ASSERT_NE(envio, nullptr);
            linhasArquivos = envio->grdArquivos->RowCount();
            cortados << guitest::cutTexts(envio->grdArquivos);
            envio->B_Sair->click();
        });
        d->btnConfirmar->click();
    });
    // An empty grid would have no cut text either, so the check below means something only if
    // files were listed.
    EXPECT_GT(linhasArquivos, 0);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
}

} // namespace
