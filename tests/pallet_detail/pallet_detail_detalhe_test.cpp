// The pallet's detail (every box, the printed report in its two designs) and box list (a
// product filter with count, total and average weight): first their decision classes with a
// recording screen, then the real dialogs opened from the pallet screen.

#include "pallet/BancoPallet.h"
#include "pallet/PlantaTeste.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/PaginaImpressa.h"
#include "support/PrintTo.h"
#include "support/StationFixture.h"

#include "frame/NumEdit.h"
#include "frame/U_Preview.h"
#include "frame/U_ZEFRA.h"
#include "pallet/DetalhePallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletDetalhe.h"
#include "pallet/U_PalletItem.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/VisualizadorRelatorio.h"

#include <QLabel>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pallet 10 (product 1) with two boxes of product 1; pallet 20 mixed for customer 7 with a box
// of product 1 and two of product 3; pallet 30 mixed and empty. Product and customer texts start
// with the blank that Oracle's TO_CHAR(n, '00000000') keeps for the sign.
void PreparaPallets(BancoPallet& b)
{
    // Comes first because box 1 and pallet 10, changed below, belong to the base plant.
    PreparaPlanta(b);
    b.sql(QStringLiteral("INSERT INTO ZEFRA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES (7, 'CLIENTE SETE')"));
    b.sql(
        QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_LOTE (ID_PARAMETRO_LOTE, NUMERO_LOTE) VALUES (1, 'L240315')"));
    // Mixed pallets are created with 0 where a pallet of one product has its product number.
    b.pallet(20, QStringLiteral("M"), 0, QStringLiteral("I"), QStringLiteral("CODIGO_CLIENTE = 7"));
    b.pallet(30, QStringLiteral("M"), 0);
    // The fragment ends in `ID_PALLET = `, so each use must append the pallet number. It gives
    // every box two pieces and a total tare of 0.2 + 0.3 = 0.5, which makes gross weight net plus
    // 0.5 throughout: 11.25 becomes 11.75.
    const char* tares
        = "TARA_EMBALAGEM = 0.2, TARA_CAIXA = 0.3, TARA_TOTAL = 0.5, QUANTIDADE = 2, ID_PARAMETRO_LOTE = 1, "
          "DATA_PRODUCAO = TO_DATE('15/03/2024', 'DD/MM/YYYY'), ID_PALLET = ";
    b.sql(
        QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET %1 10 WHERE ID_LOTE_ENTRADA = 1").arg(QLatin1String(tares)));
    b.caixa(2, numeroCaixa(2), 1, 11.25, QLatin1String(tares) + QStringLiteral("10"));
    // A weight above a thousand, so that the tests see how each place writes thousands. Pallet 20
    // adds up to 1000.5 + 20 + 22 = 1042.5.
    b.caixa(3, numeroCaixa(3), 1, 1000.5, QLatin1String(tares) + QStringLiteral("20"));
    b.caixa(4, numeroCaixa(4), 3, 20, QLatin1String(tares) + QStringLiteral("20"));
    b.caixa(5, numeroCaixa(5), 3, 22, QLatin1String(tares) + QStringLiteral("20"));
}

// Stands in for the dialog: `TPalletDetalhe` calls it, and it keeps what it was told for the test
// to compare, without any window.
class TelaDetalheFalsa : public TTelaPalletDetalhe {
public:
    void MostraColunaProduto(bool visivel) override { colunaProduto = visivel; }
    void MostraCaixas(const db::Query& caixas) override { linhas = caixas.recordCount(); }
    // The print date is fixed before the pages are generated, so the layout does not depend on the
    // clock. The pages are kept instead of being shown.
    void Visualiza(ui::TRelatorio& relatorio) override
    {
        relatorio.dataImpressao = QDateTime(QDate(2024, 3, 15), QTime(9, 0));
        paginas = relatorio.Gera();
    }
    bool colunaProduto = false;
    // -1 means that the boxes were never shown, which sets it apart from the 0 of an empty pallet.
    int linhas = -1;
    std::vector<ui::TPaginaRelatorio> paginas;
};

class DetalhePallet : public ::testing::Test {
protected:
    void SetUp() override { PreparaPallets(b); }
    // Texts of the laid-out report's elements of one name, over every page.
    QStringList textos(const QString& nome)
    {
        QStringList t;
        // Pages are joined in order, so the last entry belongs to the last page that has the
        // element.
        for (const auto& p : tela.paginas)
            t += p.Textos(nome);
        return t;
    }

    BancoPallet b;
    TelaDetalheFalsa tela;
    // Declared after `tela`, which it is built with and reports to, so the screen exists first and
    // is destroyed last.
    TPalletDetalhe detalhe{tela};
};

// Both designs over boxes of one piece in lot 240301 and a product named at full length: every
// title and value is printed whole in its own column, on the preview's screen and in the PDF.
TEST_F(DetalhePallet, BothDesignsPrintEveryTitleAndValueInItsOwnColumn)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_LOTE SET NUMERO_LOTE = '240301'"));
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET QUANTIDADE = 1"));
    // Product 3 is the one with code 333. It lies on pallet 20 only, so the long name is put to
    // the test in the mixed design, as a group heading.
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET DESCRICAO = 'PICANHA BOVINA RESFRIADA EMBALADA A VACUO "
                         "TIPO EXPORTACAO PECAS SELECIONADAS CAIXA DE PAPELAO' WHERE SEQUENCIAL_PRODUTO = 3"));
    const struct {
        int pallet;
        const char* tipo;
        const char* quantidade; // the quantity's title of the design
    } casos[] = {{10, "N", "Quantidade"}, {20, "M", "Quantidade Emb"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        detalhe.Abre(c.pallet, QLatin1String(c.tipo));
        detalhe.Imprime(0);
        ASSERT_FALSE(tela.paginas.empty());
        // Compared with an empty list instead of tested for emptiness, so that a failure prints
        // the defects found.
        EXPECT_EQ(testsupport::DefeitosDasPaginas(tela.paginas), QStringList());
        // One entry over all pages also means that the title row was printed once.
        EXPECT_EQ(textos(QStringLiteral("titulo_QUANTIDADE")), QStringList{QLatin1String(c.quantidade)});
        EXPECT_EQ(textos(QStringLiteral("titulo_NUMERO_LOTE")), QStringList{QStringLiteral("Lote")});
        EXPECT_EQ(textos(QStringLiteral("titulo_PESO_EMBALAGEM")), QStringList{QStringLiteral("Tara Embalagem")});
        EXPECT_TRUE(textos(QStringLiteral("QUANTIDADE")).contains(QStringLiteral("1")));
        EXPECT_TRUE(textos(QStringLiteral("NUMERO_LOTE")).contains(QStringLiteral("240301")));
    }
}

TEST_F(DetalhePallet, OneProductPalletPrintsTheOneProductDesign)
{
    // Counts the calls to the loader, to check that one print asks for the logo once.
    int logos = 0;
    detalhe.CarregaLogotipo = [&] {
        ++logos;
        auto img = std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
        img->fill(Qt::red);
        return img;
    };
    // Type N hides the product column, since every box holds the same product. `Abre` must come
    // before `Imprime`, which prints the pallet that was opened.
    detalhe.Abre(10, QStringLiteral("N"));
    EXPECT_FALSE(tela.colunaProduto);
    EXPECT_EQ(tela.linhas, 2);
    detalhe.Imprime(0);
    ASSERT_EQ(tela.paginas.size(), 1u);
    const ui::TPaginaRelatorio& p = tela.paginas[0];
    EXPECT_EQ(p.Textos(QStringLiteral("titulo")), QStringList{QStringLiteral("Detalhes do Pallet")});
    EXPECT_EQ(p.Textos(QStringLiteral("pallet")), QStringList{QStringLiteral("10")});
    EXPECT_EQ(p.Textos(QStringLiteral("produto")), QStringList{QStringLiteral(" 00000111 - PRODUTO 111")});
    EXPECT_EQ(p.Textos(QStringLiteral("quantidadeCaixas")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(p.Textos(QStringLiteral("titulo_QUANTIDADE")), QStringList{QStringLiteral("Quantidade")});
    EXPECT_EQ(p.Textos(QStringLiteral("NUMERO_LOTE")),
              (QStringList{QStringLiteral("L240315"), QStringLiteral("L240315")}));
    // Net 10.5 and 11.25, each plus the tare of 0.5.
    EXPECT_EQ(p.Textos(QStringLiteral("PESO_BRUTO")),
              (QStringList{QStringLiteral("11,000"), QStringLiteral("11,750")}));
    // The product group's footer is the grand total.
    EXPECT_EQ(p.Textos(QStringLiteral("totalGeral")), QStringList{QStringLiteral("Total Geral")});
    // 10.5 + 11.25 = 21.75. The gross total below adds two tares of 0.5 and gives 22.75; the
    // quantity is two boxes of two pieces.
    EXPECT_EQ(p.Textos(QStringLiteral("totalGeral_PESO_LIQUIDO")), QStringList{QStringLiteral("21,750")});
    EXPECT_EQ(p.Textos(QStringLiteral("totalGeral_PESO_BRUTO")), QStringList{QStringLiteral("22,750")});
    EXPECT_EQ(p.Textos(QStringLiteral("totalGeral_QUANTIDADE")), QStringList{QStringLiteral("4")});
    EXPECT_EQ(p.Textos(QStringLiteral("totalGeral_TARA_TOTAL")), QStringList{QStringLiteral("1,000")});
    EXPECT_TRUE(p.Textos().contains(QString::fromUtf8("Emissão:")));
    EXPECT_EQ(p.Textos(QStringLiteral("pagina")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(logos, 1);
}

TEST_F(DetalhePallet, MixedPalletPrintsProductGroupsAndTheGrandTotal)
{
    // The loader throws instead of returning null. The exception must not leave `Imprime`, and the
    // rest of the report must come out in full.
    detalhe.CarregaLogotipo = []() -> std::unique_ptr<QImage> { throw std::runtime_error("logo ilegível"); };
    detalhe.Abre(20, QStringLiteral("M"));
    EXPECT_TRUE(tela.colunaProduto);
    EXPECT_EQ(tela.linhas, 3);
    detalhe.Imprime(0);
    ASSERT_EQ(tela.paginas.size(), 1u);
    EXPECT_EQ(textos(QStringLiteral("produtoLegenda")), QStringList{QStringLiteral("Produto: Misto")});
    // The mixed header has its fixed legend and no product element; product names appear in the
    // group headings instead.
    EXPECT_TRUE(textos(QStringLiteral("produto")).isEmpty());
    EXPECT_EQ(textos(QStringLiteral("cliente")), QStringList{QStringLiteral(" 00000007 - CLIENTE SETE")});
    EXPECT_EQ(textos(QStringLiteral("titulo_QUANTIDADE")), QStringList{QStringLiteral("Quantidade Emb")});
    EXPECT_EQ(textos(QStringLiteral("grupoProduto")),
              (QStringList{QStringLiteral(" 00000111 - PRODUTO 111"), QStringLiteral(" 00000333 - PRODUTO 333")}));
    // Box 3 alone makes the first group; 20 + 22 = 42 makes the second. The report puts a dot
    // between thousands.
    EXPECT_EQ(textos(QStringLiteral("totalGrupo_PESO_LIQUIDO")),
              (QStringList{QStringLiteral("1.000,500"), QStringLiteral("42,000")}));
    EXPECT_EQ(textos(QStringLiteral("totalGrupo_QUANTIDADE")), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(textos(QStringLiteral("totalGeral_PESO_LIQUIDO")), QStringList{QStringLiteral("1.042,500")});
    // Three boxes with a tare of 0.3 each.
    EXPECT_EQ(textos(QStringLiteral("totalGeral_TARA_CAIXA")), QStringList{QStringLiteral("0,900")});
    // An unreadable logo leaves the header without it.
    EXPECT_TRUE(std::none_of(tela.paginas[0].itens.begin(), tela.paginas[0].itens.end(),
                             [](const ui::TItemPagina& i) { return i.tipo == ui::TItemPagina::Tipo::Imagem; }));
}

TEST_F(DetalhePallet, EmptyPalletOpensEmptyAndPrintsTheMixedDesign)
{
    detalhe.Abre(30, QStringLiteral("M"));
    // 0 and not -1: the empty list was still handed to the screen.
    EXPECT_EQ(tela.linhas, 0);
    detalhe.Imprime(0);
    ASSERT_EQ(tela.paginas.size(), 1u);
    EXPECT_EQ(textos(QStringLiteral("produtoLegenda")), QStringList{QStringLiteral("Produto: Misto")});
    EXPECT_TRUE(textos(QStringLiteral("NUMERO_CAIXA")).isEmpty());
    // With no box to add up, the grand total is still printed, as zero and not as a blank.
    EXPECT_EQ(textos(QStringLiteral("totalGeral_PESO_LIQUIDO")), QStringList{QStringLiteral("0,000")});
}

TEST_F(DetalhePallet, ALongPalletRunsOverPagesWithTheLogoReadOnce)
{
    // Adds 100 boxes of 10 to the two already there: 102 boxes, and 1000 + 21.75 = 1021.75 as the
    // net total checked below.
    for (int i = 100; i < 200; ++i)
        b.caixa(i, numeroCaixa(i), 1, 10, QStringLiteral("ID_PALLET = 10"));
    int logos = 0;
    detalhe.CarregaLogotipo = [&] {
        ++logos;
        return std::make_unique<QImage>(4, 4, QImage::Format_RGB32);
    };
    detalhe.Abre(10, QStringLiteral("N"));
    detalhe.Imprime(0);
    ASSERT_GE(tela.paginas.size(), 2u);
    EXPECT_EQ(logos, 1);
    EXPECT_EQ(textos(QStringLiteral("NUMERO_CAIXA")).size(), 102);
    // The last page number equals the number of pages, so numbering starts at 1 and runs on
    // without gaps at the end.
    EXPECT_EQ(textos(QStringLiteral("pagina")).last(), QString::number(tela.paginas.size()));
    EXPECT_EQ(textos(QStringLiteral("totalGeral_PESO_LIQUIDO")), QStringList{QStringLiteral("1.021,750")});
}

// Recording screen for the box list. It keeps only what the latest call showed, so each filter can
// be compared by itself.
class TelaItemFalsa : public TTelaPalletItem {
public:
    void MostraDescricao(const QString& d) override { descricao = d; }
    void MostraCaixas(const db::Query& caixas) override
    {
        // Emptied first because `MostraCaixas` is called again for every filter; otherwise boxes
        // of the previous one would remain.
        caixasListadas.clear();
        for (const auto& r : caixas.rows())
            caixasListadas << r[4].toString(); // NUMERO_CAIXA
        // The totals travel as columns of the box rows, so they are read from the first row, and
        // an empty result has none to read. The positions depend on the column order of the query
        // and must follow it if that changes.
        total = caixas.isEmpty() ? QVariantList{}
                                 : QVariantList{caixas.rows()[0][11], caixas.rows()[0][12], caixas.rows()[0][13]};
    }
    QString descricao;
    QStringList caixasListadas;
    QVariantList total; // PESO_TOTAL, QUANTIDADE_TOTAL, PESO_MEDIO
};

TEST(ListaCaixas, ProductFilterLowersTheWeightButNotTheCount)
{
    BancoPallet b;
    // Built with the screen that it reports to, so `tela` has to be declared before it.
    PreparaPallets(b);
    TelaItemFalsa tela;
    TPalletItem item(tela);
    struct Caso {
        double filtro;
        const char* descricao;
        QStringList caixas;
        // Weight of the boxes that pass the filter.
        double pesoTotal;
        // `pesoTotal` divided by all the boxes of the pallet, filtered or not.
        double pesoMedio;
    };
    // The average divides by 3 in every row with boxes: 1042.5 / 3 = 347.5, 1000.5 / 3 = 333.5.
    // Zero and negative numbers mean no filter. 999 is no product of the plant, so both the
    // description and the list come out empty.
    const Caso casos[] = {
        {0, "<Todos>", {numeroCaixa(3), numeroCaixa(4), numeroCaixa(5)}, 1042.5, 347.5},
        {333, "PRODUTO 333", {numeroCaixa(4), numeroCaixa(5)}, 42, 14}, // over all 3 boxes
        {111, "PRODUTO 111", {numeroCaixa(3)}, 1000.5, 333.5},
        {-4, "<Todos>", {numeroCaixa(3), numeroCaixa(4), numeroCaixa(5)}, 1042.5, 347.5},
        {999, "", {}, 0, 0},
    };
    item.Abre(20, 0);
    EXPECT_EQ(tela.descricao, QStringLiteral("<Todos>"));
    // One object goes through all the cases in turn, so they also show that a filter leaves no
    // trace: -4 after 111 brings all three boxes back.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.filtro);
        item.FiltroAlterado(c.filtro);
        EXPECT_EQ(tela.descricao, QString::fromUtf8(c.descricao));
        EXPECT_EQ(tela.caixasListadas, c.caixas);
        // Without rows there are no totals to compare.
        if (c.caixas.isEmpty()) {
            EXPECT_TRUE(tela.total.isEmpty());
            continue;
        }
        ASSERT_EQ(tela.total.size(), 3);
        EXPECT_DOUBLE_EQ(tela.total[0].toDouble(), c.pesoTotal);
        // The count stays 3 under any filter that finds boxes, as it covers the whole pallet.
        EXPECT_EQ(tela.total[1].toInt(), 3);
        EXPECT_DOUBLE_EQ(tela.total[2].toDouble(), c.pesoMedio);
    }
}

TEST(ListaCaixas, EmptyPalletAveragesToNothing)
{
    BancoPallet b;
    PreparaPallets(b);
    TelaItemFalsa tela;
    TPalletItem item(tela);
    // There are no boxes to divide by here; opening has to get through that without an error.
    item.Abre(30, 0);
    EXPECT_TRUE(tela.caixasListadas.isEmpty());
    EXPECT_EQ(tela.descricao, QStringLiteral("<Todos>"));
}

// The dialogs themselves, opened from the pallet screen on the pallet the grid shows.
class DialogosDetalhe : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        qputenv("ClientName", "ESTACAO01");
        PreparaPallets(b);
        RegistraDialogosDetalhePallet();
    }
    void TearDown() override
    {
        // Removed before the database that it works on. For a screen that was never created this
        // is a delete of null, which does nothing.
        delete F_Pallet.data();
        qunsetenv("ClientName");
        StationFixture::TearDown();
    }
    // The pallet screen listing the pallet `id`.
    TF_Pallet* abre(int id)
    {
        TF_Pallet* tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        // Stored before the refresh, which lists the pallets under this key. The id goes in as a
        // double because numbers are kept that way in the clause.
        GravaClausulaIn(ChavePalletsTela, QVariant(double(id)));
        tela->AtualizaGridPallet();
        return tela;
    }

    BancoPallet b;
    FaixaMensagem faixa;
};

TEST_F(DialogosDetalhe, F11ShowsTheBoxesAndPrintsThroughThePreview)
{
    TF_Pallet* tela = abre(20);
    QStringList titulos;
    QList<QStringList> linhas;
    QStringList cabecalho;
    std::vector<ui::TPaginaRelatorio> paginas;
    // Two modal windows are nested, so two answers are too. This one is armed before F11; the one
    // for the preview is armed inside it, before the print button is clicked, since neither call
    // returns while its window is open.
    guitest::ModalAnswer detalhe([&](QWidget* w) {
        auto* d = qobject_cast<TF_PalletDetalhe*>(w);
        ASSERT_NE(d, nullptr);
        // Titles, rows and header are copied now, because the dialog is released once closed.
        titulos = guitest::gridTitles(d->DBGrid1);
        linhas = guitest::gridRows(d->DBGrid1);
        cabecalho
            = {d->txtPallet->text(), d->txtQuantidadeCaixas->text(), d->txtProduto->text(), d->txtCliente->text()};
        guitest::ModalAnswer preview([&](QWidget* p) {
            // The pages belong to the preview and are copied before it closes.
            paginas = qobject_cast<TF_Preview*>(p)->ppViewer1->Paginas();
            qobject_cast<TF_Preview*>(p)->Close();
        });
        d->b_Imprimir->click();
        EXPECT_TRUE(preview.answered());
        d->Close();
    });
    tela->activateWindow();
    guitest::pressKey(tela, Qt::Key_F11);
    ASSERT_TRUE(detalhe.answered());
    EXPECT_EQ(detalhe.title(), QStringLiteral("Detalhes do Pallet"));
    EXPECT_EQ(titulos,
              (QStringList{QString::fromUtf8("Data de Produção"), QString::fromUtf8("Número de Série"),
                           QStringLiteral("Produto"), QStringLiteral("Quantidade"), QStringLiteral("Lote"),
                           QStringLiteral("Tara Emb."), QStringLiteral("Tara Caixa"), QStringLiteral("Tara Total"),
                           QStringLiteral("Peso Bruto"), QString::fromUtf8("Peso Líquido")}));
    ASSERT_EQ(linhas.size(), 3);
    // The grid shows weights with two decimals where the report uses three. The gross weight next
    // to it is 1000.5 + 0.5 = 1001.
    EXPECT_EQ(linhas[0][9], QStringLiteral("1.000,50"));
    EXPECT_EQ(linhas[0][8], QStringLiteral("1.001,00"));
    // The header says `Misto` in place of a product name, as in the printed design.
    EXPECT_EQ(cabecalho,
              (QStringList{QStringLiteral("20"), QStringLiteral("3"), QStringLiteral("Misto"),
                           QStringLiteral(" 00000007 - CLIENTE SETE")}));
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("totalGeral_PESO_LIQUIDO")), QStringList{QStringLiteral("1.042,500")});
    EXPECT_EQ(F_PalletDetalhe, nullptr); // released
}

TEST_F(DialogosDetalhe, OneProductPalletHidesTheProductColumn)
{
    TF_Pallet* tela = abre(10);
    QStringList titulos;
    guitest::ModalAnswer detalhe([&](QWidget* w) {
        titulos = guitest::gridTitles(qobject_cast<TF_PalletDetalhe*>(w)->DBGrid1);
        qobject_cast<TF_PalletDetalhe*>(w)->Close();
    });
    // Emits the grid's double-click signal directly: a second way into the dialog that F11 opens.
    tela->DBGrid1->doubleClicked(tela->DBGrid1->model()->index(0, 0));
    ASSERT_TRUE(detalhe.answered());
    EXPECT_FALSE(titulos.contains(QStringLiteral("Produto")));
    // The ten titles of the mixed pallet less `Produto`, so no other column was hidden with it.
    EXPECT_EQ(titulos.size(), 9);
}

TEST_F(DialogosDetalhe, EtiquetasListsTheBoxesAndFiltersByProduct)
{
    TF_Pallet* tela = abre(20);
    QStringList antes, depois;
    QString rotulo, rotuloFiltrado;
    guitest::ModalAnswer lista([&](QWidget* w) {
        auto* d = qobject_cast<TF_PalletItem*>(w);
        ASSERT_NE(d, nullptr);
        rotulo = d->Label2->text();
        antes = {d->txtQuantidadeTotal->text(), d->txtPesoTotal->text(), d->txtPesoMedio->text()};
        EXPECT_EQ(d->DBGrid1->RowCount(), 3);
        // This list writes no dot between thousands, unlike the detail grid and the report.
        EXPECT_EQ(d->DBGrid1->CellText(0, 2), QStringLiteral("1000,500"));
        guitest::focus(d->NumEdit1);
        // Selected first so that the typed digits replace the content instead of being added to
        // it.
        d->NumEdit1->selectAll();
        QTest::keyClicks(d->NumEdit1, QStringLiteral("333"));
        // The filter takes effect on leaving the field, so Tab is needed before the label and
        // totals are read.
        QTest::keyClick(d->NumEdit1, Qt::Key_Tab);
        rotuloFiltrado = d->Label2->text();
        depois = {d->txtQuantidadeTotal->text(), d->txtPesoTotal->text(), d->txtPesoMedio->text()};
        EXPECT_EQ(d->DBGrid1->RowCount(), 2);
        d->Close();
    });
    tela->B_Caixas->click();
    ASSERT_TRUE(lista.answered());
    EXPECT_EQ(lista.title(), QStringLiteral("Pallet - Etiquetas Alocadas"));
    EXPECT_EQ(rotulo, QStringLiteral("<Todos>"));
    EXPECT_EQ(antes, (QStringList{QStringLiteral("3"), QStringLiteral("1042,500"), QStringLiteral("347,500")}));
    EXPECT_EQ(rotuloFiltrado, QStringLiteral("PRODUTO 333"));
    // The count stays at 3 although the grid now has two rows, and the average is 42 / 3 = 14, not
    // 21.
    EXPECT_EQ(depois, (QStringList{QStringLiteral("3"), QStringLiteral("42,000"), QStringLiteral("14,000")}));
}

} // namespace
