// The pallet screen itself, offscreen: keys, the code edit and a serial reader on a
// pseudo-terminal, the grid and totals, button states, the message strip's texts and the
// database rows behind them.

#include "PlantaTeste.h"
#include "support/FaixaMensagem.h"
#include "support/Pty.h"
#include "support/StationFixture.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/IniFile.h"
#include "frame/KeyDispatcher.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"
#include "support/GuiTest.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The serial barcode reader on a pseudo-terminal: a code and its CR LF.
void le(Pty& leitor, const QString& codigo)
{
    leitor.send(codigo.toLatin1() + "\r\n");
}

// The bound only keeps a broken run from hanging: a loaded machine can take seconds.
bool espera(const std::function<bool()>& condicao, int ms = 30000)
{
    return QTest::qWaitFor(condicao, ms);
}

class TelaPallet : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        SetSounds(&sons);
        qputenv("ClientName", "ESTACAO01");
        PreparaPlanta(b);
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { erros << ExceptionText(e); });
    }
    void TearDown() override
    {
        delete F_Pallet.data();
        SetApplicationExceptionHandler({});
        SetSounds(nullptr);
        qunsetenv("ClientName");
        StationFixture::TearDown();
    }

    // The station's reader row: "S" a serial reader on `porta`, anything else the keyboard.
    void estacao(const QString& tipo, const QString& porta = QString()) { b.estacaoLeitor(tipo, porta); }
    TF_Pallet* abre()
    {
        TF_Pallet* tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        return tela;
    }
    // A keyboard station's screen reading, with these pallets' codes read in this order (the
    // last one is the pallet in work).
    TF_Pallet* abreLendo(std::initializer_list<int> pallets)
    {
        estacao(QStringLiteral("T"));
        TF_Pallet* tela = abre();
        tecla(Qt::Key_F1);
        for (int p : pallets)
            digita(QStringLiteral("P%1").arg(p));
        return tela;
    }
    // Types a code into the code edit and leaves it with Enter, as a keyboard reader does.
    void digita(const QString& texto)
    {
        guitest::focus(F_Pallet->EdtCodBar);
        guitest::typeText(F_Pallet, texto);
        guitest::pressKey(F_Pallet, Qt::Key_Return);
        QTest::qWait(10);
    }
    // A function key on the screen (brought back to the front after a message).
    void tecla(Qt::Key k)
    {
        F_Pallet->activateWindow();
        QApplication::setActiveWindow(F_Pallet);
        guitest::pressKey(F_Pallet, k);
    }
    QStringList totais()
    {
        return {F_Pallet->txtQtdeMinima->text(), F_Pallet->txtQtdeCaixa->text(), F_Pallet->txtPesoTotal->text(),
                F_Pallet->txtRestante->text()};
    }
    // Desmontar, Endereçar, Consultar, 2ª Via, Alocar, Retirar, Etiqueta and the other mode.
    QList<bool> acoes(QPushButton* outroModo)
    {
        TF_Pallet* t = F_Pallet;
        return {t->B_Desmontar->isEnabled(),  t->B_Enderecar->isEnabled(), t->B_Consultar->isEnabled(),
                t->B_SegundaVia->isEnabled(), t->B_Alocar->isEnabled(),    t->B_Retirar->isEnabled(),
                t->B_Etiqueta->isEnabled(),   outroModo->isEnabled()};
    }

    FakeSoundService sons;
    BancoPallet b;
    FaixaMensagem faixa;
    QStringList erros;
};

TEST_F(TelaPallet, KeyboardStationReadsBoxesIntoThePallet)
{
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    EXPECT_EQ(t->windowTitle(), QString::fromUtf8("Manutenção Pallet"));
    EXPECT_EQ(t->operacao, QStringLiteral("L"));
    EXPECT_FALSE(t->pnlCodBar->isVisible());
    EXPECT_FALSE(t->B_Retirar->isEnabled());
    EXPECT_TRUE(t->B_Etiqueta->isEnabled());
    EXPECT_FALSE(t->B_Encerrar->isEnabled()); // nothing in the grid yet
    EXPECT_EQ(t->DBGrid1->RowCount(), 0);

    tecla(Qt::Key_F1);
    EXPECT_FALSE(t->ComPortLeitor->connected());
    EXPECT_TRUE(t->pnlCodBar->isVisible());
    EXPECT_FALSE(t->B_CodBarManual->isVisible());
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Suspender"));
    EXPECT_EQ(t->B_Sair->text(), QStringLiteral("Sair"));
    EXPECT_EQ(acoes(t->B_Montar), (QList<bool>{false, false, false, false, false, false, false, false}));

    digita(QStringLiteral("P10"));
    EXPECT_EQ(t->numero_pallet(), QStringLiteral("10"));
    EXPECT_EQ(guitest::gridTitles(t->DBGrid1),
              (QStringList{QStringLiteral("Pallet"), QStringLiteral("Produto"), QStringLiteral("Contrato"),
                           QString::fromUtf8("Câmara"), QString::fromUtf8("Qtde Mínima"), QStringLiteral("Qtde Caixa"),
                           QStringLiteral("Restante"), QStringLiteral("Cliente")}));
    ASSERT_EQ(t->DBGrid1->RowCount(), 1);
    EXPECT_EQ(t->DBGrid1->CellText(0, 0), QStringLiteral("10"));
    EXPECT_TRUE(t->B_Encerrar->isEnabled());
    EXPECT_EQ(totais(),
              (QStringList{QStringLiteral("3"), QStringLiteral("0000"), QStringLiteral("0,000"), QStringLiteral("3")}));

    digita(codigo(1));
    EXPECT_EQ(b.palletDaCaixa(1).toInt(), 10);
    EXPECT_EQ(t->DBGrid1->CellText(0, 5), QStringLiteral("1"));
    EXPECT_EQ(totais(),
              (QStringList{QStringLiteral("3"), QStringLiteral("0001"), QStringLiteral("10,500"),
                           QStringLiteral("2")}));
    EXPECT_EQ(sons.count("ok"), 2);
    EXPECT_TRUE(faixa.vistas.empty());
    EXPECT_TRUE(t->EdtCodBar->text().isEmpty());
    EXPECT_TRUE(erros.isEmpty());

    tecla(Qt::Key_F1);
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Ler"));
    EXPECT_EQ(t->B_Sair->text(), QStringLiteral("&Sair"));
    EXPECT_FALSE(t->pnlCodBar->isVisible());
    EXPECT_EQ(acoes(t->B_Montar), (QList<bool>{true, true, true, true, true, true, true, true}));
}

TEST_F(TelaPallet, SerialReaderIsMutedWhileAMessageIsUp)
{
    Pty leitor;
    ASSERT_TRUE(leitor.valid());
    estacao(QStringLiteral("S"), leitor.path);
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    ASSERT_TRUE(t->ComPortLeitor->connected());
    EXPECT_FALSE(t->pnlCodBar->isVisible());
    EXPECT_TRUE(t->B_CodBarManual->isVisible());

    le(leitor, QStringLiteral("P10"));
    ASSERT_TRUE(espera([&] { return t->numero_pallet() == QLatin1String("10"); }));

    // A box read while a notice is up is dropped; the OK button restarts the reader.
    bool mudoNaFaixa = false;
    faixa.acoes = {[&](TF_ImpressaoEtiquetasMensagem* f) {
        mudoNaFaixa = t->ComPortLeitor->muted();
        le(leitor, codigo(1));
        QTest::qWait(100);
        ClickButton(f->SpeedButton1);
    }};
    le(leitor, QStringLiteral("12345"));
    ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 1 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
    EXPECT_EQ(faixa.vistas[0].panel1, QString::fromUtf8("Código de Barras não parametrizado!"));
    EXPECT_TRUE(faixa.vistas[0].label1.isEmpty());
    EXPECT_TRUE(faixa.vistas[0].ok && !faixa.vistas[0].sim && !faixa.vistas[0].nao);
    EXPECT_TRUE(mudoNaFaixa);
    QTest::qWait(100);
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_FALSE(t->ComPortLeitor->muted());

    le(leitor, codigo(1));
    ASSERT_TRUE(espera([&] { return b.palletDaCaixa(1).toInt() == 10; }));
    EXPECT_EQ(sons.count("error"), 1); // the strip sounded once

    // Leaving read mode closes the port.
    tecla(Qt::Key_F1);
    EXPECT_FALSE(t->ComPortLeitor->connected());
}

// The reader's adapter pulled out while the screen reads: told once, the screen goes on, and
// with the adapter back the operator's restart of reading (F1 twice) reads again. The station's
// port is a link that the test points at the adapter of the moment.
TEST_F(TelaPallet, ReaderPulledOutIsToldOnceAndReadingResumesOnRestart)
{
    auto primeiro = std::make_unique<Pty>();
    Pty segundo;
    ASSERT_TRUE(primeiro->valid() && segundo.valid());
    QTemporaryDir pasta;
    const QString porta = pasta.filePath(QStringLiteral("leitor"));
    ASSERT_TRUE(QFile::link(primeiro->path, porta));
    estacao(QStringLiteral("S"), porta);
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    ASSERT_TRUE(t->ComPortLeitor->connected());
    le(*primeiro, QStringLiteral("P10"));
    ASSERT_TRUE(espera([&] { return t->numero_pallet() == QLatin1String("10"); }));

    messages.clear();
    primeiro->hangUp();
    ASSERT_TRUE(espera([&] { return !t->ComPortLeitor->connected(); }));
    QTest::qWait(200);
    EXPECT_EQ(messages.texts().size(), 1) << messages.texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    primeiro.reset();

    QFile::remove(porta);
    ASSERT_TRUE(QFile::link(segundo.path, porta));
    tecla(Qt::Key_F1);
    tecla(Qt::Key_F1);
    ASSERT_TRUE(espera([&] { return t->ComPortLeitor->connected(); }));
    le(segundo, codigo(1));
    ASSERT_TRUE(espera([&] { return b.palletDaCaixa(1).toInt() == 10; }));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(TelaPallet, ReaderThatCannotStartAsksWhetherToGoOn)
{
    estacao(QStringLiteral("S"), dir.filePath(QStringLiteral("no-such-device")));
    TF_Pallet* t = abre();
    faixa.acoes = {FaixaMensagem::Nao(), FaixaMensagem::Sim()};
    tecla(Qt::Key_F1);
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_TRUE(faixa.vistas[0].label1.startsWith(QString::fromUtf8("Não foi possível iniciar o leitor na porta: ")));
    EXPECT_TRUE(faixa.vistas[0].label1.endsWith(QStringLiteral("\rDeseja Continuar?")));
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Ler")); // "Não": nothing changed

    tecla(Qt::Key_F1);
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Suspender"));
    EXPECT_FALSE(t->ComPortLeitor->connected());
}

TEST_F(TelaPallet, StationWithoutReaderPortIsToldToConfigureIt)
{
    estacao(QStringLiteral("S"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].label1,
              QString::fromUtf8("É necessário configurar a porta do Leitor\rnos \"Parâmetros de Produção\"!"));
    EXPECT_TRUE(faixa.vistas[0].ok);
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Suspender"));
}

struct Recusa {
    const char* nome;
    std::function<void(BancoPallet&)> prepara;
    QString lido;
    QString texto;
    bool noLabel1;
};

void PrintTo(const Recusa& r, std::ostream* os)
{
    *os << r.nome;
}

class TelaRecusa : public TelaPallet, public ::testing::WithParamInterface<Recusa> { };

// One failing condition per row (set after the pallet was read), in the order of the checks:
// the notice in its place on the strip, nothing written, no transaction left open. A full
// pallet, the last check, has a test of its own.
TEST_P(TelaRecusa, ShowsItsNoticeAndWritesNothing)
{
    const Recusa& r = GetParam();
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P10"));
    ASSERT_EQ(t->numero_pallet(), QStringLiteral("10"));
    if (r.prepara)
        r.prepara(b);
    faixa.vistas.clear();
    const QString antes = b.estado();

    digita(r.lido);

    EXPECT_EQ(b.estado(), antes);
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(faixa.vistas.size(), 1u);
    const FaixaMensagem::Vista& v = faixa.vistas[0];
    EXPECT_EQ(v.texto(), r.texto);
    EXPECT_EQ(v.label1.isEmpty(), !r.noLabel1);
    EXPECT_EQ(v.panel1.isEmpty(), r.noLabel1);
    EXPECT_TRUE(v.ok && !v.sim && !v.nao);
}

INSTANTIATE_TEST_SUITE_P(
    Checks, TelaRecusa,
    ::testing::Values(
        Recusa{"NoLayout",
               {},
               QStringLiteral("123456789012345"),
               QString::fromUtf8("Código de Barras não parametrizado!"),
               false},
        Recusa{"PiecePastTheEnd",
               [](BancoPallet& b) {
                   b.layout(2, 8);
                   b.peca(2, QStringLiteral("NUMERO_CAIXA"), 5, 9);
               },
               QStringLiteral("12345678"), QString::fromUtf8("Código de barra inválido !"), false},
        Recusa{"NotFound", {}, codigo(999), QString::fromUtf8("Etiqueta não localizada!"), false},
        Recusa{"LineOrigin",
               [](BancoPallet& b) { b.caixa(2, QStringLiteral("X2"), 4, 1, QStringLiteral("ID_PALLET = 10")); },
               codigo(1),
               QString::fromUtf8("Atenção! Tipo de Linha do Produto,  diferente das Outras Etiquetas deste Pallet."),
               false},
        Recusa{"AlreadyHere",
               [](BancoPallet& b) { b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 10")); },
               codigo(1), QString::fromUtf8("Esta Etiqueta já pertence ao Pallet 10!"), false},
        Recusa{"Shipped",
               [](BancoPallet& b) { b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET EXPEDIDO = 1")); },
               codigo(1), QString::fromUtf8("Esta etiqueta está expedida no sistema !"), false},
        Recusa{"Cancelled",
               [](BancoPallet& b) { b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET CANCELADO = 1")); },
               codigo(1), QString::fromUtf8("Esta etiqueta está cancelada no sistema !"), false},
        Recusa{"SlaughterDestination",
               [](BancoPallet& b) {
                   b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_DESTINO_ABATE = 2"));
                   b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_ORDEM_VENDA = 500"));
               },
               codigo(1),
               QString::fromUtf8("Esta etiqueta pertence a uma Ordem Venda com o Destino Abate Diferente do Pallet!"),
               true},
        Recusa{"Product",
               [](BancoPallet& b) {
                   b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET SEQUENCIAL_PRODUTO = 3"));
               },
               codigo(1), QString::fromUtf8("Não é possível inserir este produto neste pallet!\rProduto inválido!"),
               true},
        Recusa{"SalesOrder",
               [](BancoPallet& b) { b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ORDEM_VENDA = 500")); },
               codigo(1), QString::fromUtf8("Esta caixa não pertence ao contrato (Ordem Venda) nº 500"), false}),
    [](const ::testing::TestParamInfo<Recusa>& i) { return std::string(i.param.nome); });

TEST_F(TelaPallet, FullPalletIsClosedByTheCloseAction)
{
    b.caixa(2, QStringLiteral("F2"), 1, 1, QStringLiteral("ID_PALLET = 10"));
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P10"));
    // Another station fills the pallet meanwhile.
    b.caixa(3, QStringLiteral("F3"), 1, 1, QStringLiteral("ID_PALLET = 10"));
    b.caixa(5, QStringLiteral("F5"), 1, 1, QStringLiteral("ID_PALLET = 10"));
    faixa.vistas.clear();

    digita(codigo(1));

    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_EQ(b.valor(QStringLiteral("SELECT SITUACAO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).toString(),
              QStringLiteral("C"));
    ASSERT_EQ(faixa.vistas.size(), 2u);
    EXPECT_EQ(faixa.vistas[0].panel1, QString::fromUtf8("Pallet já concluído! "));
    EXPECT_EQ(faixa.vistas[1].panel1, QStringLiteral("Pallet Encerrado! Deseja Imprimir a Etiqueta?"));
    EXPECT_TRUE(faixa.vistas[1].sim && faixa.vistas[1].nao && !faixa.vistas[1].ok);
    // A complete pallet cannot be closed again: a further box read adds nothing and shows nothing.
    EXPECT_FALSE(t->B_Encerrar->isEnabled());
    faixa.vistas.clear();
    b.caixa(4, numeroCaixa(4), 1, 1);
    digita(codigo(4));
    EXPECT_TRUE(b.palletDaCaixa(4).isNull());
    EXPECT_TRUE(faixa.vistas.empty());
}

TEST_F(TelaPallet, RefusingPackageReachesTheErrorTranslatorAndUnmutes)
{
    Pty leitor;
    estacao(QStringLiteral("S"), leitor.path);
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    le(leitor, QStringLiteral("P10"));
    ASSERT_TRUE(espera([&] { return t->numero_pallet() == QLatin1String("10"); }));
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));

    le(leitor, codigo(1));
    ASSERT_TRUE(espera([&] { return !erros.isEmpty(); }));
    EXPECT_TRUE(erros[0].endsWith(QString::fromUtf8("\rProblemas na inserção da Etiqueta.\rProcesso Cancelado!")));
    EXPECT_TRUE(b.palletDaCaixa(1).isNull());
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_FALSE(t->ComPortLeitor->muted());
    // The pallet went closed: the grid, refreshed on the error road, no longer lists it.
    EXPECT_EQ(t->DBGrid1->RowCount(), 0);
}

// The automatic close belongs to the notice it was started for: a notice answered by hand
// stops it, so the question that follows is never answered by the timer.
TEST_F(TelaPallet, AutomaticCloseNeverAnswersALaterQuestion)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET MENSAGEM_AUTOMATICA = 1"));
    b.pallet(11, QStringLiteral("N"), 1);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 11"));
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    t->Timer2->setInterval(150);
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P10"));

    bool perguntaNoAr = false;
    faixa.acoes = {[t](TF_ImpressaoEtiquetasMensagem* f) {
                       // OK by hand at once, and the next read comes straight after.
                       ClickButton(f->SpeedButton1);
                       QTimer::singleShot(0, t, [t] { t->ComDataPacketLeitorPacket(t, codigo(1)); });
                   },
                   [&](TF_ImpressaoEtiquetasMensagem* f) {
                       QTimer::singleShot(500, f, [&, f] {
                           perguntaNoAr = f->isVisible();
                           ClickButton(f->SpeedButton3);
                       });
                   }};
    digita(QStringLiteral("12345"));
    ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 2 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
    EXPECT_TRUE(faixa.vistas[1].sim);
    EXPECT_TRUE(perguntaNoAr);
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem->resultado, 7);
    EXPECT_EQ(t->numero_pallet(), QStringLiteral("10"));
    EXPECT_FALSE(t->Timer2->isActive());

    // A notice left alone closes itself as OK.
    faixa.acoes = {FaixaMensagem::Espera()};
    digita(QStringLiteral("12345"));
    ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 3 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem->resultado, 1);
}

TEST_F(TelaPallet, KeysOfDisabledActionsDoNothingAndF2RefusesUntilAssemblyExists)
{
    estacao(QStringLiteral("T"));
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET IMP_ETIQUETA_MONTAGEM_PALLET = 0"));
    bool retirar = false;
    RegistraSatelitePallet(TSatelitePallet::Retirar, [&](TF_Pallet&) { retirar = true; });
    TF_Pallet* t = abre();
    EXPECT_FALSE(t->B_Etiqueta->isEnabled());
    tecla(Qt::Key_F10); // disabled until a mode has been left
    EXPECT_FALSE(retirar);

    tecla(Qt::Key_F2);
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1, TF_Pallet::TextoMontagemIndisponivel());
    EXPECT_EQ(t->B_Montar->text(), QStringLiteral("&Montar"));
    EXPECT_TRUE(t->B_Ler->isEnabled());
    EXPECT_TRUE(t->numero_pallet().isEmpty());
    // The label action keeps to the company's parameter after a mode was left.
    EXPECT_FALSE(t->B_Etiqueta->isEnabled());

    tecla(Qt::Key_F10);
    EXPECT_TRUE(retirar);
    RegistraSatelitePallet(TSatelitePallet::Retirar, {});
}

TEST_F(TelaPallet, ManualCodeAndPalletSearchGoToTheReadingRoad)
{
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    guitest::ModalAnswer resposta([](QWidget* d) {
        auto* caixa = qobject_cast<QInputDialog*>(d);
        ASSERT_NE(caixa, nullptr);
        EXPECT_EQ(caixa->windowTitle(), QString::fromUtf8("Código de Barras - Manual"));
        caixa->setTextValue(QStringLiteral(" P10 "));
        caixa->accept();
    });
    ClickButton(t->B_CodBarManual);
    EXPECT_TRUE(resposta.answered());
    EXPECT_EQ(t->numero_pallet(), QStringLiteral("10"));

    // The search's pallet starts read mode and is read as its code.
    b.pallet(11, QStringLiteral("N"), 1);
    RegistraPesquisaPallet([](TF_Pallet&) { return std::optional<double>(11); });
    ClickButton(t->B_PesquisaPallet);
    EXPECT_EQ(t->B_Ler->text(), QStringLiteral("&Suspender"));
    EXPECT_EQ(t->numero_pallet(), QStringLiteral("11"));

    RegistraPesquisaPallet([](TF_Pallet&) -> std::optional<double> { throw Exception(QStringLiteral("falhou")); });
    ClickButton(t->B_PesquisaPallet);
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].text, QStringLiteral("Problemas ao pesquisar os pallets."));
    EXPECT_EQ(messages.calls()[0].caption, QString::fromUtf8(".:: Advertência ::."));
    EXPECT_EQ(messages.calls()[0].icon, MsgIcon::Warning);
    RegistraPesquisaPallet({});
}

TEST_F(TelaPallet, SatelliteDialogsCloseAndRestartTheReaderAroundThem)
{
    Pty leitor;
    estacao(QStringLiteral("S"), leitor.path);
    QStringList vistos;
    bool portaAbertaNoDialogo = true;
    auto dialogo = [&](const char* nome) {
        return [&, nome](TF_Pallet& t) {
            vistos << QLatin1String(nome);
            portaAbertaNoDialogo = t.ComPortLeitor->connected();
        };
    };
    RegistraSatelitePallet(TSatelitePallet::Consultar, dialogo("consultar"));
    RegistraSatelitePallet(TSatelitePallet::Desmontar, dialogo("desmontar"));
    RegistraSatelitePallet(TSatelitePallet::Enderecar, [&](TF_Pallet&) {
        vistos << QStringLiteral("enderecar");
        throw Exception(QStringLiteral("falhou"));
    });
    TF_Pallet* t = abre();
    ASSERT_FALSE(t->ComPortLeitor->connected());

    // Idle screen: the query opens the reader afterwards.
    tecla(Qt::Key_F7);
    EXPECT_TRUE(t->ComPortLeitor->connected());
    EXPECT_FALSE(portaAbertaNoDialogo);
    // Dismantling closes it and leaves it closed.
    tecla(Qt::Key_F4);
    EXPECT_FALSE(portaAbertaNoDialogo);
    EXPECT_FALSE(t->ComPortLeitor->connected());
    // A dialog that ends with an error still gets the reader back.
    tecla(Qt::Key_F6);
    EXPECT_TRUE(t->ComPortLeitor->connected());
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("consultar"), QStringLiteral("desmontar"), QStringLiteral("enderecar")}));
    EXPECT_EQ(erros, QStringList{QStringLiteral("falhou")});
    for (auto s : {TSatelitePallet::Consultar, TSatelitePallet::Desmontar, TSatelitePallet::Enderecar})
        RegistraSatelitePallet(s, {});
}

struct LinhaLeitor {
    const char* velocidade;
    const char* dados;
    const char* parada;
    const char* paridade;
    const char* fluxo;
    qint32 baud;
    QSerialPort::DataBits bits;
    QSerialPort::StopBits stop;
    QSerialPort::Parity parity;
    QSerialPort::FlowControl flow;
};

// The reader row's values onto a port that starts at 9600 8N1, software flow control; a value
// outside a table keeps the port's own.
TEST(ParametroLeitor, RowValuesOntoThePort)
{
    BancoPallet b;
    const LinhaLeitor casos[] = {
        {"4800", "7", "1.5", "Ímpar", "Hardware", 4800, QSerialPort::Data7, QSerialPort::OneAndHalfStop,
         QSerialPort::OddParity, QSerialPort::HardwareControl},
        {"115200", "9", "2", "Par", "Nenhum", 9600, QSerialPort::Data8, QSerialPort::TwoStop, QSerialPort::EvenParity,
         QSerialPort::NoFlowControl},
        {"38400", "5", "1.2", "Marca", "XON", 38400, QSerialPort::Data5, QSerialPort::TwoStop, QSerialPort::MarkParity,
         QSerialPort::SoftwareControl},
        {"2400", "8", "1", "nenhum", "Software", 2400, QSerialPort::Data8, QSerialPort::OneStop,
         QSerialPort::SpaceParity, QSerialPort::SoftwareControl},
        {"NULL", "NULL", "NULL", "NULL", "NULL", 9600, QSerialPort::Data8, QSerialPort::TwoStop,
         QSerialPort::SpaceParity, QSerialPort::SoftwareControl},
    };
    int id = 0;
    for (const LinhaLeitor& c : casos) {
        SCOPED_TRACE(c.paridade);
        auto texto = [](const char* v) {
            return QString::fromUtf8(v) == QLatin1String("NULL")
                ? QStringLiteral("NULL")
                : QLatin1Char('\'') + QString::fromUtf8(v) + QLatin1Char('\'');
        };
        ++id;
        b.sql(QStringLiteral(
                  "INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                  "PORTA_LEITOR, BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, BITS_PARADA_LEITOR, PARIDADE_LEITOR, "
                  "CONTROLE_FLUXO_LEITOR) VALUES (%1, 1, 'E%1', 'COM4', %2, %3, %4, %5, %6)")
                  .arg(id)
                  .arg(QString::fromLatin1(c.velocidade), QString::fromLatin1(c.dados), QString::fromLatin1(c.parada),
                       texto(c.paridade), texto(c.fluxo)));
        db::Query linha;
        linha.setSql(
            QStringLiteral("SELECT * FROM ZEFRA_PCP.PARAMETRO_BALANCA WHERE ID_PARAMETRO_BALANCA = %1").arg(id));
        linha.open();
        SerialPort porta;
        porta.setFlowControl(QSerialPort::SoftwareControl);
        AplicaParametroLeitor(porta, linha);
        EXPECT_EQ(porta.port(), QStringLiteral("COM4"));
        EXPECT_EQ(porta.baudRate(), c.baud);
        EXPECT_EQ(porta.dataBits(), c.bits);
        EXPECT_EQ(porta.stopBits(), c.stop);
        EXPECT_EQ(porta.parity(), c.parity);
        EXPECT_EQ(porta.flowControl(), c.flow);
    }
}

TEST_F(TelaPallet, PrinterPortComesFromThePortFile)
{
    estacao(QStringLiteral("T"));
    IniFile(ArquivoPortasEstacao())
        .writeString(QStringLiteral("F_Pallet"), QStringLiteral("Port"), QStringLiteral("LPT2"));
    TF_Pallet* t = abre();
    EXPECT_TRUE(t->Panel1->isVisible());
    EXPECT_EQ(t->ComboBox1->currentText(), QStringLiteral("LPT2"));
    EXPECT_EQ(t->ComboBox1->count(), 8);
}

// The port is the station's own: any stored name is shown and used as it is, and what the
// operator types is what F5 stores.
TEST_F(TelaPallet, PrinterPortKeepsAnyNameThroughF5)
{
    estacao(QStringLiteral("T"));
    const QString arquivo = ArquivoPortasEstacao();
    IniFile(arquivo).writeString(QStringLiteral("F_Pallet"), QStringLiteral("Port"), QStringLiteral("COM4"));
    TF_Pallet* t = abre();
    EXPECT_EQ(t->ComboBox1->currentText(), QStringLiteral("COM4"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(IniFile(arquivo).readString(QStringLiteral("F_Pallet"), QStringLiteral("Port"), QString()),
              QStringLiteral("COM4"));
    EXPECT_EQ(t->ComboBox1->currentText(), QStringLiteral("COM4"));

    guitest::focus(t->ComboBox1);
    t->ComboBox1->lineEdit()->selectAll();
    guitest::typeText(t, QStringLiteral("GENERIC"));
    tecla(Qt::Key_F5);
    EXPECT_EQ(IniFile(arquivo).readString(QStringLiteral("F_Pallet"), QStringLiteral("Port"), QString()),
              QStringLiteral("GENERIC"));
    EXPECT_EQ(t->ComboBox1->count(), 8); // the list stays the usual ports
    delete t;

    // The next opening shows it again.
    t = abre();
    EXPECT_EQ(t->ComboBox1->currentText(), QStringLiteral("GENERIC"));
}

// The caption colours are the enabled look: a disabled action looks disabled, as the
// platform draws every other disabled button.
TEST_F(TelaPallet, DisabledActionsKeepThePlatformsDisabledLook)
{
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    ASSERT_FALSE(t->B_Montar->isEnabled());
    const QPalette montar = t->B_Montar->palette();
    EXPECT_EQ(montar.color(QPalette::Active, QPalette::ButtonText), QColor(0, 0, 255));
    EXPECT_NE(montar.color(QPalette::Disabled, QPalette::ButtonText),
              montar.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_EQ(montar.color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette(t->B_Montar).color(QPalette::Disabled, QPalette::ButtonText));
    EXPECT_EQ(t->B_Ler->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
}

// Titles and texts fit their columns, the last column takes the rest of the grid, and a
// refreshed row with a longer text widens its column.
TEST_F(TelaPallet, GridColumnsFitTheirTexts)
{
    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET DESCRICAO = 'PALETA SUINA CONGELADA EM CAIXA DE 20 KG' "
                         "WHERE SEQUENCIAL_PRODUTO = 1"));
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P10"));
    ui::DataGrid* g = t->DBGrid1;
    ASSERT_EQ(g->RowCount(), 1);
    const QFontMetrics fm(g->font());
    for (int c = 0; c + 1 < g->Model()->columnCount(); ++c)
        EXPECT_GE(g->columnWidth(c), fm.horizontalAdvance(g->CellText(0, c))) << c;
    int largura = 0;
    for (int c = 0; c < g->Model()->columnCount(); ++c)
        largura += g->isColumnHidden(c) ? 0 : g->columnWidth(c);
    EXPECT_GE(largura, g->viewport()->width()) << "the last column takes the rest of the grid";

    b.sql(QStringLiteral("UPDATE ZEFRA_VEN.PRODUTO SET DESCRICAO = DESCRICAO || ' COM OSSO E PELE' "
                         "WHERE SEQUENCIAL_PRODUTO = 1"));
    digita(codigo(1));
    ASSERT_TRUE(g->CellText(0, 1).endsWith(QStringLiteral("PELE")));
    EXPECT_GE(g->columnWidth(1), fm.horizontalAdvance(g->CellText(0, 1)));
}

// After reads only the pallet in work's row is read again: the grid must still show what a
// whole reload would, rows and order included.
TEST_F(TelaPallet, RefreshedRowShowsWhatAWholeReloadWould)
{
    b.pallet(11, QStringLiteral("N"), 1);
    b.pallet(12, QStringLiteral("M"), 0);
    b.caixa(2, numeroCaixa(2), 1, 7);
    b.caixa(3, numeroCaixa(3), 2, 8);
    TF_Pallet* t = abreLendo({11, 12, 10});
    digita(codigo(1));
    digita(codigo(2));
    digita(QStringLiteral("P10")); // the same pallet again
    digita(codigo(3));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    const QList<QStringList> lidas = guitest::gridRows(t->DBGrid1);
    ASSERT_EQ(lidas.size(), 3);
    EXPECT_EQ(lidas[0].value(5), QStringLiteral("3"));
    t->RecarregaGridPallet();
    EXPECT_EQ(guitest::gridRows(t->DBGrid1), lidas);

    // The pallet in work leaves the grid when it is closed elsewhere, and comes back first.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));
    t->AtualizaGridPallet();
    EXPECT_EQ(t->DBGrid1->RowCount(), 2);
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'I' WHERE ID_PALLET = 10"));
    t->AtualizaGridPallet();
    EXPECT_EQ(guitest::gridRows(t->DBGrid1), lidas);
    EXPECT_EQ(t->DBGrid1->CurrentValue(QStringLiteral("ID_PALLET")).toInt(), 10);
}

// Other stations put boxes on listed pallets and close them: after a read into the pallet in
// work every row shows what the database holds, read in place (no reset of the view, the
// current row kept), and the close action follows the state read.
TEST_F(TelaPallet, AReadShowsWhatOtherStationsDidToEveryListedPallet)
{
    b.pallet(11, QStringLiteral("N"), 1);
    b.pallet(12, QStringLiteral("N"), 1);
    for (int i = 2; i <= 5; ++i)
        b.caixa(i, numeroCaixa(i), 1, 1);
    TF_Pallet* t = abreLendo({11, 12, 10});
    ui::DataGrid* g = t->DBGrid1;
    ASSERT_EQ(g->RowCount(), 3);
    int reinicios = 0;
    QObject::connect(g->Model(), &QAbstractItemModel::modelReset, t, [&] { ++reinicios; });
    auto linhaDe = [&](int pallet) { return g->FindRow(QStringLiteral("ID_PALLET"), pallet); };
    auto campo = [&](int pallet, const char* nome) {
        return g->Model()->fieldValue(linhaDe(pallet), QLatin1String(nome)).toString();
    };

    // The other station: a box onto 11, which it then closes; 12 closed for good.
    auto outra = b.base.openAnother();
    outra->execute(QStringLiteral("begin zefra_pcp.pkg_pallet.adiciona_caixa_pallet(11, null, 5); end;"));
    outra->execute(QStringLiteral("begin zefra_pcp.pkg_pallet.fechar_pallet(11); end;"));
    outra->execute(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 12"));
    digita(codigo(1));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(g->RowCount(), 2);
    EXPECT_EQ(linhaDe(12), -1);
    EXPECT_EQ(campo(11, "QUANTIDADE_CAIXAS"), QStringLiteral("1"));
    EXPECT_EQ(campo(11, "RESTANTE"), QStringLiteral("2"));
    EXPECT_EQ(campo(11, "SITUACAO"), QStringLiteral("COMPLETO"));
    EXPECT_EQ(campo(10, "QUANTIDADE_CAIXAS"), QStringLiteral("1"));
    EXPECT_EQ(reinicios, 0);
    EXPECT_EQ(g->CurrentValue(QStringLiteral("ID_PALLET")).toInt(), 10);
    const QList<QStringList> lidas = guitest::gridRows(g);
    t->RecarregaGridPallet();
    EXPECT_EQ(guitest::gridRows(g), lidas);
    reinicios = 0;

    // A pallet back in the list comes back with its whole row.
    outra->execute(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'I' WHERE ID_PALLET = 12"));
    digita(codigo(2));
    EXPECT_EQ(g->RowCount(), 3);
    EXPECT_EQ(campo(12, "SITUACAO"), QStringLiteral("IMCOMPLETO"));
    EXPECT_EQ(g->CurrentValue(QStringLiteral("ID_PALLET")).toInt(), 10);

    // F3 on the row that the other station completed is disabled; on an open one, enabled.
    tecla(Qt::Key_F1);
    g->SetCurrentRow(linhaDe(11));
    tecla(Qt::Key_F1);
    EXPECT_FALSE(t->B_Encerrar->isEnabled());
    tecla(Qt::Key_F1);
    g->SetCurrentRow(linhaDe(12));
    tecla(Qt::Key_F1);
    EXPECT_TRUE(t->B_Encerrar->isEnabled());
    tecla(Qt::Key_F1);

    // A dialog of this screen changes a listed pallet through the screen's own connection: the
    // next read shows it too.
    RegistraSatelitePallet(TSatelitePallet::Consultar, [&](TF_Pallet&) {
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 12 WHERE ID_LOTE_ENTRADA = 4"));
    });
    tecla(Qt::Key_F7);
    RegistraSatelitePallet(TSatelitePallet::Consultar, {});
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P10"));
    digita(codigo(3));
    EXPECT_EQ(campo(12, "QUANTIDADE_CAIXAS"), QStringLiteral("1"));
    EXPECT_EQ(campo(10, "QUANTIDADE_CAIXAS"), QStringLiteral("3"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

// WCAG's contrast ratio of two colours.
double contraste(const QColor& a, const QColor& b)
{
    auto luminancia = [](const QColor& c) {
        auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
    };
    const double la = luminancia(a), lb = luminancia(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST_F(TelaPallet, RowColoursFollowThePalletInWork)
{
    b.pallet(11, QStringLiteral("N"), 1);
    for (int i = 2; i <= 5; ++i) // more boxes than the minimum of 3
        b.caixa(i, QStringLiteral("F%1").arg(i), 1, 1, QStringLiteral("ID_PALLET = 11"));
    b.pallet(12, QStringLiteral("N"), 1);
    estacao(QStringLiteral("T"));
    TF_Pallet* t = abre();
    tecla(Qt::Key_F1);
    digita(QStringLiteral("P12"));
    digita(QStringLiteral("P11"));
    digita(QStringLiteral("P10"));
    // The pallet in work first, then the others by descending id.
    ASSERT_EQ(t->DBGrid1->RowCount(), 3);
    EXPECT_EQ(t->DBGrid1->CellText(0, 0), QStringLiteral("10"));
    EXPECT_EQ(t->DBGrid1->CellText(1, 0), QStringLiteral("12"));
    EXPECT_EQ(t->DBGrid1->CellText(2, 0), QStringLiteral("11"));
    EXPECT_EQ(t->CorLinhaGrid(0, false, false), QColor(Qt::red));
    EXPECT_EQ(t->CorLinhaGrid(1, false, false), QColor(Qt::black));
    EXPECT_EQ(t->CorLinhaGrid(2, false, false), QColor(0, 128, 0));
    EXPECT_EQ(t->CorLinhaGrid(1, true, true), QColor(Qt::white));
    // Selected, each colour stays readable on its selection, with the grid focused or not.
    for (int row = 0; row < 3; ++row) {
        for (bool foco : {false, true}) {
            const TF_Pallet::TCoresLinha cores = t->CoresLinhaSelecionada(row, foco);
            ASSERT_TRUE(cores.texto.isValid() && cores.fundo.isValid());
            EXPECT_GE(contraste(cores.texto, cores.fundo), 3.0) << row << foco << cores.texto.name().toStdString();
        }
    }
    t->setNumeroPallet(QString());
    EXPECT_FALSE(t->CorLinhaGrid(0, false, false).isValid());
    // Without a pallet in work the platform's own selection colours apply.
    EXPECT_FALSE(t->CoresLinhaSelecionada(0, false).texto.isValid());
}

// The strip on its own: Esc answers "Não", each show sounds, the buttons restart the pallet
// screen's reader only when asked to.
TEST(FaixaMensagemPropria, EscSoundAndReaderRestart)
{
    FakeServices servicos;
    int reinicios = 0;
    SetReinicioLeituraPallet([&] { ++reinicios; });
    QWidget dona;
    TF_ImpressaoEtiquetasMensagem* f = CriaImpressaoEtiquetasMensagem(&dona);
    ASSERT_EQ(F_ImpressaoEtiquetasMensagem.data(), f);
    EXPECT_FALSE(f->montagem_pallet);

    FaixaMensagem faixa;
    faixa.acoes = {FaixaMensagem::Esc()};
    f->SpeedButton1->setVisible(true);
    f->SpeedButton2->setVisible(false);
    f->SpeedButton3->setVisible(false);
    EXPECT_EQ(f->ShowModal(), mrCancel);
    EXPECT_EQ(f->resultado, 7);
    EXPECT_EQ(reinicios, 0);

    f->montagem_pallet = true;
    f->SpeedButton1->setVisible(false);
    f->SpeedButton2->setVisible(true);
    f->SpeedButton3->setVisible(true);
    faixa.acoes = {FaixaMensagem::Sim()};
    EXPECT_EQ(f->ShowModal(), mrOk);
    EXPECT_EQ(f->resultado, 6);
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(servicos.sounds.count("error"), 2);

    // Another screen that found the strip does not free it.
    QWidget outra;
    EXPECT_EQ(CriaImpressaoEtiquetasMensagem(&outra), f);
    LiberaImpressaoEtiquetasMensagem(&outra);
    EXPECT_EQ(F_ImpressaoEtiquetasMensagem.data(), f);
    LiberaImpressaoEtiquetasMensagem(&dona);
    EXPECT_TRUE(F_ImpressaoEtiquetasMensagem.isNull());
    SetReinicioLeituraPallet({});
}

} // namespace
