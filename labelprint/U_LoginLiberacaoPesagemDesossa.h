#pragma once

#include "frame/C_Login.h"

#include <QPointer>
#include <QString>

// The release login of the production-exit screen ("Login para Liberação"): someone who may
// release the change (a supervisor) types his user and password, and the database proves them
// by a connection of his own. The caller reads Conected and Username and checks that user's
// rights itself. The password goes to that connection only: it is never kept, logged or
// compared here, and a refused login simply leaves Conected false.
class TF_LoginLiberacaoPesagemDesossa : public TCF_Login {
    Q_OBJECT
public:
    explicit TF_LoginLiberacaoPesagemDesossa(QWidget* owner = nullptr);
    ~TF_LoginLiberacaoPesagemDesossa() override;

    bool Conected = false;
    QString Username;
    int UserCode = 0; // the user's id in the database's list of users

    void B_OkClick();
    void SpeedButton2Click() override; // OK
    void SpeedButton1Click() override; // Cancel
};

extern QPointer<TF_LoginLiberacaoPesagemDesossa> F_LoginLiberacaoPesagemDesossa;
