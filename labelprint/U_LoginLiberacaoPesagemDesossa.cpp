#include "labelprint/U_LoginLiberacaoPesagemDesossa.h"

#include "frame/Texto.h"
#include "platform/db/Query.h"

#include <QDebug>
#include <QLineEdit>

QPointer<TF_LoginLiberacaoPesagemDesossa> F_LoginLiberacaoPesagemDesossa;

TF_LoginLiberacaoPesagemDesossa::TF_LoginLiberacaoPesagemDesossa(QWidget* owner)
    : TCF_Login(owner, true)
{
    setObjectName(QStringLiteral("F_LoginLiberacaoPesagemDesossa"));
    setWindowTitle(S("Login para Liberação"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

// The second connection ends with the dialog.
TF_LoginLiberacaoPesagemDesossa::~TF_LoginLiberacaoPesagemDesossa()
{
    if (Database_Login)
        Database_Login->close();
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton2Click()
{
    B_OkClick();
}

void TF_LoginLiberacaoPesagemDesossa::SpeedButton1Click()
{
    B_CancelClick();
}

void TF_LoginLiberacaoPesagemDesossa::B_OkClick()
{
    const QString usuario = Edit1->text();
    try {
        ConectaComoUsuario(*Database_Login, usuario, Edit2->text());
    } catch (const std::exception& e) {
        // A refused login is no release; nothing is said about it.
        qDebug().noquote() << "release login refused:" << QString::fromLocal8Bit(e.what());
    }
    Edit2->clear();
    Conected = Database_Login->connected();
    if (Conected) {
        Username = usuario;
        db::Query q(QStringLiteral("Data_Base"));
        q.setSql(QStringList{QStringLiteral(" SELECT USER_ID ID FROM ALL_USERS "),
                             QStringLiteral("  WHERE USERNAME = :USUARIO ")});
        q.paramByName(QStringLiteral("USUARIO")).setDataType(db::ParamType::Text);
        q.paramByName(QStringLiteral("USUARIO")).setAsString(Username);
        q.open();
        UserCode = q.isEmpty() ? 0 : int(q.fieldByName(QStringLiteral("ID")).asInteger());
    }
    Close();
}
