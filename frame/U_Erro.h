#pragma once

#include "frame/FormBase.h"

#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QToolButton;

// Where every unexpected exception of the library ends: shows the user's wording of the error
// (asked of the database) and keeps the technical text for "Copiar informações técnicas".
// Errors of the on-line accounting ("CTB_ONLINE") record and list the accounting
// inconsistencies instead. The translator never throws: when the database cannot give the
// user text the technical text is shown, and an error that arrives while the window is up
// replaces its text.
class TF_Erro : public TFormBase {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);

    void Translate(QObject* Sender, const std::exception_ptr& E);
    void Translate(QObject* Sender, const QString& texto);

    // The technical text of the last error shown.
    const QString& MensagemTecnica() const { return sMensagemTecnica; }
    // What "Copiar informações técnicas" puts on the clipboard.
    QString TextoInformacoesTecnicas() const;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

private:
    void ExibeErro(const QString& texto);
    void TrataInconsistenciaContabil(const QString& texto);

    QString sMensagemTecnica;
};

// The error form of this library, created at load and freed by LibExit.
extern TF_Erro* F_Erro;

// Makes F_Erro->Translate the application's exception handler (while F_Erro exists; without
// it the plain error box stands in).
void InstallErrorTranslator();
