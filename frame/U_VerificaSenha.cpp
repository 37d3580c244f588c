/*
 * Builds the login dialog and runs one login attempt each time SpeedButton2Click is called, which
 * the key handlers of both edits also do. An attempt first reopens Query1 on the main connection,
 * then Conecta logs Database_Login on with the typed name and password.
 * Database_Login->connected() decides the outcome, and the caught exception only chooses the
 * message. FormShow must run before an attempt, as it fills in the user and clears the result of
 * an earlier showing.
 */
#include "frame/U_VerificaSenha.h"

#include "frame/C_Login.h"
#include "frame/EventGuard.h"
#include "frame/KeyDispatcher.h"
#include "frame/LibraryBoundary.h"
#include "frame/Services.h"
#include "frame/Texto.h"
#include "frame/U_ZEFRA.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>

QPointer<TF_VerificaSenha> F_VerificaSenha;

namespace {

// Keeps a line edit's text in upper case (typed, pasted or set).
void SetUpperCase(QLineEdit* edit)
{
    // setText below emits textChanged again. The nested call finds the text already in upper case
    // and returns, which ends the recursion.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        // setText moves the cursor to the end, so its place is put back. Typing "b" between "A"
        // and "C" leaves the cursor at 2, before the "C", and not at 3.
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}

} // namespace

TF_VerificaSenha* CriarF_VerificaSenha()
{
    // The QPointer turns null by itself when the dialog is destroyed. A second call points it at
    // the new dialog and does not delete the earlier one.
    F_VerificaSenha = ApplicationLibrary().CreateForm<TF_VerificaSenha>(nullptr);
    return F_VerificaSenha;
}

QString TF_VerificaSenha::TextoBancoInacessivel()
{
    return TextoBancoLoginInacessivel();
}

TF_VerificaSenha::TF_VerificaSenha(QWidget* owner)
    : TFilter5(owner)
    , Query1(QStringLiteral("Data_Base"))
{
    setObjectName(QStringLiteral("F_VerificaSenha"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Enter and Esc belong to the two edits, not to the form.
    SetKeyPreview(false);

    auto* grid = new QGridLayout(ClientArea());
    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogYesButton).pixmap(40, 40));
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);

    Label1 = new QLabel(S("Digite o nome do usuário e a senha"), ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 1, 1, 2);
    Label2 = new QLabel(S("Usuário"), ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(Label2, 1, 1);
    Usuario = new QLineEdit(ClientArea());
    Usuario->setObjectName(QStringLiteral("Usuario"));
    SetUpperCase(Usuario);
    grid->addWidget(Usuario, 1, 2);
    Label3 = new QLabel(S("Senha"), ClientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label3, 2, 1);
    Senha = new QLineEdit(ClientArea());
    Senha->setObjectName(QStringLiteral("Senha"));
    SetLowerCase(Senha);
    SetPasswordStars(Senha);
    grid->addWidget(Senha, 2, 2);
    setTabOrder(Usuario, Senha);

    // Only the object is made here; the logon waits for Conecta.
    Database_Login = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Database_Senha"));
    Query1.setSql(QStringLiteral("SELECT /*PRG #4760*/ * FROM DUAL"));

    SetExitHandler(Usuario, [this] { UsuarioExit(); });
    SetKeyDownHandler(Usuario, [this](int& key, Qt::KeyboardModifiers shift) { UsuarioKeyDown(key, shift); });
    SetKeyDownHandler(Senha, [this](int& key, Qt::KeyboardModifiers shift) { SenhaKeyDown(key, shift); });

    // FormCreate
    encerra_item = false;
}

TF_VerificaSenha::~TF_VerificaSenha()
{
    // The second connection goes first, while Query1 and the widgets still exist.
    Database_Login.reset();
}

void TF_VerificaSenha::FormShow()
{
    // Without a suggested user this runs a query on the main connection, so showing the dialog can
    // then throw a database error.
    Usuario->setText(usuarioSugerido.isEmpty() ? GetUsuarioBanco() : usuarioSugerido);
    // A proof from an earlier showing must not count for this one.
    Conectou = false;
    if (Senha->isEnabled() && Senha->isVisible())
        Senha->setFocus();
}

void TF_VerificaSenha::UsuarioExit()
{
    Usuario->setText(Usuario->text().toUpper());
}

void TF_VerificaSenha::UsuarioKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // The key goes back by reference as 0, which tells the caller that it was used here.
        key = 0;
        Senha->setFocus();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SpeedButton2Click();
    }
}

void TF_VerificaSenha::SenhaKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        key = 0;
        SpeedButton2Click();
    }
}

void TF_VerificaSenha::Conecta()
{
    ConectaComoUsuario(*Database_Login, Usuario->text(), Senha->text());
}

void TF_VerificaSenha::SpeedButton2Click()
{
    // The main connection is asked for once, so that a lost one shows here and not later.
    try {
        // Closed first, because a query that is still open would not have to go to the database
        // again.
        Query1.close();
        Query1.open();
    } catch (...) {
        // A lost connection is reported by the password check that follows.
    }

    QString falha;
    bool senhaRecusada = false;
    try {
        Conecta();
    } catch (const db::DatabaseError& e) {
        // This one code means that the database answered and refused the pair. Other errors keep
        // their own text for the message below.
        senhaRecusada = e.code() == kLoginRecusado;
        falha = e.text();
    } catch (const std::exception& e) {
        falha = QString::fromLocal8Bit(e.what());
    }

    // A logon that failed without an exception also ends in the error branch, with an empty
    // reason.
    if (Database_Login->connected()) {
        Conectou = true;
        // Cleared before closing, so the password does not stay in the hidden edit while the
        // caller still holds the dialog.
        Senha->clear();
        Close();
        return;
    }
    Conectou = false;
    // A wrong password is told apart from a database that cannot be reached; neither text
    // carries the password.
    if (senhaRecusada)
        Messages().messageBox(this, S("Senha e usuário não combinam !"), QStringLiteral("Erro"), MsgIcon::Error, MsgOk);
    else
        Messages().messageBox(this, TextoBancoInacessivel() + QLatin1Char('\r') + falha, QStringLiteral("Erro"),
                              MsgIcon::Error, MsgOk);
    // The refused password stays selected, so the next key typed replaces it.
    Senha->setFocus();
    Senha->selectAll();
}
