// Dismantling a pallet through the real pallet screen (F4): a serial reader on a pseudo-terminal
// configured in the station's port file, the codes it refuses with their texts on the message
// strip, the question for a pallet addressed after it was read, and the pallet package's own
// refusal.

#include "pallet/BancoPallet.h"
#include "pallet/PlantaTeste.h"
#include "support/ExpectedExceptions.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/PrintTo.h"
#include "support/Pty.h"
#include "support/StationFixture.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/U_ZEFRA.h"
#include "pallet/U_Pallet.h"
#include "pallet/U_PalletDesmontar.h"
#include "platform/ui/DataGrid.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Runs the Qt event loop until the condition holds or `ms` runs out, and returns false on a
// timeout. Bytes sent to the pseudo-terminal reach the dialog only while events are processed, so
// a check made straight after sending would see the old state.
bool espera(const std::function<bool()>& condicao, int ms = 30000)
{
    return QTest::qWaitFor(condicao, ms);
}

// Fixture holding three pallets that take different paths: 10 with two boxes, which can be
// dismantled; 11 at address 50, which is refused; 12 closed, which is read but shows nothing. A
// test calls `leitorSerial` first if it wants a reader, then does its work inside `desmonta`.
class Desmontagem : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        qputenv("ClientName", "ESTACAO01");
        // The base plant goes in first because the UPDATEs below rely on its rows. An UPDATE that
        // matches no row raises no error, so pallet 10 would quietly end up without its boxes.
        PreparaPlanta(b);
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.LOTE_ENTRADA SET ID_PALLET = 10 WHERE ID_LOTE_ENTRADA = 1"));
        b.caixa(2, numeroCaixa(2), 1, 11.5, QStringLiteral("ID_PALLET = 10"));
        // A weight other than zero, so that finding 0 after the dismantling proves that it was
        // cleared.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET PESO = 22 WHERE ID_PALLET = 10"));
        // The address starts as allocated because pallet 11 stands on it.
        b.sql(
            QStringLiteral("INSERT INTO ZEFRA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, ID_CAMARA, ALOCADO) "
                           "VALUES (50, 3, 1)"));
        b.pallet(11, QStringLiteral("N"), 1, QStringLiteral("I"), QStringLiteral("ID_ENDERECO_ALMOXARIFADO = 50"));
        b.pallet(12, QStringLiteral("N"), 1, QStringLiteral("E"), QStringLiteral("DATA_ENCERRAMENTO = SYSDATE"));
        // Exceptions that reach the application handler are kept as text, so a test can tell a
        // clean run (empty list) from a refusal. The lambda holds `this`, which ties it to the
        // life of the fixture.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { erros << ExceptionText(e); });
        RegistraDialogoDesmontarPallet();
    }
    void TearDown() override
    {
        // The screen goes before the database and the fixture's own teardown. Deleting a null
        // pointer does nothing, so a test that ended before creating the screen passes here too.
        delete F_Pallet.data();
        // The handler set in SetUp points at this fixture and must be replaced before the object
        // is destroyed.
        SetApplicationExceptionHandler({});
        qunsetenv("ClientName");
        StationFixture::TearDown();
    }

    // A serial reader at the station, on the pseudo-terminal (or the device given), as the port
    // file names it.
    void leitorSerial(const QString& dispositivo = QString())
    {
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(leitor.valid());
        const QString porta = dispositivo.isEmpty() ? leitor.path : dispositivo;
        // The row is tied to the station name that SetUp puts in `ClientName`. Without a row the
        // dialog opens with its typing panel, which is what the keyboard test relies on.
        b.sql(QStringLiteral("INSERT INTO ZEFRA_PCP.PARAMETRO_BALANCA (ID_PARAMETRO_BALANCA, CODIGO_EMPRESA, ESTACAO, "
                             "TIPO_LEITOR) VALUES (1, 1, 'ESTACAO01', 'S')"));
        // The QSettings object is a temporary: it is destroyed at the end of this statement and
        // writes the file then, so the setting is on disk before any dialog opens. The folder it
        // names is the one that receives PORT.INI below.
        QSettings(dir.filePath(QStringLiteral("station.ini")), QSettings::IniFormat)
            .setValue(QStringLiteral("station/folder"), dir.path());
        QFile arquivo(dir.filePath(QStringLiteral("PORT.INI")));
        ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
        // The section has the same name as the dialog's `ComPort3` member. The path is written as
        // Latin-1, so it must hold no character outside that set.
        arquivo.write("[PORTA] LPT1\r\n[ComPort3]\r\nPort=" + porta.toLatin1() + "\r\nBaudRate=9600\r\n");
    }

    // The pallet screen listing pallet 10; F4 opens the dialog and `passos` run inside it.
    void desmonta(const std::function<void(TF_PalletDesmontar*)>& passos)
    {
        TF_Pallet* tela = CriarF_Pallet(nullptr);
        guitest::showAndActivate(tela);
        // The key is stored before the grid is refreshed, since the refresh is what brings pallet
        // 10 into the list.
        GravaClausulaIn(ChavePalletsTela, QVariant(10.0));
        tela->AtualizaGridPallet();
        // The answer must be armed before F4 is pressed: the dialog is modal, so `pressKey` comes
        // back only once it has closed, and `passos` can run only from within. Whatever a test
        // wants from the dialog's widgets has to be copied out there.
        guitest::ModalAnswer dialogo([&](QWidget* w) {
            auto* d = qobject_cast<TF_PalletDesmontar*>(w);
            ASSERT_NE(d, nullptr);
            passos(d);
        });
        tela->activateWindow();
        guitest::pressKey(tela, Qt::Key_F4);
        EXPECT_TRUE(dialogo.answered());
        EXPECT_EQ(dialogo.title(), QStringLiteral("Desmontar Pallet"));
    }
    // Sends the code with the CR LF that ends a reading and returns without waiting for the
    // dialog.
    void le(const QString& codigo) { leitor.send(codigo.toLatin1() + "\r\n"); }
    // Reads a code and waits until the dialog has handled it (a notice, or the pallet shown).
    void leEEspera(TF_PalletDesmontar* d, const QString& codigo)
    {
        // Counted before sending, so that an earlier notice cannot end the wait. The other way
        // out, an enabled button, tells something only while no pallet has been read yet: once
        // enabled, it would end the wait at once.
        const size_t vistas = faixa.vistas.size();
        le(codigo);
        EXPECT_TRUE(espera([&] { return faixa.vistas.size() > vistas || d->SpeedButton2->isEnabled(); }))
            << codigo.toStdString();
    }
    // Makes the dialog the active window before the key is sent, so that the shortcut goes to it
    // and not to the pallet screen, where F4 has another meaning.
    static void tecla(TF_PalletDesmontar* d, Qt::Key k)
    {
        d->activateWindow();
        QApplication::setActiveWindow(d);
        guitest::pressKey(d, k);
    }
    QStringList textosFaixa() const
    {
        QStringList t;
        for (const auto& v : faixa.vistas)
            t << v.texto();
        return t;
    }
    // Gives a null value both for a NULL column and for no row at all. `toInt` turns either into
    // 0, so a check for 0 is meaningful on COUNT or on a row known to exist.
    QVariant valor(const QString& sql)
    {
        auto outra = b.base.openAnother(); // what another station sees: committed rows only
        const plantdb::ResultSet r = outra->execute(sql);
        return r.rows.empty() ? QVariant() : r.rows[0][0];
    }

    BancoPallet b;
    Pty leitor;
    // `vistas` grows by one for each notice shown; `acoes` holds the answers to give, used in
    // order.
    FaixaMensagem faixa;
    QStringList erros;
};

TEST_F(Desmontagem, ReadPalletIsShownAndDismantledOnF5)
{
    leitorSerial();
    QStringList dados;
    QList<QStringList> caixas;
    desmonta([&](TF_PalletDesmontar* d) {
        EXPECT_TRUE(d->ComPort3->connected());
        // With a reader the typing panel stays hidden and a button offers manual entry; the
        // keyboard test expects the exact reverse.
        EXPECT_TRUE(d->B_CodBarManual->isVisible());
        EXPECT_FALSE(d->pnlCodBar->isVisible());
        EXPECT_FALSE(d->SpeedButton2->isEnabled());
        leEEspera(d, QStringLiteral("P10"));
        EXPECT_TRUE(d->SpeedButton2->isEnabled());
        // Copied here because F5 closes the dialog and the widgets go with it.
        dados = {d->txtCampos.value(QStringLiteral("ID_PALLET"))->text(),
                 d->txtCampos.value(QStringLiteral("SITUACAO"))->text(),
                 d->txtCampos.value(QStringLiteral("QUANTIDADE_CAIXAS"))->text(),
                 d->txtCampos.value(QStringLiteral("PRODUTO"))->text()};
        caixas = guitest::gridRows(d->DBGrid1);
        // The focus is put in the grid to prove that F5 still reaches the dialog when a child
        // widget receives the key.
        guitest::focus(d->DBGrid1);
        guitest::pressKey(d, Qt::Key_F5); // from the grid
    });
    EXPECT_TRUE(textosFaixa().isEmpty());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dados,
              (QStringList{QStringLiteral("10"), QStringLiteral("IMCOMPLETO"), QStringLiteral("2"),
                           QStringLiteral(" 00000111 - PRODUTO 111")}));
    ASSERT_EQ(caixas.size(), 2);
    // Row 1 is box 2, inserted with 11.5 and shown with three decimals and a decimal comma.
    EXPECT_EQ(caixas[1][3], QStringLiteral("11,500"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT PESO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).toDouble(), 0);
    // The pallet also loses its chamber, not just its boxes and weight.
    EXPECT_TRUE(valor(QStringLiteral("SELECT ID_CAMARA FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).isNull());
    EXPECT_EQ(F_PalletDesmontar, nullptr);
    // The pallet screen's grid was read again.
    EXPECT_EQ(F_Pallet->DBGrid1->CellText(0, 5), QStringLiteral("0"));
}

TEST_F(Desmontagem, RefusedCodesLeaveEverythingAsItWas)
{
    leitorSerial();
    const QString antes = b.estado();
    struct Caso {
        const char* codigo; // null: F5 with what is loaded
        // Null when no notice is expected.
        const char* texto;
    };
    // The order matters, as all cases run in one open dialog. The first F5 needs a dialog that has
    // read nothing; the last comes right after closed pallet 12 and shows that the enabled button
    // does not mean a pallet is loaded.
    const Caso casos[] = {
        {nullptr, "Pallet Inválido! "}, // nothing read yet
        {"10", "Código de Barras de Pallet Inválido! Formato Aceito P999999!"},
        {"P", "Código de Barras de Pallet Inválido! Formato Aceito P999999!"},
        {"P1X", "Código de Barras de Pallet Inválido! Formato Aceito P999999!"},
        {"P000000000000010", "Código de Barras de Pallet Inválido! Formato Aceito P999999!"}, // 15 digits
        {"P999", "Pallet não cadastrado !"},
        {"P11", "Operação não permitida! É necessário desfazer o Endereçamento do Pallet!"},
        {"P12", nullptr}, // closed: read, but shows nothing
        {nullptr, "Pallet Inválido! "},
    };
    desmonta([&](TF_PalletDesmontar* d) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.codigo ? c.codigo : "F5");
            const size_t vistas = faixa.vistas.size();
            if (c.codigo) {
                le(QString::fromLatin1(c.codigo));
                // P12 raises no notice, so the enabled button is the only sign that it was
                // handled.
                if (!c.texto) {
                    EXPECT_TRUE(espera([&] { return d->SpeedButton2->isEnabled(); }));
                    EXPECT_EQ(d->txtCampos.value(QStringLiteral("ID_PALLET"))->text(), QString());
                    continue;
                }
                EXPECT_TRUE(espera([&] { return faixa.vistas.size() > vistas; }));
            } else {
                tecla(d, Qt::Key_F5);
            }
            // Exactly one new notice per case: a code that raised two would fail here.
            ASSERT_EQ(faixa.vistas.size(), vistas + 1);
            EXPECT_EQ(faixa.vistas.back().panel1, QString::fromUtf8(c.texto));
            EXPECT_TRUE(faixa.vistas.back().ok);
            EXPECT_FALSE(faixa.vistas.back().sim);
            // The reader listens again after every code.
            EXPECT_FALSE(d->ComPort3->muted());
        }
        // Inside the dialog F4 leaves without dismantling, so the state can be compared
        // afterwards.
        tecla(d, Qt::Key_F4);
    });
    EXPECT_EQ(b.estado(), antes);
    EXPECT_EQ(F_PalletDesmontar, nullptr);
}

TEST_F(Desmontagem, PalletAddressedAfterItWasReadIsDismantledOnlyOnSim)
{
    leitorSerial();
    const QString antes = b.estado();
    // The first F5 is answered with no, the second with yes.
    faixa.acoes = {FaixaMensagem::Nao(), FaixaMensagem::Sim()};
    bool abertoDepoisDoNao = false;
    desmonta([&](TF_PalletDesmontar* d) {
        leEEspera(d, QStringLiteral("P10"));
        // Written straight to the database while the dialog holds the pallet as read. Addressed
        // before the reading it would have been refused like P11; addressed now, it leads to a
        // question at F5.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET ID_ENDERECO_ALMOXARIFADO = 50 WHERE ID_PALLET = 10"));
        tecla(d, Qt::Key_F5);
        abertoDepoisDoNao = d->isVisible();
        // `antes` was taken before the address was given, so this comparison holds only as far as
        // `estado` leaves that column out. What it checks is that the no changed nothing else.
        EXPECT_EQ(b.estado(), antes);
        // The yes dismantles and closes the dialog, so no F4 follows.
        tecla(d, Qt::Key_F5);
    });
    EXPECT_TRUE(abertoDepoisDoNao);
    ASSERT_EQ(faixa.vistas.size(), 2u);
    for (const auto& v : faixa.vistas) {
        EXPECT_EQ(v.label1,
                  QString::fromUtf8("P A L L E T   E N D E R E Ç A D O!\rDeseja remover o Endereçamento e desmontar?"));
        EXPECT_TRUE(v.panel1.isEmpty());
        // A question offers yes and no without ok, the opposite of the refusals.
        EXPECT_TRUE(v.sim && v.nao && !v.ok);
    }
    EXPECT_TRUE(
        valor(QStringLiteral("SELECT ID_ENDERECO_ALMOXARIFADO FROM ZEFRA_PCP.PALLET WHERE ID_PALLET = 10")).isNull());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")).toInt(), 0);
    // Pallet 11 is still at the address.
    EXPECT_EQ(valor(QStringLiteral(
                        "SELECT ALOCADO FROM ZEFRA_MAT.ENDERECO_ALMOXARIFADO WHERE ID_ENDERECO_ALMOXARIFADO = 50"))
                  .toInt(),
              1);
}

TEST_F(Desmontagem, PackageRefusalReachesTheTranslatorAndTheDialogCloses)
{
    // Called before the step that throws, as the exception is part of the expected result.
    testsupport::ExpectExceptions();
    leitorSerial();
    desmonta([&](TF_PalletDesmontar* d) {
        leEEspera(d, QStringLiteral("P10"));
        // Closed by another station after it was read.
        b.sql(QStringLiteral("UPDATE ZEFRA_PCP.PALLET SET SITUACAO = 'E' WHERE ID_PALLET = 10"));
        // The dialog still holds the pallet as open, so the refusal comes from the database
        // package. It closes the dialog as well, which is why `desmonta` ends without another key.
        tecla(d, Qt::Key_F5);
    });
    ASSERT_EQ(erros.size(), 1);
    EXPECT_TRUE(erros[0].contains(QString::fromUtf8("Pallet 10 encerrado! Não é possível desmontá-lo.")))
        << erros[0].toStdString();
    // Both boxes stay on the pallet: the refused call left nothing half done.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")).toInt(), 2);
    EXPECT_EQ(F_PalletDesmontar, nullptr);
}

TEST_F(Desmontagem, KeyboardStationTypesTheCodeInUpperCase)
{
    QString aberto;
    desmonta([&](TF_PalletDesmontar* d) {
        EXPECT_FALSE(d->B_CodBarManual->isVisible());
        EXPECT_TRUE(d->pnlCodBar->isVisible());
        EXPECT_FALSE(d->ComPort3->connected());
        guitest::focus(d->EdtCodBar);
        // Typed in lower case on purpose; the field itself turns the letter into a capital, before
        // Return hands the code over.
        QTest::keyClicks(d->EdtCodBar, QStringLiteral("p10"));
        EXPECT_EQ(d->EdtCodBar->text(), QStringLiteral("P10"));
        QTest::keyClick(d->EdtCodBar, Qt::Key_Return);
        EXPECT_TRUE(espera([&] { return d->SpeedButton2->isEnabled(); }));
        aberto = d->txtCampos.value(QStringLiteral("ID_PALLET"))->text();
        // The field is emptied after a reading, ready for the next code.
        EXPECT_TRUE(d->EdtCodBar->text().isEmpty());
        tecla(d, Qt::Key_F4);
    });
    EXPECT_EQ(aberto, QStringLiteral("10"));
    EXPECT_EQ(b.numero(QStringLiteral("SELECT COUNT(*) FROM ZEFRA_PCP.LOTE_ENTRADA WHERE ID_PALLET = 10")), 2);
}

TEST_F(Desmontagem, ReaderThatCannotOpenSaysSo)
{
    // A path inside the test's own folder where no device exists, so opening the port fails.
    leitorSerial(dir.filePath(QStringLiteral("nenhum")));
    // Nothing is read: the notice comes from opening the dialog, which still works and can be left
    // with F4.
    desmonta([&](TF_PalletDesmontar* d) { tecla(d, Qt::Key_F4); });
    ASSERT_EQ(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].panel1,
              QString::fromUtf8("Não foi possível iniciar o leitor na porta: ")
                  + dir.filePath(QStringLiteral("nenhum")));
}

} // namespace
