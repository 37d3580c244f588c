// Taking a box off its pallet through the real pallet screen (F10, "Consulta Caixa"): a serial
// reader on a pseudo-terminal configured in the station's port file, the codes it refuses or
// finds, the typed number, the removal that commits by itself, the package's refusal and the
// reader's settings that the label query screen shares.

#include "pallet_boxes/CaixasFixture.h"
#include "support/ExpectedExceptions.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/Pty.h"
#include "support/StationFixture.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "pallet/ConsultaCaixa.h"
#include "pallet/LeitorDialogoCaixa.h"
#include "pallet/U_ConsultaEtiqueta.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletConsulta.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Polls with the event loop running, so serial bytes and timers are delivered while it waits. A
// timeout gives false rather than a failure, so callers wrap it in EXPECT_TRUE.
bool espera(const std::function<bool()>& condicao, int ms = 30000)
{
    return QTest::qWaitFor(condicao, ms);
}

// Tests run their checks inside the modal dialog through consulta(), and copy what they need into
// locals because the dialog is gone once that call returns.
class ConsultaCaixa : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        // The sound service, like the exception handler below, points into this fixture, so
        // TearDown must detach both before the members are destroyed.
        SetSounds(&sons);
        qputenv("ClientName", "ESTACAO01");
        PreparaPlantaCaixas(b);
        // Boxes 3 and 4 exist but must not be found, being cancelled and shipped. Boxes 5 and 6
        // are a pair: "123456" without its last two characters is "1234", so one typed text finds
        // box 5 when taken as a number and box 6 when taken as a label.
        b.caixa(3, numeroCaixa(3), 1, 2, QStringLiteral("CANCELADO = 1"));
        b.caixa(4, numeroCaixa(4), 1, 2, QStringLiteral("EXPEDIDO = 1"));
        b.caixa(5, QStringLiteral("123456"), 1, 3);
        b.caixa(6, QStringLiteral("1234"), 1, 4);
        // This is the closed pallet whose box the package refuses to release.
        b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("E"));
        // An exception raised in a key handler never unwinds into the test body, so its text is
        // kept here for the test to check afterwards.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { erros << ExceptionText(e); });
        RegistraDialogoConsultaCaixa();
    }
    void TearDown() override
    {
        // The screen goes first, while the sounds and the exception handler it may still use are
        // in place. Deleting null does nothing, so a test that failed before creating the screen
        // is fine too.
        delete F_Pallet.data();
        SetApplicationExceptionHandler({});
        qunsetenv("ClientName");
        SetSounds(nullptr);
        StationFixture::TearDown();
    }

    // A serial reader at the station: the pallet screen's on one pseudo-terminal, the dialog's
    // (section ComPort2 of the port file) on another.
    void leitorSerial(const QString& dispositivo = QString())
    {
        // A fatal assertion in a helper returns from the helper alone; the calling test carries
        // on.
        ASSERT_TRUE(leitor.valid() && leitorTela.valid());
        // A device passed in replaces the dialog's port and leaves the pallet screen's own reader
        // on its working terminal.
        const QString porta = dispositivo.isEmpty() ? leitor.path : dispositivo;
        b.estacaoLeitor(QStringLiteral("S"), leitorTela.path);
        // The temporary QSettings writes its file when it is destroyed at the end of the
        // statement, so station.ini is on disk before a screen is created.
        QSettings(dir.filePath(QStringLiteral("station.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("station/folder"), dir.path());
        QFile arquivo(dir.filePath(QStringLiteral("PORT.INI")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The first line has text after its bracket, so it is not a plain INI section header; the
        // configuration test relies on it to see that saving leaves foreign lines alone. The file
        // is flushed when arquivo goes out of scope.
        arquivo.write("[PORTA] LPT1\r\n[ComPort2]\r\nPort=" + porta.toLatin1() + "\r\nBaudRate=9600\r\n");
    }

    // The pallet screen, idle after a read mode (Retirar is available then); F10 opens the
    // dialog and `passos` run inside it.
    void consulta(const std::function<void(TF_PalletConsulta*)>& passos)
    {
        TF_Pallet* tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        guitest::pressKey(tela, Qt::Key_F1);
        guitest::pressKey(tela, Qt::Key_F1);
        // Checked before F10, so a screen in the wrong mode is reported here and not as a dialog
        // that failed to appear.
        ASSERT_TRUE(tela->B_Retirar->isEnabled());
        // The answerer must exist before F10 is pressed: the key press does not return until the
        // modal dialog closes, and the lambda runs inside that wait. For the same reason `passos`
        // has to end by closing the dialog, with F4 or with a removal that closes it.
        guitest::ModalAnswer dialogo(
            [&](QWidget* w) {
                auto* d = qobject_cast<TF_PalletConsulta*>(w);
                ASSERT_NE(d, nullptr);
                passos(d);
            },
            60000);
        tela->activateWindow();
        guitest::pressKey(tela, Qt::Key_F10);
        EXPECT_TRUE(dialogo.answered());
        EXPECT_EQ(dialogo.title(), QStringLiteral("Consulta Caixa"));
        // The global pointer must be cleared on closing, or later code would reach a destroyed
        // dialog.
        EXPECT_EQ(F_PalletConsulta, nullptr);
    }
    // Reads a code and waits until the dialog has handled it.
    void le(TF_PalletConsulta* d, const QString& codigo)
    {
        // The three counts are taken before sending, because the reply may come as soon as events
        // run. A handled code shows in at least one of them: a refusal adds a strip or an
        // information box, and a found box adds an "ok" sound.
        const size_t vistas = faixa.vistas.size();
        const size_t caixas = messages.calls().size();
        const int somAntes = sons.count("ok");
        leitor.send(codigo.toLatin1() + "\r\n");
        EXPECT_TRUE(espera([&] {
            return faixa.vistas.size() > vistas || messages.calls().size() > caixas || sons.count("ok") > somAntes;
        })) << codigo.toStdString();
        Q_UNUSED(d);
    }
    static void tecla(QWidget* d, Qt::Key k)
    {
        // A strip or box shown earlier may have taken the activation. Setting Qt's active window
        // directly as well covers platforms where no window manager answers activateWindow().
        d->activateWindow();
        QApplication::setActiveWindow(d);
        guitest::pressKey(d, k);
    }
    // No row and a NULL column both come back as a null QVariant, so a null result means "off the
    // pallet" only for a box known to exist.
    QVariant outraConexao(const QString& sql)
    {
        auto outra = b.base.openAnother(); // what another station sees: committed rows only
        const plantdb::ResultSet r = outra->execute(sql);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }

    BancoPallet b;
    Pty leitor;
    Pty leitorTela;
    FaixaMensagem faixa;
    FakeSoundService sons;
    QStringList erros;
};

TEST_F(ConsultaCaixa, ReadCodesAreCutLookedUpAndEnableTheConfirmationOnlyWhenFound)
{
    leitorSerial();
    struct Caso {
        QString codigo;
        const char* faixa; // text on the strip (Panel1), or null
        const char* caixa; // text of the information box, or null
        bool ok;           // "<F5> &OK" enabled afterwards
    };
    // The order matters, since all rows run in one dialog. A found box comes before codes 99 and
    // 3, so those rows prove that a refusal disables a confirmation that was enabled; code 4 then
    // proves that a second refusal leaves it disabled.
    const Caso casos[] = {
        {QStringLiteral("12345"), nullptr, "Códio de Barras não parametrizado!", false},
        {QStringLiteral("ABCD123456"), "Código de barra inválido !", nullptr, false}, // cut past its end
        {codigo(1), nullptr, nullptr, true},
        {codigo(99), "Caixa não localizada !", nullptr, false},
        {codigo(1), nullptr, nullptr, true},
        {codigo(3), "Caixa não localizada !", nullptr, false}, // cancelled
        {codigo(4), "Caixa não localizada !", nullptr, false}, // shipped
    };
    consulta([&](TF_PalletConsulta* d) {
        EXPECT_TRUE(d->ComPort2->connected());
        EXPECT_TRUE(d->SpeedButton3->isVisible());
        EXPECT_FALSE(d->B_Sair->isVisible());
        EXPECT_FALSE(d->SpeedButton4->isEnabled());
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo.toStdString());
            // le() returns at the first sign of a reply, so the counts are taken again here to
            // check the exact outcome, including that the other channel stayed silent.
            const size_t vistas = faixa.vistas.size();
            const size_t caixas = messages.calls().size();
            const int som = sons.count("ok");
            le(d, c.codigo);
            if (c.faixa) {
                // Fatal, because the lines below read the last strip and would otherwise look at
                // an old one or at an empty list.
                ASSERT_EQ(faixa.vistas.size(), vistas + 1);
                EXPECT_EQ(faixa.vistas.back().panel1, QString::fromUtf8(c.faixa));
                EXPECT_TRUE(faixa.vistas.back().label1.isEmpty());
                EXPECT_TRUE(faixa.vistas.back().ok && !faixa.vistas.back().sim);
            } else {
                EXPECT_EQ(faixa.vistas.size(), vistas);
            }
            if (c.caixa) {
                ASSERT_EQ(messages.calls().size(), caixas + 1);
                EXPECT_EQ(messages.last().text, QString::fromUtf8(c.caixa));
                EXPECT_EQ(messages.last().icon, MsgIcon::Information);
            } else {
                EXPECT_EQ(messages.calls().size(), caixas);
            }
            // The sound marks a found box: one more for a hit and none for a refusal.
            EXPECT_EQ(sons.count("ok") - som, c.ok ? 1 : 0);
            EXPECT_EQ(d->SpeedButton4->isEnabled(), c.ok);
            // The reader listens again after every code.
            EXPECT_TRUE(espera([&] { return !d->ComPort2->muted(); }));
            EXPECT_FALSE(d->ComPort2->discardNull());
            if (c.ok) {
                // The edit is left with the box number cut out of the label, not with the whole
                // code that was read.
                EXPECT_EQ(d->Edit1->text(), numeroCaixa(1));
                EXPECT_EQ(d->grpDetalhes->Texto(QStringLiteral("NUMERO_CAIXA"))->text(), numeroCaixa(1));
                EXPECT_EQ(d->grpDetalhes->Texto(QStringLiteral("PESO_LIQUIDO"))->text(), QStringLiteral("10,500"));
                EXPECT_EQ(d->grpDetalhes->Texto(QStringLiteral("DESCRICAO"))->text(),
                          QStringLiteral("111 - PRODUTO 111"));
            }
        }
        tecla(d, Qt::Key_F4);
    });
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ConsultaCaixa, TypedTextIsTheBoxNumberWithAReaderAndAWholeLabelWithout)
{
    leitorSerial();
    QString lido;
    consulta([&](TF_PalletConsulta* d) {
        guitest::focus(d->Edit1);
        QTest::keyClicks(d->Edit1, QStringLiteral("123456"));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        // Copied out here because the widget no longer exists after consulta() returns.
        lido = d->grpDetalhes->Texto(QStringLiteral("NUMERO_CAIXA"))->text();
        EXPECT_TRUE(d->SpeedButton4->isEnabled());
        tecla(d, Qt::Key_F4);
    });
    EXPECT_EQ(lido, QStringLiteral("123456"));
    EXPECT_EQ(sons.count("ok"), 1);

    // A station that types: the same text is a 6-character label whose number is "1234".
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETRO_BALANCA SET TIPO_LEITOR = 'T'"));
    // The first screen was built under the old reader type. Deleting it makes consulta() create
    // one that starts with the new setting.
    delete F_Pallet.data();
    consulta([&](TF_PalletConsulta* d) {
        EXPECT_FALSE(d->ComPort2->connected());
        EXPECT_FALSE(d->SpeedButton3->isVisible());
        guitest::focus(d->Edit1);
        QTest::keyClicks(d->Edit1, QStringLiteral("123456"));
        // F9 runs the lookup here, where the first half used Enter, so both ways in are covered.
        guitest::pressKey(d, Qt::Key_F9);
        lido = d->grpDetalhes->Texto(QStringLiteral("NUMERO_CAIXA"))->text();
        EXPECT_EQ(d->Edit1->text(), QStringLiteral("1234"));
        // The number stays selected, so the next text typed replaces it instead of being appended.
        EXPECT_EQ(d->Edit1->selectedText(), QStringLiteral("1234"));
        tecla(d, Qt::Key_F4);
    });
    EXPECT_EQ(lido, QStringLiteral("1234"));
    EXPECT_TRUE(faixa.vistas.empty());
}

TEST_F(ConsultaCaixa, RemovalCommitsByItselfAndClosesTheDialog)
{
    leitorSerial();
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 10 WHERE ID_LOTE_ENTRADA = 1"));
    // The weight is set by hand to match the box placed on the pallet just above, so that the
    // removal has something to subtract: 10.5 - 10.5 leaves the 0 checked at the end.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 10.5 WHERE ID_PALLET = 10"));
    // Both start at the value that fails the test, so a notice that never appears cannot pass for
    // a committed removal.
    QVariant vistoDeFora = 10;
    bool transacaoAberta = true;
    // This runs while the strip is up, which is how the test tells a commit made before the notice
    // from one made after it. It must still press OK at the end, or the strip would stay open.
    faixa.acoes = {[&](TF_ImpressaoEtiquetasMensagem* f) {
        // While the notice is up, another station already sees the box off the pallet.
        vistoDeFora
            = outraConexao(QStringLiteral("SELECT ID_PALLET FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_LOTE_ENTRADA = 1"));
        transacaoAberta = b.banco->inTransaction();
        FaixaMensagem::Ok()(f);
    }};
    QStringList detalhes;
    consulta([&](TF_PalletConsulta* d) {
        // The two leading blanks check that padding around a label does not shift the cut.
        le(d, QStringLiteral("  ") + codigo(1));
        // Read before F5, because a successful removal closes the dialog by itself; that is also
        // why no F4 follows.
        detalhes = QStringList{d->grpDetalhes->Texto(QStringLiteral("ID_PALLET"))->text(),
                               d->grpDetalhes->Texto(QStringLiteral("SITUACAO"))->text()};
        tecla(d, Qt::Key_F5);
    });
    EXPECT_EQ(detalhes, (QStringList{QStringLiteral("10"), QStringLiteral("INCOMPLETO")}));
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Caixa retirada do Pallet !"));
    EXPECT_TRUE(vistoDeFora.isNull());
    EXPECT_FALSE(transacaoAberta);
    EXPECT_EQ(sons.count("ok"), 2); // the read and the removal
    EXPECT_DOUBLE_EQ(outraConexao(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).toDouble(),
                     0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    // The pallet screen listens again.
    EXPECT_TRUE(F_Pallet->ComPortLeitor->connected());
}

TEST_F(ConsultaCaixa, ABoxOnNoPalletIsSaidAndTheDialogCloses)
{
    leitorSerial();
    // Taken after the reader setup has written its rows, so a difference can come only from the
    // dialog.
    const QString antes = b.estado();
    consulta([&](TF_PalletConsulta* d) {
        le(d, codigo(1));
        tecla(d, Qt::Key_F5);
    });
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1, QStringLiteral("Esta caixa não pertence a nenhum pallet !"));
    EXPECT_EQ(b.estado(), antes);
    EXPECT_EQ(sons.count("ok"), 1);
}

TEST_F(ConsultaCaixa, PackageRefusalReachesTheTranslatorWithTheDialogOpenAndListening)
{
    testsupport::ExpectExceptions();
    leitorSerial();
    // Box 1 is put on pallet 12, which SetUp created closed, so the lookup succeeds and the
    // refusal comes from the removal itself.
    b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 12 WHERE ID_LOTE_ENTRADA = 1"));
    const QString antes = b.estado();
    bool aberto = false;
    bool ouvindo = false;
    consulta([&](TF_PalletConsulta* d) {
        le(d, codigo(1));
        tecla(d, Qt::Key_F5);
        aberto = d->isVisible();
        // Sampled straight after the refusal. A reader left muted by the exception would still
        // count as connected, so both states are checked.
        ouvindo = d->ComPort2->connected() && !d->ComPort2->muted();
        // Still reading: the next code is looked up.
        le(d, codigo(5));
        tecla(d, Qt::Key_F4);
    });
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(ouvindo);
    // Fatal, since erros[0] is read next; the count also shows that the later lookup raised
    // nothing more.
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QString::fromUtf8("Pallet 12 encerrado! Não é possível retirar caixas.")))
        << erros[0].toStdString();
    EXPECT_EQ(b.estado(), antes);
    // The failed removal must not leave its transaction open on the shared connection.
    EXPECT_FALSE(b.banco->inTransaction());
}

TEST_F(ConsultaCaixa, ConfigurationStoresComPort2ForTheLabelQueryScreen)
{
    leitorSerial();
    consulta([&](TF_PalletConsulta* d) {
        // A second answerer nested in the first: F8 opens another modal window over the dialog, so
        // this one too has to be ready before the key is pressed.
        guitest::ModalAnswer configura([&](QWidget* w) {
            EXPECT_EQ(w->objectName(), QStringLiteral("ComPortSetup"));
            auto* baud = w->findChild<QComboBox*>(QStringLiteral("BaudRate"));
            ASSERT_NE(baud, nullptr);
            // If the list lacks 19200, findText gives -1 and the selection is emptied, which shows
            // up below as a missing BaudRate=19200.
            baud->setCurrentIndex(baud->findText(QStringLiteral("19200")));
            auto* botoes = w->findChild<QDialogButtonBox*>();
            ASSERT_NE(botoes, nullptr);
            botoes->button(QDialogButtonBox::Ok)->click();
        });
        tecla(d, Qt::Key_F8);
        EXPECT_TRUE(configura.answered());
        // The reader must come back from the setup window both open and unmuted, without the
        // dialog being reopened.
        EXPECT_TRUE(d->ComPort2->connected());
        EXPECT_FALSE(d->ComPort2->muted());
        tecla(d, Qt::Key_F4);
    });
    QFile arquivo(dir.filePath(QStringLiteral("PORT.INI")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray texto = arquivo.readAll();
    EXPECT_TRUE(texto.startsWith("[PORTA] LPT1\r\n")) << texto.toStdString();
    EXPECT_TRUE(texto.contains("BaudRate=19200")) << texto.toStdString();

    // Another screen, created after the save, so its settings can come only from the port file.
    // The unchanged path beside the new rate shows that saving one value kept the other.
    TF_ConsultaEtiqueta* etiqueta = CriarF_ConsultaEtiqueta(nullptr);
    guitest::showAndActivate(etiqueta);
    EXPECT_TRUE(etiqueta->ComPort2->connected());
    EXPECT_EQ(etiqueta->ComPort2->port(), leitor.path);
    EXPECT_EQ(etiqueta->ComPort2->baudRate(), 19200);
    // TearDown deletes just the pallet screen, so this one is deleted here, while the terminal it
    // has open still exists.
    delete etiqueta;
}

TEST_F(ConsultaCaixa, AReaderThatCannotOpenIsSaidAndTypingStillWorks)
{
    // A path inside the test's own folder where nothing is created, so opening it fails on any
    // machine.
    const QString nenhum = dir.filePath(QStringLiteral("nenhum"));
    leitorSerial(nenhum);
    QString lido;
    consulta([&](TF_PalletConsulta* d) {
        EXPECT_FALSE(d->ComPort2->connected());
        guitest::focus(d->Edit1);
        // The station is still of the serial type although its port failed, so typed text is taken
        // as the box number and not cut as a label.
        QTest::keyClicks(d->Edit1, numeroCaixa(1));
        QTest::keyClick(d->Edit1, Qt::Key_Return);
        lido = d->grpDetalhes->Texto(QStringLiteral("NUMERO_CAIXA"))->text();
        tecla(d, Qt::Key_F4);
    });
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1, QString::fromUtf8("Não foi possível iniciar o leitor na porta: ") + nenhum);
    EXPECT_EQ(lido, numeroCaixa(1));
}

// Needs no screen: it runs the dialog's lookup SQL directly against one box whose columns change
// from case to case.
TEST(ConsultaCaixaDataProducao, ThePrintedDateFollowsTheOrderItem)
{
    BancoPallet b;
    PreparaPlantaCaixas(b);
    // The three items differ in two columns: item 1 prints a date and has its own, item 2 prints
    // but has none, and item 3 has a date but does not print it.
    b.sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, IMPRIME_DATA_PRODUCAO, "
        "DATA_ETIQUETA) VALUES (1, 7, 1, TO_DATE('02/03/2024', 'DD/MM/YYYY'))"));
    b.sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, IMPRIME_DATA_PRODUCAO) "
        "VALUES (2, 7, 1)"));
    b.sql(QStringLiteral(
        "INSERT INTO ZEFRA_PCP.ITEM_TABELA_PCP (ID_ITEM_TABELA_PCP, ID_TABELA_PCP, IMPRIME_DATA_PRODUCAO, "
        "DATA_ETIQUETA) VALUES (3, 7, 0, TO_DATE('02/03/2024', 'DD/MM/YYYY'))"));
    struct Caso {
        const char* colunas; // of the box, over a production day of 01/03/2024
        const char* data;
    };
    // The cases fix the order of preference: the date printed on the box (05/03), then the item's
    // label date (02/03), then the production day (01/03). An item that does not print the date
    // gives an empty text even though the box has a production day.
    const Caso casos[] = {
        {"ID_TABELA_PCP = NULL", "01/03/2024"},
        {"ID_TABELA_PCP = NULL, DATA_IMPRESSA = TO_DATE('05/03/2024', 'DD/MM/YYYY')", "05/03/2024"},
        {"ID_TABELA_PCP = 7, ID_ITEM_TABELA_PCP = 1", "02/03/2024"},
        {"ID_TABELA_PCP = 7, ID_ITEM_TABELA_PCP = 1, DATA_IMPRESSA = TO_DATE('05/03/2024', 'DD/MM/YYYY')",
         "05/03/2024"},
        {"ID_TABELA_PCP = 7, ID_ITEM_TABELA_PCP = 2", "01/03/2024"},
        {"ID_TABELA_PCP = 7, ID_ITEM_TABELA_PCP = 3", ""}, // the item does not print the date
    };
    db::Query q;
    q.setSql(SqlConsultaCaixa::LoteEntrada());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.colunas);
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET DATA_IMPRESSA = NULL, ID_ITEM_TABELA_PCP = NULL, "
                             "DATA_PRODUCAO = TO_DATE('01/03/2024', 'DD/MM/YYYY'), %1 WHERE ID_LOTE_ENTRADA = 1")
                  .arg(QLatin1String(c.colunas)));
        // The same query object serves all the cases, so it is closed first; open() then runs it
        // again over the row just updated.
        q.close();
        q.paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa(1));
        q.open();
        ASSERT_EQ(q.recordCount(), 1);
        EXPECT_EQ(q.fieldByName(QStringLiteral("DATA_PRODUCAO")).asString(), QLatin1String(c.data));
    }
}

} // namespace
