// The addressing screen opened from the pallet screen (F6), offscreen: its set-up by the
// station's reader row and the company's chamber option, and chamber, address and pallet codes
// read on a serial reader (a pseudo-terminal) into the database.

#include "ArmazemTeste.h"

#include "devices/SerialPort.h"
#include "frame/EventGuard.h"
#include "frame/NumEdit.h"
#include "frame/StationSettings.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"
#include "pallet/U_EnderecamentoPallet.h"
#include "pallet/U_Pallet.h"
#include "platform/ui/DataGrid.h"
#include "support/BancoOcupado.h"
#include "support/FaixaMensagem.h"
#include "support/GuiTest.h"
#include "support/Pty.h"
#include "support/StationFixture.h"
#include "support/TravaEscrita.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Polls the condition while the event loop keeps running, which is what lets serial data, timers
// and dialogs make progress during the wait. It returns false once `ms` has passed, so callers
// must assert the result.
bool espera(const std::function<bool()>& condicao, int ms = 30000)
{
    return QTest::qWaitFor(condicao, ms);
}

// Everything a test changes in the station (reader row, port settings, chamber option) has to be
// in place before `enderecar`, because the screen reads it while opening. Exceptions that reach
// the application handler are gathered in `erros` instead of ending the test, so a test that cares
// must check that list.
class TelaEnderecamento : public StationFixture {
protected:
    void SetUp() override
    {
        StationFixture::SetUp();
        qputenv("ClientName", "ESTACAO01");
        // The handler captures this fixture, so TearDown has to replace it before the object is
        // destroyed.
        SetApplicationExceptionHandler([this](const std::exception_ptr& e) { erros << ExceptionText(e); });
        RegistraDialogosEnderecamento();
    }
    void TearDown() override
    {
        // The pallet screen is created without a parent, so nothing else here deletes it. Deleting
        // a null pointer is harmless, which covers a test that never opened the screen.
        delete F_Pallet.data();
        RegistraSatelitePallet(TSatelitePallet::Enderecar, {});
        SetApplicationExceptionHandler({});
        qunsetenv("ClientName");
        // The base fixture is torn down last, after the screen that was running on it is gone.
        StationFixture::TearDown();
    }
    // Writes the reader row of this station. The tests pass "S" with a port name for a serial
    // reader and "T" without one for typed codes.
    void estacao(const QString& tipo, const QString& porta = QString()) { b.estacaoLeitor(tipo, porta); }
    // Opens the pallet screen, presses F6 and runs `dentro` on the addressing screen while it
    // is up; the screen is closed afterwards.
    void enderecar(const std::function<void(TF_EnderecamentoPallet*)>& dentro)
    {
        TF_Pallet* t = CriarF_Pallet(nullptr);
        guitest::showAndActivate(t);
        bool rodou = false;
        // The answer must be armed before F6 is pressed, since the addressing screen is modal and
        // the callback is the one place where the test can act on it.
        guitest::ModalAnswer resposta(
            [&](QWidget* w) {
                auto* tela = qobject_cast<TF_EnderecamentoPallet*>(w);
                // A failed ASSERT leaves just this lambda, not the test. `rodou` then stays false,
                // and the check after the key press reports that the body never ran.
                ASSERT_NE(tela, nullptr);
                rodou = true;
                dentro(tela);
                // An ASSERT failing inside `dentro` returns from `dentro` alone, so the screen is
                // still closed here and the modal loop can end.
                tela->Close();
            },
            60000);
        guitest::pressKey(t, Qt::Key_F6);
        EXPECT_TRUE(espera([&] { return resposta.answered(); }));
        EXPECT_TRUE(rodou);
    }

    BancoPallet b;
    FaixaMensagem faixa;
    QStringList erros;
};

// No reader row is written for ESTACAO01, so the screen opens with the code field enabled, the
// manual-code buttons hidden and a notice that the station is not configured.
TEST_F(TelaEnderecamento, StationWithoutReaderRowTypesItsCodes)
{
    // The second argument is the company's chamber option: 1 shows the chamber panel, 0 hides it.
    PreparaArmazem(b, 1);
    enderecar([&](TF_EnderecamentoPallet* tela) {
        EXPECT_EQ(tela->windowTitle(), QString::fromUtf8("Endereçamento Pallets"));
        EXPECT_TRUE(tela->pnlCodBar->isEnabled());
        EXPECT_FALSE(tela->B_CodBarManual->isVisible());
        EXPECT_FALSE(tela->SpeedButton3->isVisible());
        EXPECT_TRUE(tela->pnlCamara->isVisible());
        EXPECT_TRUE(tela->pnlEndereco->isVisible());

        // Typed codes take the same road as read ones.
        for (const char* codigo : {"C3", "E33", "P10"}) {
            // The keys are sent to the screen, not to the field, so the field needs the focus
            // again before each code.
            guitest::focus(tela->EdtCodBar);
            guitest::typeText(tela, QLatin1String(codigo));
            guitest::pressKey(tela, Qt::Key_Return);
        }
        // The letter says what is read: C a chamber, E an address, P a pallet. The digits of E33
        // are the address's id, and that address is shown as "END 303".
        EXPECT_TRUE(espera([&] { return EnderecoDoPallet(b, 10) == 33; }));
        EXPECT_EQ(tela->lblCamara->text(), QStringLiteral("CAMARA 03"));
        EXPECT_EQ(tela->grdEndPallet->RowCount(), 1);

        // F7: the exit hides chamber and address and empties the list.
        tela->activateWindow();
        guitest::pressKey(tela, Qt::Key_F7);
        EXPECT_FALSE(tela->pnlCamara->isVisible());
        EXPECT_FALSE(tela->pnlEndereco->isVisible());
        EXPECT_EQ(tela->grdEndPallet->RowCount(), 0);
    });
    ASSERT_GE(faixa.vistas.size(), 1u);
    EXPECT_EQ(faixa.vistas[0].label1,
              QString::fromUtf8("Atenção!\rEstação de trabalho ESTACAO01 não configurada nos Parâmetros de Produção!"));
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// The list of addressed pallets shows the chamber's and the address's long names whole.
TEST_F(TelaEnderecamento, TheListCutsNoText)
{
    PreparaArmazem(b, 1);
    // The long names are written before the screen opens, so the texts it loads are already the
    // ones being measured.
    b.sql(QStringLiteral("UPDATE ZEFRA_MAT.CAMARA SET DESCRICAO = 'CAMARA 03 - ESTOCAGEM DE CONGELADOS' "
                         "WHERE ID_CAMARA = 3"));
    b.sql(QStringLiteral("UPDATE ZEFRA_MAT.ENDERECO_ALMOXARIFADO SET DESCRICAO = 'CAMARA 03 - RUA B - COLETIVO' "
                         "WHERE ID_ENDERECO_ALMOXARIFADO = 33"));
    QStringList linha, cortados;
    enderecar([&](TF_EnderecamentoPallet* tela) {
        for (const char* codigo : {"C3", "E33", "P10"}) {
            guitest::focus(tela->EdtCodBar);
            guitest::typeText(tela, QLatin1String(codigo));
            guitest::pressKey(tela, Qt::Key_Return);
        }
        EXPECT_TRUE(espera([&] { return tela->grdEndPallet->RowCount() == 1; }));
        // `value(0)` gives an empty row when the grid has none, so a missing row fails the text
        // check below instead of crashing here.
        linha = guitest::gridRows(tela->grdEndPallet).value(0);
        cortados = guitest::cutTexts(tela->grdEndPallet);
    });
    // This check also gives the next one its meaning: an empty grid would have no cut texts
    // either.
    EXPECT_TRUE(linha.join(QLatin1Char('|')).contains(QStringLiteral("CAMARA 03 - ESTOCAGEM DE CONGELADOS")))
        << linha.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QLatin1Char('\n')).toStdString();
}

// A chamber typed and refused is emptied: the pallet read next goes by the chosen address's
// own chamber, whose no-mixing rule refuses another product.
TEST_F(TelaEnderecamento, ARefusedChamberIsEmptiedAndTheAddresssOwnRulesApply)
{
    PreparaArmazem(b, 1);
    estacao(QStringLiteral("T"));
    enderecar([&](TF_EnderecamentoPallet* tela) {
        auto digita = [&](const char* codigo) {
            guitest::focus(tela->EdtCodBar);
            guitest::typeText(tela, QLatin1String(codigo));
            guitest::pressKey(tela, Qt::Key_Return);
        };
        digita("C3");
        digita("E34");
        // The later steps depend on address 34 being chosen, so the body stops here if it was not.
        ASSERT_EQ(tela->lblEndereco->text(), QStringLiteral("END 304"));
        guitest::focus(tela->nEdtCamara);
        // Setting the value does not validate it. The check runs when the focus moves on to the
        // code field, which is why the next line is needed.
        tela->nEdtCamara->SetValue(5);
        guitest::focus(tela->EdtCodBar);
        EXPECT_EQ(tela->nEdtCamara->Value(), 0);
        EXPECT_TRUE(tela->lblCamara->text().isEmpty());
        // The refusal clears the chamber but keeps the address, so the pallet read next still has
        // a destination.
        EXPECT_EQ(tela->lblEndereco->text(), QStringLiteral("END 304"));
        digita("P10");
    });
    EXPECT_EQ(messages.texts(),
              QStringList{QString::fromUtf8("Atenção! Câmara não encontrada ou não pertence a Empresa "
                                            "conectada. Por favor, verifique!")});
    // `back()` on an empty container is undefined, hence an ASSERT and not an EXPECT.
    ASSERT_FALSE(faixa.vistas.empty());
    EXPECT_EQ(faixa.vistas.back().label1,
              QString::fromUtf8("Já existem 1 Pallets do Produto 222 - PRODUTO 222 endereçadas neste endereço, e não é "
                                "permitido misturar Produtos! Por favor, verifique!"));
    // 0 means that the pallet has no address: the refused entry stored nothing.
    EXPECT_EQ(EnderecoDoPallet(b, 10), 0);
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// With the option at 0 the address panel remains and the chamber panel goes. The empty notice list
// at the end shows that a station with a reader row gets no configuration warning.
TEST_F(TelaEnderecamento, ChamberPanelFollowsTheCompanysOption)
{
    PreparaArmazem(b, 0);
    estacao(QStringLiteral("T"));
    enderecar([&](TF_EnderecamentoPallet* tela) {
        EXPECT_FALSE(tela->pnlCamara->isVisible());
        EXPECT_TRUE(tela->pnlEndereco->isVisible());
        // Without the chamber panel a chamber code is ignored.
        tela->ComDataPacketLeitorPacket(QStringLiteral("C3"));
        EXPECT_EQ(tela->nEdtCamara->Value(), 0);
    });
    EXPECT_TRUE(faixa.vistas.empty());
}

// A port that fails to open must not block the screen: it warns once, leaves the port
// disconnected, disables the code panel and offers the manual-code buttons.
TEST_F(TelaEnderecamento, SerialReaderWithoutItsPortGoesOnWithTheManualCode)
{
    PreparaArmazem(b, 1);
    // COM8 is mapped to a path inside the test's own directory where no device exists, so opening
    // it fails on any machine.
    StationSettings::setValue(QStringLiteral("ports/COM8"), dir.filePath(QStringLiteral("no-such-device")));
    estacao(QStringLiteral("S"), QStringLiteral("COM8"));
    enderecar([&](TF_EnderecamentoPallet* tela) {
        EXPECT_FALSE(tela->pnlCodBar->isEnabled());
        EXPECT_TRUE(tela->B_CodBarManual->isVisible());
        EXPECT_TRUE(tela->SpeedButton3->isVisible());
        EXPECT_FALSE(tela->ComPort3->connected());
    });
    ASSERT_EQ(messages.calls().size(), 1u);
    EXPECT_EQ(messages.calls()[0].icon, MsgIcon::Warning);
}

// Drives entry and exit through a real port. The reads are asynchronous, so each code is followed
// by a wait for its effect before the next is sent; a pallet arriving before its address would be
// handled in another state.
TEST_F(TelaEnderecamento, SerialReaderStoresAndReleasesPallets)
{
    Pty leitor;
    ASSERT_TRUE(leitor.valid());
    PreparaArmazem(b, 1);
    // The station's rows name ports the old way; the station's settings lead them to devices.
    StationSettings::setValue(QStringLiteral("ports/COM7"), leitor.path);
    estacao(QStringLiteral("S"), QStringLiteral("COM7"));
    enderecar([&](TF_EnderecamentoPallet* tela) {
        ASSERT_TRUE(tela->ComPort3->connected());
        // Both screens use the same station reader, so the pallet screen has to give up the port
        // while this one listens.
        EXPECT_FALSE(F_Pallet->ComPortLeitor->connected());
        leitor.send("C3\r\n");
        ASSERT_TRUE(espera([&] { return tela->lblCamara->text() == QLatin1String("CAMARA 03"); }));
        leitor.send("E33\r\n");
        ASSERT_TRUE(espera([&] { return tela->lblEndereco->text() == QLatin1String("END 303"); }));
        leitor.send("P10\r\n");
        ASSERT_TRUE(espera([&] { return EnderecoDoPallet(b, 10) == 33; }));
        leitor.send("P11\r\n");
        ASSERT_TRUE(espera([&] { return EnderecoDoPallet(b, 11) == 33; }));
        EXPECT_EQ(tela->grdEndPallet->RowCount(), 2);

        // A refused read: the notice, and the reader listens again afterwards.
        leitor.send("P16\r\n");
        // The size is tested first, so the notice window is not touched until a notice has
        // appeared. Waiting for it to close as well means the refusal has finished.
        ASSERT_TRUE(espera([&] { return faixa.vistas.size() == 1 && !F_ImpressaoEtiquetasMensagem->isVisible(); }));
        EXPECT_EQ(faixa.vistas[0].panel1,
                  QString::fromUtf8("Operação não permitida! O Pallet \"16\" está \"ABERTO\" !"));
        // The reader is muted around a refusal, and the next code must wait until it is listening
        // again.
        EXPECT_TRUE(espera([&] { return !tela->ComPort3->muted(); }));

        // In exit mode the same code releases the pallet: P10 goes from address 33 to 0 while P11
        // stays at 33.
        tela->rbSaida->setChecked(true);
        leitor.send("P10\r\n");
        ASSERT_TRUE(espera([&] { return EnderecoDoPallet(b, 10) == 0; }));
        EXPECT_EQ(EnderecoDoPallet(b, 11), 33);
    });
    // Back on the pallet screen its reader listens again.
    EXPECT_TRUE(F_Pallet->ComPortLeitor->connected());
    // No transaction may stay open after the entries, the refusal and the exit.
    EXPECT_FALSE(b.banco->inTransaction());
    EXPECT_TRUE(erros.isEmpty()) << erros.join(QLatin1Char('|')).toStdString();
}

// Another station holds the plant file's write lock: the entry waits (with the wait cursor) and
// stores the pallet once the lock is free; past the station's bound it fails whole with the
// plant's wording, the reader listens again, and the next read stores the pallet.
class EnderecamentoBancoOcupado : public TelaEnderecamento {
protected:
    // The base comes first, since it prepares the station that the rows and settings below are
    // written to. The bound of 60 is long enough for an entry to outlast the 8000 ms lock used in
    // the first test.
    void SetUp() override
    {
        TelaEnderecamento::SetUp();
        esperaBanco = std::make_unique<EsperaBancoDaEstacao>(60);
        tradutor = std::make_unique<TradutorGravado>();
        PreparaArmazem(b, 1);
        GravaMensagemRegistroEmUso(*b.conexao);
        ASSERT_TRUE(leitor.valid());
        StationSettings::setValue(QStringLiteral("ports/COM7"), leitor.path);
        estacao(QStringLiteral("S"), QStringLiteral("COM7"));
    }
    void TearDown() override
    {
        // Both helpers are dropped in the reverse order of their creation, before the base takes
        // the station down.
        tradutor.reset();
        esperaBanco.reset();
        TelaEnderecamento::TearDown();
    }
    // Chamber 3 and address 303 read, then `dentro`.
    void enderecaNo303(const std::function<void(TF_EnderecamentoPallet*)>& dentro)
    {
        // Waits for both labels before running `dentro`. If either code is not accepted, the
        // ASSERT returns and the body is skipped.
        enderecar([&](TF_EnderecamentoPallet* tela) {
            leitor.send("C3\r\n");
            ASSERT_TRUE(espera([&] { return tela->lblCamara->text() == QLatin1String("CAMARA 03"); }));
            leitor.send("E33\r\n");
            ASSERT_TRUE(espera([&] { return tela->lblEndereco->text() == QLatin1String("END 303"); }));
            dentro(tela);
        });
    }

    Pty leitor;
    std::unique_ptr<EsperaBancoDaEstacao> esperaBanco;
    std::unique_ptr<TradutorGravado> tradutor;
};

TEST_F(EnderecamentoBancoOcupado, AEntradaEsperaAOutraEstacaoEGuardaOPallet)
{
    enderecaNo303([&](TF_EnderecamentoPallet* tela) {
        // The lock is taken through the file's path, apart from the connection the screen uses,
        // and is held for 8000 ms, well inside the 30000 ms that `espera` allows. The callback
        // samples meanwhile whether the wait is being indicated.
        TravaEscrita outra(b.base.path(), {.ms = 8000, .observa = [] { return EsperaBancoIndicada(); }});
        leitor.send("P10\r\n");
        ASSERT_TRUE(espera([&] { return EnderecoDoPallet(b, 10) == 33; }));
        EXPECT_TRUE(outra.observou()) << "no wait cursor while the entry waited";
        EXPECT_EQ(tela->grdEndPallet->RowCount(), 1);
    });
    // A wait that ends well must not leave an error message behind.
    EXPECT_TRUE(tradutor->textos.isEmpty()) << tradutor->textos.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(b.banco->inTransaction());
    // Qt returns null when no override cursor is set, so this proves that the wait cursor was
    // taken back.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(EnderecamentoBancoOcupado, PassadoOLimiteAEntradaFalhaInteiraEALeituraSeguinteGuarda)
{
    // Replaces the bound of 60 with 2, so the wait gives up while the other lock is still held.
    esperaBanco = std::make_unique<EsperaBancoDaEstacao>(2);
    enderecaNo303([&](TF_EnderecamentoPallet* tela) {
        // A snapshot of the store, compared after the failure to show that no partial change was
        // kept.
        const QString antes = Armazem(b);
        {
            // No duration is given here, so the lock lasts until the closing brace. The inner
            // block exists to release it before the second read.
            TravaEscrita outra(b.base.path());
            RoteiroModal roteiro;
            // The error dialog is modal, so the press of its Ok button has to be scripted before
            // the code is sent.
            roteiro.depois(tradutor->Ok());
            leitor.send("P10\r\n");
            // The script being done is not enough: the error window must also have closed before
            // the state is compared.
            ASSERT_TRUE(espera([&] { return roteiro.terminou() && !F_Erro->isVisible(); }));
            EXPECT_EQ(roteiro.inesperados(), 0);
        }
        EXPECT_EQ(tradutor->textos, QStringList{kRegistroEmUso});
        EXPECT_EQ(Armazem(b), antes);
        EXPECT_FALSE(b.banco->inTransaction());
        EXPECT_EQ(tela->grdEndPallet->RowCount(), 0);
        // The second P10 is sent after the reader is unmuted; earlier it might not be heard.
        EXPECT_TRUE(espera([&] { return !tela->ComPort3->muted(); }));

        leitor.send("P10\r\n");
        ASSERT_TRUE(espera([&] { return EnderecoDoPallet(b, 10) == 33; }));
    });
    // Still one message, so the second read went through without another error.
    EXPECT_EQ(tradutor->textos, QStringList{kRegistroEmUso});
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
