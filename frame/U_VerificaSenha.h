#pragma once

#include "frame/C_Filter5.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"

#include <QPointer>

#include <memory>

class QLabel;
class QLineEdit;

// Proves a user name and password by opening a second connection to the plant database under
// that user. The caller reads Conectou and, when set, the user name in Usuario, and decides the
// user's rights itself. The password is never kept, compared, logged or shown by the program:
// only the database proves it.
//
// Calling: create it (CriarF_VerificaSenha), ShowModal, read Conectou and Usuario, release it.
// The modal result is not the answer: a proven user closes the dialog as a cancel.
class TF_VerificaSenha : public TFilter5 {
    Q_OBJECT
public:
    explicit TF_VerificaSenha(QWidget* owner = nullptr);
    ~TF_VerificaSenha() override;

    // The last OK opened the second connection.
    bool Conectou = false;
    bool encerra_item = false;
    // The user proposed when the dialog shows; empty: the database user.
    QString usuarioSugerido;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Image1 = nullptr;
    QLineEdit* Usuario = nullptr; // upper case
    QLineEdit* Senha = nullptr;   // lower case, shown as "*"

    // The second connection: open while the dialog lives once a user was proven.
    std::unique_ptr<db::Database> Database_Login;
    db::Query Query1;

    void SpeedButton2Click() override;
    void UsuarioExit();
    void UsuarioKeyDown(int& key, Qt::KeyboardModifiers shift);
    void SenhaKeyDown(int& key, Qt::KeyboardModifiers shift);

    // Texts of this system's own.
    static QString TextoBancoInacessivel();

protected:
    void FormShow() override;

private:
    void Conecta();
};

extern QPointer<TF_VerificaSenha> F_VerificaSenha;

// Creates the dialog through the library's application object into F_VerificaSenha.
TF_VerificaSenha* CriarF_VerificaSenha();
