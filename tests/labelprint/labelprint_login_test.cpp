// The label-printing login in-process on the stand-in: the password proven on a real second
// connection, the refusals that keep it open, the production screen it opens, and the line
// layouts it gives that screen.

#include "ImpressaoFixture.h"

#include "frame/EventGuard.h"
#include "labelprint/U_ImpressaoEtiquetas.h"
#include "labelprint/U_ImpressaoEtiquetasLogin.h"
#include "platform/ui/LookupComboBox.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Fixture of the login tests. A test fills the plant tables first, opens the form with abre(),
// drives it with ok() or single keys, and then reads the recorded messages, the form's state and
// the stored port. The order matters because showing the form already reads the rights, the lines
// and the station's port.
class Login : public ImpressaoTest {
protected:
    void TearDown() override
    {
        // The form is created without a parent, so it has to be deleted here, and before the base
        // fixture takes down what the form's queries use. Deleting a null pointer does nothing, so
        // a test that never opened the login passes through as well.
        delete F_ImpressaoEtiquetasLogin.data();
        ImpressaoTest::TearDown();
    }

    TF_ImpressaoEtiquetasLogin* abre()
    {
        TF_ImpressaoEtiquetasLogin* f = CriarF_ImpressaoEtiquetasLogin(nullptr);
        guitest::showAndActivate(f);
        return f;
    }

    // Types the password and the port, and presses OK.
    void ok(TF_ImpressaoEtiquetasLogin* f, const QString& senha, const QString& porta = QStringLiteral("LPT1"))
    {
        f->Edit2->setText(senha);
        f->ComboBox1->setEditText(porta);
        // The result of Guard is dropped: a refused login and an accepted one both return here,
        // and the tests tell them apart by the messages and by which forms are left.
        Guard([f] { f->B_OkClick(); });
    }

    QString portaGravada()
    {
        // The query has no filter, so it relies on the table holding the one row of this station.
        return valor(QStringLiteral("SELECT PORTA_IMPRESSORA_1 FROM ZEFRA_PCP.PARAMETRO_BALANCA")).toString();
    }
};

TEST_F(Login, RefusalsKeepTheLoginOpenWithTheirOwnTextAndBox)
{
    // One refusal: how the tables are prepared, what is typed and what must be seen. The kind of
    // message decides which of its properties are compared, an icon for a box, the font size and
    // the error sound for the standard message.
    struct Caso {
        const char* nome;
        std::function<void(Login&)> prepara;
        QString senha;
        QString texto;
        MessageCall::Kind tipo;
        MsgIcon icone;
        bool focoSenha;
        // The station's record is read for the line's company: without a line no port is stored.
        bool portaGravada = true;
    };
    // Just the first case fails at the password. The other three type the right one and are
    // refused at a later check, which is why they expect an emptied password field instead of the
    // focus on it.
    const Caso casos[] = {
        {"wrong password", [](Login& t) { t.linha(1, QStringLiteral("DESOSSA")); }, QStringLiteral("errada"),
         QStringLiteral("Senha e usuário não combinam !"), MessageCall::Box, MsgIcon::Error, true},
        {"user without rights",
         [](Login& t) {
             t.linha(1, QStringLiteral("DESOSSA"));
             t.sql(QStringLiteral("UPDATE ZEFRA_RH.FUNCIONARIO SET IMPRIMIR_ETIQUETA_DESOSSA = 0"));
         },
         kSenha, QStringLiteral("O Usuário sem permissão para esta operação ! "), MessageCall::Box, MsgIcon::Warning,
         false, false},
        {"line of a type the user may not print",
         [](Login& t) { t.linha(1, QStringLiteral("MIUDOS"), QStringLiteral("M")); }, kSenha,
         QStringLiteral("O Usuário sem permissão para esta operação ! "), MessageCall::Box, MsgIcon::Warning, false,
         false},
        {"no started order", [](Login& t) { t.linha(5, QStringLiteral("DESOSSA 5"), QStringLiteral("D"), false); },
         kSenha,
         QStringLiteral(
             "Não é possível iniciar a pesagem! \rNão existe Ordem de Produção ativa  para a linha 5 - DESOSSA 5 !"),
         MessageCall::Padrao, MsgIcon::None, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The loop runs inside one test, so it renews the fixture by hand. The first TearDown
        // undoes the SetUp the framework ran, and the framework's own TearDown undoes the last
        // SetUp, which keeps the calls paired and gives each case fresh tables.
        TearDown();
        SetUp();
        c.prepara(*this);
        TF_ImpressaoEtiquetasLogin* f = abre();
        EXPECT_EQ(f->Edit1->text(), kUsuario);
        // COM7 differs from the LPT1 the station starts with, so reading the port back shows
        // whether this press stored it.
        ok(f, c.senha, QStringLiteral("COM7"));
        // An assertion and not an expectation, because last() below needs a recorded message to
        // return.
        ASSERT_EQ(servicos.messages.texts(), QStringList{c.texto});
        const MessageCall m = servicos.messages.last();
        EXPECT_EQ(m.kind, c.tipo);
        if (c.tipo == MessageCall::Box)
            EXPECT_EQ(m.icon, c.icone);
        else {
            EXPECT_EQ(m.fontSize, 27);
            EXPECT_TRUE(m.errorSound);
        }
        EXPECT_TRUE(f->isVisible()) << "the login stays for another try";
        EXPECT_TRUE(F_ImpressaoEtiquetas.isNull());
        EXPECT_EQ(portaGravada(), c.portaGravada ? QStringLiteral("COM7") : QStringLiteral("LPT1"))
            << "the port is stored before the proof";
        if (c.focoSenha)
            EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
        else
            EXPECT_TRUE(f->Edit2->text().isEmpty()) << "a proven password is not kept";
    }
}

// Enter and Esc reach this dialog's own OK and Cancel, wherever the focus is.
TEST_F(Login, EnterIsOkAndEscCancels)
{
    linha(1, QStringLiteral("DESOSSA"));
    TF_ImpressaoEtiquetasLogin* f = abre();
    ASSERT_EQ(QApplication::focusWidget(), f->Edit2) << "the form opens on the password";
    f->Edit2->setText(QStringLiteral("errada"));
    guitest::pressKey(f, Qt::Key_Return);
    EXPECT_EQ(servicos.messages.texts(), QStringList{QStringLiteral("Senha e usuário não combinam !")});
    EXPECT_TRUE(f->isVisible());

    // Esc is tried from the port field and not from the password, to show that the key reaches
    // Cancel from another control too.
    guitest::focus(f->ComboBox1);
    guitest::pressKey(f, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // The failed attempt before must not leave its second connection open behind the closed form.
    EXPECT_FALSE(f->Database_Login->connected());
    EXPECT_TRUE(F_ImpressaoEtiquetas.isNull());
}

TEST_F(Login, AnUnreachableDatabaseIsToldApartFromAWrongPassword)
{
    linha(1, QStringLiteral("DESOSSA"));
    // The open handle is taken off, the parameters are pointed at a folder that does not exist,
    // and the same handle is put back. The fixture's own queries go on working, while the
    // connection the login opens to prove the password has nothing to reach.
    base->detachHandle();
    base->setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("sumiu/plant.db")),
                     QStringLiteral("DATABASE FILE=") + dir.filePath(QStringLiteral("sumiu/plant.db"))});
    base->adoptHandle(conexao.get());
    TF_ImpressaoEtiquetasLogin* f = abre();
    ok(f, QStringLiteral("segredo123"));
    ASSERT_EQ(servicos.messages.texts().size(), 1);
    const QString texto = servicos.messages.texts()[0];
    // The message is compared by its beginning, since more text may follow. The password is a word
    // found nowhere else in the test, so the search below would notice it anywhere in that text.
    EXPECT_TRUE(texto.startsWith(TextoBancoLoginInacessivel())) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("segredo123")));
    EXPECT_EQ(QApplication::focusWidget(), f->Edit2);
    EXPECT_TRUE(f->isVisible());
}

TEST_F(Login, AUserWithoutAProductionSiteClosesEverything)
{
    linha(1, QStringLiteral("DESOSSA"));
    // Production by site is switched on without giving the user a site. The password is right, so
    // the refusal comes after the proof, when the screen may already exist.
    sql(QStringLiteral("UPDATE ZEFRA_PCP.PARAMETROS SET PRODUCAO_POR_LOCAL = 1"));
    TF_ImpressaoEtiquetasLogin* f = abre();
    ok(f, kSenha);
    EXPECT_EQ(servicos.messages.texts(), QStringList{TF_ImpressaoEtiquetasLogin::TextoSemLocalProducao(kUsuario)});
    EXPECT_TRUE(servicos.messages.texts()[0].startsWith(QStringLiteral("Nenhhum \"Local de Produção\"")));
    EXPECT_TRUE(F_ImpressaoEtiquetas.isNull());
    // The global pointer being null would not prove that the screen is gone; a screen still alive
    // would be found among the login's children.
    EXPECT_TRUE(f->findChildren<TF_ImpressaoEtiquetas*>().isEmpty()) << "the screen was freed";
    EXPECT_FALSE(f->isVisible()) << "the login closed";
}

TEST_F(Login, OkOpensTheScreenModallyOnTheChosenLineAndFreesItAfterwards)
{
    linha(1, QStringLiteral("A DESOSSA"));
    linha(2, QStringLiteral("B DESOSSA"));
    TF_ImpressaoEtiquetasLogin* f = abre();
    f->DBLookupComboBox2->Choose(1);
    EXPECT_EQ(f->Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), 2);
    QString titulo;
    QString linhaTela;
    bool sairComEsc = false;
    // The answer has to be in place before OK is pressed, because ok() does not return until the
    // modal screen has closed. What the test wants to know is copied into locals, since the screen
    // is freed by then.
    guitest::ModalAnswer resposta([&](QWidget* w) {
        titulo = w->windowTitle();
        auto* tela = qobject_cast<TF_ImpressaoEtiquetas*>(w);
        // If another window answered, or the global pointer named another screen, linhaTela would
        // stay empty and the comparison with "B DESOSSA" below would fail.
        if (tela && tela == F_ImpressaoEtiquetas)
            linhaTela = tela->DBLookupComboBox2->Text();
        guitest::pressKey(w, Qt::Key_Escape);
        sairComEsc = !w->isVisible();
    });
    ok(f, kSenha, QStringLiteral("PORTA LIVRE 9"));
    EXPECT_TRUE(resposta.answered());
    EXPECT_EQ(titulo, QStringLiteral("Saída da Produção"));
    EXPECT_EQ(linhaTela, QStringLiteral("B DESOSSA"));
    EXPECT_TRUE(sairComEsc);
    EXPECT_TRUE(F_ImpressaoEtiquetas.isNull());
    EXPECT_TRUE(f->findChildren<TF_ImpressaoEtiquetas*>().isEmpty());
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(portaGravada(), QStringLiteral("PORTA LIVRE 9")) << "a typed port is stored as typed";
    EXPECT_TRUE(servicos.messages.texts().isEmpty()) << servicos.messages.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(Login, ShowFillsTheContextFromTheRightsTheDefaultLineAndTheStation)
{
    linha(1, QStringLiteral("A INATIVA"), QStringLiteral("D"), true, QStringLiteral("ATIVA = 0"));
    linha(2, QStringLiteral("B DESOSSA"));
    linha(3, QStringLiteral("C DESOSSA"));
    TF_ImpressaoEtiquetasLogin* f = abre();
    EXPECT_EQ(f->ID_Local_Producao, -1);
    EXPECT_EQ(f->v_origem, QStringLiteral("D"));
    EXPECT_EQ(f->ComboBox1->currentText(), QStringLiteral("LPT1")) << "the station's port";
    EXPECT_EQ(f->Q_Linha.recordCount(), 2) << "an inactive line is not offered";
    EXPECT_EQ(f->DBLookupComboBox2->currentIndex(), -1) << "the inactive default line shows no choice";
    EXPECT_EQ(f->Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), 2);
    // Opening the form also writes the line type the user may print, D, as a row under key 0; the
    // count of 1 rules out both a missing row and a double one.
    EXPECT_EQ(
        valor(QStringLiteral("SELECT COUNT(*) FROM ZEFRA.CLAUSULA_IN WHERE CHAVE = 0 AND CARACTER = 'D'")).toInt(), 1);
    EXPECT_TRUE(f->arquivo_balanca.isEmpty());
}

TEST_F(Login, LinesWithStepsOfferTheirManualExitProcessesAndShapeTheScreen)
{
    linha(1, QStringLiteral("A ETAPAS"), QStringLiteral("D"), true, QStringLiteral("POSSUI_ETAPAS_PRODUCAO = 1"));
    linha(2, QStringLiteral("B SIMPLES"), QStringLiteral("D"), true,
          QStringLiteral("LOCALIZA_OP_SAID_PROD_CODBARRA = 1"));
    processo(1, 11, QStringLiteral("CORTE"), 2);
    processo(1, 12, QStringLiteral("LIMPEZA"), 1);
    // Process 13 has the lowest sequence, 0, so it would head the list if the filter let it
    // through. Of the two that remain, LIMPEZA with sequence 1 comes before CORTE with 2.
    processo(1, 13, QStringLiteral("AUTOMATICO"), 0, QStringLiteral("A"));
    TF_ImpressaoEtiquetasLogin* f = abre();
    ASSERT_EQ(f->Q_Linha.fieldByName(QStringLiteral("ID_LINHA_PRODUCAO")).asInteger(), 1);
    EXPECT_TRUE(f->cmbProcessos->isVisible());
    EXPECT_EQ(f->cmbProcessos->count(), 2) << "only processes weighed by hand at the exit";
    EXPECT_EQ(f->cmbProcessos->Text(), QStringLiteral("LIMPEZA")) << "the first in sequence";

    // The screen is created but not shown. Qt reports the children of an unshown window as not
    // visible in any case, so the checks on the screen ask isHidden(), which tells what was set on
    // the panel itself.
    TF_ImpressaoEtiquetas* tela = CriarF_ImpressaoEtiquetas(f);
    // The line was chosen before the screen existed, so the layout has to be applied by a call
    // here. After the later Choose(1) no such call is needed.
    f->AjustaProcessosLinha();
    EXPECT_FALSE(tela->pnlProcesso->isHidden());
    EXPECT_FALSE(tela->pnlProdutosProcessos->isHidden());
    EXPECT_TRUE(tela->B_SaldoProducao->isHidden());
    EXPECT_TRUE(tela->pnlEtiqueta->isHidden());
    EXPECT_EQ(tela->cmbProcessoDetalhe->Text(), QStringLiteral("LIMPEZA"));
    EXPECT_EQ(tela->width(), TF_ImpressaoEtiquetas::LarguraComEtapas);

    f->DBLookupComboBox2->Choose(1); // B SIMPLES: no steps, orders found by a label
    EXPECT_FALSE(f->cmbProcessos->isVisible());
    EXPECT_TRUE(tela->pnlProcesso->isHidden());
    EXPECT_TRUE(tela->pnlProdutosProcessos->isHidden());
    EXPECT_FALSE(tela->B_SaldoProducao->isHidden());
    EXPECT_FALSE(tela->pnlEtiqueta->isHidden());
    // Without the process panel, Panel3 gives up just that panel's height from its 195.
    EXPECT_EQ(tela->Panel3->height(), 195 - tela->pnlProcesso->height());
    delete tela;
}

} // namespace
