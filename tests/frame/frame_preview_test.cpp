// Reports laid out from bands (page breaks, groups with sums, summary, page footer, display
// formats) and the preview window over them: paging, scrolling, the page box, zoom and
// printing to a PDF file read back as text.

#include "frame/NumEdit.h"
#include "frame/U_Preview.h"
#include "platform/ui/VisualizadorRelatorio.h"
#include "support/GuiTest.h"

#include <QComboBox>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using ui::TElementoBanda;
using Tipo = TElementoBanda::Tipo;

// A list of `n` rows: product group "A" for the first half, "B" for the rest, and weights
// 1.5, 2.5, ...
ui::TRelatorio lista(int n)
{
    // Builds the report shared by all tests below: a page header, one 5 mm line per row and a page
    // footer. The element names are the keys by which tests fetch texts from the finished pages.
    ui::TRelatorio r;
    r.nome = QStringLiteral("teste");
    // A fixed print date gives the footer a known text, 15/03/2024, on whatever day the tests run.
    r.dataImpressao = QDateTime(QDate(2024, 3, 15), QTime(10, 30));
    std::vector<std::vector<QVariant>> linhas;
    // The halves use integer division: with 100 rows, 1 to 50 are "A" and 51 to 100 are "B". The
    // weight is the row number plus 0.5, so the last of 100 rows weighs 100.5.
    for (int i = 0; i < n; ++i)
        linhas.push_back({QVariant(i < n / 2 ? QStringLiteral("A") : QStringLiteral("B")), QVariant(qlonglong(i + 1)),
                          QVariant(i + 1.5)});
    // The columns are named in the same order as the values of each row above. Elements then refer
    // to them by name.
    r.SetDados({{QStringLiteral("PRODUTO")}, {QStringLiteral("NUMERO")}, {QStringLiteral("PESO")}}, std::move(linhas));
    db::FormatSettings f;
    r.SetFormatos(f);

    r.cabecalho.altura = 20;
    // After type and name come the position and the width, and where needed a height. Adiciona
    // returns the new element, so its text or field can be set in the same statement.
    r.cabecalho.Adiciona(Tipo::Texto, QStringLiteral("titulo"), 0, 0, 100, 8).texto = QStringLiteral("Lista");
    r.cabecalho.Adiciona(Tipo::Campo, QStringLiteral("produtoCabecalho"), 0, 10, 50).campo = QStringLiteral("PRODUTO");
    r.detalhe.altura = 5;
    r.detalhe.Adiciona(Tipo::Campo, QStringLiteral("numero"), 0, 0, 20).campo = QStringLiteral("NUMERO");
    TElementoBanda& peso = r.detalhe.Adiciona(Tipo::Campo, QStringLiteral("peso"), 30, 0, 30);
    peso.campo = QStringLiteral("PESO");
    // The part after the semicolon formats negative numbers.
    peso.formato = QStringLiteral("#,0.000;-#,0.000");
    r.rodapePagina.altura = 8;
    r.rodapePagina.Adiciona(Tipo::Texto, QStringLiteral("emissao"), 0, 0, 20).texto = QStringLiteral("Emissão:");
    r.rodapePagina.Adiciona(Tipo::DataImpressao, QStringLiteral("data"), 20, 0, 30);
    r.rodapePagina.Adiciona(Tipo::Texto, QStringLiteral("pag"), 150, 0, 10).texto = QStringLiteral("Pag.:");
    r.rodapePagina.Adiciona(Tipo::NumeroPagina, QStringLiteral("numeroPagina"), 160, 0, 10);
    return r;
}

// Gives a band a height and one sum of PESO, placed under the weights of the detail lines. Used
// for group footers and for the summary alike: the band it sits in decides which rows are added
// up.
void somaNoRodape(ui::TBanda& banda, const QString& nome)
{
    banda.altura = 6;
    TElementoBanda& e = banda.Adiciona(Tipo::Soma, nome, 30, 0, 30);
    e.campo = QStringLiteral("PESO");
    e.formato = QStringLiteral("#,0.000;-#,0.000");
}

TEST(Relatorio, RowsFlowOntoPagesWithHeaderAndFooterOnEach)
{
    ui::TRelatorio r = lista(100);
    const auto paginas = r.Gera();
    // 297 - 2 * 10 margin - 20 header - 8 footer leaves 249 mm: 49 rows of 5 mm a page.
    ASSERT_EQ(paginas.size(), 3u);
    int linhas = 0;
    for (const auto& p : paginas) {
        SCOPED_TRACE(p.numero);
        // Compared as a whole list, so a header printed twice on a page fails as well as a missing
        // one.
        EXPECT_EQ(p.Textos(QStringLiteral("titulo")), QStringList{QStringLiteral("Lista")});
        EXPECT_EQ(p.Textos(QStringLiteral("numeroPagina")), QStringList{QString::number(p.numero)});
        EXPECT_EQ(p.Textos(QStringLiteral("data")), QStringList{QStringLiteral("15/03/2024")});
        linhas += int(p.Textos(QStringLiteral("numero")).size());
    }
    // 49 + 49 + 2 rows: none may be lost or repeated at a page break.
    EXPECT_EQ(linhas, 100);
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("numero")).size(), 49);
    // A page's header shows the row the page starts with.
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("produtoCabecalho")), QStringList{QStringLiteral("A")});
    // The third page starts with row 99, which is in the second half of the list.
    EXPECT_EQ(paginas[2].Textos(QStringLiteral("produtoCabecalho")), QStringList{QStringLiteral("B")});
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("peso")).first(), QStringLiteral("1,500"));
}

TEST(Relatorio, GroupFootersSumTheirGroupAndTheSummaryEverything)
{
    ui::TRelatorio r = lista(4); // A: 1,5 + 2,5; B: 3,5 + 4,5
    ui::TGrupoRelatorio g;
    g.campo = QStringLiteral("PRODUTO");
    g.cabecalho.altura = 5;
    g.cabecalho.Adiciona(Tipo::Campo, QStringLiteral("grupo"), 0, 0, 30).campo = QStringLiteral("PRODUTO");
    somaNoRodape(g.rodape, QStringLiteral("somaGrupo"));
    // The group is copied into the report here, so its bands have to be complete by now.
    r.grupos.push_back(g);
    somaNoRodape(r.sumario, QStringLiteral("somaGeral"));
    const auto paginas = r.Gera();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("grupo")), (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    // The sum starts again with each group: 1.5 + 2.5 = 4 for A and 3.5 + 4.5 = 8 for B. The
    // summary runs over both and gives 12.
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("somaGrupo")),
              (QStringList{QStringLiteral("4,000"), QStringLiteral("8,000")}));
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("somaGeral")), QStringList{QStringLiteral("12,000")});
    // Group header, rows and footer in reading order.
    const QStringList t = paginas[0].Textos();
    EXPECT_LT(t.indexOf(QStringLiteral("A")), t.indexOf(QStringLiteral("1,500")));
    EXPECT_LT(t.indexOf(QStringLiteral("2,500")), t.indexOf(QStringLiteral("4,000")));
    // The header of group B may come only after the footer of group A.
    EXPECT_LT(t.indexOf(QStringLiteral("4,000")), t.lastIndexOf(QStringLiteral("B")));
}

TEST(Relatorio, EmptyDataGivesOnePageWithZeroSums)
{
    ui::TRelatorio r = lista(0);
    somaNoRodape(r.sumario, QStringLiteral("somaGeral"));
    const auto paginas = r.Gera();
    ASSERT_EQ(paginas.size(), 1u);
    EXPECT_TRUE(paginas[0].Textos(QStringLiteral("numero")).isEmpty());
    // A list with one empty text, not an empty list: the header field is still placed, it just has
    // no row to read from.
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("produtoCabecalho")), QStringList{QString()});
    // With nothing to add up, the sum prints as a formatted zero and not as a blank.
    EXPECT_EQ(paginas[0].Textos(QStringLiteral("somaGeral")), QStringList{QStringLiteral("0,000")});
}

TEST(Relatorio, DisplayFormats)
{
    // Formata needs only the report's format settings, so the list can be empty.
    ui::TRelatorio r = lista(0);
    struct Caso {
        double valor;
        const char* formato;
        const char* texto;
    };
    // Patterns are written with "," for thousands and "." for decimals, while the output uses the
    // report's own signs, the other way round. Extra digits are rounded: 12.3456 with three
    // decimals gives 12,346. A negative number takes the second section of its pattern, which
    // supplies the minus sign.
    const Caso casos[] = {
        {1234.5, "#,0.000;-#,0.000", "1.234,500"},
        {-1234.5, "#,0.000;-#,0.000", "-1.234,500"},
        {0, "#,0.000;-#,0.000", "0,000"},
        {12.3456, "0.000", "12,346"},
        {7, "0", "7"},
        {1234567.891, "##,###,##0.00", "1.234.567,89"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(r.Formata(QVariant(c.valor), QLatin1String(c.formato)), QString::fromUtf8(c.texto)) << c.formato;
    EXPECT_EQ(r.Formata(QVariant(QDateTime(QDate(2024, 1, 2), QTime())), QStringLiteral("dd/MM/yyyy")),
              QStringLiteral("02/01/2024"));
    // A null value gives an empty text, unlike 0, which prints as a digit.
    EXPECT_EQ(r.Formata(QVariant(), QStringLiteral("0")), QString());
}

TEST(Relatorio, HeaderHookRunsOncePerPageBeforeTheHeader)
{
    ui::TRelatorio r = lista(100);
    // The element is added without a picture, which only the hook supplies. It fits in the 20 mm
    // header, so the page count stays at three.
    TElementoBanda& logo = r.cabecalho.Adiciona(Tipo::Imagem, QStringLiteral("logo"), 150, 0, 30, 15);
    Q_UNUSED(logo);
    int chamadas = 0;
    r.AntesCabecalho = [&](ui::TRelatorio& rel) {
        ++chamadas;
        QImage img(10, 10, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The element is found by name in the report passed to the hook. Setting the picture here
        // works only because the hook runs before the header is laid out.
        rel.cabecalho.Elemento(QStringLiteral("logo"))->imagem = img;
    };
    const auto paginas = r.Gera();
    EXPECT_EQ(chamadas, 3);
    // One picture on each page: had the hook run after the header, the first page would be without
    // one.
    for (const auto& p : paginas) {
        const auto imagens = std::count_if(p.itens.begin(), p.itens.end(), [](const ui::TItemPagina& i) {
            return i.tipo == ui::TItemPagina::Tipo::Imagem;
        });
        EXPECT_EQ(imagens, 1);
    }
}

// The text of a PDF file, by pdftotext; empty when the tool is missing.
QString textoPdf(const QString& arquivo)
{
    const QString ferramenta = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (ferramenta.isEmpty())
        return QString();
    QProcess p;
    // The -layout option keeps texts that share a line together, so a label and its number stay
    // next to each other. The final "-" sends the text to standard output, where it is read below.
    p.start(ferramenta, {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // Waits up to a minute, so the output is there to be read in one go.
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Holds a three-page report and a preview window that is not shown until a test calls Execute.
class Preview : public ::testing::Test {
protected:
    void SetUp() override
    {
        relatorio = lista(100);
        preview = std::make_unique<TF_Preview>();
        // A known size, and no maximised state to override it: the tests count on a sheet taller
        // than the view.
        preview->resize(800, 600);
        preview->setWindowState(Qt::WindowNoState);
    }

    // Runs `passos` while the preview is up (Execute is modal), then closes it.
    void executa(const std::function<void(TF_Preview*)>& passos)
    {
        guitest::ModalAnswer resposta([&](QWidget*) {
            passos(preview.get());
            // Execute returns only when the window closes, so this has to follow the steps.
            preview->Close();
        });
        preview->Execute(relatorio);
        EXPECT_TRUE(resposta.answered());
    }
    // Sends the key to the page box, where the focus normally is, so the tests also show that
    // paging keys work from there. Pending events are handled before returning, so the position
    // can be read at once.
    static void tecla(TF_Preview* p, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        guitest::focus(p->NumEdit1);
        QTest::keyClick(p->NumEdit1, k, m);
        QCoreApplication::processEvents();
    }

    // Declared before the preview, and so destroyed after it.
    ui::TRelatorio relatorio;
    std::unique_ptr<TF_Preview> preview;
};

TEST_F(Preview, ShowsTheFirstPageOfTheLaidOutReport)
{
    executa([](TF_Preview* p) {
        EXPECT_EQ(p->windowTitle(), QString::fromUtf8("Visualização"));
        EXPECT_TRUE(p->Executed());
        EXPECT_EQ(p->ppViewer1->TotalPaginas(), 3);
        EXPECT_EQ(p->ppViewer1->PaginaAtual(), 1);
        EXPECT_EQ(p->NumEdit1->Value(), 1);
        EXPECT_EQ(p->L_Status->text(), QString::fromUtf8("Página 1 de 3"));
        EXPECT_EQ(p->TavrelComboBox1->currentText(), QString::fromUtf8("Largura da Página"));
        // The nine entries are the indexes 0 to 8 that the zoom test goes through.
        EXPECT_EQ(p->TavrelComboBox1->count(), 9);
    });
}

TEST_F(Preview, PageDownScrollsThroughEachPageThenTurnsIt)
{
    executa([](TF_Preview* p) {
        ui::VisualizadorRelatorio* v = p->ppViewer1;
        // Both are needed for the loop to mean anything: a page that fitted the window would turn
        // at the first key. A failed ASSERT leaves only this lambda, so the window is still
        // closed.
        ASSERT_TRUE(v->NoTopo());
        ASSERT_FALSE(v->NoFim()); // page width: the sheet is taller than the window
        QList<int> paginas;
        int rolagens = 0;
        // The limit of 500 keys ends the loop if scrolling ever gets stuck before the bottom of
        // page 3.
        for (int i = 0; i < 500 && !(v->PaginaAtual() == 3 && v->NoFim()); ++i) {
            const int antes = v->PaginaAtual();
            tecla(p, Qt::Key_PageDown);
            // A key either turns the page, and then must land at its top, or scrolls within the
            // page and is counted.
            if (v->PaginaAtual() != antes) {
                paginas << v->PaginaAtual();
                EXPECT_TRUE(v->NoTopo());
            } else {
                ++rolagens;
            }
        }
        // Each page is turned to once and in order, with no page skipped.
        EXPECT_EQ(paginas, (QList<int>{2, 3}));
        EXPECT_GT(rolagens, 2);
        EXPECT_EQ(p->NumEdit1->Value(), 3);
        // Page Up at the top of a page shows the bottom of the one before.
        tecla(p, Qt::Key_Home);
        EXPECT_TRUE(v->NoTopo());
        tecla(p, Qt::Key_PageUp);
        EXPECT_EQ(v->PaginaAtual(), 2);
        EXPECT_TRUE(v->NoFim());
        // One step up is enough to leave the bottom, and it must not turn the page.
        tecla(p, Qt::Key_Up);
        EXPECT_FALSE(v->NoFim());
        // With Ctrl, Home and End go to the first and last page. Without it, Home above stayed on
        // the same page.
        tecla(p, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(v->PaginaAtual(), 1);
        tecla(p, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(v->PaginaAtual(), 3);
    });
}

TEST_F(Preview, PageBoxGoesToThePageTypedAndFollowsTheButtons)
{
    executa([](TF_Preview* p) {
        struct Caso {
            const char* digitado;
            int pagina;
        };
        // Numbers out of range go to the nearest page: 9 gives 3 and 0 gives 1. Each case expects
        // a different page from the one before, so none can pass by standing still.
        for (const Caso c : {Caso{"3", 3}, Caso{"1", 1}, Caso{"9", 3}, Caso{"0", 1}}) {
            guitest::focus(p->NumEdit1);
            // Without the selection the digit would be added to the number already there, not
            // replace it.
            p->NumEdit1->selectAll();
            QTest::keyClicks(p->NumEdit1, QLatin1String(c.digitado));
            QTest::keyClick(p->NumEdit1, Qt::Key_Return);
            EXPECT_EQ(p->ppViewer1->PaginaAtual(), c.pagina) << c.digitado;
            EXPECT_EQ(p->NumEdit1->Value(), c.pagina) << c.digitado;
        }
        struct Botao {
            QToolButton* botao;
            int pagina;
        };
        // The steps build on each other, starting from page 1 where the typed cases ended: to 3,
        // back to 2, to 1 and on to 2.
        for (const Botao b : {Botao{p->SpeedButton6, 3}, Botao{p->SpeedButton4, 2}, Botao{p->SpeedButton3, 1},
                              Botao{p->SpeedButton5, 2}}) {
            b.botao->click();
            EXPECT_EQ(p->ppViewer1->PaginaAtual(), b.pagina);
            EXPECT_EQ(p->NumEdit1->Value(), b.pagina);
        }
    });
}

TEST_F(Preview, EachZoomEntrySizesTheSheet)
{
    executa([](TF_Preview* p) {
        ui::VisualizadorRelatorio* v = p->ppViewer1;
        // Pixels per millimetre at 100%: dots per inch over 25.4 mm, for example 96 / 25.4, about
        // 3.78.
        const double normal = v->logicalDpiX() / 25.4;
        const QSize area = v->viewport()->size();
        struct Caso {
            int indice;
            double pixelsPorMm;
        };
        // The sheet is fitted to the view less 16 pixels, divided by the paper's width in
        // millimetres.
        const double largura = (area.width() - 16) / ui::kLarguraA4;
        // The whole page must fit both ways, so the smaller of the two scales counts.
        const double inteira = std::min(largura, (area.height() - 16) / ui::kAlturaA4);
        // Entry 0, page width, comes last because it is the one selected at the start: choosing it
        // again at once would change nothing and so prove nothing.
        const Caso casos[]
            = {{1, inteira},       {2, normal}, {3, normal * 0.10}, {4, normal * 0.25}, {5, normal * 0.5},
               {6, normal * 0.75}, {7, normal}, {8, normal * 1.5},  {0, largura}};
        for (const Caso& c : casos) {
            p->TavrelComboBox1->setCurrentIndex(c.indice);
            EXPECT_NEAR(v->PixelsPorMm(), c.pixelsPorMm, 0.05) << c.indice;
            // The sheet's width is rounded to the nearest pixel, hence the added 0.5.
            EXPECT_EQ(v->widget()->width(), int(ui::kLarguraA4 * v->PixelsPorMm() + 0.5)) << c.indice;
            // The focus must return to the page box after a zoom, or the paging keys would go to
            // the list of zooms.
            EXPECT_TRUE(p->NumEdit1->hasFocus());
        }
    });
}

TEST_F(Preview, CtrlPPrintsEveryPageToThePdfFile)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista.pdf"));
    // Lives on the stack of this test and is passed by pointer, so it has to outlast executa. With
    // PDF output no real printer is needed.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(arquivo);
    preview->SetImpressora(&impressora);
    executa([](TF_Preview* p) { tecla(p, Qt::Key_P, Qt::ControlModifier); });
    ASSERT_TRUE(QFile::exists(arquivo));
    const QString texto = textoPdf(arquivo);
    // The file's existence is already checked above. Its contents need the external tool, so its
    // absence skips the rest and does not fail it.
    if (texto.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_EQ(texto.count(QStringLiteral("Pag.:")), 3);
    // The space becomes \s+ because the tool may put several blanks between the label and the
    // number.
    for (const char* n : {"Pag.: 1", "Pag.: 2", "Pag.: 3"})
        EXPECT_TRUE(texto.contains(
            QRegularExpression(QString::fromLatin1(n).replace(QLatin1Char(' '), QStringLiteral("\\s+")))))
            << n;
    // Row 100 weighs 99 + 1.5 = 100.5, so finding it shows that printing went through to the end
    // of the list.
    EXPECT_TRUE(texto.contains(QStringLiteral("100,500"))); // the last row
}

TEST_F(Preview, EscClosesTheWindow)
{
    // Done without executa, which would close the window itself: here the key alone has to end
    // Execute.
    guitest::ModalAnswer resposta([](QWidget* w) { guitest::pressKey(w, Qt::Key_Escape); });
    preview->Execute(relatorio);
    EXPECT_TRUE(resposta.answered());
    EXPECT_FALSE(preview->isVisible());
}

} // namespace
