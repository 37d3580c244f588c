// The password check: a user is proven only by a second connection to the plant database
// under that user; a wrong password is told apart from a database that cannot be reached, and
// no text shown ever carries the password.

#include "MontagemFixture.h"

#include "frame/U_VerificaSenha.h"

namespace {

class VerificaSenha : public MontagemTest {
protected:
    // The dialog on screen (not modal), as the operator would find it.
    std::unique_ptr<TF_VerificaSenha> abre()
    {
        auto d = std::make_unique<TF_VerificaSenha>();
        guitest::showAndActivate(d.get());
        return d;
    }
    // The user of the dialog's own connection.
    QString usuarioSegundaConexao()
    {
        db::Query q(QStringLiteral("Database_Senha"));
        q.setSql(QStringLiteral("SELECT USER FROM DUAL"));
        q.open();
        return q.field(0).asString();
    }
};

TEST_F(VerificaSenha, ProvesTheTypedUserOnASecondConnectionAndClosesAsCancel)
{
    std::unique_ptr<TF_VerificaSenha> d(CriarF_VerificaSenha());
    RoteiroModal roteiro;
    roteiro.depois(acao::Login(QStringLiteral("supervisor"), kSenhaSupervisor));
    // The modal result is not the answer: a proven user closes the dialog as a cancel.
    EXPECT_EQ(d->ShowModal(), int(mrCancel));
    EXPECT_TRUE(roteiro.terminou());
    EXPECT_EQ(roteiro.titulos(), QStringList{QStringLiteral("Login")});

    EXPECT_TRUE(d->Conectou);
    EXPECT_EQ(d->Usuario->text(), kSupervisor) << "the user name is kept in upper case";
    EXPECT_TRUE(d->Database_Login->connected());
    EXPECT_EQ(usuarioSegundaConexao(), kSupervisor);
    EXPECT_TRUE(d->Senha->text().isEmpty()) << "the password is not kept once proven";
    EXPECT_FALSE(d->Database_Login->paramValue(QStringLiteral("PASSWORD")).contains(kSenhaSupervisor));
    // The main connection is never changed.
    EXPECT_EQ(conexao->session().user(), kOperador);
    EXPECT_TRUE(caixas().isEmpty());
}

TEST_F(VerificaSenha, RefusedLoginsShowTheMismatchAndKeepTheDialogOpen)
{
    const struct {
        const char* caso;
        QString usuario;
        QString senha;
    } casos[] = {
        {"wrong password", kSupervisor, QStringLiteral("errada")},
        {"empty password", kSupervisor, QString()},
        {"password of another user", kSupervisor, kSenhaOperador},
        {"user the database does not know", QStringLiteral("FANTASMA"), kSenhaSupervisor},
        // Without a user the connection would open as the file's own user and prove nothing.
        {"empty user", QString(), kSenhaSupervisor},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        servicos.messages.clear();
        auto d = abre();
        d->Usuario->setText(c.usuario);
        d->Senha->setText(c.senha);
        d->SpeedButton2Click();
        EXPECT_FALSE(d->Conectou);
        EXPECT_FALSE(d->Database_Login->connected());
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(caixas(), QStringList{QStringLiteral("Senha e usuário não combinam !")});
        EXPECT_EQ(QApplication::focusWidget(), d->Senha);
    }
}

TEST_F(VerificaSenha, AnUnreachableDatabaseIsNotCalledAWrongPassword)
{
    const QString senha = QStringLiteral("segredo123");
    base->detachHandle();
    base->setParams({QStringLiteral("SERVER NAME=") + dir.filePath(QStringLiteral("sumiu.db")),
                     QStringLiteral("DATABASE FILE=") + dir.filePath(QStringLiteral("sumiu.db"))});
    base->adoptHandle(conexao.get());

    auto d = abre();
    d->Usuario->setText(kSupervisor);
    d->Senha->setText(senha);
    d->SpeedButton2Click();
    EXPECT_FALSE(d->Conectou);
    EXPECT_TRUE(d->isVisible());
    ASSERT_EQ(caixas().size(), 1);
    EXPECT_TRUE(caixas()[0].startsWith(TF_VerificaSenha::TextoBancoInacessivel())) << caixas()[0].toStdString();
    EXPECT_FALSE(caixas()[0].contains(senha));
    EXPECT_EQ(servicos.messages.last().icon, MsgIcon::Error);
}

TEST_F(VerificaSenha, ProposesTheCurrentUserSoThatOnlyThePasswordIsTyped)
{
    conexao->session().setUser(kSupervisor);
    auto d = abre();
    EXPECT_EQ(d->Usuario->text(), kSupervisor);
    EXPECT_EQ(QApplication::focusWidget(), d->Senha);

    // Esc is OK too: with a wrong password it shows the mismatch instead of closing.
    guitest::typeText(d.get(), QStringLiteral("errada"));
    guitest::pressKey(d.get(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(caixas(), QStringList{QStringLiteral("Senha e usuário não combinam !")});

    // Enter in the user edit moves to the password; Enter there is OK.
    guitest::focus(d->Usuario);
    guitest::pressKey(d.get(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), d->Senha);
    d->Senha->clear();
    guitest::typeText(d.get(), QStringLiteral("SUPERVISOR")); // the edit keeps it in lower case
    guitest::pressKey(d.get(), Qt::Key_Return);
    EXPECT_TRUE(d->Conectou);
    EXPECT_FALSE(d->isVisible());
}

} // namespace
