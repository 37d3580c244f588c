// The demo plant as docs/production.md walks it, on a fresh copy of the seeded database: the
// station ESTACAO07 with its scale on a pseudo-terminal and its printer port on a loopback
// printer, the production-exit screen offscreen, and a box's whole road from the line to the
// cold store: labelled, read onto a pallet by its printed barcode, the pallet closed and
// addressed, the box found with its history by the label query.

#include "ImpressaoFixture.h"
#include "ImpressoraFixture.h"
#include "support/FaixaMensagem.h"
#include "support/PrintTo.h"
#include "support/Pty.h"
#include "support/RoteiroModal.h"

#include "devices/SerialPort.h"
#include "frame/KeyDispatcher.h"
#include "frame/NumEdit.h"
#include "frame/StationSettings.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "frame/U_VerificaSenha.h"
#include "labelprint/ConferenciaEtiquetas.h"
#include "labelprint/ConfirmacaoPesagem.h"
#include "labelprint/DialogosImpressaoEtiquetas.h"
#include "labelprint/LoteProducao.h"
#include "labelprint/LotesAbate.h"
#include "labelprint/LotesAbateTela.h"
#include "labelprint/U_ControleParadaProducao.h"
#include "labelprint/U_ImpressaoEtiquetaConferencia.h"
#include "labelprint/U_ImpressaoEtiquetaQuantidade.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasAlteraLote.h"
#include "labelprint/U_ImpressaoEtiquetasDetalhe.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "labelprint/U_LoginLiberacaoPesagemDesossa.h"
#include "pallet/U_ConsultaEtiqueta.h"
#include "pallet/U_ConsultaEtiquetaConsultas.h"
#include "pallet/U_EnderecamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletManual.h"
#include "pallet/U_PalletManualDetalhe.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateTimeEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QToolButton>

namespace {

// What the barcode field of a printed ZPL label carries.
QString CodigoDeBarras(const QString& zpl)
{
    static const QRegularExpression barras(QStringLiteral("\\^BC[^\\^]*\\^FD([^\\^]*)\\^FS"));
    return barras.match(zpl).captured(1);
}

// How a product is typed into the product field: whole within milliseconds then Enter, as a
// keyboard reader does, or key by key by hand, slower than a reader's window.
enum class TRitmo { Leitor, Mao };

std::string NomeRitmo(const ::testing::TestParamInfo<TRitmo>& info)
{
    return info.param == TRitmo::Leitor ? "AtReaderSpeed" : "ByHand";
}

class DemoProducao : public ImpressaoDemoTest, public ::testing::WithParamInterface<TRitmo> {
protected:
    void SetUp() override
    {
        ImpressaoDemoTest::SetUp();
        ASSERT_TRUE(balanca.valid());
        StationSettings::setValue(QStringLiteral("ports/COM1"), balanca.path);
        impressora = ImpressoraNaPorta(QStringLiteral("LPT1"));
    }
    void TearDown() override
    {
        FechaTelaEmProducao();
        ImpressaoDemoTest::TearDown();
    }

    // ZEFRA on "DESOSSA 1" at the station ESTACAO07, production started (F1).
    TF_ImpressaoEtiquetas* producaoNaDesossa() { return producaoNa(QStringLiteral("DESOSSA 1")); }
    // ZEFRA on the line `linha` at the station ESTACAO07, production started (F1).
    TF_ImpressaoEtiquetas* producaoNa(const QString& linha)
    {
        TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
        guitest::showAndActivate(login);
        const int escolhida = login->DBLookupComboBox2->findText(linha);
        EXPECT_GE(escolhida, 0) << linha.toStdString();
        login->DBLookupComboBox2->Choose(escolhida);
        login->AbreDireitosUsuarioEstorno();
        login->hide();
        TF_ImpressaoEtiquetas* t = CriarF_ImpressaoEtiquetas(login);
        guitest::showAndActivate(t);
        guitest::pressKey(t, Qt::Key_F1);
        return t;
    }

    // F5 and the one label it printed, with nothing said on the way ("" when not one label).
    QString confirmaUmaEtiqueta(TF_ImpressaoEtiquetas* t)
    {
        guitest::pressKey(t, Qt::Key_F5);
        EXPECT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        EXPECT_EQ(servicos.messages.texts(), QStringList());
        const std::vector<QByteArray> etiquetas = impressora->waitForJobs(1);
        EXPECT_EQ(etiquetas.size(), 1u) << "one box label, no pallet label";
        return etiquetas.size() == 1 ? QString::fromUtf8(etiquetas.front()) : QString();
    }

    // The newest box's id: what a test's boxes come after.
    qlonglong ultimaCaixa()
    {
        return valor(QStringLiteral("SELECT NVL(MAX(ID_LOTE_ENTRADA), 0) FROM ZEFRA_PCP.LOTE_ENTRADA")).toLongLong();
    }
    // The boxes recorded after the box of id `ultimaAntes`, oldest first: `colunas` of the box
    // (L) and its product (P).
    plantdb::ResultSet caixasApos(qlonglong ultimaAntes, const QString& colunas)
    {
        return conexao->execute(QStringLiteral("SELECT %1 FROM ZEFRA_PCP.LOTE_ENTRADA L, ZEFRA_VEN.PRODUTO P "
                                               "WHERE P.SEQUENCIAL_PRODUTO = L.SEQUENCIAL_PRODUTO AND "
                                               "L.ID_LOTE_ENTRADA > %2 ORDER BY L.ID_LOTE_ENTRADA")
                                    .arg(colunas)
                                    .arg(ultimaAntes));
    }

    QVariant valor(const QString& texto)
    {
        const plantdb::ResultSet r = conexao->execute(texto);
        return r.rows.empty() ? QVariant() : r.rows.front().front();
    }

    // The test's typing: its parameter where it has one, else a reader's.
    static TRitmo ritmo()
    {
        const ::testing::TestInfo* teste = ::testing::UnitTest::GetInstance()->current_test_info();
        return teste && teste->value_param() ? GetParam() : TRitmo::Leitor;
    }
    // Types `texto` over the product field at the test's pace and leaves it with Enter.
    static void digitaProduto(TF_ImpressaoEtiquetas* t, const QString& texto)
    {
        guitest::focus(t->Edit2);
        t->Edit2->selectAll();
        // By hand each key comes after the reader's 200 ms window.
        QTest::keyClicks(t->Edit2, texto, Qt::NoModifier, ritmo() == TRitmo::Mao ? 250 : -1);
        guitest::pressKey(t, Qt::Key_Return);
    }

    // A slaughter lot and its pieces in the open lot panel, each typed over what the field held
    // and left with Enter.
    static void digitaLoteAbate(TF_ImpressaoEtiquetas* t, const char* sequencia, const char* pecas)
    {
        for (const auto& [campo, texto] :
             {std::pair{t->dbeNumeroLote, sequencia}, std::pair{t->dbeQuantidadePecas, pecas}}) {
            guitest::focus(campo);
            campo->selectAll();
            QTest::keyClicks(campo, QLatin1String(texto));
            QTest::keyClick(campo, Qt::Key_Return);
        }
    }

    Pty balanca;
    std::unique_ptr<TcpPrinterSink> impressora;
};

TEST_P(DemoProducao, TheStationWeighsAndPrintsTheBoxLabelOfTodaysOrder)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    ASSERT_TRUE(t->ComPortBalanca->connected());
    digitaProduto(t, QStringLiteral("10001"));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA BOVINA RESFRIADA"));
    EXPECT_EQ(t->vIdTabelaPcP, 9011) << "today's order";
    EXPECT_EQ(t->lblTara->text(), QStringLiteral("0.850"));
    EXPECT_FALSE(t->CheckBox1->isEnabled()) << "a weighed box is one label";

    // ZEFRA may change the print date here: four days back is refused with its window.
    const QDate hoje = QDate::currentDate();
    ASSERT_TRUE(t->Checkbox_Data->isChecked());
    ASSERT_TRUE(t->TavrelDateTimeEdit1->isEnabled());
    const auto digitaData = [&](const QDate& data) {
        guitest::focus(t->TavrelDateTimeEdit1);
        t->TavrelDateTimeEdit1->setDate(data);
        guitest::focus(t->Edit2);
    };
    digitaData(hoje.addDays(-4));
    balanca.send(Quadro("S 0012.50"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("12.500") && t->BitBtn3->isEnabled(); },
                        20000));
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(servicos.messages.texts(),
              QStringList{TConfirmacaoPesagem::TextoDataForaJanela(hoje.addDays(-3), hoje.addDays(3), 3)});
    EXPECT_TRUE(impressora->waitForJobs(1, 300).empty());

    // Today's date and a stable load: the order item's ZPL label with the box number.
    servicos.messages.clear();
    digitaData(hoje);
    balanca.send(Quadro("S 0012.60"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("12.600") && t->BitBtn3->isEnabled(); },
                        20000));
    const QString etiqueta = confirmaUmaEtiqueta(t);
    ASSERT_FALSE(etiqueta.isEmpty());
    const QString caixa = conexao
                              ->execute(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                                       "WHERE ID_TABELA_PCP = 9011 AND NOME_TERMINAL = 'ESTACAO07'"))
                              .rows.at(0)
                              .at(0)
                              .toString();
    for (const QString& parte :
         {QStringLiteral("^FDPICANHA BOVINA RESFRIADA^FS"), QStringLiteral("Peso líquido: 11,750 kg"),
          QStringLiteral("Peso bruto: 12,600 kg"),
          QStringLiteral("Produção: ") + hoje.toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("Validade: ") + hoje.addDays(60).toString(QStringLiteral("dd/MM/yyyy")),
          QStringLiteral("^FD") + CodigoCaixaDemo(caixa, 10001, 11.75, hoje) + QStringLiteral("^FS")})
        EXPECT_TRUE(etiqueta.contains(parte)) << parte.toStdString() << "\n" << etiqueta.toStdString();
    // The demo's own boxes carry numbers too: new ones go on past all of them, so the plant's
    // thousandth label does not repeat a box already in its cold store.
    EXPECT_GT(caixa.left(9).toLongLong(),
              conexao
                  ->execute(QStringLiteral(
                                "SELECT MAX(TO_NUMBER(SUBSTR(NUMERO_CAIXA, 1, 9))) FROM ZEFRA_PCP.LOTE_ENTRADA "
                                "WHERE NUMERO_CAIXA <> :C"),
                            {{"C", plantdb::BindType::Text, caixa}})
                  .rows.at(0)
                  .at(0)
                  .toLongLong())
        << caixa.toStdString();
}

// A portioned code names its product inside: the box and its label are that product's.
TEST_P(DemoProducao, APortionedCodePrintsOneLabelForTheProductItCarries)
{
    const qlonglong ultimaAntes = ultimaCaixa();
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    // Product 10003, 20.500 kg gross, 20.000 net, 4 pieces, made today.
    const QString codigo
        = QStringLiteral("F00010003020500020000004") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    digitaProduto(t, codigo);
    EXPECT_EQ(t->Label5->text(), QStringLiteral("CONTRA FILE BOVINO RESFRIADO"));
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 4);
    ASSERT_TRUE(t->CheckBox5->isChecked());
    ASSERT_TRUE(t->BitBtn3->isEnabled());
    const QString etiqueta = confirmaUmaEtiqueta(t);
    ASSERT_FALSE(etiqueta.isEmpty()) << "the box's label reached the printer";
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("^FDCONTRA FILE BOVINO RESFRIADO^FS"))) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("Peso líquido: 20,000 kg"))) << etiqueta.toStdString();
    const plantdb::ResultSet caixas
        = caixasApos(ultimaAntes, QStringLiteral("P.CODIGO_PRODUTO, L.QUANTIDADE, L.PESO, L.NUMERO_CAIXA"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    EXPECT_EQ(caixas.rows[0][0].toInt(), 10003);
    EXPECT_EQ(caixas.rows[0][1].toInt(), 4);
    EXPECT_DOUBLE_EQ(caixas.rows[0][2].toDouble(), 20.0);
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("^FD")
                                  + CodigoCaixaDemo(caixas.rows[0][3].toString(), 10003, 20, QDate::currentDate())
                                  + QStringLiteral("^FS")))
        << etiqueta.toStdString();
}

TEST_P(DemoProducao, TheStandardWeightOfferedFor10003PrintsWithoutTheScaleAlsoInCountedRuns)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10003"));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("CONTRA FILE BOVINO RESFRIADO"));
    ASSERT_TRUE(t->CheckBox5->isChecked());
    ASSERT_EQ(QApplication::focusWidget(), t->ndtPesoPadrao);
    EXPECT_EQ(t->ndtPesoPadrao->text(), QStringLiteral("20.350")) << "the registered net weight and the box";
    EXPECT_TRUE(t->CheckBox1->isEnabled()) << "a standard weight may print a counted run";

    guitest::pressKey(t, Qt::Key_Return);
    ASSERT_TRUE(t->BitBtn3->isEnabled());
    const QString etiqueta = confirmaUmaEtiqueta(t);
    ASSERT_FALSE(etiqueta.isEmpty());
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("Peso líquido: 19,500 kg"))) << etiqueta.toStdString();
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("Peso bruto: 20,350 kg"))) << etiqueta.toStdString();

    // A counted run: 51 labels are over the company's limit, 2 are printed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return t->BitBtn3->isEnabled(); }, 20000));
    t->CheckBox1->click();
    guitest::ModalAnswer quantidade([&](QWidget*) {
        F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(51);
        F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
        F_ImpressaoEtiquetaQuantidade->nedQtdEtq->SetValue(2);
        F_ImpressaoEtiquetaQuantidade->SpeedButton2->click();
        EXPECT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        F_ImpressaoEtiquetaQuantidade->B_Sair->click();
    });
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_TRUE(quantidade.answered());
    EXPECT_EQ(servicos.messages.texts(), QStringList{TF_ImpressaoEtiquetaQuantidade::TextoLimite(50)});
    EXPECT_EQ(impressora->waitForJobs(3).size(), 3u);
    EXPECT_FALSE(t->CheckBox1->isChecked());
}

// The screen's accelerators act from the product field, and an Alt key that none takes (the
// check box of a weighed product is off) types nothing into the code it holds.
TEST_F(DemoProducao, AltKeysActFromTheProductFieldAndTypeNothingIntoIt)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    const struct {
        const char* produto;
        Qt::Key tecla;
        bool multiplas; // "&Múltiplas Etiquetas" ticked afterwards
    } casos[] = {
        {"10003", Qt::Key_M, true},  // a standard weight may print a counted run
        {"10001", Qt::Key_M, false}, // a weighed box is one label: the check box is off
        {"10003", Qt::Key_Q, false}, // no accelerator
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.produto) + " Alt+" + char(c.tecla));
        digitaProduto(t, QLatin1String(c.produto));
        if (t->CheckBox1->isChecked())
            t->CheckBox1->click();
        guitest::focus(t->Edit2);
        QTest::keyClick(t->Edit2, c.tecla, Qt::AltModifier);
        QTest::qWait(200); // an accelerator clicks as a short animation
        EXPECT_EQ(t->Edit2->text(), QLatin1String(c.produto));
        EXPECT_EQ(t->CheckBox1->isChecked(), c.multiplas);
    }
}

// A code that no product has, read into the product field: with Enter the field's lookup says
// so; left there without Enter, F5 says so. Nothing is recorded or printed.
TEST_F(DemoProducao, AnUnknownProductCodeIsSaidAndNothingIsRecorded)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    const qlonglong antes = ultimaCaixa();
    for (const bool enter : {false, true}) {
        SCOPED_TRACE(enter ? "with Enter" : "without Enter");
        servicos.messages.clear();
        guitest::focus(t->Edit2);
        t->Edit2->selectAll();
        QTest::keyClicks(t->Edit2, QStringLiteral("99999"));
        guitest::ModalAnswer aviso([](QWidget* w) { w->close(); }, 3000);
        if (enter)
            guitest::pressKey(t, Qt::Key_Return);
        QTest::qWait(300);
        EXPECT_EQ(aviso.answered(), enter);
        guitest::pressKey(t, Qt::Key_F5);
        QTest::qWait(300);
        EXPECT_EQ(servicos.messages.texts(),
                  enter ? QStringList()
                        : QStringList{QStringLiteral("Produto não localizado. Verifique o código GTIN-13 informado.")});
    }
    EXPECT_EQ(ultimaCaixa(), antes);
    EXPECT_TRUE(impressora->waitForJobs(1, 300).empty());
}

// The page's first steps: the login offers ZEFRA the demo's three lines.
TEST_F(DemoProducao, TheLoginOffersTheLinesOfThePage)
{
    TF_ImpressaoEtiquetasLogin* login = CriarF_ImpressaoEtiquetasLogin(nullptr);
    guitest::showAndActivate(login);
    QStringList linhas;
    for (int i = 0; i < login->DBLookupComboBox2->count(); ++i)
        linhas << login->DBLookupComboBox2->itemText(i);
    linhas.sort();
    EXPECT_EQ(linhas,
              (QStringList{QStringLiteral("DESOSSA 1"), QStringLiteral("DESOSSA 2"), QStringLiteral("MIUDOS 1")}));
}

// The screen fits the station's display on every line of the demo plant, with the lot panels
// shown or hidden: no part of it runs past the screen's available area.
TEST_F(DemoProducao, TheScreenFitsTheDisplayOnEveryLineWithOrWithoutTheLotPanels)
{
    for (const char* linha : {"DESOSSA 1", "DESOSSA 2", "MIUDOS 1"}) {
        SCOPED_TRACE(linha);
        TF_ImpressaoEtiquetas* t = producaoNa(QLatin1String(linha));
        auto* lotes = t->Comportamento<TLotesAbateTela>();
        ASSERT_NE(lotes, nullptr);
        const QRect area = t->screen()->availableGeometry();
        if (area.width() < 1280 || area.height() < 1024)
            GTEST_SKIP() << "a display smaller than a station's 1280 x 1024: labelprint_demo_tela_1024 runs this";
        for (const bool paineis : {true, false, true}) {
            SCOPED_TRACE(paineis ? "lot panels shown" : "lot panels hidden");
            lotes->MostraPaineis(paineis);
            QCoreApplication::processEvents();
            const QRect forma = t->frameGeometry();
            EXPECT_TRUE(area.contains(forma)) << forma.x() << "," << forma.y() << " " << forma.width() << "x"
                                              << forma.height() << " in " << area.width() << "x" << area.height();
            EXPECT_EQ(t->pnlLoteAbate->isVisible(), paineis);
        }
        FechaTelaEmProducao();
    }
}

// "Naming the product": every code of the page typed into the product field of "DESOSSA 1".
TEST_P(DemoProducao, NamingTheProductTakesEveryCodeOfThePage)
{
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    const QString porcionado
        = QStringLiteral("F00010003020500020000004") + QDate::currentDate().toString(QStringLiteral("ddMMyyyy"));
    struct Caso {
        QString codigo;
        const char* produto;  // the description loaded, or empty
        const char* mensagem; // the start of the first message, or empty
    };
    const Caso casos[] = {
        {QStringLiteral("10001"), "PICANHA BOVINA RESFRIADA", ""},
        {QStringLiteral("10002"), "", "O Produto informado está bloqueado."},
        {QStringLiteral("30001"), "", "É necessário configurar o código EAN"},
        {QStringLiteral("99999"), "", "Não existe Ordem de Produção ativa para o Produto 99999"},
        {QStringLiteral("F12345"), "", "Código de Barras de Porcionados inválido!"},
        {QStringLiteral("10003"), "CONTRA FILE BOVINO RESFRIADO", ""},
        {QStringLiteral("0000009011000100010001"), "PICANHA BOVINA RESFRIADA", ""},
        {porcionado, "CONTRA FILE BOVINO RESFRIADO", ""},
        {QStringLiteral("=0000009011000100010001&"), "PICANHA BOVINA RESFRIADA", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo.toStdString());
        servicos.messages.clear();
        faixa.vistas.clear();
        digitaProduto(t, c.codigo);
        QStringList ditos = servicos.messages.texts();
        for (const FaixaMensagem::Vista& v : faixa.vistas)
            ditos << v.texto();
        if (*c.mensagem) {
            EXPECT_TRUE(ditos.value(0).startsWith(QString::fromUtf8(c.mensagem))) << ditos.join('|').toStdString();
            // A product without an order locks the field until production starts again.
            if (!t->Edit2->isEnabled())
                guitest::pressKey(t, Qt::Key_F1);
            ASSERT_TRUE(t->Edit2->isEnabled());
            continue;
        }
        EXPECT_EQ(ditos, QStringList());
        EXPECT_EQ(t->Label5->text(), QString::fromUtf8(c.produto));
        if (c.codigo == QLatin1String("10001")) {
            EXPECT_EQ(t->vIdTabelaPcP, 9011) << "today's order";
            EXPECT_EQ(t->Label22->text(), QStringLiteral("240301"));
        }
        if (c.codigo == QLatin1String("10003")) {
            EXPECT_TRUE(t->CheckBox5->isChecked());
            EXPECT_EQ(t->ndtPesoPadrao->text(), QStringLiteral("20.350")) << "19.500 net and the 0.850 box";
        }
        if (c.codigo == porcionado) {
            EXPECT_EQ(t->TavrelSpinEdit1->value(), 4);
            EXPECT_EQ(t->ndtPesoPadrao->text(), QStringLiteral("20.850")) << "its 20.000 net and the 0.850 box";
        }
    }
}

// "Production lots": the order of 01/03, "DESOSSA 2" and "MIUDOS 1" box under their lots.
TEST_P(DemoProducao, EveryOrderItemOfTheDemoLinesBoxesUnderItsLot)
{
    FaixaMensagem faixa;
    const auto semAviso = [&] {
        QStringList ditos = servicos.messages.texts();
        for (const FaixaMensagem::Vista& v : faixa.vistas)
            ditos << v.texto();
        return ditos;
    };
    {
        SCOPED_TRACE("the order of 01/03");
        TF_ImpressaoEtiquetas* t = producaoNaDesossa();
        digitaProduto(t, QStringLiteral("10001"));
        const int antiga = t->cmbPrioridadeOP->findText(QStringLiteral("9001 - OP DESOSSA 01/03"));
        ASSERT_GE(antiga, 0);
        t->cmbPrioridadeOP->Choose(antiga);
        EXPECT_EQ(t->Q_DetalhesProduto.fieldByName(QStringLiteral("ID_TABELA_PCP")).asInteger(), 9001);
        EXPECT_EQ(t->Q_DetalhesProduto.fieldByName(QStringLiteral("NUMERO_LOTE")).asString(), QStringLiteral("240301"));
        EXPECT_EQ(semAviso(), QStringList());
        FechaTelaEmProducao();
    }
    const struct {
        const char* linha;
        const char* codigo;
        const char* produto;
        const char* lote;
    } linhas[] = {
        {"DESOSSA 2", "7891000100035", "CONTRA FILE BOVINO RESFRIADO", "240301"},
        {"MIUDOS 1", "20001", "FIGADO BOVINO CONGELADO", "240310"},
    };
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.linha);
        TF_ImpressaoEtiquetas* t = producaoNa(QLatin1String(l.linha));
        digitaProduto(t, QLatin1String(l.codigo));
        EXPECT_EQ(t->Label5->text(), QLatin1String(l.produto));
        EXPECT_EQ(t->Label22->text(), QLatin1String(l.lote));
        EXPECT_EQ(semAviso(), QStringList());
        FechaTelaEmProducao();
    }
}

// "Production lots": Alt+F9 changes the lot after the release login of someone who may (the
// supervisor, not the operator); the lot turns red until Alt+F9 gives the item's lot back.
TEST_P(DemoProducao, AltF9TakesAnotherLotAfterTheSupervisorsReleaseAndGivesTheItemsLotBack)
{
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    ASSERT_EQ(t->Label22->text(), QStringLiteral("240301"));
    const auto libera = [](const char* usuario, const char* senha) {
        return acao::Com<TF_LoginLiberacaoPesagemDesossa>([usuario, senha](TF_LoginLiberacaoPesagemDesossa* d) {
            d->Edit1->setText(QLatin1String(usuario));
            d->Edit2->setText(QLatin1String(senha));
            d->SpeedButton2->click();
        });
    };
    const auto lote = [&](const std::vector<RoteiroModal::Acao>& acoes) {
        RoteiroModal roteiro;
        for (const auto& a : acoes)
            roteiro.depois(a);
        // The screen in front again after the strip of a refusal.
        t->activateWindow();
        QApplication::setActiveWindow(t);
        guitest::pressKey(t, Qt::Key_F9, Qt::AltModifier);
        EXPECT_TRUE(roteiro.terminou());
        EXPECT_EQ(roteiro.inesperados(), 0) << roteiro.titulos().join(QLatin1Char('|')).toStdString();
    };

    lote({libera("OPERADOR", "operador")});
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].texto(), TLoteProducao::TextoSemPermissao(QStringLiteral("OPERADOR")));
    EXPECT_EQ(t->Label22->text(), QStringLiteral("240301"));

    lote({libera("SUPERVISOR", "supervisor"),
          acao::Com<TF_ImpressaoEtiquetasAlteraLote>([](TF_ImpressaoEtiquetasAlteraLote* d) {
              d->Edit1->setText(QStringLiteral("240302"));
              d->SpeedButton2->click();
          })});
    EXPECT_EQ(t->Label22->text(), QStringLiteral("240302"));
    EXPECT_EQ(t->B_Lote->text(), TLoteProducao::LegendaVoltarLote());
    EXPECT_EQ(t->Label22->palette().color(QPalette::WindowText), QColor(Qt::red));

    lote({});
    EXPECT_EQ(t->Label22->text(), QStringLiteral("240301"));
    EXPECT_NE(t->B_Lote->text(), TLoteProducao::LegendaVoltarLote());
}

// "Internal labels and slaughter lots", the first: on "DESOSSA 2" 10001 of the European order,
// read as its GTIN, takes the internal labels of its pieces. The operator reads them at his own
// pace, long past the reader's window, and the product stays named: the weighing boxes it with
// those pieces and prints its label.
TEST_P(DemoProducao, TheEuropeanOrderOnDesossa2ReadsTheInternalLabelsOfItsPiecesAndBoxesThem)
{
    const qlonglong ultimaAntes = ultimaCaixa();
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNa(QStringLiteral("DESOSSA 2"));
    QStringList recusas;
    QString lidas;
    QString produtoNaLeitura;
    guitest::ModalAnswer conferencia([&](QWidget* w) {
        auto* d = qobject_cast<TF_ImpressaoEtiquetaConferencia*>(w);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Etiquetas Lidas"));
        QTest::qWait(600);
        produtoNaLeitura = t->Edit2->text();
        for (int n = 1; n <= 6; ++n) {
            servicos.messages.clear();
            faixa.vistas.clear();
            guitest::focus(d->edtCodBarManual);
            QTest::keyClicks(d->edtCodBarManual, QStringLiteral("000000908200010001000%1").arg(n));
            QTest::keyClick(d->edtCodBarManual, Qt::Key_Return);
            for (const QString& m : servicos.messages.texts())
                recusas << m;
            for (const FaixaMensagem::Vista& v : faixa.vistas)
                recusas << v.texto();
        }
        lidas = d->lblLidas->text();
        guitest::pressKey(d, Qt::Key_F5);
    });
    // Naming the product opens the reading by itself.
    digitaProduto(t, QStringLiteral("7891000100011"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return conferencia.answered(); }, 20000));
    EXPECT_EQ(produtoNaLeitura, QStringLiteral("10001")) << "the product stays named while its pieces are read";
    QTest::qWait(300);
    EXPECT_EQ(t->Edit2->text(), QStringLiteral("10001"));
    EXPECT_EQ(t->Label5->text(), QStringLiteral("PICANHA BOVINA RESFRIADA"));
    EXPECT_EQ(lidas, QStringLiteral("005"));
    EXPECT_EQ(recusas, QStringList{TConferenciaEtiquetas::TextoJaNaCaixa(QStringLiteral("000009011001"))});
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 5) << "the labels read are the box's pieces";

    servicos.messages.clear();
    balanca.send(Quadro("S 0012.60"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("12.600") && t->BitBtn3->isEnabled(); },
                        20000));
    const QString etiqueta = confirmaUmaEtiqueta(t);
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("^FDPICANHA BOVINA RESFRIADA^FS"))) << etiqueta.toStdString();
    const plantdb::ResultSet caixas
        = caixasApos(ultimaAntes, QStringLiteral("P.CODIGO_PRODUTO, L.QUANTIDADE, L.ID_LOTE_ENTRADA"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    EXPECT_EQ(caixas.rows[0][0].toInt(), 10001);
    EXPECT_EQ(caixas.rows[0][1].toInt(), 5);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.ETIQUETA_INTERNA WHERE ID_LOTE_ENTRADA = %1")
                        .arg(caixas.rows[0][2].toLongLong()))
                  .toInt(),
              5)
        << "the pieces' labels go with the box";
}

// "Pre-labels": pre-label 7001 gives its box 6 pieces; the next box of 10001, named without a
// pre-label on "DESOSSA 1" where the line fixes the pieces, is one piece again.
TEST_P(DemoProducao, APreLabelsPiecesLeaveWithItsBox)
{
    const qlonglong ultimaAntes = ultimaCaixa();
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    ASSERT_EQ(t->TavrelSpinEdit1->value(), 1);
    guitest::ModalAnswer le([&](QWidget* d) {
        guitest::focus(d->findChild<QLineEdit*>(QStringLiteral("edtEtiqueta")));
        QTest::keyClicks(guitest::keyTarget(d), QStringLiteral("000010001000000700100006"));
        guitest::pressKey(d, Qt::Key_Return);
    });
    guitest::pressKey(t, Qt::Key_F9);
    ASSERT_TRUE(le.answered());
    ASSERT_EQ(t->TavrelSpinEdit1->value(), 6);
    const auto pesa = [&](const char* quadro, const char* bruto) {
        balanca.send(Quadro("S 0000.00"));
        balanca.send(Quadro(quadro));
        return QTest::qWaitFor(
            [&] { return t->lblPesoBruto->text() == QLatin1String(bruto) && t->BitBtn3->isEnabled(); }, 20000);
    };
    ASSERT_TRUE(pesa("S 0012.60", "12.600"));
    const QString comPreEtiqueta = confirmaUmaEtiqueta(t);
    EXPECT_TRUE(comPreEtiqueta.contains(QStringLiteral("Peças: 6"))) << comPreEtiqueta.toStdString();

    digitaProduto(t, QStringLiteral("10001"));
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 1);
    ASSERT_TRUE(pesa("S 0012.70", "12.700"));
    guitest::pressKey(t, Qt::Key_F5);
    const std::vector<QByteArray> etiquetas = impressora->waitForJobs(2);
    ASSERT_EQ(etiquetas.size(), 2u);
    const QString seguinte = QString::fromUtf8(etiquetas[1]);
    EXPECT_TRUE(seguinte.contains(QStringLiteral("Peças: 1"))) << seguinte.toStdString();
    QList<int> pecas;
    for (const auto& linha : caixasApos(ultimaAntes, QStringLiteral("L.QUANTIDADE")).rows)
        pecas << linha[0].toInt();
    EXPECT_EQ(pecas, (QList<int>{6, 1}));
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

// "Internal labels and slaughter lots", the second: the offal order of "MIUDOS 1" asks for the
// slaughter lots of the day.
TEST_P(DemoProducao, TheOffalOrderTakesTheSlaughterLotsOfTheDay)
{
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNa(QStringLiteral("MIUDOS 1"));
    digitaProduto(t, QStringLiteral("20001"));
    ASSERT_TRUE(t->pnlLoteAbate->isVisible());
    guitest::pressKey(t, Qt::Key_F3);
    // A lot and its pieces; what was said.
    const auto lote = [&](const char* sequencia, const char* pecas) {
        faixa.vistas.clear();
        servicos.messages.clear();
        digitaLoteAbate(t, sequencia, pecas);
        QStringList ditos = servicos.messages.texts();
        for (const FaixaMensagem::Vista& v : faixa.vistas)
            ditos << v.texto();
        return ditos;
    };
    EXPECT_EQ(lote("13", "1"), QStringList{TLotesAbate::TextoLoteForaDaOP(QStringLiteral("13"))})
        << "another day's lot";
    EXPECT_EQ(lote("11", "3"), QStringList());
    EXPECT_EQ(lote("12", "2"), QStringList());
    ClickButton(t->b_confirmaLote);
    EXPECT_EQ(t->TavrelSpinEdit1->value(), 5);
    EXPECT_TRUE(t->pesagemAtiva) << "the confirmation returns to weighing";
}

// "Label reversal": Alt+F11 reverses the box at the top of the station's summary with the
// company's reason.
TEST_P(DemoProducao, AltF11ReversesTheSummarysBoxWithTheCompanysReason)
{
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    balanca.send(Quadro("S 0012.60"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("12.600") && t->BitBtn3->isEnabled(); },
                        20000));
    ASSERT_FALSE(confirmaUmaEtiqueta(t).isEmpty());
    const QString caixa = valor(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                               "WHERE ID_TABELA_PCP = 9011 AND NOME_TERMINAL = 'ESTACAO07'"))
                              .toString();
    ASSERT_FALSE(caixa.isEmpty());
    servicos.messages.clear();
    guitest::pressKey(t, Qt::Key_F11, Qt::AltModifier);
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Deseja estornar a última pesagem?")});
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO || '/' || ID_MOTIVO_ESTORNO || '/' || USUARIO_ESTORNO "
                                   "FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'")
                        .arg(caixa))
                  .toString(),
              QStringLiteral("1/3/ZEFRA"));
    QStringList faixas;
    for (const FaixaMensagem::Vista& v : faixa.vistas)
        faixas << v.texto();
    EXPECT_EQ(faixas, QStringList());

    // The product field stays off until F1; then the next box goes on.
    EXPECT_FALSE(t->Edit2->isEnabled());
    guitest::pressKey(t, Qt::Key_F1);
    ASSERT_TRUE(t->Edit2->isEnabled());
    servicos.messages.clear();
    digitaProduto(t, QStringLiteral("10001"));
    balanca.send(Quadro("S 0000.00"));
    balanca.send(Quadro("S 0012.70"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("12.700") && t->BitBtn3->isEnabled(); },
                        20000));
    guitest::pressKey(t, Qt::Key_F5);
    EXPECT_EQ(impressora->waitForJobs(2).size(), 2u) << "the next box's label";
    EXPECT_EQ(servicos.messages.texts(), QStringList());
}

// "Line pallets": today's 10001 palletises 4 boxes a pallet at the line; the fourth box closes
// the pallet, prints its label and opens the next.
TEST_P(DemoProducao, TheFourthBoxOfTheLinePalletClosesItAndPrintsItsLabel)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    ASSERT_TRUE(t->PnlPallet->isVisible());
    EXPECT_EQ(t->lb_Programado->text(), QStringLiteral("4"));
    const QString primeiro = t->lb_Pallet->text();
    ASSERT_FALSE(primeiro.isEmpty()) << "an open pallet, created when there was none";
    for (int caixa = 1; caixa <= 4; ++caixa) {
        SCOPED_TRACE(caixa);
        balanca.send(Quadro("S 0000.00"));
        balanca.send(Quadro("S 0012.60"));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return t->lblPesoBruto->text() == QLatin1String("12.600") && t->BitBtn3->isEnabled(); }, 20000));
        guitest::pressKey(t, Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
        if (caixa < 4) {
            EXPECT_EQ(t->lb_Saldo->text(), QString::number(4 - caixa));
        }
    }
    const std::vector<QByteArray> impressas = impressora->waitForJobs(5);
    ASSERT_EQ(impressas.size(), 5u) << "four box labels and the pallet's";
    EXPECT_EQ(CodigoDeBarras(QString::fromUtf8(impressas[4])), QStringLiteral("P") + primeiro);
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(primeiro))
                  .toString(),
              QStringLiteral("C"));
    EXPECT_NE(t->lb_Pallet->text(), primeiro) << "the next pallet is open";
}

// The demo's line pallet of today's order, filled by the station's labels: the fourth box of
// 10001 fills it and its label (the company's homogeneous layout) counts the four boxes and weighs
// their net weights. F11 on one of them, confirmed on the finished pallet, reverses it and prints
// the pallet's label again with the three boxes left and their weight.
TEST_P(DemoProducao, TheLinePalletsLabelCountsAndWeighsItsLiveBoxesAlsoAfterAReversal)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    ASSERT_TRUE(t->PnlPallet->isVisible());
    const qlonglong idPallet = qlonglong(t->nId_Pallet);
    ASSERT_GT(idPallet, 0);

    // Gross weights with the box's tare of 0.850: nets 11.750, 11.850, 11.950 and 12.050.
    const std::pair<const char*, const char*> pesagens[]
        = {{"S 0012.60", "12.600"}, {"S 0012.70", "12.700"}, {"S 0012.80", "12.800"}, {"S 0012.90", "12.900"}};
    for (const auto& [quadro, bruto] : pesagens) {
        SCOPED_TRACE(bruto);
        balanca.send(Quadro("S 0000.00") + Quadro(quadro));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String(bruto) && t->BitBtn3->isEnabled(); },
                            20000));
        guitest::pressKey(t, Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    }
    const std::vector<QByteArray> etiquetas = impressora->waitForJobs(5);
    ASSERT_EQ(etiquetas.size(), 5u) << "four boxes and the full pallet";
    const QString etiquetaPallet = QString::fromUtf8(etiquetas[4]);
    EXPECT_TRUE(etiquetaPallet.contains(QStringLiteral("^FDPALLET %1^FS").arg(idPallet)))
        << etiquetaPallet.toStdString();
    EXPECT_TRUE(etiquetaPallet.contains(QStringLiteral("^FDCaixas: 4   Peso: 47,600 kg^FS")))
        << etiquetaPallet.toStdString();
    EXPECT_EQ(servicos.messages.texts(), QStringList());

    // The second box reversed by hand with reason 3: the pallet is finished, so the operator
    // confirms, and the pallet's label comes again.
    const QString caixa = conexao
                              ->execute(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                                       "WHERE ID_PALLET = %1 ORDER BY ID_LOTE_ENTRADA")
                                            .arg(idPallet))
                              .rows.at(1)
                              .at(0)
                              .toString();
    FaixaMensagem faixa;
    servicos.messages.answer(MsgYes);
    guitest::ModalAnswer dialogo([&](QWidget* w) {
        auto* d = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w);
        ASSERT_TRUE(d);
        d->TavrelRadioButton2->click();
        d->Edit1->setText(caixa);
        RunExitHandler(d->Edit1);
        d->edtMotivoEstorno->setText(QStringLiteral("3"));
        RunExitHandler(d->edtMotivoEstorno);
        d->SpeedButton2->click();
    });
    guitest::pressKey(t, Qt::Key_F11);
    ASSERT_TRUE(dialogo.answered());
    ASSERT_EQ(servicos.messages.texts().size(), 1);
    EXPECT_TRUE(servicos.messages.texts().front().startsWith(
        QStringLiteral("Atenção! Essa etiqueta pertence ao Pallet %1 já finalizado").arg(idPallet)));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'").arg(caixa))
                  .toInt(),
              1);
    const std::vector<QByteArray> depois = impressora->waitForJobs(6);
    ASSERT_EQ(depois.size(), 6u) << "the pallet's label printed again";
    const QString reimpressa = QString::fromUtf8(depois[5]);
    EXPECT_TRUE(reimpressa.contains(QStringLiteral("^FDCaixas: 3   Peso: 35,750 kg^FS"))) << reimpressa.toStdString();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = %1").arg(idPallet))
                         .toDouble(),
                     35.75);
}

// The station DEMO of the page's "Weighing": its scales on COM1 and COM3 and its serial reader on
// COM2 each on a pseudo-terminal.
class DemoEstacaoDemo : public DemoProducao {
protected:
    void SetUp() override
    {
        DemoProducao::SetUp();
        qputenv("ClientName", "DEMO");
        ASSERT_TRUE(leitor.valid() && toledo.valid());
        StationSettings::setValue(QStringLiteral("ports/COM2"), leitor.path);
        StationSettings::setValue(QStringLiteral("ports/COM3"), toledo.path);
    }

    Pty leitor;
    Pty toledo;
};

// "Weighing", the scale file: set in the company's settings, read with the TOLEDO scale, each
// reading deleted once read; a load is taken after an unloaded reading, by three steady ones.
TEST_P(DemoEstacaoDemo, TheScaleFileTakesALoadAfterAnUnloadedReading)
{
    const QString arquivo = dir.filePath(QStringLiteral("peso.txt"));
    conexao->execute(QStringLiteral("UPDATE ZEFRA.CONFIG_ZEFRA SET ARQUIVO_BALANCA = :A"),
                     {{QStringLiteral("A"), plantdb::BindType::Text, arquivo}});
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    const int toledoCom3 = t->cmbBalanca->findText(QStringLiteral("BALANCA TOLEDO COM3"));
    ASSERT_GE(toledoCom3, 0);
    t->cmbBalanca->Choose(toledoCom3);
    digitaProduto(t, QStringLiteral("10001"));
    if (!t->b_Liga->StateOn())
        t->b_Liga->SetStateOn(true);
    const auto le = [&](const QByteArray& linha) {
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(linha + "\n");
        f.close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(arquivo); }, 20000)) << "read and deleted";
    };
    for (int i = 0; i < 4; ++i)
        le("   001250");
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("0.000")) << "nothing before the scale was seen unloaded";
    EXPECT_FALSE(t->LedConfirma->StateOn());
    le("   000000");
    for (int i = 0; i < 3; ++i)
        le("   001250");
    EXPECT_EQ(t->lblPesoBruto->text(), QStringLiteral("12.500"));
    EXPECT_TRUE(t->LedConfirma->StateOn());
}

// "Weighing", the serial scales of DEMO: a moving load is shown without the light, a stable one
// lights it; ticked, the automatic weighing takes a stable load once, the same load again is not
// taken, and after the scale was unloaded (a moving zero on its way down, or a zero at rest) the
// next load is; the TOLEDO scale on COM3 lights on two equal readings in grams.
TEST_P(DemoEstacaoDemo, TheSerialScalesShowLightAndTakeLoadsAsThePageSays)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    ASSERT_TRUE(t->ComPortBalanca->connected());
    digitaProduto(t, QStringLiteral("10001"));
    const auto mostra = [&](const char* bruto) {
        return QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String(bruto); }, 20000);
    };
    balanca.send(Quadro("M 0012.40"));
    ASSERT_TRUE(mostra("12.400"));
    EXPECT_FALSE(t->LedConfirma->StateOn()) << "moving: shown, not lit";
    balanca.send(Quadro("S 0012.50"));
    ASSERT_TRUE(mostra("12.500"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return t->LedConfirma->StateOn(); }, 20000)) << "stable: lit";
    balanca.send(Quadro("M 0000.00"));
    ASSERT_TRUE(mostra("0.000"));
    EXPECT_FALSE(t->LedConfirma->StateOn()) << "unloading";

    // The label job runs while the screen goes on: its label is waited for with the screen alive.
    const auto impressas = [&](size_t quantas) {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return TrabalhoTerminado(*t) && impressora->jobs().size() >= quantas; }, 20000));
        return impressora->jobs().size();
    };
    // Frames are read in their order and a confirmation runs within its frame: once a later
    // frame is shown, the earlier ones have started the labels they take.
    const auto ate = [&](const char* quadro, const char* bruto) {
        balanca.send(Quadro(quadro));
        EXPECT_TRUE(mostra(bruto));
    };
    t->CheckBox2->click();
    ASSERT_TRUE(t->CheckBox2->isChecked());
    balanca.send(Quadro("S 0012.50"));
    ASSERT_EQ(impressas(1), 1u);
    balanca.send(Quadro("S 0012.50"));
    ate("S 0012.60", "12.600");
    EXPECT_FALSE(t->LedConfirma->StateOn());
    ate("M 0000.00", "0.000");
    EXPECT_EQ(impressas(1), 1u) << "taken once: the load left on the scale is not taken again";
    balanca.send(Quadro("S 0012.80"));
    EXPECT_EQ(impressas(2), 2u) << "unloaded through a moving zero: the next box is taken";
    ate("S 0000.00", "0.000");
    balanca.send(Quadro("S 0012.90"));
    EXPECT_EQ(impressas(3), 3u) << "unloaded at rest: the next box is taken";
    EXPECT_EQ(servicos.messages.texts(), QStringList());
    t->CheckBox2->click();

    const int toledoCom3 = t->cmbBalanca->findText(QStringLiteral("BALANCA TOLEDO COM3"));
    ASSERT_GE(toledoCom3, 0);
    t->cmbBalanca->Choose(toledoCom3);
    digitaProduto(t, QStringLiteral("10001"));
    toledo.send(QByteArray("\x02") + "0S 000000" + QByteArray("\x03"));
    toledo.send(QByteArray("\x02") + "0S 012500" + QByteArray("\x03"));
    ASSERT_TRUE(mostra("12.500"));
    toledo.send(QByteArray("\x02") + "0S 012500" + QByteArray("\x03"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return t->LedConfirma->StateOn(); }, 20000)) << "two equal readings";
}

// "Production stops": at DEMO F12 opens the stop screen for the order DEMO labelled a box of
// today, and it closes once a category and a reason of it are touched, by "&Voltar" or by Esc,
// once: no other stop follows.
TEST_F(DemoEstacaoDemo, F12OpensTheStopScreenOfTheLinesOrderThatClosesWithACategoryAndAReason)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    const auto paradas = [&](const char* condicao) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.CONTROLE_PARADA_PRODUCAO WHERE ")
                     + QLatin1String(condicao))
            .toInt();
    };
    for (const bool esc : {true, false}) {
        SCOPED_TRACE(esc ? "Esc" : "a click on &Voltar");
        bool escolheu = false;
        QStringList voltar;
        guitest::ModalAnswer parada([&](QWidget* w) {
            auto* p = qobject_cast<TF_ControleParadaProducao*>(w);
            ASSERT_NE(p, nullptr);
            for (QAbstractButton* b : p->findChildren<QAbstractButton*>())
                if (b->isVisible() && b->text().remove(QLatin1Char('&')) == QLatin1String("Voltar"))
                    voltar << b->objectName();
            const auto toca = [&](const char* nome, const char* texto) {
                for (QLabel* l : p->findChildren<QLabel*>(QLatin1String(nome)))
                    if (l->text() == QLatin1String(texto)) {
                        QTest::mouseClick(l, Qt::LeftButton);
                        return true;
                    }
                return false;
            };
            escolheu = toca("lblDescricaoCategoriaParada", "MANUTENCAO") && toca("lblDescricaoMotivo", "ESTEIRA");
            if (esc)
                guitest::pressKey(p, Qt::Key_Escape);
            else
                p->B_Sair->click();
        });
        guitest::pressKey(t, Qt::Key_F12);
        ASSERT_TRUE(QTest::qWaitFor([&] { return parada.answered(); }, 20000));
        EXPECT_TRUE(escolheu);
        EXPECT_EQ(voltar, QStringList{QStringLiteral("B_Sair")}) << "one \"&Voltar\"";
        // Left once: the screen stays closed and no other stop is opened.
        QTest::qWait(500);
        EXPECT_FALSE(F_ControleParadaProducao && F_ControleParadaProducao->isVisible());
        EXPECT_EQ(paradas("DATA_HORA_FINAL IS NULL"), 0);
        EXPECT_EQ(paradas("DATA_HORA_FINAL IS NOT NULL AND ID_CATEGORIA_PARADA_MOTIVO = 11"), esc ? 1 : 2);
    }

    // DEMO labelled nothing today on "MIUDOS 1".
    FechaTelaEmProducao();
    t = producaoNa(QStringLiteral("MIUDOS 1"));
    servicos.messages.clear();
    guitest::pressKey(t, Qt::Key_F12);
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.")});
}

// "Second copies and reprints": after the supervisor's password F10 prints a box's own layout
// again, with the code its pallet station reads, and refuses a box copied up to the company's
// limit.
TEST_F(DemoEstacaoDemo, F10CopiesABoxLabelWithItsCodeAndRefusesABoxAtTheLimit)
{
    FaixaMensagem faixa;
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    std::unique_ptr<guitest::ModalAnswer> dialogo;
    const auto copia = [&](const char* caixa) {
        guitest::ModalAnswer senha([&](QWidget* w) {
            auto* d = qobject_cast<TF_VerificaSenha*>(w);
            ASSERT_NE(d, nullptr);
            d->Usuario->setText(QStringLiteral("SUPERVISOR"));
            RunExitHandler(d->Usuario);
            d->Senha->setText(QStringLiteral("supervisor"));
            dialogo = std::make_unique<guitest::ModalAnswer>([caixa](QWidget* w2) {
                auto* n = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w2);
                ASSERT_NE(n, nullptr);
                n->TavrelRadioButton2->click();
                n->Edit1->setText(QLatin1String(caixa));
                RunExitHandler(n->Edit1);
                n->Edit3->setText(QStringLiteral("1"));
                RunExitHandler(n->Edit3);
                guitest::pressKey(n, Qt::Key_F5);
            });
            d->SpeedButton2->click();
        });
        guitest::pressKey(t, Qt::Key_F10);
        EXPECT_TRUE(senha.answered());
    };
    copia("000009891001");
    ASSERT_TRUE(QTest::qWaitFor([&] { return TrabalhoTerminado(*t); }, 20000));
    const std::vector<QByteArray> impressas = impressora->waitForJobs(1);
    ASSERT_EQ(impressas.size(), 1u);
    EXPECT_EQ(CodigoDeBarras(QString::fromUtf8(impressas[0])),
              CodigoCaixaDemo(QStringLiteral("000009891001"), 10001, 20.4, QDate::currentDate()));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 9891")).toInt(),
              1);

    faixa.vistas.clear();
    copia("000009892001");
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.SEGUNDA_VIA WHERE ID_LOTE_ENTRADA = 9892")).toInt(),
              3);
    EXPECT_TRUE(impressora->waitForJobs(2, 300).size() == 1u) << "nothing printed";
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].texto(),
              QStringLiteral(
                  "A quantidade permitida de 2° Via para etiqueta \"000009892001\" foi atingida. Limite: 3"));
}

// "Label reversal": at DEMO F11 reverses a box named by hand with its reason; a box of a closed
// pallet is reversed only after the question, and the pallet's label is printed again.
TEST_P(DemoEstacaoDemo, F11ReversesABoxOfAClosedPalletAndPrintsThePalletsLabelAgain)
{
    FaixaMensagem faixa;
    // Labelled early today, so that its reversal is its newest operation at any hour.
    conexao->execute(QStringLiteral(
        "UPDATE ZEFRA_PCP.LOTE_ENTRADA SET DATA_ETIQUETA = TRUNC(SYSDATE) WHERE ID_LOTE_ENTRADA = 9893"));
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10001"));
    QString titulo;
    QString motivo;
    guitest::ModalAnswer dialogo([&](QWidget* w) {
        auto* n = qobject_cast<TF_ImpressaoEtiquetasDetalhe*>(w);
        ASSERT_NE(n, nullptr);
        titulo = n->windowTitle();
        n->TavrelRadioButton2->click();
        n->Edit1->setText(QStringLiteral("000009893001"));
        RunExitHandler(n->Edit1);
        n->edtMotivoEstorno->setText(QStringLiteral("3"));
        RunExitHandler(n->edtMotivoEstorno);
        motivo = n->lblMotivoEstorno->text();
        guitest::pressKey(n, Qt::Key_F5);
    });
    servicos.messages.clear();
    guitest::pressKey(t, Qt::Key_F11);
    ASSERT_TRUE(dialogo.answered());
    EXPECT_EQ(titulo, QStringLiteral("Estorno de Etiqueta"));
    EXPECT_EQ(motivo, QStringLiteral("PESO INCORRETO"));
    EXPECT_EQ(servicos.messages.texts().value(0),
              QStringLiteral("Atenção! Essa etiqueta pertence ao Pallet 9890 já finalizado, caso confirme a operação "
                             "uma nova Etiqueta de Pallet será impressa!"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO || '/' || ID_MOTIVO_ESTORNO FROM ZEFRA_PCP.LOTE_ENTRADA "
                                   "WHERE ID_LOTE_ENTRADA = 9893"))
                  .toString(),
              QStringLiteral("1/3"));
    const std::vector<QByteArray> impressas = impressora->waitForJobs(1);
    ASSERT_EQ(impressas.size(), 1u);
    EXPECT_EQ(CodigoDeBarras(QString::fromUtf8(impressas[0])), QStringLiteral("P9890"));
    EXPECT_TRUE(impressas[0].contains("Caixas: 2")) << "the reversed box left the pallet";

    // The label query tells what happened to the box: reversed last, by whom, why, from which
    // store and order, red; and on no pallet, in no chamber.
    TConsultasEtiqueta consulta;
    consulta.AbreLoteEntrada(QStringLiteral("000009893001"));
    ASSERT_FALSE(consulta.Q_LoteEntrada.isEmpty());
    for (const char* campo : {"ID_PALLET", "CAMARA", "ENDERECO", "SITUACAO_PALLET"})
        EXPECT_EQ(consulta.Q_LoteEntrada.fieldByName(QLatin1String(campo)).asString(), QString()) << campo;
    consulta.AbreOperacoes();
    ASSERT_FALSE(consulta.Q_Operacoes.isEmpty());
    consulta.Q_Operacoes.moveTo(0);
    QStringList ultima;
    for (const char* campo : {"OPERACAO", "LINHA_1", "LINHA_2", "LINHA_3", "LINHA_4", "LINHA_5", "LINHA_6", "STATUS"})
        ultima << consulta.Q_Operacoes.fieldByName(QLatin1String(campo)).asString();
    EXPECT_EQ(ultima,
              (QStringList{QStringLiteral("Estorno Produção"), QStringLiteral("Usuário: ZEFRA"),
                           QStringLiteral("Motivo: 3 - PESO INCORRETO"),
                           QStringLiteral("Almoxarifado: 10 - PRODUTO ACABADO"), QStringLiteral(" "),
                           QStringLiteral("OP: 9001 - OP DESOSSA 01/03"), QStringLiteral(" "),
                           QStringLiteral("Estornada")}));
    EXPECT_EQ(consulta.CorStatus(), 1);
}

// A box of 10003 weighed and labelled at the line, its label's barcode read at the pallet screen
// of the same keyboard station onto the pallet that waits for it, the pallet closed with its
// label, addressed in chamber 3, and the box found by that barcode in the label query.
TEST_P(DemoProducao, ABoxLabelledAtTheLineGoesOntoAPalletIntoTheColdStoreAndIsFoundByItsLabel)
{
    const QDate hoje = QDate::currentDate();
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    ASSERT_TRUE(t->ComPortBalanca->connected());
    digitaProduto(t, QStringLiteral("10003"));
    ASSERT_EQ(t->Label5->text(), QStringLiteral("CONTRA FILE BOVINO RESFRIADO"));
    // Weighed on the scale instead of its standard weight.
    if (t->CheckBox5->isChecked())
        t->CheckBox5->click();
    ASSERT_FALSE(t->CheckBox5->isChecked());
    balanca.send(Quadro("S 0021.35"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("21.350") && t->BitBtn3->isEnabled(); },
                        20000));
    const QString etiqueta = confirmaUmaEtiqueta(t);
    const plantdb::ResultSet caixas
        = conexao->execute(QStringLiteral("SELECT NUMERO_CAIXA, PESO, ID_LOTE_ENTRADA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                          "WHERE ID_ITEM_TABELA_PCP = 9012 AND NOME_TERMINAL = 'ESTACAO07'"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    const QString caixa = caixas.rows[0][0].toString();
    EXPECT_DOUBLE_EQ(caixas.rows[0][1].toDouble(), 20.5);
    const QString barras = CodigoDeBarras(etiqueta);
    ASSERT_EQ(barras, CodigoCaixaDemo(caixa, 10003, 20.5, hoje)) << etiqueta.toStdString();
    FechaTelaEmProducao();

    // The pallet screen of the same station reads the label's barcode onto pallet 9012.
    FaixaMensagem faixa;
    RegistraDialogosEnderecamento();
    const auto fecha = qScopeGuard([] {
        delete F_Pallet.data();
        RegistraSatelitePallet(TSatelitePallet::Enderecar, {});
    });
    TF_Pallet* p = CriarF_Pallet(nullptr);
    guitest::showAndActivate(p);
    const auto digita = [](QWidget* tela, QLineEdit* campo, const QString& texto) {
        tela->activateWindow();
        QApplication::setActiveWindow(tela);
        guitest::focus(campo);
        guitest::typeText(tela, texto);
        guitest::pressKey(tela, Qt::Key_Return);
    };
    guitest::pressKey(p, Qt::Key_F1);
    ASSERT_TRUE(p->pnlCodBar->isVisible()) << "a keyboard station types its codes";
    digita(p, p->EdtCodBar, QStringLiteral("P9012"));
    ASSERT_EQ(p->numero_pallet(), QStringLiteral("9012"));
    digita(p, p->EdtCodBar, barras);
    EXPECT_TRUE(faixa.vistas.empty()) << faixa.vistas.front().texto().toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE NUMERO_CAIXA = '%1'").arg(caixa))
                  .toInt(),
              9012);
    EXPECT_EQ(p->txtQtdeCaixa->text(), QStringLiteral("0001"));

    // Closed with its label on the printer of the station's LPT1.
    p->ComboBox1->setCurrentText(QStringLiteral("LPT1"));
    faixa.vistas.clear();
    faixa.acoes = {FaixaMensagem::Ok(), FaixaMensagem::Sim()};
    p->activateWindow();
    guitest::pressKey(p, Qt::Key_F3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return faixa.vistas.size() == 2u; }, 20000));
    EXPECT_EQ(faixa.vistas[1].panel1, QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 9012")).toString(),
              QStringLiteral("C"));
    const std::vector<QByteArray> impressas = impressora->waitForJobs(2);
    ASSERT_EQ(impressas.size(), 2u) << "the box's label, then the pallet's";
    EXPECT_EQ(CodigoDeBarras(QString::fromUtf8(impressas[1])), QStringLiteral("P9012"));
    EXPECT_TRUE(impressas[1].contains("Caixas: 1")) << impressas[1].toStdString();

    // Addressed in chamber 3 at the collective address 303 by the codes of the chamber, the
    // address and the pallet.
    faixa.vistas.clear();
    bool enderecou = false;
    guitest::ModalAnswer endereco(
        [&](QWidget* w) {
            auto* e = qobject_cast<TF_EnderecamentoPallet*>(w);
            ASSERT_NE(e, nullptr);
            for (const char* codigo : {"C3", "E7203", "P9012"})
                digita(e, e->EdtCodBar, QLatin1String(codigo));
            enderecou = QTest::qWaitFor(
                [&] {
                    return valor(QStringLiteral(
                                     "SELECT ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 9012"))
                               .toInt()
                        == 7203;
                },
                20000);
            EXPECT_EQ(e->grdEndPallet->RowCount(), 1);
            e->Close();
        },
        60000);
    // The reading stops (F1) before the screen's other actions.
    p->activateWindow();
    guitest::pressKey(p, Qt::Key_F1);
    guitest::pressKey(p, Qt::Key_F6);
    ASSERT_TRUE(QTest::qWaitFor([&] { return endereco.answered(); }, 60000));
    EXPECT_TRUE(enderecou);
    EXPECT_TRUE(faixa.vistas.empty()) << faixa.vistas.front().texto().toStdString();

    // The label query finds the box by the same barcode, with its history.
    TF_ConsultaEtiqueta consulta;
    guitest::showAndActivate(&consulta);
    ASSERT_TRUE(consulta.edtCodBar->isEnabled());
    digita(&consulta, consulta.edtCodBar, barras);
    const auto campo = [&](const char* nome) { return consulta.txtCampos.value(QLatin1String(nome))->text(); };
    EXPECT_EQ(campo("DESCRICAO"), QStringLiteral("10003 - CONTRA FILE BOVINO RESFRIADO"));
    EXPECT_EQ(campo("ID_PALLET"), QStringLiteral("9012"));
    EXPECT_EQ(campo("PESO_LIQUIDO"), QStringLiteral("20,500"));
    EXPECT_EQ(campo("SITUACAO_PALLET"), QStringLiteral("COMPLETO"));
    EXPECT_EQ(campo("CAMARA"), QStringLiteral("CAMARA 03 - ESTOCAGEM")) << "where its pallet went";
    EXPECT_EQ(consulta.lblEndereco->text(), QStringLiteral("CAMARA 03 - RUA B - COLETIVO"));
    QStringList operacoes;
    for (int i = 0; i < consulta.ctrlgrdOperacao->count(); ++i)
        operacoes << consulta.ctrlgrdOperacao->itemWidget(consulta.ctrlgrdOperacao->item(i))
                         ->findChild<QLabel*>(QStringLiteral("OPERACAO"))
                         ->text();
    EXPECT_EQ(operacoes, QStringList{QStringLiteral("Produção")});
}

// "Moving boxes by hand": a box of 10003 labelled today at the line is put by its label onto the
// pallet that waits for it, through the pallet screen's F9, and lies where that pallet lies.
TEST_P(DemoProducao, F9PutsABoxLabelledTodayOnAPalletByItsLabel)
{
    TF_ImpressaoEtiquetas* t = producaoNaDesossa();
    digitaProduto(t, QStringLiteral("10003"));
    if (t->CheckBox5->isChecked())
        t->CheckBox5->click();
    balanca.send(Quadro("S 0021.35"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("21.350") && t->BitBtn3->isEnabled(); },
                        20000));
    const QString barras = CodigoDeBarras(confirmaUmaEtiqueta(t));
    ASSERT_FALSE(barras.isEmpty());
    const QString caixa = valor(QStringLiteral("SELECT NUMERO_CAIXA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                               "WHERE ID_ITEM_TABELA_PCP = 9012 AND NOME_TERMINAL = 'ESTACAO07'"))
                              .toString();
    FechaTelaEmProducao();

    FaixaMensagem faixa;
    RegistraDialogosAlocacaoManual();
    const auto fecha = qScopeGuard([] {
        delete F_Pallet.data();
        RegistraSatelitePallet(TSatelitePallet::Alocar, {});
    });
    TF_Pallet* p = CriarF_Pallet(nullptr);
    guitest::showAndActivate(p);
    const auto tecla = [](QWidget* w, Qt::Key k) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        guitest::pressKey(w, k);
    };
    bool adicionou = false;
    guitest::ModalAnswer manual(
        [&](QWidget* w) {
            auto* d = qobject_cast<TF_PalletManual*>(w);
            ASSERT_NE(d, nullptr);
            guitest::focus(d->NumEdit1);
            QTest::keyClicks(d->NumEdit1, QStringLiteral("9012"));
            QTest::keyClick(d->NumEdit1, Qt::Key_Return);
            guitest::ModalAnswer detalhe(
                [&](QWidget* w2) {
                    auto* dd = qobject_cast<TF_PalletManualDetalhe*>(w2);
                    ASSERT_NE(dd, nullptr);
                    guitest::focus(dd->Edit1);
                    QTest::keyClicks(dd->Edit1, barras);
                    QTest::keyClick(dd->Edit1, Qt::Key_Return);
                    tecla(dd, Qt::Key_F5);
                    adicionou = !dd->isVisible();
                    if (dd->isVisible())
                        tecla(dd, Qt::Key_F4);
                },
                60000);
            tecla(d, Qt::Key_F1);
            EXPECT_TRUE(detalhe.answered());
            tecla(d, Qt::Key_F10);
        },
        60000);
    tecla(p, Qt::Key_F9);
    ASSERT_TRUE(manual.answered());
    EXPECT_TRUE(adicionou);
    QStringList ditos;
    for (const FaixaMensagem::Vista& v : faixa.vistas)
        ditos << v.texto();
    EXPECT_EQ(ditos, QStringList());
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_PALLET || '/' || ID_CAMARA FROM ZEFRA_PCP.LOTE_ENTRADA "
                                   "WHERE NUMERO_CAIXA = '%1'")
                        .arg(caixa))
                  .toString(),
              QStringLiteral("9012/1"));
}

// "Slaughter lots" and "Printing a box label" on "MIUDOS 1": 20001 weighed under the day's lots
// prints its box label, valid for its 180 days, and the box keeps its lots.
TEST_P(DemoProducao, TheOffalBoxOfTheDaysLotsPrintsItsLabel)
{
    TF_ImpressaoEtiquetas* t = producaoNa(QStringLiteral("MIUDOS 1"));
    digitaProduto(t, QStringLiteral("20001"));
    ASSERT_TRUE(t->pnlLoteAbate->isVisible());
    guitest::pressKey(t, Qt::Key_F3);
    digitaLoteAbate(t, "11", "3");
    digitaLoteAbate(t, "12", "2");
    ClickButton(t->b_confirmaLote);
    ASSERT_EQ(servicos.messages.texts(), QStringList());
    balanca.send(Quadro("S 0030.00"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return t->lblPesoBruto->text() == QLatin1String("30.000") && t->BitBtn3->isEnabled(); },
                        20000));
    EXPECT_EQ(t->lblPesoLiq->text(), QStringLiteral("16.500")) << "the trolley, the box and its pieces off";
    const QString etiqueta = confirmaUmaEtiqueta(t);
    const QString validade = QDate::currentDate().addDays(180).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("Validade: ") + validade)) << etiqueta.toStdString();
    const plantdb::ResultSet caixas = conexao->execute(QStringLiteral(
        "SELECT L.NUMERO_CAIXA, TO_CHAR(L.DATA_VALIDADE, 'DD/MM/YYYY'),"
        "       (SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA_LOTE_ABATE A"
        "         WHERE A.ID_LOTE_ENTRADA = L.ID_LOTE_ENTRADA)"
        "  FROM ZEFRA_PCP.LOTE_ENTRADA L WHERE L.ID_TABELA_PCP = 9002 AND L.NOME_TERMINAL = 'ESTACAO07'"));
    ASSERT_EQ(caixas.rows.size(), 1u);
    EXPECT_TRUE(etiqueta.contains(QStringLiteral("^FD") + caixas.rows[0][0].toString())) << etiqueta.toStdString();
    EXPECT_EQ(caixas.rows[0][1].toString(), validade);
    EXPECT_EQ(caixas.rows[0][2].toInt(), 2) << "the box keeps the two lots";
}
INSTANTIATE_TEST_SUITE_P(Ritmos, DemoProducao, ::testing::Values(TRitmo::Leitor, TRitmo::Mao), NomeRitmo);
INSTANTIATE_TEST_SUITE_P(Ritmos, DemoEstacaoDemo, ::testing::Values(TRitmo::Leitor, TRitmo::Mao), NomeRitmo);

} // namespace
