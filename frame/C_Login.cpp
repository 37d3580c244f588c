/*
 * Builds the user and password form and opens a second connection to prove the typed user.
 * ConectaComoUsuario copies the main database's parameters, puts the typed user in them and opens
 * the given connection with the password, raising an error when that fails. The flag dialogoLogin_
 * separates real login dialogs, with their own focus and key handling, from the plain base, which
 * keeps the inherited keys.
 */
#include "frame/C_Login.h"

#include "frame/U_ZEFRA.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

namespace {

// Shows "*" for each character of a password edit, whatever the desktop's style uses.
class StarPasswordStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        // A delay of 0 masks each character at once; a style with a longer delay would show the
        // last one typed for a moment.
        if (hint == QStyle::SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QPixmap keyPicture()
{
    QPixmap pm(48, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 90, 10), 2));
    p.setBrush(QColor(230, 190, 40));
    // The shaft starts at x 22, inside the ring whose right edge is at 4 + 20 = 24, so no gap
    // shows. The white hole is drawn last, to lie on top of the ring.
    p.drawEllipse(QRectF(4, 14, 20, 20));
    p.drawRect(QRectF(22, 21, 22, 6));
    p.drawRect(QRectF(34, 27, 4, 7));
    p.drawRect(QRectF(40, 27, 4, 5));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(9, 20, 7, 7));
    return pm;
}

// Sets "name=value" in a parameter list, in place of the line of that name (any case) or at
// its end.
void DefineParametro(QStringList& linhas, const QString& nome, const QString& valor)
{
    const QString linha = nome + QLatin1Char('=') + valor;
    for (QString& l : linhas) {
        const int igual = l.indexOf(QLatin1Char('='));
        // A line without "=" is compared whole. With nome "USER NAME", the line "user name = abc"
        // yields "user name" and is replaced. The search stops at the first match, so a later
        // duplicate stays.
        if ((igual < 0 ? l : l.left(igual)).trimmed().compare(nome, Qt::CaseInsensitive) == 0) {
            l = linha;
            return;
        }
    }
    linhas << linha;
}

} // namespace

void ConectaComoUsuario(db::Database& login, const QString& usuario, const QString& senha)
{
    db::Database& principal = db::moduleSession().database(QStringLiteral("Data_Base"));
    login.close();

    QStringList parametros = principal.params();
    DefineParametro(parametros, QStringLiteral("SERVER NAME"), principal.paramValue(QStringLiteral("SERVER NAME")));
    DefineParametro(parametros, QStringLiteral("USER NAME"), usuario);
    login.setParams(parametros);

    // Tested before the database settings, so a blank user, spaces included, gets the refusal code
    // even when no database is set.
    if (usuario.trimmed().isEmpty())
        throw db::DatabaseError(QStringLiteral("ORA-01017: invalid username/password; logon denied"), kLoginRecusado);
    // Carries no refusal code, so a caller can tell missing settings from a wrong password.
    if (login.paramValue(QStringLiteral("DATABASE FILE")).isEmpty()
        && login.paramValue(QStringLiteral("SERVER NAME")).isEmpty())
        throw db::DatabaseError(QStringLiteral("No database file is set for the database \"Data_Base\""));
    login.open(senha);
}

QString TextoBancoLoginInacessivel()
{
    return QString::fromUtf8("Não foi possível conectar ao banco de dados para verificar a senha.");
}

void SetLowerCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        // The setText below emits textChanged again; that nested call finds the text already in
        // lower case and returns, which ends the recursion. setText also moves the cursor to the
        // end, so its position is saved and restored for typing in the middle.
        const QString lower = text.toLower();
        if (lower == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(pos);
    });
}

void SetPasswordStars(QLineEdit* edit)
{
    auto* style = new StarPasswordStyle;
    // setStyle does not take ownership; with the edit as parent, the style is deleted together
    // with it.
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
}

TCF_Login::TCF_Login(QWidget* parent)
    : TCF_Login(parent, false)
{
}

TCF_Login::TCF_Login(QWidget* parent, bool dialogoLogin)
    : TFilter5(parent)
    , dialogoLogin_(dialogoLogin)
{
    setWindowTitle(QStringLiteral("CF_Login"));

    auto* grid = new QGridLayout(ClientArea());
    Image1 = new QLabel(ClientArea());
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(keyPicture());
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);

    Label1 = new QLabel(QStringLiteral("Digite o nome e a Senha do Usuário"), ClientArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 1, 1, 2);
    Label2 = new QLabel(QStringLiteral("Usuário"), ClientArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    grid->addWidget(Label2, 1, 1);
    Edit1 = new QLineEdit(ClientArea());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    grid->addWidget(Edit1, 1, 2);
    Label3 = new QLabel(QStringLiteral("Senha"), ClientArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    grid->addWidget(Label3, 2, 1);
    Edit2 = new QLineEdit(ClientArea());
    Edit2->setObjectName(QStringLiteral("Edit2"));
    SetLowerCase(Edit2);
    SetPasswordStars(Edit2);
    grid->addWidget(Edit2, 2, 2);
    setTabOrder(Edit1, Edit2);

    Database_Login = std::make_unique<db::Database>(db::moduleSession(), QStringLiteral("Database_Login"));
}

TCF_Login::~TCF_Login() = default;

void TCF_Login::FormActivate()
{
    if (!dialogoLogin_)
        return;
    Edit1->setText(GetUsuarioBanco());
    // The focus is moved only if the password edit can take it, since a derived dialog may have
    // hidden or disabled it.
    if (Edit2->isEnabled() && Edit2->isVisible())
        Edit2->setFocus();
}

void TCF_Login::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    if (!dialogoLogin_) {
        TFilter5::FormKeyDown(key, shift);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Cleared before the handler runs, so the caller sees the key as used even if the handler
        // raises an error.
        key = 0;
        SpeedButton2Click();
    } else if (key == Qt::Key_Escape) {
        key = 0;
        SpeedButton1Click();
    }
}

void TCF_Login::B_CancelClick()
{
    Database_Login->close();
    Close();
}
