#pragma once

#include "frame/FormBase.h"

class QFrame;
class QLabel;
class QPushButton;

// The large modal message of the production-label side: red bold text in the caller's font
// size, one OK button, and optionally the error sound when it shows.
class TF_MensagemPadrao : public TFormBase {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);

    QFrame* pnlMsg = nullptr;
    QLabel* lblMsg = nullptr;
    QPushButton* btnSim = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnNao = nullptr;

    // Play the error sound when the form is shown.
    bool DisparaSomErro = false;

    // One message: a fresh dialog, shown modally and released (also when showing failed).
    static void Exibir(QWidget* parent, const QString& mensagem, int tamanhoFonte, bool somErro);

protected:
    void FormShow() override;

private:
    void TocaSomErro();
};

// Shows the standard message through the message service (which tests replace).
void ExibirMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro);
