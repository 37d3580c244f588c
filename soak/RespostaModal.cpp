/*
 * One application-wide event filter catches modal dialogs as they show and posts Responde, which
 * offers the window to the registered answers in order until one returns true.
 */
#include "RespostaModal.h"

#include "Diario.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QTimer>

TRespostaModal::TRespostaModal()
{
    qApp->installEventFilter(this);
}

TRespostaModal::~TRespostaModal()
{
    qApp->removeEventFilter(this);
}

bool TRespostaModal::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show) {
        auto* dialogo = qobject_cast<QDialog*>(objeto);
        // Posted: the window's own loop runs the answer, as the operator's click would.
        if (dialogo && dialogo->isWindow() && dialogo->isModal())
            QTimer::singleShot(0, dialogo, [this, janela = QPointer<QWidget>(dialogo)] { Responde(janela); });
    }
    return false;
}

void TRespostaModal::Responde(QPointer<QWidget> janela)
{
    // The call was posted, so the window may be destroyed, leaving the QPointer null, or hidden by
    // the time it runs.
    if (!janela || !janela->isVisible())
        return;
    for (const Resposta& r : respostas_)
        if (r(janela))
            return;
    diario::Escreve({QStringLiteral("mensagem")}, QStringLiteral("(janela) ") + janela->windowTitle());
    janela->close();
}
