#pragma once

#include "frame/C_Filter5.h"
#include "platform/db/Database.h"

#include <memory>

class QLabel;
class QLineEdit;

// Base of the login dialogs: user and password edits and a second database component
// (Database_Login, alias "Data_Base") on which a derived dialog opens a connection of its own
// under the typed user.
class TCF_Login : public TFilter5 {
    Q_OBJECT
public:
    explicit TCF_Login(QWidget* parent = nullptr);
    ~TCF_Login() override;

    QLabel* Image1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr; // user
    QLineEdit* Edit2 = nullptr; // password: lower case, shown as "*"
    std::unique_ptr<db::Database> Database_Login;

    // The alias whose settings Database_Login takes.
    static QString AliasName() { return QStringLiteral("Data_Base"); }

    // Cancel of a login dialog: drops the second connection and closes.
    void B_CancelClick();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift) override;

protected:
    // The login dialogs proper: the form opens on the password of the database's current
    // user, Enter is OK and Esc is Cancel (each reaching the dialog's own button). The bare
    // base keeps the filter's keys.
    TCF_Login(QWidget* parent, bool dialogoLogin);

    void FormActivate() override;

private:
    bool dialogoLogin_ = false;
};

// The database's answer to a user it does not know or a password that is not the user's.
constexpr int kLoginRecusado = 1017;

// Proves a user by opening `login` with the settings of "Data_Base" under `usuario`. The
// password goes to the connection only: it stays in no parameter list. An empty user is
// refused as a wrong password (a connection without a user would prove nothing); a refusal or
// an unreachable database raises the database's error (kLoginRecusado for a refusal).
void ConectaComoUsuario(db::Database& login, const QString& usuario, const QString& senha);
// The text shown when the database cannot be reached to prove a password.
QString TextoBancoLoginInacessivel();

// Makes a line edit keep its text in lower case (typed, pasted or set).
void SetLowerCase(QLineEdit* edit);
// Makes a line edit show each character as "*".
void SetPasswordStars(QLineEdit* edit);
