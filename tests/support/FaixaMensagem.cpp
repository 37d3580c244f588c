/*
 * Looks every 5 ms for the message strip and answers each showing once. `verifica` records what is
 * on show in `vistas`, then runs the next scripted action, or a default one when the script is
 * empty. `emCena_` marks a showing already answered; it falls when the strip hides or finishes.
 * The timer needs a running event loop.
 */
#include "support/FaixaMensagem.h"

#include "frame/KeyDispatcher.h"
#include "frame/U_ImpressaoEtiquetasMensagem.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

FaixaMensagem::Acao FaixaMensagem::Ok()
{
    return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton1); };
}

FaixaMensagem::Acao FaixaMensagem::Sim()
{
    return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton2); };
}

FaixaMensagem::Acao FaixaMensagem::Nao()
{
    return [](TF_ImpressaoEtiquetasMensagem* f) { ClickButton(f->SpeedButton3); };
}

FaixaMensagem::Acao FaixaMensagem::Esc()
{
    return [](TF_ImpressaoEtiquetasMensagem* f) {
        f->activateWindow();
        QApplication::setActiveWindow(f);
        QWidget* alvo = QApplication::focusWidget();
        // The key goes to the focused widget only if it belongs to the strip, otherwise to the
        // strip itself.
        QTest::keyClick(alvo && alvo->window() == f ? alvo : f, Qt::Key_Escape);
    };
}

FaixaMensagem::Acao FaixaMensagem::Espera()
{
    return [](TF_ImpressaoEtiquetasMensagem*) {};
}

FaixaMensagem::FaixaMensagem()
{
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { verifica(); });
    timer_.start();
}

void FaixaMensagem::verifica()
{
    TF_ImpressaoEtiquetasMensagem* f = F_ImpressaoEtiquetasMensagem;
    // Connects once per strip object; `ligada_` turns null when that strip is destroyed, so a new
    // one is connected again.
    if (f && f != ligada_) {
        // A strip closed and shown again between two looks is a new message.
        ligada_ = f;
        QObject::connect(f, &QDialog::finished, &timer_, [this] { emCena_ = false; });
    }
    if (!f || !f->isVisible()) {
        emCena_ = false;
        return;
    }
    if (emCena_)
        return;
    // Set before the action runs, because closing the strip there clears it again.
    emCena_ = true;
    Vista v;
    v.label1 = f->Label1->text();
    v.panel1 = f->Panel1->caption();
    v.ok = f->SpeedButton1->isVisible();
    v.sim = f->SpeedButton2->isVisible();
    v.nao = f->SpeedButton3->isVisible();
    v.tamanhoPanel1 = f->Panel1->captionLabel()->font().pointSize();
    v.tamanhoLabel1 = f->Label1->font().pointSize();
    v.montagemPallet = f->montagem_pallet;
    vistas.push_back(v);
    Acao acao = v.ok ? Ok() : Nao();
    if (!acoes.empty()) {
        acao = acoes.front();
        // Taken off the queue before it runs, so no answer is used twice.
        acoes.pop_front();
    }
    acao(f);
}
